/*
 * Tests how mouse input is routed to controls with and without a window of their own: enabling,
 * enter and leave, capture, clicks, wheel, hooks, message filtering and cursors. Most tests attach
 * recorders to some controls, inject input at positions given in a control's own coordinates, and
 * compare the list of events that Take hands over. Presses are paired into double clicks by time
 * and distance, so tests advance the clock where a press must count as a new one. The hook tests
 * send messages straight to a control and need no shown form.
 */
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// Records the mouse events of controls as "name:event x,y".
class MouseTest : public UiTest {
protected:
    // Replaces the handlers the control had. The name is kept as a bare pointer, so it has to
    // outlive the control's handlers, as string literals do.
    void Record(TControl* Control, const char* Name)
    {
        Control->OnMouseDown =
            TMouseEvent::Bind([this, Name](TObject*, TMouseButton, TShiftState s, Integer x, Integer y) {
                // The second press of a double click comes through the same event and differs only
                // by ssDouble in the shift state.
                Log(Name, s.Contains(ssDouble) ? "dbl" : "down", x, y);
            });
        Control->OnMouseUp = TMouseEvent::Bind(
            [this, Name](TObject*, TMouseButton, TShiftState, Integer x, Integer y) { Log(Name, "up", x, y); });
        Control->OnMouseMove = TMouseMoveEvent::Bind(
            [this, Name](TObject*, TShiftState, Integer x, Integer y) { Log(Name, "move", x, y); });
        Control->OnClick =
            TNotifyEvent::Bind([this, Name](TObject*) { events.push_back(AnsiString(Name) + ":click"); });
        Control->OnMouseEnter =
            TNotifyEvent::Bind([this, Name](TObject*) { events.push_back(AnsiString(Name) + ":enter"); });
        Control->OnMouseLeave =
            TNotifyEvent::Bind([this, Name](TObject*) { events.push_back(AnsiString(Name) + ":leave"); });
    }
    void Log(const char* Name, const char* Event, Integer X, Integer Y)
    {
        events.push_back(AnsiString(Name) + ":" + Event + " " + std::to_string(X) + "," + std::to_string(Y));
    }
    // Returns the events since the last call and leaves the list empty, so each comparison covers
    // one step.
    std::vector<AnsiString> Take() { return std::exchange(events, {}); }

    std::vector<AnsiString> events;
};

using Events = std::vector<AnsiString>;

TEST_F(MouseTest, ADisabledGroupBlocksItsChildrenWhileTheyKeepTheirOwnEnabled)
{
    TForm* form = NewForm();
    auto* group = Child<TProbeControl>(form, 10, 10, 200, 100);
    auto* button = Child<TProbeControl>(group, 10, 10, 50, 20);
    auto* label = Child<TProbeGraphic>(group, 100, 10, 50, 20);
    form->Show();
    Record(group, "group");
    Record(button, "button");
    Record(label, "label");

    group->SetEnabled(false);
    Click(button, {5, 5});
    Click(label, {5, 5});
    // Pointer tracking goes on under a disabled group, but neither the children nor the group get
    // a press, a release or a click.
    EXPECT_EQ(Take(), Events({"button:enter", "button:leave", "label:enter"}));
    EXPECT_TRUE(button->Enabled());
    EXPECT_TRUE(label->Enabled());
    // Enabled is the control's own setting, whereas EnabledInTree also counts the parents and so
    // turns false with the group.
    EXPECT_FALSE(button->EnabledInTree());
    EXPECT_FALSE(button->CanFocus());

    group->SetEnabled(true);
    // Moves past the double click time, so the next press cannot count as the second one of a
    // pair.
    clock_.Advance(DoubleClickTime + 1);
    Click(button, {5, 5});
    // The click is reported before the release, and the pointer first leaves the label where the
    // last step put it.
    EXPECT_EQ(Take(), Events({"label:leave", "button:enter", "button:move 5,5", "button:down 5,5", "button:click",
                              "button:up 5,5"}));
}

TEST_F(MouseTest, ADisabledGraphicControlLeavesTheClickToItsParent)
{
    TForm* form = NewForm();
    auto* panel = Child<TProbeControl>(form, 0, 0, 200, 100);
    auto* label = Child<TProbeGraphic>(panel, 20, 10, 50, 20);
    form->Show();
    Record(panel, "panel");
    Record(label, "label");
    label->SetEnabled(false);
    Press(label, {5, 5});
    // The panel gets the press in its own coordinates: the label stands at 20,10, so 5,5 inside it
    // becomes 25,15. The enter event still goes to the disabled label.
    EXPECT_EQ(Take(), Events({"label:enter", "panel:down 25,15"}));
}

