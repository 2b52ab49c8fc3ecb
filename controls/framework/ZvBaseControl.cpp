/*
 * Filters mouse enter and exit by enabled and design state, and offers two painting helpers to
 * derived controls.
 */
#include "controls/framework/ZvBaseControl.h"

void TZvBaseControl::MouseEnter()
{
    if (Enabled() && !Designing()) TGraphicControl::MouseEnter();
}

void TZvBaseControl::MouseLeave()
{
    // The base always hears of the leave, even when the control was disabled under the cursor;
    // MouseExit does its own filtering.
    TGraphicControl::MouseLeave();
    MouseExit();
}

void TZvBaseControl::MouseExit()
{
    if (Enabled() && !Designing() && OnMouseExit) OnMouseExit(this);
}

void TZvBaseControl::Paint()
{
    if (Designing()) DrawDesignOutline();
}

void TZvBaseControl::DrawDesignOutline()
{
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psDash);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(0, 0, Width(), Height());
    // Solid styles are put back for whatever is painted next.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
}

void TZvBaseControl::FillBackground()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
}
