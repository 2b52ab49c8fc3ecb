/*
 * Tests forms and the application object over a headless backend: modal loops, closing, window
 * order, lost windows, error boxes, frames, placement, keys and the end of the program. A modal
 * call blocks, so whatever is to happen during it is queued first and runs from the modal loop.
 * Handlers write what they see into locals, which are checked once the call has returned. The
 * tests that end the application run in a child process and report through its exit code or error
 * stream, which leaves the application object usable for the tests after them.
 */
#include "platform/rtl/Resources.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiConsts.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ScriptedMessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class FormsTest : public UiTest {
protected:
    // Runs the call from the loop once the modal form is up.
    static void Later(std::function<void()> Call) { EventLoop().Queue(std::move(Call), nullptr, true); }
    // A control on a shown form that counts the clicks it takes.
    TProbeControl* CountingClicks(Integer& Clicks)
    {
        TForm* owner = NewForm();
        owner->Show();
        auto* input = Child<TProbeControl>(owner, 10, 10, 60, 20);
        // The counter is held by reference and must live as long as the control can be clicked.
        input->OnClick = TNotifyEvent::Bind([&Clicks](TObject*) { ++Clicks; });
        return input;
    }
};

TEST_F(FormsTest, ShowModalReturnsTheResultAHandlerSetAndDisablesTheOtherWindows)
{
    TForm* owner = NewForm();
    owner->Show();
    TForm* dialog = NewForm();
    auto* ok = Child<TProbeControl>(dialog, 10, 10, 60, 20);
    bool ownerEnabledDuringModal = true;
    ok->OnClick = TNotifyEvent::Bind([&](TObject*) {
        ownerEnabledDuringModal = Desktop().WindowEnabled(owner);
        dialog->SetModalResult(mrYes);
    });
    // Must be queued before ShowModal, which returns after this click has set the result.
    Later([&] { Click(ok); });

    EXPECT_EQ(dialog->ShowModal(), mrYes);
    EXPECT_FALSE(ownerEnabledDuringModal);
    EXPECT_TRUE(Desktop().WindowEnabled(owner));
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());
    // The owner has to be enabled again before the dialog hides, otherwise it could not become the
    // active window.
    EXPECT_EQ(Desktop().ActiveWindow(), owner);
}

TEST_F(FormsTest, AShownFormComesToTheFrontAndAModalOneStaysThere)
{
    TForm* main = NewForm();
    TForm* other = NewForm();
    main->Show();
    other->Show();
    main->BringToFront();
    // The stacking order lists the windows from back to front, so the one just raised comes last.
    EXPECT_EQ(Headless().StackingOrder(), (std::vector{other->BackendWindow(), main->BackendWindow()}));

    TForm* dialog = NewForm();
    auto* input = Child<TProbeControl>(main, 10, 10, 60, 20);
    std::vector<TBackendWindow> order;
    bool modal = false;
    TWinControl* activeAfterFocus = nullptr;
    Later([&] {
        // Handlers focus a control of a disabled window and show another window while the modal form is up:
        // the modal form stays on top and active.
        input->SetFocus();
        Pump();
        activeAfterFocus = Desktop().ActiveWindow();
        other->Show();
        // Taken after the other window was shown again, when the dialog must still be last in the
        // list.
        order = Headless().StackingOrder();
        modal = Headless().Window(dialog->BackendWindow())->Modal;
        dialog->SetModalResult(mrOk);
    });
    dialog->ShowModal();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), dialog->BackendWindow());
    EXPECT_EQ(activeAfterFocus, dialog);
    EXPECT_TRUE(modal);
    // The backend's modal mark goes with the loop; left set, it would treat the hidden dialog as
    // modal still.
    EXPECT_FALSE(Headless().Window(dialog->BackendWindow())->Modal);
    EXPECT_EQ(Headless().StackingOrder().back(), main->BackendWindow());
}

