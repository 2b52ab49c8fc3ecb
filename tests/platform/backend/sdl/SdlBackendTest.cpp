/*
 * Drives the SDL backend through its public interface, without a display or a sound card. The
 * fixture makes a fresh backend for a case and records the backend's events in a sink. Deliver
 * pushes hand-built SDL events into SDL's queue, has the input source dispatch them and returns
 * what the sink received, which the cases compare by kind, order and fields. Other cases query
 * bounds, pixels, clipboard, cursor or sound state directly. The event builders address a window
 * by its handle cast to SDL's window ID, so a window is created before events can name it.
 */
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/support/FakeClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>

namespace {

// Keeps a copy of each event in order of arrival, so that whole sequences can be compared after
// the dispatch is over.
class TRecordingSink : public IBackendEventSink {
public:
    void BackendEvent(const TBackendEvent& Event) override { Events.push_back(Event); }
    std::vector<TBackendEvent> Events;
};

// The backend on SDL's display-less video driver; SDL events pushed into its queue stand for the input of a
// real display.
class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both hints come before the backend is made: SDL picks a driver when the subsystem starts
        // and does not switch afterwards.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        backend = CreateSdlBackend();
        // A fatal failure here leaves SetUp before the null pointer is used, and the test
        // framework then skips the body of the case.
        ASSERT_TRUE(backend);
        backend->SetEventSink(&sink);
    }

    // The window is created but not shown; cases that need it visible call ShowWindow themselves.
    // The four default bounds all differ, so swapped coordinates would show up in a comparison.
    TBackendWindow NewWindow(TBackendRect bounds = {100, 50, 40, 30},
                             TBackendWindowKind kind = TBackendWindowKind::Normal)
    {
        TBackendWindowParams params;
        params.Kind = kind;
        params.Bounds = bounds;
        params.Caption = "Test";
        return backend->CreateWindow(params);
    }

    // Pushes the events as a display would deliver them and returns what the backend makes of them.
    std::vector<TBackendEvent> Deliver(std::initializer_list<SDL_Event> events)
    {
        // Elements of an initializer list are const while SDL_PushEvent takes a pointer to a
        // mutable event, hence the copy. SDL copies the event again into its queue, so the local
        // one may go at once.
        for (SDL_Event e : events) SDL_PushEvent(&e);
        // Drops what was recorded before, for example while a window was shown. Events already
        // waiting in SDL's queue are still dispatched with the new ones, so an empty list flushes
        // whatever is pending.
        sink.Events.clear();
        backend->InputSource().DispatchPendingInput();
        return sink.Events;
    }

    static SDL_Event WindowEvent(TBackendWindow window, Uint8 kind, Sint32 data1 = 0, Sint32 data2 = 0)
    {
        SDL_Event e{};
        // The values follow the member order of SDL_WindowEvent: type, timestamp, window ID, event
        // kind, three padding bytes, then two data values. Those hold x and y for a move, width
        // and height for a size change.
        e.window = {SDL_WINDOWEVENT, 0, Uint32(window), kind, 0, 0, 0, data1, data2};
        return e;
    }
    static SDL_Event Key(TBackendWindow window, Uint32 type, SDL_Scancode scancode, SDL_Keycode key,
                         Uint16 modifiers = 0, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.key.type = type;
        e.key.windowID = Uint32(window);
        // The state follows from the type, so a press or release cannot contradict itself.
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        // Member order here is scancode (the position), keycode (what the layout makes of it),
        // modifiers, and an unused field.
        e.key.keysym = {scancode, key, modifiers, 0};
        return e;
    }
    static SDL_Event Text(TBackendWindow window, const char* text)
    {
        SDL_Event e{};
        e.text.type = SDL_TEXTINPUT;
        e.text.windowID = Uint32(window);
        // The copy stops one byte short of SDL's fixed-size field to leave room for the
        // terminator; a longer text would be cut.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        return e;
    }
    static SDL_Event Editing(TBackendWindow window, const char* text, Sint32 start)
    {
        SDL_Event e{};
        e.edit.type = SDL_TEXTEDITING;
        e.edit.windowID = Uint32(window);
        std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
        e.edit.start = start;
        return e;
    }
    static SDL_Event Button(TBackendWindow window, Uint32 type, Uint8 button, Sint32 x, Sint32 y)
    {
        SDL_Event e{};
        e.button.type = type;
        e.button.windowID = Uint32(window);
        // This is a button number such as SDL_BUTTON_LEFT, whereas Motion takes a mask such as
        // SDL_BUTTON_LMASK, as SDL itself does for the two events.
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        // Mouse positions are relative to the window that the event names, not to the screen.
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Motion(TBackendWindow window, Sint32 x, Sint32 y, Uint32 buttons = 0)
    {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.windowID = Uint32(window);
        e.motion.state = buttons;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Wheel(TBackendWindow window, float notches, Uint32 direction, Sint32 x, Sint32 y)
    {
        SDL_Event e{};
        e.wheel.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = Uint32(window);
        // The whole-number field loses fractions: 0.5 notches becomes 0 here and stays 0.5 in
        // preciseY. A backend that read only the first would miss fine scrolling.
        e.wheel.y = Sint32(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = direction;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        return e;
    }

    // Comparing the kinds as one list checks count and order together. Cases assert on it before
    // they index into the events, since a shorter list would make the indexing invalid.
    static std::vector<TBackendEventKind> Kinds(const std::vector<TBackendEvent>& events)
    {
        std::vector<TBackendEventKind> kinds;
        for (const TBackendEvent& e : events) kinds.push_back(e.Kind);
        return kinds;
    }

    // Declared before the backend and therefore destroyed after it: the backend holds a pointer to
    // the sink and may still use it while shutting down.
    TRecordingSink sink;
    std::unique_ptr<IBackend> backend;
};

using K = TBackendEventKind;

TEST_F(SdlBackendTest, NewWindowIsHiddenEnabledNormalAndHasASurfaceOfItsSize)
{
    // The input source has no descriptor to wait on until the first window exists.
    EXPECT_EQ(backend->InputSource().Descriptor(), -1);
    const TBackendWindow w = NewWindow();
    EXPECT_NE(w, 0u);
    EXPECT_GE(backend->InputSource().Descriptor(), 0);
    EXPECT_FALSE(backend->WindowVisible(w));
    EXPECT_TRUE(backend->WindowEnabled(w));
    EXPECT_EQ(backend->WindowState(w), TBackendWindowState::Normal);
    EXPECT_EQ(backend->WindowBounds(w), (TBackendRect{100, 50, 40, 30}));
    const TSurfacePixels surface = backend->Surface(w);
    EXPECT_EQ(surface.Width, 40);
    EXPECT_EQ(surface.Height, 30);
    // Four bytes for each pixel and no padding between rows: 40 * 4 = 160.
    EXPECT_EQ(surface.Stride, 160);

    // The surface takes the new size at once, even though the window is still hidden and no event
    // has been dispatched.
    backend->SetWindowBounds(w, {10, 20, 64, 8});
    EXPECT_EQ(backend->WindowBounds(w), (TBackendRect{10, 20, 64, 8}));
    EXPECT_EQ(backend->Surface(w).Width, 64);
    EXPECT_EQ(backend->Surface(w).Height, 8);
    // The driver's own notices of a change the program made are no news to the ui.
    EXPECT_TRUE(Deliver({}).empty());

    // The state is set while the window is hidden and can be read back before it is shown.
    backend->SetWindowState(w, TBackendWindowState::Maximized);
    EXPECT_EQ(backend->WindowState(w), TBackendWindowState::Maximized);
    backend->ShowWindow(w, true, true);
    EXPECT_TRUE(backend->WindowVisible(w));
    backend->DestroyWindow(w);
    // A handle stays usable for questions after its window is destroyed: it answers as invisible
    // and without pixels.
    EXPECT_FALSE(backend->WindowVisible(w));
    EXPECT_EQ(backend->Surface(w).Bits, nullptr);
}

TEST_F(SdlBackendTest, ZeroSizedWindowHasNoPixelsAndPresentsNothing)
{
    const TBackendWindow w = NewWindow({0, 0, 0, 0});
    backend->ShowWindow(w, true, false);
    EXPECT_EQ(backend->Surface(w).Bits, nullptr);
    backend->Present(w, {0, 0, 10, 10});
    // One zero side is enough: 3 by 0 holds no pixels either, although the width is positive.
    backend->SetWindowBounds(w, {0, 0, 3, 0});
    EXPECT_EQ(backend->Surface(w).Bits, nullptr);
}

TEST_F(SdlBackendTest, PresentCopiesTheAreaIntoTheWindowAndClipsIt)
{
    const TBackendWindow w = NewWindow({0, 0, 8, 4});
    backend->ShowWindow(w, true, false);
    TSurfacePixels surface = backend->Surface(w);
    for (Integer i = 0; i < surface.Width * surface.Height; ++i) {
        // The lowest byte is blue, so the bytes 30 20 10 read as red 0x10, green 0x20 and blue
        // 0x30, or 0x102030 in the form that pixel() returns.
        std::memcpy(surface.Bits + i * 4, "\x30\x20\x10\x00", 4);  // blue, green, red
    }
    // SDL's own window surface is where Present has to put the pixels. Its channel order may
    // differ from the backend's, so pixel() converts through SDL_GetRGB and steps rows by the
    // surface's pitch.
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_GetWindowFromID(Uint32(w)));
    ASSERT_TRUE(shown);
    auto pixel = [&](int x, int y) {
        Uint32 value = 0;
        std::memcpy(&value, static_cast<Byte*>(shown->pixels) + y * shown->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(value, shown->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    };
    // Taken before the first Present, so the untouched row can be compared with the window's real
    // initial content instead of an assumed colour.
    const int before = pixel(7, 3);
    // Clipped to the 8 by 4 window, columns -5 to 94 become 0 to 7 and rows 2 to 101 become 2 and
    // 3.
    backend->Present(w, {-5, 2, 100, 100});  // rows 2 and 3 only
    EXPECT_EQ(pixel(7, 3), 0x102030);
    EXPECT_EQ(pixel(0, 2), 0x102030);
    EXPECT_EQ(pixel(0, 1), before);
    // Nothing remains of these two areas: the first starts beyond the window, the second has a
    // negative width. The case only requires that both calls return.
    backend->Present(w, {20, 20, 5, 5});
    backend->Present(w, {0, 0, -3, 2});
}

TEST_F(SdlBackendTest, KeysAndTextGoToTheWindowWithTheirCodesAndModifiers)
{
    const TBackendWindow w = NewWindow();
    const auto events = Deliver({
        Key(w, SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
        Key(w, SDL_KEYDOWN, SDL_SCANCODE_A, 'a', KMOD_LSHIFT), Key(w, SDL_KEYDOWN, SDL_SCANCODE_A, 'a', KMOD_LSHIFT, 1),
        Text(w, "A\xC3\xA4\xF0\x9F\x98\x80"),  // A, a umlaut and a character beyond 16 bits
        Key(w, SDL_KEYUP, SDL_SCANCODE_A, 'a', KMOD_LSHIFT, 1),
        Key(w, SDL_KEYDOWN, SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY),
        Key(w, SDL_KEYDOWN, SDL_SCANCODE_S, 's', KMOD_LCTRL), Text(w, "s"),  // a shortcut, no text
    });
    // Eight events go in and six come out. The media key has no virtual key code and is dropped,
    // and so is the "s" that follows Ctrl+S.
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::KeyDown, K::KeyDown, K::KeyDown, K::Text, K::KeyUp, K::KeyDown}));
    EXPECT_EQ(events[0].Key, VK_SHIFT);
    EXPECT_EQ(events[1].Key, 'A');
    EXPECT_EQ(events[1].Modifiers, Cardinal(bmShift));
    EXPECT_FALSE(events[1].Repeat);
    EXPECT_TRUE(events[2].Repeat);
    // The last character, U+1F600, becomes a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose
    // upper ten bits give 0xD83D and lower ten 0xDE00.
    EXPECT_EQ(events[3].Text, (WideString{u'A', u'\u00E4', 0xD83D, 0xDE00}));
    // The release was sent with SDL's repeat flag set and still comes out without it: only a press
    // can be a repeat.
    EXPECT_FALSE(events[4].Repeat);
    for (const TBackendEvent& e : events) EXPECT_EQ(e.Window, w);
}

TEST_F(SdlBackendTest, TheInputMethodsCompositionGoesToTheWindowWithItsCursorInUtf16)
{
    const TBackendWindow w = NewWindow();
    // SDL counts the cursor in characters: after the face beyond 16 bits it stands at 3 UTF-16 units.
    const auto events = Deliver({Editing(w, "a\xF0\x9F\x98\x80" "b", 2), Editing(w, "", 0), Text(w, "x")});
    // The empty edit is passed on as a Composition of its own instead of being swallowed, so the
    // ui can take down the text it was showing before the final text arrives.
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Composition, K::Composition, K::Text}));
    EXPECT_EQ(events[0].Text, (WideString{u'a', 0xD83D, 0xDE00, u'b'}));
    EXPECT_EQ(events[0].X, 3);
    EXPECT_EQ(events[0].Window, w);
    EXPECT_EQ(events[1].Text, WideString());
}

