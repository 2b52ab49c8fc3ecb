#pragma once
// The interface between the user-interface layer and the thing that shows its windows: a real desktop or
// memory (tests). The layer draws every window itself into a surface the backend keeps per window and
// presents; the backend reports input and window changes as events, which the event loop fetches through
// the backend's input source.
//
// Coordinates are pixels. A backend window's bounds are its client area in screen coordinates; decoration
// drawn by a window manager lies outside them.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"
#include "platform/ui/Cursors.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class IInputSource;

// A backend's number for one of its windows; 0 is none.
using TBackendWindow = uintptr_t;
// A backend's number for a cursor it made; 0 is none.
using TBackendCursor = uintptr_t;

struct TBackendPoint {
    Integer X = 0;
    Integer Y = 0;
    bool operator==(const TBackendPoint&) const = default;
};

struct TBackendRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Width = 0;
    Integer Height = 0;
    bool operator==(const TBackendRect&) const = default;
};

// Pixels of a window: 32 bits each, bytes blue, green, red, unused; row 0 at the top. Valid until the
// window's size changes or the window is destroyed.
struct TSurfacePixels {
    Byte* Bits = nullptr;
    Integer Width = 0;
    Integer Height = 0;
    Integer Stride = 0;  // bytes from one row to the next
};

// An image handed to or taken from the backend: 32 bits per pixel as in TSurfacePixels, rows packed
// (Stride = 4 * Width), alpha in the fourth byte.
struct TBackendImage {
    Integer Width = 0;
    Integer Height = 0;
    std::vector<Byte> Pixels;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

enum class TBackendWindowKind {
    Normal,  // a top-level window with the window manager's decoration
    Popup,   // no decoration, stays on top, never takes activation (hints, menus, drop-down lists)
};

enum class TBackendWindowState { Normal, Minimized, Maximized };

// How a wave plays: once in the background, over and over until stopped, or once with PlayWave returning
// when it has ended (nothing else is served meanwhile).
enum class TSoundMode { Once, Loop, Wait };

struct TBackendWindowParams {
    TBackendWindowKind Kind = TBackendWindowKind::Normal;
    TBackendRect Bounds;
    AnsiString Caption;     // UTF-8
    bool Resizable = true;  // the user may resize it by its frame
    bool Decorated = true;  // normal windows: with a caption and frame from the window manager
    bool Topmost = false;
    // Normal windows: the window it belongs to (dialogs stay above it); 0 for none.
    TBackendWindow Owner = 0;
};

struct TMonitorInfo {
    TBackendRect Bounds;
    TBackendRect WorkArea;  // the bounds less task bars and panels
    bool Primary = false;
};

// Modifier keys and mouse buttons held when an input event happened.
enum TBackendModifier : Cardinal {
    bmShift = 0x01,
    bmCtrl = 0x02,
    bmAlt = 0x04,
    bmLeft = 0x08,
    bmRight = 0x10,
    bmMiddle = 0x20,
};

enum class TBackendMouseButton { Left, Right, Middle };

// The virtual-key code of a mouse button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON).
Word MouseButtonKey(TBackendMouseButton Button);

enum class TBackendEventKind {
    Close,         // the user asks to close the window
    Gone,          // another program destroyed the window: it shows nothing and takes no input any more
    Moved,         // X, Y: new screen position of the client area
    Resized,       // Width, Height: new client size; the surface was made anew and must be painted
    StateChanged,  // State
    Activated,     // the window became the active one (keyboard input goes to it)
    Deactivated,
    Exposed,     // the presented picture was lost in X, Y, Width, Height and must be presented again
    KeyDown,     // Key (VK_SHIFT, VK_CONTROL, VK_MENU for the modifier keys); Repeat when held down
    KeyUp,       // Key
    Text,        // Text: committed printable text, none while Ctrl or Alt is held (the ui derives
                 // control characters and Alt accelerators from the key events); while a composition
                 // runs, its result
    Composition,  // Text: the input method's composition string, X: its cursor (UTF-16 units); an empty
                  // Text ends the composition without a result
    MouseDown,   // Button, X, Y (client coordinates)
    MouseUp,     // Button, X, Y
    MouseMove,   // X, Y
    MouseWheel,  // WheelDelta (120 per notch, positive away from the user), X, Y
    MouseEnter,  // the pointer came over the window
    MouseLeave,  // the pointer left the window (not sent while the window has the capture)
    DropFiles,   // Files dropped from another program; X, Y: the pointer on the screen when HasPoint
    DropText,    // Text dropped from another program; X, Y as for DropFiles
};

struct TBackendEvent {
    TBackendEventKind Kind = TBackendEventKind::MouseMove;
    TBackendWindow Window = 0;
    UInt64 Time = 0;         // milliseconds of Clock() when it happened
    Cardinal Modifiers = 0;  // TBackendModifier flags at the time of the event
    Integer X = 0;
    Integer Y = 0;
    Integer Width = 0;
    Integer Height = 0;
    Word Key = 0;  // virtual-key code (VirtualKeys.h)
    bool Repeat = false;
    WideString Text;
    TBackendMouseButton Button = TBackendMouseButton::Left;
    Integer WheelDelta = 0;
    TBackendWindowState State = TBackendWindowState::Normal;
    std::vector<AnsiString> Files;  // DropFiles
    bool HasPoint = false;          // DropFiles, DropText: X and Y hold the pointer's screen position
};

// Where a backend delivers its events; the ui installs one.
class IBackendEventSink {
public:
    virtual void BackendEvent(const TBackendEvent& Event) = 0;

protected:
    ~IBackendEventSink() = default;
};

class IBackend {
public:
    virtual ~IBackend() = default;

