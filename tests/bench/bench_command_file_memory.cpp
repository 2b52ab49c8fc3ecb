// Loads command files into a grid shaped as the command grid, one line per row as the console loads it, and
// prints each load's peak memory over the file's size against its goal: a file of a few hundred megabytes of
// typical lines, with the time of the load, and a file of the shortest lines. Then a file of short lines whose
// grid passes the grid's memory budget by one row: it is refused before its table is made, and the peak of
// the refusal stays near what the process held. The files are written in pieces to a temporary folder, so
// that the run holds no copy of them, and are removed afterwards. Exits non-zero on a miss.
//
// What the loaded grid keeps sets the floor: each row's three cells of 16 bytes besides its text, about 2.2
// times the file for lines of 40 bytes and 16 times for lines of three bytes ("G0" and its line end). The
// goals leave room above that for the load itself, which holds no copy of the file. The budget bounds them
// all: a file is refused when its rows would take more.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/models/GridModel.h"

#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Timed.h"
#include "tests/bench/Verdict.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr Int64 TypicalFileSize = Int64(300) << 20;
constexpr Int64 ShortFileSize = Int64(64) << 20;
constexpr double TypicalRatioLimit = 2.5;
constexpr double ShortRatioLimit = 17.0;
constexpr double LoadLimitSeconds = 8.0;
constexpr double RefusalLimitMB = 64.0;  // above what the process held: the count holds a piece of the file
constexpr Int64 RowBytes = 3 * 16;       // the command grid's three cells

// Writes the file in pieces of a megabyte: Line(i, buffer) puts line i into buffer and gives its length, or 0
// after the last line.
AnsiString WriteFile(const AnsiString& Name, const std::function<int(Integer, char*)>& Line)
{
    SaveWholeFile(Name, [&](TStream* Stream) {
        std::string piece;
        char line[96];
        for (Integer i = 0;; ++i) {
            const int n = Line(i, line);
            if (n > 0) piece.append(line, static_cast<size_t>(n));
            if (piece.size() >= (size_t(1) << 20) || (n == 0 && !piece.empty())) {
                Stream->WriteBuffer(piece.data(), static_cast<Int64>(piece.size()));
                piece.clear();
            }
            if (n == 0) break;
        }
    });
    return Name;
}

// Moves as a CAM program writes them, a comment now and then; about 40 bytes a line.
int TypicalLine(Integer i, char* Line, Int64& Written)
{
    if (Written >= TypicalFileSize) return 0;
    const int n = i % 100 == 0
                      ? std::snprintf(Line, 96, "(pass %d, depth -%d.2500 mm)\r\n", i / 100, i / 100 % 9)
                      : std::snprintf(Line, 96, "G1 X%d.%04d Y-%d.%04d Z-%d.%04d F%d\r\n", i % 300, i % 10000,
                                      i / 7 % 200, i * 3 % 10000, i % 3, i * 7 % 10000, 800 + i % 5 * 100);
    Written += n;
    return n;
}

// The shortest command a program holds, Lines times.
std::function<int(Integer, char*)> ShortLines(Int64 Lines)
{
    return [Lines](Integer i, char* Line) {
        if (i >= Lines) return 0;
        std::snprintf(Line, 96, "G0\n");
        return 3;
    };
}

void Shape(TGridModel& Grid)
{
    Grid.SetColCount(3);
    Grid.SetFixedRows(0);
    Grid.SetFixedCols(0);
}

// Loads the file and prints its peak over its size against Limit; the rows must be Rows.
bool LoadWithin(const char* What, const AnsiString& Name, Integer Rows, double Limit)
{
    const auto size = static_cast<double>(FileStamp(Name).size);
    TGridModel grid;
    Shape(grid);
    ResetPeakMemory();
    bool ok = Timed(What, LoadLimitSeconds, [&] { grid.LoadFromCSV(Name, '\0', '"', false); });
    const double peak = StatusMemoryMB("VmHWM:");
    const double ratio = peak * 1024 * 1024 / size;
    const bool memoryOk = ratio <= Limit;
    std::printf("%-40s %7.1f MB peak, file %.1f MB, %d rows\n", "  memory", peak, size / 1024 / 1024, grid.RowCount());
    std::printf("%-40s %7.2f (limit %.1f) %s\n", "  peak memory over the file's size", ratio, Limit, Verdict(memoryOk));
    if (grid.RowCount() != Rows) std::printf("the loaded rows are not the file's\n");
    DeleteFile(Name);
    return ok && memoryOk && grid.RowCount() == Rows;
}

// A file of short lines, one row more than the budget holds: refused, and the refusal holds no table.
bool RefusedBeyondTheBudget(const AnsiString& Name)
{
    const Int64 rows = TGridModel::DefaultMemoryBudget / RowBytes + 1;
    WriteFile(Name, ShortLines(rows));
    TGridModel grid;
    Shape(grid);
    const double before = StatusMemoryMB("VmRSS:");
    ResetPeakMemory();
    AnsiString refusal;
    try {
        grid.LoadFromCSV(Name, '\0', '"', false);
    } catch (const EReadError& e) {
        refusal = e.Message();
    }
    const double peak = StatusMemoryMB("VmHWM:") - before;
    const bool refused = refusal.find(std::to_string(rows) + " rows") != AnsiString::npos;
    std::printf("%-40s %lld rows of 3 cells, file %.1f MB, budget %lld MB %s\n", "file past the memory budget",
                static_cast<long long>(rows), static_cast<double>(FileStamp(Name).size) / 1024 / 1024,
                static_cast<long long>(TGridModel::DefaultMemoryBudget >> 20), refused ? "refused" : "loaded");
    std::printf("%-40s %s\n", "  refusal", refusal.c_str());
    std::printf("%-40s %7.1f MB above the start (limit %.0f MB) %s\n", "  peak memory of the refusal", peak,
                RefusalLimitMB, Verdict(refused && peak <= RefusalLimitMB));
    DeleteFile(Name);
    return refused && peak <= RefusalLimitMB;
}

}  // namespace

int main()
{
    const AnsiString folder = GetTempFolder() + "zv-bench-command-file-memory-" + std::to_string(getpid()) + "/";
    ForceDirectories(folder);
    bool ok = RefusedBeyondTheBudget(folder + "past-budget.nc");

    Integer typicalLines = 0;
    Int64 written = 0;
    const AnsiString typical = WriteFile(folder + "typical.nc", [&](Integer i, char* Line) {
        const int n = TypicalLine(i, Line, written);
        if (n > 0) ++typicalLines;
        return n;
    });
    ok = LoadWithin("load 300 MB of typical lines", typical, typicalLines, TypicalRatioLimit) && ok;

    const Int64 shortLines = ShortFileSize / 3;
    const AnsiString shortFile = WriteFile(folder + "short.nc", ShortLines(shortLines));
    ok = LoadWithin("load 64 MB of lines \"G0\"", shortFile, static_cast<Integer>(shortLines), ShortRatioLimit) && ok;
    RemoveDir(folder);
    return ok ? 0 : 1;
}
