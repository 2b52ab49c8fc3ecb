/*
 * Implements a single-line edit control on top of a text model that holds the text, caret,
 * selection and undo state. Editing methods change the model first, then copy the text to the base
 * class as UTF-8, repaint and move the caret. Change events and validation hang on a separate
 * chain that starts at TextChangedAt and is cut short during updates and loading. Standard edit
 * messages are translated into the same methods, with positions converted between the control's
 * count from 1 and the messages' count from 0. The attached label follows through hooks in the
 * overrides for parent, bounds, loading, removal and window messages.
 */
#include "controls/edits/ZvBaseEdit.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvTextDraw.h"
#include "controls/foundation/ZvTimer.h"
#include "controls/foundation/ZvWindowHelpers.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/stdctrls/EditMessages.h"
#include "platform/ui/stdctrls/Menus.h"

#include <cstring>

TZvBaseEdit::TZvBaseEdit(TComponent* AOwner)
    : TZvCustomBevelPanel(AOwner),
      TZvValidatedControl(this),
      TZvLabelled(this),
      caret_(std::make_unique<TZvCaret>(this)),
      font3D_(std::make_unique<TZv3DCaption>(this))
{
    // The setters below run inside an update, so InsideUpdate holds until the control is fully set
    // up.
    BeginUpdate();
    caret_->SetValue(1, 1);
    font3D_->OnChange = TNotifyEvent(this, &TZvBaseEdit::SubObjectChanged);
    SetColor(clWindow);
    SetCursor(crIBeam);
    SetHeight(21);
    SetTabStop(true);
    Bevel()->SetMode(bmWindows);
    EndUpdate(false);
}

// Defaulted here, where the types behind the unique_ptr members are complete, as deleting them
// requires.
TZvBaseEdit::~TZvBaseEdit() = default;

bool TZvBaseEdit::InsideUpdate() const
{
    // Loading counts as an update: properties arrive one by one, and the state between them should
    // cause no repaints.
    return IsUpdating() || ComponentState().Contains(csLoading);
}

void TZvBaseEdit::SetFlag(bool& Field, bool Value)
{
    if (Field == Value) return;
    Field = Value;
    if (FaceController()) Invalidate();
}

// ---- Text, caret and selection ----

void TZvBaseEdit::SetWideText(const WideString& Value)
{
    // False from the model ends the call with scroll position and control text untouched.
    if (!model_.SetText(Value)) return;
    // The old offset belonged to the old text and could leave the new one scrolled out of view.
    scrollOffset_ = 0;
    SyncControlText();
    TextSet();
}

void TZvBaseEdit::SetText(const AnsiString& Value)
{
    SetWideText(UTF8Decode(Value));
}

// The class library's text follows as UTF-8, so Text reads right for everyone.
void TZvBaseEdit::SyncControlText()
{
    // The qualified call matters: this class's own SetText would lead back into SetWideText and
    // the model.
    TZvCustomBevelPanel::SetText(UTF8Encode(model_.Text()));
}

void TZvBaseEdit::SetCaretPos(Integer Value)
{
    if (InsideUpdate()) {
        // During an update the caret moves without disturbing the selection, which is saved and
        // put back, and no cursor event is raised.
        const Integer start = model_.SelStart();
        const Integer length = model_.SelLength();
        model_.SetCaretPos(Value, true);
        model_.SetSelStart(start);
        model_.SetSelLength(length);
        return;
    }
    // Outside an update the move extends the selection while Shift or a mouse drag asks for it;
    // otherwise it is a plain caret move.
    model_.SetCaretPos(Value, ShiftExtends() || mouseSelecting_);
    CaretMoved();
}

void TZvBaseEdit::CaretMoved()
{
    UpdateCaret();
    if (OnCursorPosChanged) OnCursorPosChanged(this);
}

void TZvBaseEdit::SetSelStart(Integer Value)
{
    model_.SetSelStart(Value);
}

void TZvBaseEdit::SetSelLength(Integer Value)
{
    const Integer old = model_.SelLength();
    model_.SetSelLength(Value);
    // Compares what the model holds before and after, not the requested Value, so a request the
    // model does not follow costs no repaint.
    if (!InsideUpdate() && old != model_.SelLength()) RepaintText(CaretPos());
}

void TZvBaseEdit::SelectAll()
{
    model_.SelectAll();
    RepaintText(CaretPos());
}

// ---- Editing ----

