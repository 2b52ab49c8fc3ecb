/*
 * Adds shape, lamp, caption and face colours to the switch base, which holds the bevel and the
 * shared button colours. Setters store a changed value and ask for a redraw; Paint passes the size
 * inside the bevel to DrawRocker, which reads all these fields. Orientation also changes the
 * control's bounds.
 */
#pragma once
// A two-position rocker with an indicator lamp and a caption of lines separated by "|".

#include "instruments/InsSwitch.h"
#include "platform/rtl/FieldUpdate.h"

ZV_ENUM(TBtnOrientation, boHorizontal, boVertical);

class TInsRockerSwitch : public TInsSwitch {
public:
    explicit TInsRockerSwitch(TComponent* AOwner);

    TBtnOrientation Orientation() const { return orientation_; }
    // Upright is narrow and tall, horizontal wide and low; the position stays.
    void SetOrientation(TBtnOrientation Value);
    bool SwapGraphic() const { return swapGraphic_; }
    void SetSwapGraphic(bool Value) { SetFaceValue(swapGraphic_, Value); }
    Integer TextX() const { return textX_; }
    void SetTextX(Integer Value) { SetWholeValue(textX_, Value); }
    Integer TextY() const { return textY_; }
    void SetTextY(Integer Value) { SetWholeValue(textY_, Value); }
    // 0 draws neither lamp nor caption; negative values are refused.
    Integer LEDHeight() const { return ledHeight_; }
    void SetLEDHeight(Integer Value);
    TColor BtnColorFaceHi() const { return btnColorFaceHi_; }
    void SetBtnColorFaceHi(TColor Value) { SetFaceValue(btnColorFaceHi_, Value); }
    TColor BtnColorFaceSh() const { return btnColorFaceSh_; }
    void SetBtnColorFaceSh(TColor Value) { SetFaceValue(btnColorFaceSh_, Value); }
    // Negative values are refused.
    Integer BtnBevel2Width() const { return btnBevel2Width_; }
    void SetBtnBevel2Width(Integer Value);
    TColor LEDColorOn() const { return ledColorOn_; }
    void SetLEDColorOn(TColor Value) { SetFaceValue(ledColorOn_, Value); }
    TColor LEDColorOff() const { return ledColorOff_; }
    void SetLEDColorOff(TColor Value) { SetFaceValue(ledColorOff_, Value); }

protected:
    void Paint() override;
    // Checked insets the lower half and unchecked the upper one; with SwapGraphic it is the other
    // way round.
    bool InsetLowerHalf() const override { return Checked() != swapGraphic_; }

private:
    template <class T>
    void SetWholeValue(T& Field, const T& Value)
    {
        // Calls Repaint, where SetFaceValue goes through RedrawFace to Invalidate.
        AssignIfChanged(Field, Value, [this] { Repaint(); });
    }
    // Width and Height are those of the final picture; the function exchanges them itself for a
    // horizontal rocker.
    void DrawRocker(TCanvas* Canvas, Integer Width, Integer Height);

    // Must agree with vertical_ of the base class: both start upright, and SetOrientation changes
    // them together.
    TBtnOrientation orientation_ = boVertical;
    bool swapGraphic_ = false;
    Integer textX_ = 0;
    Integer textY_ = 0;
    // The lamp's extent along the rocker's long axis, so in a horizontal rocker it is measured
    // from left to right.
    Integer ledHeight_ = 8;
    TColor btnColorFaceHi_ = 0xDDDDDD;
    TColor btnColorFaceSh_ = clBtnFace;
    Integer btnBevel2Width_ = 3;
    TColor ledColorOn_ = clLime;
    TColor ledColorOff_ = clGreen;
};
