// Converts a drill file of 100,000 holes and a plotter file of 1,000,000 commands and writes each program as
// the hand-over file; loads each file into a memo as the converter window shows it (no word wrap); loads the
// plotter program from its hand-over file into a grid set up as the command grid. Prints each time against
// its limit; exits non-zero on a miss.

#include "controls/extended/QxStringGrid.h"
#include "generators/DrillConverter.h"
#include "generators/HandOverFile.h"
#include "generators/PlotterConverter.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"

#include "tests/bench/HeadlessBench.h"
#include "tests/bench/Verdict.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int Holes = 100000;
constexpr int Commands = 1000000;
constexpr double ConvertLimitSeconds = 1.0;  // conversion and hand-over file
constexpr double MemoLimitSeconds = 0.5;
constexpr double UseLimitSeconds = 1.0;  // hand-over file into the command grid

std::string DrillFile()
{
    std::string text = "M48\r\nMETRIC\r\nT1C0.8\r\n%\r\nT1\r\n";
    char line[64];
    for (int i = 0; i < Holes; ++i) {
        const int n = std::snprintf(line, sizeof line, "X%d.%02dY%d.%02d\r\n", i % 160, i % 100, i / 160 % 100, i % 37);
        text.append(line, static_cast<size_t>(n));
    }
    return text + "M30\r\n";
}

std::string PlotterFile()
{
    std::string text = "IN;\n";
    char line[64];
    for (int i = 0; i < Commands; ++i) {
        int n;
        switch (i % 4) {
            case 0: n = std::snprintf(line, sizeof line, "PU;\n"); break;
            case 1: n = std::snprintf(line, sizeof line, "PA%d,%d;\n", i % 4000, i / 4000 % 4000); break;
            case 2: n = std::snprintf(line, sizeof line, "PD;\n"); break;
            default: n = std::snprintf(line, sizeof line, "PR%d,-%d;\n", i % 80, i % 90); break;
        }
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

bool Report(const char* What, double Seconds, double Limit, bool Done)
{
    const bool ok = Seconds <= Limit && Done;
    std::printf("%-62s %7.3f s (limit %.2f s) %s\n", What, Seconds, Limit, Verdict(ok));
    return ok;
}

}  // namespace

int main()
{
    TForm* form = HeadlessForm(420, 500);
    auto* memo = Place<TMemo>(form, 0, 400, 200);
    memo->SetWordWrap(false);
    auto* grid = Place<TQxStringGrid>(form, 200, 400, 250);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    auto* label = Place<TLabel>(form, 460, 400, 16);
    form->Show();
    Application->ProcessMessages();

    const AnsiString handOver = GetHandOverFolder() + "bench_" + std::to_string(getpid()) + ".tmp";
    const std::string drill = DrillFile();
    const std::string plotter = PlotterFile();
    TDrillSettings drillSettings;
    drillSettings.Format = TFormatSettings::Invariant();
    TPlotterSettings plotterSettings;
    plotterSettings.Format = TFormatSettings::Invariant();

    bool ok = true;
    TConversion program;
    double s = Seconds([&] {
        program = ConvertDrillFile(drill, drillSettings);
        WriteHandOverFile(handOver, program.Lines);
    });
    ok = Report("drill file of 100,000 holes to the hand-over file", s, ConvertLimitSeconds,
                program.Lines.size() == 3 * Holes + 6) && ok;
    s = Seconds([&] {
        program = ConvertPlotterFile(plotter, plotterSettings);
        WriteHandOverFile(handOver, program.Lines);
    });
    ok = Report("plotter file of 1,000,000 commands to the hand-over file", s, ConvertLimitSeconds,
                program.Lines.size() > static_cast<size_t>(Commands)) && ok;
    s = Seconds([&] { memo->Lines()->SetText(drill); });
    ok = Report("drill file of 100,000 holes into the memo", s, MemoLimitSeconds, memo->Lines()->Count() == Holes + 6) && ok;
    s = Seconds([&] { memo->Lines()->SetText(plotter); });
    ok = Report("plotter file of 1,000,000 commands into the memo", s, MemoLimitSeconds,
                memo->Lines()->Count() == Commands + 1) && ok;
    const TCommandGridTargets targets{grid, label, label};
    s = Seconds([&] { LoadHandOverFile(handOver, targets); });
    ok = Report("plotter program from the hand-over file into the grid", s, UseLimitSeconds,
                grid->RowCount() == static_cast<Integer>(program.Lines.size())) && ok;
    unlink(handOver.c_str());
    form->Free();
    return ok ? 0 : 1;
}
