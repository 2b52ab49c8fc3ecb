/*
 * Checks the hooks that run before and after a control's own window procedure, and the releaser
 * that frees objects later from a posted message. A hook component attaches to a control, sees
 * each message and may mark it as handled, which ends the dispatch. When a hooked control is
 * destroyed, its hook data is handed to the shared releaser and freed once messages are pumped.
 * The last test covers how a hook on its own form is written to a description and read back.
 */
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "storage/QxWindowHook.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT ProbeMessage = WM_USER + 7;

// A control that answers the probe message with 42 and logs what it sees.
class TAnsweringControl : public TProbeControl {
public:
    using TProbeControl::TProbeControl;
    // Has to point to a list before the probe message arrives, because WndProc writes through it
    // unchecked.
    std::vector<AnsiString>* Log = nullptr;

protected:
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == ProbeMessage) {
            Log->push_back("control");
            Message.Result = 42;
            return;
        }
        TProbeControl::WndProc(Message);
    }
};

class WindowHookTest : public UiTest {
protected:
    // Builds a handler that logs under the given name and reports Handles. Other messages are left
    // alone, so the window's ordinary traffic stays out of the log.
    TQxHookMessageEvent Logging(const AnsiString& Name, bool Handles)
    {
        return TQxHookMessageEvent::Bind([this, Name, Handles](TObject*, TMessage& m, bool& handled) {
            if (m.Msg != ProbeMessage) return;
            log.push_back(Name);
            handled = Handles;
        });
    }
    std::vector<AnsiString> log;
};

TEST_F(WindowHookTest, BeforeAndAfterHooksSurroundTheControlsOwnProcedure)
{
    TForm* form = NewForm();
    auto* control = Child<TAnsweringControl>(form, 0, 0, 10, 10);
    control->Log = &log;
    // One hook gets its control first and the other its handler first; both orders must lead to a
    // working hook.
    TQxWindowHook before(form), after(form);
    before.SetControl(control);
    before.SetBeforeMessage(Logging("before", false));
    after.SetAfterMessage(Logging("after", false));
    after.SetControl(control);
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(log, (std::vector<AnsiString>{"before", "control", "after"}));

    log.clear();
    before.SetBeforeMessage(Logging("before", true));  // a handled message goes no further
    // Neither the control nor the after hook runs, so nobody sets the result to 42 and it stays at
    // 0.
    EXPECT_EQ(control->Perform(ProbeMessage), 0);
    EXPECT_EQ(log, (std::vector<AnsiString>{"before"}));

    log.clear();
    before.SetActive(false);
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(log, (std::vector<AnsiString>{"control", "after"}));

    // Registration is refused without a control or with an empty hook, and removing a hook from a
    // control that has none reports false.
    EXPECT_FALSE(RegisterWndProc(nullptr, HookBefore, TWindowHook::Bind([](TMessage&) { return false; })));
    EXPECT_FALSE(RegisterWndProc(control, HookBefore, TWindowHook()));
    TProbeControl other(nullptr);
    EXPECT_FALSE(UnregisterWndProc(&other, HookBefore, TWindowHook::Bind([](TMessage&) { return false; })));
}

TEST_F(WindowHookTest, AHookThatRemovesItselfDoesNotBreakTheDispatch)
{
    TForm* form = NewForm();
    auto* control = Child<TAnsweringControl>(form, 0, 0, 10, 10);
    control->Log = &log;
    TQxWindowHook hook(form);
    hook.SetControl(control);
    hook.SetBeforeMessage(TQxHookMessageEvent::Bind([&](TObject*, TMessage& m, bool&) {
        if (m.Msg != ProbeMessage) return;
        log.push_back("once");
        // Takes the hook out of the list that is being walked at this moment. The first message
        // must still reach the control, and the second finds no hook any more.
        hook.SetActive(false);
    }));
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(log, (std::vector<AnsiString>{"once", "control", "control"}));
    delete control;  // the hook lets go of a control that goes
    EXPECT_EQ(hook.Control(), nullptr);
}

