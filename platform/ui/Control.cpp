/*
 * Implements what all controls share: bounds, inherited properties, message delivery and the calls
 * to event handlers. Perform sends a message through Deliver, which runs the before hooks,
 * WindowProc (at first WndProc) and the after hooks. WndProc turns mouse messages into calls such
 * as MouseDown and Click, and answers the CM_ messages that the property setters send. Repainting
 * goes through the parent, whose area the control invalidates. Handlers may free the control, so
 * some paths watch lifeToken_ before they touch it again.
 */
#include "platform/ui/Controls.h"

#include "platform/graphics/TextFlags.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/UiConsts.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

void TSizeConstraints::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TSizeConstraints*>(Source);
    // A source of another type, or null, is left to the base class.
    if (!source) return TPersistent::Assign(Source);
    MaxHeight = source->MaxHeight;
    MaxWidth = source->MaxWidth;
    MinHeight = source->MinHeight;
    MinWidth = source->MinWidth;
    // Reported once, after all four limits are in place, so the listener never sees a half-copied
    // set.
    if (OnChange) OnChange(this);
}

// The control owns lifeToken_; a method that calls out keeps a weak pointer to it and finds it
// expired once the control has been destroyed.
TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      WindowProc(this, &TControl::WndProc),
      constraints_(std::make_unique<TSizeConstraints>()),
      font_(std::make_unique<TFont>()),
      lifeToken_(std::make_shared<int>(0))
{
    font_->OnChange = TNotifyEvent(this, &TControl::FontChanged);
}

// The control takes itself out of the places that refer to it (drag code, dock site, action link,
// parent, desktop) while its members still exist.
TControl::~TControl()
{
    Destroying();
    ForgetDragControl(this);
    if (hostDockSite_) hostDockSite_->RemoveDockClient(this);
    actionLink_.reset();
    if (parent_) parent_->RemoveControl(this);
    if (TDesktop* desktop = ExistingDesktop()) desktop->ControlDestroyed(this);
}

void TControl::SetParent(TWinControl* AParent)
{
    if (parent_ == AParent) return;
    // The walk starts at the new parent itself, so both the control and its descendants are
    // refused. It runs before the old parent is left, so an exception changes nothing.
    for (const TControl* p = AParent; p; p = p->parent_) {
        if (p == this) throw EInvalidOperation(rtlconsts::SControlParentSetToSelf);
    }
    if (parent_) parent_->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    CheckNewSize(AWidth, AHeight);
    const bool moved = ALeft != left_ || ATop != top_;
    const bool sized = AWidth != width_ || AHeight != height_;
    if (!moved && !sized) return;
    // The old area must be invalidated before the fields change; BoundsChanged invalidates the new
    // one.
    InvalidateInParent(BoundsRect(), true);
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    BoundsChanged(moved, sized);
}

void TControl::CheckNewSize(Integer& NewWidth, Integer& NewHeight)
{
    // A pure move asks no handler and applies no constraint.
    if (NewWidth == width_ && NewHeight == height_) return;
    Integer w = NewWidth;
    Integer h = NewHeight;
    // A refusal keeps the present size, but SetBounds still carries out the move.
    if (!CanResize(w, h)) {
        NewWidth = width_;
        NewHeight = height_;
        return;
    }
    // The limits are copied, so an OnConstrainedResize handler alters them for this one change and
    // leaves constraints_ alone.
    Integer minWidth = constraints_->MinWidth;
    Integer minHeight = constraints_->MinHeight;
    Integer maxWidth = constraints_->MaxWidth;
    Integer maxHeight = constraints_->MaxHeight;
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    if (maxWidth > 0) w = std::min(w, maxWidth);
    if (maxHeight > 0) h = std::min(h, maxHeight);
    // A maximum of 0 means no limit, and the minimum is applied last, so it wins a conflict: width
    // 50 with maximum 80 and minimum 100 stays 50 at the first step and becomes 100 here.
    NewWidth = std::max({w, minWidth, 0});
    NewHeight = std::max({h, minHeight, 0});
}

