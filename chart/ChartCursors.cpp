/*
 * Draws the chart's cursors with canvas calls and enters them in the screen's cursor table. Each
 * picture starts as a square filled with one key colour, gets its shape, and becomes a cursor in
 * which the key colour is see-through.
 */
#include "chart/ChartCursors.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Forms.h"

namespace {

constexpr TColor See = clFuchsia;  // the see-through colour of the cursor pictures

// A see-through 32 x 32 picture with a black pen.
TCanvas* BlankPicture(TBitmap& Bitmap)
{
    Bitmap.SetSize(32, 32);
    TCanvas* c = Bitmap.Canvas();
    c->Brush()->SetColor(See);
    c->FillRect(Rect(0, 0, 32, 32));
    c->Pen()->SetColor(clBlack);
    return c;
}

// A magnifier with a mark inside: 0 nothing, 1 a plus, 2 a box.
HCURSOR Magnifier(Integer Mark)
{
    TBitmap bitmap;
    TCanvas* c = BlankPicture(bitmap);
    c->Pen()->SetWidth(2);
    c->Brush()->SetColor(clWhite);
    c->Ellipse(1, 1, 18, 18);
    c->Pen()->SetWidth(3);
    c->MoveTo(15, 15);
    c->LineTo(28, 28);
    c->Pen()->SetWidth(1);
    if (Mark == 1) {
        c->MoveTo(5, 9);
        c->LineTo(14, 9);
        c->MoveTo(9, 5);
        c->LineTo(9, 14);
    } else if (Mark == 2) {
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(5, 5, 14, 14);
    }
    bitmap.SetTransparentColor(See);
    // The hot spot {9, 9} is the middle of the lens, whose ellipse spans 1 to 18.
    return CreateBitmapCursor(&bitmap, {9, 9});
}

HCURSOR Hand()
{
    TBitmap bitmap;
    TCanvas* c = BlankPicture(bitmap);
    c->Brush()->SetColor(clWhite);
    c->RoundRect(6, 10, 22, 26, 6, 6);
    // Finger 0 covers x 6 to 10 and finger 3 covers 18 to 22, so the four together are as wide as
    // the palm.
    for (Integer finger = 0; finger < 4; ++finger) c->RoundRect(6 + finger * 4, 3, 10 + finger * 4, 14, 4, 4);
    bitmap.SetTransparentColor(See);
    return CreateBitmapCursor(&bitmap, {14, 14});
}

}  // namespace

void RegisterChartCursors()
{
    static TScreen* registeredFor = nullptr;
    // Leaves without noting anything while there is no screen or backend, so a later call can
    // still register. A new screen object gets the cursors again.
    if (!Screen || !BackendAssigned() || registeredFor == Screen) return;
    registeredFor = Screen;
    Screen->SetCursors(crChartHand, Hand());
    Screen->SetCursors(crChartZoomWind, Magnifier(0));
    Screen->SetCursors(crChartZoomDrag, Magnifier(1));
    Screen->SetCursors(crChartZoomPos, Magnifier(2));
}
