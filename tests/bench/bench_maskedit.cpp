// A digit typed into the middle of a 15-digit grouped number (two decimals): the insertion, the re-grouping
// and the caret kept on its digit, against its limit per keystroke. Exits non-zero on a miss.

#include "controls/edits/ZvMaskEditModel.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double LimitMilliseconds = 0.5;
constexpr int Rounds = 500;

}  // namespace

int main()
{
    TZvMaskEditModel edit(TFormatSettings::Invariant());
    edit.Decimals = 2;
    edit.SetDataType(mdThousands);
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        edit.SetValue(123456789012345.0);
        edit.SetSelection(9, 0);
        const auto start = std::chrono::steady_clock::now();
        edit.KeyPress(u'7');
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const bool met = median <= LimitMilliseconds;
    std::printf("Digit into a 15-digit grouped number: %.4f ms (limit %.1f ms) %s\n", median, LimitMilliseconds,
                Verdict(met));
    return met ? 0 : 1;
}
