// Loads a command file of 1,000,000 lines (moves, 1 % comments holding the separator, some quoted cells) into
// a grid set up as the command grid, loads it again after emptying the grid as "Clr All" does, saves it, and
// inserts and removes a row at the top. Prints each time and the peak memory of the whole run against their
// limits; exits non-zero on a miss.

#include "controls/extended/QxStringGrid.h"
#include "platform/rtl/Files.h"

#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Timed.h"
#include "tests/bench/Verdict.h"

#include <cstdio>
#include <string>

namespace {

constexpr Integer LineCount = 1000000;
constexpr double LoadLimitSeconds = 0.5;
constexpr double SaveLimitSeconds = 0.5;
constexpr double RowLimitSeconds = 0.020;
constexpr double MemoryLimitMB = 200.0;

std::string CommandFile()
{
    std::string text;
    text.reserve(static_cast<size_t>(LineCount) * 32);
    char line[96];
    for (Integer i = 0; i < LineCount; ++i) {
        int n;
        if (i % 100 == 0) {
            n = std::snprintf(line, sizeof line, "\"; pass %d; depth 0.5\"\r\n", i / 100);
        } else if (i % 250 == 1) {
            n = std::snprintf(line, sizeof line, "\"M117 \"\"step %d\"\"\";;\r\n", i);
        } else {
            n = std::snprintf(line, sizeof line, "G1 X%d.%03d Y-%d.%03d Z0.%03d;;\r\n", i % 150, i % 1000, i / 7 % 40,
                              i * 3 % 1000, i * 7 % 1000);
        }
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace

int main()
{
    const AnsiString folder = GetTempFolder() + "zv-bench-command-file-" + std::to_string(getpid()) + "/";
    ForceDirectories(folder);
    const AnsiString source = folder + "program.qvx";
    const AnsiString saved = folder + "saved.qvx";
    WriteFileAtomically(source, CommandFile());

    TQxStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);

    bool ok = true;
    ok &= Timed("load 1,000,000 lines", LoadLimitSeconds, [&] { grid.LoadFromCSV(source, ';', '"', true); });
    const bool loaded = grid.RowCount() == LineCount && grid.Cells(0, 0) == "; pass 0; depth 0.5" &&
                        grid.Cells(0, 1) == "M117 \"step 1\"";
    ok &= Timed("load again after Clear and RowCount 1", LoadLimitSeconds, [&] {
        grid.Clear();
        grid.SetRowCount(1);
        grid.LoadFromCSV(source, ';', '"', true);
    });
    ok &= Timed("save 1,000,000 lines", SaveLimitSeconds, [&] { grid.SaveToCSV(saved, ';', '"'); });
    ok &= Timed("InsertRow(0) of 1,000,000 rows", RowLimitSeconds, [&] { grid.InsertRow(0); });
    ok &= Timed("RemoveRow(0) of 1,000,001 rows", RowLimitSeconds, [&] { grid.RemoveRow(0); });

    const double peak = PeakMemoryMB(ProcessUsage());
    const bool memoryOk = peak <= MemoryLimitMB;
    std::printf("%-40s %7.1f MB (limit %.0f MB) %s\n", "peak memory of the run", peak, MemoryLimitMB,
                Verdict(memoryOk));
    DeleteFile(source);
    DeleteFile(saved);
    RemoveDir(folder);
    if (!loaded) std::printf("the loaded cells are not the file's\n");
    return ok && memoryOk && loaded ? 0 : 1;
}
