// Alignment of child controls: alTop, alBottom, alLeft, alRight and alClient take the edges of the
// parent's client area in this order; among controls of one kind the requesting control goes first, the
// others by their position.

#include "platform/ui/Controls.h"

#include <algorithm>

namespace {

// Tells whether c1 is placed before c2, that is, nearer the edge. Equal positions put c1 behind
// for alTop and alLeft but in front for alBottom and alRight; alClient controls keep the order in
// which they were found.
bool InsertBefore(const TControl* c1, const TControl* c2, TAlign align)
{
    switch (align) {
        case alTop:
            return c1->Top() < c2->Top();
        case alBottom:
            return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
        case alLeft:
            return c1->Left() < c2->Left();
        case alRight:
            return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
        default:
            return false;
    }
}

void Position(TControl* control, TAlign align, TRect& rect)
{
    Integer width = rect.Width();
    // A control keeps its own width at a side edge, and also when earlier siblings have used up
    // more than the width there was.
    if (width < 0 || align == alLeft || align == alRight) width = control->Width();
    Integer height = rect.Height();
    if (height < 0 || align == alTop || align == alBottom) height = control->Height();
    Integer left = rect.Left;
    Integer top = rect.Top;
    switch (align) {
        case alTop:
            rect.Top += height;
            break;
        case alBottom:
            rect.Bottom -= height;
            // The edge moves first and then gives the position: with Bottom 100 and height 20,
            // both Bottom and top become 80.
            top = rect.Bottom;
            break;
        case alLeft:
            rect.Left += width;
            break;
        case alRight:
            rect.Right -= width;
            left = rect.Right;
            break;
        default:
            break;
    }
    control->SetBounds(left, top, width, height);
    // A control that kept another size gives the difference back.
    const Integer dw = width - control->Width();
    // SetBounds may leave another size than asked for. If an alTop control asked for 20 ends up 25
    // high, dh is -5 and rect.Top moves from 20 to 25, so the next control does not overlap it.
    const Integer dh = height - control->Height();
    switch (align) {
        case alTop:
            rect.Top -= dh;
            break;
        case alBottom:
            rect.Bottom += dh;
            break;
        case alLeft:
            rect.Left -= dw;
            break;
        case alRight:
            rect.Right += dw;
            break;
        case alClient:
            rect.Right -= dw;
            rect.Bottom -= dh;
            break;
        default:
            break;
    }
}

}  // namespace

void TWinControl::DisableAlign()
{
    ++alignLevel_;
}

void TWinControl::EnableAlign()
{
    // Calls nest; only the one that brings the level back to 0 makes up for a request noted
    // meanwhile.
    if (--alignLevel_ == 0 && ControlState().Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControl(TControl* AControl)
{
    if (ComponentState().Contains(csDestroying)) return;
    if (alignLevel_ != 0 || ComponentState().Contains(csLoading)) {
        SetControlState(ControlState() + TControlState{csAlignmentNeeded});
        return;
    }
    // Requests that arrive during the pass only set csAlignmentNeeded. The flag is cleared before
    // EnableAlign on both ways out, so they do not start another pass.
    DisableAlign();
    try {
        TRect rect = ClientRect();
        AlignControls(AControl, rect);
    } catch (...) {
        SetControlState(ControlState() - TControlState{csAlignmentNeeded});
        EnableAlign();
        throw;
    }
    SetControlState(ControlState() - TControlState{csAlignmentNeeded});
    EnableAlign();
}

void TWinControl::AdjustClientRect(TRect& Rect) {}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    AdjustClientRect(Rect);
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        if (AControl && AControl->Visible() && AControl->Align() == align) list.push_back(AControl);
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* control = Controls(i);
            if (control == AControl || control->Align() != align || !control->Visible()) continue;
            auto at =
                std::find_if(list.begin(), list.end(), [&](TControl* c) { return InsertBefore(control, c, align); });
            list.insert(at, control);
        }
        // Placed only after the list is complete, because Position changes the coordinates that
        // InsertBefore compares. Rect shrinks with each control and carries over to the next kind
        // of alignment.
        for (TControl* control : list) Position(control, align, Rect);
    }
}