TEST_F(SdlBackendTest, ActivationFollowsTheKeyboardAndPopupsNeverTakeIt)
{
    const TBackendWindow main = NewWindow();
    const TBackendWindow other = NewWindow();
    const TBackendWindow popup = NewWindow({0, 0, 10, 10}, TBackendWindowKind::Popup);
    // Creating windows makes none of them active here; the first focus notice does.
    auto events = Deliver({WindowEvent(main, SDL_WINDOWEVENT_FOCUS_GAINED)});
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Activated}));
    EXPECT_EQ(events[0].Window, main);
    EXPECT_EQ(backend->ActiveWindow(), main);

    // Keys that the display sends to the popup belong to the active window.
    events = Deliver({WindowEvent(popup, SDL_WINDOWEVENT_FOCUS_GAINED), Key(popup, SDL_KEYDOWN, SDL_SCANCODE_B, 'b')});
    // The popup's focus notice yields no event at all, and its key is readdressed to the main
    // window.
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::KeyDown}));
    EXPECT_EQ(events[0].Window, main);

    events = Deliver({WindowEvent(main, SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(other, SDL_WINDOWEVENT_FOCUS_GAINED)});
    // The old window's Deactivated comes before the new one's Activated, so the ui does not see
    // two active windows at once.
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Deactivated, K::Activated}));
    EXPECT_EQ(events[0].Window, main);
    EXPECT_EQ(events[1].Window, other);

    events = Deliver({WindowEvent(other, SDL_WINDOWEVENT_FOCUS_LOST), Key(0, SDL_KEYDOWN, SDL_SCANCODE_B, 'b')});
    // With no active window left, a key that names window 0 has no receiver and is dropped.
    EXPECT_EQ(Kinds(events), (std::vector<K>{K::Deactivated}));
    EXPECT_EQ(backend->ActiveWindow(), 0u);
}

