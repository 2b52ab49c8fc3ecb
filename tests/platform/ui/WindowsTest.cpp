// Top-level windows on the backend: recreation, states, activation, dragging by hit-test codes, the
// screen and the backend registry.

#include "tests/platform/ui/UiTest.h"

#include <cstdlib>

namespace {

// A control that the mouse moves by its body and sizes by its bottom-right corner.
class TMovable : public TProbeControl {
public:
    using TProbeControl::TProbeControl;
    // Counts the WM_MOVE messages on their way to the inherited handler.
    Integer Moves = 0;

    // Answers the hit test itself and returns, so the inherited handler can't replace the code. At
    // 50 x 40 the sizing corner begins at (46, 36): a press at (48, 38) sizes the control, and one
    // at (20, 20) moves it as if by a caption.
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_NCHITTEST) {
            // The message carries screen coordinates, while the corner is measured from the
            // control's own origin.
            const TPoint p = ScreenToClient(LParamToPoint(Message.LParam));
            Message.Result = p.X >= Width() - 4 && p.Y >= Height() - 4 ? HTBOTTOMRIGHT : HTCAPTION;
            return;
        }
        if (Message.Msg == WM_MOVE) ++Moves;
        TProbeControl::WndProc(Message);
    }
};

class WindowsTest : public UiTest {};

// A new border style gives the form a new backend window and its child a new handle, so handles
// taken earlier no longer hold. What the user sees must carry over: visibility, activation, focus,
// caption and painted content. OnShow has run just once at the end, so making the window anew
// doesn't count as another showing.
TEST_F(WindowsTest, ChangingTheBorderStyleMakesTheWindowAnewWithoutHidingIt)
{
    TForm* form = NewForm(200, 100);
    Integer shows = 0;
    form->OnShow = TNotifyEvent::Bind([&](TObject*) { ++shows; });
    auto* child = Child<TProbeControl>(form, 0, 0, 20, 20);
    // Lets the child take the focus when the form is shown, which gives the later focus check
    // something to lose.
    child->SetTabStop(true);
    form->SetCaption("Zentavor");
    form->Show();
    const TBackendWindow before = form->BackendWindow();
    const HWND childHandle = child->Handle();
    form->SetBorderStyle(bsToolWindow);
    EXPECT_NE(form->BackendWindow(), before);
    // The backend must have dropped the old window, not merely hidden it.
    EXPECT_EQ(Headless().Window(before), nullptr);
    EXPECT_NE(child->Handle(), childHandle);
    EXPECT_TRUE(form->Showing());
    EXPECT_TRUE(Headless().WindowVisible(form->BackendWindow()));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Desktop().ActiveWindow(), form);
    EXPECT_EQ(Desktop().Focus(), child);
    EXPECT_EQ(Headless().Window(form->BackendWindow())->Params.Caption, "Zentavor");
    form->SetCaption("Zentavor 1.0");
    EXPECT_EQ(Headless().Window(form->BackendWindow())->Params.Caption, "Zentavor 1.0");
    EXPECT_EQ(Pixel(child, {1, 1}), clGray);
}

