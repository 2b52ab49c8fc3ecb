#pragma once
// The console on the fakes as the settings dialog meets it: connected and idle, polled every 150 ms while
// messages are served, and the bytes the board got apart from the poll's "?".

#include "tests/app/console/ConsoleFixture.h"

class MacroFixture : public ConsoleFixture {
protected:
    void ConnectedAndIdle()
    {
        Connect();
        console.PollTimer();
        Serve();
        ASSERT_EQ(console.MachineState(), "Idle");
        Forget();
    }
    // Asks for a report when 150 ms have passed since the last one, as the poll timer does.
    void PollWhenDue()
    {
        if (window.clock.Milliseconds() - lastPoll < 150) return;
        lastPoll = window.clock.Milliseconds();
        console.PollTimer();
    }
    AnsiString Sent() const
    {
        AnsiString bytes;
        for (const char c : board.written) {
            if (c != '?') bytes += c;
        }
        return bytes;
    }

    UInt64 lastPoll = 0;
};
