// The desktop's input: backend events become window messages for the control under the mouse or with the
// keyboard, the key state is kept, and a window is moved or sized by its frame.

#include "platform/ui/Desktop.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// The control character a key gives, as the keyboard translation does; 0 for none.
WideChar ControlChar(Word key, Cardinal modifiers)
{
    const bool ctrl = (modifiers & bmCtrl) != 0;
    const bool alt = (modifiers & bmAlt) != 0;
    switch (key) {
        case VK_RETURN:
            // Ctrl turns carriage return (13) into line feed (10), and below it turns backspace
            // (8) into delete (127).
            return ctrl ? 10 : 13;
        case VK_ESCAPE:
            return 27;
        case VK_BACK:
            return ctrl ? 127 : 8;
        case VK_TAB:
            return ctrl ? 0 : 9;
        default:
            break;
    }
    // Ctrl+A gives 1 and Ctrl+Z gives 26. Printable keys without Ctrl give 0 here, because their
    // characters arrive as separate text events.
    if (ctrl && !alt && key >= 'A' && key <= 'Z') return static_cast<WideChar>(key - 'A' + 1);
    return 0;
}

// Alt with a letter or digit: the character for accelerators.
WideChar SystemChar(Word key, Cardinal modifiers)
{
    if (!(modifiers & bmAlt) || (modifiers & bmCtrl)) return 0;
    if (key >= '0' && key <= '9') return key;
    // Letter keys carry the capital's code, so without Shift it is shifted to the small letter:
    // 'F' (70) becomes 'f' (102).
    if (key >= 'A' && key <= 'Z') return (modifiers & bmShift) ? key : static_cast<WideChar>(key - 'A' + 'a');
    return 0;
}

TCursor HitCursor(LRESULT hit)
{
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return crSizeWE;
        case HTTOP:
        case HTBOTTOM:
            return crSizeNS;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return crSizeNWSE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return crSizeNESW;
        default:
            return crArrow;
    }
}

// The window rectangle after dragging by (dx, dy) from what the hit code names.
TRect TrackedRect(TRect r, LRESULT hit, Integer dx, Integer dy)
{
    if (hit == HTCAPTION) {
        OffsetRect(r, dx, dy);
        return r;
    }
    // A corner code matches one horizontal and one vertical test. The dragged edge stops at the
    // opposite one, so a size never turns negative: with Left 100, Right 300 and dx 250, Left
    // becomes 300 and the width 0.
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.Left = std::min(r.Left + dx, r.Right);
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.Right = std::max(r.Right + dx, r.Left);
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.Top = std::min(r.Top + dy, r.Bottom);
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.Bottom = std::max(r.Bottom + dy, r.Top);
    return r;
}

}  // namespace

// ---- Input ---------------------------------------------------------------------------------------

void TDesktop::BackendEvent(const TBackendEvent& Event)
{
    // Null for a window that is not in the map; mouse and window events are then dropped. Key,
    // text and drop events do not need it.
    TWinControl* top = ControlOfWindow(Event.Window);
    switch (Event.Kind) {
        case TBackendEventKind::KeyDown:
        case TBackendEventKind::KeyUp:
            // Updated before delivery, so a handler that asks for `KeyState` sees this very key.
            UpdateKeyState(Event);
            return KeyEvent(Event);
        case TBackendEventKind::Text:
            return TextEvent(Event);
        case TBackendEventKind::Composition:
            return CompositionEvent(Event);
        case TBackendEventKind::MouseDown:
        case TBackendEventKind::MouseUp:
        case TBackendEventKind::MouseMove:
        case TBackendEventKind::MouseWheel:
        case TBackendEventKind::MouseEnter:
        case TBackendEventKind::MouseLeave:
            // Kept up even when the event's window is unknown, so a button release is not missed.
            UpdateKeyState(Event);
            if (top) MouseEvent(top, Event);
            return;
        case TBackendEventKind::DropFiles:
        case TBackendEventKind::DropText:
            return DropEvent(Event);
        default:
            if (top) WindowEvent(top, Event);
    }
}

void TDesktop::DropEvent(const TBackendEvent& Event)
{
    TDropData data;
    data.Files = Event.Files;
    data.HasText = Event.Kind == TBackendEventKind::DropText;
    data.Text = UTF8Encode(Event.Text);
    const TPoint point{Event.X, Event.Y};
    // A drop without a position passes null rather than a made-up point.
    DropFromOutside(data, Event.HasPoint ? &point : nullptr);
}