    virtual AnsiString Name() const = 0;

    // Events are delivered to the sink only from the input source's DispatchPendingInput, on the
    // user-interface thread; the ui adds the source to the event loop.
    virtual void SetEventSink(IBackendEventSink* Sink) = 0;
    virtual IInputSource& InputSource() = 0;

    // Windows. A new window is hidden, enabled, in the normal state, and its surface has the bounds' size.
    virtual TBackendWindow CreateWindow(const TBackendWindowParams& Params) = 0;
    virtual void DestroyWindow(TBackendWindow Window) = 0;
    // A size change makes the surface anew (contents undefined) without a Resized event.
    virtual void SetWindowBounds(TBackendWindow Window, const TBackendRect& Bounds) = 0;
    virtual TBackendRect WindowBounds(TBackendWindow Window) const = 0;
    virtual void SetWindowState(TBackendWindow Window, TBackendWindowState State) = 0;
    virtual TBackendWindowState WindowState(TBackendWindow Window) const = 0;
    // Showing a window brings it to the front as far as the stacking order lets it (TWindowStack); with
    // Activate a normal window also becomes active; popups never become active.
    virtual void ShowWindow(TBackendWindow Window, bool Visible, bool Activate) = 0;
    virtual bool WindowVisible(TBackendWindow Window) const = 0;
    virtual void SetWindowCaption(TBackendWindow Window, const AnsiString& Caption) = 0;
    virtual void SetWindowTopmost(TBackendWindow Window, bool Topmost) = 0;
    // A disabled window takes no input (the windows behind a modal dialog); its events are dropped.
    virtual void SetWindowEnabled(TBackendWindow Window, bool Enabled) = 0;
    virtual bool WindowEnabled(TBackendWindow Window) const = 0;
    // A modal window stays above the other normal windows, below the topmost ones, and right above the window
    // active when it became modal, until it is no longer modal; a window manager is told that it belongs to
    // that window.
    virtual void SetWindowModal(TBackendWindow Window, bool Modal) = 0;
    // Brings a visible normal window to the front as far as the stacking order lets it and makes it active.
    // A disabled window behind a shown modal one comes forward, but the modal window stays active and the
    // backend reports it Activated.
    virtual void ActivateWindow(TBackendWindow Window) = 0;
    virtual TBackendWindow ActiveWindow() const = 0;

    // Painting: the ui draws into the surface and presents the area it changed.
    virtual TSurfacePixels Surface(TBackendWindow Window) = 0;
    virtual void Present(TBackendWindow Window, const TBackendRect& Area) = 0;

    // Mouse. While a window has the capture it gets every mouse event, wherever the pointer is.
    virtual void SetCapture(TBackendWindow Window) = 0;
    virtual void ReleaseCapture() = 0;
    virtual TBackendWindow Capture() const = 0;
    // Screen coordinates.
    virtual TBackendPoint CursorPos() const = 0;
    virtual void SetCursorPos(const TBackendPoint& Position) = 0;

    // Cursors: a standard shape (crArrow ... crSizeAll; crDefault is the arrow, crNone hides the pointer)
    // or an image with its hot spot. SetCursor(0) shows the arrow.
    virtual TBackendCursor CreateStandardCursor(TCursor Shape) = 0;
    virtual TBackendCursor CreateImageCursor(const TBackendImage& Image, const TBackendPoint& HotSpot) = 0;
    virtual void DestroyCursor(TBackendCursor Cursor) = 0;
    virtual void SetCursor(TBackendCursor Cursor) = 0;

    // Keyboard and mouse buttons (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON): the physical state now, not the
    // state of the events delivered so far.
    virtual bool KeyPressed(Word VirtualKey) const = 0;
    // Caps lock, num lock and scroll lock.
    virtual bool KeyToggled(Word VirtualKey) const = 0;
    // Where the input method shows its composition and candidates: Rect in the window's client coordinates.
    virtual void SetTextInputRect(TBackendWindow Window, const TBackendRect& Rect) = 0;