TEST_F(SdlBackendTest, MouseEventsCarryButtonsPositionAndWheelNotches)
{
    const TBackendWindow w = NewWindow();
    const auto events = Deliver({
        Button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6),
        Motion(w, 7, 8, SDL_BUTTON_LMASK),
        Button(w, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 10),
        Button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 9, 10),
        Wheel(w, 1, SDL_MOUSEWHEEL_NORMAL, 11, 12),
        Wheel(w, 0.5f, SDL_MOUSEWHEEL_FLIPPED, 13, 14),
        Button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2),
    });
    // Seven events go in and six come out: the side button X1 has no counterpart in the ui and is
    // dropped.
    ASSERT_EQ(Kinds(events),
              (std::vector<K>{K::MouseDown, K::MouseMove, K::MouseUp, K::MouseWheel, K::MouseWheel, K::MouseDown}));
    EXPECT_EQ(events[0].Button, TBackendMouseButton::Left);
    // A press counts its own button among the modifiers, while the release further down no longer
    // does.
    EXPECT_EQ(events[0].Modifiers, Cardinal(bmLeft));
    EXPECT_EQ((TBackendPoint{events[0].X, events[0].Y}), (TBackendPoint{5, 6}));
    EXPECT_EQ(events[1].Modifiers, Cardinal(bmLeft));
    EXPECT_EQ(events[2].Modifiers, 0u);
    EXPECT_EQ((TBackendPoint{events[2].X, events[2].Y}), (TBackendPoint{9, 10}));
    // One wheel notch is 120 units.
    EXPECT_EQ(events[3].WheelDelta, 120);
    EXPECT_EQ((TBackendPoint{events[3].X, events[3].Y}), (TBackendPoint{11, 12}));
    // Half a notch is 60 units, and the flipped direction reverses the sign.
    EXPECT_EQ(events[4].WheelDelta, -60);
    EXPECT_EQ(events[5].Button, TBackendMouseButton::Right);
    EXPECT_EQ(events[5].Modifiers, Cardinal(bmRight));
}