bool TControl::CanResize(Integer& NewWidth, Integer& NewHeight)
{
    bool resize = true;
    // The handler may also change the proposed size; CheckNewSize then applies the limits to the
    // changed values.
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

void TControl::ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight)
{
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

void TControl::BoundsChanged(bool Moved, bool Sized)
{
    Invalidate();
    RequestAlign();
    // While the component is loading, a size change does not reach Resize or OnResize.
    if (Sized && !ComponentState().Contains(csLoading)) Resize();
}

TRect TControl::ClientRect() const
{
    return Rect(0, 0, width_, height_);
}

void TControl::SetClientWidth(Integer Value)
{
    // Keeps the difference between outer and client width: at width 104 with a client width of
    // 100, asking for 120 sets 124.
    SetWidth(width_ + Value - ClientWidth());
}

void TControl::SetClientHeight(Integer Value)
{
    SetHeight(height_ + Value - ClientHeight());
}

TPoint TControl::ClientOrigin() const
{
    // Without a parent, Left and Top already count as screen coordinates; otherwise each parent's
    // client origin is added on the way back down.
    if (!parent_) return {left_, top_};
    const TPoint origin = parent_->ClientOrigin();
    return {origin.X + left_, origin.Y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& Point) const
{
    const TPoint origin = ClientOrigin();
    return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) const
{
    const TPoint origin = ClientOrigin();
    return {Point.X - origin.X, Point.Y - origin.Y};
}

TWinControl* TControl::TopLevel() const
{
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    // The result is null when the outermost control is not a TWinControl.
    return const_cast<TWinControl*>(dynamic_cast<const TWinControl*>(control));
}

TRect TControl::WindowRectInTopLevel() const
{
    TRect r = BoundsRect();
    if (parent_) {
        const TPoint origin = parent_->ClientOriginInTopLevel();
        OffsetRect(r, origin.X, origin.Y);
    }
    return r;
}

TPoint TControl::ClientOriginInTopLevel() const
{
    // Here the client area is the whole control, so its origin is the top left corner of the
    // bounds.
    return WindowRectInTopLevel().TopLeft();
}

TRect TControl::VisibleRectInTopLevel() const
{
    TRect visible = WindowRectInTopLevel();
    for (const TWinControl* p = parent_; p; p = p->parent_) {
        const TPoint origin = p->ClientOriginInTopLevel();
        TRect client = p->ClientRect();
        OffsetRect(client, origin.X, origin.Y);
        // Every ancestor clips the rectangle to its own client area, all in top-level coordinates;
        // a control scrolled out of one of them ends up with an empty rectangle.
        IntersectRect(visible, visible, client);
    }
    return visible;
}

void TControl::SetAlign(TAlign Value)
{
    if (align_ == Value) return;
    const TAlign old = align_;
    align_ = Value;
    // Anchors go back to left and top when alignment starts or ends; a change from one alignment
    // to another, such as alLeft to alTop, keeps them.
    if (old == alNone || Value == alNone) anchors_ = {akLeft, akTop};
    RequestAlign();
}

void TControl::RequestAlign()
{
    if (parent_ && align_ != alNone) parent_->AlignControl(this);
}

void TControl::SetVisible(bool Value)
{
    if (visible_ == Value) return;
    // Called while visible_ still has its old value; CM_VISIBLECHANGED follows with the new one.
    VisibleChanging();
    visible_ = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
    if (hostDockSite_) hostDockSite_->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), CM_VISIBLECHANGED);
    // Hiding or showing an aligned control frees or takes space, so the parent lays out again.
    if (parent_ && align_ != alNone) parent_->AlignControl(this);
}

void TControl::Show()
{
    // The parents are shown first, so the control does not stay unseen inside a hidden one.
    if (parent_) parent_->Show();
    SetVisible(true);
}

void TControl::VisibleChanged()
{
    if (parent_) {
        const TRect r = BoundsRect();
        // Goes to the parent directly, because InvalidateInParent does nothing for a hidden
        // control and one just hidden would stay on the screen.
        parent_->InvalidateRect(&r, true);
    }
}

bool TControl::Showing() const
{
    // A control without a parent is not showing, whatever visible_ says, unless a derived class
    // answers otherwise.
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool Value)
{
    if (enabled_ == Value) return;
    enabled_ = Value;
    Perform(CM_ENABLEDCHANGED);
}

bool TControl::EnabledInTree() const
{
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->enabled_) return false;
    }
    return true;
}

