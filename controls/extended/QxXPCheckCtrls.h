#pragma once
// The XP-look check box: a 13-pixel box with a gradient face, a green check mark or a grey third state,
// the caption beside it and optional boundary lines.

#include "controls/extended/QxXPCore.h"
#include "controls/extended/QxXPCoreUtils.h"
#include "platform/ui/stdctrls/Buttons.h"

#include <memory>

class TQxXPCustomCheckControl : public TQxXPCustomStyleControl {
public:
    explicit TQxXPCustomCheckControl(TComponent* AOwner);
    ~TQxXPCustomCheckControl() override;

    TQxXPBoundLines BoundLines() const { return boundLines_; }
    virtual void SetBoundLines(TQxXPBoundLines Value);
    // True exactly when State is cbChecked.
    bool Checked() const { return checked_; }
    virtual void SetChecked(bool Value);
    Byte Spacing() const { return spacing_; }
    virtual void SetSpacing(Byte Value);
    TCheckBoxState State() const { return state_; }
    // cbGrayed only with AllowGrayed.
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return allowGrayed_; }
    // Switching it off while grey leaves the box unchecked.
    void SetAllowGrayed(bool Value);

    // Advances the state (unchecked, checked, grey with AllowGrayed), then the click of the core.
    void Click() override;

protected:
    struct TFaces {
        TBitmap Background;
        TBitmap Clicked;
        TBitmap Highlight;
    };
    static constexpr Integer CheckSize = 13;

    virtual void DrawCheckSymbol(const TRect& R) {}
    TFaces& Faces() { return *faces_; }
    void HookResized() override;
    void HookFocusedChanged() override;
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;

private:
    void BuildFaces();

    TQxXPBoundLines boundLines_;
    bool checked_ = false;
    Byte spacing_ = 3;
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    bool spaceDown_ = false;  // the Space press that gave the pressed look has not been released yet
    std::unique_ptr<TFaces> faces_;
};

class TQxXPCheckbox : public TQxXPCustomCheckControl {
public:
    explicit TQxXPCheckbox(TComponent* AOwner) : TQxXPCustomCheckControl(AOwner) {}

protected:
    void DrawCheckSymbol(const TRect& R) override;
};
