#pragma once
// The speed button: the graphic button with button styles, hot tracking and its face drawing.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/framework/ZvBaseGraphicButton.h"

class TZvCustomSpeedButton : public TZvBaseGraphicButton {
public:
    explicit TZvCustomSpeedButton(TComponent* AOwner);

    TZvUserButtonStyle ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TZvUserButtonStyle Value);
    // ubsWin40Ext under the native theme mode, else ButtonStyle.
    TZvUserButtonStyle EffectiveStyle() const;
    // The legacy stored "Style": the button style and, for the obsolete themed names, the theme mode.
    void ReadStyle(const TFormValue& Value);
    // A glyph that a descendant manages is not stored.
    bool IsGlyphStored() const override { return !managedGlyph_; }

protected:
    void Paint() override;
    bool HotWhenLatched() override;
    bool AlternateHot() override;
    bool HasHotLook() override;
    bool CanTakeActionGlyph() const override { return !managedGlyph_; }
    // Without the split part and the face's frame, moved by one while pressed.
    void CalcContentRect(TRect& Rect) override;
    // The glyph follows the image list's image unless a descendant manages it.
    void ImageListChange(TObject* Sender) override;
    bool managedGlyph_ = false;

private:
    void PaintFace(TCanvas* Canvas, TZvUserButtonStyle Style, bool Themed);
    void PaintComboArrow(TCanvas* Canvas, const TRect& Rect);

    TZvUserButtonStyle buttonStyle_ = ubsWin40;
};