bool TZvBaseEdit::InsertText(const WideString& Text)
{
    if (!model_.InsertText(Text)) return false;
    TextEdited();
    return true;
}

void TZvBaseEdit::TextEdited()
{
    // The control text is synchronised even during an update; only the repaint is held back.
    SyncControlText();
    if (!InsideUpdate()) RepaintText(CaretPos());
    UpdateCaret();
}

bool TZvBaseEdit::DeleteAll()
{
    model_.SelectAll();
    // Inserting an empty text replaces the selection with nothing, which is how CutToClipboard
    // deletes as well.
    return InsertText(WideString());
}

bool TZvBaseEdit::ClipboardAllowed()
{
    // Both flags are needed, so switching off pasting also stops copying, and with it cutting.
    return options_.Contains(eoAllowCopy) && options_.Contains(eoAllowPaste);
}

bool TZvBaseEdit::CopyToClipboard()
{
    if (!options_.Contains(eoAllowCopy) || !ClipboardAllowed()) return false;
    const WideString text = model_.SelText().substr(0, SelLengthForCopy(model_.SelLength()));
    if (text.empty()) return false;
    ClipboardSetWideText(text);
    // The backend may refuse silently: only text that is really there counts as copied.
    return ClipboardGetWideText() == text.substr(0, text.find(u'\0'));
}

bool TZvBaseEdit::CutToClipboard()
{
    // The text is removed only after a confirmed copy; a refused or failed copy leaves the
    // selection in place.
    if (!options_.Contains(eoAllowCut) || !CopyToClipboard()) return false;
    return InsertText(WideString());
}

bool TZvBaseEdit::PasteFromClipboard()
{
    if (!options_.Contains(eoAllowPaste)) return false;
    const WideString text = ClipboardGetWideText();
    if (text.empty()) return false;
    // Tells the model for the length of this call that the text comes from the clipboard and not
    // from typing.
    model_.Pasting = true;
    const bool inserted = InsertText(text);
    model_.Pasting = false;
    return inserted;
}

bool TZvBaseEdit::Undo()
{
    if (!model_.Undo()) return false;
    TextEdited();
    return true;
}

void TZvBaseEdit::SelectWord()
{
    model_.SelectWord();
    RepaintText(CaretPos());
    UpdateCaret();
}

// ---- The chain of a change ----

bool TZvBaseEdit::OverwriteMode()
{
    // Overwriting is the state in which the insert bit is clear.
    return (ZvApplication()->KeyState() & ZvKeyInsert) == 0;
}

void TZvBaseEdit::ModifiedChanged()
{
    if (OnModified) OnModified(this);
    if (FaceController()) Invalidate();
}

void TZvBaseEdit::TextChangedAt(Integer Position)
{
    // Comes before every early return, so that handlers and later readers of the control text see
    // the new value. An update stops the chain here; loading still repaints but raises no events
    // and starts no validation.
    SyncControlText();
    if (IsUpdating()) return;
    RepaintText(CaretPos());
    if (ComponentState().Contains(csLoading)) return;
    // The order is fixed: first the position event, then OnChange, then validation.
    if (OnTextChangedAt) OnTextChangedAt(this, Position);
    Change();
}

void TZvBaseEdit::Change()
{
    if (OnChange) OnChange(this);
    // Runs after the handler, so a text that the handler corrects is already in place when
    // validation starts.
    Validate();
}

TZvString TZvBaseEdit::GetValidatedValue()
{
    WideString text;
    GetValidatedText(text);
    return text;
}

// ---- Properties ----

void TZvBaseEdit::SetMaxLength(Integer Value)
{
    model_.SetMaxLength(Value);
}

void TZvBaseEdit::SetOptions(TZvEditOptions Value)
{
    if (options_ == Value) return;
    options_ = Value;
    // The options take part in the layout: eoNarrowHeight changes the vertical margin, so the
    // rectangle must be renewed before the repaint.
    UpdateTextRect();
    Invalidate();
}

void TZvBaseEdit::SetReadOnly(bool Value)
{
    SetFlag(readOnly_, Value);
    // A themed control is redrawn even when SetFlag found no change or no face controller.
    if (IsThemed()) Invalidate();
}

void TZvBaseEdit::SetHighlightBack(TColor Value)
{
    if (highlightBack_ == Value) return;
    highlightBack_ = Value;
    RepaintText(CaretPos());
}

