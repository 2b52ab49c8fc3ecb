#pragma once
// A backend without a display: windows are pixels in memory, input is injected by tests and delivered
// through the event loop like real input. Registered as "headless".

#include "platform/graphics/Color.h"
#include "platform/ui/Backend.h"
#include "platform/ui/EventLoop.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class THeadlessBackend : public IBackend, public IInputSource {
public:
    struct TWindowRecord {
        TBackendWindowParams Params;
        TBackendRect Bounds;
        TBackendRect NormalBounds;  // the bounds before maximising
        TBackendWindowState State = TBackendWindowState::Normal;
        bool Visible = false;
        bool Enabled = true;
        bool Topmost = false;
        bool Modal = false;
        std::vector<Byte> Pixels;
        Integer PresentCount = 0;
        TBackendRect LastPresented;
    };
    struct TCursorRecord {
        TCursor Shape = crDefault;  // crDefault for an image cursor
        TBackendImage Image;
        TBackendPoint HotSpot;
    };

    // One monitor of 1920 x 1080 with a panel of 40 pixels at the bottom.
    THeadlessBackend();

    // ---- Injection (on the user-interface thread; delivered when the loop next serves input) ----
    // Mouse positions are in the window's client coordinates.
    void InjectMouseMove(TBackendWindow Window, Integer X, Integer Y);
    void InjectMouseDown(TBackendWindow Window, TBackendMouseButton Button, Integer X, Integer Y);
    void InjectMouseUp(TBackendWindow Window, TBackendMouseButton Button, Integer X, Integer Y);
    // Move, press and release.
    void InjectClick(TBackendWindow Window, Integer X, Integer Y,
                     TBackendMouseButton Button = TBackendMouseButton::Left);
    void InjectWheel(TBackendWindow Window, Integer Delta, Integer X, Integer Y);
    // The pointer leaves the window for the desktop.
    void InjectMouseLeave(TBackendWindow Window);
    void InjectKeyDown(Word VirtualKey, bool Repeat = false);
    void InjectKeyUp(Word VirtualKey);
    // Press and release; with Shift, Ctrl or Alt held around it when given (bmShift...).
    void InjectKey(Word VirtualKey, Cardinal Modifiers = 0);
    // Committed text, UTF-8.
    void InjectText(const AnsiString& Text);
    // The input method's composition string (UTF-8) with its cursor (UTF-16 units); empty cancels it.
    // The composition's result comes as InjectText.
    void InjectComposition(const AnsiString& Text, Integer Cursor);
    // Drops from another program, at a screen point or (null) where the backend cannot tell.
    void InjectDropFiles(const std::vector<AnsiString>& Files, const TBackendPoint* At = nullptr);
    void InjectDropText(const AnsiString& Text, const TBackendPoint* At = nullptr);
    void InjectClose(TBackendWindow Window);
    // Another program destroyed the window.
    void InjectGone(TBackendWindow Window);
    // The user moves or resizes the window (client area, screen coordinates).
    void InjectBounds(TBackendWindow Window, const TBackendRect& Bounds);
    void InjectActivate(TBackendWindow Window);
    void InjectDeactivate(TBackendWindow Window);
    void SetMonitors(std::vector<TMonitorInfo> Value);

    // ---- Inspection ----
    const TWindowRecord* Window(TBackendWindow Window) const;
    std::vector<TBackendWindow> Windows() const;
    // The shown windows, bottom to top, as a display without a window manager would stack them.
    std::vector<TBackendWindow> StackingOrder() const;
    // The pixel at client coordinates as 0x00BBGGRR; clNone outside the window.
    TColor Pixel(TBackendWindow Window, Integer X, Integer Y) const;
    TBackendCursor CurrentCursor() const { return cursor_; }
    // The shape of a cursor made by CreateStandardCursor; crDefault for image cursors and unknown ones.
    TCursor CursorShape(TBackendCursor Cursor) const;
    const std::vector<std::vector<Byte>>& PlayedSounds() const { return sounds_; }
    // The mode of each played sound, in the order of PlayedSounds.
    const std::vector<TSoundMode>& PlayedModes() const { return modes_; }
    // Without an output device nothing plays; there is one by default.
    void SetSoundOutput(bool Value) { soundOutput_ = Value; }
    Integer StopCount() const { return stops_; }
    Integer BeepCount() const { return beeps_; }
    // The window and rectangle the input method was last told of.
    TBackendWindow TextInputWindow() const { return textInputWindow_; }
    TBackendRect TextInputRect() const { return textInputRect_; }

    // ---- IBackend ----
    AnsiString Name() const override { return "headless"; }
    void SetEventSink(IBackendEventSink* Sink) override { sink_ = Sink; }
    IInputSource& InputSource() override { return *this; }
    TBackendWindow CreateWindow(const TBackendWindowParams& Params) override;
    void DestroyWindow(TBackendWindow Window) override;
    void SetWindowBounds(TBackendWindow Window, const TBackendRect& Bounds) override;
    TBackendRect WindowBounds(TBackendWindow Window) const override;
    void SetWindowState(TBackendWindow Window, TBackendWindowState State) override;
    TBackendWindowState WindowState(TBackendWindow Window) const override;
    void ShowWindow(TBackendWindow Window, bool Visible, bool Activate) override;
    bool WindowVisible(TBackendWindow Window) const override;
    void SetWindowCaption(TBackendWindow Window, const AnsiString& Caption) override;
    void SetWindowTopmost(TBackendWindow Window, bool Topmost) override;
    void SetWindowEnabled(TBackendWindow Window, bool Enabled) override;
    bool WindowEnabled(TBackendWindow Window) const override;
    void SetWindowModal(TBackendWindow Window, bool Modal) override;
    void ActivateWindow(TBackendWindow Window) override;
    TBackendWindow ActiveWindow() const override { return active_; }
    TSurfacePixels Surface(TBackendWindow Window) override;
    void Present(TBackendWindow Window, const TBackendRect& Area) override;
    void SetCapture(TBackendWindow Window) override { capture_ = Window; }
    void ReleaseCapture() override { capture_ = 0; }
    TBackendWindow Capture() const override { return capture_; }
    TBackendPoint CursorPos() const override { return cursorPos_; }
    void SetCursorPos(const TBackendPoint& Position) override { cursorPos_ = Position; }
    TBackendCursor CreateStandardCursor(TCursor Shape) override;
    TBackendCursor CreateImageCursor(const TBackendImage& Image, const TBackendPoint& HotSpot) override;
    void DestroyCursor(TBackendCursor Cursor) override;
    void SetCursor(TBackendCursor Cursor) override { cursor_ = Cursor; }
    bool KeyPressed(Word VirtualKey) const override;
    bool KeyToggled(Word VirtualKey) const override;
    void SetTextInputRect(TBackendWindow Window, const TBackendRect& Rect) override;
    bool HasClipboardText() const override { return hasText_; }
    AnsiString ClipboardText() const override { return clipboardText_; }
    void SetClipboardText(const AnsiString& Text) override;
    bool HasClipboardImage() const override { return !clipboardImage_.Empty(); }
    TBackendImage ClipboardImage() const override { return clipboardImage_; }
    void SetClipboardImage(const TBackendImage& Image) override { clipboardImage_ = Image; }
    void ClearClipboard() override;
    std::vector<TMonitorInfo> Monitors() const override { return monitors_; }
    // A sound ends at once, unless it loops: a loop plays until StopSound or the next sound.
    bool PlayWave(const std::vector<Byte>& WaveFile, TSoundMode Mode) override;
    void StopSound() override;
    bool SoundPlaying() const override { return looping_; }
    bool HasSoundOutput() override { return soundOutput_; }
    void Beep() override { ++beeps_; }

    // ---- IInputSource ----
    int Descriptor() const override { return -1; }
    bool DispatchPendingInput() override;

