/*
 * Implements the "sdl" desktop backend: the ui draws into a pixel buffer that each window record
 * owns, and Present converts the changed part into SDL's window surface. Windows are found by
 * SDL's own window id, and calls with an unknown id do nothing or return an empty value. Stacking
 * is kept twice, in stack_ and on the display, and Raise carries the order from the first to the
 * second. Showing, activation and modality all pass through it and share active_, while capture_
 * and pointer_ decide where mouse events go. CreateSdlBackend must have started SDL's video before
 * a TSdlBackend is constructed.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/backend/sdl/SdlBackendImpl.h"
#include "platform/backend/sdl/SdlCursors.h"
#include "platform/backend/sdl/SdlDisplayLost.h"
#include "platform/backend/sdl/SdlKeys.h"
#include "platform/backend/sdl/SdlStacking.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The pixel layouts of the interface in SDL's terms: bytes blue, green, red, unused or alpha.
constexpr Uint32 SurfaceFormat = SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_BGRX8888;
// Images differ from surfaces in that their fourth byte is alpha. Both constants depend on the
// byte order because SDL names these formats by the packed 32-bit value, while the interface fixes
// the order of the bytes in memory.
constexpr Uint32 ImageFormat = SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_BGRA8888;

void SetHints()
{
    // SIGINT and SIGTERM keep the handling the program gives them instead of turning into SDL quit
    // events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the last window does not produce a quit event, so the end of the program stays the
    // ui's decision.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click into an inactive window is a click, as the user expects of a desktop program.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL's video holds the screen saver off unless told otherwise, which suits games but not a
    // desktop program.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Keeps a compositing window manager working as usual; by default SDL asks it to step aside
    // for its windows.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

// Window surfaces go straight to the display where the video driver can do that, not through a texture of
// a 3D renderer: the pictures are drawn in memory anyway.
void PreferPlainSurfaces()
{
    // The driver has a name only after SDL_InitSubSystem, and the hint must be set before the
    // first window surface is made, so this runs between the two.
    const AnsiString driver = SDL_GetCurrentVideoDriver();
    const bool plain = driver == "x11" || driver == "offscreen" || driver == "dummy";
    if (plain) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

Uint32 WindowFlags(const TBackendWindowParams& Params)
{
    // Windows start hidden so that nothing appears before ShowWindow, which also presents the
    // picture drawn until then.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (Params.Kind == TBackendWindowKind::Popup) {
        // A popup ignores Resizable and Decorated, and it stays on top even when Topmost is false.
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
    } else {
        if (Params.Resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (!Params.Decorated) flags |= SDL_WINDOW_BORDERLESS;
    }
    if (Params.Topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

// SDL's windows are one pixel at least.
int WindowExtent(Integer Value)
{
    // Only the size given to SDL is raised: a window of 0 x 20 becomes 1 x 20 there, while its
    // Bounds keep the 0 and its pixel buffer is empty.
    return std::max(Value, 1);
}

// Rectangles that do not meet give an all-zero result, which PresentArea recognises with
// SDL_RectEmpty.
SDL_Rect Intersect(const SDL_Rect& A, const SDL_Rect& B)
{
    SDL_Rect result{};
    if (!SDL_IntersectRect(&A, &B, &result)) return {};
    return result;
}

TBackendRect RectOf(const SDL_Rect& Rect)
{
    return {Rect.x, Rect.y, Rect.w, Rect.h};
}

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* Name)
{
    const char* value = std::getenv(Name);
    return value && *value;
}

// The program's desktop: says in one line why there is none.
std::unique_ptr<IBackend> CreateDesktopBackend()
{
    // SDL reads this variable itself. Whoever names a driver gets it without the display checks,
    // so "offscreen" or "dummy" is accepted when chosen but refused below when SDL merely fell
    // back to it.
    const bool chosenDriver = EnvironmentSet("SDL_VIDEODRIVER");
    if (!chosenDriver && !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY"))
        throw ENoDisplay("no display: neither DISPLAY nor WAYLAND_DISPLAY is set (ZV_BACKEND=headless runs without one)");
    std::unique_ptr<IBackend> backend = CreateSdlBackend();
    if (!backend) throw ENoDisplay("no display: the video driver cannot start: %s", {AnsiString(SDL_GetError())});
    // SDL falls back to a driver without a screen when it reaches no display.
    const AnsiString driver = SDL_GetCurrentVideoDriver();
    if (!chosenDriver && (driver == "offscreen" || driver == "dummy"))
        throw ENoDisplay("no display: cannot connect to the display that DISPLAY or WAYLAND_DISPLAY names");
    return backend;
}

// The constant exists for its initialiser, which registers the factory during static
// initialisation. No display is touched until the factory is called.
const bool registered = [] {
    RegisterBackend("sdl", CreateDesktopBackend);
    return true;
}();

}  // namespace

// The order matters: SDL reads some hints while it starts, and the driver's name is known only
// afterwards. A null result means the video did not start, and SDL_GetError still holds the reason
// for the caller.
std::unique_ptr<IBackend> CreateSdlBackend()
{
    SetHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    PreferPlainSurfaces();
    WatchForDisplayLoss();
    return std::make_unique<TSdlBackend>();
}

// From here on SDL delivers committed text and input method compositions as events, besides the
// plain key presses.
TSdlBackend::TSdlBackend()
{
    SDL_StartTextInput();
}

TSdlBackend::~TSdlBackend()
{
    for (auto& [id, window] : windows_) SDL_DestroyWindow(window.Handle);
    // Hidden cursors have a null handle here, which SDL_FreeCursor ignores.
    for (auto& [id, shape] : cursors_) SDL_FreeCursor(shape.Cursor);
}

// Any earlier picture is lost, since the buffer is refilled with zeros at four bytes per pixel:
// 200 x 100 gives 80,000 bytes. Negative sizes count as 0, and the cast to size_t comes first so
// that the product is not computed in int.
void TSdlBackend::TWindow::SetSize(Integer Width, Integer Height)
{
    Bounds.Width = Width;
    Bounds.Height = Height;
    Pixels.assign(static_cast<size_t>(std::max(Width, 0)) * std::max(Height, 0) * 4, 0);
}

TSdlBackend::TWindow* TSdlBackend::Find(TBackendWindow Window)
{
    auto it = windows_.find(Window);
    return it == windows_.end() ? nullptr : &it->second;
}

const TSdlBackend::TWindow* TSdlBackend::Find(TBackendWindow Window) const
{
    auto it = windows_.find(Window);
    return it == windows_.end() ? nullptr : &it->second;
}

TBackendWindow TSdlBackend::CreateWindow(const TBackendWindowParams& Params)
{
    const TBackendRect& b = Params.Bounds;
    SDL_Window* handle = SDL_CreateWindow(Params.Caption.c_str(), b.Left, b.Top, WindowExtent(b.Width),
                                          WindowExtent(b.Height), WindowFlags(Params));
    if (!handle) throw EOutOfResources("Cannot create a window: %s", {AnsiString(SDL_GetError())});
    // Using SDL's id as the backend's id lets a window that SDL reports be looked up directly, as
    // SetTextInputRect does with the keyboard window.
    const TBackendWindow id = SDL_GetWindowID(handle);
    TWindow& window = windows_[id];
    window.Handle = handle;
    window.Kind = Params.Kind;
    window.Bounds = b;
    window.SetSize(b.Width, b.Height);
    // Only normal windows get an owner. An id that is no longer known turns into 0, so the stack
    // never receives an owner that does not exist.
    const TWindow* owner = Params.Kind == TBackendWindowKind::Normal ? Find(Params.Owner) : nullptr;
    if (owner) SDL_SetWindowModalFor(handle, owner->Handle);
    stack_.Add(id, Params.Kind, owner ? Params.Owner : 0, Params.Topmost);
    wakeup_.WindowCreated(handle);
    return id;
}

void TSdlBackend::DestroyWindow(TBackendWindow Window)
{
    TWindow* window = Find(Window);
    if (!window) return;
    // This must come before the clearing of pending_: releasing the capture reports the pointer
    // and can queue events, and those for this window have to go with the rest.
    if (capture_ == Window) ReleaseCapture();
    if (active_ == Window) active_ = 0;
    if (pointer_ == Window) pointer_ = 0;
    if (reportedPointer_ == Window) reportedPointer_ = 0;
    stack_.Remove(Window);
    std::erase_if(pending_, [Window](const TBackendEvent& e) { return e.Window == Window; });
    SDL_DestroyWindow(window->Handle);
    windows_.erase(Window);
}

// SDL is asked only for what changed. A pure move, say from 10,10 to 30,10 at the same size, keeps
// the pixels, while a change of size clears them and the window has to be painted again.
void TSdlBackend::SetWindowBounds(TBackendWindow Window, const TBackendRect& Bounds)
{
    TWindow* window = Find(Window);
    if (!window) return;
    const TBackendRect old = window->Bounds;
    window->Bounds = Bounds;
    if (Bounds.Width != old.Width || Bounds.Height != old.Height) {
        window->SetSize(Bounds.Width, Bounds.Height);
        SDL_SetWindowSize(window->Handle, WindowExtent(Bounds.Width), WindowExtent(Bounds.Height));
    }
    if (Bounds.Left != old.Left || Bounds.Top != old.Top)
        SDL_SetWindowPosition(window->Handle, Bounds.Left, Bounds.Top);
}

TBackendRect TSdlBackend::WindowBounds(TBackendWindow Window) const
{
    const TWindow* window = Find(Window);
    return window ? window->Bounds : TBackendRect{};
}

void TSdlBackend::SetWindowState(TBackendWindow Window, TBackendWindowState State)
{
    TWindow* window = Find(Window);
    if (!window || window->State == State) return;
    window->State = State;
    // For a hidden window the state is only remembered; ShowWindow applies it when the window
    // appears.
    if (window->Visible) ApplyState(*window);
}

void TSdlBackend::ApplyState(TWindow& Window)
{
    switch (Window.State) {
        case TBackendWindowState::Minimized:
            SDL_MinimizeWindow(Window.Handle);
            break;
        case TBackendWindowState::Maximized:
            SDL_MaximizeWindow(Window.Handle);
            break;
        case TBackendWindowState::Normal:
            SDL_RestoreWindow(Window.Handle);
            break;
    }
}

TBackendWindowState TSdlBackend::WindowState(TBackendWindow Window) const
{
    const TWindow* window = Find(Window);
    return window ? window->State : TBackendWindowState::Normal;
}

void TSdlBackend::ShowWindow(TBackendWindow Window, bool Visible, bool Activate)
{
    TWindow* window = Find(Window);
    // A window that is already shown can still be activated by a second call; otherwise a repeated
    // call changes nothing.
    if (!window || window->Visible == Visible) {
        if (window && Visible && Activate) ActivateWindow(Window);
        return;
    }
    window->Visible = Visible;
    if (!Visible) {
        // A hidden window must not go on receiving the mouse.
        if (capture_ == Window) ReleaseCapture();
        SDL_HideWindow(window->Handle);
        return;
    }
    // Recorded at the first showing only, as Shown stays true from then on. The lower limit of 1
    // keeps the time from being 0 even in SDL's first millisecond.
    if (window->Kind == TBackendWindowKind::Normal && !window->Shown) window->PlacedAt = std::max<Uint64>(SDL_GetTicks64(), 1);
    window->Shown = true;
    SDL_ShowWindow(window->Handle);
    if (window->State != TBackendWindowState::Normal) ApplyState(*window);
    // PresentArea skips hidden windows, so whatever was drawn before now has not reached the
    // display. Visible must already be true for this call to do anything.
    PresentAll(*window);
    if (window->Kind == TBackendWindowKind::Normal) return Activate ? ActivateWindow(Window) : Raise(Window);
    Raise(Window);
    // Without a window manager X11 gives a new window the keyboard; it goes back where it was.
    if (const TWindow* active = Find(active_)) SDL_SetWindowInputFocus(active->Handle);
}

bool TSdlBackend::WindowVisible(TBackendWindow Window) const
{
    const TWindow* window = Find(Window);
    return window && window->Visible;
}

void TSdlBackend::SetWindowCaption(TBackendWindow Window, const AnsiString& Caption)
{
    if (TWindow* window = Find(Window)) SDL_SetWindowTitle(window->Handle, Caption.c_str());
}

void TSdlBackend::SetWindowTopmost(TBackendWindow Window, bool Topmost)
{
    TWindow* window = Find(Window);
    if (!window) return;
    SDL_SetWindowAlwaysOnTop(window->Handle, Topmost ? SDL_TRUE : SDL_FALSE);
    // The stack needs the change as well, because later calls of Raise take their order from it
    // and not from SDL.
    stack_.SetTopmost(Window, Topmost);
}

// SDL is not told. The flag takes effect in ActivateWindow, which turns to the modal window when a
// disabled one is asked for.
void TSdlBackend::SetWindowEnabled(TBackendWindow Window, bool Enabled)
{
    if (TWindow* window = Find(Window)) window->Enabled = Enabled;
}

bool TSdlBackend::WindowEnabled(TBackendWindow Window) const
{
    const TWindow* window = Find(Window);
    return window && window->Enabled;
}

void TSdlBackend::SetWindowModal(TBackendWindow Window, bool Modal)
{
    TWindow* window = Find(Window);
    if (!window || window->Kind != TBackendWindowKind::Normal) return;
    // The active window at this moment is taken as the one the modal window was opened from, so
    // the call belongs before the modal window is activated.
    stack_.SetModal(Window, Modal, active_);
    // A window manager keeps it above the window it was opened from.
    if (const TWindow* owner = Find(active_); Modal && owner && Window != active_)
        SDL_SetWindowModalFor(window->Handle, owner->Handle);
    // Brings the changed order to the display; a hidden window gets its place when ShowWindow
    // raises it.
    if (window->Visible) Raise(Window);
}

void TSdlBackend::ActivateWindow(TBackendWindow Window)
{
    TWindow* window = Find(Window);
    if (!window || !window->Visible || window->Kind == TBackendWindowKind::Popup) return;
    // If main window 1 is disabled and dialog 2 is modal and visible, activating 1 yields modal =
    // 2 and the keyboard goes to 2. With no visible modal window the result is 0, and the disabled
    // window is activated after all.
    const TBackendWindow modal = window->Enabled ? 0 : TopModal();
    // Asks a window manager to activate it; without one the stacking below is all there is.
    if (!modal) SDL_RaiseWindow(window->Handle);
    Raise(Window);
    // Without a window manager raising alone leaves the keyboard where it was.
    SDL_SetWindowInputFocus(Find(modal ? modal : Window)->Handle);
    if (!modal) return;
    // The modal window keeps the keyboard; the ui, which asked for the other one, learns so.
    if (active_ == modal) Enqueue(NewEvent(TBackendEventKind::Activated, modal, SDL_GetTicks()));
    SetActive(modal);
    // The queued event comes from the backend and not from the display, so the loop has to be
    // woken to serve it.
    EventLoop().Wake();
}

// The stack answers with the windows to raise, in order. Raising them one by one leaves the last
// on top, and hidden ones are skipped. None of them takes the keyboard; that is left to
// ActivateWindow and ShowWindow.
void TSdlBackend::Raise(TBackendWindow Window)
{
    for (TBackendWindow id : stack_.Raise(Window)) {
        if (const TWindow* window = Find(id); window && window->Visible) RaiseWithoutActivating(window->Handle);
    }
}

TBackendWindow TSdlBackend::TopModal() const
{
    return stack_.TopModal([this](TBackendWindow Window) { return WindowVisible(Window); });
}

TSurfacePixels TSdlBackend::Surface(TBackendWindow Window)
{
    TWindow* window = Find(Window);
    if (!window || window->Pixels.empty()) return {};
    // The caller draws straight into the window's buffer, so the pointer holds only until the
    // window is resized or destroyed. Rows follow each other without padding: a width of 200 gives
    // a stride of 800 bytes.
    return {window->Pixels.data(), window->Bounds.Width, window->Bounds.Height, window->Bounds.Width * 4};
}

void TSdlBackend::Present(TBackendWindow Window, const TBackendRect& Area)
{
    if (TWindow* window = Find(Window)) PresentArea(*window, Area);
}

void TSdlBackend::PresentAll(TWindow& Window)
{
    PresentArea(Window, {0, 0, Window.Bounds.Width, Window.Bounds.Height});
}

// Copies one rectangle of the buffer to the display, converting to whatever pixel format SDL's
// surface has. Skipping a hidden window loses nothing, because ShowWindow presents it whole.
void TSdlBackend::PresentArea(TWindow& Window, const TBackendRect& Area)
{
    if (!Window.Visible || Window.Gone || Window.Pixels.empty() || DisplayLossSeen()) return;
    SDL_Surface* target = SDL_GetWindowSurface(Window.Handle);
    if (!target) return;
    const SDL_Rect pixels{0, 0, Window.Bounds.Width, Window.Bounds.Height};
    // The surface may differ in size from the buffer, so the area is cut to both. With a 200 x 100
    // buffer and a surface 195 wide, the area 190,90 of 30 x 30 shrinks to 190,90 of 5 x 10.
    const SDL_Rect area =
        Intersect(Intersect({Area.Left, Area.Top, Area.Width, Area.Height}, pixels), {0, 0, target->w, target->h});
    if (SDL_RectEmpty(&area) || SDL_LockSurface(target) != 0) return;
    const int stride = Window.Bounds.Width * 4;
    // For that area the source starts at 90 * 800 + 190 * 4 = 72,760 bytes. The destination uses
    // the surface's own pitch and pixel size, which need not match the buffer's.
    const Byte* source = Window.Pixels.data() + static_cast<size_t>(area.y) * stride + area.x * 4;
    Byte* destination = static_cast<Byte*>(target->pixels) + static_cast<size_t>(area.y) * target->pitch +
                        area.x * target->format->BytesPerPixel;
    SDL_ConvertPixels(area.w, area.h, SurfaceFormat, source, stride, target->format->format, destination,
                      target->pitch);
    SDL_UnlockSurface(target);
    SDL_UpdateWindowSurfaceRects(Window.Handle, &area, 1);
}

void TSdlBackend::SetCapture(TBackendWindow Window)
{
    // An unknown window leaves an existing capture as it is.
    if (!Find(Window)) return;
    capture_ = Window;
    // Fails when the pointer is over no window of the program; the events are routed here all the same.
    SDL_CaptureMouse(SDL_TRUE);
}

void TSdlBackend::ReleaseCapture()
{
    if (!capture_) return;
    // Cleared before ReportPointer, so that the pointer is reported as free again and not as still
    // held by the capturing window.
    capture_ = 0;
    SDL_CaptureMouse(SDL_FALSE);
    ReportPointer(pointer_);
    if (!pending_.empty()) EventLoop().Wake();
}

TBackendPoint TSdlBackend::CursorPos() const
{
    TBackendPoint position;
    SDL_GetGlobalMouseState(&position.X, &position.Y);
    return position;
}

void TSdlBackend::SetCursorPos(const TBackendPoint& Position)
{
    SDL_WarpMouseGlobal(Position.X, Position.Y);
}

// Ids are counted up and not reused, so the id of a destroyed cursor cannot come to mean a newer
// one.
TBackendCursor TSdlBackend::AddCursor(const TCursorShape& Shape)
{
    const TBackendCursor id = nextCursor_++;
    cursors_[id] = Shape;
    return id;
}

TBackendCursor TSdlBackend::CreateStandardCursor(TCursor Shape)
{
    const std::optional<SDL_SystemCursor> system = SystemCursorOf(Shape);
    // A shape without a system counterpart becomes a cursor that hides the pointer. If SDL fails
    // to create a system cursor, the entry is not hidden, and SetCursor shows the default instead.
    if (!system) return AddCursor({nullptr, true});
    return AddCursor({SDL_CreateSystemCursor(*system), false});
}

TBackendCursor TSdlBackend::CreateImageCursor(const TBackendImage& Image, const TBackendPoint& HotSpot)
{
    // The cursor is built from the raw bytes, so a buffer too short for its size would be read
    // past its end; 32 x 32 needs 4,096 bytes. An incomplete image still gets a valid id, with a
    // blank shape.
    const bool complete = !Image.Empty() && Image.Pixels.size() >= size_t(Image.Width) * Image.Height * 4;
    if (!complete) return AddCursor({});
    // SDL copies the pixels into the cursor; it only reads them here.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Byte*>(Image.Pixels.data()), Image.Width,
                                                              Image.Height, 32, Image.Width * 4, ImageFormat);
    SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, HotSpot.X, HotSpot.Y) : nullptr;
    SDL_FreeSurface(surface);
    return AddCursor({cursor, false});
}

void TSdlBackend::DestroyCursor(TBackendCursor Cursor)
{
    auto it = cursors_.find(Cursor);
    if (it == cursors_.end()) return;
    // Switches to the default first, so cursor_ does not keep an id that is gone and a hidden
    // pointer becomes visible again.
    if (cursor_ == Cursor) SetCursor(0);
    SDL_FreeCursor(it->second.Cursor);
    cursors_.erase(it);
}

void TSdlBackend::SetCursor(TBackendCursor Cursor)
{
    auto it = cursors_.find(Cursor);
    const TCursorShape shape = it == cursors_.end() ? TCursorShape{} : it->second;
    cursor_ = it == cursors_.end() ? 0 : Cursor;
    if (!shape.Hidden) SDL_SetCursor(shape.Cursor ? shape.Cursor : SDL_GetDefaultCursor());
    // Set on each call, because the cursor before this one may have hidden the pointer.
    SDL_ShowCursor(shape.Hidden ? SDL_DISABLE : SDL_ENABLE);
}

bool TSdlBackend::KeyPressed(Word VirtualKey) const
{
    // The state as of now, not as of the last events fetched; what this fetches waits in SDL's queue.
    SDL_PumpEvents();
    // Mouse buttons have virtual key codes too, but SDL's keyboard state does not contain them.
    if (const Uint32 mask = ButtonMaskOf(VirtualKey)) return SDL_GetGlobalMouseState(nullptr, nullptr) & mask;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const bool numLock = SDL_GetModState() & KMOD_NUM;
    for (int i = 0; i < count; ++i) {
        if (!state[i]) continue;
        const auto scancode = static_cast<SDL_Scancode>(i);
        // A held key matches by its general code or, in the next test, by the code for its side,
        // so a question in either form is answered. Num Lock is passed along because the meaning
        // of keypad keys depends on it.
        if (VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode), numLock) == VirtualKey) return true;
        if (SidedVirtualKeyOf(scancode) == VirtualKey) return true;
    }
    return false;
}

// Only the three lock keys have a toggle state here; any other key gives false.
bool TSdlBackend::KeyToggled(Word VirtualKey) const
{
    const SDL_Keymod modifiers = SDL_GetModState();
    switch (VirtualKey) {
        case VK_CAPITAL:
            return modifiers & KMOD_CAPS;
        case VK_NUMLOCK:
            return modifiers & KMOD_NUM;
        case VK_SCROLL:
            return modifiers & KMOD_SCROLL;
        default:
            return false;
    }
}

void TSdlBackend::SetTextInputRect(TBackendWindow Window, const TBackendRect& Rect)
{
    const TWindow* window = Find(Window);
    if (!window) return;
    // SDL takes the rectangle in the window that has the keyboard.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    // With the keyboard in none of the backend's windows, the given window is its own base and the
    // offsets below cancel out.
    const TWindow* keyboard = focus ? Find(SDL_GetWindowID(focus)) : nullptr;
    const TWindow* base = keyboard ? keyboard : window;
    // Moves the rectangle from its own window to the one with the keyboard, by way of the screen.
    // For a popup at 300,200 and a keyboard window at 100,50, the point 10,20 becomes 210,170.
    SDL_Rect rect{Rect.Left + window->Bounds.Left - base->Bounds.Left, Rect.Top + window->Bounds.Top - base->Bounds.Top,
                  Rect.Width, Rect.Height};
    SDL_SetTextInputRect(&rect);
}

bool TSdlBackend::HasClipboardText() const
{
    return SDL_HasClipboardText();
}

AnsiString TSdlBackend::ClipboardText() const
{
    char* text = SDL_GetClipboardText();
    AnsiString result = text ? text : "";
    // SDL allocates the text, so it is copied first and then released with SDL's own function.
    SDL_free(text);
    return result;
}

void TSdlBackend::SetClipboardText(const AnsiString& Text)
{
    // Text and image replace each other; without this, ClipboardImage would still offer the old
    // picture beside the new text.
    clipboardImage_ = {};
    SDL_SetClipboardText(Text.c_str());
}

void TSdlBackend::SetClipboardImage(const TBackendImage& Image)
{
    // The image lives in the program; the system clipboard is emptied so no older text stays beside it.
    SDL_SetClipboardText("");
    clipboardImage_ = Image;
}

void TSdlBackend::ClearClipboard()
{
    clipboardImage_ = {};
    SDL_SetClipboardText("");
}

std::vector<TMonitorInfo> TSdlBackend::Monitors() const
{
    std::vector<TMonitorInfo> monitors;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{}, usable{};
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        // The first display whose bounds can be read is marked primary, as the list is still empty
        // when it is tested. If display 0 fails, display 1 takes the mark. Where the usable area
        // is unknown, the full bounds stand in for it.
        monitors.push_back({RectOf(bounds), RectOf(usable), monitors.empty()});
    }
    return monitors;
}

// Asking for the descriptor also prepares the wait, so the loop has to call this before each wait
// and not keep the number from an earlier call.
int TSdlBackend::Descriptor() const
{
    wakeup_.PrepareWait();
    return wakeup_.Descriptor();
}
