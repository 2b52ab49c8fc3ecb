/*
 * Turns alignments into DrawText flags, and draws and measures captions through a TCanvas.
 */
#include "platform/ui/stdctrls/Captions.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsObjects.h"

Cardinal AlignmentFlags(TAlignment Alignment)
{
    switch (Alignment) {
        case taRightJustify:
            return DT_RIGHT;
        case taCenter:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

void DrawCaption(TCanvas* Canvas, const AnsiString& Text, TRect Rect, Cardinal Flags, bool Enabled)
{
    Canvas->Brush()->SetStyle(bsClear);
    if (Enabled) {
        Canvas->DrawText(Text, Rect, Flags);
        return;
    }
    TRect shifted = Rect;
    OffsetRect(shifted, 1, 1);
    // The highlight copy goes first, so the shadow copy covers it where the two overlap. The
    // canvas font is left in clBtnShadow afterwards.
    Canvas->Font()->SetColor(clBtnHighlight);
    Canvas->DrawText(Text, shifted, Flags);
    Canvas->Font()->SetColor(clBtnShadow);
    Canvas->DrawText(Text, Rect, Flags);
}

TSize MeasureCaption(TFont* Font, const AnsiString& Text, Cardinal Flags, Integer Width)
{
    TBitmap scratch;
    scratch.SetSize(1, 1);
    TCanvas* canvas = scratch.Canvas();
    canvas->SetFont(Font);
    // The height can start at 0 because DT_CALCRECT draws nothing and writes the extent it
    // measured back into rect.
    TRect rect{0, 0, Width, 0};
    // An empty caption measures as a space, so it keeps a line's height and a width to click on.
    canvas->DrawText(Text.empty() ? AnsiString(" ") : Text, rect, Flags | DT_CALCRECT);
    return {rect.Width(), rect.Height()};
}
