// Keys, typed characters, the mouse, focus and the context menu of the base edit.

#include "controls/edits/ZvBaseEdit.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvTimer.h"
#include "controls/foundation/ZvWindowHelpers.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Menus.h"

namespace {

constexpr Word SelectionScrollInterval = 200;

bool IsHighSurrogate(WideChar C) { return C >= 0xD800 && C <= 0xDBFF; }

// Unicode's case, whatever the process locale.
WideString MapCase(const WideString& Text, TEditCharCase Case)
{
    if (Case == ecUpperCase) return WideUpperCase(Text);
    if (Case == ecLowerCase) return WideLowerCase(Text);
    return Text;
}

}  // namespace

// Guards the keys that change the text. Copying, selecting and moving the caret don't ask it, so
// they still work in a read-only edit.
bool TZvBaseEdit::InputAllowed()
{
    return Enabled() && !readOnly_;
}

bool TZvBaseEdit::ShiftExtends()
{
    return (ZvApplication()->KeyState() & ZvKeyShift) != 0;
}

// Rebuilds the Shift, Ctrl and Alt bits from the event and carries over only the Insert bit, a
// toggle that Shift doesn't contain. ShiftExtends reads the result, so a handler must store the
// state before it moves the caret.
void TZvBaseEdit::StoreKeyState(TShiftState Shift)
{
    Byte state = ZvApplication()->KeyState() & ZvKeyInsert;
    if (Shift.Contains(ssShift)) state |= ZvKeyShift;
    if (Shift.Contains(ssCtrl)) state |= ZvKeyCtrl;
    if (Shift.Contains(ssAlt)) state |= ZvKeyAlt;
    ZvApplication()->SetKeyState(state);
}

// ---- Keys ----

void TZvBaseEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TZvCustomBevelPanel::KeyDown(Key, Shift);
    StoreKeyState(Shift);
    if (!Enabled() || Key == 0) return;
    const Integer oldLength = SelLength();
    if (HandleClipboardKey(Key, Shift)) {
        Key = 0;
    } else {
        HandleMoveKey(Key, Shift);
    }
    if (oldLength != SelLength()) RepaintText(CaretPos());
}

// Shift released: a later click or move selects nothing.
void TZvBaseEdit::KeyUp(Word& Key, TShiftState Shift)
{
    TZvCustomBevelPanel::KeyUp(Key, Shift);
    StoreKeyState(Shift);
}

// Clipboard, undo and deleting keys; True when the key was used up.
bool TZvBaseEdit::HandleClipboardKey(Word Key, TShiftState Shift)
{
    // AltGr arrives as Ctrl with Alt on Windows; leaving Alt out keeps characters typed that way
    // from being taken for shortcuts.
    const bool ctrl = Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    switch (Key) {
        case 'A':
            if (!ctrl) return false;
            SelectAll();
            return true;
        case 'C':
            if (!ctrl) return false;
            CopyToClipboard();
            return true;
        case 'V':
        case 'X':
            if (!ctrl || !InputAllowed()) return false;
            Key == 'V' ? PasteFromClipboard() : CutToClipboard();
            return true;
        case VK_INSERT:
            if (Shift.Contains(ssShift)) {
                if (InputAllowed()) PasteFromClipboard();
            } else if (Shift.Contains(ssCtrl)) {
                CopyToClipboard();
            } else if (!Shift.Contains(ssAlt)) {
                ZvApplication()->SetKeyState(ZvApplication()->KeyState() ^ ZvKeyInsert);
            }
            return true;
        case VK_DELETE:
            if (!InputAllowed()) return true;
            if (Shift.Contains(ssShift)) {
                CutToClipboard();
            } else if (model_.DeleteForward()) {
                TextEdited();
            }
            return true;
        case VK_BACK:
            if (InputAllowed() && model_.Backspace(KeepsSelectionOnBackspace())) {
                // With the text gone, an old scroll offset would misplace the next typed
                // characters, so it goes back to 0 before TextEdited updates the painting.
                if (model_.Length() == 0) scrollOffset_ = 0;
                TextEdited();
            }
            return true;
        default: return false;
    }
}

