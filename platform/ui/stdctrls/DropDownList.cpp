/*
 * Shows the rows of an IDropDownSource in a popup window and turns mouse and wheel input into
 * calls back to that source. No row data is kept here: the count and heights are asked for again
 * on each scroll, hit test and paint, so only the top row and the lit row are state. Open sizes
 * the window, takes the mouse and hooks the opener's form; Close undoes this. A click or a cancel
 * is only reported to the source, and the window stays up until Close is called.
 */
#include "platform/ui/stdctrls/DropDownList.h"

#include <algorithm>
#include <utility>

// Source is held by reference and must outlive the list; the opener is also passed on as the
// component's owner.
TDropDownList::TDropDownList(TWinControl* Opener, IDropDownSource& Source)
    : TCustomControl(Opener), opener_(Opener), source_(Source)
{
    TControlStyle style = ControlStyle();
    style >> csCaptureMouse;  // it holds the mouse from opening to closing, not from press to release
    SetControlStyle(style);
    SetVisible(false);
    SetColor(clWindow);
}

TDropDownList::~TDropDownList()
{
    UnhookForm();
}

void TDropDownList::CreateParams(TCreateParams& Params)
{
    // The style bits are replaced, not added to: without a parent the popup is not clipped to the
    // form. WS_BORDER takes one pixel on each side, which Open adds to the height.
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    Params.WndParent = 0;
}

void TDropDownList::Open(const TPoint& Origin, Integer Width, Integer MaxRows, Integer Index)
{
    const Integer count = source_.DropDownItemCount();
    Integer height = count == 0 ? RowHeight(0) : 0;
    for (Integer i = 0; i < std::min(count, MaxRows); ++i) height += RowHeight(i);
    // The bounds come before top_, because TopEndingAt measures against the client height. With 20
    // rows of 16 and MaxRows 8 the window is 130 high and the client 128; the last top is 12, so
    // Index 15 opens with row 12 first. Index -1 opens at row 0 with nothing lit.
    SetBoundsRect(Bounds(Origin.X, Origin.Y, Width, height + 2));  // and the border
    top_ = count == 0 ? 0 : std::clamp(Index, 0, TopEndingAt(count - 1));
    hot_ = Index;
    SetVisible(true);
    SetMouseCapture(true);
    form_ = opener_->TopLevel();
    if (form_) form_->HookWindowProc(TWindowHook(this, &TDropDownList::FormMessage), hoAfter);
    Invalidate();
}

bool TDropDownList::Scrolls() const
{
    const Integer count = source_.DropDownItemCount();
    return count > 0 && TopEndingAt(count - 1) > 0;
}

void TDropDownList::ScrollTo(Integer Top)
{
    const Integer count = source_.DropDownItemCount();
    const Integer top = count == 0 ? 0 : std::clamp(Top, 0, TopEndingAt(count - 1));
    if (top == top_) return;
    top_ = top;
    Invalidate();
}

TTextScrollBar TDropDownList::Bar() const
{
    const TRect client = ClientRect();
    const Integer count = source_.DropDownItemCount();
    const Integer lastTop = count == 0 ? 0 : TopEndingAt(count - 1);
    // The page is the number of rows in view at the very end: 20 rows with a last top of 12 give a
    // page of 8.
    return {Rect(client.Right - TextScrollBarSize, 0, client.Right, client.Bottom), true, count, count - lastTop, top_};
}

TRect TDropDownList::RowsRect() const
{
    TRect rows = ClientRect();
    if (Scrolls()) rows.Right = std::max(rows.Right - TextScrollBarSize, 0);
    return rows;
}

void TDropDownList::Follow(Integer Index)
{
    hot_ = Index;
    // Moves the view no further than needed. With eight equal rows in view from row 0, lighting
    // row 10 makes row 3 the first; lighting row 1 after that makes row 1 the first.
    if (hot_ >= 0) top_ = std::clamp(top_, TopEndingAt(hot_), hot_);
    Invalidate();
}

void TDropDownList::Close()
{
    UnhookForm();
    // A drag cut short by closing must not go on when the list opens again.
    thumbGrip_ = -1;
    Hide();
}

// The list stays where it opened: it closes when the form moves or loses the activation.
bool TDropDownList::FormMessage(TMessage& Message)
{
    if (Message.Msg == WM_MOVE || (Message.Msg == WM_ACTIVATE && Message.WParam == WA_INACTIVE))
        source_.DropDownCancelled();
    return false;
}