TEST_F(WindowsTest, WindowStatesResizeAndTellTheApplication)
{
    TForm* main = nullptr;
    Application->CreateForm(main);  // the first form made by the application is the main form
    ASSERT_EQ(Application->MainForm(), main);
    // Frees the main form when the test ends. NewForm isn't used here, so the fixture doesn't own
    // this form.
    std::unique_ptr<TForm, void (*)(TForm*)> owner(main, [](TForm* f) { f->Free(); });
    auto* client = Child<TProbeControl>(main, 0, 0, 10, 10);
    client->SetAlign(alClient);
    std::vector<AnsiString> events;
    Application->OnMinimize = TNotifyEvent::Bind([&](TObject*) { events.push_back("minimize"); });
    Application->OnRestore = TNotifyEvent::Bind([&](TObject*) { events.push_back("restore"); });
    main->Show();
    main->SetWindowState(wsMaximized);
    Pump();
    // Maximizing fills the work area, 1920 x 1040, and the alClient child follows the new width.
    EXPECT_EQ(main->ClientWidth(), 1920);
    EXPECT_EQ(main->ClientHeight(), 1040);
    EXPECT_EQ(client->Width(), 1920);
    main->SetWindowState(wsMinimized);
    Pump();
    EXPECT_TRUE(IsIconic(main->Handle()));
    // The restore command goes to the application's handle and not to the form's. It is posted, so
    // it takes effect in the Pump below.
    PostMessage(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_EQ(main->WindowState(), wsNormal);
    // No Pump follows before the events are compared, so both must be told during the ShowWindow
    // calls themselves.
    ShowWindow(main->Handle(), SW_MINIMIZE);
    ShowWindow(main->Handle(), SW_RESTORE);
    EXPECT_EQ(events, (std::vector<AnsiString>{"minimize", "restore", "minimize", "restore"}));
    // The handlers refer to the local events list and Application outlives the test, so they must
    // be taken off before the list goes away.
    Application->OnMinimize = nullptr;
    Application->OnRestore = nullptr;
}

TEST_F(WindowsTest, ActivationFollowsShowingHidingAndClicks)
{
    std::vector<AnsiString> events;
    TForm* a = NewForm();
    TForm* b = NewForm();
    a->SetName("a");
    b->SetName("b");
    for (TForm* f : {a, b}) {
        // f is captured by value because it is the loop variable; events is shared by both forms
        // so that the order across them is recorded.
        f->OnActivate = TNotifyEvent::Bind([&events, f](TObject*) { events.push_back(f->Name() + " activate"); });
        f->OnDeactivate = TNotifyEvent::Bind([&events, f](TObject*) { events.push_back(f->Name() + " deactivate"); });
    }
    a->Show();
    b->Show();
    EXPECT_EQ(Screen->ActiveForm(), b);
    Click(a, {5, 5});
    EXPECT_EQ(Screen->ActiveForm(), a);
    EXPECT_EQ(Screen->Forms(0), a);
    a->Hide();
    EXPECT_EQ(Screen->ActiveForm(), b);
    // Showing a gives the first event. Showing b, clicking a and hiding a then give two each, with
    // the form that loses activation told before the one that gains it, which makes seven.
    EXPECT_EQ(events, (std::vector<AnsiString>{"a activate", "a deactivate", "b activate", "b deactivate", "a activate",
                                               "a deactivate", "b activate"}));
    EXPECT_EQ(Headless().ActiveWindow(), b->BackendWindow());
}

TEST_F(WindowsTest, HitTestCodesLetTheMouseMoveAndSizeAControl)
{
    TForm* form = NewForm();
    auto* movable = Child<TMovable>(form, 10, 10, 50, 40);
    form->Show();
    // The press falls on form point (30, 30), as the control stands at (10, 10). Moving to (45,
    // 35) is a step of (15, 5), so the control ends at (25, 15) with its size unchanged.
    Press(movable, {20, 20});
    MoveTo(form, {45, 35});
    Release(form, {45, 35});
    EXPECT_EQ(movable->BoundsRect(), Bounds(25, 15, 50, 40));
    EXPECT_GT(movable->Moves, 0);

    // Without this step the next press could count as the second half of a double click, since the
    // clock stands still otherwise.
    clock_.Advance(DoubleClickTime + 1);
    Press(movable, {48, 38});  // the corner
    // Control point (48, 38) lies at (73, 53) in the form. The target is 10 further right and 5
    // further down, so 50 x 40 becomes 60 x 45 while the top left corner stays.
    MoveTo(form, {25 + 48 + 10, 15 + 38 + 5});
    Release(form, {25 + 48 + 10, 15 + 38 + 5});
    EXPECT_EQ(movable->BoundsRect(), Bounds(25, 15, 60, 45));
    MoveTo(movable, {58, 43});
    EXPECT_EQ(Headless().CursorShape(Headless().CurrentCursor()), crSizeNWSE);
}

TEST_F(WindowsTest, ScreenReportsMonitorsAndWorkAreas)
{
    // The backend's rectangles hold left, top, width and height, while Rect holds edges: the
    // second work area, 30 down and 994 high, ends at 1024.
    TMonitorInfo primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
    TMonitorInfo second{{1920, 0, 1280, 1024}, {1920, 30, 1280, 994}, false};
    Headless().SetMonitors({primary, second});
    EXPECT_EQ(Screen->MonitorCount(), 2);
    EXPECT_EQ(Screen->Width(), 1920);
    // The desktop spans both monitors, 1920 + 1280 wide and as high as the taller one, whereas
    // Width gives the primary monitor alone.
    EXPECT_EQ(Screen->DesktopRect(), Rect(0, 0, 3200, 1080));
    EXPECT_EQ(Screen->WorkAreaRect(), Rect(0, 0, 1920, 1040));
    EXPECT_EQ(Screen->MonitorFromPoint({2000, 500})->WorkareaRect(), Rect(1920, 30, 3200, 1024));
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    // The fixture keeps a headless backend that is already assigned, so a second monitor left here
    // would reach the tests that follow.
    Headless().SetMonitors({primary});
    EXPECT_EQ(Screen->MonitorCount(), 1);
}

TEST_F(WindowsTest, TheBackendIsChosenByName)
{
    struct TCase {
        const char* Variable;
        bool Works;
    };
    const TCase cases[] = {{"headless", true}, {"", true}, {"nonesuch", false}};
    const char* saved = std::getenv("ZV_BACKEND");
    // Copied, because the text that getenv points to may change once setenv runs.
    const AnsiString old = saved ? saved : "";
    for (const TCase& c : cases) {
        setenv("ZV_BACKEND", c.Variable, 1);
        if (c.Works) {
            EXPECT_EQ(CreateDefaultBackend()->Name(), "headless") << c.Variable;
        } else {
            EXPECT_THROW(CreateDefaultBackend(), Exception) << c.Variable;
        }
    }
    // A variable that was not set is removed again, which is not the same as leaving it empty.
    saved ? setenv("ZV_BACKEND", old.c_str(), 1) : unsetenv("ZV_BACKEND");
}

TEST_F(WindowsTest, HeadlessClipboardAndSound)
{
    Headless().SetClipboardText("G0 X1\r\nG1 Y2");
    EXPECT_TRUE(Headless().HasClipboardText());
    EXPECT_EQ(Headless().ClipboardText(), "G0 X1\r\nG1 Y2");
    Headless().ClearClipboard();
    EXPECT_FALSE(Headless().HasClipboardText());
    // The smallest RIFF header: the length 4 in little-endian order covers just the form type
    // WAVE. The bytes MThd below begin a MIDI file, which PlayWave must refuse and not record.
    const std::vector<Byte> wave = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // Counted from here, as the backend may hold sounds from earlier tests.
    const size_t played = Headless().PlayedSounds().size();
    EXPECT_TRUE(Headless().PlayWave(wave, TSoundMode::Once));
    EXPECT_FALSE(Headless().PlayWave({'M', 'T', 'h', 'd'}, TSoundMode::Once));
    EXPECT_EQ(Headless().PlayedSounds().size(), played + 1);
}

TEST_F(WindowsTest, HeadlessSoundModesLoopsAndMissingDevice)
{
    const std::vector<Byte> wave = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const size_t played = Headless().PlayedModes().size();
    EXPECT_TRUE(Headless().HasSoundOutput());
    // A loop plays on until StopSound, while a sound played with Wait is already over when the
    // call returns.
    EXPECT_TRUE(Headless().PlayWave(wave, TSoundMode::Loop));
    EXPECT_TRUE(Headless().SoundPlaying());
    Headless().StopSound();
    EXPECT_FALSE(Headless().SoundPlaying());
    EXPECT_TRUE(Headless().PlayWave(wave, TSoundMode::Wait));
    EXPECT_FALSE(Headless().SoundPlaying());
    ASSERT_EQ(Headless().PlayedModes().size(), played + 2);
    EXPECT_EQ(Headless().PlayedModes()[played], TSoundMode::Loop);
    EXPECT_EQ(Headless().PlayedModes()[played + 1], TSoundMode::Wait);

    Headless().SetSoundOutput(false);
    EXPECT_FALSE(Headless().HasSoundOutput());
    EXPECT_FALSE(Headless().PlayWave(wave, TSoundMode::Once));
    // Restored for later tests, which share the backend. The refused sound has left no entry, so
    // the count below is still two above the start.
    Headless().SetSoundOutput(true);
    EXPECT_EQ(Headless().PlayedModes().size(), played + 2);
}

}  // namespace

