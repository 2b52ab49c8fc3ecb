// The backend on a real X server (a virtual one under CTest). A second connection of the test's own plays
// the user: it moves the pointer, types and reads the screen.

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

// Last: Xlib defines names such as None and Status as macros.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

class TRecordingSink : public IBackendEventSink {
public:
    void BackendEvent(const TBackendEvent& Event) override { Events.push_back(Event); }
    // Lets a waiting loop poll for a kind of event, whatever else arrives in between.
    bool Has(TBackendEventKind Kind) const
    {
        return std::any_of(Events.begin(), Events.end(), [Kind](const TBackendEvent& e) { return e.Kind == Kind; });
    }
    std::vector<TBackendEvent> Events;
};

class SdlX11Test : public testing::Test {
protected:
    // The display is opened once for all cases, as the program does; closing and reopening it per case
    // failed now and then on a loaded machine.
    static void SetUpTestSuite()
    {
        if (!std::getenv("ZV_X11_TESTS")) return;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // SDL counts the users of a subsystem. This extra hold keeps the count above zero between
        // cases, so destroying one case's backend does not close the display.
        videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite()
    {
        if (videoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoHeld = false;
    }
    static inline bool videoHeld = false;

    void SetUp() override
    {
        // The skip leaves SetUp here with backend and user still null. TearDown runs all the same,
        // which is why it tests both.
        if (!std::getenv("ZV_X11_TESTS")) GTEST_SKIP() << "runs under the virtual X server only";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        backend = CreateSdlBackend();
        ASSERT_TRUE(backend) << SDL_GetError();
        backend->SetEventSink(&sink);
        // The loop can only wake for display input once it knows the backend's input source.
        EventLoop().AddInputSource(&backend->InputSource());
        // Xlib buffers the requests made on this connection, so the helpers follow them with
        // XFlush or XSync to get them to the server.
        user = XOpenDisplay(nullptr);
        ASSERT_TRUE(user);
    }
    void TearDown() override
    {
        // The loop outlives the case, so it must let go of the source before the backend that owns
        // it is destroyed.
        if (backend) EventLoop().RemoveInputSource(&backend->InputSource());
        if (user) XCloseDisplay(user);
    }

    TBackendWindow ShowWindow(TBackendRect bounds, TBackendWindowKind kind = TBackendWindowKind::Normal)
    {
        TBackendWindowParams params;
        params.Kind = kind;
        params.Bounds = bounds;
        params.Caption = "X11 test";
        const TBackendWindow w = backend->CreateWindow(params);
        // A popup is shown without asking for activation; only normal windows ask for it.
        backend->ShowWindow(w, true, kind == TBackendWindowKind::Normal);
        return w;
    }

    // Serves the loop until the condition holds; false after five seconds.
    bool ServeUntil(const std::function<bool()>& condition)
    {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before each round, so one that already holds returns without
        // processing any messages.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            EventLoop().ProcessMessages();
            // A short pause between rounds, so that waiting does not keep a processor busy.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    ::Window XWindowOf(TBackendWindow w)
    {
        SDL_SysWMinfo info;
        // SDL reads the version from the structure to know its layout, so it has to be filled in
        // before the call.
        SDL_VERSION(&info.version);
        SDL_GetWindowWMInfo(SDL_GetWindowFromID(Uint32(w)), &info);
        return info.info.x11.window;
    }

    // The given windows in the X server's stacking order, bottom to top.
    std::vector<::Window> Stacking(const std::vector<TBackendWindow>& windows)
    {
        std::vector<::Window> wanted;
        for (TBackendWindow w : windows) wanted.push_back(XWindowOf(w));
        XSync(user, False);
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        // The server lists the root's direct children from bottom to top. A window manager that
        // wraps windows in frames of its own would hide them from this search.
        XQueryTree(user, DefaultRootWindow(user), &root, &parent, &children, &count);
        std::vector<::Window> result;
        for (unsigned i = 0; i < count; ++i) {
            // Filtering the server's list, not the caller's, keeps the stacking order whatever
            // order the windows were passed in.
            if (std::find(wanted.begin(), wanted.end(), children[i]) != wanted.end()) result.push_back(children[i]);
        }
        // Xlib allocates the list and leaves it null if there are no children.
        if (children) XFree(children);
        return result;
    }

    void SendKey(::Window target, KeySym symbol, bool press)
    {
        XKeyEvent key{};
        key.type = press ? KeyPress : KeyRelease;
        key.display = user;
        key.window = target;
        key.root = DefaultRootWindow(user);
        key.time = CurrentTime;
        key.same_screen = True;
        // The server numbers keys by its own keyboard map, so the code is looked up and not fixed
        // here.
        key.keycode = XKeysymToKeycode(user, symbol);
        XSendEvent(user, target, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
        // XSendEvent has no reply to wait for; without the flush the event could stay in the local
        // buffer while the test waits for its effect.
        XFlush(user);
    }

    // As the first member it is destroyed last, after the backend that holds a pointer to it.
    TRecordingSink sink;
    std::unique_ptr<IBackend> backend;
    Display* user = nullptr;
};

using K = TBackendEventKind;

TEST_F(SdlX11Test, PresentedPixelsReachTheScreen)
{
    const TBackendWindow w = ShowWindow({50, 60, 40, 30});
    const TSurfacePixels surface = backend->Surface(w);
    for (Integer i = 0; i < surface.Width * surface.Height; ++i) {
        surface.Bits[i * 4] = 0x30;      // blue
        surface.Bits[i * 4 + 1] = 0x80;  // green
        surface.Bits[i * 4 + 2] = 0xC0;  // red
    }
    backend->Present(w, {0, 0, 40, 30});
    ASSERT_TRUE(ServeUntil([] { return true; }));
    XSync(user, False);
    // The window's origin (50, 60) plus (20, 15) is its centre, (70, 75) on the screen, well away
    // from any edge.
    XImage* image = XGetImage(user, DefaultRootWindow(user), 50 + 20, 60 + 15, 1, 1, AllPlanes, ZPixmap);
    ASSERT_TRUE(image);
    // Red 0xC0, green 0x80 and blue 0x30 combine to 0xC08030. The mask removes the top byte, which
    // carries no colour.
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xC08030u);
    XDestroyImage(image);
}

TEST_F(SdlX11Test, InputFromTheDisplayWakesTheWaitingLoop)
{
    const TBackendWindow w = ShowWindow({50, 60, 100, 100});
    // Waiting for the activation first lets the events of showing the window pass before the sink
    // is cleared.
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == w; }));
    sink.Events.clear();

