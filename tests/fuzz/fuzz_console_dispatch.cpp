// The console's dispatcher fed random lines and operator actions in the middle of a run: no cell is ever
// written past the grid (the grid raises, which would end the run here), and never two rows are owed.

#include "platform/rtl/Clock.h"
#include "tests/app/console/ConsoleFakes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

const char* const RowTexts[] = {"G0 X1", "G999", "T2 M6", "M30", "G4 P0", "", "G1 X1 F100 (comment)"};
const char* const Lines[] = {"ok\r",
                             "error: Unsupported command\r",
                             "ALARM: Hard/soft limit\r",
                             "Grbl 0.9j ['$' for help]\r",
                             "<Run,MPos:1.000,2.000,3.000,WPos:0.500,0.250,0.000>\r",
                             "<Idle,MPos:1.000,2.000,3.000,WPos:0.500,0.250,0.000,Buf:0,RX:0>\r",
                             "[Caution: Unlocked]\r",
                             "\r"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TFakeWindow window;
    TFakeBoard board;
    TGridModel grid;
    TConsole console(window, board, grid, DecimalComma());
    SetClock(&window.clock);  // the port check's waits pass with the window's sleeps
    bool eager = true;
    window.OnServe = [&] {
        if (eager) board.Deliver(console);
    };
    window.useToolChange = input.ConsumeBool();
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(3);
    const Integer rows = input.ConsumeIntegralInRange<Integer>(1, 12);
    grid.SetRowCount(rows);
    for (Integer r = 0; r < rows; ++r) grid.SetCells(0, r, input.PickValueInArray(RowTexts));

    console.ConnectClick();
    console.StartClick(false);
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange<int>(0, 12)) {
        case 0: board.Deliver(console); break;
        case 1: console.Receive(input.PickValueInArray(Lines)); break;
        case 2: console.Receive(input.ConsumeRandomLengthString(100)); break;
        case 3: console.HaltClick(); break;
        case 4: console.ContClick(); break;
        case 5: console.SoftResetClick(); break;
        case 6: console.ManualInput("G0 X1"); break;
        case 7: console.PollTimer(); break;
        case 8: eager = !eager; break;
        case 9: console.StartClick(false); break;
        case 10: console.StartClick(true); break;
        case 11: if (!board.replies.empty()) board.replies.pop_front(); break;  // a reply lost on the line
        default: console.Jog('X', input.ConsumeBool()); break;
        }
        Check(console.RowsOwed() <= 1);
        Check(grid.RowCount() == rows);
        Check(console.CurrentRow() <= rows + 1);
    }
    SetClock(nullptr);
    return 0;
}
