#pragma once
// The one shared tick of the instrument controls: a list of registered controls that receive WM_ABTICK
// when their kind of event is due (a blink phase change, a one-second tick, or a millisecond interval).
// Everything here belongs to the user-interface thread.

#include "instruments/InsFlash.h"
#include "platform/ui/Controls.h"

// WM_ABTICK goes to each control that is due. WParam: the tick counter; LParam: the blink phase (1 on,
// 0 off), 0 for the one-second tick, or the lateness of an interval entry in milliseconds (0 to 1000).

// Interval codes of RegisterTick besides periods in milliseconds.
inline constexpr Int64 TickBlinkFirst = 2;  // 2..6: blink on bit 2..6 of the tick counter
inline constexpr Int64 TickBlinkLast = 6;
inline constexpr Int64 TickOneSecond = 32;

// Runs DispatchTick from its thread. Only the first one of the process ticks.
class TInsFlashTimer : public TInsFlash {
public:
    explicit TInsFlashTimer(TComponent* AOwner);
    ~TInsFlashTimer() override;
};

// Adds the control, or gives its entry the new interval; the entry is next due Interval ms from now.
void RegisterTick(TControl* Control, Int64 Interval);
// Removes the control's entry; with the application being destroyed the last removal frees the timer.
void UnregisterTick(TControl* Control);
void EnsureFlashTimer();
void FreeFlashTimer();
// One tick: serves every entry that is due.
void DispatchTick();

// The shared timer (owned by the application), or null.
TInsFlashTimer* FlashTimer();
Cardinal TickCounter();
Integer TickEntryCount();

// Tests take the thread's place: while on, the shared timer stays idle and only calls of DispatchTick tick.
// Switching restarts the one-second clock at now + 1 s.
void SetManualTicks(bool Manual);
// Tests only: the counter that the next tick increments.
void SetTickCounter(Cardinal Value);