    bool timedOut = false;
    const HWND timer = AllocateHWnd(TWndMethod::Bind([&](TMessage& m) { timedOut |= m.Msg == WM_TIMER; }));
    // A limit of ten seconds, so that a missing wake fails the case instead of hanging it.
    EventLoop().SetTimer(timer, 1, 10'000);
    // Until the join the test's own X connection is used by this thread alone.
    std::thread mover([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        XWarpPointer(user, 0, DefaultRootWindow(user), 0, 0, 0, 0, 80, 90);
        XFlush(user);
    });
    while (!sink.Has(K::MouseMove) && !timedOut) EventLoop().HandleMessage();
    mover.join();
    DeallocateHWnd(timer);
    ASSERT_FALSE(timedOut);
    // The search must succeed: the wait ended without a timeout, so a MouseMove has been recorded.
    const auto move = std::find_if(sink.Events.begin(), sink.Events.end(),
                                   [](const TBackendEvent& e) { return e.Kind == K::MouseMove; });
    EXPECT_EQ(move->Window, w);
    // Screen point (80, 90) less the window's origin (50, 60).
    EXPECT_EQ((TBackendPoint{move->X, move->Y}), (TBackendPoint{30, 30}));
    EXPECT_TRUE(sink.Has(K::MouseEnter));
}

TEST_F(SdlX11Test, PopupLeavesTheActiveWindowActive)
{
    const TBackendWindow main = ShowWindow({50, 60, 200, 100});
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == main; }));
    sink.Events.clear();
    const TBackendWindow popup = ShowWindow({100, 100, 50, 20}, TBackendWindowKind::Popup);
    // Proving that something does not happen takes a fixed wait: 300 ms give a wrong Deactivated
    // time to arrive.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    ServeUntil([&] { return std::chrono::steady_clock::now() > settle; });
    EXPECT_FALSE(sink.Has(K::Deactivated));
    EXPECT_EQ(backend->ActiveWindow(), main);
    // The keyboard stays with the active window, also once the popup is gone.
    EXPECT_EQ(SDL_GetKeyboardFocus(), SDL_GetWindowFromID(Uint32(main)));
    backend->ShowWindow(popup, false, false);
    // Counted from the earlier limit, which has already passed, so this serves the loop for about
    // another 100 ms.
    ServeUntil([&] { return std::chrono::steady_clock::now() > settle + std::chrono::milliseconds(100); });
    EXPECT_EQ(SDL_GetKeyboardFocus(), SDL_GetWindowFromID(Uint32(main)));

    SendKey(XWindowOf(main), XK_b, true);
    ASSERT_TRUE(ServeUntil([&] { return sink.Has(K::KeyDown); }));
    EXPECT_EQ(sink.Events.back().Window, main);
}

