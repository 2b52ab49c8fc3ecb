#pragma once
// The list that drops down from an edit: a popup window that never takes the activation, so the focus stays
// with the control that opened it. That control supplies the rows, each of its own height, paints them and
// takes the one chosen. From opening to closing the list holds the mouse: a release on a row chooses it, a
// press anywhere outside the list closes it without a choice and goes no further, and so does a move or
// deactivation of the opener's form. A list with more rows than it shows has a scroll bar at its right and
// scrolls with the wheel (three rows a notch) without changing the lit row; the wheel over a list that shows
// every row goes to the opener.

#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/OwnerDraw.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

class IDropDownSource {
public:
    virtual Integer DropDownItemCount() = 0;
    // The height of row Index; an empty list is as high as row 0 would be.
    virtual Integer DropDownItemHeight(Integer Index) = 0;
    // Paints row Index in Rect of the list's canvas; a lit row has odSelected and odFocused.
    virtual void DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State) = 0;
    // The left button went up over row Index.
    virtual void DropDownItemClicked(Integer Index) = 0;
    // The list is to close without a choice.
    virtual void DropDownCancelled() = 0;

protected:
    ~IDropDownSource() = default;
};

class TDropDownList : public TCustomControl {
public:
    TDropDownList(TWinControl* Opener, IDropDownSource& Source);
    ~TDropDownList() override;

    // Shows the list with its top left corner at the screen point Origin, as high as its first MaxRows rows,
    // with row Index lit and in view.
    void Open(const TPoint& Origin, Integer Width, Integer MaxRows, Integer Index);
    // Lights row Index and keeps it in view.
    void Follow(Integer Index);
    // Hides the list; it lets go of the mouse and the form.
    void Close();
    // The first row in view, and whether rows are hidden (the scroll bar shows).
    Integer TopRow() const { return top_; }
    bool Scrolls() const;
    // Puts row Top first, as far as the last row lets it.
    void ScrollTo(Integer Top);

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
    Integer RowHeight(Integer Index) const;
    Integer TopEndingAt(Integer Last) const;
    Integer At(const TPoint& Point) const;
    // The bar in rows: the range is every row, the page what the last top leaves.
    TTextScrollBar Bar() const;
    TRect RowsRect() const;
    bool BarPressed(Integer X, Integer Y);
    void UnhookForm();
    bool FormMessage(TMessage& Message);

    TWinControl* opener_;
    IDropDownSource& source_;
    TWinControl* form_ = nullptr;  // the opener's, hooked while the list is open
    Integer top_ = 0;
    Integer hot_ = -1;
    TTextScrollPress press_{this};
    Integer thumbGrip_ = -1;  // while the thumb is dragged: where it was taken, from the thumb's start
};
