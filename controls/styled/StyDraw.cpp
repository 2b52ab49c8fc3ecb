/*
 * Draws frames and parent backgrounds on a canvas the caller owns, and measures fonts, keeping no
 * state between calls.
 */
#include "controls/styled/StyDraw.h"

#include "platform/graphics/Bitmap.h"

void FrameInColor(TCanvas& Canvas, const TRect& Rect, TColor Color)
{
    if (Color == clNone) return;
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FrameRect(Rect);
}

void PaintParentBackground(TControl& Control, TCanvas& Canvas)
{
    TWinControl* parent = Control.Parent();
    if (!parent) return;
    // The origin shift below must end with this call, so RestoreDC(-1) undoes it by returning to
    // this save.
    Canvas.SaveDC();
    const TPoint org = Canvas.WindowOrg();
    // For a control at (10, 5) and an origin of (0, 0), the parent's point (10, 5) now lands on
    // the control's top left corner.
    Canvas.SetWindowOrgEx(org.X + Control.Left(), org.Y + Control.Top());
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<HDC>(&Canvas)));
    Canvas.RestoreDC(-1);
}

Integer FontCellHeight(TFont* Font)
{
    // The small bitmap exists only to supply a canvas that the font can be measured on.
    TBitmap measure;
    measure.SetWidth(1);
    measure.SetHeight(1);
    measure.Canvas()->Font()->Assign(Font);
    TTextMetric metrics{};
    measure.Canvas()->GetTextMetrics(metrics);
    return metrics.tmHeight;
}
