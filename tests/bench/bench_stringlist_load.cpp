// Loads a 1,000,000-line G-code file (about 25 MB) into a TStringList and prints the time taken and the
// process's peak memory against the limits.

#include "platform/rtl/StringList.h"
#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int LineCount = 1000000;
constexpr double TimeLimitSeconds = 0.3;
constexpr double MemoryLimitMB = 120.0;

std::string TempFileName()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    return folder + "/zv_bench_stringlist_" + std::to_string(getpid()) + ".nc";
}

// Writes moves like "G1 X12.345 Y-3.210 Z0.500 F800", Z and F only where they change, one line at a time so
// that the generator adds nothing to the peak; returns the file's size, or -1.
long WriteGCode(const std::string& name)
{
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return -1;
    for (int i = 0; i < LineCount; ++i) {
        std::fprintf(file, "G1 X%d.%03d Y-%d.%03d", i % 150, i % 1000, (i / 7) % 40, (i * 3) % 1000);
        if (i % 2 == 0) std::fprintf(file, " Z0.%03d", (i * 7) % 1000);
        if (i % 8 == 0) std::fprintf(file, " F%d", 800 + i % 5 * 100);
        std::fputc('\n', file);
    }
    const long size = std::ftell(file);
    return std::fclose(file) == 0 ? size : -1;
}

}  // namespace

int main()
{
    const std::string name = TempFileName();
    const long fileSize = WriteGCode(name);
    if (fileSize < 0) {
        std::fprintf(stderr, "cannot write %s\n", name.c_str());
        return 1;
    }
    const rusage before = ProcessUsage();

    TStringList list;
    const auto start = std::chrono::steady_clock::now();
    list.LoadFromFile(name);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const rusage after = ProcessUsage();
    const double peak = PeakMemoryMB(after);
    std::remove(name.c_str());

    const bool ok = list.Count() == LineCount && elapsed.count() <= TimeLimitSeconds && peak <= MemoryLimitMB;
    std::printf(
        "TStringList::LoadFromFile, %d lines, %.1f MB: %.3f s (limit %.1f s; %.3f s of processor time), "
        "peak memory %.1f MB (limit %.0f MB; %.1f MB before loading) %s\n",
        list.Count(), static_cast<double>(fileSize) / 1e6, elapsed.count(), TimeLimitSeconds,
        CpuSeconds(after) - CpuSeconds(before), peak, MemoryLimitMB, PeakMemoryMB(before), Verdict(ok));
    return ok ? 0 : 1;
}