void TDesktop::UpdateKeyState(const TBackendEvent& Event)
{
    auto set = [this](Word key, bool down) {
        Byte& state = keys_[key & 0xFF];
        // Flips on the change from up to down, so auto-repeat leaves it alone. Starting from 0, a
        // press gives 0x81, the release 0x01, the next press 0x80 and its release 0.
        if (down && !(state & KeyDown)) state ^= KeyToggled;
        state = down ? (state | KeyDown) : (state & ~KeyDown);
    };
    if (Event.Kind == TBackendEventKind::KeyDown || Event.Kind == TBackendEventKind::KeyUp) {
        set(Event.Key, Event.Kind == TBackendEventKind::KeyDown);
    } else if (Event.Kind == TBackendEventKind::MouseDown || Event.Kind == TBackendEventKind::MouseUp) {
        set(MouseButtonKey(Event.Button), Event.Kind == TBackendEventKind::MouseDown);
    }
    // Brings the modifiers in line with the event's flags, which corrects a Shift, Ctrl or Alt
    // whose press or release never arrived as a key event. The event's own key is left out, as its
    // state was just set from the event kind.
    const std::pair<Word, Cardinal> modifiers[] = {{VK_SHIFT, bmShift}, {VK_CONTROL, bmCtrl}, {VK_MENU, bmAlt}};
    for (const auto& [key, flag] : modifiers) {
        if (Event.Key != key) set(key, (Event.Modifiers & flag) != 0);
    }
}

void TDesktop::WindowEvent(TWinControl* TopLevel, const TBackendEvent& Event)
{
    const TRect frame = TopLevel->FrameInsets();
    switch (Event.Kind) {
        case TBackendEventKind::Close:
            TopLevel->Perform(WM_CLOSE);
            return;
        case TBackendEventKind::Gone:
            if (auto* form = dynamic_cast<TCustomForm*>(TopLevel)) form->BackendWindowGone();
            return;
        case TBackendEventKind::Moved:
            // The event gives the client area's position, while the control's bounds include the
            // frame: a client area at (108, 130) with insets of 8 and 30 puts the control at (100,
            // 100). The fields are written directly because the move has already happened.
            TopLevel->left_ = Event.X - frame.Left;
            TopLevel->top_ = Event.Y - frame.Top;
            TopLevel->Perform(WM_MOVE, 0, MakeLParam(Event.X, Event.Y));
            return;
        case TBackendEventKind::Resized:
            // Likewise the frame is added to the client size: 640 wide with insets of 8 on both
            // sides makes 656. The messages carry the client values.
            TopLevel->width_ = Event.Width + frame.Left + frame.Right;
            TopLevel->height_ = Event.Height + frame.Top + frame.Bottom;
            TopLevel->Invalidate();
            TopLevel->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(Event.Width, Event.Height));
            return;
        case TBackendEventKind::StateChanged:
            if (auto* form = dynamic_cast<TCustomForm*>(TopLevel)) form->BackendStateChanged(Event.State);
            return;
        case TBackendEventKind::Activated:
            // A window blocked by a modal one does not become active, even when the backend says
            // it was activated.
            if (WindowEnabled(TopLevel)) ActivateWindow(TopLevel);
            return;
        case TBackendEventKind::Deactivated:
            // A late notice for a window that has already handed over to another one is ignored;
            // otherwise switching between two windows could mark the whole program inactive.
            if (active_ == TopLevel) Deactivate();
            return;
        case TBackendEventKind::Exposed:
            // The area is marked for presenting and not as invalid, so the surface's existing
            // content is shown again without repainting the controls.
            if (TWindow* window = FindWindow(TopLevel))
                UnionRect(window->Unpresented, window->Unpresented,
                          Bounds(Event.X, Event.Y, Event.Width, Event.Height));
            return;
        default:
            return;
    }
}

// The hook works on a local copy and just its return value counts here: unlike in `DispatchMouse`,
// changes it makes to the message have no effect.
bool TDesktop::Preview(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!OnMessage) return false;
    TMsg msg{Handle, Msg, WParam, LParam, GetTickCount(), CursorPos()};
    return OnMessage(msg);
}

void TDesktop::DispatchMouse(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMsg msg{Handle, Msg, WParam, LParam, GetTickCount(), CursorPos()};
    if (OnMessage && OnMessage(msg)) return;
    // The handle is looked up after the hook has run, so a changed address is honoured, and a
    // handle that no longer has a control drops the message.
    if (TWinControl* target = FindControl(msg.hwnd)) target->Perform(msg.message, msg.wParam, msg.lParam);
}