TEST_F(MouseTest, EnterAndLeaveFollowThePointerOverWindowlessControls)
{
    TForm* form = NewForm();
    auto* left = Child<TProbeGraphic>(form, 0, 0, 50, 50);
    auto* right = Child<TProbeGraphic>(form, 50, 0, 50, 50);
    form->Show();
    Record(left, "left");
    Record(right, "right");
    std::vector<LPARAM> parentHeard;
    form->HookWindowProc(TWindowHook::Bind([&](TMessage& m) {
        // The parent hears of its children too, and LParam tells which child is meant.
        if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) parentHeard.push_back(m.LParam);
        return false;
    }));

    MoveTo(left, {10, 10});
    MoveTo(left, {20, 10});
    MoveTo(right, {10, 10});
    // The pointer leaves the whole window here, so no other control is entered and the last one
    // must still be told that it was left.
    Headless().InjectMouseLeave(form->BackendWindow());
    Pump();
    EXPECT_EQ(Take(), Events({"left:enter", "left:move 10,10", "left:move 20,10", "left:leave", "right:enter",
                              "right:move 10,10", "right:leave"}));
    const auto l = reinterpret_cast<LPARAM>(left);
    const auto r = reinterpret_cast<LPARAM>(right);
    // Each control is reported twice, once when entered and once when left.
    EXPECT_EQ(parentHeard, (std::vector<LPARAM>{l, l, r, r}));
}

TEST_F(MouseTest, CaptureKeepsTheMouseWithThePressingControl)
{
    TForm* form = NewForm();
    auto* a = Child<TProbeGraphic>(form, 0, 0, 50, 50);
    auto* b = Child<TProbeControl>(form, 100, 0, 50, 50);
    form->Show();
    Record(a, "a");
    Record(b, "b");
    Press(a, {10, 10});
    // The press alone takes the capture, even for a control that has no window.
    EXPECT_TRUE(a->MouseCapture());
    // While captured, moves go to the pressing control in its own coordinates: 5,5 inside b, which
    // stands at 100,0, is 105,5 for a. Enter and leave still follow the pointer.
    MoveTo(b, {5, 5});
    // A point far outside the control, to show that the release arrives there with a negative
    // coordinate and causes no click.
    const TPoint outside = InWindow(a, {-30, 400});
    Headless().InjectMouseUp(form->BackendWindow(), TBackendMouseButton::Left, outside.X, outside.Y);
    Pump();
    EXPECT_FALSE(a->MouseCapture());
    EXPECT_EQ(Take(),
              Events({"a:enter", "a:down 10,10", "a:leave", "b:enter", "a:move 105,5", "b:leave", "a:up -30,400"}));

    // Released inside: a click.
    clock_.Advance(DoubleClickTime + 1);
    Press(a, {10, 10});
    MoveTo(b, {5, 5});
    Release(a, {40, 40});
    // The release comes last even when it causes a click, because the click is reported before it.
    EXPECT_EQ(Take().back(), "a:up 40,40");
    clock_.Advance(DoubleClickTime + 1);
    Press(b, {5, 5});
    // Moving by one pixel between press and release does not spoil the click.
    Release(b, {6, 6});
    const Events last = Take();
    // Only the presence of the click matters here, so the list is searched and not compared as a
    // whole.
    EXPECT_NE(std::find(last.begin(), last.end(), "b:click"), last.end());
}

TEST_F(MouseTest, DoubleClicksNeedTheSecondPressSoonAndClose)
{
    struct TCase {
        // Time from the first click to the second press, followed by the distance of that press
        // from the first.
        UInt64 After;
        Integer Dx;
        Integer Dy;
        bool Double;
    };
    // Both limits are met exactly: the full double click time still counts and one more does not,
    // and a distance of 2 in either direction counts while 3 does not.
    const TCase cases[] = {
        {DoubleClickTime, 2, -2, true},
        {DoubleClickTime + 1, 0, 0, false},
        {10, 3, 0, false},
        {10, 0, -3, false},
    };
    TForm* form = NewForm();
    auto* target = Child<TProbeControl>(form, 0, 0, 100, 100);
    form->Show();
    Record(target, "t");
    Integer doubles = 0;
    target->OnDblClick = TNotifyEvent::Bind([&](TObject*) { ++doubles; });
    for (const TCase& c : cases) {
        // Separates the cases, so the first click of one cannot pair with the last press of the
        // case before.
        clock_.Advance(10000);
        doubles = 0;
        Click(target, {50, 50});
        clock_.Advance(c.After);
        Press(target, {50 + c.Dx, 50 + c.Dy});
        Release(target, {50 + c.Dx, 50 + c.Dy});
        EXPECT_EQ(doubles, c.Double ? 1 : 0) << c.After << " " << c.Dx << "," << c.Dy;
        const Events log = Take();
        // A double click reports OnClick once, for its first press, since the second goes to
        // OnDblClick. Two separate clicks report it twice.
        EXPECT_EQ(std::count(log.begin(), log.end(), "t:click"), c.Double ? 1 : 2);
    }
}