void TControl::SetColor(TColor Value)
{
    if (color_ == Value) return;
    color_ = Value;
    // A colour of its own ends the link to the parent's; InheritFromParent sets the flag again
    // when the colour came from there.
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentFlag(bool& Flag, bool Value, UINT Msg)
{
    if (Flag == Value) return;
    Flag = Value;
    // Turning the flag on fetches the parent's value at once; turning it off keeps the present
    // value.
    if (Value && parent_) Perform(Msg);
}

void TControl::InheritFromParent(bool& Flag, const std::function<void(TWinControl& Parent)>& Take)
{
    if (!Flag || !parent_) return;
    Take(*parent_);
    // Take goes through the ordinary setters, which clear the flag as if the value were the
    // control's own, so it is set again here.
    Flag = true;
}

void TControl::SetParentColor(bool Value)
{
    SetParentFlag(parentColor_, Value, CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged(TObject* Sender)
{
    // Reached for a change of the font's own properties too, since the font calls this through
    // OnChange.
    parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value)
{
    SetParentFlag(parentFont_, Value, CM_PARENTFONTCHANGED);
}

void TControl::SetText(const AnsiString& Value)
{
    if (text_ == Value) return;
    text_ = Value;
    Perform(CM_TEXTCHANGED);
    // The dock site learns which control changed from WParam and what changed from LParam.
    if (hostDockSite_) hostDockSite_->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), CM_TEXTCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode Value)
{
    // Cleared before the comparison: setting the mode it already has still stops the control from
    // following its parent.
    parentBiDiMode_ = false;
    if (biDiMode_ == Value) return;
    biDiMode_ = Value;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool Value)
{
    SetParentFlag(parentBiDiMode_, Value, CM_PARENTBIDIMODECHANGED);
}

Cardinal TControl::DrawTextBiDiModeFlags(Cardinal Flags) const
{
    if (UseRightToLeftAlignment()) {
        // DT_LEFT is 0, so the test means neither centred nor right. Left becomes right, right
        // becomes left, and centred text stays centred.
        if ((Flags & (DT_CENTER | DT_RIGHT)) == DT_LEFT) Flags |= DT_RIGHT;
        else if (Flags & DT_RIGHT) Flags &= ~DT_RIGHT;
    }
    if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
    return Flags;
}

void TControl::SetShowHint(bool Value)
{
    parentShowHint_ = false;
    if (showHint_ == Value) return;
    showHint_ = Value;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value)
{
    SetParentFlag(parentShowHint_, Value, CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor Value)
{
    if (cursor_ == Value) return;
    cursor_ = Value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TComponent* Value)
{
    if (popupMenu_ == Value) return;
    // Registration moves from the old menu to the new one; it is what brings the opRemove notice
    // that lets Notification clear the pointer.
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == popupMenu_) popupMenu_ = nullptr;
    // The action clears its links before it tells its clients that it goes.
    if (actionLink_ && (AComponent == Action() || !Action())) SetAction(nullptr);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    if (align_ != alNone) RequestAlign();
}

void TControl::InvalidateInParent(const TRect& Rect, bool Erase)
{
    if (parent_ && visible_) parent_->InvalidateRect(&Rect, Erase);
}

void TControl::Invalidate()
{
    // An opaque control covers its whole area itself, so the parent's background need not be
    // erased first.
    InvalidateInParent(BoundsRect(), !controlStyle_.Contains(csOpaque));
}

void TControl::Update()
{
    if (parent_) parent_->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::SetZOrder(bool TopMost)
{
    if (!parent_) return;
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The end of the parent's list is the top of the z-order and its beginning the bottom.
    list.insert(TopMost ? list.end() : list.begin(), this);
    Invalidate();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    Deliver(message);
    // The message lives on this stack frame, so the result can be read even if a handler freed the
    // control.
    return message.Result;
}

// Each step takes the first hook of the chain as it is now that has not run yet: a hook added meanwhile runs
// for this message too, one removed before its turn does not.
bool TControl::RunHooks(std::vector<std::shared_ptr<THook>>& Hooks, TMessage& Message)
{
    const std::weak_ptr<int> alive = lifeToken_;
    std::vector<std::shared_ptr<THook>> ran;
    const auto notRun = [&](const std::shared_ptr<THook>& Hook) {
        return std::find(ran.begin(), ran.end(), Hook) == ran.end();
    };
    for (;;) {
        // Searched from the start each time, because a hook may change the vector and make
        // iterators into it invalid.
        const auto next = std::find_if(Hooks.begin(), Hooks.end(), notRun);
        if (next == Hooks.end()) return false;
        ran.push_back(*next);  // held, so a hook that removes itself finishes its call
        // True ends delivery, either because the hook consumed the message or because the control
        // is gone and Hooks with it.
        if (ran.back()->Hook(Message) || alive.expired()) return true;
    }
}

void TControl::Deliver(TMessage& Message)
{
    const std::weak_ptr<int> alive = lifeToken_;
    // A before hook that returns true keeps the message from WindowProc and from the after hooks.
    if (RunHooks(hooksBefore_, Message)) return;
    WindowProc(Message);
    // The after hooks are members of the control, so they are run only if WindowProc left it
    // alive.
    if (!alive.expired()) RunHooks(hooksAfter_, Message);
}

void TControl::HookWindowProc(const TWindowHook& Hook, THookOrder Order)
{
    auto hook = std::make_shared<THook>();
    hook->Hook = Hook;
    (Order == hoBefore ? hooksBefore_ : hooksAfter_).push_back(std::move(hook));
}

void TControl::UnhookWindowProc(const TWindowHook& Hook, THookOrder Order)
{
    auto& hooks = Order == hoBefore ? hooksBefore_ : hooksAfter_;
    // Removes the first equal hook only; one added twice must be removed twice.
    auto it = std::find_if(hooks.begin(), hooks.end(), [&](const auto& h) { return h->Hook == Hook; });
    if (it == hooks.end()) return;
    hooks.erase(it);
}

void TControl::WndProc(TMessage& Message)
{
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        const bool doubleClick =
            Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK || Message.Msg == WM_MBUTTONDBLCLK;
        // The distance is 2 for all three buttons, so one subtraction turns any double click into
        // its button-down message, for example WM_RBUTTONDBLCLK (0x206) into WM_RBUTTONDOWN
        // (0x204).
        if (doubleClick && !controlStyle_.Contains(csDoubleClicks)) Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        if (Message.Msg == WM_MOUSEMOVE) {
            if (TDesktop* desktop = ExistingDesktop(); desktop && desktop->OnHintMouse)
                desktop->OnHintMouse(this, Message);
        }
        return HandleMouseMessage(Message);
    }
    switch (Message.Msg) {
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // The message climbs through all parents. The control it starts at puts its own
            // pointer in LParam, and the parents pass that pointer on unchanged.
            if (parent_)
                parent_->Perform(Message.Msg, 0, Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
            // LParam is 0 only at the control the pointer entered or left; parents merely relaying
            // the message do not call MouseEnter or MouseLeave.
            if (Message.LParam == 0) Message.Msg == CM_MOUSEENTER ? MouseEnter() : MouseLeave();
            return;
        case CM_VISIBLECHANGED:
            return VisibleChanged();
        case CM_ENABLEDCHANGED:
        case CM_COLORCHANGED:
        case CM_FONTCHANGED:
            return Invalidate();
        case CM_PARENTCOLORCHANGED:
            // The setter sends CM_COLORCHANGED in turn, so an inherited colour is repainted like
            // one set directly.
            return InheritFromParent(parentColor_, [this](TWinControl& p) { SetColor(p.Color()); });
        case CM_PARENTFONTCHANGED:
            return InheritFromParent(parentFont_, [this](TWinControl& p) { font_->Assign(p.Font()); });
        case CM_PARENTSHOWHINTCHANGED:
            return InheritFromParent(parentShowHint_, [this](TWinControl& p) { SetShowHint(p.ShowHint()); });
        case CM_PARENTBIDIMODECHANGED:
            return InheritFromParent(parentBiDiMode_, [this](TWinControl& p) { SetBiDiMode(p.BiDiMode()); });
        case CM_BIDIMODECHANGED:
            return Invalidate();
        case CM_CURSORCHANGED:
            // The visible pointer needs a new shape only while the mouse is over this very
            // control.
            if (TDesktop* desktop = ExistingDesktop(); desktop && desktop->MouseControl() == this)
                desktop->UpdateCursor();
            return;
        case CM_HITTEST:
            Message.Result = HTCLIENT;
            return;
        default:
            DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message) {}

void TControl::HandleMouseMessage(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_MOUSEMOVE:
            return MouseMove(KeysToShiftState(Message.WParam), LParamX(Message.LParam), LParamY(Message.LParam));
        case WM_LBUTTONDOWN:
            return HandleButtonDown(Message, mbLeft, false);
        case WM_LBUTTONDBLCLK:
            return HandleButtonDown(Message, mbLeft, true);
        case WM_RBUTTONDOWN:
            return HandleButtonDown(Message, mbRight, false);
        case WM_RBUTTONDBLCLK:
            return HandleButtonDown(Message, mbRight, true);
        case WM_MBUTTONDOWN:
            return HandleButtonDown(Message, mbMiddle, false);
        case WM_MBUTTONDBLCLK:
            return HandleButtonDown(Message, mbMiddle, true);
        case WM_LBUTTONUP:
            return HandleButtonUp(Message, mbLeft);
        case WM_RBUTTONUP:
            return HandleButtonUp(Message, mbRight);
        case WM_MBUTTONUP:
            return HandleButtonUp(Message, mbMiddle);
        case WM_MOUSEWHEEL:
            return HandleWheel(Message);
        default:
            DefaultHandler(Message);
    }
}

void TControl::HandleButtonDown(TMessage& Message, TMouseButton Button, bool Double)
{
    TShiftState shift = KeysToShiftState(Message.WParam);
    if (Button == mbLeft) {
        // With the capture, the matching button-up arrives here even if the pointer has left the
        // control.
        if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
        if (dragMode_ == dmAutomatic && !Double && EnabledInTree()) BeginDrag(false);
        controlState_ << csLButtonDown;
        if (Double) {
            if (controlStyle_.Contains(csClickEvents)) DblClick();
        } else if (controlStyle_.Contains(csClickEvents)) {
            // Remembers the press until HandleButtonUp. A double click does not set it, so
            // releasing the button after DblClick makes no further Click.
            controlState_ << csClicked;
        }
    }
    if (Double) shift << ssDouble;
    MouseDown(Button, shift, LParamX(Message.LParam), LParamY(Message.LParam));
}

void TControl::HandleButtonUp(TMessage& Message, TMouseButton Button)
{
    const TPoint p = LParamToPoint(Message.LParam);
    const std::weak_ptr<int> alive = lifeToken_;
    if (Button == mbLeft) {
        controlState_ >> csLButtonDown;
        // Capture and csClicked are given up before Click, so a handler that runs for long or
        // opens another window does not hold them.
        if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
        if (controlState_.Contains(csClicked)) {
            controlState_ >> csClicked;
            // Releasing the button outside the client area cancels the click, but MouseUp is still
            // called.
            if (PtInRect(ClientRect(), p)) Click();
            // Click may have freed the control; nothing of it may be used then, not even for
            // MouseUp.
            if (alive.expired()) return;
        }
    }
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::HandleWheel(TMessage& Message)
{
    const TShiftState shift = KeysToShiftState(Message.WParam & 0xFFFF);
    // The high word is a signed distance: 0xFF88 becomes -120, one notch towards the user. Without
    // the 16-bit cast it would be 65416.
    const Integer delta = static_cast<int16_t>(static_cast<uint16_t>(Message.WParam >> 16));
    if (DoMouseWheel(shift, delta, LParamToPoint(Message.LParam))) {
        Message.Result = 1;
    } else if (parent_) {
        // An unhandled wheel message climbs to the parent unchanged, and the parent's result is
        // handed back to the sender.
        Message.Result = parent_->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
    }
}

void TControl::Click()
{
    // A click that is the action's goes through the action (and its list's OnExecute).
    if (TBasicAction* action = Action(); action && OnClick == action->OnExecute()) {
        actionLink_->Execute();
        return;
    }
    // Reached without an action, or when OnClick differs from the action's OnExecute; the
    // control's own handler then replaces the action.
    if (OnClick) OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    // Asked only when OnMouseWheel left the event unhandled; a distance of 0 counts as up.
    const TMouseWheelUpDownEvent& event = WheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
    if (event) event(this, Shift, MousePos, handled);
    return handled;
}

void TControl::MouseEnter()
{
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave()
{
    if (OnMouseLeave) OnMouseLeave(this);
}

bool TControl::DoContextPopup(const TPoint& MousePos)
{
    bool handled = false;
    if (OnContextPopup) OnContextPopup(this, MousePos, handled);
    return handled;
}

bool TControl::ContextPopup(const TPoint& ScreenPos)
{
    // Takes a screen position, while DoContextPopup and OnContextPopup get client coordinates.
    return DoContextPopup(ScreenToClient(ScreenPos));
}

void TControl::Resize()
{
    if (OnResize) OnResize(this);
}

bool TControl::MouseCapture() const
{
    TDesktop* desktop = ExistingDesktop();
    return desktop && desktop->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value)
{
    if (Value) {
        Desktop().SetCaptureControl(this);
    } else if (MouseCapture()) {
        // Only the control's own capture is released; one held by another control stays.
        Desktop().SetCaptureControl(nullptr);
    }
}

TShiftState KeysToShiftState(WPARAM Keys)
{
    TShiftState shift;
    if (Keys & MK_SHIFT) shift << ssShift;
    if (Keys & MK_CONTROL) shift << ssCtrl;
    if (Keys & MK_LBUTTON) shift << ssLeft;
    if (Keys & MK_RBUTTON) shift << ssRight;
    if (Keys & MK_MBUTTON) shift << ssMiddle;
    // The mouse message's key flags have no bit for Alt, so it is read from the key state, which
    // is negative while the key is down.
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

TShiftState KeyboardStateToShiftState()
{
    TShiftState shift;
    // For callers without a mouse message: all three modifiers come from the key state, and mouse
    // buttons are not reported.
    if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}