// Without a focused control, the active window itself takes the keys.
TWinControl* TDesktop::KeyboardTarget() const
{
    if (focus_) return focus_;
    return active_;
}

// A key passes the hook first, then goes to the control as a CN_ message, then as the WM_ message,
// and on a press may end in a character. A true return from the hook or a nonzero CN_ result stops
// the chain.
void TDesktop::KeyEvent(const TBackendEvent& Event)
{
    TWinControl* target = KeyboardTarget();
    if (!target || !WindowEnabled(target->TopLevel())) return;
    if (Event.Kind == TBackendEventKind::KeyDown && OnCancelHint) OnCancelHint();
    // Remembered for the text event that follows the press; `TypeText` uses it to mark the
    // character. Another key's press clears it.
    if (Event.Kind == TBackendEventKind::KeyDown) keypadDecimal_ = Event.Key == VK_DECIMAL;
    const bool alt = (Event.Modifiers & bmAlt) != 0;
    // Alt makes a system key unless Ctrl is held too; F10 and Alt itself count as system keys in
    // any case.
    const bool system = (alt && !(Event.Modifiers & bmCtrl)) || Event.Key == VK_F10 || Event.Key == VK_MENU;
    // Laid out like the Windows key data: the low bits hold a repeat count of 1, bit 29 says Alt
    // is held, bit 30 that the key was down before, bit 31 that it is being released.
    LPARAM keyData = 1 | (alt ? 1 << 29 : 0);
    // `ControlDestroyed` clears this pointer when the control dies, so the tests after the
    // deliveries below show whether `target` may still be used.
    keyTarget_ = target;
    if (Event.Kind == TBackendEventKind::KeyUp) {
        keyData |= (1 << 30) | (static_cast<LPARAM>(1) << 31);
        const UINT msg = system ? WM_SYSKEYUP : WM_KEYUP;
        if (Preview(target->Handle(), msg, Event.Key, keyData)) return;
        TMessage cn{CN_KEYUP, Event.Key, keyData, 0};
        target->Deliver(cn);
        if (cn.Result || !keyTarget_) return;
        return target->Perform(msg, cn.WParam, keyData), void();
    }
    if (Event.Repeat) keyData |= 1 << 30;
    const UINT msg = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    if (Preview(target->Handle(), msg, Event.Key, keyData)) return;
    TMessage cn{system ? CN_SYSKEYDOWN : CN_KEYDOWN, Event.Key, keyData, 0};
    target->Deliver(cn);
    if (cn.Result || !keyTarget_) return;
    // The CN_ handler may have replaced the key. The WM_ message and the character both follow the
    // replacement, and a key set to 0 gives no character.
    const Word key = static_cast<Word>(cn.WParam);
    target->Perform(msg, key, keyData);
    if (!keyTarget_) return;
    if (system && key == VK_F4) {
        if (TWinControl* top = target->TopLevel()) top->Perform(WM_SYSCOMMAND, SC_CLOSE);
        return;
    }
    // Just accelerator and control characters are made from the key itself; ordinary text comes
    // through `TextEvent`.
    if (const WideChar ch = SystemChar(key, Event.Modifiers)) return DeliverChar(target, ch, true);
    if (const WideChar ch = ControlChar(key, Event.Modifiers)) DeliverChar(target, ch, false);
}

void TDesktop::TextEvent(const TBackendEvent& Event)
{
    // While a composition runs, incoming text is its committed result and not typing.
    if (composition_.Target) return CompositionResult(Event.Text);
    TypeText(Event.Text);
}

void TDesktop::TypeText(const WideString& Text)
{
    for (WideChar ch : Text) {
        // Looked up anew for each character, as the handler of the previous one may have moved the
        // focus or disabled the window. The rest then goes to the new target or is dropped.
        TWinControl* target = KeyboardTarget();
        if (!target || !WindowEnabled(target->TopLevel())) return;
        // The character of the keypad's decimal key carries bit 6 of the scan code, as on the desktop
        // it stands in for, so an edit can tell it from the main keyboard's mark.
        const LPARAM keypad = keypadDecimal_ ? KF_KEYPADDECIMAL : 0;
        // Cleared at once, so that with several characters in the text the first alone carries the
        // mark.
        keypadDecimal_ = false;
        DeliverChar(target, ch, false, keypad);
    }
}

