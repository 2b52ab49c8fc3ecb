/*
 * Checks dragging, docking, resize limits, reading order and actions on controls driven by
 * simulated mouse input. In the drag tests the event handlers append to a log, whose order is
 * compared with the expected sequence; coordinates in it are relative to the target, not the form.
 * The docking tests use a site and a client made on demand and follow the client's host and parent
 * as it is docked, refused or floated. The action tests have their own fixture, where property
 * changes and idle rounds carry state from an action to a button.
 */
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DragDrop.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// A graphic source dragged automatically onto a windowed target; every event is logged.
class ControlDragTest : public UiTest {
protected:
    void SetUp() override
    {
        form = NewForm(300, 200);
        source = Child<TProbeGraphic>(form, 10, 10, 50, 50);
        source->SetDragMode(dmAutomatic);
        target = Child<TProbeControl>(form, 100, 10, 50, 50);
        source->OnStartDrag = TStartDragEvent::Bind([this](TObject*, TDragObject*&) { log.push_back("start"); });
        source->OnEndDrag = TEndDragEvent::Bind([this](TObject*, TObject* Target, Integer X, Integer Y) {
            log.push_back(Target ? "end on target " + IntToStr(X) : AnsiString("end nowhere"));
        });
        source->OnClick = TNotifyEvent::Bind([this](TObject*) { log.push_back("click"); });
        target->OnDragOver =
            TDragOverEvent::Bind([this](TObject*, TObject* Source, Integer X, Integer, TDragState State, bool& Accept) {
                // Indexed directly by the drag state, so the order of these names must match the
                // values of TDragState.
                static const char* const names[] = {"enter", "leave", "move"};
                log.push_back(AnsiString("over ") + names[State] + " " + IntToStr(X));
                // The flag is read at every event, so a test can change the answer between two
                // drags without binding a new handler.
                Accept = Source == source && accept;
            });
        target->OnDragDrop = TDragDropEvent::Bind([this](TObject*, TObject* Source, Integer X, Integer) {
            log.push_back(Source == source ? "drop " + IntToStr(X) : AnsiString("drop from elsewhere"));
        });
        form->Show();
        Pump();
    }
    // Presses in the source, moves to a point of the form's client area and lets go there (or ends the
    // drag there first).
    void DragTo(TPoint At, bool Cancel = false)
    {
        Elapse(1000);  // no double click
        Press(source, {5, 5});
        // The press was at 15, 15 in the form, so this moves 5 pixels while still over the source.
        // The two later moves differ by 2 pixels, which gives the target one point to be entered
        // at and another to be moved to.
        MoveTo(form, {20, 15});
        MoveTo(form, At);
        MoveTo(form, {At.X + 2, At.Y});
        // The drag ends while the button is still down, so the release that follows has to be
        // ignored rather than taken for a drop or a click.
        if (Cancel) source->EndDrag(false);
        Release(form, {At.X + 2, At.Y});
    }

    // A dock site right of the target and a control below the source that docks when dragged.
    std::pair<TProbeControl*, TProbeControl*> NewDockSiteAndClient(Integer ClientHeight)
    {
        auto* site = Child<TProbeControl>(form, 160, 10, 100, 100);
        site->SetDockSite(true);
        auto* client = Child<TProbeControl>(form, 10, 120, 40, ClientHeight);
        client->SetDragKind(dkDock);
        client->SetDragMode(dmAutomatic);
        return {site, client};
    }

    TForm* form = nullptr;
    TProbeGraphic* source = nullptr;
    TProbeControl* target = nullptr;
    bool accept = true;
    std::vector<AnsiString> log;
};

