// Dragging text into, out of and within the typed edit.

#include "controls/styled/StyEdit.h"

void TStyEdit::SetOleDropTarget(bool Value)
{
    // The designer leaves here before the flag is stored, so no drop target is registered while
    // the form is being designed.
    if (oleDropTarget_ == Value || ComponentState().Contains(csDesigning)) return;
    oleDropTarget_ = Value;
    if (Value) {
        // Made on the first use and kept when the property is turned off, so turning it on again
        // registers the same object.
        if (!dropTarget_) dropTarget_ = std::make_unique<TEditDropTarget>(*this);
        RegisterDragDrop(this, dropTarget_.get());
    } else {
        RevokeDragDrop(this);
    }
}

void TStyEdit::MoveDropCaret(std::optional<TPoint> Point)
{
    const Integer pos = Point ? CharAtPos(*Point) : -1;
    // A drag that stays within one character position ends here and causes no repaint.
    if (pos == dropCaret_) return;
    dropCaret_ = pos;
    Invalidate();
}

bool TStyEdit::InSelection(Integer Pos) const
{
    const Integer start = Model().SelStart();
    // Both edges count: a selection from 2 with length 3 takes in positions 2 to 5.
    return Model().SelLength() > 0 && Pos >= start && Pos <= start + Model().SelLength();
}

void TStyEdit::InsertDropped(const TPoint& Point, const AnsiString& Text, bool Copy)
{
    // The position is taken in the text as it is before a move shortens it.
    Integer pos = CharAtPos(Point);
    MoveDropCaret(std::nullopt);
    // Tells TextDragFinished that the drop landed in this edit, so it does not clear the selection
    // as well. It is set before the next return, because a drop onto the selection itself must
    // also leave the text alone.
    droppedHere_ = draggingHere_;
    if (draggingHere_ && InSelection(pos)) return;
    if (draggingHere_ && !Copy) {
        const Integer start = Model().SelStart(), length = Model().SelLength();
        ClearSelection();
        // Removing the selection shifts what follows it: with start 2 and length 3, a drop at 8
        // goes to 5.
        if (pos > start) pos -= length;
    }
    pos = std::clamp(pos, PrefixLength(), PrefixLength() + ValueLength());
    SetCaret(pos);
    SetSelText(Text);
    MarkModified(true);
    Invalidate();
}

void TStyEdit::StartTextDrag()
{
    draggingHere_ = true;
    ::StartTextDrag(this, SelText(), "", DROPEFFECT_COPY | DROPEFFECT_MOVE,
                    [this](HRESULT Result, Integer Effect) { TextDragFinished(Result, Effect); });
}

void TStyEdit::TextDragFinished(HRESULT Result, Integer Effect)
{
    draggingHere_ = false;
    // A drop into this edit moved the text itself (or left it where it was).
    if (Result == DRAGDROP_S_DROP && Effect == DROPEFFECT_MOVE && !droppedHere_) ClearSelection();
    droppedHere_ = false;
    MoveDropCaret(std::nullopt);
    Invalidate();
}

void TStyEdit::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (dragPending_) {
        // Cleared first, so one press starts at most one drag.
        dragPending_ = false;
        if (oleDropSource_ && Model().SelLength() > 0) StartTextDrag();
        return;
    }
    TCustomEdit::MouseMove(Shift, X, Y);
}
