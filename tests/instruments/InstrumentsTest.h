#pragma once
// The fixture of the instrument tests: the basic controls fixture (built-in fixed font, pixel probes), with the
// shared tick driven by the test on the manual clock instead of by its thread.

#include "instruments/FlashTimer.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

#include <functional>
#include <vector>

// A control that records the tick messages it receives and may act on each.
class TTickProbe : public TGraphicControl {
public:
    struct TTick {
        Cardinal Counter;
        LPARAM Value;
        UInt64 At;
    };
    explicit TTickProbe(TComponent* AOwner) : TGraphicControl(AOwner) {}
    ~TTickProbe() override { UnregisterTick(this); }

    std::vector<TTick> Ticks;
    std::function<void()> OnTick;

    void WndProc(TMessage& Message) override
    {
        if (Message.Msg != WM_ABTICK) {
            TGraphicControl::WndProc(Message);
            return;
        }
        Ticks.push_back({static_cast<Cardinal>(Message.WParam), Message.LParam, GetTickCount64()});
        if (OnTick) OnTick();
    }
};

class InstrumentsTest : public BasicControlsTest {
protected:
    InstrumentsTest() { SetManualTicks(true); }

    // Moves the clock by one tick period and dispatches, N times.
    void Tick(int N = 1)
    {
        for (int i = 0; i < N; ++i) {
            clock_.Advance(16);
            DispatchTick();
        }
    }
    UInt64 Now() const { return clock_.Milliseconds(); }
};
