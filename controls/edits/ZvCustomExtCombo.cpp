/*
 * Runs the drop-down cycle of an edit whose popup lives in a separate window. The button and the
 * keys lead to DropDown, which asks state_ whether to open, cancel or do nothing; Open makes the
 * popup the first time, places it and hooks the form, and Close undoes the hook, reports the
 * outcome and hides the window. Key, mouse and focus handlers ask state_ before they route input
 * or close. The popup and its host are kept hidden between openings and used again.
 */
#include "controls/edits/ZvCustomExtCombo.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

// The parentless window that carries the popup control at screen coordinates, on top and never active.
class TZvPopupHost : public TCustomControl {
public:
    explicit TZvPopupHost(TComponent* AOwner) : TCustomControl(AOwner) { SetVisible(false); }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        // Style is replaced, not extended, so no child style is left over from the base; a child
        // window could not be created with WndParent 0. WS_EX_NOACTIVATE leaves the edit's form
        // active when the popup is clicked.
        Params.Style = WS_POPUP | WS_BORDER;
        Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
        Params.WndParent = 0;
    }
};

TZvCustomExtCombo::TZvCustomExtCombo(TComponent* AOwner) : TZvCustomMaskEdit(AOwner)
{
    SetDataType(mdString);
    SetButtonStyle(ubsCombo);
    TZvSpecialButton* button = Buttons()->Add();
    if (TZvSpeedButton* speed = button->SpeedButton()) {
        speed->OnMouseDown = TMouseEvent(this, &TZvCustomExtCombo::ButtonPressed);
        speed->ButtonLayout()->SetArrowSize(4);
        speed->ButtonLayout()->SetArrowIndent(0);
    }
}

TZvCustomExtCombo::~TZvCustomExtCombo()
{
    // Both hooks point at this object. The popup belongs to the edit and is still alive here, so a
    // message sent while it is torn down must no longer reach PopupWindowProc.
    UnhookForm();
    if (popup_) popup_->UnhookWindowProc(TWindowHook(this, &TZvCustomExtCombo::PopupMessage));
}

void TZvCustomExtCombo::SetStyle(TZvDropDownStyle Value)
{
    if (style_ == Value) return;
    // Set before UpdateTextRect, because ThemeAdjustTextRect reads it to decide on the extra
    // pixel. The caret is enabled before Show is called.
    style_ = Value;
    SetReadOnly(Value == csDropDownList);
    Caret()->SetCanEnable(Value != csDropDownList);
    if (Value == csDropDownList) Caret()->Hide();
    else if (Focused()) Caret()->Show();
    UpdateTextRect();
    Invalidate();
}

bool TZvCustomExtCombo::AllowDropDown()
{
    bool allow = true;
    if (OnAllowDropDown) OnAllowDropDown(this, allow);
    return allow;
}

void TZvCustomExtCombo::BeforeDropDown()
{
    if (OnBeforeDropDown) OnBeforeDropDown(this);
}

void TZvCustomExtCombo::DropDownCancelled()
{
    if (OnDropDownCancel) OnDropDownCancel(this);
}

void TZvCustomExtCombo::DropDownAccepted()
{
    if (OnDropDownAccept) OnDropDownAccept(this);
    AcceptFollowUp();
}

void TZvCustomExtCombo::AcceptFollowUp()
{
    // Only sets the flag: accepting the same text leaves an earlier Modified as it was.
    if (WideText() != textAtOpen_) SetModified(true);
}

void TZvCustomExtCombo::DropDown()
{
    // AllowDropDown is evaluated on every call, so OnAllowDropDown also fires when the call is
    // going to close the popup.
    switch (state_.Toggle(AllowDropDown())) {
    case daOpen: Open(); break;
    case daCancel: CloseUp(false); break;
    default: break;
    }
}

