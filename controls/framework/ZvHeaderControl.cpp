#include "controls/framework/ZvHeaderControl.h"

namespace {

const TPublished<TZvHeaderControl> published;

}  // namespace

TRect TZvHeaderControl::GetSectionRect(Integer Index) const
{
    const THeaderSection* section = Sections()->Items(Index);
    return TRect{section->Left(), 0, section->Right(), ClientHeight()};
}

void TZvHeaderControl::UpdateHotSection(Integer X, Integer Y)
{
    previousHot_ = hot_;
    hot_ = -1;
    for (Integer i = 0; i < Sections()->Count(); ++i) {
        if (PtInRect(GetSectionRect(i), TPoint{X, Y})) {
            hot_ = i;
            break;
        }
    }
}

void TZvHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    UpdateHotSection(X, Y);
    if (Button == mbLeft) pressing_ = true;
    THeaderControl::MouseDown(Button, Shift, X, Y);
}

void TZvHeaderControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    THeaderControl::MouseMove(Shift, X, Y);
    UpdateHotSection(X, Y);
}

void TZvHeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    THeaderControl::MouseUp(Button, Shift, X, Y);
    previousHot_ = hot_ = -1;
    if (Button != mbLeft) return;
    pressing_ = false;
    UpdateHotSection(X, Y);
}

void TZvHeaderControl::MouseLeave()
{
    THeaderControl::MouseLeave();
    previousHot_ = hot_ = -1;
}
