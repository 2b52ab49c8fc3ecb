// Streams 100,000 rows through the main window's own handlers (start switch, packet and poll handlers, grid,
// monitor, process page and chart) to a simulated controller on a pseudo-terminal that answers at once, with
// the status poll on. The window is shown on the headless backend, so everything it paints is painted. Prints
// the window's and a bare write-and-read loop's rates and their ratio, the cost of the last rounds of 10,000
// rows against the first, and how late a 10 ms timer fired at worst, against their goals.

#include "controls/extended/QxStringGrid.h"
#include "instruments/RockerSwitch.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/StreamRounds.h"

using namespace streamrounds;

int main()
{
    TSimulatedController controller;
    controller.Start();
    TForm1* form = ConnectedForm1(controller);
    if (!form) return 1;
    form->QxStringGrid1->SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r) form->QxStringGrid1->SetCells(0, r, "G90");

    TConsole& console = form->Console();
    form->btnStart->SetChecked(false);
    form->btnStartProcessClick(form->btnStart);
    const TFigures figures = Measure([&] { return console.FileRunActive(); }, [&] { return console.CurrentRow(); });
    bool answered = true;
    for (Integer r = 0; r < Rows; ++r) answered &= form->QxStringGrid1->Cells(2, r) == "ok";
    const bool completed = !figures.BareFailed && figures.Segments.size() >= 6 && answered;
    if (!completed) std::printf("the run did not complete: %zu segments\n", figures.Segments.size());
    const bool met = completed && Report("window", figures);
    form->Free();
    return met ? 0 : 1;
}
