/*
 * Extends the single-line edit with rows, wrapping and scroll bars by overriding the hooks that
 * the base edit calls. Whatever alters the text rectangle goes through TextAreaChanged, which
 * gives the memo model its wrap width and page size again. Text changes are only noted by
 * InvalidateChange and turned into invalid rows when SettleLayout runs. Bar describes a scroll bar
 * in rows or pixels, and both painting and mouse presses use that description.
 */
#include "platform/ui/stdctrls/Memo.h"

#include "platform/ui/Desktop.h"

#include <algorithm>
#include <utility>

namespace {

constexpr Integer wheelRows = 3;

const TPublished<TCustomMemo> published =
    TPublished<TCustomMemo>()
        .Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines)
        .Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars)
        .Default(ssNone)
        .Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns)
        .Default(true)
        .Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs)
        .Default(false)
        .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap)
        .Default(true);

const TPublished<TMemo> publishedMemo;

}  // namespace

// The base edit takes the model over; memo_ is a second, non-owning pointer to the same object,
// typed for the memo's calls. The cast holds because this constructor itself supplies the
// TMemoModel.
TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner, std::make_unique<TMemoModel>()), memo_(static_cast<TMemoModel*>(&Model()))
{
    SetBounds(Left(), Top(), 185, 89);
    SetAutoSelect(false);
    TextAreaChanged();
}

void TCustomMemo::SetCaretPos(TTextPosition Value)
{
    memo_->SetCaretPos(Value);
    ScrollCaret();
    Invalidate();
}

void TCustomMemo::SetWordWrap(bool Value)
{
    memo_->SetWordWrap(Value);
    TextAreaChanged();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value)
{
    scrollBars_ = Value;
    TextAreaChanged();
}

bool TCustomMemo::WantsChar(WideChar Ch) const
{
    if (Ch == u'\r') return wantReturns_;
    if (Ch == u'\t') return wantTabs_;
    return true;
}

LRESULT TCustomMemo::DialogCode() const
{
    LRESULT code = TCustomEdit::DialogCode();
    // Asked anew at each query, so the setters of these two flags have nothing to refresh.
    if (wantReturns_) code |= DLGC_WANTALLKEYS;
    if (wantTabs_) code |= DLGC_WANTTAB;
    return code;
}

bool TCustomMemo::HasBar(bool Vertical) const
{
    return scrollBars_ == ssBoth || scrollBars_ == (Vertical ? ssVertical : ssHorizontal);
}

TRect TCustomMemo::DefaultTextRect() const
{
    TRect r = TCustomEdit::DefaultTextRect();
    // Clamped so that a control narrower than the bar gets a text rectangle of zero width, not a
    // negative one.
    if (HasBar(true)) r.Right = std::max(r.Left, r.Right - TextScrollBarSize);
    if (HasBar(false)) r.Bottom = std::max(r.Top, r.Bottom - TextScrollBarSize);
    return r;
}

void TCustomMemo::TextAreaChanged()
{
    // The wrap width comes first, since it decides the rows that the following steps work with.
    // The top row is then set again because the row count or page may have changed under it. The
    // callback measures with the text canvas, so wrapping agrees with the drawn widths.
    memo_->SetWrapWidth(TextRect().Width(), [this](std::u16string_view Text) {
        TSize size{};
        TextCanvas().GetTextExtentPoint32(Text, static_cast<Integer>(Text.size()), size);
        return size.cx;
    });
    memo_->SetPageRows(VisibleRows());
    SetTopRow(TopRow());
    Invalidate();
}

TTextScrollBar TCustomMemo::Bar(bool Vertical)
{
    // The vertical bar counts rows, the horizontal one pixels. With a page of 200, a widest row of
    // 300 gives a range of 301, while one of 100 gives 200, so the range is not smaller than the
    // page.
    if (Vertical) return {BarPlaces().Bar(true), true, RowCount(), VisibleRows(), TopRow()};
    const Integer page = TextRect().Width();
    return {BarPlaces().Bar(false), false, std::max(WidestRow() + 1, page), page, ScrollX()};
}

// Many changes between two paintings, as lines logged one at a time, are invalidated once, before the painting.
void TCustomMemo::InvalidateChange(Integer From)
{
    if (!Showing()) return;
    if (From < 0) return Invalidate();
    // Keeps the smallest position: changes at 120, 40 and 300 leave 40, and everything from its
    // row on is invalidated. A negative From skips this and invalidates the whole control.
    changedFrom_ = changedFrom_ < 0 ? From : std::min(changedFrom_, From);
    Desktop().SettleBeforePaint(this);
}

void TCustomMemo::SettleLayout()
{
    InvalidateChanged();
    TCustomEdit::SettleLayout();
}

void TCustomMemo::InvalidateChanged()
{
    // Reset while it is read, so a change noted from here on starts a new round.
    const Integer from = std::exchange(changedFrom_, -1);
    if (from < 0 || !Showing()) return;
    // With word wrap, a change can pull words up into the row before.
    InvalidateRowsFrom(std::max(0, RowAt(from) - (WordWrap() ? 1 : 0)));
    // A change in the text can alter the row count or the widest row, so the bars are redrawn
    // along with the rows.
    for (bool vertical : {true, false}) {
        const TRect bar = BarPlaces().Bar(vertical);
        if (HasBar(vertical)) InvalidateRect(&bar, true);
    }
}

void TCustomMemo::PaintWindow(HDC DC)
{
    TCustomEdit::PaintWindow(DC);
    PaintTextScrollBars(*DC, BarPlaces(), [this](bool Vertical) { return Bar(Vertical); });
}

void TCustomMemo::WndProc(TMessage& Message)
{
    // The painting fills the whole client area itself.
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TCustomEdit::WndProc(Message);
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // A press that a scroll bar takes ends here, so it does not also move the caret.
    if (Button == mbLeft &&
        scrollPress_.PressBars(
            BarPlaces(), {X, Y}, [this](bool Vertical) { return Bar(Vertical); }, LineHeight(),
            [this](bool Vertical, Integer Target) { Vertical ? SetTopRow(Target) : SetScrollX(Target); })) {
        return;
    }
    TCustomEdit::MouseDown(Button, Shift, X, Y);
}

bool TCustomMemo::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // Multiplied before dividing: a delta of 120 scrolls up 3 rows, -240 scrolls down 6, and 40
    // still gives one row.
    SetTopRow(TopRow() - wheelRows * WheelDelta / 120);
    return true;
}