void TZvBaseEdit::SetHighlightText(TColor Value)
{
    if (highlightText_ == Value) return;
    highlightText_ = Value;
    RepaintText(CaretPos());
}

void TZvBaseEdit::SetFont3D(TZv3DCaption* Value)
{
    // Copies the settings into the caption this edit owns; the caller keeps its own object.
    font3D_->Assign(Value);
}

// While updating the font's own height stands in for a measured one.
Integer TZvBaseEdit::TextHeight(const WideString& Text)
{
    // Measuring uses the canvas font, which may still be set from earlier drawing.
    Canvas()->Font()->Assign(Font());
    const TZvThreeDStyle style = font3D_->Style();
    const bool shadowed = style == tdSunkenShadow || style == tdRaisedShadow || style == static_cast<TZvThreeDStyle>(7);
    const Integer height = IsUpdating() ? GetFontHeight(Font()) : TextHeightWide(Canvas(), Text);
    // A shadow needs room below the text: a height of 13 with a shadow depth of 2 gives 15.
    return height + (shadowed ? font3D_->ShadowDepth() : 0);
}

void TZvBaseEdit::UpdateTextRect()
{
    TRect r = ClientRect();
    PrepareTextRect(r);
    textRect_ = r;
}

void TZvBaseEdit::PrepareTextRect(TRect& Rect)
{
    // Each step narrows what the one before left. A client area of 100 by 21 with a Windows bevel
    // becomes (2, 2, 98, 19), then (3, 3, 97, 18) after the margin, and a theme moves left and top
    // to 4. With eoNarrowHeight the margin leaves top and bottom alone. LayoutTextRect comes last
    // and works on the finished inner area.
    BevelAdjustTextRect(Rect);
    InflateRect(Rect, -1, options_.Contains(eoNarrowHeight) ? 0 : -1);
    ThemeAdjustTextRect(Rect);
    LayoutTextRect(Rect);
}

void TZvBaseEdit::BevelAdjustTextRect(TRect& Rect)
{
    // The Windows bevel mode takes a fixed two pixels a side; other modes report their own extent.
    const Integer bevel = Bevel()->Mode() == bmWindows ? 2 : Bevel()->GetExtent();
    InflateRect(Rect, -bevel, -bevel);
}

void TZvBaseEdit::PaintTextBackground(TCanvas* Canvas, const TRect& Rect)
{
    if (Transparent()) return;
    // The brush may still carry a pattern from earlier drawing, so it is made solid before the
    // fill.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(Rect);
}

void TZvBaseEdit::ThemeAdjustTextRect(TRect& Rect)
{
    if (!IsThemed()) return;
    ++Rect.Left;
    ++Rect.Top;
}

void TZvBaseEdit::Resize()
{
    TZvCustomBevelPanel::Resize();
    // Must follow the base class, since the rectangle is derived from the new client area.
    UpdateTextRect();
}

void TZvBaseEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvCustomBevelPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The validator and the label are only referenced, so both references are dropped when their
    // component goes away.
    ValidatorRemoved(AComponent);
    label_.Removed(AComponent);
}

void TZvBaseEdit::SetParent(TWinControl* AParent)
{
    TZvCustomBevelPanel::SetParent(AParent);
    // Zero matches none of the specific messages and selects the branch that takes over parent,
    // visibility and place.
    label_.OwnerChanged(0);
}

void TZvBaseEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TZvCustomBevelPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Follows the base call because the place is computed from the edit's new bounds.
    label_.Place();
}

void TZvBaseEdit::Loaded()
{
    TZvCustomBevelPanel::Loaded();
    // The base class goes first: label placing is skipped for as long as the loading state is set.
    label_.OwnerLoaded();
}

// ---- The standard edit messages (0-based positions) ----

void TZvBaseEdit::WndProc(TMessage& Message)
{
    // A message handled here does not reach the base class; the others do, and only then the
    // label, so it copies the state after the change.
    if (HandleEditMessage(Message)) return;
    TZvCustomBevelPanel::WndProc(Message);
    const UINT msg = Message.Msg;
    LabelMessage(msg);
}