TEST_F(SdlBackendTest, EventTimesCountInTheProgramsClock)
{
    TManualClock clock(5'000'000);
    // Declared after the clock, so the override ends before the clock it was given goes away.
    TClockOverride use(clock);
    const TBackendWindow w = NewWindow();
    const auto events = Deliver({Button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1)});
    ASSERT_EQ(events.size(), 1u);
    // SDL stamps a pushed event with its own tick count, so the backend has to translate it. The
    // range from 4,999,001 to 5,000,000 allows for the short delay between push and dispatch and
    // excludes an untranslated tick count.
    EXPECT_LE(events[0].Time, 5'000'000u);
    EXPECT_GT(events[0].Time, 5'000'000u - 1000);
}

TEST_F(SdlBackendTest, CaptureTakesTheMouseOfEveryWindowAndHidesWherePointerGoes)
{
    // The positions differ in both directions, so a wrong conversion between the two windows shows
    // in x as well as in y.
    const TBackendWindow a = NewWindow({100, 100, 50, 50});
    const TBackendWindow b = NewWindow({300, 120, 50, 50});
    auto events = Deliver({WindowEvent(a, SDL_WINDOWEVENT_ENTER)});
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::MouseEnter}));

    backend->SetCapture(a);
    EXPECT_EQ(backend->Capture(), a);
    events = Deliver({WindowEvent(a, SDL_WINDOWEVENT_LEAVE), WindowEvent(b, SDL_WINDOWEVENT_ENTER), Motion(b, 5, 6),
                      Button(b, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6)});
    // The leave and enter notices are held back during the capture; only mouse input passes,
    // addressed to the capturing window.
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::MouseMove, K::MouseUp}));
    for (const TBackendEvent& e : events) {
        EXPECT_EQ(e.Window, a);
        // Point (5, 6) in the second window is (305, 126) on the screen. Less the first window's
        // origin (100, 100), that is (205, 26).
        EXPECT_EQ((TBackendPoint{e.X, e.Y}), (TBackendPoint{205, 26}));
    }

    // Once the capture ends the ui learns that the pointer is over the other window now.
    backend->ReleaseCapture();
    EXPECT_EQ(backend->Capture(), 0u);
    // Deliver clears the sink before it dispatches, so the leave and enter must come with the next
    // dispatch and not from within ReleaseCapture.
    events = Deliver({});
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::MouseLeave, K::MouseEnter}));
    EXPECT_EQ(events[0].Window, a);
    EXPECT_EQ(events[1].Window, b);
}