    // Clipboard: text (UTF-8) and one image.
    virtual bool HasClipboardText() const = 0;
    virtual AnsiString ClipboardText() const = 0;
    virtual void SetClipboardText(const AnsiString& Text) = 0;
    virtual bool HasClipboardImage() const = 0;
    virtual TBackendImage ClipboardImage() const = 0;
    virtual void SetClipboardImage(const TBackendImage& Image) = 0;
    virtual void ClearClipboard() = 0;

    // Screen: the primary monitor comes first.
    virtual std::vector<TMonitorInfo> Monitors() const = 0;

    // Sound: plays the bytes of a wave file (RIFF WAVE, PCM); a new sound stops the one playing.
    // Returns false when the data cannot be played or there is no output device.
    virtual bool PlayWave(const std::vector<Byte>& WaveFile, TSoundMode Mode) = 0;
    virtual void StopSound() = 0;
    // True while a sound is heard (a loop until it is stopped).
    virtual bool SoundPlaying() const = 0;
    // False when the system has no sound output device to play on.
    virtual bool HasSoundOutput() = 0;
    // The system's default warning sound.
    virtual void Beep() = 0;
};

// The stacking order of a backend's windows, bottom to top. A window brought to the front goes as high as
// these rules let it: popups above all other windows, topmost windows above the other normal windows, modal
// windows above the rest; a window stays right above its owner (and is at least as high a class of window),
// and owner and owned windows come to the front together. While modal, a window without an owner is owned
// by the window it was opened over.
class TWindowStack {
public:
    void Add(TBackendWindow Window, TBackendWindowKind Kind, TBackendWindow Owner, bool Topmost);
    // The windows that Window owned have no owner any more.
    void Remove(TBackendWindow Window);
    void SetTopmost(TBackendWindow Window, bool Topmost);
    // Over: the window it was opened over (0 for none).
    void SetModal(TBackendWindow Window, bool Modal, TBackendWindow Over = 0);
    // The highest modal window that Shown accepts; 0 for none.
    TBackendWindow TopModal(const std::function<bool(TBackendWindow)>& Shown) const;
    // Brings Window to the front; returns it, its owners and every window that stays above them, bottom to
    // top: the ones a backend raises in this order to show the new stacking.
    std::vector<TBackendWindow> Raise(TBackendWindow Window);
    const std::vector<TBackendWindow>& Order() const { return order_; }

private:
    struct TEntry {
        TBackendWindowKind Kind = TBackendWindowKind::Normal;
        TBackendWindow Owner = 0;
        bool Topmost = false;
        bool Modal = false;
        TBackendWindow Over = 0;  // while modal
    };
    // The owner, or the window it was opened over while modal.
    TBackendWindow OwnerOf(TBackendWindow Window) const;
    Integer Layer(TBackendWindow Window) const;
    void Restack();
    void Place(TBackendWindow Window, Integer Layer, std::vector<TBackendWindow>& Result) const;

    std::map<TBackendWindow, TEntry> entries_;
    std::vector<TBackendWindow> order_;
};

// A desktop backend finds no display; the message is one line starting with "no display: ".
ZV_EXCEPTION_CLASS(ENoDisplay, Exception);

// Backends register a factory by name; the program calls each backend library's registration function at
// start. The factory raises ENoDisplay or returns null when the backend cannot run.
using TBackendFactory = std::function<std::unique_ptr<IBackend>()>;
void RegisterBackend(const AnsiString& Name, const TBackendFactory& Factory);
bool BackendRegistered(const AnsiString& Name);

// The backend named by the environment variable ZV_BACKEND; else "sdl" when it is registered (the program),
// else "headless" (the tests): a program never falls back to the headless backend by itself. Raises
// ENoDisplay when the desktop has no display, Exception when the chosen backend is not registered or cannot
// run.
std::unique_ptr<IBackend> CreateDefaultBackend();

// The backend in use; made by CreateDefaultBackend on first use.
IBackend& Backend();
// Puts a backend in place (tests); null makes the next Backend() call choose again. The previous one is
// destroyed.
void SetBackend(std::unique_ptr<IBackend> Value);
bool BackendAssigned();

// The display went away for good (the X server ended): the program's last words. The handler runs once, on
// the thread that found out, with the backend unusable: it must not call the backend or paint, and it ends
// the process. Should it return, the backend ends the process with status 1.
using TDisplayLostHandler = std::function<void()>;
void SetDisplayLostHandler(TDisplayLostHandler Handler);
// Backends: runs the handler (once) and ends the process.
[[noreturn]] void DisplayLost();