TEST_F(ControlDragTest, AutomaticDragEventsFireInOrder)
{
    // The target starts at x 100, so form x 110 and 112 are logged as 10 and 12. The second "over
    // move 12" comes with the release: the cancelled drag in the next test logs only one.
    DragTo({110, 20});
    const std::vector<AnsiString> expected{"start", "over enter 10", "over move 12", "over move 12", "drop 12",
                                           "end on target 12"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(Dragging());
    EXPECT_FALSE(source->Dragging());
}

TEST_F(ControlDragTest, RefusedOrCancelledDragsEndNowhere)
{
    accept = false;
    DragTo({110, 20});
    ASSERT_GE(log.size(), 3u) << testing::PrintToString(log);
    EXPECT_EQ(log.back(), "end nowhere");
    EXPECT_EQ(log[log.size() - 2], "over leave 12") << "a refused target hears the drag leave";
    EXPECT_EQ(std::count(log.begin(), log.end(), "drop 12"), 0);

    accept = true;
    log.clear();
    DragTo({110, 20}, true);
    const std::vector<AnsiString> expected{"start", "over enter 10", "over move 12", "over leave 12", "end nowhere"};
    EXPECT_EQ(log, expected) << "EndDrag(false) cancels; the button coming up is no click";
}

TEST_F(ControlDragTest, AClickThatDoesNotMoveIsNoDrag)
{
    Press(source, {5, 5});
    // This moves only 2 and 3 pixels from the press, too little to start an automatic drag, so the
    // release still counts as a click.
    MoveTo(source, {7, 8});
    Release(source, {7, 8});
    const std::vector<AnsiString> expected{"click"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(Dragging());
}

TEST_F(ControlDragTest, ADestroyedTargetIsForgotten)
{
    Press(source, {5, 5});
    MoveTo(form, {20, 15});
    MoveTo(form, {110, 20});
    // The target has already been entered and is the current drag target here. The release at the
    // same place must not reach the deleted control, and the source still has to hear that the
    // drag ended.
    delete target;
    target = nullptr;
    Release(form, {112, 20});
    EXPECT_EQ(log.back(), "end nowhere");
}

TEST_F(ControlDragTest, DockingIntoASite)
{
    TProbeControl *site, *client;
    std::tie(site, client) = NewDockSiteAndClient(40);
    std::vector<AnsiString> events;
    bool allowUndock = false;
    // Only the entering state is logged, so the expected list does not depend on how many moves or
    // repeated questions follow.
    site->OnDockOver = TDockOverEvent::Bind([&](TObject*, TDragDockObject* Source, Integer, Integer, TDragState State, bool&) {
        if (State == dsDragEnter) events.push_back("dock over " + Source->Control()->Name());
    });
    site->OnDockDrop = TDockDropEvent::Bind([&](TObject*, TDragDockObject*, Integer, Integer) { events.push_back("dock drop"); });
    site->OnUnDock = TUnDockEvent::Bind([&](TObject*, TControl*, TWinControl*, bool& Allow) {
        events.push_back("undock");
        Allow = allowUndock;
    });
    client->SetName("Client");
    client->OnEndDock = TEndDragEvent::Bind([&](TObject*, TObject* Target, Integer, Integer) {
        events.push_back(Target == site ? "end dock on site" : "end dock nowhere");
    });
    Press(client, {5, 5});
    MoveTo(form, {30, 140});
    // The site covers 160, 10 to 260, 110 in the form, so this point lies inside it; the press and
    // the first move were outside.
    MoveTo(form, {200, 50});
    Release(form, {200, 50});
    const std::vector<AnsiString> expected{"dock over Client", "dock drop", "end dock on site"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(client->HostDockSite(), site);
    EXPECT_EQ(client->Parent(), site);
    ASSERT_EQ(site->DockClientCount(), 1);

    // ManualDock with no site asks the current host through OnUnDock. While Allow is false it
    // returns false and changes nothing; once it is true the host is cleared and the site's count
    // drops to 0.
    EXPECT_FALSE(client->ManualDock(nullptr)) << "OnUnDock keeps it";
    EXPECT_EQ(client->HostDockSite(), site);
    allowUndock = true;
    EXPECT_TRUE(client->ManualDock(nullptr));
    EXPECT_EQ(client->HostDockSite(), nullptr);
    EXPECT_EQ(site->DockClientCount(), 0);

    site->OnGetSiteInfo = TGetSiteInfoEvent::Bind([](TObject*, TControl*, TRect&, TPoint, bool& CanDock) { CanDock = false; });
    EXPECT_FALSE(client->ManualDock(site)) << "the site refused it";
    delete client;
}

TEST_F(ControlDragTest, ADockedControlDroppedOnNoSiteFloatsInAWindowOfItsOwn)
{
    TProbeControl *site, *client;
    std::tie(site, client) = NewDockSiteAndClient(30);
    client->SetCaption("Tool");
    ASSERT_TRUE(client->ManualDock(site));
    // Docking may have changed the bounds, so they are set again: the grab point and the size
    // expected of the floating window both depend on them.
    client->SetBounds(0, 0, 40, 30);
    Pump();
    const Integer forms = Screen->CustomFormCount();
    Press(client, {5, 5});
    MoveTo(form, {150, 100});
    // Both moves lie outside the site, whose left edge is at 160, so the release finds nowhere to
    // dock.
    MoveTo(form, {60, 150});
    Release(form, {60, 150});
    auto* floating = dynamic_cast<TCustomDockForm*>(client->Parent());
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(client->HostDockSite(), floating);
    EXPECT_EQ(site->DockClientCount(), 0);
    EXPECT_TRUE(floating->Visible());
    EXPECT_EQ(floating->Caption(), "Tool");
    // The control was grabbed at 5, 5, and that offset is kept under the mouse: 60 - 5 = 55 and
    // 150 - 5 = 145.
    EXPECT_EQ(floating->ClientToScreen({0, 0}), form->ClientToScreen({55, 145})) << "where it was let go";
    EXPECT_EQ(floating->ClientWidth(), 40);
    EXPECT_EQ(floating->ClientHeight(), 30);
    EXPECT_EQ(Screen->CustomFormCount(), forms + 1);

    // Closing the window hides the control; showing the control shows the window again.
    floating->Close();
    EXPECT_FALSE(client->Visible());
    EXPECT_FALSE(floating->Visible());
    client->SetVisible(true);
    EXPECT_TRUE(floating->Visible());

    // Docked again, the control leaves the window, which goes.
    ASSERT_TRUE(client->ManualDock(site));
    EXPECT_EQ(client->Parent(), site);
    EXPECT_EQ(client->Align(), alNone);
    // The forms are counted only after the messages are pumped, which leaves room for a window
    // that is freed later than the call that emptied it.
    Pump();
    EXPECT_EQ(Screen->CustomFormCount(), forms) << "the floating window was freed";
    ASSERT_TRUE(client->ManualFloat(Bounds(20, 20, 40, 30)));
    EXPECT_EQ(Screen->CustomFormCount(), forms + 1);
    delete client;
    Pump();
    EXPECT_EQ(Screen->CustomFormCount(), forms) << "nor is it left when its control goes";
}

TEST_F(ControlDragTest, ResizingAsksAndKeepsTheConstraints)
{
    target->Constraints()->MaxWidth = 80;
    target->Constraints()->MinHeight = 30;
    target->OnConstrainedResize = TConstrainedResizeEvent::Bind([](TObject*, Integer&, Integer&, Integer& MaxWidth, Integer&) {
        MaxWidth = 70;
    });
    // The width 200 is first bound by MaxWidth 80, which the handler lowers to 70, and the height
    // 10 is raised to MinHeight 30.
    target->SetBounds(100, 10, 200, 10);
    EXPECT_EQ(target->Width(), 70);
    EXPECT_EQ(target->Height(), 30);
    // 65 is not below 60, so the request is refused as a whole and the width stays 70 instead of
    // going to the nearest permitted value; 50 passes.
    target->OnCanResize = TCanResizeEvent::Bind([](TObject*, Integer& W, Integer&, bool& Resize) { Resize = W < 60; });
    target->SetWidth(65);
    EXPECT_EQ(target->Width(), 70) << "OnCanResize refused";
    target->SetWidth(50);
    EXPECT_EQ(target->Width(), 50);
}

TEST_F(ControlDragTest, ReadingOrderComesFromTheParentAndFlipsTheAlignment)
{
    form->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(source->BiDiMode(), bdRightToLeft);
    EXPECT_TRUE(source->ParentBiDiMode());
    EXPECT_EQ(source->DrawTextBiDiModeFlags(DT_LEFT), DT_RIGHT | DT_RTLREADING);
    EXPECT_EQ(source->DrawTextBiDiModeFlags(DT_RIGHT), DT_LEFT | DT_RTLREADING);
    EXPECT_EQ(source->DrawTextBiDiModeFlags(DT_CENTER), DT_CENTER | DT_RTLREADING);
    // The reading-only mode adds DT_RTLREADING but leaves left and right as they are. Setting a
    // mode directly also cuts the link to the parent, so the form's later change reaches the
    // source but not the target.
    target->SetBiDiMode(bdRightToLeftReadingOnly);
    EXPECT_FALSE(target->ParentBiDiMode());
    EXPECT_EQ(target->DrawTextBiDiModeFlags(DT_LEFT), DT_LEFT | DT_RTLREADING);
    form->SetBiDiMode(bdLeftToRight);
    EXPECT_EQ(target->BiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_EQ(source->DrawTextBiDiModeFlags(DT_LEFT), DT_LEFT);
}

// A button and an action in a list, not yet linked: each test calls SetAction itself, so it can
// prepare the action's state first. The counter tells how often the action ran.
class ActionTest : public UiTest {
protected:
    ActionTest()
    {
        form = NewForm();
        list = new TActionList(form);
        action = new TAction(form);
        action->SetActionList(list);
        action->SetCaption("Go");
        action->SetHint("Runs it");
        action->SetOnExecute(TNotifyEvent::Bind([this](TObject*) { ++executed; }));
        button = Child<TProbeControl>(form, 10, 10, 40, 20);
    }
    // One idle round of the loop.
    void Idle()
    {
        // Leaving Done false keeps HandleMessage from waiting for a message once the queue is
        // empty. The handler is removed afterwards because Application is shared and would keep it
        // for later code.
        Application->OnIdle = TDelegate<void(TObject*, bool&)>::Bind([](TObject*, bool& Done) { Done = false; });
        Application->HandleMessage();
        Application->OnIdle = nullptr;
    }
    TForm* form;
    TActionList* list;
    TAction* action;
    TProbeControl* button;
    Integer executed = 0;
};

TEST_F(ActionTest, TheControlTakesTheActionAndAClickRunsIt)
{
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), "Go");
    EXPECT_EQ(button->Hint(), "Runs it");
    form->Show();
    Click(button);
    EXPECT_EQ(executed, 1);
    // Changes made after linking must reach the button too, not just the values present when
    // SetAction was called.
    action->SetCaption("Stop");
    action->SetEnabled(false);
    EXPECT_EQ(button->Caption(), "Stop");
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(action->Index(), 0);
    // Deleting the action must clear both references to it, the button's link and the list's
    // entry.
    delete action;
    EXPECT_EQ(button->Action(), nullptr);
    EXPECT_EQ(list->ActionCount(), 0);
}

TEST_F(ActionTest, OnUpdateEnablesTheButtonWhileTheProgramIsIdle)
{
    // Disabled before linking, so the button starts out disabled and only an idle update can
    // enable it.
    action->SetEnabled(false);
    button->SetAction(action);
    bool ready = false;
    action->OnUpdate = TNotifyEvent::Bind([&](TObject* Sender) { static_cast<TAction*>(Sender)->SetEnabled(ready); });
    form->Show();
    Idle();
    EXPECT_FALSE(button->Enabled());
    ready = true;
    Idle();
    EXPECT_TRUE(button->Enabled());
    bool handled = false;
    // The list is asked before the action. With Handled set, the action's own OnUpdate is skipped;
    // had it run, ready being false would have disabled the button. The separate handled flag
    // shows that an update round really took place.
    list->OnUpdate = TActionEvent::Bind([&](TBasicAction*, bool& Handled) { Handled = handled = true; });
    ready = false;
    Idle();
    EXPECT_TRUE(handled);
    EXPECT_TRUE(button->Enabled()) << "the list's OnUpdate handled it";
}

}  // namespace