// Counts its own destruction.
class TReleased : public TObject {
public:
    // Keeps a reference, so the counter has to outlive the object, even one freed late by a
    // releaser.
    explicit TReleased(Integer& Freed) : freed_(Freed) {}
    ~TReleased() override { ++freed_; }

private:
    Integer& freed_;
};

TEST_F(WindowHookTest, TheReleaserFreesOnceFromThePostedReleaseMessage)
{
    Integer freed = 0;
    TQxReleaser releaser;
    auto* object = new TReleased(freed);
    releaser.ReleaseObject(object);
    // Handing over the same object twice leaves a single pending entry; two would free it twice.
    releaser.ReleaseObject(object);
    EXPECT_EQ(releaser.PendingCount(), 1);
    EXPECT_EQ(freed, 0) << "not before the message";
    // Delivers the posted release message, which does the freeing.
    Pump();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(releaser.PendingCount(), 0);

    {
        TQxReleaser leftOver;
        leftOver.ReleaseObject(new TReleased(freed));
    }
    EXPECT_EQ(freed, 2) << "a releaser that goes frees what it still holds";
    // A release message may still be waiting from the releaser that is gone; serving the queue
    // must not free anything again.
    Pump();
    EXPECT_EQ(freed, 2);
}

TEST_F(WindowHookTest, TheHooksOfADestroyedControlGoToTheReleaser)
{
    TForm* form = NewForm();
    auto* control = Child<TAnsweringControl>(form, 0, 0, 10, 10);
    control->Log = &log;
    // The hook table and the releaser are shared by all controls, so the test compares with the
    // counts found at the start instead of fixed numbers.
    const Integer hooked = WndProcHook()->HookedCount();
    TQxWindowHook hook(form);
    hook.SetControl(control);
    hook.SetAfterMessage(Logging("after", false));
    EXPECT_EQ(WndProcHook()->HookedCount(), hooked + 1);
    const Integer pending = Releaser()->PendingCount();
    // The hook entry leaves the table at once but is only queued for release, and it disappears
    // when the messages are pumped.
    delete control;
    EXPECT_EQ(WndProcHook()->HookedCount(), hooked);
    EXPECT_EQ(Releaser()->PendingCount(), pending + 1);
    Pump();
    EXPECT_EQ(Releaser()->PendingCount(), pending);
}

// A reference to the owning form is written as IsForm = True in place of Control, and any other
// control by its name. Reading IsForm must lead back to the form that owns the hook.
TEST_F(WindowHookTest, AHookOnItsOwnFormIsDescribedAsIsForm)
{
    TForm* form = NewForm();
    form->SetName("HookedForm");
    auto* hook = new TQxWindowHook(form);
    hook->SetName("Hook1");
    hook->SetControl(form);
    const AnsiString text = FormatFormDescription(DescribeComponent(form));
    EXPECT_NE(text.find("IsForm = True"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("Control = "), AnsiString::npos) << "the form is not stored as a reference";

    // Moving the hook to a child turns the description round: the Control line appears and IsForm
    // is no longer written.
    auto* panel = Child<TAnsweringControl>(form, 0, 0, 10, 10);
    panel->SetName("Panel1");
    hook->SetControl(panel);
    const AnsiString other = FormatFormDescription(DescribeComponent(form));
    EXPECT_EQ(other.find("IsForm"), AnsiString::npos);
    EXPECT_NE(other.find("Control = Panel1"), AnsiString::npos) << other;

    auto* read = new TForm(nullptr);
    std::unique_ptr<TForm> owner(read);
    ReadFormDescription(read, "object Read: TForm\n  object Hook1: TQxWindowHook\n    IsForm = True\n  end\nend\n",
                        "read.txt");
    auto* readHook = dynamic_cast<TQxWindowHook*>(read->FindComponent("Hook1"));
    ASSERT_NE(readHook, nullptr);
    EXPECT_EQ(readHook->Control(), read);
}

}  // namespace

