#include "platform/ui/stdctrls/DropDownList.h"

#include <algorithm>

TDropDownList::TDropDownList(TComponent* AOwner, IDropDownSource& Source) : TCustomControl(AOwner), source_(Source)
{
    SetVisible(false);
    SetColor(clWindow);
}

void TDropDownList::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = 0;
}

void TDropDownList::Open(const TRect& ScreenRect, Integer Index)
{
    SetBoundsRect(ScreenRect);
    top_ = std::clamp(Index, 0, std::max(source_.DropDownItemCount() - Rows(), 0));
    hot_ = Index;
    SetVisible(true);
    Invalidate();
}

void TDropDownList::Follow(Integer Index)
{
    hot_ = Index;
    if (hot_ >= 0 && hot_ < top_) top_ = hot_;
    if (hot_ >= top_ + Rows()) top_ = hot_ - Rows() + 1;
    Invalidate();
}

Integer TDropDownList::Rows() const
{
    return std::max(Height() / source_.DropDownItemHeight(), 1);
}

Integer TDropDownList::At(Integer Y) const
{
    const Integer index = top_ + Y / source_.DropDownItemHeight();
    return Y >= 0 && index < source_.DropDownItemCount() ? index : -1;
}

void TDropDownList::Paint()
{
    const TRect client = ClientRect();
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->FillRect(client);
    const Integer height = source_.DropDownItemHeight();
    for (Integer i = top_, y = 0; i < source_.DropDownItemCount() && y < client.Bottom; ++i, y += height) {
        TOwnerDrawState state;
        if (i == hot_) state << odSelected << odFocused;
        source_.DropDownPaintItem(Canvas(), i, Rect(0, y, client.Right, y + height), state);
    }
}

void TDropDownList::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const Integer index = At(Y);
    if (index != hot_ && index >= 0) {
        hot_ = index;
        Invalidate();
    }
}

void TDropDownList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) source_.DropDownItemClicked(At(Y));
}
