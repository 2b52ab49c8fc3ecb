#pragma once
// The bases of the instrument controls: value displays that repaint after an update bracket, and on/off
// controls whose checked state is one bit of a status word shared within a group.

#include "platform/ui/Controls.h"

ZV_ENUM(TMode, mButton, mSwitch, mIndicator, mRadioButton);

class TInsGraphicControl : public TGraphicControl {
public:
    explicit TInsGraphicControl(TComponent* AOwner);
    ~TInsGraphicControl() override;

    void BeginUpdate() { ++updateCount_; }
    // At the end of the outermost bracket runs Changed.
    void EndUpdate();
    Integer UpdateCount() const { return updateCount_; }

protected:
    // Redraws unless an update is pending.
    virtual void Changed();
    virtual void Redraw() {}

private:
    Integer updateCount_ = 0;
};

class TInsBinGControl : public TGraphicControl {
public:
    explicit TInsBinGControl(TComponent* AOwner);
    ~TInsBinGControl() override;

    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    TMode Mode() const { return mode_; }
    // Also for the same mode: mButton clears the status word, mRadioButton sets it to 1.
    void SetMode(TMode Value);
    Integer StatusInt() const { return statusInt_; }
    // Passes the word on to the other controls of the owner with the same non-zero GroupIndex.
    void SetStatusInt(Integer Value);
    Integer StatusBit() const { return statusBit_; }
    // 0 to 31; other values are refused.
    void SetStatusBit(Integer Value);
    Integer GroupIndex() const { return groupIndex_; }
    // 0 is no group; negative values are refused.
    void SetGroupIndex(Integer Value);

    TNotifyEvent OnStatusChanged;
    TNotifyEvent OnStatusIntChanged;

    void WndProc(TMessage& Message) override;

protected:
    virtual void RepaintControl() {}
    virtual void RedrawFace() {}
    virtual void GroupChanged() {}
    virtual void StatusChanged() {}
    virtual void BlinkPhase(bool On) {}

private:
    Cardinal BitMask() const { return 1u << statusBit_; }

    bool checked_ = false;
    TMode mode_ = mIndicator;
    Integer statusInt_ = 0;
    Integer statusBit_ = 0;
    Integer groupIndex_ = 0;
};
