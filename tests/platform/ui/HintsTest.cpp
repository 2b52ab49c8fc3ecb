/*
 * Tests the hint window of the application: when it appears, where it stands, what text and class
 * it has, and what makes it go. The fixture puts two controls with hints on a panel in a shown
 * form, and each test moves the pointer with MoveTo and lets time pass with Wait. No real time is
 * spent, because the pauses are measured on the fixture's clock. Timing therefore depends on the
 * order move, wait, check, and CancelHint starts a test step afresh when a hint may still be up.
 */
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// A control that changes its hint or refuses it in CM_HINTSHOW.
class THinted : public TProbeControl {
public:
    using TProbeControl::TProbeControl;
    // An empty text keeps the hint that the application passed in, so a test sets this only to see
    // a change.
    AnsiString Replace;
    bool Refuse = false;
    TClass WindowClass = nullptr;

    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == CM_HINTSHOW) {
            auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
            // The info record belongs to the sender, and writing into it is how the control hands
            // its changes back.
            if (!Replace.empty()) info->HintStr = Replace;
            info->HintWindowClass = WindowClass;
            // A non-zero result refuses the hint, and zero lets it appear with whatever the record
            // now holds.
            Message.Result = Refuse ? 1 : 0;
            return;
        }
        TProbeControl::WndProc(Message);
    }
};

// Adds nothing to its base. It exists so that a test can tell by ClassType which window class was
// created.
class TOwnHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
};

class HintsTest : public UiTest {
protected:
    HintsTest()
    {
        form = NewForm();
        panel = Child<TProbeControl>(form, 0, 0, 200, 100);
        control = Child<THinted>(panel, 10, 10, 50, 20);
        other = Child<TProbeControl>(panel, 100, 10, 50, 20);
        control->SetHint("Short|The long hint");
        other->SetHint("Other");
        panel->SetShowHint(true);  // the children follow through ParentShowHint
        form->Show();
    }
    // Runs before the base fixture is torn down, so a hint that a test left showing or pending is
    // gone by then.
    ~HintsTest() override { Application->CancelHint(); }

    void Wait(UInt64 Ms)
    {
        // The clock has to move before the pump, so that what falls due in this span is delivered
        // in the same call.
        clock_.Advance(Ms);
        Pump();
    }
    bool HintShown() const
    {
        // The window may be null, and one that exists may be hidden, so both are checked.
        THintWindow* window = Application->HintWindow();
        return window && window->Showing();
    }

    TForm* form;
    TProbeControl* panel;
    THinted* control;
    TProbeControl* other;
};

TEST_F(HintsTest, TheShortHintAppearsAfterThePauseBelowTheCursorAndGoesAfterTheHidePause)
{
    EXPECT_TRUE(control->ShowHint());
    MoveTo(control, {5, 5});
    // One millisecond short of the pause shows nothing, and the next one brings the hint, which
    // pins the limit exactly.
    Wait(Application->HintPause() - 1);
    EXPECT_FALSE(HintShown());
    Wait(1);
    ASSERT_TRUE(HintShown());
    THintWindow* window = Application->HintWindow();
    EXPECT_EQ(window->Caption(), "Short");
    const TPoint cursor = control->ClientToScreen({5, 5});
    EXPECT_EQ(window->Left(), cursor.X);
    EXPECT_EQ(window->Top(), cursor.Y + 20);
    EXPECT_NE(Headless().Window(window->BackendWindow())->Params.Kind, TBackendWindowKind::Normal);
    EXPECT_EQ(Desktop().ActiveWindow(), form);  // the hint takes no activation
    Wait(Application->HintHidePause());
    EXPECT_FALSE(HintShown());
}

// The hint stands below the pointer where the last move put it, on the screen, even when the window
// system's pointer query lags behind the moves (it still tells where the last click was).
TEST_F(HintsTest, TheHintStandsAtThePointerOfTheLastMove)
{
    // Leaves the backend's cursor position over the second control, as the stale answer that the
    // loop puts back later.
    Click(other, {5, 5});
    const TBackendPoint lastClick = Headless().CursorPos();
    for (const auto& [target, at] : {std::pair<TControl*, TPoint>{control, {7, 9}}, {other, {30, 4}}}) {
        // Takes down the hint of the previous round, so that both rounds wait for the full pause.
        Application->CancelHint();
        // Two moves over the same control: a hint placed by the first one would stand at 1,1 and
        // fail the checks below.
        MoveTo(target, {1, 1});
        MoveTo(target, at);
        Headless().SetCursorPos(lastClick);
        Wait(Application->HintPause());
        ASSERT_TRUE(HintShown());
        const TPoint pointer = target->ClientToScreen(at);
        const TBackendRect shown = Headless().WindowBounds(Application->HintWindow()->BackendWindow());
        EXPECT_EQ(shown.Left, pointer.X) << target->Hint();
        EXPECT_EQ(shown.Top, pointer.Y + 20) << target->Hint();
    }
}

TEST_F(HintsTest, ControlsCanChangeOrRefuseTheirHint)
{
    control->Replace = "Changed";
    MoveTo(control, {5, 5});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->Caption(), "Changed");

    // Another control follows after the short pause while a hint is up.
    MoveTo(other, {5, 5});
    // The old hint goes with the move itself, before any time has passed.
    EXPECT_FALSE(HintShown());
    Wait(Application->HintShortPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->Caption(), "Other");

    // A control may ask for a hint window class of its own; the others get the plain one again.
    Application->CancelHint();
    control->WindowClass = ClassOf<TOwnHintWindow>();
    MoveTo(control, {5, 5});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->ClassType(), ClassOf<TOwnHintWindow>());
    MoveTo(other, {5, 5});
    Wait(Application->HintShortPause());
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(Application->HintWindow()->ClassType(), ClassOf<THintWindow>());

    Application->CancelHint();
    control->Refuse = true;
    // With the refusal set, even the full pause brings no window.
    MoveTo(control, {6, 6});
    Wait(Application->HintPause());
    EXPECT_FALSE(HintShown());
}

TEST_F(HintsTest, KeysClicksAndShowHintFalseStopHints)
{
    MoveTo(control, {5, 5});
    Wait(Application->HintPause());
    ASSERT_TRUE(HintShown());
    Key(VK_SHIFT);
    EXPECT_FALSE(HintShown());

    panel->SetShowHint(false);
    EXPECT_FALSE(control->ShowHint());
    // The pointer already rests over the first control, so it goes to the other one and comes
    // back, to enter it anew.
    MoveTo(other, {5, 5});
    MoveTo(control, {5, 5});
    Wait(Application->HintPause());
    EXPECT_FALSE(HintShown());

    EXPECT_EQ(GetShortHint("a|b"), "a");
    EXPECT_EQ(GetLongHint("a|b"), "b");
    // Without a bar the whole text serves as the long hint.
    EXPECT_EQ(GetLongHint("only"), "only");
}

}  // namespace
