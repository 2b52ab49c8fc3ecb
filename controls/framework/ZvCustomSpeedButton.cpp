/*
 * Paints a tool button from its style, theme and state. Paint works from back to front: the
 * background, then the face through PaintFace, then the glyph and text or the combo arrow inside
 * the rectangle from CalcContentRect. These steps ask EffectiveStyle for the look, so a native
 * theme replaces it without touching the stored buttonStyle_. A split button is drawn as two faces
 * side by side, and its content keeps to the main one.
 */
#include "controls/framework/ZvCustomSpeedButton.h"

#include "controls/foundation/ZvButtonFace.h"
#include "controls/foundation/ZvDrawPrimitives.h"
#include "controls/foundation/ZvGlyphText.h"

TZvCustomSpeedButton::TZvCustomSpeedButton(TComponent* AOwner) : TZvBaseGraphicButton(AOwner)
{
    SetThemeMode(ttmPlatform);
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable});
    hotTrack_ = true;
    ownHitTest_ = false;
    SetBounds(Left(), Top(), 23, 22);
}

void TZvCustomSpeedButton::SetButtonStyle(TZvUserButtonStyle Value)
{
    if (buttonStyle_ == Value) return;
    GlyphObject()->SetStyle(Value == ubsFlatUnColored || Value == ubsNavigator || Value == ubsExplorer ? 1 : 0);
    const bool transparent = Value == ubsExplorer || Value == ubsExplorerColored || Value == ubsOfficeTransp;
    transparentStyle_ = transparent || IsThemed();
    // csOpaque tells the parent that it need not paint behind the button, so it has to go when the
    // background is to show through.
    SetControlStyle(transparentStyle_ ? ControlStyle() - TControlStyle{csOpaque}
                                      : ControlStyle() + TControlStyle{csOpaque});
    buttonStyle_ = Value;
    SubObjectChanged(nullptr);
}

TZvUserButtonStyle TZvCustomSpeedButton::EffectiveStyle() const
{
    return GetActiveThemeMode() == ttmNative ? ubsWin40Ext : buttonStyle_;
}

void TZvCustomSpeedButton::ReadStyle(const TFormValue& Value)
{
    // Both values start from the button's current settings, so whatever ReadButtonStyle leaves
    // alone stays as it is.
    TZvUserButtonStyle style = buttonStyle_;
    bool themed = ThemeMode() == ttmPlatform;
    ReadButtonStyle(Value, style, themed);
    SetButtonStyle(style);
    SetThemeMode(CtlXPMode(themed, ThemeMode()));
}

bool TZvCustomSpeedButton::HotWhenLatched()
{
    const TZvUserButtonStyle style = EffectiveStyle();
    return State() == gsLatched && (style == ubsOffice || style == ubsOfficeTransp || IsThemed());
}

bool TZvCustomSpeedButton::AlternateHot()
{
    return TZvBaseGraphicButton::AlternateHot() || IsThemed();
}

bool TZvCustomSpeedButton::HasHotLook()
{
    const TZvUserButtonStyle style = EffectiveStyle();
    // The ranges go by the order of the values in TZvUserButtonStyle, so a style inserted or moved
    // there can change the answer.
    return (style >= ubsDelphiFlat && style <= ubsExplorerColored) || (style >= ubsOffice && style <= ubsWin40Ext) ||
           IsThemed();
}

void TZvCustomSpeedButton::ImageListChange(TObject*)
{
    if (managedGlyph_) return;
    // Stays empty when the list has no image for the button, which clears the old glyph.
    TBitmap image;
    if (!NoListImage()) ImageList()->GetBitmap(ImageIndexOf(0), &image);
    GlyphObject()->SetBitmap(&image);
    Invalidate();
}