TEST_F(SdlBackendTest, CaptureEndsWithoutNewsWhenThePointerCameBack)
{
    const TBackendWindow a = NewWindow();
    Deliver({WindowEvent(a, SDL_WINDOWEVENT_ENTER)});
    backend->SetCapture(a);
    // The pointer left and returned within the capture, so nothing has changed on balance: neither
    // now nor after the release may a leave or enter be reported.
    EXPECT_TRUE(Deliver({WindowEvent(a, SDL_WINDOWEVENT_LEAVE), WindowEvent(a, SDL_WINDOWEVENT_ENTER)}).empty());
    backend->ReleaseCapture();
    EXPECT_TRUE(Deliver({}).empty());
}

TEST_F(SdlBackendTest, DisabledWindowLosesItsInputButNotItsWindowNews)
{
    const TBackendWindow w = NewWindow({100, 50, 40, 30});
    backend->SetWindowEnabled(w, false);
    EXPECT_FALSE(backend->WindowEnabled(w));
    // A close request counts as input here, since it is the user's wish; a move is news about the
    // window and has to keep the known bounds right.
    const auto events = Deliver({
        Key(w, SDL_KEYDOWN, SDL_SCANCODE_A, 'a'),
        Text(w, "a"),
        Button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1),
        Motion(w, 2, 2),
        Wheel(w, 1, SDL_MOUSEWHEEL_NORMAL, 1, 1),
        WindowEvent(w, SDL_WINDOWEVENT_CLOSE),
        WindowEvent(w, SDL_WINDOWEVENT_MOVED, 7, 8),
    });
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Moved}));
    backend->SetWindowEnabled(w, true);
    // Exactly one Close comes out: the request refused while the window was disabled was dropped,
    // not saved up.
    EXPECT_EQ(Kinds(Deliver({WindowEvent(w, SDL_WINDOWEVENT_CLOSE)})), (std::vector<K>{K::Close}));
}

