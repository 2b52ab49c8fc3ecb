#pragma once
// A switch: an on/off control with a bevel that switches on a press of its inset half, by its mode.

#include "instruments/InsBevel.h"
#include "instruments/InsControls.h"
#include "platform/rtl/FieldUpdate.h"

#include <memory>

class TInsSwitch : public TInsBinGControl {
public:
    explicit TInsSwitch(TComponent* AOwner);
    ~TInsSwitch() override;

    TInsSBevel* BevelOuter() const { return bevelOuter_.get(); }
    void SetBevelOuter(TInsSBevel* Value) { bevelOuter_->Assign(Value); }
    TColor BtnColorHighlight() const { return btnColorHighlight_; }
    void SetBtnColorHighlight(TColor Value) { SetFaceValue(btnColorHighlight_, Value); }
    TColor BtnColorShadow() const { return btnColorShadow_; }
    void SetBtnColorShadow(TColor Value) { SetFaceValue(btnColorShadow_, Value); }
    TColor BtnColorFace() const { return btnColorFace_; }
    void SetBtnColorFace(TColor Value) { SetFaceValue(btnColorFace_, Value); }
    Integer BtnBevelWidth() const { return btnBevelWidth_; }
    // Negative widths are refused.
    void SetBtnBevelWidth(Integer Value);

    // True when the rocker is drawn upright.
    bool Vertical() const { return vertical_; }
    // The area inside BevelOuter, set by each paint.
    const TRect& SwitchRect() const { return switchRect_; }

protected:
    void Loaded() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void RepaintControl() override { Repaint(); }
    void RedrawFace() override { Invalidate(); }
    // Whether a press at (X, Y) falls on the half that switches.
    virtual bool AcceptsPress(Integer X, Integer Y) const;
    // Checked, mirrored when the graphic is swapped.
    virtual bool InsetLowerHalf() const { return Checked(); }
    template <class T>
    void SetFaceValue(T& Field, const T& Value)
    {
        AssignIfChanged(Field, Value, [this] { RedrawFace(); });
    }

    bool vertical_ = true;
    TRect switchRect_;

private:
    void BevelChanged(TObject* Sender) { Repaint(); }

    std::unique_ptr<TInsSBevel> bevelOuter_;
    TColor btnColorHighlight_ = clBtnHighlight;
    TColor btnColorShadow_ = clBtnShadow;
    TColor btnColorFace_ = clBtnFace;
    Integer btnBevelWidth_ = 2;
};
