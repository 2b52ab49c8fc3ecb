/*
 * Checks the ticks of calendar and duration axes. Both functions fill a caller's vector with
 * positions and labels and report failure through their result, not by exception. The same format
 * object and vector serve several calls, so format changes add up, while each successful call
 * replaces the earlier ticks.
 */
#include "chart/TimeTicks.h"

#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

namespace {

std::vector<AnsiString> Labels(const std::vector<TTimeTick>& ticks)
{
    std::vector<AnsiString> labels;
    for (const TTimeTick& t : ticks) labels.push_back(t.Label);
    return labels;
}

TEST(TimeTicksTest, DateTimeTicksPickAUnitAndFollowTheFormat)
{
    TDTLabel format;
    std::vector<TTimeTick> ticks;
    const double day = EncodeDate(2026, 12, 12);
    ASSERT_EQ(DateTimeTicks(day + 10 / 24.0, day + 14 / 24.0, 3, format, ticks), dtrOk);
    // Four hours with at least 3 ticks gives hourly steps; only the first label carries the date.
    EXPECT_EQ(Labels(ticks), (std::vector<AnsiString>{"12-Dec-2026 10:00", "11:00", "12:00", "13:00", "14:00"}));

    format.SetDateForTime(dtNone);
    format.SetTimeSeparator('.');
    ASSERT_EQ(DateTimeTicks(day + 10 / 24.0, day + 10 / 24.0 + 20 / 86400.0, 3, format, ticks), dtrOk);
    EXPECT_EQ(ticks.front().Label, "10.00.00");
    EXPECT_EQ(ticks[1].Label, "10.00.05");

    format.SetMonthName(false);
    format.SetDateOrder(doYYMMDD);
    format.SetYearLength(ylYY);
    ASSERT_EQ(DateTimeTicks(EncodeDate(2026, 1, 15), EncodeDate(2026, 7, 20), 3, format, ticks), dtrOk);
    // The step is two months, counted from January; 1 January lies before the range, so March
    // comes first.
    EXPECT_EQ(Labels(ticks), (std::vector<AnsiString>{"26-03-01", "26-05-01", "26-07-01"}));

    EXPECT_EQ(DateTimeTicks(day, day + 0.5 / 86400, 3, format, ticks), dtrBelowOneSecond);
    EXPECT_EQ(DateTimeTicks(day, day - 1, 3, format, ticks), dtrInvalid);
    EXPECT_EQ(DateTimeTicks(-700000, day, 3, format, ticks), dtrInvalid);
    // The lower limit lies between -700000, refused above, and -693593, which is accepted.
    ASSERT_EQ(DateTimeTicks(-693593, 3000000, 3, format, ticks), dtrOk);
    EXPECT_FALSE(ticks.empty());
}

TEST(TimeTicksTest, DurationTicksInSeconds)
{
    std::vector<TTimeTick> ticks;
    ASSERT_TRUE(DurationTicks(-30, 90, 3, ticks));
    // Labels of zero and above start with a space where negative ones have the minus, which keeps
    // their widths equal.
    EXPECT_EQ(Labels(ticks),
              (std::vector<AnsiString>{"-00:00:30", " 00:00:00", " 00:00:30", " 00:01:00", " 00:01:30"}));
    ASSERT_TRUE(DurationTicks(0, 7200, 3, ticks));
    EXPECT_EQ(ticks.back().Label, " 02:00:00");
    // One second is too short for three ticks of whole seconds, and 1e300 is too long; both are
    // refused.
    EXPECT_FALSE(DurationTicks(0, 1, 3, ticks));
    EXPECT_FALSE(DurationTicks(0, 1e300, 3, ticks));
}

}  // namespace