TEST_F(SdlBackendTest, WindowChangesByTheUserAreReportedOnce)
{
    const TBackendWindow w = NewWindow({100, 50, 40, 30});
    // Notices that repeat what the backend already knows are dropped: the first move and first
    // size match the creation bounds, and the second maximize changes nothing. The last event
    // names an unknown window and is ignored.
    const auto events = Deliver({
        WindowEvent(w, SDL_WINDOWEVENT_MOVED, 100, 50),
        WindowEvent(w, SDL_WINDOWEVENT_MOVED, 120, 70),
        WindowEvent(w, SDL_WINDOWEVENT_SIZE_CHANGED, 40, 30),
        WindowEvent(w, SDL_WINDOWEVENT_SIZE_CHANGED, 60, 35),
        WindowEvent(w, SDL_WINDOWEVENT_MAXIMIZED),
        WindowEvent(w, SDL_WINDOWEVENT_MAXIMIZED),
        WindowEvent(w, SDL_WINDOWEVENT_RESTORED),
        WindowEvent(w + 1000, SDL_WINDOWEVENT_CLOSE),
    });
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Moved, K::Resized, K::StateChanged, K::StateChanged}));
    EXPECT_EQ((TBackendPoint{events[0].X, events[0].Y}), (TBackendPoint{120, 70}));
    EXPECT_EQ((TBackendPoint{events[1].Width, events[1].Height}), (TBackendPoint{60, 35}));
    EXPECT_EQ(events[2].State, TBackendWindowState::Maximized);
    EXPECT_EQ(events[3].State, TBackendWindowState::Normal);
    EXPECT_EQ(backend->WindowBounds(w), (TBackendRect{120, 70, 60, 35}));
    // The drawing surface has already grown with the window by the time the events are read.
    EXPECT_EQ(backend->Surface(w).Width, 60);
    EXPECT_EQ(backend->Surface(w).Height, 35);
}

// A window manager that puts its frame where the client was asked to be moves the client by the frame: the
// client goes back to its place, unreported, and later moves are the user's.
TEST_F(SdlBackendTest, AWindowManagersFirstMoveByItsFrameIsUndone)
{
    const TBackendWindow w = NewWindow({100, 50, 40, 30});
    backend->ShowWindow(w, true, true);
    // The window landed at (101, 70) instead of (100, 50), which makes the frame 1 wide and 20
    // high.
    EXPECT_TRUE(Deliver({WindowEvent(w, SDL_WINDOWEVENT_MOVED, 101, 70)}).empty());
    // SDL is asked directly, because WindowBounds goes on giving the place that was asked for and
    // would hide the correction.
    int x = 0, y = 0;
    SDL_GetWindowPosition(SDL_GetWindowFromID(Uint32(w)), &x, &y);
    // The request is moved back by the frame: 100 - 1 = 99 and 50 - 20 = 30.
    EXPECT_EQ((TBackendPoint{x, y}), (TBackendPoint{99, 30}));  // the frame where the client lands right
    EXPECT_EQ(backend->WindowBounds(w), (TBackendRect{100, 50, 40, 30}));
    // The same position as before now counts as the user's move, because the correction is made
    // only once.
    const auto events = Deliver({WindowEvent(w, SDL_WINDOWEVENT_MOVED, 101, 70)});
    ASSERT_EQ(Kinds(events), (std::vector<K>{K::Moved}));
    EXPECT_EQ((TBackendPoint{events[0].X, events[0].Y}), (TBackendPoint{101, 70}));

    const TBackendWindow placed = NewWindow({200, 50, 40, 30});
    backend->ShowWindow(placed, true, true);
    // A first move that confirms the requested place uses up the correction too, so the next one
    // is reported.
    EXPECT_TRUE(Deliver({WindowEvent(placed, SDL_WINDOWEVENT_MOVED, 200, 50)}).empty());
    EXPECT_EQ(Kinds(Deliver({WindowEvent(placed, SDL_WINDOWEVENT_MOVED, 210, 60)})), (std::vector<K>{K::Moved}));
}

