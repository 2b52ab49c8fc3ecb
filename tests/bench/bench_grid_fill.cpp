// Fills a grid model of 1,000,000 rows and 3 columns as a run fills the command grid (command, sent mark,
// controller reply) and prints the time taken and the process's peak memory against the limits.

#include "platform/ui/models/GridModel.h"

#include "tests/bench/ProcessUsage.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr Integer RowCount = 1000000;
constexpr double TimeLimitSeconds = 0.5;
constexpr double MemoryLimitMB = 200.0;

}  // namespace

int main()
{
    const rusage before = ProcessUsage();
    const auto start = std::chrono::steady_clock::now();

    TGridModel grid;
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(3);
    grid.SetRowCount(RowCount);
    char command[64];
    for (Integer r = 0; r < RowCount; ++r) {
        std::snprintf(command, sizeof(command), "G1 X%d.%03d Y-%d.%03d Z0.%03d", r % 150, r % 1000, (r / 7) % 40,
                      (r * 3) % 1000, (r * 7) % 1000);
        grid.SetCells(0, r, command);
        grid.SetCells(1, r, "ok");
        grid.SetCells(2, r, r % 100 == 0 ? "error:20" : "ok");
    }

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const rusage after = ProcessUsage();
    const double peak = PeakMemoryMB(after);
    const bool ok = grid.Cells(2, RowCount - 1) == "ok" && elapsed.count() <= TimeLimitSeconds && peak <= MemoryLimitMB;
    std::printf(
        "TGridModel fill, %d rows x 3 columns: %.3f s (limit %.1f s; %.3f s of processor time), "
        "peak memory %.1f MB (limit %.0f MB; %.1f MB before filling) %s\n",
        RowCount, elapsed.count(), TimeLimitSeconds, CpuSeconds(after) - CpuSeconds(before), peak, MemoryLimitMB,
        PeakMemoryMB(before), ok ? "ok" : "OVER LIMIT");
    return 0;
}
