// Moves the current cell of a string grid that holds 1,000,000 rows of three columns (set up as the command
// grid) to the last row and repaints the view, on the headless backend; prints the times against the limit.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/Grid.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// CommandGrid fills the grid before the form is shown, so neither filling nor the first paint is
// timed. Each run then puts the current cell far from the end, paints that untimed, and times only
// the jump to the last row with its repaint. The median decides the exit code; the worst time is
// printed for information.
constexpr Integer RowCount = 1000000;
constexpr double LimitMs = 5.0;
constexpr int Runs = 20;

double Milliseconds(std::chrono::steady_clock::duration Duration)
{
    return std::chrono::duration<double, std::milli>(Duration).count();
}

TStringGrid* CommandGrid(TForm* Form)
{
    auto* grid = new TStringGrid(Form);
    grid->SetBounds(0, 0, 680, 500);
    grid->SetParent(Form);
    grid->SetColCount(3);
    grid->SetRowCount(RowCount);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    // At 20 pixels a row, the 500 pixel high grid shows about 25 rows, so a repaint that keeps to
    // the visible rows has little to do with the million.
    grid->SetDefaultRowHeight(20);
    grid->SetColWidths(0, 335);
    grid->SetColWidths(1, 52);
    grid->SetColWidths(2, 265);
    grid->Font()->SetName("Arial");
    grid->Font()->SetHeight(-13);
    grid->Font()->SetStyle(TFontStyles{fsBold});
    // The cells are written straight to the grid's model, after the row and column counts are set.
    TGridModel* cells = grid->Model();
    for (Integer r = 0; r < RowCount; ++r) {
        cells->SetCells(0, r, "G1 X" + std::to_string(r % 150) + ".125 Y-" + std::to_string(r % 40) + ".5");
        cells->SetCells(1, r, "ok");
        cells->SetCells(2, r, r % 100 == 0 ? "error:20" : "ok");
    }
    return grid;
}

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetClientWidth(700);
    form->SetClientHeight(520);
    TStringGrid* grid = CommandGrid(form);
    form->Show();
    Application->ProcessMessages();

    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        // Even runs start at row 0 and odd ones at row 500,000, so the timed jump crosses 999,999
        // or 499,999 rows. Without this step, every run after the first would start on the last
        // row and move nowhere.
        grid->SetRow(run % 2 == 0 ? 0 : RowCount / 2);  // away from the end, painted
        grid->Repaint();
        const auto start = std::chrono::steady_clock::now();
        grid->SetRow(RowCount - 1);
        grid->Repaint();
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    // Of 20 sorted times, index 10 is the eleventh, the upper of the two middle ones.
    const double median = times[times.size() / 2];
    const double worst = times.back();
    // Row counts from zero, hence the 1 added for print.
    std::printf("grid view: move to row %d of %d and repaint: median %.3f ms, worst %.3f ms (limit %.1f ms) %s\n",
                grid->Row() + 1, RowCount, median, worst, LimitMs, Verdict(median <= LimitMs));
    form->Free();
    return median <= LimitMs ? 0 : 1;
}
