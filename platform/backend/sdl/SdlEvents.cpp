// The input side of the SDL backend: SDL's events as the backend's events.

#include "platform/backend/sdl/SdlBackendImpl.h"
#include "platform/backend/sdl/SdlDisplayLost.h"
#include "platform/backend/sdl/SdlKeys.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The wheel delta of one full notch; parts of a notch scale with it.
constexpr float WheelNotch = 120;

// Result is written only when the answer is true. Other buttons, such as SDL_BUTTON_X1, give
// false, and the caller drops their events.
bool ButtonOf(Uint8 Button, TBackendMouseButton& Result)
{
    switch (Button) {
        case SDL_BUTTON_LEFT:
            Result = TBackendMouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            Result = TBackendMouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            Result = TBackendMouseButton::Middle;
            return true;
        default:
            return false;
    }
}

bool StateOf(Uint8 WindowEvent, TBackendWindowState& Result)
{
    switch (WindowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
            Result = TBackendWindowState::Minimized;
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            Result = TBackendWindowState::Maximized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            Result = TBackendWindowState::Normal;
            return true;
        default:
            return false;
    }
}

// The UTF-16 index of the character at Index of Text.
Integer WideIndexOf(const WideString& Text, Integer Index)
{
    size_t i = 0;
    for (Integer n = 0; n < Index && i < Text.size(); ++n) {
        // A high surrogate with a unit after it is one character of two units: in a text of one
        // such pair and a letter, Index 2 gives 3. A high surrogate at the very end counts as one
        // unit, which keeps the result within the text.
        const bool pair = Text[i] >= 0xD800 && Text[i] <= 0xDBFF && i + 1 < Text.size();
        i += pair ? 2 : 1;
    }
    return static_cast<Integer>(i);
}

}  // namespace

bool TSdlBackend::DispatchPendingInput()
{
    if (DisplayLossSeen()) return false;
    wakeup_.Pump();
    ServeProtocolErrors();
    bool any = false;
    // One event at a time: a handler may run a nested loop that dispatches the rest.
    for (;;) {
        // Queued events go first. One SDL event can yield several backend events, and these reach
        // the sink before the next SDL event is translated, which keeps the order.
        if (!pending_.empty()) {
            // Copied and removed before the sink is called: a nested dispatch inside the handler
            // would otherwise deliver the same event again.
            const TBackendEvent event = pending_.front();
            pending_.pop_front();
            any = true;
            if (sink_) sink_->BackendEvent(event);
            continue;
        }
        SDL_Event event;
        // SDL_PeepEvents does not gather new input by itself, so the loop ends once both queues
        // are used up; an error, reported as a negative number, ends it too.
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return any;
        any = true;
        Translate(event);
    }
}

void TSdlBackend::ServeProtocolErrors()
{
    for (const TXProtocolError& error : TakeProtocolErrors()) {
        const auto gone = std::ranges::find_if(windows_, [&error](const auto& Entry) {
            return WindowGone(error, Entry.second.Handle);
        });
        if (gone == windows_.end()) {
            ReportProtocolError(error);
            continue;
        }
        // A further error about a window already marked is dropped without a report. The entry
        // stays in windows_, so later errors still find it.
        if (std::exchange(gone->second.Gone, true)) continue;
        // Without its main window the program cannot go on: it ends as when the display is lost.
        const TForm* main = Application ? Application->MainForm() : nullptr;
        if (main && main->BackendWindow() == gone->first) DisplayLost();
        ReportProtocolError(error);
        // Only queued, so no handler of the ui runs, and none can change windows_, while this loop
        // goes over the errors.
        Enqueue(NewEvent(TBackendEventKind::Gone, gone->first, SDL_GetTicks()));
    }
}