TEST_F(FormsTest, ModalResultWaitsForCloseQueryAndCloseMeansCancel)
{
    TForm* dialog = NewForm();
    Integer queries = 0;
    dialog->OnCloseQuery = TCloseQueryEvent::Bind([&](TObject*, bool& CanClose) {
        // The first query, for mrOk, gives 1 > 1 and is refused. The second comes from Close,
        // gives 2 > 1 and is allowed, so the call returns mrCancel and not the earlier mrOk.
        CanClose = ++queries > 1;
        if (!CanClose) Later([&] { dialog->Close(); });  // the refused result keeps the loop going
    });
    Later([&] { dialog->SetModalResult(mrOk); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
}

TEST_F(FormsTest, ShowModalRefusesAVisibleForm)
{
    TForm* form = NewForm();
    form->Show();
    try {
        form->ShowModal();
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Cannot make a visible window modal");
    }
}

TEST_F(FormsTest, CloseActions)
{
    struct TCase {
        TCloseAction Action;
        bool Visible;
        TWindowState State;
        bool Freed;
    };
    const TCase cases[] = {
        {caNone, true, wsNormal, false},
        {caHide, false, wsNormal, false},
        {caMinimize, true, wsMinimized, false},
        {caFree, false, wsNormal, true},
    };
    for (const TCase& c : cases) {
        auto* form = new TForm(Application);
        form->Show();
        // The handler's choice replaces the action the form would take by itself.
        form->OnClose = TCloseEvent::Bind([&](TObject*, TCloseAction& Action) { Action = c.Action; });
        bool freed = false;
        form->OnDestroy = TNotifyEvent::Bind([&](TObject*) { freed = true; });
        form->Close();
        // Freeing may be left to the loop, so it is pumped before the flag is read.
        Pump();
        EXPECT_EQ(freed, c.Freed) << c.Action;
        // A freed form must not be touched again, so the other columns of the caFree row are not
        // used.
        if (freed) continue;
        EXPECT_EQ(form->Visible(), c.Visible) << c.Action;
        EXPECT_EQ(form->WindowState(), c.State) << c.Action;
        form->Free();
    }
}

TEST_F(FormsTest, ClosingTheBackendWindowClosesTheForm)
{
    TForm* form = NewForm();
    form->Show();
    bool asked = false;
    form->OnCloseQuery = TCloseQueryEvent::Bind([&](TObject*, bool& CanClose) { asked = true; });
    // Comes in as a request from the window system and must take the same way as Close. The query
    // leaves CanClose alone, and its initial true lets the form hide.
    Headless().InjectClose(form->BackendWindow());
    Pump();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form->Visible());
}

// Another program destroys a modal window: its loop ends as Cancel ends it, also where closing is refused,
// the window behind it takes input again, and the form shows modally again in a new window.
TEST_F(FormsTest, AModalWindowThatIsGoneEndsItsLoopAsCancel)
{
    Integer clicks = 0;
    TProbeControl* input = CountingClicks(clicks);
    TWinControl* owner = input->Parent();
    TForm* dialog = NewForm();
    TForm* refusing = NewForm();
    refusing->OnCloseQuery = TCloseQueryEvent::Bind([](TObject*, bool& CanClose) { CanClose = false; });
    struct TCase {
        const char* Name;
        std::function<Integer()> Show;
        Integer Result;
    };
    // A lost window gives the answer that Cancel would. With OK alone that is IDOK; with Yes and
    // No it is IDCANCEL, though the box has no such button.
    const TCase cases[] = {
        {"a form", [&] { return dialog->ShowModal(); }, mrCancel},
        {"a form that refuses to close", [&] { return refusing->ShowModal(); }, mrCancel},
        {"a box with OK", [] { return ShowMessageBox("Text", "", MB_OK); }, IDOK},
        {"a box with OK and Cancel", [] { return ShowMessageBox("Text", "", MB_OKCANCEL); }, IDCANCEL},
        {"a box with Yes and No", [] { return ShowMessageBox("Text", "", MB_YESNO); }, IDCANCEL},
    };
    // The loop goes idle only when the window's loss did not end it.
    bool gone = false;
    bool stillModal = false;
    Application->OnIdle = TDelegate<void(TObject*, bool&)>::Bind([&](TObject*, bool&) {
        stillModal = gone;
        // Ends a loop that is still waiting after its window went, so that a failure is reported
        // instead of hanging the test.
        if (stillModal) Application->Terminate();
    });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Later([&] {
            // Whatever is active at that moment is the modal window of the current case, be it a
            // form or a box.
            Headless().InjectGone(Desktop().ActiveWindow()->BackendWindow());
            gone = true;
        });
        EXPECT_EQ(c.Show(), c.Result);
        gone = false;
        EXPECT_FALSE(stillModal);
        EXPECT_TRUE(Desktop().WindowEnabled(owner));
        EXPECT_EQ(Desktop().ActiveWindow(), owner);
        const Integer before = clicks;
        // The count so far picks the place: x is 2, 12, 22, 32 and 42 over the five cases, all
        // inside the control's width of 60.
        Click(input, {2 + 10 * before, 2});  // apart: no double click
        EXPECT_EQ(clicks, before + 1);
    }
    // The handler refers to locals of this test and must not outlive them.
    Application->OnIdle = nullptr;

    const TBackendWindow lost = dialog->BackendWindow();
    TBackendWindow shown = 0;
    Later([&] {
        shown = dialog->BackendWindow();
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // The form object survives the loss and gets a new backend window, while the old handle no
    // longer leads to one.
    EXPECT_NE(shown, lost);
    EXPECT_EQ(Headless().Window(lost), nullptr);
}

// A handler still running in a modal window that another program destroyed (a wait that serves the loop) holds
// no other window disabled: the window behind it takes a click at once, before the loop ends.
TEST_F(FormsTest, TheWindowsAModalWindowDisabledTakeInputOnceItIsGone)
{
    Integer clicks = 0;
    TProbeControl* input = CountingClicks(clicks);
    TWinControl* owner = input->Parent();
    TForm* dialog = NewForm();
    bool enabled = false;
    Integer clicksInHandler = 0;
    Later([&] {
        Headless().InjectGone(dialog->BackendWindow());
        // Serves the loss from inside a handler, while ShowModal is still waiting further up the
        // stack.
        Pump();
        // Both sides have to agree: the desktop's own record and the state of the backend window.
        enabled = Desktop().WindowEnabled(owner) && Headless().Window(owner->BackendWindow())->Enabled;
        Click(input);
        clicksInHandler = clicks;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(clicksInHandler, 1);
    EXPECT_TRUE(Desktop().WindowEnabled(owner));
}

TEST_F(FormsTest, ExceptionInAHandlerIsShownAndTheLoopGoesOn)
{
    TScriptedMessageBox boxes;
    Application->SetTitle("Zentavor");
    TForm* form = NewForm();
    form->Show();
    auto* button = Child<TProbeControl>(form, 0, 0, 50, 20);
    Integer clicks = 0;
    button->OnClick = TNotifyEvent::Bind([&](TObject*) {
        ++clicks;
        // The first click raises an error that is shown, the second an EAbort that stays silent,
        // and the third returns normally to show that input still arrives.
        if (clicks == 1) throw EConvertError("Falscher Wert");
        if (clicks == 2) throw EAbort("silent");
    });
    for (int i = 0; i < 3; ++i) {
        Click(button);
        // Moves past the double-click time, so that each press counts as a click of its own.
        clock_.Advance(DoubleClickTime + 1);
    }
    EXPECT_EQ(clicks, 3);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The box adds a full stop to a message that lacks one.
    EXPECT_EQ(boxes.Boxes()[0].Text, "Falscher Wert.");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Zentavor");
    EXPECT_EQ(boxes.Boxes()[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST_F(FormsTest, OnExceptionTakesOverAndOtherErrorsArriveAsExceptions)
{
    TScriptedMessageBox boxes;
    std::vector<AnsiString> seen;
    Application->OnException = TExceptionEvent::Bind([&](TObject*, Exception* E) { seen.push_back(E->Message()); });
    PostMessage(Application->Handle(), WM_USER, 0, 0);
    // The last argument makes the call wait for the pump even on the loop's own thread; run at
    // once, the exception would fly straight into the test.
    EventLoop().Queue([] { throw std::runtime_error("plain"); }, nullptr, true);
    EventLoop().Queue([] { throw Exception("ours"); }, nullptr, true);
    Pump();
    Application->OnException = nullptr;
    // The standard exception arrives as an Exception with the same text, so one handler can serve
    // both kinds. No box appears, as the handler takes its place.
    EXPECT_EQ(seen, (std::vector<AnsiString>{"plain", "ours"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FormsTest, NonClientFrameFollowsTheBorderStyle)
{
    struct TCase {
        TFormBorderStyle Style;
        Integer ExtraWidth;
        Integer ExtraHeight;
    };
    // The extra width and height are what the frame and title take from the outer size. A sizeable
    // form of 400 by 300 keeps a client area of 392 by 273.
    const TCase cases[] = {
        {bsSizeable, 8, 27}, {bsSingle, 6, 25}, {bsDialog, 6, 25}, {bsToolWindow, 6, 22}, {bsNone, 0, 0},
    };
    for (const TCase& c : cases) {
        TForm* form = NewForm();
        form->SetBorderStyle(c.Style);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
        EXPECT_EQ(form->Width() - form->ClientWidth(), c.ExtraWidth) << c.Style;
        EXPECT_EQ(form->Height() - form->ClientHeight(), c.ExtraHeight) << c.Style;
        const TBackendRect bounds = Headless().WindowBounds(form->BackendWindow());
        // The backend window is as wide as the client area and not the outer bounds, so the frame
        // is counted in the form's size alone.
        EXPECT_EQ(bounds.Width, c.Style == bsNone ? 400 : form->ClientWidth()) << c.Style;
        form->Hide();
    }
}

TEST_F(FormsTest, PositionCentresOnTheScreenOrTheOwnerInsideTheWorkArea)
{
    TForm* centred = NewForm();
    centred->SetBounds(0, 0, 400, 300);
    centred->SetPosition(poScreenCenter);
    centred->Show();
    // On a screen of 1920 by 1080 this gives left 760 and top 390.
    EXPECT_EQ(centred->BoundsRect(), Bounds((1920 - 400) / 2, (1080 - 300) / 2, 400, 300));

    // A tall form centred on an owner near the bottom is moved up into the work area (1040 high).
    TForm* owner = NewForm();
    owner->SetBounds(100, 800, 200, 200);
    owner->Show();
    auto* owned = new TForm(owner);
    owned->SetBounds(0, 0, 100, 400);
    owned->SetPosition(poOwnerFormCenter);
    owned->Show();
    // Centring gives left 100 + (200 - 100) / 2 = 150 and top 800 + (200 - 400) / 2 = 700. The
    // bottom would be at 1100, so the form moves up to 1040 - 400 = 640.
    EXPECT_EQ(owned->BoundsRect(), Bounds(150, 640, 100, 400));
    // Centred only when first shown.
    owned->Hide();
    owned->SetLeft(0);
    owned->Show();
    EXPECT_EQ(owned->Left(), 0);
}

TEST_F(FormsTest, KeyEventsReachTheFocusedControl)
{
    TForm* form = NewForm();
    auto* edit = Child<TProbeControl>(form, 0, 0, 50, 20);
    edit->SetTabStop(true);
    form->Show();
    edit->SetFocus();
    std::vector<Word> keys;
    AnsiString typed;
    edit->OnKeyDown = TKeyEvent::Bind([&](TObject*, Word& Key, TShiftState) { keys.push_back(Key); });
    edit->OnKeyPress = TKeyPressEvent::Bind([&](TObject*, WideChar& Key) { typed += static_cast<char>(Key); });
    Key('A');
    Headless().InjectText("a");
    Key(VK_RETURN);
    Key('C', bmCtrl);
    Pump();
    // The injected text brings no key-down, while the modifier of the last key arrives as a key of
    // its own ahead of the C.
    EXPECT_EQ(keys, (std::vector<Word>{'A', VK_RETURN, VK_CONTROL, 'C'}));
    // Key A alone types nothing. The text gives "a", Return gives the carriage return, and Ctrl+C
    // gives control character 3.
    EXPECT_EQ(typed, AnsiString("a\r\x03"));
}

// Runs in a child process: it ends the one application object.
TEST_F(FormsTest, FormsAreFreedWhileTheApplicationReportsItIsBeingDestroyed)
{
    EXPECT_EXIT(
        {
            static bool destroyingSeen = false;
            static TApplication* application = Application;
            struct TWatchedForm : TForm {
                using TForm::TForm;
                // Reads the saved pointer, because the global one is already null while the
                // application is being deleted. The child's exit code carries the flag out.
                ~TWatchedForm() override { destroyingSeen = application->ComponentState().Contains(csDestroying); }
            };
            new TWatchedForm(Application);
            delete std::exchange(Application, nullptr);
            std::_Exit(destroyingSeen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Runs in a child process that ends normally, so the end-of-program steps run.
TEST_F(FormsTest, ExitStepsRunAfterTheFormsAreFreedLastAddedFirst)
{
    // Exit steps run in reverse order of adding. The second still finds the screen; by the time
    // the first runs, the form is freed and the application pointer is null.
    EXPECT_EXIT(
        {
            static bool formFreed = false;
            struct TWatchedForm : TForm {
                using TForm::TForm;
                ~TWatchedForm() override { formFreed = true; }
            };
            new TWatchedForm(Application);
            AddExitProc([] { std::fprintf(stderr, "first %d %d;", formFreed, Application == nullptr); });
            AddExitProc([] { std::fprintf(stderr, "second %d;", Screen != nullptr); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "second 1;first 1 1;");
}

// Runs in a child process that a library ends by exit() while the loop runs: the forms go while what they
// use, made after the globals and before the loop, still exists.
TEST_F(FormsTest, ExitWhileRunningFreesTheFormsBeforeTheStaticsTheyUse)
{
    EXPECT_EXIT(
        {
            struct TCache {
                // Tells the form's destructor whether the cache's own destructor has run yet.
                bool Alive = true;
                ~TCache() { Alive = false; }
                // Built on the first call, which happens below before the loop starts. Statics are
                // destroyed in reverse order, so cleanup registered later, when the loop starts,
                // runs while the cache still exists.
                static TCache& Made()
                {
                    static TCache made;
                    return made;
                }
            };
            struct TWatchedForm : TForm {
                using TForm::TForm;
                // Prints one line for each destruction, and the anchored pattern at the end
                // accepts exactly one, so a form freed twice or not at all fails too.
                ~TWatchedForm() override { std::fprintf(stderr, "cache %s;", TCache::Made().Alive ? "alive" : "gone"); }
            };
            TCache::Made();
            new TWatchedForm(Application);
            EventLoop().Queue([] { std::exit(0); }, nullptr, true);
            Application->Run();
        },
        ::testing::ExitedWithCode(0), "^cache alive;$");
}

}  // namespace
