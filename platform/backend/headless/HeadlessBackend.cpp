/*
 * Keeps windows, input, cursors, clipboard and sound in memory, with no display behind them. The
 * Inject methods update the simulated keys, pointer or windows and queue events, which
 * DispatchPendingInput later hands to the sink in order. Drawing goes into a pixel buffer per
 * window, and presents and sounds are recorded so that they can be inspected. The lock mutex_ is
 * taken around changes to the queue and the key sets, and released before the sink is called.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace {

// The variable exists for its initializer, which registers the factory during static
// initialization; the backend itself is made when the factory is called.
const bool registered = [] {
    RegisterBackend("headless", [] { return std::make_unique<THeadlessBackend>(); });
    return true;
}();

// Fills the common fields; callers set the others, and Queue sets the time.
TBackendEvent Event(TBackendEventKind kind, TBackendWindow window, Integer x = 0, Integer y = 0, Integer width = 0,
                    Integer height = 0)
{
    TBackendEvent event;
    event.Kind = kind;
    event.Window = window;
    event.X = x;
    event.Y = y;
    event.Width = width;
    event.Height = height;
    return event;
}

bool IsToggleKey(Word key)
{
    return key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL;
}

bool IsWave(const std::vector<Byte>& data)
{
    // A RIFF header has its tag at 0, a size at 4, which is not checked here, and the form type at
    // 8. Testing for 12 bytes first keeps both comparisons inside the data.
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
           std::memcmp(data.data() + 8, "WAVE", 4) == 0;
}

}  // namespace

// Null when the backend in use is another one.
THeadlessBackend* HeadlessBackend()
{
    return dynamic_cast<THeadlessBackend*>(&Backend());
}

// Starts with a single primary monitor whose work area is 40 pixels shorter than its bounds, so a
// maximized window can be told from one that fills the screen.
THeadlessBackend::THeadlessBackend()
{
    TMonitorInfo monitor;
    monitor.Bounds = {0, 0, 1920, 1080};
    monitor.WorkArea = {0, 0, 1920, 1040};
    monitor.Primary = true;
    monitors_.push_back(monitor);
}

// ---- Injection -----------------------------------------------------------------------------------

void THeadlessBackend::Queue(TBackendEvent Event)
{
    // The time is that of queueing, not of delivery.
    Event.Time = Clock().Milliseconds();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(Event));
    }
    // Called after the lock is released, so a loop that wakes at once does not have to wait for
    // it.
    EventLoop().Wake();
}

// Takes no lock of its own; MouseEvent calls it with mutex_ held. Mouse buttons count as keys
// here, and a left or right variant of a modifier key is enough to set its flag.
Cardinal THeadlessBackend::Modifiers() const
{
    auto down = [this](Word key) { return keysDown_.count(key) != 0; };
    Cardinal modifiers = 0;
    if (down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT)) modifiers |= bmShift;
    if (down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL)) modifiers |= bmCtrl;
    if (down(VK_MENU) || down(VK_LMENU) || down(VK_RMENU)) modifiers |= bmAlt;
    if (down(VK_LBUTTON)) modifiers |= bmLeft;
    if (down(VK_RBUTTON)) modifiers |= bmRight;
    if (down(VK_MBUTTON)) modifiers |= bmMiddle;
    return modifiers;
}

void THeadlessBackend::SetKey(Word VirtualKey, bool Down)
{
    std::lock_guard lock(mutex_);
    if (Down) {
        // Only a press that was not already down flips a toggle key, so repeats have no effect.
        // Caps Lock down enters it in toggled_, a repeated down changes nothing, and after a
        // release the next down erases it again.
        if (keysDown_.insert(VirtualKey).second && IsToggleKey(VirtualKey) && !toggled_.erase(VirtualKey))
            toggled_.insert(VirtualKey);
    } else {
        keysDown_.erase(VirtualKey);
    }
}

// X and Y are relative to Window, but a window holding the capture gets the event in its own
// coordinates. With Window at (100, 50), the point (10, 5) is (110, 55) on screen; a capturing
// window at (80, 40) receives (30, 15).
void THeadlessBackend::MouseEvent(TBackendEventKind Kind, TBackendWindow Window, Integer X, Integer Y,
                                  TBackendMouseButton Button, Integer WheelDelta)
{
    const TBackendRect bounds = WindowBounds(Window);
    const TBackendPoint screen{bounds.Left + X, bounds.Top + Y};
    // Done before Modifiers is read below, so a press includes its own button and a release no
    // longer does.
    if (Kind == TBackendEventKind::MouseDown || Kind == TBackendEventKind::MouseUp)
        SetKey(MouseButtonKey(Button), Kind == TBackendEventKind::MouseDown);
    const TBackendWindow target = capture_ ? capture_ : Window;
    // While the mouse is captured, no window is entered or left and mouseWindow_ stays as it was.
    if (!capture_ && Window != mouseWindow_) {
        if (mouseWindow_) Queue(Event(TBackendEventKind::MouseLeave, mouseWindow_));
        Queue(Event(TBackendEventKind::MouseEnter, Window));
        mouseWindow_ = Window;
    }
    const TBackendRect targetBounds = WindowBounds(target);
    TBackendEvent event = Event(Kind, target, screen.X - targetBounds.Left, screen.Y - targetBounds.Top);
    event.Button = Button;
    event.WheelDelta = WheelDelta;
    {
        std::lock_guard lock(mutex_);
        cursorPos_ = screen;
        event.Modifiers = Modifiers();
    }
    Queue(event);
}

void THeadlessBackend::InjectMouseMove(TBackendWindow Window, Integer X, Integer Y)
{
    MouseEvent(TBackendEventKind::MouseMove, Window, X, Y);
}

void THeadlessBackend::InjectMouseDown(TBackendWindow Window, TBackendMouseButton Button, Integer X, Integer Y)
{
    MouseEvent(TBackendEventKind::MouseDown, Window, X, Y, Button);
}

void THeadlessBackend::InjectMouseUp(TBackendWindow Window, TBackendMouseButton Button, Integer X, Integer Y)
{
    MouseEvent(TBackendEventKind::MouseUp, Window, X, Y, Button);
}

void THeadlessBackend::InjectClick(TBackendWindow Window, Integer X, Integer Y, TBackendMouseButton Button)
{
    InjectMouseMove(Window, X, Y);
    InjectMouseDown(Window, Button, X, Y);
    InjectMouseUp(Window, Button, X, Y);
}

void THeadlessBackend::InjectWheel(TBackendWindow Window, Integer Delta, Integer X, Integer Y)
{
    // The button is only a filler: a wheel event changes no key state.
    MouseEvent(TBackendEventKind::MouseWheel, Window, X, Y, TBackendMouseButton::Left, Delta);
}

void THeadlessBackend::InjectMouseLeave(TBackendWindow Window)
{
    // Ignored unless the pointer is in this window. Afterwards the next mouse event there queues a
    // MouseEnter again.
    if (mouseWindow_ != Window) return;
    mouseWindow_ = 0;
    Queue(Event(TBackendEventKind::MouseLeave, Window));
}

void THeadlessBackend::InjectKeyDown(Word VirtualKey, bool Repeat)
{
    // The key is entered before Modifiers is read, so pressing Shift already carries bmShift;
    // InjectKeyUp removes it first, so its release does not. Both events go to the active window.
    SetKey(VirtualKey, true);
    TBackendEvent event = Event(TBackendEventKind::KeyDown, active_);
    event.Key = VirtualKey;
    event.Repeat = Repeat;
    event.Modifiers = Modifiers();
    Queue(event);
}

void THeadlessBackend::InjectKeyUp(Word VirtualKey)
{
    SetKey(VirtualKey, false);
    TBackendEvent event = Event(TBackendEventKind::KeyUp, active_);
    event.Key = VirtualKey;
    event.Modifiers = Modifiers();
    Queue(event);
}

// Holds the modifiers around one press of the key. With bmShift and bmCtrl the queue receives
// Shift down, Ctrl down, key down, key up, Shift up, Ctrl up. Flags other than Shift, Ctrl and Alt
// are ignored.
void THeadlessBackend::InjectKey(Word VirtualKey, Cardinal Modifiers)
{
    const std::pair<Cardinal, Word> keys[] = {{bmShift, VK_SHIFT}, {bmCtrl, VK_CONTROL}, {bmAlt, VK_MENU}};
    for (const auto& [flag, key] : keys)
        if (Modifiers & flag) InjectKeyDown(key);
    InjectKeyDown(VirtualKey);
    InjectKeyUp(VirtualKey);
    for (const auto& [flag, key] : keys)
        if (Modifiers & flag) InjectKeyUp(key);
}

// Queues the text alone, with no key events and no change to the keys held down.
void THeadlessBackend::InjectText(const AnsiString& Text)
{
    TBackendEvent event = Event(TBackendEventKind::Text, active_);
    event.Text = UTF8Decode(Text);
    event.Modifiers = Modifiers();
    Queue(event);
}

void THeadlessBackend::InjectComposition(const AnsiString& Text, Integer Cursor)
{
    TBackendEvent event = Event(TBackendEventKind::Composition, active_);
    event.Text = UTF8Decode(Text);
    // The cursor position within the composition travels in the X field.
    event.X = Cursor;
    Queue(event);
}

void THeadlessBackend::InjectDropFiles(const std::vector<AnsiString>& Files, const TBackendPoint* At)
{
    TBackendEvent event = Event(TBackendEventKind::DropFiles, active_);
    event.Files = Files;
    // HasPoint tells a drop at (0, 0) from one without a position.
    if (At) {
        event.HasPoint = true;
        event.X = At->X;
        event.Y = At->Y;
    }
    Queue(event);
}

void THeadlessBackend::InjectDropText(const AnsiString& Text, const TBackendPoint* At)
{
    TBackendEvent event = Event(TBackendEventKind::DropText, active_);
    event.Text = UTF8Decode(Text);
    if (At) {
        event.HasPoint = true;
        event.X = At->X;
        event.Y = At->Y;
    }
    Queue(event);
}

void THeadlessBackend::InjectClose(TBackendWindow Window)
{
    // The window itself stays until DestroyWindow is called.
    Queue(Event(TBackendEventKind::Close, Window));
}

void THeadlessBackend::InjectGone(TBackendWindow Window)
{
    Queue(Event(TBackendEventKind::Gone, Window));
}

void THeadlessBackend::InjectBounds(TBackendWindow Window, const TBackendRect& Bounds)
{
    TWindowRecord& record = Record(Window);
    // A copy, because record is a reference and Resize overwrites its bounds. Comparing with it
    // queues Moved, Resized, both or neither, as the change requires.
    const TBackendRect old = record.Bounds;
    Resize(record, Bounds);
    if (old.Left != Bounds.Left || old.Top != Bounds.Top)
        Queue(Event(TBackendEventKind::Moved, Window, Bounds.Left, Bounds.Top));
    if (old.Width != Bounds.Width || old.Height != Bounds.Height)
        Queue(Event(TBackendEventKind::Resized, Window, 0, 0, Bounds.Width, Bounds.Height));
}

// Makes the window active as it stands: unlike ActivateWindow, it neither checks nor raises it,
// and it queues Activated for the window itself.
void THeadlessBackend::InjectActivate(TBackendWindow Window)
{
    active_ = Window;
    Queue(Event(TBackendEventKind::Activated, Window));
}

void THeadlessBackend::InjectDeactivate(TBackendWindow Window)
{
    // Another active window stays active, though the event is queued either way.
    if (active_ == Window) active_ = 0;
    Queue(Event(TBackendEventKind::Deactivated, Window));
}

void THeadlessBackend::SetMonitors(std::vector<TMonitorInfo> Value)
{
    // SetWindowState takes the first monitor when it maximizes, so the list needs at least one by
    // then.
    monitors_ = std::move(Value);
}

bool THeadlessBackend::DispatchPendingInput()
{
    bool any = false;
    for (;;) {
        TBackendEvent event;
        {
            // Locked just to take one event. The sink can therefore queue more while it handles
            // this one, and those are delivered in the same call.
            std::lock_guard lock(mutex_);
            if (queue_.empty()) break;
            event = std::move(queue_.front());
            queue_.pop_front();
        }
        any = true;
        // A disabled window loses events of the kinds from KeyDown on in the order of the
        // enumeration, so that order matters here. Whether it is disabled counts at delivery, not
        // at injection. The count test keeps operator[] from creating a record for an unknown
        // window.
        const bool dropped = event.Window && windows_.count(event.Window) && !windows_[event.Window].Enabled &&
                             event.Kind >= TBackendEventKind::KeyDown;
        if (sink_ && !dropped) sink_->BackendEvent(event);
    }
    return any;
}

// ---- Inspection ----------------------------------------------------------------------------------

const THeadlessBackend::TWindowRecord* THeadlessBackend::Window(TBackendWindow Window) const
{
    auto it = windows_.find(Window);
    return it == windows_.end() ? nullptr : &it->second;
}

std::vector<TBackendWindow> THeadlessBackend::Windows() const
{
    std::vector<TBackendWindow> result;
    for (const auto& [handle, record] : windows_) result.push_back(handle);
    return result;
}

std::vector<TBackendWindow> THeadlessBackend::StackingOrder() const
{
    std::vector<TBackendWindow> result;
    for (TBackendWindow window : stack_.Order()) {
        // at throws for a handle without a record; CreateWindow and DestroyWindow keep stack_ and
        // windows_ in step.
        if (windows_.at(window).Visible) result.push_back(window);
    }
    return result;
}

TColor THeadlessBackend::Pixel(TBackendWindow Window, Integer X, Integer Y) const
{
    const TWindowRecord* record = this->Window(Window);
    if (!record || X < 0 || Y < 0 || X >= record->Bounds.Width || Y >= record->Bounds.Height) return clNone;
    // Rows follow each other without padding, four bytes a pixel: in a window 100 wide, (3, 2)
    // begins at byte (200 + 3) * 4 = 812. The bytes are blue, green, red, hence the reversed order
    // below.
    const Byte* p = record->Pixels.data() + (static_cast<size_t>(Y) * record->Bounds.Width + X) * 4;
    return static_cast<TColor>(RGB(p[2], p[1], p[0]));
}

TCursor THeadlessBackend::CursorShape(TBackendCursor Cursor) const
{
    auto it = cursors_.find(Cursor);
    // An image cursor also has the shape crDefault, so the result does not tell it from an unknown
    // handle.
    return it == cursors_.end() ? crDefault : it->second.Shape;
}

// ---- Windows -------------------------------------------------------------------------------------

THeadlessBackend::TWindowRecord& THeadlessBackend::Record(TBackendWindow Window)
{
    auto it = windows_.find(Window);
    if (it == windows_.end()) throw Exception("Unknown window %d", {static_cast<Integer>(Window)});
    return it->second;
}

void THeadlessBackend::Resize(TWindowRecord& Record, const TBackendRect& Bounds)
{
    const bool sized = Record.Bounds.Width != Bounds.Width || Record.Bounds.Height != Bounds.Height;
    Record.Bounds = {Bounds.Left, Bounds.Top, std::max(Bounds.Width, 0), std::max(Bounds.Height, 0)};
    // A new size discards the drawing and starts with zero bytes, 20000 of them for 100 by 50; a
    // mere move keeps the pixels.
    if (sized) Record.Pixels.assign(static_cast<size_t>(Record.Bounds.Width) * Record.Bounds.Height * 4, 0);
}

TBackendWindow THeadlessBackend::CreateWindow(const TBackendWindowParams& Params)
{
    const TBackendWindow handle = nextWindow_++;
    TWindowRecord& record = windows_[handle];
    record.Params = Params;
    record.Topmost = Params.Topmost;
    Resize(record, Params.Bounds);
    // Taken from the record, where negative sizes have already become 0.
    record.NormalBounds = record.Bounds;
    // An owner counts only for a normal window and only while it exists; otherwise the stack is
    // given 0.
    const bool owned = Params.Kind == TBackendWindowKind::Normal && windows_.count(Params.Owner);
    stack_.Add(handle, Params.Kind, owned ? Params.Owner : 0, Params.Topmost);
    return handle;
}

void THeadlessBackend::DestroyWindow(TBackendWindow Window)
{
    windows_.erase(Window);
    stack_.Remove(Window);
    // No remembered handle for focus, capture or pointer may outlive the window, nor may its
    // queued events, which would otherwise still reach the sink.
    if (active_ == Window) active_ = 0;
    if (capture_ == Window) capture_ = 0;
    if (mouseWindow_ == Window) mouseWindow_ = 0;
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [Window](const TBackendEvent& e) { return e.Window == Window; });
}

void THeadlessBackend::SetWindowBounds(TBackendWindow Window, const TBackendRect& Bounds)
{
    TWindowRecord& record = Record(Window);
    Resize(record, Bounds);
    // Maximized or minimized bounds must not replace those to which the window returns. No event
    // is queued here, unlike in InjectBounds.
    if (record.State == TBackendWindowState::Normal) record.NormalBounds = record.Bounds;
}

TBackendRect THeadlessBackend::WindowBounds(TBackendWindow Window) const
{
    const TWindowRecord* record = this->Window(Window);
    return record ? record->Bounds : TBackendRect{};
}

void THeadlessBackend::SetWindowState(TBackendWindow Window, TBackendWindowState State)
{
    TWindowRecord& record = Record(Window);
    if (record.State == State) return;
    // Saved only when leaving the normal state, so going from maximized to minimized keeps the
    // older bounds. A window of 800 by 600 becomes 1920 by 1040 when maximized on the initial
    // monitor, and 800 by 600 again when restored.
    if (record.State == TBackendWindowState::Normal) record.NormalBounds = record.Bounds;
    record.State = State;
    TBackendEvent changed = Event(TBackendEventKind::StateChanged, Window);
    changed.State = State;
    Queue(changed);
    TBackendRect bounds = record.NormalBounds;
    if (State == TBackendWindowState::Maximized) bounds = monitors_.front().WorkArea;
    // A minimized window keeps its bounds and pixels, so StateChanged is its only event.
    if (State == TBackendWindowState::Minimized ||
        (bounds.Width == record.Bounds.Width && bounds.Height == record.Bounds.Height))
        return;
    Resize(record, bounds);
    Queue(Event(TBackendEventKind::Resized, Window, 0, 0, bounds.Width, bounds.Height));
}

TBackendWindowState THeadlessBackend::WindowState(TBackendWindow Window) const
{
    const TWindowRecord* record = this->Window(Window);
    return record ? record->State : TBackendWindowState::Normal;
}

void THeadlessBackend::ShowWindow(TBackendWindow Window, bool Visible, bool Activate)
{
    TWindowRecord& record = Record(Window);
    record.Visible = Visible;
    if (Visible) stack_.Raise(Window);
    // Windows of other kinds are shown without taking the activation. Here active_ changes without
    // an Activated event.
    if (Visible && Activate && record.Params.Kind == TBackendWindowKind::Normal) active_ = Window;
    if (!Visible && active_ == Window) active_ = 0;
}

bool THeadlessBackend::WindowVisible(TBackendWindow Window) const
{
    const TWindowRecord* record = this->Window(Window);
    return record && record->Visible;
}

void THeadlessBackend::SetWindowCaption(TBackendWindow Window, const AnsiString& Caption)
{
    Record(Window).Params.Caption = Caption;
}

void THeadlessBackend::SetWindowTopmost(TBackendWindow Window, bool Topmost)
{
    // The flag is kept in the record and in the stack, so both must be set.
    Record(Window).Topmost = Topmost;
    stack_.SetTopmost(Window, Topmost);
}

void THeadlessBackend::SetWindowEnabled(TBackendWindow Window, bool Enabled)
{
    Record(Window).Enabled = Enabled;
}

bool THeadlessBackend::WindowEnabled(TBackendWindow Window) const
{
    const TWindowRecord* record = this->Window(Window);
    return record && record->Enabled;
}

void THeadlessBackend::SetWindowModal(TBackendWindow Window, bool Modal)
{
    Record(Window).Modal = Modal;
    stack_.SetModal(Window, Modal, active_);
}

void THeadlessBackend::ActivateWindow(TBackendWindow Window)
{
    const TWindowRecord* record = this->Window(Window);
    if (!record || !record->Visible || record->Params.Kind != TBackendWindowKind::Normal) return;
    stack_.Raise(Window);
    // A disabled window passes the activation on to the topmost visible modal window, for example
    // the dialog in front of it, and that one is told by an event. Without such a window it
    // becomes active itself.
    const TBackendWindow modal =
        record->Enabled ? 0 : stack_.TopModal([this](TBackendWindow w) { return WindowVisible(w); });
    active_ = modal ? modal : Window;
    if (modal) Queue(Event(TBackendEventKind::Activated, modal));
}

// Gives direct access to the window's own pixels, without a copy; the pointer holds until the
// window is resized or destroyed. The last value is the length of a row in bytes. An unknown
// window or one without area gives an empty surface.
TSurfacePixels THeadlessBackend::Surface(TBackendWindow Window)
{
    auto it = windows_.find(Window);
    if (it == windows_.end() || it->second.Pixels.empty()) return {};
    TWindowRecord& record = it->second;
    return {record.Pixels.data(), record.Bounds.Width, record.Bounds.Height, record.Bounds.Width * 4};
}

// Copies nothing, since Pixel reads the same buffer that was drawn into; only the call and its
// area are recorded.
void THeadlessBackend::Present(TBackendWindow Window, const TBackendRect& Area)
{
    TWindowRecord& record = Record(Window);
    ++record.PresentCount;
    record.LastPresented = Area;
}

// ---- Cursors, keyboard, clipboard, sound ---------------------------------------------------------

TBackendCursor THeadlessBackend::CreateStandardCursor(TCursor Shape)
{
    const TBackendCursor handle = nextCursor_++;
    cursors_[handle].Shape = Shape;
    return handle;
}

TBackendCursor THeadlessBackend::CreateImageCursor(const TBackendImage& Image, const TBackendPoint& HotSpot)
{
    const TBackendCursor handle = nextCursor_++;
    cursors_[handle] = {crDefault, Image, HotSpot};
    return handle;
}

void THeadlessBackend::DestroyCursor(TBackendCursor Cursor)
{
    cursors_.erase(Cursor);
    if (cursor_ == Cursor) cursor_ = 0;
}

bool THeadlessBackend::KeyPressed(Word VirtualKey) const
{
    std::lock_guard lock(mutex_);
    // Mouse buttons are found here too, as MouseEvent enters them as keys.
    return keysDown_.count(VirtualKey) != 0;
}

bool THeadlessBackend::KeyToggled(Word VirtualKey) const
{
    std::lock_guard lock(mutex_);
    return toggled_.count(VirtualKey) != 0;
}

void THeadlessBackend::SetTextInputRect(TBackendWindow Window, const TBackendRect& Rect)
{
    textInputWindow_ = Window;
    textInputRect_ = Rect;
}

void THeadlessBackend::SetClipboardText(const AnsiString& Text)
{
    // Kept apart from the text, so an empty text still counts as present.
    hasText_ = true;
    clipboardText_ = Text;
}

void THeadlessBackend::ClearClipboard()
{
    hasText_ = false;
    clipboardText_.clear();
    clipboardImage_ = {};
}

bool THeadlessBackend::PlayWave(const std::vector<Byte>& WaveFile, TSoundMode Mode)
{
    // Cleared first, so even a sound that is refused ends the loop before it.
    looping_ = false;
    if (!soundOutput_ || !IsWave(WaveFile)) return false;
    // sounds_ and modes_ grow together, so the same index gives a sound and its mode.
    sounds_.push_back(WaveFile);
    modes_.push_back(Mode);
    looping_ = Mode == TSoundMode::Loop;
    return true;
}

void THeadlessBackend::StopSound()
{
    // Counts every call, whether or not a sound was looping.
    ++stops_;
    looping_ = false;
}
