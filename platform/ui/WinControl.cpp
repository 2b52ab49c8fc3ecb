/*
 * Implements controls that have a window handle: their child lists, window creation, geometry,
 * visibility and message dispatch. A handle registers the control with the event loop, while a
 * backend window is created just for controls without a parent; children are drawn and hit-tested
 * inside it. Property changes mostly travel as messages through Perform to WndProc, which updates
 * the window and notifies the children, and what is left falls to DefaultHandler. Styles from
 * CreateParams determine the non-client insets, from which client and backend rectangles are
 * derived. Parents get their handles before their children and lose them after.
 */
#include "platform/ui/Controls.h"

#include "platform/graphics/Frames.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiConsts.h"

#include <algorithm>

namespace {

// Classic window metrics.
constexpr Integer SizingFrame = 4;
constexpr Integer FixedFrame = 3;
constexpr Integer CaptionHeight = 19;
constexpr Integer SmallCaptionHeight = 16;

// Does nothing when the item is absent, which lets RemoveFromList try every list without knowing
// the kind of control.
template <class T>
void EraseFrom(std::vector<T*>& list, const TControl* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

Integer GetSystemMetrics(Integer Index)
{
    switch (Index) {
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return FixedFrame;
        case SM_CXFRAME: case SM_CYFRAME: return SizingFrame;
        default: return 0;
    }
}

namespace {

// The border between window and client rectangle that the styles give.
TRect StyleInsets(const TCreateParams& params, Integer borderWidth)
{
    Integer frame = 0;
    // The first matching style sets the frame, and the edges and border width are added on top.
    // WS_CAPTION consists of two bits, so the whole mask is compared; one bit alone is just a
    // border or a dialog frame. A sizable captioned window with border width 2 gets 4 + 2 = 6 on
    // each side and 6 + 19 = 25 at the top.
    if (params.Style & WS_THICKFRAME) {
        frame = SizingFrame;
    } else if ((params.Style & WS_CAPTION) == WS_CAPTION || (params.Style & WS_DLGFRAME) ||
               (params.ExStyle & WS_EX_DLGMODALFRAME)) {
        frame = FixedFrame;
    } else if (params.Style & WS_BORDER) {
        frame = 1;
    }
    if (params.ExStyle & WS_EX_CLIENTEDGE) frame += 2;
    if (params.ExStyle & WS_EX_STATICEDGE) frame += 1;
    frame += borderWidth;
    TRect insets{frame, frame, frame, frame};
    if ((params.Style & WS_CAPTION) == WS_CAPTION)
        insets.Top += (params.ExStyle & WS_EX_TOOLWINDOW) ? SmallCaptionHeight : CaptionHeight;
    return insets;
}

}  // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>())
{
    brush_->SetColor(Color());
}

TWinControl::~TWinControl()
{
    Destroying();
    // Docked controls may outlive this one, so their pointer back to it is cleared. Removal from
    // the parent comes before the handle goes, while the parent can still be notified.
    for (TControl* client : dockClients_) client->hostDockSite_ = nullptr;
    dockClients_.clear();
    if (Parent()) Parent()->RemoveControl(this);
    DestroyHandle();
    // The lists are read afresh on each pass because a windowed child's destructor calls
    // RemoveControl on this object, which takes the child out of them.
    while (!controls_.empty() || !winControls_.empty()) {
        TControl* child = !winControls_.empty() ? static_cast<TControl*>(winControls_.back()) : controls_.back();
        delete child;
    }
}

TControl* TWinControl::Controls(Integer Index) const
{
    const auto graphic = static_cast<Integer>(controls_.size());
    if (Index < 0 || Index >= ControlCount()) throw EListError(rtlconsts::SListIndexError, {Index});
    // The index runs over the graphic controls first and the windowed ones after them. With 2
    // graphic and 3 windowed children, Index 3 is winControls_[1].
    return Index < graphic ? controls_[Index] : winControls_[Index - graphic];
}

bool TWinControl::ContainsControl(const TControl* Control) const
{
    // A control counts as containing itself, and a null Control gives false.
    for (const TControl* c = Control; c; c = c->Parent()) {
        if (c == this) return true;
    }
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const
{
    // Pos is in client coordinates, as are the bounds of the children. CM_HITTEST gets the point
    // relative to the child, so a child can refuse points inside its rectangle.
    auto hit = [&](TControl* c) {
        return c->Visible() && (AllowDisabled || c->Enabled()) && PtInRect(c->BoundsRect(), Pos) &&
               c->Perform(CM_HITTEST, 0, PointToLParam({Pos.X - c->Left(), Pos.Y - c->Top()})) != 0;
    };
    // The end of a list is the top of the z-order, hence the reverse loops. Windowed children lie
    // above graphic ones and are asked first.
    if (AllowWinControls) {
        for (auto it = winControls_.rbegin(); it != winControls_.rend(); ++it)
            if (hit(*it)) return *it;
    }
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

TControl* TWinControl::FindChildControl(const AnsiString& ControlName) const
{
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (SameText(c->Name(), ControlName)) return c;
    }
    return nullptr;
}

void TWinControl::InsertIntoList(TControl* AControl)
{
    // A windowed child goes into two lists, one for the z-order and one for the tab order;
    // SetZOrder changes just the first.
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        winControls_.push_back(win);
        tabList_.push_back(win);
    } else {
        controls_.push_back(AControl);
    }
    AControl->parent_ = this;
}

void TWinControl::RemoveFromList(TControl* AControl)
{
    EraseFrom(controls_, AControl);
    EraseFrom(winControls_, AControl);
    EraseFrom(tabList_, AControl);
    AControl->parent_ = nullptr;
}

void TWinControl::InsertControl(TControl* AControl)
{
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    // The child must have its parent before the messages below, since they make it take over
    // colour, font and other settings from that parent. CM_CONTROLLISTCHANGE is sent before the
    // insertion and CM_CONTROLCHANGE after it; RemoveControl sends them in the reverse order.
    InsertIntoList(AControl);
    AControl->Perform(CM_PARENTCOLORCHANGED);
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTSHOWHINTCHANGED);
    AControl->Perform(CM_PARENTBIDIMODECHANGED);
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        win->Perform(CM_PARENTCTL3DCHANGED);
        win->UpdateShowing();
    }
    AControl->Invalidate();
    AlignControl(AControl);
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl)
{
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    // Focus, handle and screen area are given up while the child still has its parent;
    // RemoveFromList then clears the link.
    if (auto* win = dynamic_cast<TWinControl*>(AControl)) {
        win->RemoveFocus(true);
        win->DestroyHandle();
    } else {
        AControl->Invalidate();
    }
    RemoveFromList(AControl);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (!ComponentState().Contains(csDestroying)) Realign();
}

