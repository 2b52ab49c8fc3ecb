// Loads a command file of a few hundred megabytes into a grid shaped as the command grid, one line per row as
// the console loads it, and prints the peak memory of the run over the file's size against its goal, and the
// time of the load. The file is written in pieces to a temporary folder, so that the run holds no copy of it,
// and is removed afterwards. Exits non-zero on a miss.
//
// What the loaded grid keeps sets the floor: each row's three cells of 16 bytes besides its text, about 2.2
// times the file for lines of 40 bytes. The goal leaves room above that for the load itself, which holds no
// copy of the file.

#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/models/GridModel.h"

#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Timed.h"
#include "tests/bench/Verdict.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr Int64 FileSize = Int64(300) << 20;
constexpr double MemoryRatioLimit = 2.5;
constexpr double LoadLimitSeconds = 8.0;

// Moves as a CAM program writes them, a comment now and then; about 40 bytes a line.
void WriteCommandFile(TStream* Stream, Integer& Lines)
{
    std::string piece;
    char line[96];
    Int64 written = 0;
    for (Integer i = 0; written < FileSize; ++i) {
        const int n = i % 100 == 0
                          ? std::snprintf(line, sizeof line, "(pass %d, depth -%d.2500 mm)\r\n", i / 100, i / 100 % 9)
                          : std::snprintf(line, sizeof line, "G1 X%d.%04d Y-%d.%04d Z-%d.%04d F%d\r\n", i % 300,
                                          i % 10000, i / 7 % 200, i * 3 % 10000, i % 3, i * 7 % 10000,
                                          800 + i % 5 * 100);
        piece.append(line, static_cast<size_t>(n));
        ++Lines;
        if (piece.size() >= (size_t(1) << 20)) {
            Stream->WriteBuffer(piece.data(), static_cast<Int64>(piece.size()));
            written += static_cast<Int64>(piece.size());
            piece.clear();
        }
    }
}

}  // namespace

int main()
{
    const AnsiString folder = GetTempFolder() + "zv-bench-command-file-memory-" + std::to_string(getpid()) + "/";
    ForceDirectories(folder);
    const AnsiString source = folder + "program.nc";
    Integer lines = 0;
    SaveWholeFile(source, [&](TStream* Stream) { WriteCommandFile(Stream, lines); });
    const auto size = static_cast<double>(FileStamp(source).size);

    TGridModel grid;
    grid.SetColCount(3);
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    const double before = PeakMemoryMB(ProcessUsage());
    const bool timeOk = Timed("load a file of 300 MB", LoadLimitSeconds, [&] { grid.LoadFromCSV(source, '\0', '"', false); });
    const bool loaded = grid.RowCount() == lines && grid.Cells(0, 0) == "(pass 0, depth -0.2500 mm)";

    const double peak = PeakMemoryMB(ProcessUsage());
    const double ratio = peak * 1024 * 1024 / size;
    const bool memoryOk = ratio <= MemoryRatioLimit;
    std::printf("%-40s %7.1f MB before the load, %7.1f MB peak, file %.1f MB\n", "memory of the run", before, peak,
                size / 1024 / 1024);
    std::printf("%-40s %7.2f (limit %.1f) %s\n", "peak memory over the file's size", ratio, MemoryRatioLimit,
                Verdict(memoryOk));
    DeleteFile(source);
    RemoveDir(folder);
    if (!loaded) std::printf("the loaded rows are not the file's\n");
    return timeOk && memoryOk && loaded ? 0 : 1;
}