namespace {

// The line into the caller's buffer: its first character gives the room; the count copied is the answer.
LRESULT CopyLine(const WideString& Text, WideChar* Buffer)
{
    if (!Buffer) return 0;
    // The caller puts the capacity in characters into the first element, so it must be read before
    // the copy overwrites it. With room for 4, Hello gives Hell and the result 4; no terminating
    // null is added.
    const size_t room = static_cast<Word>(Buffer[0]);
    const size_t count = std::min(room, Text.size());
    std::memcpy(Buffer, Text.data(), count * sizeof(WideChar));
    return static_cast<LRESULT>(count);
}

}  // namespace

bool TZvBaseEdit::HandleEditMessage(TMessage& Message)
{
    // Read as a signed Integer, so that a caller's -1 arrives as -1.
    const auto wide = [&] { return static_cast<Integer>(Message.WParam); };
    switch (Message.Msg) {
        case WM_CUT: CutToClipboard(); break;
        case WM_COPY: CopyToClipboard(); break;
        case WM_CLEAR: DeleteSelection(); break;
        case WM_PASTE:
            // Pasting by message is input from outside and passes the same gate as other input.
            if (InputAllowed()) PasteFromClipboard();
            break;
        case WM_GETTEXTLENGTH:
        // The length comes from the model, not from the UTF-8 copy in the base class, whose byte
        // count can be larger.
        case EM_LINELENGTH: Message.Result = model_.Length(); break;
        // Without the arrow flag a dialog would use the arrow keys to move the focus.
        case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; break;
        case EM_GETSEL: {
            // Converts to a start from 0 and an end just past the selection: SelStart 3 and
            // SelLength 4 give 2 and 6. Either pointer may be null; the result packs both, start
            // in the low word and end in the high word.
            const auto start = static_cast<Cardinal>(SelStart() - 1);
            const auto end = static_cast<Cardinal>(SelStart() + SelLength() - 1);
            if (auto* p = reinterpret_cast<Cardinal*>(Message.WParam)) *p = start;
            if (auto* p = reinterpret_cast<Cardinal*>(Message.LParam)) *p = end;
            Message.Result = static_cast<LRESULT>((end << 16) | (start & 0xFFFF));
            break;
        }
        case EM_SETSEL:
            model_.SetSelRange(wide(), static_cast<Integer>(Message.LParam));
            RepaintText(CaretPos());
            UpdateCaret();
            break;
        case EM_REPLACESEL:
            // No text given: nothing to replace with.
            if (!Message.LParam) break;
            InsertText(UTF8Decode(reinterpret_cast<const char*>(Message.LParam)));
            // A zero WParam means the caller does not want the replacement to be undoable.
            if (!Message.WParam) model_.ClearUndo();
            break;
        case EM_CANUNDO: Message.Result = model_.UndoAvailable(); break;
        case EM_UNDO:
            Undo();
            // Reports whether a further undo remains, not whether this one changed the text.
            Message.Result = model_.UndoAvailable();
            break;
        case EM_EMPTYUNDOBUFFER: model_.EmptyUndoBuffer(); break;
        case EM_GETMODIFY: Message.Result = Modified(); break;
        case EM_SETMODIFY: SetModified(Message.WParam != 0); break;
        case EM_SETREADONLY:
            SetReadOnly(Message.WParam != 0);
            Message.Result = 1;
            break;
        case EM_GETLIMITTEXT: Message.Result = MaxLength(); break;
        case EM_LIMITTEXT: SetMaxLength(wide()); break;
        case EM_GETRECT:
            if (auto* r = reinterpret_cast<TRect*>(Message.LParam)) *r = textRect_;
            break;
        case EM_GETLINECOUNT: Message.Result = 1; break;
        case EM_GETLINE: Message.Result = CopyLine(model_.Text(), reinterpret_cast<WideChar*>(Message.LParam)); break;
        // These queries are answered with 0 here and do not reach the base class.
        case EM_GETFIRSTVISIBLELINE:
        case EM_LINEINDEX:
        case EM_LINEFROMCHAR:
        case EM_GETHANDLE:
        case EM_GETTHUMB:
        case EM_GETWORDBREAKPROC:
        case EM_GETPASSWORDCHAR:
        case EM_GETMARGINS:
        case EM_CHARFROMPOS: Message.Result = 0; break;
        // Accepted without effect: the edit has one line and manages its own layout.
        case EM_SETRECT:
        case EM_SETRECTNP:
        case EM_SCROLL:
        case EM_LINESCROLL:
        case EM_SCROLLCARET:
        case EM_SETHANDLE:
        case EM_FMTLINES:
        case EM_SETTABSTOPS:
        case EM_SETPASSWORDCHAR:
        case EM_SETWORDBREAKPROC:
        case EM_SETMARGINS: break;
        case WM_IME_STARTCOMPOSITION:
            PlaceComposition();
            // Returning false lets the default handling go on to open the composition window at
            // the place just set.
            return false;
        case WM_IME_COMPOSITION:
            // Only the finished text is taken over; intermediate states go to the default
            // handling. Once the result is inserted the message counts as handled, or the default
            // handling would deliver the same characters again.
            if (!(Message.LParam & GCS_RESULTSTR)) return false;
            InsertCompositionResult();
            break;
        default: return false;
    }
    return true;
}