TEST_F(SdlX11Test, ShownWindowsComeToTheFrontAndAModalOneStaysAboveTheOthers)
{
    const TBackendWindow main = ShowWindow({50, 60, 300, 200});
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == main; }));
    TBackendWindowParams params;
    params.Bounds = {100, 100, 100, 80};
    // Both windows are created hidden with the same bounds; what follows depends on the stacking
    // alone.
    const TBackendWindow box = backend->CreateWindow(params);
    const TBackendWindow other = backend->CreateWindow(params);
    backend->SetWindowModal(box, true);
    backend->ShowWindow(box, true, true);
    // The main window is disabled while the box is open, as a modal dialog does with the windows
    // behind it.
    backend->SetWindowEnabled(main, false);
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == box; }));
    sink.Events.clear();
    // The window behind the box is brought forward: the box stays above it with the keyboard, and the ui
    // learns that the box is active.
    backend->ActivateWindow(main);
    EXPECT_EQ(Stacking({main, box}), (std::vector{XWindowOf(main), XWindowOf(box)}));
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    ServeUntil([&] { return std::chrono::steady_clock::now() > settle; });
    ASSERT_TRUE(sink.Has(K::Activated));
    // The first event after the attempt already names the box, so the ui is not told in between
    // that the main window is active.
    EXPECT_EQ(sink.Events.front().Window, box);
    EXPECT_EQ(backend->ActiveWindow(), box);
    EXPECT_EQ(SDL_GetKeyboardFocus(), SDL_GetWindowFromID(Uint32(box)));
    // Another window shown comes up above the ones behind the box, a popup above all.
    backend->ShowWindow(other, true, false);
    const TBackendWindow popup = ShowWindow({120, 120, 50, 20}, TBackendWindowKind::Popup);
    // The expected order differs from the order passed in, with the other window below the box,
    // which shows that the server's order is what counts.
    EXPECT_EQ(Stacking({main, box, other, popup}),
              (std::vector{XWindowOf(main), XWindowOf(other), XWindowOf(box), XWindowOf(popup)}));
}