void TZvBaseEdit::HandleMoveKey(Word Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
        case VK_RETURN:
            if (ReturnMovesFocus && !ctrl) {
                if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, 0, 0);
            }
            break;
        case VK_ESCAPE: SetSelLength(0); break;
        case VK_END: SetCaretPos(model_.LineEnd()); break;
        case VK_HOME: SetCaretPos(ctrl ? 1 : model_.LineStart()); break;
        case VK_LEFT:
            if (CaretPos() == 1 && !Shift.Contains(ssShift)) {
                SetCaretPos(1);
            } else {
                SetCaretPos(ctrl ? model_.WordLeft() : model_.CharLeft());
            }
            break;
        case VK_RIGHT: SetCaretPos(ctrl ? model_.WordRight() : model_.CharRight()); break;
        default: break;
    }
}

void TZvBaseEdit::KeyPress(WideChar& Key)
{
    TZvCustomBevelPanel::KeyPress(Key);
    if (Key == 0 || !InputAllowed()) return;
    TypeCharacter(Key);
}

// A surrogate pair arrives as two characters and goes in as one.
void TZvBaseEdit::TypeCharacter(WideChar Key)
{
    // For U+1F600 the first call gets D83D and only stores it; the second gets DE00 and inserts
    // both units with one InsertText, so the first half never enters the text alone.
    if (IsHighSurrogate(Key)) {
        pendingHighSurrogate_ = Key;
        return;
    }
    WideString text;
    if (pendingHighSurrogate_) text += std::exchange(pendingHighSurrogate_, WideChar(0));
    // Backspace, Return and Escape also arrive as characters below 32 and must not be inserted. A
    // pending first half was taken out above, so a control character drops it.
    if (Key < 32) return;
    text += MapCase(WideString(1, Key), charCase_);
    model_.Typing = true;
    InsertText(text);
    model_.Typing = false;
}

void TZvBaseEdit::PlaceComposition()
{
    const TCaretInfo caret = CaretInfo();
    const Integer x = caret.Owner == this ? caret.Bounds.Left : textRect_.Left;
    ImmSetCompositionWindow(Handle(), TRect{x, textRect_.Top, std::max(x, textRect_.Right), textRect_.Bottom});
}

// BeforeInsert runs in InsertText, once.
void TZvBaseEdit::InsertCompositionResult()
{
    if (readOnly_) return;
    InsertText(MapCase(ImmGetCompositionString(Handle(), GCS_RESULTSTR), charCase_));
}

// ---- Mouse ----

// Counts a press for the triple click; True on the third one in a row.
bool TZvBaseEdit::CountClick(Integer X, Integer Y)
{
    const UInt64 now = GetTickCount64();
    // Distance is measured from the first press of the run but time from the latest one, so the
    // run can't drift across the edit, while each press gets the full interval.
    const bool near = std::abs(X - firstClick_.X) <= DoubleClickSquare && std::abs(Y - firstClick_.Y) <= DoubleClickSquare;
    if (clickCount_ == 0 || now - lastClickTime_ > DoubleClickTime || !near) {
        clickCount_ = 0;
        firstClick_ = TPoint{X, Y};
    }
    lastClickTime_ = now;
    if (++clickCount_ < 3) return false;
    clickCount_ = 0;
    return true;
}

void TZvBaseEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomBevelPanel::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    StoreKeyState(Shift);
    // SetFocus can run DoEnter before it returns; the flag stops autoSelect_ from selecting
    // everything there, since the click itself decides the caret and selection.
    leftDownForFocus_ = true;
    if (CanFocus() && !Focused()) SetFocus();
    leftDownForFocus_ = false;
    if (CountClick(X, Y)) {
        EndSelectionDrag();
        SelectAll();
        // Leaves before mouseSelecting_ and the timer are set, so mouse moves before the release
        // can't shrink the full selection.
        return;
    }
    // The second press of a double click leaves the selection to DblClick; placing the caret here
    // would work against the selected word.
    if (Shift.Contains(ssDouble)) return;
    const Integer at = CharIndexAt(X);
    // Both ends are left out: with SelStart 3 and SelLength 4, positions 4 to 6 start a drag,
    // while 3 and 7 just place the caret.
    const bool insideSelection = SelLength() > 0 && at > SelStart() && at < SelStart() + SelLength();
    if (draggingAllowed_ && insideSelection) {
        model_.SelDragging = true;
        Screen->SetCursor(crDrag);
    } else {
        // Comes before mouseSelecting_ is set, because caret moves extend the selection once that
        // flag is up. This first move fixes the point the selection grows from.
        SetCaretPos(at);
        mouseSelecting_ = true;
    }
    lastMouseX_ = X;
    selectionTimer_ = std::make_unique<TZvTimer>(SelectionScrollInterval, useGlobalTimer_, true,
                                                 TNotifyEvent(this, &TZvBaseEdit::SelectionTimerTick));
}

void TZvBaseEdit::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomBevelPanel::MouseMove(Shift, X, Y);
    if (!mouseSelecting_ && !model_.SelDragging) return;
    lastMouseX_ = X;
    if (mouseSelecting_ && Shift.Contains(ssLeft)) SetCaretPos(CharIndexAt(X));
}

// Past the edge the text scrolls on while the button stays down.
void TZvBaseEdit::SelectionTimerTick(TObject*)
{
    // A mouse held still past the edge sends no moves. Asking CharIndexAt again for the same X
    // finds a further character once the last caret move has scrolled the text.
    if (mouseSelecting_) SetCaretPos(CharIndexAt(lastMouseX_));
}

void TZvBaseEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomBevelPanel::MouseUp(Button, Shift, X, Y);
    if (Button == mbRight && Enabled()) return ShowContextMenu(X, Y);
    if (Button != mbLeft) return;
    selectionTimer_.reset();
    mouseSelecting_ = false;
    if (!model_.SelDragging) return;
    EndSelectionDrag();
    const Integer target = CharIndexAt(X);
    const Integer start = SelStart();
    const Integer end = start + SelLength();
    if (target >= start && target <= end) return SetSelLength(0);
    // The selection moves to where it was dropped, without a trailing carriage return.
    WideString moved = SelText();
    if (!moved.empty() && moved.back() == u'\r') moved.pop_back();
    // Shortens the selection as well, so the carriage return stays in the text instead of being
    // deleted with the rest.
    model_.SetSelLength(static_cast<Integer>(moved.size()));
    // Takes the moved text out first. If nothing was removed, for instance because the edit is
    // read-only, the drop stops here, as inserting would duplicate the text.
    if (!InsertText(WideString())) return;
    // Removing text before the target shifts the target left. Moving 4 characters from position 3
    // to 10 gives 10 - 4 = 6; a target before the selection stays as it is.
    const Integer at = target > start ? target - static_cast<Integer>(moved.size()) : target;
    model_.SetCaretPos(at, false);
    InsertText(moved);
}

void TZvBaseEdit::EndSelectionDrag()
{
    // Does nothing without a drag, so DoExit and the triple click can call it at any time without
    // resetting a cursor set elsewhere.
    if (!model_.SelDragging) return;
    model_.SelDragging = false;
    Screen->SetCursor(crDefault);
}

void TZvBaseEdit::DblClick()
{
    TZvCustomBevelPanel::DblClick();
    SelectWord();
}

void TZvBaseEdit::MouseEnter()
{
    TZvCustomBevelPanel::MouseEnter();
    if (focusOnMouseAbove_ && Enabled() && CanFocus() && !Focused()) SetFocus();
}

// ---- Focus ----