// ---- Input-method composition ----

void TDesktop::CompositionEvent(const TBackendEvent& Event)
{
    // Empty text means the composition was cancelled or is over.
    if (Event.Text.empty()) return EndComposition();
    TWinControl* target = KeyboardTarget();
    if (!target || !WindowEnabled(target->TopLevel())) return EndComposition();
    StartComposition(target);
    composition_.Text = Event.Text;
    // Keeps the cursor within the string: position 7 in a text of 3 characters becomes 3, its end.
    composition_.Cursor = std::clamp<Integer>(Event.X, 0, static_cast<Integer>(Event.Text.size()));
    SendComposition(target, WM_IME_COMPOSITION, GCS_COMPSTR | GCS_CURSORPOS);
}

// The committed text of a running composition goes to the control as one string; one that does not take it
// (the default handling) gets it typed.
void TDesktop::CompositionResult(const WideString& Text)
{
    TWinControl* target = KeyboardTarget();
    if (!target || !WindowEnabled(target->TopLevel())) return EndComposition();
    // If the focus moved since the composition began, this ends the old one and starts another at
    // the new control, so the result follows the keyboard.
    StartComposition(target);
    composition_.Text.clear();
    composition_.Cursor = 0;
    // The result can be read just while the message below is handled, because `EndComposition`
    // clears it right after.
    composition_.Result = Text;
    SendComposition(target, WM_IME_COMPOSITION, GCS_RESULTSTR);
    EndComposition();
}

void TDesktop::StartComposition(TWinControl* Target)
{
    if (composition_.Target == Target) return;
    EndComposition();
    // Set before the message, so the handler can already ask for the composition or place its
    // window.
    composition_.Target = Target;
    SendComposition(Target, WM_IME_STARTCOMPOSITION, 0);
}

void TDesktop::EndComposition()
{
    TWinControl* target = composition_.Target;
    // Cleared before the message: a nested call finds nothing to end, and a handler asking for the
    // strings gets empty ones.
    composition_ = {};
    if (target) SendComposition(target, WM_IME_ENDCOMPOSITION, 0);
}

void TDesktop::SendComposition(TWinControl* Target, UINT Msg, LPARAM What)
{
    // Lets the test below notice that the hook destroyed the control before the message is sent to
    // it.
    keyTarget_ = Target;
    if (Preview(Target->Handle(), Msg, 0, What) || !keyTarget_) return;
    Target->Perform(Msg, 0, What);
}

WideString TDesktop::CompositionString(const TWinControl* Control, LPARAM Index) const
{
    if (!Control || Control != composition_.Target) return {};
    if (Index == GCS_COMPSTR) return composition_.Text;
    if (Index == GCS_RESULTSTR) return composition_.Result;
    return {};
}

Integer TDesktop::CompositionCursor(const TWinControl* Control) const
{
    return Control && Control == composition_.Target ? composition_.Cursor : 0;
}

bool TDesktop::SetCompositionWindow(TWinControl* Control, const TRect& Rect)
{
    TWinControl* top = Control ? Control->TopLevel() : nullptr;
    if (!top || Control != KeyboardTarget() || !top->backendWindow_) return false;
    const TPoint origin = Control->ClientToScreen(TPoint{Rect.Left, Rect.Top});
    const TBackendRect window = Backend().WindowBounds(top->backendWindow_);
    // The backend wants the rectangle relative to the window: a screen origin of (340, 260) in a
    // window at (300, 200) gives (40, 60).
    Backend().SetTextInputRect(top->backendWindow_,
                               TBackendRect{origin.X - window.Left, origin.Y - window.Top, Rect.Width(), Rect.Height()});
    return true;
}

void TDesktop::DeliverChar(TWinControl* Target, WideChar Char, bool System, LPARAM Extra)
{
    const LPARAM keyData = 1 | (System ? 1 << 29 : 0) | Extra;
    const UINT msg = System ? WM_SYSCHAR : WM_CHAR;
    keyTarget_ = Target;
    if (Preview(Target->Handle(), msg, Char, keyData)) return;
    TMessage cn{System ? CN_SYSCHAR : CN_CHAR, Char, keyData, 0};
    Target->Deliver(cn);
    // A system character ends with the CN_SYSCHAR delivery; the hook saw it as WM_SYSCHAR, but
    // that message is not sent to the control.
    if (cn.Result || !keyTarget_ || System) return;
    Target->Perform(msg, cn.WParam, keyData);
}