// Without a window manager too: a topmost window shown while a modal one shows (a please-wait window over a
// dialog) comes up above it; a modal window opened over a topmost one stays above that.
TEST_F(SdlX11Test, TopmostWindowsStandAboveModalOnesOpenedOverPlainWindows)
{
    const TBackendWindow main = ShowWindow({50, 60, 300, 200});
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == main; }));
    TBackendWindowParams params;
    params.Bounds = {100, 100, 100, 80};
    const TBackendWindow dialog = backend->CreateWindow(params);
    // Set after the dialog was created from the same parameters, so only the second window is
    // topmost.
    params.Topmost = true;
    const TBackendWindow wait = backend->CreateWindow(params);
    backend->SetWindowModal(dialog, true);
    backend->ShowWindow(dialog, true, true);
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == dialog; }));
    backend->ShowWindow(wait, true, false);
    EXPECT_EQ(Stacking({main, dialog, wait}), (std::vector{XWindowOf(main), XWindowOf(dialog), XWindowOf(wait)}));

    // The second half reverses the order of opening: the dialog is hidden and no longer modal
    // while the topmost window is active, then it opens again as modal and must land on top.
    backend->SetWindowModal(dialog, false);
    backend->ShowWindow(dialog, false, false);
    backend->ActivateWindow(wait);
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == wait; }));
    backend->SetWindowModal(dialog, true);
    backend->ShowWindow(dialog, true, true);
    EXPECT_EQ(Stacking({main, dialog, wait}), (std::vector{XWindowOf(main), XWindowOf(wait), XWindowOf(dialog)}));
}

// Another program destroys a window: the first request that finds it gone makes the backend tell the ui, once.
TEST_F(SdlX11Test, AWindowDestroyedByAnotherProgramIsReportedGoneOnce)
{
    const TBackendWindow main = ShowWindow({50, 60, 300, 200});
    const TBackendWindow dialog = ShowWindow({100, 100, 100, 80});
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == dialog; }));
    sink.Events.clear();
    // Sent over the test's own connection, so SDL and the backend have no part in it and still
    // believe the window exists.
    XDestroyWindow(user, XWindowOf(dialog));
    // Waits until the server has carried out the destruction, so that the next request for the
    // window really finds it gone.
    XSync(user, False);
    // The windows reported gone.
    auto gone = [&] {
        std::vector<TBackendWindow> windows;
        for (const TBackendEvent& e : sink.Events) {
            if (e.Kind == K::Gone) windows.push_back(e.Window);
        }
        return windows;
    };
    // Painting asks the server for the window.
    ASSERT_TRUE(ServeUntil([&] {
        // Repeated in every round, because it takes a request to the server to discover that the
        // window is missing.
        backend->Present(dialog, {0, 0, 100, 80});
        return !gone().empty();
    }));
    // Another request for the same dead window, which must not lead to a second report.
    backend->Present(dialog, {0, 0, 100, 80});
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    ServeUntil([&] { return std::chrono::steady_clock::now() > settle; });
    EXPECT_EQ(gone(), std::vector{dialog});
    // The handle is still accepted for hiding and destroying after the loss, and the remaining
    // window can then become active.
    backend->ShowWindow(dialog, false, false);
    backend->DestroyWindow(dialog);
    backend->ActivateWindow(main);
    EXPECT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == main; }));
}

TEST_F(SdlX11Test, KeysFromTheDisplayGiveCodesTextAndKeyState)
{
    const TBackendWindow w = ShowWindow({50, 60, 100, 100});
    ASSERT_TRUE(ServeUntil([&] { return backend->ActiveWindow() == w; }));
    sink.Events.clear();
    SendKey(XWindowOf(w), XK_a, true);
    // The text follows its key press, so once it is there both events have been recorded: KeyDown
    // first and Text last.
    ASSERT_TRUE(ServeUntil([&] { return sink.Has(K::Text); }));
    EXPECT_EQ(sink.Events.front().Kind, K::KeyDown);
    EXPECT_EQ(sink.Events.front().Key, 'A');
    EXPECT_EQ(sink.Events.back().Text, u"a");
    // The key state can be asked for between the events and holds until the release has been
    // processed.
    EXPECT_TRUE(backend->KeyPressed('A'));
    EXPECT_FALSE(backend->KeyPressed(VK_SHIFT));

    SendKey(XWindowOf(w), XK_a, false);
    ASSERT_TRUE(ServeUntil([&] { return sink.Has(K::KeyUp); }));
    EXPECT_EQ(sink.Events.back().Key, 'A');
    EXPECT_FALSE(backend->KeyPressed('A'));
}

}  // namespace