void TZvCustomExtCombo::Open()
{
    // The popup never takes the keyboard itself; its keys come through the edit's key handlers, so
    // the edit needs the focus.
    if (CanFocus() && !Focused()) SetFocus();
    BeforeDropDown();
    // Follows OnBeforeDropDown, so DroppedDown() is still False in that handler, and a text set
    // there becomes the one AcceptFollowUp compares with.
    state_.Opened();
    textAtOpen_ = WideText();
    // The first opening calls PopupCreated and later ones BeforeShowPopup, never both; a
    // descendant that prepares its items for each opening has to do so in both.
    if (!popup_) {
        host_ = new TZvPopupHost(this);
        popup_ = CreatePopup();
        popup_->SetParent(host_);
        popup_->SetAlign(alClient);
        popup_->HookWindowProc(TWindowHook(this, &TZvCustomExtCombo::PopupMessage));
        PopupCreated();
    } else {
        BeforeShowPopup();
    }
    ShowPopup();
    if (OnDropDown) OnDropDown(this);
    // The hooked form is remembered, so UnhookForm takes the hook off that same form even if the
    // edit has changed its parent meanwhile.
    form_ = TopLevel();
    if (form_) form_->HookWindowProc(TWindowHook(this, &TZvCustomExtCombo::FormMessage), hoAfter);
    AfterDropDown();
}

// Under the edit, or above it when the popup would pass the bottom of the work area; a popup with no
// height of its own is one line of text high.
void TZvCustomExtCombo::ShowPopup()
{
    // The 2 pixels are the host's border, top and bottom: a popup 100 high needs a host of 102. A
    // popup of 4 or less counts as having no height, and text 13 high then gives 17.
    Integer height = popup_->Height() + 2;
    if (height <= 4 + 2) {
        Canvas()->Font()->Assign(Font());
        height = Canvas()->TextHeight("Wq") + 2 + 2;
    }
    const Integer width = PopupWidth();
    TPoint point{0, Height() - 1};
    PlacePopup(point);
    // Subtracting the same Height() - 1 makes an untouched point the edit's own corner, so
    // whatever PlacePopup changes shifts the whole rectangle. With a height of 21, changing (0,
    // 20) to (5, 20) moves it 5 to the right.
    const TPoint topLeft = ClientToScreen(TPoint{point.X, point.Y - (Height() - 1)});
    const TRect edit{topLeft.X, topLeft.Y, topLeft.X + Width(), topLeft.Y + Height()};
    const TPoint at = ZvDropDownPosition(edit, height, Screen->WorkAreaRect(), false);
    host_->SetBoundsRect(Bounds(at.X, at.Y, width, height));
    host_->SetVisible(true);
    host_->BringToFront();
}

void TZvCustomExtCombo::CloseUp(bool Accept)
{
    Close(Accept ? daAccept : daCancel, true, true);
}

// The order matters: the form is unhooked and the state closed before SetFocus and the events, so
// a nested call returns at the first line and each opening reports one outcome. The host is hidden
// only after the handlers have run.
void TZvCustomExtCombo::Close(TZvDropDownAction How, bool Remember, bool Refocus)
{
    if (!state_.DroppedDown()) return;
    UnhookForm();
    state_.Closed(How, Remember);
    if (Refocus && CanFocus() && !Focused()) SetFocus();
    How == daAccept ? DropDownAccepted() : DropDownCancelled();
    host_->SetVisible(false);
    if (MouseCapture()) SetMouseCapture(false);
}

void TZvCustomExtCombo::ButtonPressed(TObject*, TMouseButton Button, TShiftState, Integer, Integer)
{
    // Closes on the press; the click that follows still calls DropDown, and the remembered close
    // stops it from opening again.
    if (Button == mbLeft && state_.DroppedDown()) CloseUp(false);
}

void TZvCustomExtCombo::DoCustomButtonClick(TZvSpeedButton* Button, Integer Index)
{
    TZvCustomMaskEdit::DoCustomButtonClick(Button, Index);
    DropDown();
}

void TZvCustomExtCombo::KeyDown(Word& Key, TShiftState Shift)
{
    if (state_.DroppedDown()) {
        // An open popup gets every key, F4 and the arrows included, and the edit does nothing more
        // with it. Key is left unchanged.
        popup_->Perform(WM_KEYDOWN, Key, 0);
        return;
    }
    const bool plain = !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    if (plain && Key == VK_UP) {
        SelectPreviousItem();
    } else if (plain && Key == VK_DOWN) {
        ArrowKeysSelect ? SelectNextItem() : DropDown();
    } else if (Key == VK_F4) {
        DropDown();
    } else {
        TZvCustomMaskEdit::KeyDown(Key, Shift);
        return;
    }
    Key = 0;
}

