/*
 * Keeps two models in step: the mask model decides what a key or clipboard action does, and the
 * edit's own model shows the result. Input goes through WndProc or DefaultHandler into the mask
 * model, and ShowMask then copies text, modified flag and selection back to the edit. After focus
 * entry and mouse handling the selection travels the other way. Without a mask, text and ordinary
 * messages pass to the plain edit.
 */
#include "platform/ui/stdctrls/MaskEdit.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// Posted when the focus left with an invalid value: the edit takes the focus back.
constexpr UINT refocusMessage = WM_USER + 0x200;

const TPublished<TCustomMaskEdit> published =
    TPublished<TCustomMaskEdit>().Property("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);

const TPublished<TMaskEdit> publishedMaskEdit;

}  // namespace

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const AnsiString& Value)
{
    // Copied before the mask changes, because Text() chooses its source by IsMasked() and, when
    // masked, returns a reference to maskText_, which the next call overwrites.
    const AnsiString text = Text();
    mask_.SetEditMask(Value);
    if (!IsMasked()) return TCustomEdit::SetText(text);
    mask_.SetText(text);
    ShowMask();
}

const AnsiString& TCustomMaskEdit::Text() const
{
    if (!IsMasked()) return TCustomEdit::Text();
    maskText_ = mask_.Text();
    return maskText_;
}

void TCustomMaskEdit::SetText(const AnsiString& Value)
{
    if (!IsMasked()) return TCustomEdit::SetText(Value);
    mask_.SetText(Value);
    mask_.SetModified(false);
    ShowMask();
}

void TCustomMaskEdit::SetEditText(const AnsiString& Value)
{
    if (!IsMasked()) return TCustomEdit::SetText(Value);
    mask_.SetEditText(Value);
    ShowMask();
}

void TCustomMaskEdit::ShowMask()
{
    TTextEditModel& edit = Model();
    const AnsiString shown = mask_.EditText();
    // The text goes in first, then the flag and the selection, so these end up as the mask model
    // has them whatever SetText does to them. Start 2 with length 3 selects from 2 to 5.
    if (shown != TCustomEdit::Text()) edit.SetText(shown);
    edit.SetModified(mask_.Modified());
    edit.SetSelection(mask_.SelStart(), mask_.SelStart() + mask_.SelLength());
    ScrollCaret();
    Invalidate();
}

void TCustomMaskEdit::ValidateEdit()
{
    if (!IsMasked()) return;
    try {
        mask_.ValidateEdit();
    } catch (...) {
        // Validation moves the model's selection before it raises, so the edit is brought up to
        // date before the exception goes on.
        ShowMask();
        throw;
    }
}

void TCustomMaskEdit::DoEnter()
{
    TCustomEdit::DoEnter();
    mask_.SetSelection(Model().Anchor(), Model().Caret());
}

void TCustomMaskEdit::DoExit()
{
    TCustomEdit::DoExit();
    try {
        ValidateEdit();
    } catch (...) {
        // Posted, not done at once, because the focus is still on its way out here. WndProc takes
        // it back when the message arrives, while the exception goes on to the caller.
        PostMessage(Handle(), refocusMessage, 0, 0);
        throw;
    }
}

void TCustomMaskEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomEdit::MouseDown(Button, Shift, X, Y);
    mask_.SetSelection(Model().Anchor(), Model().Caret());
}

void TCustomMaskEdit::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomEdit::MouseMove(Shift, X, Y);
    mask_.SetSelection(Model().Anchor(), Model().Caret());
}

void TCustomMaskEdit::MaskChar(WideChar Ch)
{
    switch (Ch) {
        case 1:  // Ctrl+A
            mask_.SetSelection(0, mask_.MaskLength());
            break;
        case 3:  // Ctrl+C
            mask_.CopyToClipboard(BackendTextClipboard());
            break;
        case 22:  // Ctrl+V
            // The mask model's own read-only flag is refreshed only in DefaultHandler, so the
            // actions that change text check ReadOnly() themselves.
            if (!ReadOnly()) mask_.PasteFromClipboard(BackendTextClipboard());
            break;
        case 24:  // Ctrl+X
            if (!ReadOnly()) mask_.CutToClipboard(BackendTextClipboard());
            break;
        default:
            if (!ReadOnly()) mask_.KeyPress(Ch);
    }
}

// The clipboard and clear messages go to the mask model while there is a mask.
bool TCustomMaskEdit::MaskMessage(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_COPY:
            // The clipboard messages reuse the control characters' codes, so both ways in share
            // the checks in MaskChar.
            MaskChar(3);
            return true;
        case WM_CUT:
            MaskChar(24);
            return true;
        case WM_PASTE:
            MaskChar(22);
            return true;
        case WM_CLEAR:
            if (!ReadOnly()) mask_.KeyDown(VK_DELETE, false, false);
            return true;
        default:
            return false;
    }
}

void TCustomMaskEdit::WndProc(TMessage& Message)
{
    if (Message.Msg == refocusMessage) {
        // Entering selects by AutoSelect; the position the validation selected stays selected.
        const Integer start = mask_.SelStart();
        const Integer length = mask_.SelLength();
        if (CanFocus()) SetFocus();
        // Taking the focus can run DoEnter, which copies the edit's selection into the mask model,
        // so the saved range is put back before it is shown.
        mask_.SetSelection(start, start + length);
        return ShowMask();
    }
    if (IsMasked() && MaskMessage(Message)) return ShowMask();
    TCustomEdit::WndProc(Message);
}

void TCustomMaskEdit::DefaultHandler(TMessage& Message)
{
    if (!IsMasked() || (Message.Msg != WM_KEYDOWN && Message.Msg != WM_CHAR))
        return TCustomEdit::DefaultHandler(Message);
    // KeyDown is called without a check here, so the model needs the current read-only state
    // before it sees the key.
    mask_.SetReadOnly(ReadOnly());
    if (Message.Msg == WM_KEYDOWN)
        mask_.KeyDown(static_cast<Word>(Message.WParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    else
        MaskChar(static_cast<WideChar>(Message.WParam));
    ShowMask();
}