UINT TDesktop::MouseMessage(const TBackendEvent& Event)
{
    // Relies on the Windows numbering, where a button's release is its press plus 1 and its double
    // click its press plus 2.
    const UINT base = Event.Button == TBackendMouseButton::Right    ? WM_RBUTTONDOWN
                      : Event.Button == TBackendMouseButton::Middle ? WM_MBUTTONDOWN
                                                                    : WM_LBUTTONDOWN;
    switch (Event.Kind) {
        case TBackendEventKind::MouseUp:
            return base + 1;
        case TBackendEventKind::MouseWheel:
            return WM_MOUSEWHEEL;
        case TBackendEventKind::MouseMove:
            return WM_MOUSEMOVE;
        default:
            break;
    }
    const TPoint p{Event.X, Event.Y};
    // The second press must hit the same window with the same button, at most 500 ms later and at
    // most 2 pixels away on either axis (half of the square of 4). Since a press changes
    // `lastClick_`, this must run once per event.
    const bool doubleClick = lastClick_.Valid && lastClick_.Window == Event.Window &&
                             lastClick_.Button == Event.Button && Event.Time - lastClick_.Time <= DoubleClickTime &&
                             std::abs(p.X - lastClick_.Position.X) <= DoubleClickSquare / 2 &&
                             std::abs(p.Y - lastClick_.Position.Y) <= DoubleClickSquare / 2;
    if (doubleClick) {
        // A third quick press starts over as a single click, so four quick presses give down,
        // double, down, double.
        lastClick_.Valid = false;
        return base + 2;
    }
    lastClick_ = {Event.Window, Event.Button, Event.Time, p, true};
    return base;
}

void TDesktop::MouseEvent(TWinControl* TopLevel, const TBackendEvent& Event)
{
    const TBackendRect bounds = Backend().WindowBounds(Event.Window);
    const TPoint screen{bounds.Left + Event.X, bounds.Top + Event.Y};
    // While a window is dragged by its frame, moves and the left button's release steer the drag,
    // and the other mouse events are swallowed.
    if (tracking_.Control) {
        if (Event.Kind == TBackendEventKind::MouseMove) Track(screen, false);
        if (Event.Kind == TBackendEventKind::MouseUp && Event.Button == TBackendMouseButton::Left) Track(screen, true);
        return;
    }
    if (Event.Kind == TBackendEventKind::MouseEnter) return;
    if (Event.Kind == TBackendEventKind::MouseLeave) {
        // With a capture, the control keeps its mouse state although the pointer left the window.
        if (!capture_) SetMouseControl(nullptr);
        if (OnCancelHint) OnCancelHint();
        return;
    }
    if (!WindowEnabled(TopLevel)) return;
    if (Event.Kind == TBackendEventKind::MouseDown) {
        if (OnCancelHint) OnCancelHint();
        // Activated before the press is delivered, so the control's handler already finds its
        // window active. Popups take the click without activation.
        if (active_ != TopLevel && !IsPopup(TopLevel)) ActivateWindow(TopLevel);
    }
    const UINT msg = MouseMessage(Event);
    DeliverMouse(TopLevel, Event, screen, msg);
}