TEST_F(MouseTest, WheelGoesToTheControlUnderThePointerThenItsParents)
{
    TForm* form = NewForm();
    auto* panel = Child<TProbeControl>(form, 0, 0, 100, 100);
    form->Show();
    std::vector<AnsiString> seen;
    panel->OnMouseWheelDown = TMouseWheelUpDownEvent::Bind(
        [&](TObject*, TShiftState, TPoint, bool& Handled) { seen.push_back("panel down"); });
    form->OnMouseWheel = TMouseWheelEvent::Bind([&](TObject*, TShiftState, Integer Delta, TPoint, bool& Handled) {
        seen.push_back("form " + std::to_string(Delta));
        Handled = true;
    });
    const TPoint p = InWindow(panel, {10, 10});
    // A negative delta turns the wheel down, and one notch is 120, hence the -120 that the form
    // logs.
    Headless().InjectWheel(form->BackendWindow(), -WHEEL_DELTA, p.X, p.Y);
    Pump();
    EXPECT_EQ(seen, (std::vector<AnsiString>{"panel down", "form -120"}));
}

TEST_F(MouseTest, HooksCanBeAddedAndRemovedInAnyOrderEvenWhileAMessageIsDelivered)
{
    TForm* form = NewForm();
    auto* control = Child<TProbeControl>(form, 0, 0, 10, 10);
    std::vector<AnsiString> log;
    // Declared ahead of the bindings because the lambda of the first hook refers to the second
    // one, and a hook is removed by passing the same hook again.
    TWindowHook first;
    TWindowHook second;
    TWindowHook after = TWindowHook::Bind([&](TMessage& m) {
        // Hooks of the after chain run once the window procedure is done, so this one sees the
        // result it left.
        if (m.Msg == WM_USER) log.push_back("after " + std::to_string(m.Result));
        return false;
    });
    first = TWindowHook::Bind([&](TMessage& m) {
        if (m.Msg != WM_USER) return false;
        log.push_back("first");
        control->UnhookWindowProc(second);  // removed before its turn: not called for this message
        return false;
    });
    second = TWindowHook::Bind([&](TMessage& m) {
        log.push_back("second");
        return false;
    });
    control->HookWindowProc(first);
    control->HookWindowProc(second);
    control->HookWindowProc(after, hoAfter);
    // Keeps the previous procedure so that the replacement can pass each message on to it.
    TWndMethod old = control->WindowProc;
    control->WindowProc = TWndMethod::Bind([&](TMessage& m) {
        if (m.Msg == WM_USER) m.Result = 7;
        old(m);
    });
    // The first hook logs and removes the second, the replaced procedure sets the result to 7, and
    // the after hook logs that value.
    control->Perform(WM_USER);
    control->UnhookWindowProc(first);
    control->HookWindowProc(TWindowHook::Bind([&](TMessage& m) { return m.Msg == WM_USER; }));  // swallows
    // The new hook returns true, which ends the delivery: the after hook is not reached, and the
    // log stays as the first call left it.
    control->Perform(WM_USER);
    EXPECT_EQ(log, (std::vector<AnsiString>{"first", "after 7"}));
}