TEST_F(SdlBackendTest, DestroyedWindowsEventsAreDropped)
{
    const TBackendWindow w = NewWindow();
    backend->SetCapture(w);
    SDL_Event e = Key(w, SDL_KEYDOWN, SDL_SCANCODE_A, 'a');
    // Queued before the window goes, so the queue still holds an event for a dead window. The
    // Deliver at the end dispatches it along with a newer one.
    SDL_PushEvent(&e);
    backend->DestroyWindow(w);
    // Destroying the capturing window ends the capture; otherwise the mouse would stay bound to a
    // window that is gone.
    EXPECT_EQ(backend->Capture(), 0u);
    EXPECT_TRUE(Deliver({Motion(w, 1, 1)}).empty());
}

TEST_F(SdlBackendTest, ClipboardHoldsTextOrAnImage)
{
    backend->SetClipboardText("Zeile \xC3\xA4");
    EXPECT_TRUE(backend->HasClipboardText());
    EXPECT_EQ(backend->ClipboardText(), "Zeile \xC3\xA4");
    EXPECT_FALSE(backend->HasClipboardImage());

    TBackendImage image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    // The clipboard holds one kind at a time, so storing an image removes the text and storing
    // text removes the image.
    backend->SetClipboardImage(image);
    EXPECT_TRUE(backend->HasClipboardImage());
    EXPECT_EQ(backend->ClipboardImage().Pixels, image.Pixels);
    EXPECT_FALSE(backend->HasClipboardText());

    backend->SetClipboardText("x");
    EXPECT_FALSE(backend->HasClipboardImage());
    backend->SetClipboardImage(image);
    backend->ClearClipboard();
    EXPECT_FALSE(backend->HasClipboardImage());
    EXPECT_FALSE(backend->HasClipboardText());
}

TEST_F(SdlBackendTest, CursorsCanBeMadeShownAndDestroyedInAnyOrder)
{
    const TBackendCursor beam = backend->CreateStandardCursor(crIBeam);
    const TBackendCursor none = backend->CreateStandardCursor(crNone);
    const TBackendCursor image = backend->CreateImageCursor({2, 2, std::vector<Byte>(16, 0xFF)}, {1, 1});
    // A 4 by 4 image needs 64 bytes and this one has 3. It still gets a handle of its own, so
    // callers can set and destroy it like the others.
    const TBackendCursor broken = backend->CreateImageCursor({4, 4, std::vector<Byte>(3)}, {0, 0});
    EXPECT_EQ(std::set<TBackendCursor>({beam, none, image, broken}).size(), 4u);
    // Handle 0 and a number that was not handed out are tried as well; SetCursor must put up with
    // both.
    for (TBackendCursor c : {beam, none, image, broken, TBackendCursor(0), TBackendCursor(999)}) backend->SetCursor(c);
    backend->SetCursor(none);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Destroying the invisible cursor while it is in use brings the pointer back, or the user
    // would be left without one.
    backend->DestroyCursor(none);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    backend->DestroyCursor(beam);
    // The second destroy of the same handle must do nothing.
    backend->DestroyCursor(beam);
}

TEST_F(SdlBackendTest, MonitorsHaveThePrimaryFirst)
{
    const auto monitors = backend->Monitors();
    ASSERT_FALSE(monitors.empty());
    // Callers may take the first entry as the primary monitor without searching for it.
    EXPECT_TRUE(monitors[0].Primary);
    EXPECT_GT(monitors[0].Bounds.Width, 0);
    EXPECT_GT(monitors[0].WorkArea.Height, 0);
}

