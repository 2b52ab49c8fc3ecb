/*
 * Checks components that hook into a control's message handling, by sending one probe message and
 * comparing the order in which hooks and control write to a shared trace. Watcher builds a hook
 * that logs its name before and after the control, and Probe clears the trace, sends the message
 * and returns what was logged. Hooks on the same control share one record in TZvHookList, whose
 * instance is gone once the last hook leaves.
 */
#include "controls/framework/ZvHookComponent.h"
#include "platform/classes/FormReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Recorders and hooks log this message alone, so other messages a control receives do not disturb
// the expected traces.
constexpr UINT kProbe = 0x0401;

std::vector<std::string> trace;

// A control that writes down the probes its own procedure gets.
class TRecorder : public TWinControl {
public:
    using TWinControl::TWinControl;
    void WndProc(TMessage& Message) override
    {
        // This entry is missing from a trace when a hook handled the probe before the control's
        // turn.
        if (Message.Msg == kProbe) trace.push_back("control");
        TWinControl::WndProc(Message);
    }
};

// Writes its name and phase into the trace; Handles marks the phase in which it handles the probe.
TZvHookComponent* Watcher(TComponent* Owner, TControl* Control, const std::string& Name, const char* Handles = "")
{
    auto* hook = new TZvHookComponent(Owner);
    const std::string handles = Handles;
    // The handlers outlive this function, so name and handled phase are captured by value.
    auto log = [Name, handles](const char* phase) {
        return TZvHookEvent::Bind([=](TObject*, TMessage& m, bool& handled) {
            if (m.Msg != kProbe) return;
            trace.push_back(Name + " " + phase);
            // This is assigned in both phases, so a hook that handled the message before the
            // control reports it as unhandled again afterwards.
            handled = handles == phase;
        });
    };
    hook->OnMessage = log("before");
    hook->OnAfterMessage = log("after");
    // The control comes last, so both handlers are in place when the hook takes effect.
    hook->SetControl(Control);
    return hook;
}

std::vector<std::string> Probe(TControl& Control)
{
    trace.clear();
    Control.Perform(kProbe);
    return trace;
}

using Trace = std::vector<std::string>;

}  // namespace

TEST(ZvHookComponent, TwoComponentsShareOneRecord)
{
    TComponent owner(nullptr);
    // Declared after the owner, the control is destroyed first; the hooks then let go of it before
    // the owner frees them.
    TRecorder control(nullptr);
    TZvHookComponent* a = Watcher(&owner, &control, "a");
    TZvHookComponent* b = Watcher(&owner, &control, "b");
    ASSERT_NE(TZvHookList::Find(&control), nullptr);
    EXPECT_EQ(TZvHookList::Instance()->Count(), 1);
    EXPECT_EQ(TZvHookList::Find(&control)->Hooks().size(), 2u);
    // The hook added last runs first, in both phases.
    EXPECT_EQ(Probe(control), (Trace{"b before", "a before", "control", "b after", "a after"}));

    a->SetActive(false);
    EXPECT_EQ(Probe(control), (Trace{"b before", "control", "b after"}));
    b->SetActive(false);
    EXPECT_EQ(TZvHookList::Instance(), nullptr);
    EXPECT_EQ(Probe(control), (Trace{"control"}));
    a->SetActive(true);
    EXPECT_EQ(Probe(control), (Trace{"a before", "control", "a after"}));
}

TEST(ZvHookComponent, HandlingKeepsTheMessageFromTheControlAndEarlierHooks)
{
    TComponent owner(nullptr);
    TRecorder control(nullptr);
    Watcher(&owner, &control, "a");
    Watcher(&owner, &control, "b", "before");
    Watcher(&owner, &control, "c");
    // Handling it in b stops the first phase, so a and the control get nothing, but the second
    // phase still runs for all three.
    EXPECT_EQ(Probe(control), (Trace{"c before", "b before", "c after", "b after", "a after"}));

    TRecorder other(nullptr);
    Watcher(&owner, &other, "a");
    Watcher(&owner, &other, "b", "after");
    // Handling in the second phase stops that phase: a, next in line, is skipped.
    EXPECT_EQ(Probe(other), (Trace{"b before", "a before", "control", "b after"}));
}

