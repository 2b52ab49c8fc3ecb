#include "storage/QxWindowHook.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT ProbeMessage = WM_USER + 7;

// A control that answers the probe message with 42 and logs what it sees.
class TAnsweringControl : public TProbeControl {
public:
    using TProbeControl::TProbeControl;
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
    TQxWindowHook before(form), after(form);
    before.SetControl(control);
    before.SetBeforeMessage(Logging("before", false));
    after.SetAfterMessage(Logging("after", false));
    after.SetControl(control);
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(log, (std::vector<AnsiString>{"before", "control", "after"}));

    log.clear();
    before.SetBeforeMessage(Logging("before", true));  // a handled message goes no further
    EXPECT_EQ(control->Perform(ProbeMessage), 0);
    EXPECT_EQ(log, (std::vector<AnsiString>{"before"}));

    log.clear();
    before.SetActive(false);
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(log, (std::vector<AnsiString>{"control", "after"}));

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
        hook.SetActive(false);
    }));
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(control->Perform(ProbeMessage), 42);
    EXPECT_EQ(log, (std::vector<AnsiString>{"once", "control", "control"}));
    delete control;  // the hook lets go of a control that goes
    EXPECT_EQ(hook.Control(), nullptr);
}

}  // namespace
