// The converter window on the headless backend: loads a drill file of 100,000 holes and a plotter file of
// 1,000,000 commands into its input memo, clicks Process (program into the output memo and the hand-over
// file) and hands the plotter program to a grid set up as the command grid. Prints each time against its
// limit; exits non-zero on a miss.

#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "generators/ConverterWindow.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"

#include "tests/bench/HeadlessBench.h"
#include "tests/bench/Verdict.h"
#include "tests/support/SourceLanguageFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    // The hand-over file goes to a folder of the benchmark's own.
    char folder[] = "/tmp/zv-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_RUNTIME_DIR", folder, 1);

    UseSourceLanguageFiles();
    TForm* main = HeadlessForm(420, 300);
    auto* grid = Place<TQxStringGrid>(main, 0, 400, 250);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    auto* label = Place<TLabel>(main, 260, 400, 16);
    main->Show();
    TFormExcellon* window = nullptr;
    Application->CreateForm(window);
    window->SetQxStringGrid1(grid);
    window->SetLabel6(label);
    window->SetbtnStart(label);
    window->Show();
    Application->ProcessMessages();

    const std::string drill = DrillFile();
    const std::string plotter = PlotterFile();
    bool ok = true;
    window->Prepare(cmDrill);
    double s = Seconds([&] { window->Memo1->Lines()->SetText(drill); });
    ok = Report("drill file of 100,000 holes into the input memo", s, MemoLimitSeconds,
                window->Memo1->Lines()->Count() == Holes + 6) && ok;
    s = Seconds([&] { window->btnProcessexcellonClick(nullptr); });
    ok = Report("drill file of 100,000 holes to the hand-over file", s, ConvertLimitSeconds,
                window->Memo2->Lines()->Count() == 3 * Holes + 6) && ok;

    window->Prepare(cmPlotter);
    s = Seconds([&] { window->Memo1->Lines()->SetText(plotter); });
    ok = Report("plotter file of 1,000,000 commands into the input memo", s, MemoLimitSeconds,
                window->Memo1->Lines()->Count() == Commands + 1) && ok;
    s = Seconds([&] { window->btnProcessHPGLClick(nullptr); });
    const Integer lines = window->Memo2->Lines()->Count();
    ok = Report("plotter file of 1,000,000 commands to the hand-over file", s, ConvertLimitSeconds,
                lines > Commands && window->btnUseProcessedData->Enabled()) && ok;
    s = Seconds([&] { window->btnUseProcessedDataClick(nullptr); });
    ok = Report("plotter program from the hand-over file into the grid", s, UseLimitSeconds,
                grid->RowCount() == lines) && ok;
    window->Free();
    main->Free();
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