void TSdlBackend::Translate(const SDL_Event& Event)
{
    switch (Event.type) {
        case SDL_WINDOWEVENT:
            WindowEvent(Event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            KeyEvent(Event.key);
            break;
        case SDL_TEXTINPUT:
            TextEvent(Event.text);
            break;
        case SDL_TEXTEDITING:
            EditingEvent(Event.edit);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseButtonEvent(Event.button);
            break;
        case SDL_MOUSEMOTION:
            MouseMotionEvent(Event.motion);
            break;
        case SDL_MOUSEWHEEL:
            MouseWheelEvent(Event.wheel);
            break;
        case SDL_DROPBEGIN:
            dropping_ = true;
            break;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            DropItem(Event.drop);
            break;
        case SDL_DROPCOMPLETE:
            DropComplete(Event.drop);
            break;
        case SDL_CLIPBOARDUPDATE:
            // Another program put text on the clipboard: the image that was there is gone.
            if (SDL_HasClipboardText()) clipboardImage_ = {};
            break;
        default:
            break;
    }
}

void TSdlBackend::WindowEvent(const SDL_WindowEvent& Event)
{
    const TBackendWindow id = Event.windowID;
    TWindow* window = Find(id);
    // The handlers called below count on this check: FocusEvent uses the result of its own Find
    // without testing it.
    if (!window) return;
    // Moved is only the starting kind. The other cases that reach Enqueue at the end overwrite it,
    // and those with nothing to queue return first.
    TBackendEvent event = NewEvent(TBackendEventKind::Moved, id, Event.timestamp);
    switch (Event.event) {
        case SDL_WINDOWEVENT_MOVED:
            if (Replaced(*window, Event.data1, Event.data2)) return;
            // A position that Bounds already holds is no news for the ui; sizes and states are
            // compared in the same way below.
            if (Event.data1 == window->Bounds.Left && Event.data2 == window->Bounds.Top) return;
            window->Bounds.Left = event.X = Event.data1;
            window->Bounds.Top = event.Y = Event.data2;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (Event.data1 == window->Bounds.Width && Event.data2 == window->Bounds.Height) return;
            // Bounds and pixels change before Resized is queued, so they already agree when the ui
            // hears of the new size.
            window->SetSize(Event.data1, Event.data2);
            event.Kind = TBackendEventKind::Resized;
            event.Width = Event.data1;
            event.Height = Event.data2;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            if (!StateOf(Event.event, event.State) || event.State == window->State) return;
            window->State = event.State;
            event.Kind = TBackendEventKind::StateChanged;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            PresentAll(*window);
            return;
        case SDL_WINDOWEVENT_CLOSE:
            // A disabled window ignores the close button of its frame, so the ui never gets a
            // Close for it from here.
            if (!window->Enabled) return;
            event.Kind = TBackendEventKind::Close;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            FocusEvent(id, Event.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            return;
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
            PointerEvent(id, Event.event == SDL_WINDOWEVENT_ENTER);
            return;
        default:
            return;
    }
    Enqueue(event);
}

// Some window managers place their frame at the position asked for the client, which moves the client by
// the frame's width and caption; stored placements would creep by that at every start.
bool TSdlBackend::Replaced(TWindow& Window, Integer X, Integer Y)
{
    constexpr Uint64 PlacingTime = 1000;  // ms after the first show; later moves are the user's
    // The exchange makes this a single check: the first move event clears PlacedAt whatever the
    // outcome, so the move caused by the correction below cannot start another one.
    const Uint64 shown = std::exchange(Window.PlacedAt, 0);
    if (shown == 0 || SDL_GetTicks64() - shown > PlacingTime) return false;
    if (X == Window.Bounds.Left && Y == Window.Bounds.Top) return false;
    int top = 0, left = 0;
    // With the frame known SDL places the client itself; else the frame goes where it leaves the client.
    const bool known = SDL_GetWindowBordersSize(Window.Handle, &top, &left, nullptr, nullptr) == 0 && (top || left);
    // Asked for 100, 100 and reported at 104, 124 with no border sizes known, dx is 4 and dy 24.
    // The new request is 96, 76, which the same shift turns into 100, 100. With the sizes known
    // both are 0 and the first request is repeated.
    const Integer dx = known ? 0 : X - Window.Bounds.Left;
    const Integer dy = known ? 0 : Y - Window.Bounds.Top;
    SDL_SetWindowPosition(Window.Handle, Window.Bounds.Left - dx, Window.Bounds.Top - dy);
    // The caller then leaves Bounds alone and queues nothing, so the move back is compared with
    // the position first asked for and the ui hears of neither.
    return true;
}

void TSdlBackend::FocusEvent(TBackendWindow Window, bool Gained)
{
    const TWindow* window = Find(Window);
    if (window->Kind == TBackendWindowKind::Popup) return;
    if (!Gained) {
        // When the keyboard went to another window of the program, that window's own event follows (a popup
        // leaves the active window as it is).
        SDL_Window* focus = SDL_GetKeyboardFocus();
        if (Window == active_ && !(focus && Find(SDL_GetWindowID(focus)))) SetActive(0);
        return;
    }
    // With no modal window shown, a disabled window falls through and becomes the active one all
    // the same.
    if (!window->Enabled) {
        // A window behind a modal dialog: the dialog comes to the front instead.
        if (const TBackendWindow modal = TopModal()) return ActivateWindow(modal);
    }
    SetActive(Window);
}

void TSdlBackend::SetActive(TBackendWindow Window)
{
    if (Window == active_) return;
    const TBackendWindow old = active_;
    // Changes at once while the events wait in the queue, so ActiveWindow() can already name the
    // new window when the ui handles the Deactivated of the old one. 0 stands for no window and
    // gets no event.
    active_ = Window;
    if (old) Enqueue(NewEvent(TBackendEventKind::Deactivated, old, SDL_GetTicks()));
    if (Window) Enqueue(NewEvent(TBackendEventKind::Activated, Window, SDL_GetTicks()));
}

void TSdlBackend::PointerEvent(TBackendWindow Window, bool Entered)
{
    if (Entered) {
        pointer_ = Window;
    } else if (pointer_ == Window) {
        // Reached only when the window left is still the current one. If the Enter of a second
        // window comes before the Leave of the first, pointer_ keeps the second.
        pointer_ = 0;
    }
    // The capture hides where the pointer goes until it ends.
    if (!capture_) ReportPointer(pointer_);
}

void TSdlBackend::ReportPointer(TBackendWindow Window)
{
    // Compared with what the ui was last told, not with the last movement: a pointer that left and
    // came back during a capture yields no events.
    if (Window == reportedPointer_) return;
    if (reportedPointer_) Enqueue(NewEvent(TBackendEventKind::MouseLeave, reportedPointer_, SDL_GetTicks()));
    if (Window) Enqueue(NewEvent(TBackendEventKind::MouseEnter, Window, SDL_GetTicks()));
    reportedPointer_ = Window;
}

TBackendWindow TSdlBackend::KeyboardTarget(TBackendWindow Window) const
{
    const TWindow* window = Find(Window);
    // A number that Find does not know also falls back to the active window. The result may be 0,
    // so callers look it up and test it again.
    return window && window->Kind == TBackendWindowKind::Normal ? Window : active_;
}

void TSdlBackend::KeyEvent(const SDL_KeyboardEvent& Event)
{
    const TBackendWindow target = KeyboardTarget(Event.windowID);
    const TWindow* window = Find(target);
    const Word key = VirtualKeyOf(Event.keysym.scancode, Event.keysym.sym, Event.keysym.mod & KMOD_NUM);
    if (!window || !window->Enabled || !key) return;
    const bool down = Event.type == SDL_KEYDOWN;
    // Kept for TextEvent, since SDL's text event carries neither modifiers nor key. Keys that were
    // turned away above do not change this state.
    keyModifiers_ = Event.keysym.mod;
    if (down) lastKey_ = Event.keysym.sym;
    TBackendEvent event =
        NewEvent(down ? TBackendEventKind::KeyDown : TBackendEventKind::KeyUp, target, Event.timestamp);
    event.Key = key;
    event.Repeat = down && Event.repeat;
    event.Modifiers = ModifiersOf(Event.keysym.mod, buttons_);
    Enqueue(event);
}

void TSdlBackend::TextEvent(const SDL_TextInputEvent& Event)
{
    const TBackendWindow target = KeyboardTarget(Event.windowID);
    const TWindow* window = Find(target);
    const WideString text = UTF8Decode(Event.text);
    // TypedText judges the text by the modifiers and key that KeyEvent saved, so the key event has
    // to be translated before the text it produces.
    if (!window || !window->Enabled || text.empty() || !TypedText(keyModifiers_, lastKey_, text)) return;
    TBackendEvent event = NewEvent(TBackendEventKind::Text, target, Event.timestamp);
    event.Text = text;
    event.Modifiers = ModifiersOf(keyModifiers_, buttons_);
    Enqueue(event);
}

void TSdlBackend::EditingEvent(const SDL_TextEditingEvent& Event)
{
    const TBackendWindow target = KeyboardTarget(Event.windowID);
    const TWindow* window = Find(target);
    // Unlike in TextEvent, an empty text is passed on, as it is how an input method takes its
    // composition back.
    if (!window || !window->Enabled) return;
    TBackendEvent event = NewEvent(TBackendEventKind::Composition, target, Event.timestamp);
    event.Text = UTF8Decode(Event.text);
    // SDL counts the cursor in characters.
    event.X = WideIndexOf(event.Text, Event.start);
    Enqueue(event);
}

bool TSdlBackend::MouseTarget(TBackendWindow Window, Integer X, Integer Y, TBackendEvent& Event) const
{
    // While a capture lasts its window gets the mouse events, whichever window SDL names.
    const TBackendWindow targetId = capture_ ? capture_ : Window;
    const TWindow* source = Find(Window);
    const TWindow* target = Find(targetId);
    // On false Event is left as it was and the caller drops it, so a disabled window swallows the
    // mouse input meant for it.
    if (!source || !target || !target->Enabled) return false;
    Event.Window = targetId;
    // From the source window's coordinates to the target's by way of the desktop: 10, 20 in a
    // window at 300, 200 becomes 210, 70 for a capturing window at 100, 150. Without a capture the
    // two offsets cancel out.
    Event.X = X + source->Bounds.Left - target->Bounds.Left;
    Event.Y = Y + source->Bounds.Top - target->Bounds.Top;
    Event.Modifiers = ModifiersOf(SDL_GetModState(), buttons_);
    return true;
}

void TSdlBackend::MouseButtonEvent(const SDL_MouseButtonEvent& Event)
{
    TBackendMouseButton button;
    if (!ButtonOf(Event.button, button)) return;
    const bool down = Event.type == SDL_MOUSEBUTTONDOWN;
    // As the window system reports it: the button pressed is held, the button released is not.
    buttons_ = down ? buttons_ | SDL_BUTTON(Event.button) : buttons_ & ~SDL_BUTTON(Event.button);
    TBackendEvent event =
        NewEvent(down ? TBackendEventKind::MouseDown : TBackendEventKind::MouseUp, 0, Event.timestamp);
    event.Button = button;
    // buttons_ has changed by now even if the event goes nowhere, so a release over a disabled
    // window is not remembered as a button still held. It also has to change before MouseTarget,
    // which puts it into the modifiers.
    if (MouseTarget(Event.windowID, Event.x, Event.y, event)) Enqueue(event);
}

void TSdlBackend::MouseMotionEvent(const SDL_MouseMotionEvent& Event)
{
    // Replaces the whole mask, so a press or release that never came as an event of its own is
    // made good by the next motion.
    buttons_ = Event.state;
    TBackendEvent event = NewEvent(TBackendEventKind::MouseMove, 0, Event.timestamp);
    if (MouseTarget(Event.windowID, Event.x, Event.y, event)) Enqueue(event);
}

void TSdlBackend::MouseWheelEvent(const SDL_MouseWheelEvent& Event)
{
    // The whole steps serve when there is no precise value.
    const float notches = Event.preciseY != 0 ? Event.preciseY : static_cast<float>(Event.y);
    const int sign = Event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    TBackendEvent event = NewEvent(TBackendEventKind::MouseWheel, 0, Event.timestamp);
    // One notch gives 120 and a quarter of a notch 30, with the sign turned when SDL marks the
    // direction as flipped. A step of 0.004 rounds to 0 and is dropped below.
    event.WheelDelta = sign * static_cast<Integer>(std::lround(notches * WheelNotch));
    if (event.WheelDelta != 0 && MouseTarget(Event.windowID, Event.mouseX, Event.mouseY, event)) Enqueue(event);
}

TBackendEvent TSdlBackend::NewEvent(TBackendEventKind Kind, TBackendWindow Window, Uint32 Timestamp) const
{
    TBackendEvent event;
    event.Kind = Kind;
    event.Window = Window;
    // SDL stamps events with its own milliseconds; the ui counts those of Clock().
    const UInt64 now = Clock().Milliseconds();
    // Unsigned arithmetic keeps the age right when SDL's 32-bit count wraps: at tick 5, a stamp of
    // 4294967290 is 11 ms old.
    const Uint32 age = SDL_GetTicks() - Timestamp;
    // With Clock() at 1000 and an age of 30 the time is 970. The minimum stops the unsigned result
    // from wrapping when the age exceeds what Clock() has counted.
    event.Time = now - std::min<UInt64>(age, now);
    return event;
}

void TSdlBackend::DropItem(const SDL_DropEvent& Event)
{
    if (Event.file) {
        if (Event.type == SDL_DROPFILE) dropFiles_.emplace_back(Event.file);
        else dropText_ += Event.file;
        // SDL leaves this string to the receiver of the event; both branches above have copied it.
        SDL_free(Event.file);
    }
    // Without an SDL_DROPBEGIN before it the item is a drop of its own and goes out at once.
    if (!dropping_) DropComplete(Event);
}

void TSdlBackend::DropComplete(const SDL_DropEvent& Event)
{
    dropping_ = false;
    TBackendEvent event = NewEvent(TBackendEventKind::DropFiles, Event.windowID, Event.timestamp);
    // Only on X11 does the pointer position tell where the drop went.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) {
        int x = 0, y = 0;
        // These are desktop coordinates, unlike the window coordinates of the mouse events.
        SDL_GetGlobalMouseState(&x, &y);
        event.HasPoint = true;
        event.X = x;
        event.Y = y;
    }
    if (!dropFiles_.empty()) {
        // The same event serves again for the text below, so a drop with both gives two events,
        // files first, with the same window, time and point.
        event.Files = std::move(dropFiles_);
        Enqueue(event);
    }
    if (!dropText_.empty()) {
        event.Kind = TBackendEventKind::DropText;
        // Enqueue stored a copy, so clearing the list here does not touch the files event already
        // queued.
        event.Files.clear();
        event.Text = UTF8Decode(dropText_);
        Enqueue(event);
    }
    // A vector that was moved from may hold anything, so both stores are emptied here for the next
    // drop.
    dropFiles_.clear();
    dropText_.clear();
}