namespace {

class PlacementTest : public UiTest {
};

TEST_F(PlacementTest, APlacementKeepsTheNormalRectangleAndPositions)
{
    const TMonitorInfo primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
    Headless().SetMonitors({primary, {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1000}, false}});
    TForm form(nullptr);
    form.SetBounds(10, 20, 300, 200);
    TWindowPlacement wp;
    ASSERT_TRUE(GetWindowPlacement(&form, &wp));
    EXPECT_EQ(wp.showCmd, 1u);
    EXPECT_EQ(wp.ptMinPosition, (TPoint{-1, -1}));
    // The normal position is kept as edges: 10 + 300 and 20 + 200.
    EXPECT_EQ(wp.rcNormalPosition, Rect(10, 20, 310, 220));

    wp.showCmd = 0;  // sets without showing
    wp.ptMaxPosition = {-4, -4};
    wp.rcNormalPosition = Rect(50, 60, 450, 360);
    // The new bounds apply at once although the form stays hidden.
    SetWindowPlacement(&form, &wp);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.BoundsRect(), Rect(50, 60, 450, 360));

    wp.showCmd = 3;
    // Maximizes the form, yet the placement read back still gives 50, 60, 450, 360: the normal
    // rectangle is remembered apart from the maximized bounds. The maximum position comes back as
    // it was set.
    SetWindowPlacement(&form, &wp);
    Pump();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.WindowState(), wsMaximized);
    TWindowPlacement now;
    GetWindowPlacement(&form, &now);
    EXPECT_EQ(now.showCmd, 3u);
    EXPECT_EQ(now.ptMaxPosition, (TPoint{-4, -4}));
    EXPECT_EQ(now.rcNormalPosition, Rect(50, 60, 450, 360));

    // Points outside the monitors: mdNull gives no monitor, mdNearest picks the one that ends at
    // 3200 for x = 3300, and without a second argument the answer is monitor 0.
    EXPECT_EQ(Screen->MonitorFromPoint({-5, 5}, mdNull), nullptr);
    EXPECT_EQ(Screen->MonitorFromPoint({3300, 5}, mdNearest)->MonitorNum(), 1);
    EXPECT_EQ(Screen->MonitorFromPoint({3300, 5})->MonitorNum(), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    Headless().SetMonitors({primary});
}

}  // namespace

namespace {

TEST_F(WindowsTest, OnlyAHiddenControlLosesItsHandle)
{
    TForm* form = NewForm();
    auto* shown = Child<TProbeControl>(form, 0, 0, 40, 20);
    auto* hidden = Child<TProbeControl>(form, 50, 0, 40, 20);
    form->Show();
    Pump();
    hidden->Hide();
    // Hiding alone doesn't show whether a handle exists, so one is asked for; otherwise the
    // destruction below might have nothing to destroy.
    hidden->HandleNeeded();
    ASSERT_TRUE(hidden->HandleAllocated());
    DestroyControlHandle(hidden);
    // A visible control keeps its handle, and a null pointer is accepted and does nothing.
    DestroyControlHandle(shown);
    DestroyControlHandle(nullptr);
    EXPECT_FALSE(hidden->HandleAllocated());
    EXPECT_TRUE(shown->HandleAllocated());
    // Showing the control again must give it a new handle without further calls.
    hidden->Show();
    Pump();
    EXPECT_TRUE(hidden->HandleAllocated());
}

}  // namespace