void TDropDownList::UnhookForm()
{
    // form_ is cleared before the hook is removed, so a second call, as from the destructor after
    // Close, does nothing.
    if (TWinControl* form = std::exchange(form_, nullptr))
        form->UnhookWindowProc(TWindowHook(this, &TDropDownList::FormMessage), hoAfter);
}

Integer TDropDownList::RowHeight(Integer Index) const
{
    // At least 1, since a row of height 0 could never be hit in At and would not move Paint down
    // the list.
    return std::max(source_.DropDownItemHeight(Index), 1);
}

// The first row in view when row Last is the last one: Last itself if it alone fills the list.
Integer TDropDownList::TopEndingAt(Integer Last) const
{
    Integer top = Last;
    // Counts only rows that fit whole: with a client height of 50 and rows of 20, Last 5 leaves
    // 30, row 4 takes 20, and row 3 no longer fits in 10, so the result is 4.
    for (Integer space = ClientHeight() - RowHeight(Last); top > 0 && space >= RowHeight(top - 1); --top)
        space -= RowHeight(top - 1);
    return top;
}

Integer TDropDownList::At(const TPoint& Point) const
{
    if (!PtInRect(RowsRect(), Point)) return -1;
    for (Integer i = top_, bottom = 0; i < source_.DropDownItemCount(); ++i) {
        bottom += RowHeight(i);
        if (Point.Y < bottom) return i;
    }
    return -1;
}

void TDropDownList::Paint()
{
    const TRect rows = RowsRect();
    Canvas()->Brush()->SetColor(clWindow);
    Canvas()->FillRect(ClientRect());
    for (Integer i = top_, y = 0; i < source_.DropDownItemCount() && y < rows.Bottom; ++i) {
        const Integer height = RowHeight(i);
        TOwnerDrawState state;
        if (i == hot_) state << odSelected << odFocused;
        source_.DropDownPaintItem(Canvas(), i, Rect(0, y, rows.Right, y + height), state);
        y += height;
    }
    if (Scrolls()) PaintTextScrollBar(*Canvas(), Bar());
}

void TDropDownList::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_MOUSEWHEEL && Scrolls()) {
        // The cast through 16 bits keeps the sign of the high word. A delta of -120 moves the top
        // down three rows; multiplying before dividing lets a half notch of 60 still move one row,
        // while 30 moves none.
        const auto delta = static_cast<int16_t>(static_cast<uint16_t>(Message.WParam >> 16));
        ScrollTo(top_ - 3 * delta / WHEEL_DELTA);
        Message.Result = 0;
        return;
    }
    if (Message.Msg == WM_MOUSEWHEEL) {
        Message.Result = opener_->Perform(Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TCustomControl::WndProc(Message);
}

// Holding the mouse, the list sees every press.
void TDropDownList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!PtInRect(ClientRect(), {X, Y})) {
        source_.DropDownCancelled();
    } else if (Button == mbLeft) {
        BarPressed(X, Y);
    }
}

// Arrows and trough scroll at once and while held; the thumb is taken to be dragged.
bool TDropDownList::BarPressed(Integer X, Integer Y)
{
    if (!Scrolls()) return false;
    const TTextScrollBar bar = Bar();
    const TScrollBarPart hit = TextScrollBarHit(bar, {X, Y});
    if (hit == sbpNone) return false;
    if (hit == sbpThumb) {
        // Keeps the thumb under the mouse at the point where it was taken: a press at 37 on a
        // thumb that starts at 30 gives a grip of 7, and a move to 50 then asks for a thumb start
        // of 43.
        thumbGrip_ = Y - bar.Bounds.Top - TextScrollBarThumbStart(bar);
    } else {
        // The bar is passed as a function so that its position can be read anew after each scroll.
        press_.Press([this] { return Bar(); }, hit, 1, [this](Integer Top) { ScrollTo(Top); });
    }
    return true;
}

void TDropDownList::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (thumbGrip_ >= 0) {
        const TTextScrollBar bar = Bar();
        ScrollTo(TextScrollBarThumbPosition(bar, Y - bar.Bounds.Top - thumbGrip_));
        return;
    }
    const Integer index = At({X, Y});
    // Off the rows the last lit row stays lit.
    if (index != hot_ && index >= 0) {
        hot_ = index;
        Invalidate();
    }
}

// A release off the rows (that of the press that opened the list, say) does nothing.
void TDropDownList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // The release that ends a thumb drag chooses nothing, even over a row.
    if (Button == mbLeft && std::exchange(thumbGrip_, -1) >= 0) return;
    const Integer index = At({X, Y});
    if (Button == mbLeft && index >= 0) source_.DropDownItemClicked(index);
}
