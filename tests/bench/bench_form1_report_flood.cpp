// A run of 240,000 status reports (ten hours at the poll's rate), sent by a simulated controller as fast as
// its line carries them, through the main window's own handlers: the line cutter, the process log and the
// chart's tool path take every one. The run stays on a long dwell meanwhile, the board itself silent. Prints
// the peak memory of the process against its goal.

#include "controls/extended/QxStringGrid.h"
#include "instruments/RockerSwitch.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr Integer Reports = 240000;
constexpr Integer Chunk = 500;
constexpr double PeakGoalMB = 200;

// Every report at a point of its own, so that none adds less than a distinct position would.
AnsiString Report(Integer Index)
{
    char text[120];
    const double x = (Index % 1000) * 0.01;
    const double y = (Index / 1000) * 0.01;
    std::snprintf(text, sizeof text, "<Run,MPos:%.3f,%.3f,-1.000,WPos:%.3f,%.3f,-1.000>", x, y, x, y);
    return text;
}

}  // namespace

int main()
{
    TSimulatedController controller;
    controller.Start();
    TForm1* form = ConnectedForm1(controller);
    if (!form) return 1;
    const AnsiString rows[] = {"G0 X0", "G0 X0", "G4 P100000"};
    form->QxStringGrid1->SetRowCount(3);
    for (Integer r = 0; r < 3; ++r) form->QxStringGrid1->SetCells(0, r, rows[r]);
    TConsole& console = form->Console();
    form->btnStart->SetChecked(false);
    form->btnStartProcessClick(form->btnStart);
    if (!ServeUntil([&] { return console.CurrentRow() == 2; })) {
        std::printf("the run did not reach its dwell\n");
        return 1;
    }

    // Only the flood speaks: the board's own answers to the poll would hide which report came last.
    controller.SetSilent(true);
    const auto started = std::chrono::steady_clock::now();
    bool heard = true;
    for (Integer first = 0; first < Reports && heard; first += Chunk) {
        AnsiString text;
        for (Integer i = first; i < first + Chunk; ++i) text += Report(i) + "\r\n";
        controller.SendRaw(text);
        const AnsiString last = Report(first + Chunk - 1);
        heard = ServeUntil([&] { return console.LastStatusLine() == last; });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const bool running = console.FileRunActive() && form->SerPort1->Connected();
    if (!heard || !running) std::printf("the reports were not all heard during the run\n");
    const double peak = PeakMemoryMB(ProcessUsage());
    std::printf("%d reports in %.1f s, %.0f reports/s\n", Reports, seconds, Reports / seconds);
    const bool met = heard && running && peak < PeakGoalMB;
    std::printf("peak memory %.0f MB, goal under %.0f MB: %s\n", peak, PeakGoalMB, Verdict(met));
    form->Free();
    return met ? 0 : 1;
}