void TDesktop::DeliverMouse(TWinControl* TopLevel, const TBackendEvent& Event, const TPoint& Screen, UINT Msg)
{
    LRESULT hit = HTCLIENT;
    // Under capture no hit test is made and `hit` stays HTCLIENT, so a captured mouse gives client
    // messages even outside the window.
    TWinControl* window = capture_ ? CaptureWindow() : WindowAtPoint(TopLevel, Screen, hit);
    // Done before the null test, so the mouse control is also kept up over a disabled control,
    // which gets no message itself.
    SetMouseControl(capture_ ? ControlUnderPoint(capture_->TopLevel(), Screen) : ControlUnderPoint(TopLevel, Screen));
    if (!window) return;
    if (Msg == WM_MOUSEMOVE && window->Perform(WM_SETCURSOR, window->Handle(), MakeLParam(hit, Msg)) == 0)
        ShowCursor(HitCursor(hit));
    if (hit != HTCLIENT) {
        if (Msg == WM_MOUSEMOVE || Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONUP || Msg == WM_LBUTTONDBLCLK) {
            // The non-client messages are numbered in the same order as the client ones, so the
            // offset carries over: WM_LBUTTONDOWN is WM_MOUSEMOVE plus 1 and becomes
            // WM_NCMOUSEMOVE plus 1. Other buttons and the wheel are dropped on the frame.
            const UINT nc = Msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
            DispatchMouse(window->Handle(), nc, static_cast<WPARAM>(hit), PointToLParam(Screen));
        }
        return;
    }
    WPARAM keys = 0;
    // The key table already includes this event: a press reports its own button as held, a release
    // does not.
    if (keys_[VK_LBUTTON] & KeyDown) keys |= MK_LBUTTON;
    if (keys_[VK_RBUTTON] & KeyDown) keys |= MK_RBUTTON;
    if (keys_[VK_MBUTTON] & KeyDown) keys |= MK_MBUTTON;
    if (keys_[VK_SHIFT] & KeyDown) keys |= MK_SHIFT;
    if (keys_[VK_CONTROL] & KeyDown) keys |= MK_CONTROL;
    LPARAM position = PointToLParam(window->ScreenToClient(Screen));
    if (Msg == WM_MOUSEWHEEL) {
        // The signed delta travels in the upper 16 bits: -120 becomes 0xFF88 and gives 0xFF880000,
        // leaving the key flags below intact. A wheel message carries screen coordinates, the
        // others client ones.
        keys |= static_cast<WPARAM>(static_cast<uint16_t>(Event.WheelDelta)) << 16;
        position = PointToLParam(Screen);
    }
    DispatchMouse(window->Handle(), Msg, keys, position);
}

TWinControl* TDesktop::WindowAtPoint(TWinControl* TopLevel, const TPoint& ScreenPoint, LRESULT& HitCode)
{
    if (!TopLevel->Enabled()) return nullptr;
    TWinControl* window = TopLevel;
    for (;;) {
        const TPoint p = window->ScreenToClient(ScreenPoint);
        TWinControl* next = nullptr;
        // Walks the children from the last to the first, so where siblings overlap the later one
        // is found first.
        for (auto it = window->winControls_.rbegin(); it != window->winControls_.rend() && !next; ++it) {
            TWinControl* child = *it;
            if (!child->Showing() || !PtInRect(child->BoundsRect(), p)) continue;
            // A transparent child lets the point through to the siblings beneath it, or to the
            // parent.
            if (child->Perform(WM_NCHITTEST, 0, PointToLParam(ScreenPoint)) == HTTRANSPARENT) continue;
            next = child;
        }
        if (!next) break;
        // A disabled child blocks the point instead of passing it on to its parent.
        if (!next->Enabled()) return nullptr;
        window = next;
    }
    HitCode = window->Perform(WM_NCHITTEST, 0, PointToLParam(ScreenPoint));
    return window;
}

TControl* TDesktop::ControlUnderPoint(TWinControl* TopLevel, const TPoint& ScreenPoint)
{
    if (!TopLevel) return nullptr;
    TWinControl* window = TopLevel;
    for (;;) {
        const TPoint p = window->ScreenToClient(ScreenPoint);
        // The point lies on a nested window's border, outside its client area, so the window
        // itself is the answer and its children are not searched.
        if (window != TopLevel && !PtInRect(window->ClientRect(), p)) return window;
        TControl* child = window->ControlAtPos(p, true, true);
        if (!child) return window;
        auto* win = dynamic_cast<TWinControl*>(child);
        // A control without a window of its own has no children to descend into.
        if (!win) return child;
        window = win;
    }
}

void TDesktop::BeginTracking(TWinControl* Control, LRESULT HitCode, const TPoint& ScreenPoint)
{
    // The starting point and bounds stay fixed for the whole drag, and `Track` works out each
    // rectangle from them. Dragging an edge too far and back therefore returns to the right size.
    tracking_ = {Control, HitCode, ScreenPoint, Control->BoundsRect()};
    if (TWinControl* top = Control->TopLevel(); top && top->backendWindow_) Backend().SetCapture(top->backendWindow_);
}

void TDesktop::Track(const TPoint& ScreenPoint, bool Finish)
{
    TWinControl* control = tracking_.Control;
    const TRect r = TrackedRect(tracking_.StartBounds, tracking_.HitCode, ScreenPoint.X - tracking_.Start.X,
                                ScreenPoint.Y - tracking_.Start.Y);
    if (Finish) {
        // Ended before the bounds change, so handlers run by the last resize find no drag in
        // progress.
        tracking_ = {};
        // When a control holds the capture, the backend's capture still serves it and must stay.
        if (!capture_) Backend().ReleaseCapture();
    }
    control->SetBoundsRect(r);
}
