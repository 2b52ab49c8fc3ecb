#pragma once
// What the edit, the memo and the rich edit share: the text laid out in rows inside a text area, scrolled by
// rows so that the caret stays in view, a blinking caret, the selection drawn in the highlight colours and
// dragged with the mouse, keys and characters handed on, and the edit messages that read the layout and set
// the selection. Each control says how its rows are made and measured.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/BlinkingCaret.h"
#include "platform/ui/stdctrls/EditMessages.h"

class TCustomTextView : public TWinControl {
public:
    // The character position nearest to a client point, and the client point where the character at Pos
    // starts (its row's top).
    Integer CharAtPos(const TPoint& Pos);
    TPoint PosOfChar(Integer Pos);
    // Scrolls so that the caret's row is in view (EM_SCROLLCARET).
    void ScrollCaret();
    // Scrolls the caret's present position into view when the view is next shown or asked about, so that many
    // changes in a row cost one scroll.
    void ScrollCaretLater();
    // Whether the blinking caret is drawn at the moment.
    bool CaretShown() const { return caret_.Shown(); }
    // Shows the selection only while focused.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void SettleLayout() override { ScrollPendingCaret(); }

protected:
    explicit TCustomTextView(TComponent* AOwner);

    // The text's rows, in positions of the text.
    virtual Integer TextLength() const = 0;
    virtual Integer RowCount() const = 0;
    virtual Integer RowStart(Integer Row) const = 0;
    virtual Integer RowLength(Integer Row) const = 0;
    // The row that shows position Pos.
    virtual Integer RowAt(Integer Pos) const = 0;
    // Where End puts the caret on the row; a click past the row's text puts it there too.
    virtual Integer RowEnd(Integer Row) const = 0;
    virtual Integer RowHeight(Integer Row) = 0;
    // The height of rows From .. To - 1.
    virtual Integer RowsHeight(Integer From, Integer To);
    // The width of the row's first Count characters as shown, and the x where the row's first one is drawn.
    virtual Integer RowPrefixWidth(Integer Row, Integer Count) = 0;
    virtual Integer RowOrigin(Integer Row) = 0;
    // Where the rows are drawn, in client coordinates.
    virtual TRect TextArea() const = 0;
    // The highest first row shown.
    virtual Integer MaxTopRow() = 0;
    // The width of the widest row's text; every row is measured.
    Integer WidestRow();
    // Scrolls sideways so that position Pos on the row is in view, where the control scrolls sideways.
    virtual void ScrollCaretSideways(Integer Row, Integer Pos) {}
    // The sideways scroll that shows X (counted from the row's start) in a text area Width wide now scrolled by
    // Scroll: Scroll when X is in view, else one with a quarter of the width beyond X.
    static Integer SidewaysScrollTo(Integer X, Integer Scroll, Integer Width);

    // The selection runs from the anchor to the caret.
    virtual Integer Anchor() const = 0;
    virtual Integer Caret() const = 0;
    virtual void Select(Integer AAnchor, Integer ACaret) = 0;
    // A double click; false when the control selects nothing of its own.
    virtual bool SelectWordAt(Integer Pos) { return false; }
    virtual void KeyPressed(Word Key) = 0;
    virtual void CharTyped(WideChar Ch) = 0;
    virtual LRESULT DialogCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

    // Reading or setting the first row shown first makes a pending scroll to the caret.
    Integer TopRow();
    void SetTopRow(Integer Value);
    void ScrollPendingCaret();
    // After the caret moved: in view and shown at once.
    void CaretMoved();
    // Paints Row and every row below it that shows or showed text again (the text changed from there on); from
    // a row above the view on, the whole control.
    void InvalidateRowsFrom(Integer Row);
    // Told by the painting which rows it drew: all of the text area (Whole) or a part of it.
    void RowsPainted(bool Whole);
    // The client area outside the text area (margins, scroll bars) is painted again.
    void InvalidateAroundText();
    // The canvas text is measured on outside painting.
    TCanvas& MeasureCanvas() { return *measure_.Canvas(); }
    // The selected offsets From .. To - 1 of the row; none while the selection is hidden.
    struct TRowSelection {
        Integer From;
        Integer To;
    };
    TRowSelection RowSelection(Integer Row) const;
    // The position in the row nearest to X counted from the row's origin; never behind RowEnd.
    Integer OffsetAtX(Integer Row, Integer X);
    // The caret where the text puts it, when the view has the focus; the desktop draws it.
    void PlaceCaret();
    // The text area's background and the clip for the rows; RestoreDC(-1) ends it.
    void BeginPaintText(TCanvas& Canvas);
    // What lies behind the text: the client area in Color; a see-through control paints something else.
    virtual void PaintTextBackground(TCanvas& Canvas);

    void DoEnter() override;
    void DoExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
    bool ViewMessage(TMessage& Message);
    void SetSelection(Integer Start, Integer End);
    void ScrollTo(Integer Pos);
    void MoveTop(Integer Value);
    // Moves the text area's pixels with the rows from the first row shown Old to the present one.
    void ScrollRows(Integer Old);

    TBlinkingCaret caret_{*this};
    bool hideSelection_ = true;
    bool selecting_ = false;
    Integer topRow_ = 0;
    Integer pendingCaret_ = -1;  // where ScrollCaretLater found the caret; -1 for none
    Integer blankFrom_ = 0;      // rows from here on have shown nothing since the text area was last painted whole
    TBitmap measure_;
};
