#pragma once
// The SDL2 backend. Each window keeps its own pixels, which Present copies into SDL's window surface, so a
// window can show its picture again after an exposure without the ui painting it.

#include "platform/backend/sdl/SdlSound.h"
#include "platform/backend/sdl/SdlWakeup.h"
#include "platform/ui/Backend.h"
#include "platform/ui/EventLoop.h"

#include <SDL.h>

#include <deque>
#include <map>
#include <vector>

class TSdlBackend final : public IBackend, public IInputSource {
public:
    // SDL's video subsystem is initialised; the backend quits it when it goes.
    TSdlBackend();
    ~TSdlBackend() override;
    TSdlBackend(const TSdlBackend&) = delete;
    TSdlBackend& operator=(const TSdlBackend&) = delete;

    AnsiString Name() const override { return "sdl"; }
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

    void SetCapture(TBackendWindow Window) override;
    void ReleaseCapture() override;
    TBackendWindow Capture() const override { return capture_; }
    TBackendPoint CursorPos() const override;
    void SetCursorPos(const TBackendPoint& Position) override;

    TBackendCursor CreateStandardCursor(TCursor Shape) override;
    TBackendCursor CreateImageCursor(const TBackendImage& Image, const TBackendPoint& HotSpot) override;
    void DestroyCursor(TBackendCursor Cursor) override;
    void SetCursor(TBackendCursor Cursor) override;

    bool KeyPressed(Word VirtualKey) const override;
    bool KeyToggled(Word VirtualKey) const override;
    void SetTextInputRect(TBackendWindow Window, const TBackendRect& Rect) override;

    bool HasClipboardText() const override;
    AnsiString ClipboardText() const override;
    void SetClipboardText(const AnsiString& Text) override;
    bool HasClipboardImage() const override { return !clipboardImage_.Empty(); }
    TBackendImage ClipboardImage() const override { return clipboardImage_; }
    void SetClipboardImage(const TBackendImage& Image) override;
    void ClearClipboard() override;

    std::vector<TMonitorInfo> Monitors() const override;

    bool PlayWave(const std::vector<Byte>& WaveFile, TSoundMode Mode) override { return sound_.Play(WaveFile, Mode); }
    void StopSound() override { sound_.Stop(); }
    bool SoundPlaying() const override { return sound_.Playing(); }
    bool HasSoundOutput() override { return sound_.HasOutput(); }
    void Beep() override { sound_.Beep(); }

    int Descriptor() const override;
    bool DispatchPendingInput() override;

private:
    struct TVideo {
        ~TVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    };
    struct TWindow {
        SDL_Window* Handle = nullptr;
        TBackendWindowKind Kind = TBackendWindowKind::Normal;
        TBackendRect Bounds;
        TBackendWindowState State = TBackendWindowState::Normal;
        bool Visible = false;
        bool Enabled = true;
        bool Shown = false;   // once shown
        bool Gone = false;    // destroyed on the server by another program
        Uint64 PlacedAt = 0;  // when it was first shown; 0 once the window manager's first move is seen
        std::vector<Byte> Pixels;  // Bounds.Width x Bounds.Height, 4 bytes each, rows packed

        // A new size makes the pixels anew.
        void SetSize(Integer Width, Integer Height);
    };
    struct TCursorShape {
        SDL_Cursor* Cursor = nullptr;  // null: the arrow, or nothing when Hidden
        bool Hidden = false;
    };

    TWindow* Find(TBackendWindow Window);
    const TWindow* Find(TBackendWindow Window) const;
    void ApplyState(TWindow& Window);
    // The window manager's first move of a new window: true when it put the frame, not the client, where
    // the client was asked to be, and the client is sent back there.
    bool Replaced(TWindow& Window, Integer X, Integer Y);
    // Brings Window to the front with the shown windows that stay above it.
    void Raise(TBackendWindow Window);
    // The shown modal window highest in the stack; 0 for none.
    TBackendWindow TopModal() const;
    void PresentAll(TWindow& Window);
    void PresentArea(TWindow& Window, const TBackendRect& Area);
    TBackendCursor AddCursor(const TCursorShape& Shape);

    // Input (SdlEvents.cpp).
    // The X server's refusals: the application's main window destroyed by another program ends the program
    // as a lost display does; any other error is reported and the program goes on (another window that is
    // gone is reported once, and the ui told).
    void ServeProtocolErrors();
    void Translate(const SDL_Event& Event);
    void WindowEvent(const SDL_WindowEvent& Event);
    void FocusEvent(TBackendWindow Window, bool Gained);
    void PointerEvent(TBackendWindow Window, bool Entered);
    void KeyEvent(const SDL_KeyboardEvent& Event);
    void TextEvent(const SDL_TextInputEvent& Event);
    void EditingEvent(const SDL_TextEditingEvent& Event);
    void MouseButtonEvent(const SDL_MouseButtonEvent& Event);
    void MouseMotionEvent(const SDL_MouseMotionEvent& Event);
    void MouseWheelEvent(const SDL_MouseWheelEvent& Event);
    // Drops from other programs: the items between SDL_DROPBEGIN and SDL_DROPCOMPLETE go out together.
    void DropItem(const SDL_DropEvent& Event);
    void DropComplete(const SDL_DropEvent& Event);
    // The window that takes the keyboard input that SDL reports for Window: popups never have it.
    TBackendWindow KeyboardTarget(TBackendWindow Window) const;
    // An event for the mouse at X, Y of Window, sent to the window that has the capture, if any.
    bool MouseTarget(TBackendWindow Window, Integer X, Integer Y, TBackendEvent& Event) const;
    TBackendEvent NewEvent(TBackendEventKind Kind, TBackendWindow Window, Uint32 Timestamp) const;
    void SetActive(TBackendWindow Window);
    // Tells the ui which window the pointer is over, once the capture no longer hides it.
    void ReportPointer(TBackendWindow Window);
    // Queues an event for the dispatch that runs or the next one.
    void Enqueue(const TBackendEvent& Event) { pending_.push_back(Event); }

    TVideo video_;
    TSdlWakeup wakeup_;
    TSdlSound sound_;
    IBackendEventSink* sink_ = nullptr;
    std::map<TBackendWindow, TWindow> windows_;
    TWindowStack stack_;
    std::map<TBackendCursor, TCursorShape> cursors_;
    TBackendCursor nextCursor_ = 1;
    TBackendCursor cursor_ = 0;
    TBackendWindow active_ = 0;
    TBackendWindow capture_ = 0;
    TBackendWindow pointer_ = 0;          // the window the pointer is over
    TBackendWindow reportedPointer_ = 0;  // the one the ui was told of
    Uint32 buttons_ = 0;                  // mouse buttons held, as the events told
    Uint16 keyModifiers_ = 0;             // modifier keys held, as the last key event told
    SDL_Keycode lastKey_ = 0;             // the key pressed last, for the text that follows it
    std::deque<TBackendEvent> pending_;
    TBackendImage clipboardImage_;
    bool dropping_ = false;
    std::vector<AnsiString> dropFiles_;
    AnsiString dropText_;
};