TEST(ZvHookComponent, FreeingTheControlUnhooks)
{
    TComponent owner(nullptr);
    auto* control = new TRecorder(nullptr);
    TZvHookComponent* a = Watcher(&owner, control, "a");
    TZvHookComponent* b = Watcher(&owner, control, "b");
    delete control;
    EXPECT_EQ(a->Control(), nullptr);
    EXPECT_EQ(b->Control(), nullptr);
    EXPECT_EQ(TZvHookList::Instance(), nullptr);
    // Losing the control does not switch the component off, so a new control is hooked at once
    // without SetActive.
    EXPECT_TRUE(a->Active());

    TRecorder next(nullptr);
    a->SetControl(&next);
    EXPECT_EQ(Probe(next), (Trace{"a before", "control", "a after"}));
    delete a;
    EXPECT_EQ(Probe(next), (Trace{"control"}));
}

TEST(ZvHookComponent, AHookMaySwitchItselfOffWhileHandlingAMessage)
{
    TComponent owner(nullptr);
    TRecorder control(nullptr);
    TZvHookComponent* a = Watcher(&owner, &control, "a");
    // This replaces the logging handler, so "a before" is missing below. "a after" is missing
    // because the hook is off by the time the control has run, and the list itself goes while the
    // message is still under way.
    a->OnMessage = TZvHookEvent::Bind([&](TObject*, TMessage& m, bool&) {
        if (m.Msg == kProbe) a->SetActive(false);
    });
    EXPECT_EQ(Probe(control), (Trace{"control"}));
    EXPECT_EQ(TZvHookList::Instance(), nullptr);
    EXPECT_EQ(Probe(control), (Trace{"control"}));
}

TEST(ZvHookComponent, PlatformHooksComeAndGoInAnyOrder)
{
    TComponent owner(nullptr);
    TRecorder control(nullptr);
    TZvHookComponent* a = Watcher(&owner, &control, "a");
    const TWindowHook platform = TWindowHook::Bind([](TMessage& m) {
        if (m.Msg == kProbe) trace.push_back("platform");
        return false;
    });
    control.HookWindowProc(platform, hoAfter);
    EXPECT_EQ(Probe(control), (Trace{"a before", "control", "a after", "platform"}));
    // The component hooked first also leaves first, so its removal must not take the later
    // platform hook with it.
    a->SetActive(false);
    EXPECT_EQ(Probe(control), (Trace{"control", "platform"}));
    a->SetActive(true);
    control.UnhookWindowProc(platform, hoAfter);
    EXPECT_EQ(Probe(control), (Trace{"a before", "control", "a after"}));
}

TEST(ZvHookComponent, DesigningHooksOnlyWithDesignHook)
{
    TComponent owner(nullptr);
    // The owner must be in design state before the hook is created with it.
    owner.IncludeState(csDesigning);
    TRecorder control(nullptr);
    TZvHookComponent* a = Watcher(&owner, &control, "a");
    EXPECT_EQ(Probe(control), (Trace{"control"}));
    a->DesignHook = true;
    // Switching off and on makes the component decide again, now with DesignHook set.
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(Probe(control), (Trace{"a before", "control", "a after"}));
}

TEST(ZvHookComponent, ReadFromADescription)
{
    TComponent root(nullptr);
    ReadFormDescription(&root, R"(object Root: TComponent
  object Target: TLabel
  end
  object Watched: TZvHookComponent
    Control = Target
  end
  object Idle: TZvHookComponent
  end
end)", "Root.dfm");
    auto* watched = dynamic_cast<TZvHookComponent*>(root.FindComponent("Watched"));
    ASSERT_NE(watched, nullptr);
    // The target is a label, which has no window of its own, so hooking does not depend on a
    // window handle.
    EXPECT_EQ(watched->Control(), root.FindComponent("Target"));
    EXPECT_NE(TZvHookList::Find(watched->Control()), nullptr);
    EXPECT_FALSE(IsStoredProp(root.FindComponent("Idle"), "Control"));
}
