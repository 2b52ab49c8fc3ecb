// A 1,000,000-line UTF-8 file loaded into a wide string list, and 100,000 lookups without case in a sorted
// list of 100,000 entries (the median of five rounds), against their limits. Exits non-zero on a miss.

#include "controls/foundation/ZvWideStrings.h"
#include "platform/rtl/Strings.h"
#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int LineCount = 1000000;
constexpr double LoadLimitSeconds = 0.5;
constexpr double MemoryLimitMB = 200.0;
constexpr int ListSize = 100000;
constexpr double LookupLimitSeconds = 0.05;
constexpr int LookupRounds = 5;

std::string TempFileName()
{
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps two runs at the same time from sharing a file. An empty TMPDIR counts
    // as unset.
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/zv_bench_widestrings_" + std::to_string(getpid()) + ".txt";
}

// Returns the size of the file in bytes, or -1 if it cannot be opened or closed. Binary mode keeps
// the line ends as written.
long WriteText(const std::string& name)
{
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) return -1;
    std::fputs("\xEF\xBB\xBF", file);
    for (int i = 0; i < LineCount; ++i)
        std::fprintf(file, "G1 X%d.%03d Y-%d.%03d ; Schritt %d über Ä\r\n", i % 150, i % 1000, (i / 7) % 40, i % 1000, i);
    const long size = std::ftell(file);
    // Buffered bytes may reach the disk only in fclose, so its failure counts as a failed write.
    return std::fclose(file) == 0 ? size : -1;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    const std::string name = TempFileName();
    const long fileSize = WriteText(name);
    if (fileSize < 0) return 1;
    const rusage before = ProcessUsage();
    double loadSeconds = 0;
    int loaded = 0;
    {
        TZvWideStringList list;
        list.Unicode = true;
        const auto start = std::chrono::steady_clock::now();
        list.LoadFromFile(UTF8Decode(name));
        loadSeconds = Seconds(start);
        loaded = list.Count();
    }
    const rusage after = ProcessUsage();
    // The peak is the highest use of the process so far, so it still counts the list destroyed
    // above. Taken here, it leaves out the sorted list and the keys built below.
    const double peak = PeakMemoryMB(after);
    std::remove(name.c_str());
    const bool loadOk = loaded == LineCount && loadSeconds <= LoadLimitSeconds && peak <= MemoryLimitMB;
    std::printf("TZvWideStringList::LoadFromFile, %d lines, %.1f MB UTF-8: %.3f s (limit %.1f s; %.3f s of processor "
                "time), peak memory %.1f MB (limit %.0f MB; %.1f MB before) %s\n",
                loaded, fileSize / 1e6, loadSeconds, LoadLimitSeconds, CpuSeconds(after) - CpuSeconds(before), peak,
                MemoryLimitMB, PeakMemoryMB(before), Verdict(loadOk));

    TZvWideStringList sorted;
    sorted.SetCapacity(ListSize);
    // The product stays below 2^31, and the prime modulus gives 100,000 different numbers out of
    // order: i = 126 gives 997794, i = 127 gives 5710.
    for (int i = 0; i < ListSize; ++i) sorted.Add(UTF8Decode("Eintrag-" + std::to_string(i * 7919 % 1000003) + "-äÖ"));
    // Sorting comes after the adds and outside the timed rounds.
    sorted.SetSorted(true);
    std::vector<WideString> keys;
    // The keys differ from the entries in the case of ASCII letters and of the ä, so a comparison
    // that folds ASCII alone would find none of them.
    for (int i = 0; i < ListSize; ++i) keys.push_back(UTF8Decode("EINTRAG-" + std::to_string(i * 7919 % 1000003) + "-ÄÖ"));
    // The median of a few rounds, so that one round slowed by the machine's other work does not decide.
    std::vector<double> rounds;
    bool allFound = true;
    for (int round = 0; round < LookupRounds; ++round) {
        int found = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const WideString& key : keys) found += sorted.IndexOf(key) >= 0;
        rounds.push_back(Seconds(start));
        // A single miss in one round fails the bench, however fast the lookups are.
        allFound = allFound && found == ListSize;
    }
    // Taken before the sort, which loses the order of the rounds.
    const double firstSeconds = rounds.front();
    std::sort(rounds.begin(), rounds.end());
    // Index 5 / 2 = 2 is the third of the five sorted times. The limit of 0.05 s allows 0.5 µs for
    // one lookup.
    const double lookupSeconds = rounds[rounds.size() / 2];
    const bool lookupOk = allFound && lookupSeconds <= LookupLimitSeconds;
    std::printf("TZvWideStringList::IndexOf without case, %d lookups in %d sorted entries: %.3f s, median of %d rounds "
                "(limit %.2f s; first round %.3f s) %s\n",
                ListSize, sorted.Count(), lookupSeconds, LookupRounds, LookupLimitSeconds, firstSeconds, Verdict(lookupOk));
    return loadOk && lookupOk ? 0 : 1;
}