// The hook "first" changes the chains while it runs for a message; a hook added then runs for the same
// message when its turn is still to come, and a control freed by a hook runs no more of them.
TEST_F(MouseTest, AHookAddedWhileAMessageIsDeliveredRunsForIt)
{
    TForm* form = NewForm();
    std::vector<AnsiString> log;
    // Builds a hook that only writes its name to the log and lets the message pass.
    const auto logging = [&log](const char* Name) {
        return TWindowHook::Bind([&log, Name](TMessage& m) {
            if (m.Msg == WM_USER) log.push_back(Name);
            return false;
        });
    };
    const TWindowHook second = logging("second");
    const TWindowHook after = logging("after");
    const TWindowHook late = logging("late");
    struct TCase {
        const char* Name;
        THookOrder Order;  // the chain of "first", which runs after "after" in the after chain
        // Takes the pointer by reference, so a case that frees the control can also clear the
        // caller's pointer.
        std::function<void(TControl*& Control, const TWindowHook& First)> During;
        std::vector<AnsiString> Log;
    };
    const TCase cases[] = {
        {"adds a hook behind it", hoBefore, [&](TControl*& c, const TWindowHook&) { c->HookWindowProc(second); },
         {"first", "second", "after"}},
        {"goes and adds a hook", hoBefore,
         [&](TControl*& c, const TWindowHook& First) {
             c->UnhookWindowProc(First);
             c->HookWindowProc(second);
         },
         {"first", "second", "after"}},
        {"adds a hook to the after chain", hoBefore,
         [&](TControl*& c, const TWindowHook&) { c->HookWindowProc(late, hoAfter); }, {"first", "after", "late"}},
        {"adds a hook behind it in the after chain", hoAfter,
         [&](TControl*& c, const TWindowHook&) { c->HookWindowProc(late, hoAfter); }, {"after", "first", "late"}},
        {"removes the hook behind it", hoBefore,
         [&](TControl*& c, const TWindowHook&) { c->UnhookWindowProc(after, hoAfter); }, {"first"}},
        {"frees the control", hoBefore,
         [&](TControl*& c, const TWindowHook&) {
             delete c;
             c = nullptr;
         },
         {"first"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TControl* control = Child<TProbeControl>(form, 0, 0, 10, 10);
        TWindowHook first;
        first = TWindowHook::Bind([&](TMessage& m) {
            if (m.Msg != WM_USER) return false;
            log.push_back("first");
            // The case acts while the control is still delivering this message, so its change hits
            // chains that are in use.
            c.During(control, first);
            return false;
        });
        // Hooked before the first one, so when both are in the after chain this one runs ahead, as
        // the expected lists assume.
        control->HookWindowProc(after, hoAfter);
        control->HookWindowProc(first, c.Order);
        log.clear();
        control->Perform(WM_USER);
        EXPECT_EQ(log, c.Log);
        // One case has already freed the control and set the pointer to null, which makes this a
        // deletion of nothing.
        delete control;
    }
}

TEST_F(MouseTest, OnMessageSeesInputFirstAndMayReaddressMouseMessages)
{
    TForm* form = NewForm();
    auto* capture = Child<TProbeControl>(form, 0, 0, 50, 50);
    auto* panel = Child<TProbeControl>(form, 100, 0, 50, 50);
    form->Show();
    Record(capture, "capture");
    Record(panel, "panel");
    Integer keys = 0;
    Application->OnMessage = TMessageEvent::Bind([&](TMsg& Msg, bool& Handled) {
        // Only the press is sent to the other window. Its coordinates are not converted, so the
        // panel logs the same 5,6 that was meant for the first control.
        if (Msg.message == WM_LBUTTONDOWN && Msg.hwnd == capture->Handle()) Msg.hwnd = panel->Handle();
        // The counter is at least 1 after the increment, so this counts the key and marks it as
        // handled in one step.
        if (Msg.message == WM_KEYDOWN) Handled = ++keys > 0;
    });
    Press(capture, {5, 6});
    Key('A');
    // The handler refers to locals of this test, so it has to be removed before they go.
    Application->OnMessage = nullptr;
    const Events log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "panel:down 5,6"), log.end());
    // Exactly one press in the whole log shows that it was moved to the panel and not delivered
    // twice.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const AnsiString& e) { return e.find("down") != e.npos; }), 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(MouseTest, CursorOfTheControlUnderThePointer)
{
    TForm* form = NewForm();
    auto* label = Child<TProbeGraphic>(form, 0, 0, 50, 50);
    auto* edit = Child<TProbeControl>(form, 60, 0, 50, 50);
    label->SetCursor(crHandPoint);
    edit->SetCursor(crIBeam);
    form->Show();
    // Asks the backend anew at each call, so it tells the shape in effect after the latest move.
    auto shape = [&] { return Headless().CursorShape(Headless().CurrentCursor()); };
    MoveTo(label, {5, 5});
    EXPECT_EQ(shape(), crHandPoint);
    MoveTo(edit, {5, 5});
    EXPECT_EQ(shape(), crIBeam);
    // A spot outside both children, where the form's own cursor shows as the arrow.
    MoveTo(form, {200, 150});
    EXPECT_EQ(shape(), crArrow);
    // A cursor set on the screen overrides those of the controls, so the label no longer shows its
    // hand.
    Screen->SetCursor(crHourGlass);
    MoveTo(label, {6, 6});
    EXPECT_EQ(shape(), crHourGlass);
    // Ends the override, so that it does not stay set on the screen object after this test.
    Screen->SetCursor(crDefault);
}

}  // namespace