private:
    void Queue(TBackendEvent Event);
    void MouseEvent(TBackendEventKind Kind, TBackendWindow Window, Integer X, Integer Y,
                    TBackendMouseButton Button = TBackendMouseButton::Left, Integer WheelDelta = 0);
    void SetKey(Word VirtualKey, bool Down);
    Cardinal Modifiers() const;
    TWindowRecord& Record(TBackendWindow Window);
    void Resize(TWindowRecord& Record, const TBackendRect& Bounds);

    IBackendEventSink* sink_ = nullptr;
    mutable std::mutex mutex_;  // guards the queue and the input state that injection changes
    std::deque<TBackendEvent> queue_;
    std::map<TBackendWindow, TWindowRecord> windows_;
    TWindowStack stack_;
    TBackendWindow nextWindow_ = 1;
    TBackendWindow active_ = 0;
    TBackendWindow capture_ = 0;
    TBackendWindow mouseWindow_ = 0;
    TBackendPoint cursorPos_;
    std::set<Word> keysDown_;
    std::set<Word> toggled_;
    std::map<TBackendCursor, TCursorRecord> cursors_;
    TBackendCursor nextCursor_ = 1;
    TBackendCursor cursor_ = 0;
    bool hasText_ = false;
    AnsiString clipboardText_;
    TBackendImage clipboardImage_;
    std::vector<TMonitorInfo> monitors_;
    std::vector<std::vector<Byte>> sounds_;
    std::vector<TSoundMode> modes_;
    bool soundOutput_ = true;
    bool looping_ = false;
    Integer stops_ = 0;
    Integer beeps_ = 0;
    TBackendWindow textInputWindow_ = 0;
    TBackendRect textInputRect_;
};

// The backend in use when it is the headless one; null otherwise.
THeadlessBackend* HeadlessBackend();
