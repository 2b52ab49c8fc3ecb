// The run's process log stays bounded and shows its newest lines.

#include "app/console/ProcessLog.h"
#include "tests/app/console/ConsoleFakes.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessLog, PageKeepsTheNewestLinesAndStaysBounded)
{
    TFakeWindow window;
    TProcessLog log(window);
    // Well past twice Keep, the bound on the page, so older lines must be dropped several times
    // during the loop.
    const size_t total = 5 * TProcessLog::Keep + 7;
    size_t most = 0;
    for (size_t i = 0; i < total; ++i) {
        log.Add(std::to_string(i));
        most = std::max(most, window.processLog.size());
    }
    EXPECT_LT(most, 2 * TProcessLog::Keep);
    const size_t shown = window.processLog.size();
    ASSERT_GE(shown, TProcessLog::Keep);
    // Checks order and gaps together: with Keep at 100, total would be 507, and 150 shown lines
    // would have to run from 357 to 506.
    for (size_t k = 0; k < shown; ++k) ASSERT_EQ(window.processLog[k], std::to_string(total - shown + k)) << k;

    log.Clear();
    log.Add("0   G0 X1");
    EXPECT_EQ(window.processLog, std::vector<AnsiString>{"0   G0 X1"});
}

}  // namespace