// A RIFF WAVE file with 16-bit mono PCM samples.
std::vector<Byte> WaveFile(size_t samples)
{
    std::vector<Byte> file;
    auto put = [&](uint32_t value, int bytes) {
        // Lowest byte first, as RIFF requires: 8000 is 0x1F40 and is written as 40 1F 00 00.
        for (int i = 0; i < bytes; ++i) file.push_back(Byte(value >> (8 * i)));
    };
    auto tag = [&](const char* name) { file.insert(file.end(), name, name + 4); };
    tag("RIFF");
    // The size leaves out the first 8 bytes. What remains of the header is 4 for WAVE, 24 for the
    // format chunk and 8 for the data chunk's head, together 36; 800 samples give 36 + 1600 =
    // 1636.
    put(uint32_t(36 + samples * 2), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    // Samples per second, followed by bytes per second (8000 * 2), bytes per sample frame and bits
    // per sample. The four have to agree with each other.
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(uint32_t(samples * 2), 4);
    // Only the low 16 bits are written, so the ramp wraps into a sawtooth: sample 219 would be
    // 65700 and becomes 164.
    for (size_t i = 0; i < samples; ++i) put(uint32_t(i * 300), 2);
    return file;
}

TEST_F(SdlBackendTest, PlaysWaveFilesAndRefusesOtherBytes)
{
    EXPECT_TRUE(backend->HasSoundOutput());
    // 800 samples last 100 ms, long enough for the next call to find this sound still playing.
    EXPECT_TRUE(backend->PlayWave(WaveFile(800), TSoundMode::Once));
    EXPECT_TRUE(backend->PlayWave(WaveFile(80), TSoundMode::Once));  // stops the first
    backend->StopSound();
    EXPECT_FALSE(backend->SoundPlaying());
    std::vector<Byte> cut = WaveFile(800);
    // 30 bytes end inside the format chunk, before any sample data.
    cut.resize(30);
    EXPECT_FALSE(backend->PlayWave(cut, TSoundMode::Once));
    EXPECT_FALSE(backend->PlayWave({}, TSoundMode::Once));
    EXPECT_FALSE(backend->PlayWave(std::vector<Byte>(100, 'x'), TSoundMode::Once));
}

TEST_F(SdlBackendTest, WaitingPlayEndsWithTheSoundAndALoopGoesOnUntilStopped)
{
    // 80 samples at 8000 per second: 10 ms.
    EXPECT_TRUE(backend->PlayWave(WaveFile(80), TSoundMode::Wait));
    // Wait returns only once the sound is over, so nothing may be playing right after it.
    EXPECT_FALSE(backend->SoundPlaying());
    EXPECT_TRUE(backend->PlayWave(WaveFile(80), TSoundMode::Loop));
    // Four times the length of the sound: a single pass would have ended long before the check.
    SDL_Delay(40);
    EXPECT_TRUE(backend->SoundPlaying());
    backend->StopSound();
    EXPECT_FALSE(backend->SoundPlaying());
}

// Where the system's sound library finds no card, beeps and sounds say nothing on stderr, however often.
TEST_F(SdlBackendTest, WithoutASoundCardBeepsStayQuiet)
{
    // The fixture's backend runs on the dummy driver and has to go first, so that the next one
    // starts the audio anew under the changed hint.
    backend.reset();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
    setenv("ALSA_CONFIG_PATH", "/nonexistent/asound.conf", 1);  // no card, whatever this machine has
    backend = CreateSdlBackend();
    ASSERT_TRUE(backend);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        backend->Beep();
        // The result is ignored on purpose: without a card the sound may fail, and only the
        // silence on stderr matters.
        backend->PlayWave(WaveFile(80), TSoundMode::Once);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // Removed before the check so that later cases in this process do not inherit the broken
    // configuration.
    unsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(said, "");
}

TEST_F(SdlBackendTest, EventsFromOtherThreadsWakeTheLoop)
{
    // A safety timer ends the wait should the wake not come.
    bool timedOut = false;
    // The flag is only ever raised, so later messages to this window cannot hide a timeout.
    const HWND timer = AllocateHWnd(TWndMethod::Bind([&](TMessage& m) { timedOut |= m.Msg == WM_TIMER; }));
    EventLoop().SetTimer(timer, 1, 10'000);
    std::thread pusher([] {
        // Gives the main thread time to be waiting inside HandleMessage, since waking a loop that
        // already waits is what the case is about.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    });
    EventLoop().HandleMessage();
    // Joined before anything else, because destroying a thread object that is still joinable ends
    // the program.
    pusher.join();
    EXPECT_FALSE(timedOut);
    DeallocateHWnd(timer);
}

// A plain test without the fixture: the name has to be known before any backend is created here.
TEST(SdlBackendRegistry, RegistersItselfAsSdl)
{
    EXPECT_TRUE(BackendRegistered("sdl"));
}

}  // namespace
