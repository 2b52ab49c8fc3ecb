/*
 * Sends WM_ABTICK to registered controls from one shared timer. Registering a control creates the
 * timer when needed; each timer event runs DispatchTick, which advances the counter, decides
 * whether a second has passed and hands the entries to ServeEntry. All of them share one
 * dispatcher object without locks, so calls must stay on one thread. A control's handler may
 * register or unregister controls while the list is being served, and the loop and the entries are
 * arranged for that.
 */
#include "instruments/FlashTimer.h"

#include "platform/rtl/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const TPublished<TInsFlashTimer> published;

constexpr Int64 OneSecondMs = 1000;
constexpr Int64 MaxLateness = 1000;

// Interval holds either a code or a period in milliseconds. Deadline matters only for periods,
// LastPhase only for blinking.
struct TickEntry {
    TControl* Control;
    Int64 Interval;
    Int64 Deadline;
    bool LastPhase = false;
};

struct TDispatcher {
    // Held by pointer so that an entry stays where it is when a handler's registration makes the
    // vector grow.
    std::vector<std::unique_ptr<TickEntry>> TickList;
    Cardinal TickCounter = 0;
    Int64 NextSecond = 0;
    TInsFlashTimer* FlashTimer = nullptr;
    SmallInt TimerInstances = 0;
    bool Manual = false;
};

// Never freed: controls of forms that the application frees at the very end still unregister here.
TDispatcher& Dispatcher()
{
    static TDispatcher* dispatcher = new TDispatcher;
    return *dispatcher;
}

Int64 NowMs()
{
    return static_cast<Int64>(GetTickCount64());
}

// A missing Application counts as being destroyed, so no timer is created without an owner.
bool ApplicationDestroying()
{
    return !Application || Application->ComponentState().Contains(csDestroying);
}

void Deliver(TControl* Control, Cardinal Counter, LPARAM Value)
{
    // Perform calls the control directly, so its handler has finished when this returns.
    Control->Perform(WM_ABTICK, Counter, Value);
}

// Serves one entry; the entry is not touched once its message is sent.
void ServeEntry(TickEntry& Entry, Int64 Now, bool SecondTick)
{
    const Cardinal counter = Dispatcher().TickCounter;
    if (Entry.Interval >= TickBlinkFirst && Entry.Interval <= TickBlinkLast) {
        // Bit n changes every 2^n ticks: with Interval 3 the phase is 1 for counters 8 to 15 and 0
        // for 16 to 23.
        const bool phase = (counter >> Entry.Interval) & 1u;
        if (phase == Entry.LastPhase) return;
        // Stored before sending, since the handler may remove this entry.
        Entry.LastPhase = phase;
        Deliver(Entry.Control, counter, phase ? 1 : 0);
    } else if (Entry.Interval == TickOneSecond) {
        if (SecondTick) Deliver(Entry.Control, counter, 0);
    } else if (Now >= Entry.Deadline) {
        Int64 late = Now - Entry.Deadline;
        if (late > MaxLateness) late = 0;  // too far behind: re-armed from now
        // Taking off the lateness keeps the rhythm: with a period of 500, a deadline of 10000 and
        // now at 10030, late is 30 and the next deadline 10500, not 10530.
        Entry.Deadline = Now + Entry.Interval - late;
        Deliver(Entry.Control, counter, static_cast<LPARAM>(late));
    }
}

}  // namespace

TInsFlashTimer::TInsFlashTimer(TComponent* AOwner) : TInsFlash(AOwner)
{
    // Further instances are counted but get no handler, so they never dispatch.
    if (++Dispatcher().TimerInstances == 1) {
        if (Dispatcher().Manual) SetEnabled(false);
        SetOnTimer(TNotifyEvent::Bind([](TObject*) { DispatchTick(); }));
    } else {
        ShowMessageBox("Only one TInsFlashTimer per Application!\rRemove it...", "Error Message", MB_OK);
    }
}

TInsFlashTimer::~TInsFlashTimer()
{
    --Dispatcher().TimerInstances;
    // An instance other than the shared one must leave the reference alone.
    if (Dispatcher().FlashTimer == this) Dispatcher().FlashTimer = nullptr;
}

void RegisterTick(TControl* Control, Int64 Interval)
{
    if (!Control) return;
    auto& list = Dispatcher().TickList;
    const Int64 deadline = NowMs() + Interval;
    bool found = false;
    for (auto& entry : list) {
        if (entry->Control != Control) continue;
        entry->Interval = Interval;
        entry->Deadline = deadline;
        found = true;
    }
    if (!found) {
        if (list.capacity() - list.size() < 2) list.reserve(list.size() + 10);
        list.push_back(std::make_unique<TickEntry>(TickEntry{Control, Interval, deadline}));
    }
    EnsureFlashTimer();
}

void UnregisterTick(TControl* Control)
{
    auto& list = Dispatcher().TickList;
    const auto it = std::find_if(list.begin(), list.end(), [Control](auto& e) { return e->Control == Control; });
    if (it != list.end()) list.erase(it);
    if (ApplicationDestroying() && list.empty()) FreeFlashTimer();
}

void EnsureFlashTimer()
{
    TDispatcher& d = Dispatcher();
    if (d.FlashTimer || ApplicationDestroying()) return;
    // Set before the timer exists; from its initial 0 the clock would lag far behind and every
    // tick would count as a second.
    d.NextSecond = NowMs() + OneSecondMs;
    d.FlashTimer = new TInsFlashTimer(Application);
}

void FreeFlashTimer()
{
    delete Dispatcher().FlashTimer;  // its destructor clears the reference
}

void DispatchTick()
{
    TDispatcher& d = Dispatcher();
    ++d.TickCounter;
    const Int64 now = NowMs();
    bool secondTick = false;
    if (now >= d.NextSecond) {
        d.NextSecond += OneSecondMs;  // a backlog is worked off one second per tick
        secondTick = true;
    }
    // Fixed before the loop, so entries that handlers add wait for the next tick.
    const size_t count = d.TickList.size();
    for (size_t i = 0; i < count; ++i) {
        // Checked on each pass, because a handler may shrink the list or start the shutdown.
        if (ApplicationDestroying() || i >= d.TickList.size()) break;
        try {
            ServeEntry(*d.TickList[i], now, secondTick);
        } catch (...) {
            // One failing control does not stop the others.
        }
    }
}

TInsFlashTimer* FlashTimer()
{
    return Dispatcher().FlashTimer;
}

Cardinal TickCounter()
{
    return Dispatcher().TickCounter;
}

Integer TickEntryCount()
{
    return static_cast<Integer>(Dispatcher().TickList.size());
}

void SetManualTicks(bool Manual)
{
    TDispatcher& d = Dispatcher();
    // Remembered even without a timer: the constructor reads it and starts disabled.
    d.Manual = Manual;
    d.NextSecond = NowMs() + OneSecondMs;
    if (d.FlashTimer) d.FlashTimer->SetEnabled(!Manual);
}

void SetTickCounter(Cardinal Value)
{
    Dispatcher().TickCounter = Value;
}