void TZvBaseEdit::DoEnter()
{
    TZvCustomBevelPanel::DoEnter();
    UpdateTextRect();
    // Measures a capital together with a letter that reaches below the line, so the caret covers
    // the full height, and never passes on less than 1.
    caret_->SetFontHeight(static_cast<Word>(std::max(TextHeight(u"Qp"), 1)));
    caret_->CreateShape();
    caret_->Show();
    if (!SuppressFocusSelect()) {
        selectionHidden_ = false;
        if (autoSelect_ && !leftDownForFocus_) model_.SelectAll();
        RepaintText(CaretPos());
    }
    if (NeedsRepaintOnFocus()) Invalidate();
    UpdateCaret();
}

void TZvBaseEdit::DoExit()
{
    TZvCustomBevelPanel::DoExit();
    // The button may still be down when the focus goes, so selecting and dragging end here without
    // waiting for MouseUp.
    selectionTimer_.reset();
    mouseSelecting_ = false;
    EndSelectionDrag();
    if (hideSelection_ && SelLength() > 0) {
        // Only the painting hides the selection; its start and length stay in the model, and
        // DoEnter shows it again unless SuppressFocusSelect holds.
        selectionHidden_ = true;
        RepaintText(CaretPos());
    }
    if (NeedsRepaintOnFocus()) Invalidate();
    caret_->Hide();
    caret_->DestroyShape();
}

// ---- Context menu ----

bool TZvBaseEdit::DoContextPopup(const TPoint& MousePos)
{
    return (Enabled() && !GetPopupMenu()) || TZvCustomBevelPanel::DoContextPopup(MousePos);
}

void TZvBaseEdit::ShowContextMenu(Integer X, Integer Y)
{
    if (GetPopupMenu()) return;
    bool handled = false;
    // DoContextPopup returns before its inherited call when no PopupMenu is set, so the event is
    // raised here. Its handler can set handled to keep this menu from opening.
    if (OnContextPopup) OnContextPopup(this, TPoint{X, Y}, handled);
    if (handled || options_.Contains(eoSuppressDefaultMenu)) return;
    if (!contextMenu_) contextMenu_ = std::make_unique<TPopupMenu>(nullptr);
    TMenuItem* items = contextMenu_->Items();
    // The items are rebuilt on each opening, so their enabled states match the selection, undo and
    // clipboard of that moment. The menu object stays and belongs to the edit whose pointer the
    // items hold.
    items->Clear();
    const bool selection = SelLength() > 0;
    const auto add = [&](const char* Caption, bool Enabled, void (*Action)(TZvBaseEdit*)) {
        auto* item = new TMenuItem(contextMenu_.get());
        item->SetCaption(Caption);
        item->SetEnabled(Enabled);
        if (Action) item->OnClick = TNotifyEvent::Bind([this, Action](TObject*) { Action(this); });
        items->Add(item);
    };
    add("&Undo", model_.UndoAvailable(), [](TZvBaseEdit* E) { E->Undo(); });
    add("-", true, nullptr);
    if (options_.Contains(eoAllowCut))
        add("&Cut", selection && !readOnly_, [](TZvBaseEdit* E) { E->CutToClipboard(); });
    if (options_.Contains(eoAllowCopy)) add("&Copy", selection, [](TZvBaseEdit* E) { E->CopyToClipboard(); });
    if (options_.Contains(eoAllowPaste))
        add("&Paste", !ClipboardGetWideText().empty() && !readOnly_, [](TZvBaseEdit* E) { E->PasteFromClipboard(); });
    add("&Delete", selection, [](TZvBaseEdit* E) { E->DeleteSelection(); });
    add("-", true, nullptr);
    add("Select all", model_.Length() > 0, [](TZvBaseEdit* E) { E->SelectAll(); });
    const TPoint screen = ClientToScreen(TPoint{X, Y});
    contextMenu_->Popup(screen.X, screen.Y);
}