namespace {

// The label defaults, lpAbove and 3, repeat the initial values in TZvAttachedLabel and must change
// with them.
const TPublished<TZvBaseEdit> baseEdit =
    TPublished<TZvBaseEdit>()
        .Property("AutoSelect", &TZvBaseEdit::AutoSelect, &TZvBaseEdit::SetAutoSelect)
        .Default(false)
        .Property("Caret", &TZvBaseEdit::Caret, &TZvBaseEdit::SetCaret)
        .Property("CharCase", &TZvBaseEdit::CharCase, &TZvBaseEdit::SetCharCase)
        .Default(ecNormal)
        .Property("DraggingAllowed", &TZvBaseEdit::DraggingAllowed, &TZvBaseEdit::SetDraggingAllowed)
        .Default(true)
        .Property("FocusOnMouseAbove", &TZvBaseEdit::FocusOnMouseAbove, &TZvBaseEdit::SetFocusOnMouseAbove)
        .Default(false)
        .Property("Font3D", &TZvBaseEdit::Font3D, &TZvBaseEdit::SetFont3D)
        .Property("HideSelection", &TZvBaseEdit::HideSelection, &TZvBaseEdit::SetHideSelection)
        .Default(true)
        .Property("HighlightBack", &TZvBaseEdit::HighlightBack, &TZvBaseEdit::SetHighlightBack)
        .Type(TypeInfoTColor())
        .Default(clHighlight)
        .Property("HighlightText", &TZvBaseEdit::HighlightText, &TZvBaseEdit::SetHighlightText)
        .Type(TypeInfoTColor())
        .Default(clHighlightText)
        .Property("Label", &TZvBaseEdit::Label, &TZvBaseEdit::SetLabel)
        .Property("LabelPosition", &TZvBaseEdit::LabelPosition, &TZvBaseEdit::SetLabelPosition)
        .Default(lpAbove)
        .Property("LabelSpacing", &TZvBaseEdit::LabelSpacing, &TZvBaseEdit::SetLabelSpacing)
        .Default(3)
        .Property("MaxLength", &TZvBaseEdit::MaxLength, &TZvBaseEdit::SetMaxLength)
        .Default(0)
        .Property("Modified", &TZvBaseEdit::Modified, &TZvBaseEdit::SetModified)
        .Default(false)
        .Property("OEMConvert", &TZvBaseEdit::OEMConvert, &TZvBaseEdit::SetOEMConvert)
        .Default(false)
        .Property("Options", &TZvBaseEdit::Options, &TZvBaseEdit::SetOptions)
        .Property("ReadOnly", &TZvBaseEdit::ReadOnly, &TZvBaseEdit::SetReadOnly)
        .Default(false)
        .Property("UseGlobalTimer", &TZvBaseEdit::UseGlobalTimer, &TZvBaseEdit::SetUseGlobalTimer)
        .Default(false)
        .Property("Validator", &TZvBaseEdit::GetValidator, &TZvBaseEdit::SetValidator)
        .Property("ValidationMsgString", &TZvBaseEdit::GetValidationMsgString, &TZvBaseEdit::SetValidationMsgString)
        .Property("OnChange", &TZvBaseEdit::OnChange)
        .Property("OnCursorPosChanged", &TZvBaseEdit::OnCursorPosChanged)
        .Property("OnModified", &TZvBaseEdit::OnModified)
        .Property("OnTextChangedAt", &TZvBaseEdit::OnTextChangedAt)
        .Property("OnValidationError", &TZvBaseEdit::OnValidationError);

// The value itself is not used: initialising it registers the SubLabel stream before the program's
// main code runs, and true makes forms write the label as well as read it.
const int definedSubLabel = DefineSubLabel<TZvBaseEdit>(true);

}  // namespace