void TWinControl::Broadcast(TMessage& Message)
{
    for (Integer i = 0; i < ControlCount(); ++i) {
        Controls(i)->Deliver(Message);
        // A non-zero result means that a child has handled the message, so the remaining children
        // do not see it.
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg)
{
    TMessage message{Msg, 0, 0, 0};
    Broadcast(message);
}

HWND TWinControl::Handle()
{
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded()
{
    if (handle_) return;
    // The parent goes first because CreateParams reads its handle_ field directly and would
    // otherwise pass on 0.
    if (Parent()) Parent()->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle()
{
    if (!handle_) CreateWnd();
}

void TWinControl::DestroyHandle()
{
    if (!handle_) return;
    SetControlState(ControlState() + TControlState{csDestroyingHandle});
    // Works on a copy, as handlers that run during the destruction may change winControls_.
    for (TWinControl* child : std::vector<TWinControl*>(winControls_)) child->DestroyHandle();
    DestroyWnd();
    SetControlState(ControlState() - TControlState{csDestroyingHandle});
}

void DestroyControlHandle(TWinControl* Control)
{
    if (Control && !Control->Showing()) Control->DestroyHandle();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (ControlStyle().Contains(csAcceptsControls)) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    if (!Enabled()) Params.Style |= WS_DISABLED;
    if (tabStop_) Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // Reads the field rather than calling Handle, which would create the parent's window.
    // CreateParams also runs for controls without a handle, when just the styles are wanted, so it
    // must not create anything.
    Params.WndParent = Parent() ? Parent()->handle_ : 0;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    // A control without a parent can get a window only if an override of CreateParams has removed
    // WS_CHILD.
    if (!Parent() && (params.Style & WS_CHILD)) throw EInvalidOperation(rtlconsts::SParentRequired, {Name()});
    // The order matters: once handle_ is set, the inset calculation reads params_ instead of
    // asking CreateParams again, and BackendBounds below uses the insets that UpdateNonClient
    // stores.
    params_ = params;
    handle_ = EventLoop().RegisterTarget(&target_);
    UpdateNonClient();
    if (!Parent()) {
        TBackendWindowParams window;
        window.Kind = (params.ExStyle & WS_EX_NOACTIVATE) ? TBackendWindowKind::Popup : TBackendWindowKind::Normal;
        window.Decorated = (params.Style & WS_CAPTION) == WS_CAPTION;
        window.Caption = params.Caption;
        window.Resizable = (params.Style & WS_THICKFRAME) != 0;
        window.Topmost = (params.ExStyle & WS_EX_TOPMOST) != 0;
        window.Bounds = BackendBounds();
        if (auto* owner = dynamic_cast<TWinControl*>(Owner()); owner && owner->backendWindow_)
            window.Owner = owner->backendWindow_;
        backendWindow_ = Desktop().CreateWindow(this, window);
        // After a recreation showing_ is still true, so SetShowing sees no change and sends no
        // CM_SHOWINGCHANGED; the new window has to be shown here.
        if (showing_) Desktop().Backend().ShowWindow(backendWindow_, true, false);
    }
    Perform(WM_CREATE);
}

TWinControl* TWinControl::ControlOfTarget(IMessageTarget* Target)
{
    auto* target = dynamic_cast<TMessageTarget*>(Target);
    return target ? target->Control : nullptr;
}

void TWinControl::DestroyWnd()
{
    // Sent first, while the handle and the backend window still exist for the handlers.
    Perform(WM_DESTROY);
    if (TDesktop* desktop = ExistingDesktop()) desktop->HandleDestroyed(this);
    if (deviceCanvas_) deviceCanvas_->FreeHandle();
    if (windowCanvas_) windowCanvas_->FreeHandle();
    // A recreation keeps the flag so that CreateWnd knows to show the window again.
    if (!Recreating()) showing_ = false;
    // Both handles are set to 0 before the calls that release them, so code reached from those
    // calls finds no stale handle.
    if (backendWindow_) Desktop().DestroyWindow(this, std::exchange(backendWindow_, 0));
    EventLoop().UnregisterTarget(std::exchange(handle_, 0));
}

bool TWinControl::Recreating() const
{
    // Ancestors count too, because destroying a parent's handle destroys those of its children
    // along with it.
    for (const TWinControl* c = this; c; c = c->Parent()) {
        if (c->recreating_) return true;
    }
    return false;
}

void TWinControl::RecreateWnd()
{
    if (handle_) Perform(CM_RECREATEWND);
}

void TWinControl::UpdateShowing()
{
    const bool show =
        Visible() && (Parent() ? Parent()->showing_ : !ShowingDeferred()) && !ComponentState().Contains(csLoading);
    // The handle must exist before CM_SHOWINGCHANGED is sent, and this control must be marked as
    // showing before its children are visited, because their condition reads the parent's
    // showing_.
    if (show) HandleNeeded();
    if (show) SetShowing(true);
    for (TWinControl* child : std::vector<TWinControl*>(winControls_)) child->UpdateShowing();
    if (!show) SetShowing(false);
}

void TWinControl::SetShowing(bool Value)
{
    if (showing_ == Value) return;
    showing_ = Value;
    try {
        Perform(CM_SHOWINGCHANGED);
    } catch (...) {
        // If a handler raises, the flag goes back, so that a later attempt is not taken for no
        // change.
        showing_ = !Value;
        throw;
    }
}

void TWinControl::VisibleChanged()
{
    if (!Visible() && Parent()) RemoveFocus(false);
    TControl::VisibleChanged();
    UpdateShowing();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    Realign();
    UpdateShowing();
}

TRect TWinControl::ClientRect() const
{
    const TRect insets = NonClientInsets();
    return Rect(0, 0, std::max(0, Width() - insets.Left - insets.Right),
                std::max(0, Height() - insets.Top - insets.Bottom));
}

TRect TWinControl::ComputeNonClientInsets()
{
    NCCALCSIZE_PARAMS params;
    // Sends the window rectangle through WM_NCCALCSIZE, so an override of that message can alter
    // the insets, and measures what was cut off. With Left 10, Width 100 and a frame of 3, the
    // client rectangle runs from 13 to 107, which gives 3 on both sides.
    params.Rects[0] = BoundsRect();
    Perform(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&params));
    const TRect& client = params.Rects[0];
    return {std::max(0, client.Left - Left()), std::max(0, client.Top - Top()),
            std::max(0, Left() + Width() - client.Right), std::max(0, Top() + Height() - client.Bottom)};
}

TRect TWinControl::NonClientInsets() const
{
    // With a handle the stored insets are used, so whatever changes them must call
    // UpdateNonClient. Without one they are computed on each call.
    return handle_ ? ncInsets_ : const_cast<TWinControl*>(this)->ComputeNonClientInsets();
}

void TWinControl::UpdateNonClient()
{
    ncInsets_ = ComputeNonClientInsets();
}

TRect TWinControl::FrameInsets() const
{
    if (Parent()) return {};
    TCreateParams style = params_;
    if (!handle_) const_cast<TWinControl*>(this)->CreateParams(style);
    // The part of the non-client area that lies outside the backend window. It is empty except for
    // top-level windows with a caption, as the backend decorates those.
    return (style.Style & WS_CAPTION) == WS_CAPTION ? NonClientInsets() : TRect();
}

TBackendRect TWinControl::BackendBounds() const
{
    const TRect frame = FrameInsets();
    // The control's bounds include the frame but the backend's do not. With insets of 4 at the
    // sides and bottom and 23 at the top, a 200 by 100 window becomes 192 by 73, placed 4 further
    // right and 23 further down.
    return {Left() + frame.Left, Top() + frame.Top, std::max(0, Width() - frame.Left - frame.Right),
            std::max(0, Height() - frame.Top - frame.Bottom)};
}

TPoint TWinControl::ClientOrigin() const
{
    // The backend's own position is used for a real window instead of Left and Top. Other controls
    // add up their offsets through the chain of parents.
    if (!Parent() && backendWindow_) {
        const TBackendRect bounds = Desktop().Backend().WindowBounds(backendWindow_);
        const TPoint client = ClientOriginInTopLevel();
        return {bounds.Left + client.X, bounds.Top + client.Y};
    }
    const TRect insets = NonClientInsets();
    const TPoint origin = Parent() ? Parent()->ClientOrigin() : TPoint{};
    return {origin.X + Left() + insets.Left, origin.Y + Top() + insets.Top};
}

TRect TWinControl::WindowRectInTopLevel() const
{
    if (Parent()) return TControl::WindowRectInTopLevel();
    const TRect frame = FrameInsets();
    // Coordinates start at the backend window's corner, so a frame outside it has a negative
    // origin. ClientOriginInTopLevel adds the insets back, which brings a captioned window's
    // client area to 0, 0.
    return Bounds(-frame.Left, -frame.Top, Width(), Height());
}

TPoint TWinControl::ClientOriginInTopLevel() const
{
    const TRect insets = NonClientInsets();
    const TPoint window = WindowRectInTopLevel().TopLeft();
    return {window.X + insets.Left, window.Y + insets.Top};
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::BoundsChanged(bool Moved, bool Sized)
{
    if (handle_ && backendWindow_) Desktop().Backend().SetWindowBounds(backendWindow_, BackendBounds());
    Invalidate();
    RequestAlign();
    // With a handle, WM_SIZE reaches WndProc, which realigns and calls Resize. Without one the
    // same steps are taken directly, and Resize is again left out while loading.
    if (handle_) {
        if (Moved) Perform(WM_MOVE, 0, PointToLParam({Left(), Top()}));
        if (Sized) Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    } else if (Sized) {
        Realign();
        if (!ComponentState().Contains(csLoading)) Resize();
    }
}

void TWinControl::SetZOrder(bool TopMost)
{
    if (!Parent()) {
        if (TopMost && handle_) Desktop().BringToFront(this);
        return;
    }
    auto& list = Parent()->winControls_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The end of the list is the front, as ControlAtPos expects. A top-level window can just be
    // brought to the front; sending it to the back does nothing.
    list.insert(TopMost ? list.end() : list.begin(), this);
    Invalidate();
}

void TWinControl::SetBorderWidth(Integer Value)
{
    if (borderWidth_ == Value) return;
    borderWidth_ = Value;
    Perform(CM_BORDERCHANGED);
}

void TWinControl::SetCtl3D(bool Value)
{
    if (ctl3D_ == Value) return;
    ctl3D_ = Value;
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value)
{
    SetParentFlag(parentCtl3D_, Value, CM_PARENTCTL3DCHANGED);
}

void TWinControl::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value) return;
    TControlStyle style = ControlStyle();
    Value ? style << csParentBackground : style >> csParentBackground;
    SetControlStyle(style);
    Invalidate();
}

void TWinControl::Invalidate()
{
    if (!showing_) return;
    Desktop().Invalidate(TopLevel(), VisibleRectInTopLevel(), !ControlStyle().Contains(csOpaque));
}

void TWinControl::InvalidateRect(const TRect* Rect, bool Erase)
{
    if (!showing_) return;
    TRect area = ClientRect();
    // A null Rect stands for the whole client area. The result is moved to top-level coordinates
    // and clipped to the visible part, so hidden areas cause no painting.
    if (Rect) IntersectRect(area, area, *Rect);
    const TPoint origin = ClientOriginInTopLevel();
    OffsetRect(area, origin.X, origin.Y);
    IntersectRect(area, area, VisibleRectInTopLevel());
    if (!IsRectEmpty(area)) Desktop().Invalidate(TopLevel(), area, Erase);
}

void TWinControl::Update()
{
    if (showing_) Desktop().UpdateWindow(TopLevel());
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::WndProc(TMessage& Message)
{
    // Mouse messages are first offered to the child control under the mouse or holding the
    // capture; if one takes it, this control does not handle it. The wheel is left out of this.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
        HandleControlMouseMessage(Message))
        return;
    switch (Message.Msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case CM_ENTER:
        case CM_EXIT:
            return HandleFocusMessage(Message);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case CN_KEYDOWN:
        case CN_SYSKEYDOWN:
        case CN_KEYUP:
        case CN_CHAR:
        case CN_SYSCHAR:
            return HandleKeyMessage(Message);
        case CM_DIALOGKEY:
        case CM_DIALOGCHAR:
            // Dialog keys travel down to the children until one sets a result, whereas CM_CHILDKEY
            // below travels up through the parents.
            return Broadcast(Message);
        case CM_CHILDKEY:
            if (Parent()) Parent()->Deliver(Message);
            return;
        case WM_PAINT:
            return PaintHandler(Message);
        case WM_SIZE:
            Realign();
            if (!ComponentState().Contains(csLoading)) Resize();
            return;
        case WM_SETCURSOR:
            return HandleSetCursor(Message);
        case CM_COLORCHANGED:
            brush_->SetColor(Color());
            NotifyControls(CM_PARENTCOLORCHANGED);
            return Invalidate();
        case CM_SHOWHINTCHANGED:
            return NotifyControls(CM_PARENTSHOWHINTCHANGED);
        case CM_BIDIMODECHANGED:
            NotifyControls(CM_PARENTBIDIMODECHANGED);
            return Invalidate();
        case CM_DOCKCLIENT: {
            const TPoint at = LParamToPoint(Message.LParam);
            DockDrop(reinterpret_cast<TDragDockObject*>(Message.WParam), at.X, at.Y);
            Message.Result = 0;
            return;
        }
        case CM_FONTCHANGED:
            NotifyControls(CM_PARENTFONTCHANGED);
            return Invalidate();
        case CM_CTL3DCHANGED:
            NotifyControls(CM_PARENTCTL3DCHANGED);
            return RecreateWnd();
        case CM_PARENTCTL3DCHANGED:
            return InheritFromParent(parentCtl3D_, [this](TWinControl& p) { SetCtl3D(p.Ctl3D()); });
        case CM_BORDERCHANGED:
            // Without a handle there are no stored insets to refresh; they are computed when asked
            // for.
            if (handle_) UpdateNonClient();
            Realign();
            return Invalidate();
        case CM_ENABLEDCHANGED:
            // A disabled control must not keep the focus. Top-level windows are exempt here and
            // pass their state to the backend instead.
            if (!Enabled() && Parent()) RemoveFocus(false);
            if (backendWindow_) Desktop().Backend().SetWindowEnabled(backendWindow_, Desktop().WindowEnabled(this));
            return Invalidate();
        case CM_TEXTCHANGED:
            if (backendWindow_) Desktop().Backend().SetWindowCaption(backendWindow_, Text());
            return;
        case CM_RECREATEWND: {
            // Focus and activation are noted first because destroying the handle loses them.
            // recreating_ covers just the destruction, where it preserves showing_; UpdateShowing
            // then creates the handle again if the control is to be shown, and the noted state is
            // restored only in that case.
            const bool wasFocused = Focused();
            const bool wasActive = !Parent() && Desktop().ActiveWindow() == this;
            recreating_ = true;
            DestroyHandle();
            recreating_ = false;
            UpdateShowing();
            Invalidate();
            if (wasActive && Showing()) Desktop().ActivateWindow(this);
            if (wasFocused && handle_ && Showing()) Desktop().SetFocus(this);
            return;
        }
        case CM_SHOWINGCHANGED:
            if (!Parent() && backendWindow_) {
                Desktop().Backend().ShowWindow(backendWindow_, showing_, false);
                if (!showing_) Desktop().WindowHidden(this);
            }
            return Invalidate();
        default:
            TControl::WndProc(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_NCCALCSIZE:
            return HandleNcCalcSize(Message);
        case WM_NCPAINT:
            return HandleNcPaint(Message);
        case WM_ERASEBKGND:
            return HandleEraseBackground(Message);
        case WM_NCHITTEST:
            // The whole window counts as client area unless an override reports another part; such
            // a part makes a button press start tracking below.
            Message.Result = HTCLIENT;
            return;
        case WM_NCLBUTTONDOWN:
            if (Message.WParam != HTCLIENT && Message.WParam != HTNOWHERE)
                Desktop().BeginTracking(this, static_cast<LRESULT>(Message.WParam), LParamToPoint(Message.LParam));
            return;
        case WM_SETCURSOR:
            Message.Result = 0;
            return;
        case WM_ACTIVATE:
            if (!Parent() && Message.WParam != WA_INACTIVE) Desktop().SetFocus(this);
            return;
        case WM_IME_COMPOSITION:
            if (Message.LParam & GCS_RESULTSTR) Desktop().TypeText(ImmGetCompositionString(Handle(), GCS_RESULTSTR));
            return;
        default:
            TControl::DefaultHandler(Message);
    }
}

void TWinControl::HandleNcCalcSize(TMessage& Message)
{
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
    TCreateParams style = params_;
    // Before the window exists the styles are not in params_ yet, so they are worked out afresh.
    if (!handle_) CreateParams(style);
    const TRect insets = StyleInsets(style, borderWidth_);
    TRect& r = params->Rects[0];
    // Keeps the rectangle from turning inside out: a window 4 wide with insets of 3 ends with
    // Right equal to Left.
    r = {r.Left + insets.Left, r.Top + insets.Top, std::max(r.Left + insets.Left, r.Right - insets.Right),
         std::max(r.Top + insets.Top, r.Bottom - insets.Bottom)};
}

void TWinControl::HandleNcPaint(TMessage& Message)
{
    if (!IsRectEmpty(FrameInsets())) return;
    HDC dc = WindowCanvas();
    TRect r = Rect(0, 0, Width(), Height());
    // Paints from the outside inwards; BF_ADJUST shrinks r by the edge just drawn, so the next
    // part goes inside it. The widths must agree with those that StyleInsets reserves.
    if (params_.ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (params_.ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (params_.Style & WS_BORDER) {
        TBrush frame;
        frame.SetColor(clWindowFrame);
        dc->FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1), frame);
        dc->FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), frame);
        dc->FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom), frame);
        dc->FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), frame);
        InflateRect(r, -1, -1);
    }
    if (borderWidth_ > 0) {
        const TRect inner =
            Rect(r.Left + borderWidth_, r.Top + borderWidth_, r.Right - borderWidth_, r.Bottom - borderWidth_);
        dc->SaveDC();
        // Cutting out the inner rectangle leaves just the border ring to fill. The saved state is
        // restored so that later painting is not clipped.
        dc->ExcludeClipRect(inner.Left, inner.Top, inner.Right, inner.Bottom);
        dc->FillRect(r, *brush_);
        dc->RestoreDC(-1);
    }
}

