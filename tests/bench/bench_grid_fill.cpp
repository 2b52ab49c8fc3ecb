// Fills a grid model of 1,000,000 rows and 3 columns as a run fills the command grid (command, sent mark,
// controller reply) and prints the time taken and the process's peak memory against the limits.

#include "platform/ui/models/GridModel.h"

#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

constexpr Integer RowCount = 1000000;
constexpr double TimeLimitSeconds = 0.5;
constexpr double MemoryLimitMB = 200.0;

// A move such as "G1 X12.345 Y-3.210 Z0.500", built without the cost of printf.
std::string_view Command(Integer Row)
{
    static char text[48];
    char* p = text;
    const auto put = [&p](const char* s) {
        while (*s) *p++ = *s++;
    };
    const auto number = [&p](int whole, int thousandths) {
        p = std::to_chars(p, text + sizeof(text), whole).ptr;
        *p++ = '.';
        *p++ = static_cast<char>('0' + thousandths / 100);
        *p++ = static_cast<char>('0' + thousandths / 10 % 10);
        *p++ = static_cast<char>('0' + thousandths % 10);
    };
    put("G1 X");
    number(Row % 150, Row % 1000);
    put(" Y-");
    number(Row / 7 % 40, Row * 3 % 1000);
    put(" Z");
    number(0, Row * 7 % 1000);
    return std::string_view(text, static_cast<size_t>(p - text));
}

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
    for (Integer r = 0; r < RowCount; ++r) {
        grid.SetCells(0, r, Command(r));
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
        PeakMemoryMB(before), Verdict(ok));
    return ok ? 0 : 1;
}