void TZvCustomExtCombo::KeyUp(Word& Key, TShiftState Shift)
{
    if (state_.DroppedDown()) popup_->Perform(WM_KEYUP, Key, 0);
    TZvCustomMaskEdit::KeyUp(Key, Shift);
}

void TZvCustomExtCombo::KeyPress(WideChar& Key)
{
    if (state_.DroppedDown()) {
        popup_->Perform(WM_CHAR, Key, 0);
        // Escape, Ctrl+C and Enter close the popup, then go on like any character.
        const TZvDropDownAction action = state_.KeyChar(Key);
        // Remember is False because no button click follows a key.
        if (action != daNone) Close(action, false, true);
    }
    if (style_ == csDropDownList) return;
    TZvCustomMaskEdit::KeyPress(Key);
}

void TZvCustomExtCombo::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (state_.Cancel() == daCancel) CloseUp(false);
    TZvCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}

void TZvCustomExtCombo::DoEnter()
{
    TZvCustomMaskEdit::DoEnter();
    if (style_ == csDropDownList) Invalidate();
}

void TZvCustomExtCombo::DoExit()
{
    // Refocus is False, since taking the focus back would undo the user's move to another control.
    if (state_.FocusLost() == daCancel) Close(daCancel, false, false);
    TZvCustomMaskEdit::DoExit();
    if (style_ == csDropDownList) Invalidate();
}

void TZvCustomExtCombo::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_CANCELMODE || Message.Msg == CM_CANCELMODE) {
        if (state_.Cancel() == daCancel) CloseUp(false);
    }
    TZvCustomMaskEdit::WndProc(Message);
    // Added after the base has set its result. It keeps Enter and Escape from going to dialog
    // navigation, so KeyPress can close the popup with them.
    if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTALLKEYS;
}

void TZvCustomExtCombo::ThemeAdjustTextRect(TRect& Rect)
{
    TZvCustomMaskEdit::ThemeAdjustTextRect(Rect);
    if (style_ == csDropDownList) InflateRect(Rect, -1, -1);
}

void TZvCustomExtCombo::BeforeDrawText(TCanvas* Canvas)
{
    if (style_ != csDropDownList || !Focused()) return;
    TRect r = TextRect();
    InflateRect(r, -1, -1);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clSilver);
    Canvas->FillRect(r);
    Canvas->DrawFocusRect(r);
}

bool TZvCustomExtCombo::OwnsControl(TControl* Control) const
{
    // Controls inside the edit lead up to this, those in the popup to host_. A null control gives
    // False, so losing the focus to nothing closes the popup too.
    for (TControl* c = Control; c; c = c->Parent())
        if (c == this || c == host_) return true;
    return false;
}

bool TZvCustomExtCombo::FormMessage(TMessage& Message)
{
    if (Message.Msg != CM_FOCUSCHANGED) return false;
    auto* control = reinterpret_cast<TControl*>(Message.LParam);
    if (!OwnsControl(control) && state_.FocusLost() == daCancel) Close(daCancel, false, false);
    return false;
}

void TZvCustomExtCombo::UnhookForm()
{
    if (!form_) return;
    form_->UnhookWindowProc(TWindowHook(this, &TZvCustomExtCombo::FormMessage), hoAfter);
    form_ = nullptr;
}

namespace {

const TPublished<TZvCustomExtCombo> customExtCombo =
    TPublished<TZvCustomExtCombo>()
        .Property("CustomButtonsStyle", &TZvCustomExtCombo::ButtonStyle, &TZvCustomExtCombo::SetButtonStyle)
        .Default(ubsCombo)
        .Property("CustomButtonWidth", &TZvCustomExtCombo::ButtonWidth, &TZvCustomExtCombo::SetButtonWidth)
        .Default(16)
        .Property("OnAllowDropDown", &TZvCustomExtCombo::OnAllowDropDown)
        .Property("OnBeforeDropDown", &TZvCustomExtCombo::OnBeforeDropDown)
        .Property("OnDropDown", &TZvCustomExtCombo::OnDropDown)
        .Property("OnDropDownAccept", &TZvCustomExtCombo::OnDropDownAccept)
        .Property("OnDropDownCancel", &TZvCustomExtCombo::OnDropDownCancel);

}  // namespace