void TWinControl::HandleEraseBackground(TMessage& Message)
{
    auto* dc = reinterpret_cast<HDC>(Message.WParam);
    if (dc) dc->FillRect(ClientRect(), *brush_);
    // Reports the background as erased even when there is no device context.
    Message.Result = 1;
}

void TWinControl::HandleSetCursor(TMessage& Message)
{
    // The low word holds the hit code. It is sign-extended because some codes are negative: 0xFFFE
    // becomes -2.
    const LRESULT hit = static_cast<int16_t>(static_cast<uint16_t>(Message.LParam));
    if (hit == HTCLIENT && Message.WParam == handle_) {
        // The screen's cursor takes precedence, then that of the child under the mouse, then this
        // control's own. crDefault means no choice, and the message goes on to the parent. It
        // still carries this control's handle, so the parent skips this block.
        TCursor cursor = Screen->Cursor();
        if (cursor == crDefault) {
            const TPoint p = ScreenToClient(Desktop().CursorPos());
            TControl* control = ControlAtPos(p, false);
            cursor = control ? control->Cursor() : Cursor();
        }
        if (cursor != crDefault) {
            Desktop().ShowCursor(cursor);
            Message.Result = 1;
            return;
        }
    }
    if (Parent()) {
        Parent()->Deliver(Message);
        if (Message.Result) return;
    }
    DefaultHandler(Message);
}

bool TWinControl::HandleControlMouseMessage(TMessage& Message)
{
    TControl* control = nullptr;
    TControl* capture = Desktop().CaptureControl();
    if (capture && Desktop().CaptureWindow() == this) {
        // While this window holds the capture, its capture control gets the message even if the
        // mouse is outside it. If the capture control is not a child of this one, control stays
        // null and the window handles the message itself.
        if (capture->Parent() == this) control = capture;
    } else {
        control = ControlAtPos(LParamToPoint(Message.LParam), false);
    }
    if (!control) return false;
    const TPoint p = LParamToPoint(Message.LParam);
    // The child expects coordinates relative to itself: a point at 15, 50 over a control at 10, 20
    // arrives as 5, 30. A separate message leaves the original coordinates untouched, and just the
    // result is copied back.
    TMessage forwarded{Message.Msg, Message.WParam, PointToLParam({p.X - control->Left(), p.Y - control->Top()}), 0};
    control->Deliver(forwarded);
    Message.Result = forwarded.Result;
    return true;
}
