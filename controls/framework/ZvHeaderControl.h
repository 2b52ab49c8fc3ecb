#pragma once
// The header control of the framework: the platform's header, which it paints unchanged, with the section
// under the mouse tracked as the hot section (updated on moves and presses, cleared on leaving), so that
// descendants can react to it.

#include "platform/ui/stdctrls/HeaderControl.h"

class TZvHeaderControl : public THeaderControl {
public:
    explicit TZvHeaderControl(TComponent* AOwner) : THeaderControl(AOwner) {}

    // -1 for none.
    Integer HotSection() const { return hot_; }
    Integer PreviousHotSection() const { return previousHot_; }
    // From a left press on a section until the release.
    bool Pressing() const { return pressing_; }

    Integer GetSectionWidth(Integer Index) const { return Sections()->Items(Index)->Width(); }
    // In client coordinates, the header's height high.
    TRect GetSectionRect(Integer Index) const;

protected:
    // The first section whose rectangle holds the point becomes hot, else none.
    virtual void UpdateHotSection(Integer X, Integer Y);
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;

private:
    Integer hot_ = -1;
    Integer previousHot_ = -1;
    bool pressing_ = false;
};
