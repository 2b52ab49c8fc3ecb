#include "platform/ui/stdctrls/Memo.h"

#include <algorithm>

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
    if (HasBar(true)) r.Right = std::max(r.Left, r.Right - TextScrollBarSize);
    if (HasBar(false)) r.Bottom = std::max(r.Top, r.Bottom - TextScrollBarSize);
    return r;
}

void TCustomMemo::TextAreaChanged()
{
    memo_->SetWrapWidth(TextRect().Width(), [this](std::u16string_view Text) {
        TSize size{};
        TextCanvas().GetTextExtentPoint32(Text, static_cast<Integer>(Text.size()), size);
        return size.cx;
    });
    memo_->SetPageRows(VisibleRows());
    SetTopRow(TopRow());
    Invalidate();
}

Integer TCustomMemo::WidestRow()
{
    Integer widest = 0;
    for (Integer row = 0; row < RowCount(); ++row) widest = std::max(widest, RowPrefixWidth(row, RowLength(row)));
    return widest;
}

TRect TCustomMemo::BarRect(bool Vertical) const
{
    const TRect client = ClientRect();
    const Integer bottom = client.Bottom - (HasBar(false) ? TextScrollBarSize : 0);
    const Integer right = client.Right - (HasBar(true) ? TextScrollBarSize : 0);
    return Vertical ? Rect(right, client.Top, client.Right, bottom) : Rect(client.Left, bottom, right, client.Bottom);
}

TTextScrollBar TCustomMemo::Bar(bool Vertical)
{
    if (Vertical) return {BarRect(true), true, RowCount(), VisibleRows(), TopRow()};
    const Integer page = TextRect().Width();
    return {BarRect(false), false, std::max(WidestRow() + 1, page), page, ScrollX()};
}

void TCustomMemo::InvalidateChange(Integer From)
{
    if (!Showing()) return;
    if (From < 0) return Invalidate();
    // With word wrap, a change can pull words up into the row before.
    InvalidateRowsFrom(std::max(0, RowAt(From) - (WordWrap() ? 1 : 0)));
    for (bool vertical : {true, false}) {
        const TRect bar = BarRect(vertical);
        if (HasBar(vertical)) InvalidateRect(&bar, true);
    }
}

void TCustomMemo::PaintWindow(HDC DC)
{
    TCustomEdit::PaintWindow(DC);
    for (bool vertical : {true, false})
        if (HasBar(vertical)) PaintTextScrollBar(*DC, Bar(vertical));
    if (HasBar(true) && HasBar(false)) {
        const TRect client = ClientRect();
        TBrush corner;
        corner.SetColor(clBtnFace);
        DC->FillRect(
            Rect(client.Right - TextScrollBarSize, client.Bottom - TextScrollBarSize, client.Right, client.Bottom),
            corner);
    }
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
    for (bool vertical : {true, false}) {
        if (Button != mbLeft || !HasBar(vertical)) continue;
        const TTextScrollBar bar = Bar(vertical);
        const TScrollBarPart hit = TextScrollBarHit(bar, {X, Y});
        if (hit == sbpNone) continue;
        scrollPress_.Press([this, vertical] { return Bar(vertical); }, hit, vertical ? 1 : LineHeight(),
                           [this, vertical](Integer Target) { vertical ? SetTopRow(Target) : SetScrollX(Target); });
        return;
    }
    TCustomEdit::MouseDown(Button, Shift, X, Y);
}

bool TCustomMemo::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    SetTopRow(TopRow() - wheelRows * WheelDelta / 120);
    return true;
}
