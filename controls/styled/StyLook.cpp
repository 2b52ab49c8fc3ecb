/*
 * Swaps a control's background for the focus colour and back through a callback the control
 * supplies, so the control decides how a colour is applied. Enter comes before Exit, which gives
 * nothing back while the remembered colour is clNone.
 */
#include "controls/styled/StyLook.h"

#include "controls/styled/StyDraw.h"

void TStyFocusLook::Enter(TColor Current, const TApplyColor& Apply)
{
    before_ = Current;
    if (focusColor_ != clNone) Apply(focusColor_);
}

void TStyFocusLook::Exit(const TApplyColor& Apply) const
{
    if (focusColor_ != clNone && before_ != clNone) Apply(before_);
}

void TStyFocusLook::PaintFrame(TCanvas& Canvas, const TRect& R, bool Focused) const
{
    if (Focused) FrameInColor(Canvas, R, focusBorderColor_);
}

void PaintFlatLine(TCanvas& Canvas, TColor Color, Integer Left, Integer Right, Integer Row)
{
    if (Color == clNone) return;
    Canvas.Pen()->SetColor(Color);
    Canvas.MoveTo(Left, Row);
    Canvas.LineTo(Right, Row);
}

bool PaintTransparentBackground(TControl& Control, TCanvas& Canvas, bool Transparent)
{
    if (Transparent) PaintParentBackground(Control, Canvas);
    return Transparent;
}