void TZvCustomSpeedButton::Paint()
{
    if (Loading() || (!Visible() && !Designing())) return;
    TCanvas* canvas = Canvas();
    if (!transparentStyle_) FillBackground();
    else if (HasBackBitmap()) DrawBackground(canvas, ClientRect(), 0, TPoint{0, 0});
    const TZvUserButtonStyle style = EffectiveStyle();
    const bool themed = IsThemed();
    PaintFace(canvas, style, themed);

    TRect content = ClientRect();
    CalcContentRect(content);
    if (style != ubsCombo) return PaintContent(canvas, content);
    if (!themed) PaintComboArrow(canvas, content);
}

void TZvCustomSpeedButton::CalcContentRect(TRect& Rect)
{
    if (Split()) Rect.Right -= DropDownComboWidth();
    const Integer frame = ButtonStyleFrameWidth(static_cast<Byte>(EffectiveStyle()));
    // The split part is cut off before the inset, so the frame is counted inside the main part. A
    // 23 by 22 button with a frame of 2 gives 2, 2, 21, 20, and the pressed look moves that to 3,
    // 3, 22, 21. With a split button an open menu does not shift the content, as its main part is
    // drawn up.
    InflateRect(Rect, -frame, -frame);
    const Byte state = State();
    if (state == gsLatched || state == gsDown || (state == gsMenuOpen && !Split())) OffsetRect(Rect, 1, 1);
}

void TZvCustomSpeedButton::PaintFace(TCanvas* Canvas, TZvUserButtonStyle Style, bool Themed)
{
    const Integer flags = Themed ? bfThemed : 0;
    const bool hot = State() == gsHot;
    TRect face = ClientRect();
    if (!Split()) {
        DrawButtonFace(this, Canvas, hot, GetActiveThemeMode(), Color(), flags, State(), Style, face);
        return;
    }
    face.Right -= DropDownComboWidth();
    // An open menu belongs to the drop-down part, so the main part is drawn up while the other is
    // pressed.
    const Byte mainState = State() == gsMenuOpen ? Byte(gsUp) : State();
    DrawButtonFace(this, Canvas, hot, GetActiveThemeMode(), Color(), flags | bfSplit, mainState, Style, face);
    TRect part = SplitRect();
    const bool down = State() == gsMenuOpen || State() == gsDown;
    // Disabled outranks pressed.
    const Integer partState = !Enabled() ? bfsDisabled : down ? bfsPressed : bfsNormal;
    DrawButtonFace(this, Canvas, hot, GetActiveThemeMode(), Color(), flags | bfSplit | bfSplitDropDown, partState,
                   Style, part);
    // The unthemed combo arrow comes from PaintComboArrow, and a themed face gets no line-drawn
    // arrow on top.
    if (Style == ubsCombo || Themed) return;
    const TRect arrowArea = SplitRect();
    const Integer size = 3;
    // For a part from 23 to 33 across and 0 to 22 down the arrow is placed at 28 - 3 + 1 = 26 and
    // 11 - 1 = 10, or at 27 and 11 when pressed.
    DrawArrowLines(Canvas, (arrowArea.Left + arrowArea.Right) / 2 - size + 1 + (down ? 1 : 0),
                   (arrowArea.Top + arrowArea.Bottom) / 2 - 1 + (down ? 1 : 0), Enabled(), down, clBtnText, size);
}

// Gets the arrow from the glyph and text painter by passing an empty text and a centred layout in
// which the arrow is switched on.
void TZvCustomSpeedButton::PaintComboArrow(TCanvas* Canvas, const TRect& Rect)
{
    TZvButtonLayout layout(nullptr);
    layout.SetAlignment(agCenter);
    layout.SetArrow(true);
    layout.SetArrowSize(4);
    TZvGlyphTextRects rects;
    TRect area = Rect;
    DrawGlyphText(Canvas, WideString(), FontFX(), rects, 0, Enabled() ? GTF_ENABLED : 0, false, false, false, &layout,
                  clNone, nullptr, {}, nullptr, area);
}
