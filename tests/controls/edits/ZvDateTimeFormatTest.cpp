/*
 * Checks the date and time formatters without an edit around them: values are rendered by a format
 * string, text is read back, and the field under a caret is located. Each formatter is given a
 * settings object with a point between date parts and a colon between time parts. Later changes to
 * that object are handed over again with SetSettings. Today comes from a fixed date source,
 * because the century of a two-digit year can depend on it.
 */
#include "controls/edits/ZvDateFormat.h"
#include "controls/edits/ZvTimeFormat.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(const WideString& Text)
{
    return UTF8Encode(Text);
}

// Today is fixed in 2026.
class FormatTest : public testing::Test {
protected:
    struct TFixedToday : TDateSource {
        TDateTime Now() const override { return EncodeDate(2026, 6, 15); }
    } today;
    void SetUp() override
    {
        // The source is a member of the fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        SetDateSource(&today);
        settings.DateSeparator = '.';
        settings.TimeSeparator = ':';
    }
    void TearDown() override { SetDateSource(nullptr); }
    TFormatSettings settings;
};

// Milliseconds are zero, so the times compare equal to ones read from text with whole seconds.
TDateTime Clock(Word H, Word M, Word S = 0)
{
    return EncodeTime(H, M, S, 0);
}

}  // namespace

TEST_F(FormatTest, DatesRenderInEachToken)
{
    TZvDateFormat f(nullptr, settings);
    f.SetFormat(dfCustom);
    const TDateTime date = EncodeDate(2007, 3, 5);
    // The Fixed column pads each field to its greatest width: numbers to two places, full names to
    // nine letters, as in Monday with three spaces. A slash is shown as the date separator, and a
    // lone y gives four digits. Runs such as yyy and ddddd stand for nothing, so just the bar
    // between them is left.
    struct Case {
        const char* Format;
        const char* Text;
        const char* Fixed;
    } cases[] = {
        {"dd/MM/yy", "05.03.07", "05.03.07"},
        {"d/M/y", "5.3.2007", "5 .3 .2007"},
        {"ddd d MMM yyyy", "Mon 5 Mar 2007", "Mon 5  Mar 2007"},
        {"dddd, MMMM d, YYYY", "Monday, March 5, 2007", "Monday   , March     5 , 2007"},
        {"yyy|ddddd", "|", "|"},
    };
    for (const Case& c : cases) {
        f.SetFormatStr(c.Format);
        EXPECT_EQ(Utf8(f.FormatDate(date)), c.Text) << c.Format;
        EXPECT_EQ(Utf8(f.FormatDateFixed(date)), c.Fixed) << c.Format;
    }
    f.SetFormatStr("ddd d MMM yyyy");
    // Day and year come out as 0 and both names as nothing, which leaves the three spaces of the
    // format around them.
    EXPECT_EQ(Utf8(f.FormatDate(1e9)), " 0  0");  // outside the calendar: no names
}

TEST_F(FormatTest, DatesReadBackWithTheCenturyWindow)
{
    TZvDateFormat f(nullptr, settings);
    f.SetFormat(dfCustom);
    // Window decides the century of a two-digit year. With 50 the year 60 becomes 1960, but with
    // 60 it becomes 2060, so a year equal to the window still falls in the 2000s. Month names
    // match in either case. An unknown name gives month 0 while day and year are still read, and
    // empty text gives 30 December 1899, the date whose value is 0.
    struct Case {
        const char* Format;
        ShortInt Window;
        const char* Text;
        Word Year, Month, Day;
    } cases[] = {
        {"dd/MM/yy", 50, "05.03.07", 2007, 3, 5},
        {"dd/MM/yy", 50, "05.03.60", 1960, 3, 5},
        {"dd/MM/yy", 60, "05.03.60", 2060, 3, 5},
        {"dd/MM/yy", -1, "05.03.76", 1976, 3, 5},  // the locale's window of 50 years before 2026
        {"d/M/y", 50, "5.3.2007", 2007, 3, 5},     // a lone y reads four digits
        {"dd/MM/yyyy", 50, " 5. 3.1999", 1999, 3, 5},
        {"d MMMM yyyy", 50, "5 march 2007", 2007, 3, 5},
        {"dddd d MMM yyyy", 50, "monday 5 Mar 2007", 2007, 3, 5},
        {"d MMM yyyy", 50, "5 Foo 2007", 2007, 0, 5},
        {"dd/MM/yy", 50, "", 1899, 12, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        f.SetFormatStr(c.Format);
        f.YearDelta = c.Window;
        Word y, m, d;
        f.ParseDate(UTF8Decode(c.Text), y, m, d);
        EXPECT_EQ(y, c.Year);
        EXPECT_EQ(m, c.Month);
        EXPECT_EQ(d, c.Day);
    }
    f.SetFormatStr("dd/MM/yyyy");
    // The two impossible days end differently: 30 February is drawn back to the 29th, as 2024 is a
    // leap year, while 31 April gives 0.
    EXPECT_EQ(f.DateValue(u"30.02.2024"), EncodeDate(2024, 2, 29));
    EXPECT_EQ(f.DateValue(u"31.04.2024"), 0);
}

TEST_F(FormatTest, DateFieldsForTheCaret)
{
    TZvDateFormat f(nullptr, settings);
    f.SetFormat(dfCustom);
    f.SetFormatStr("dd/MMM/yy");
    const WideString text = u"05.Mar.07";
    // Start and End count from 1 and include both ends. In these kinds the last digit is the
    // length of the token and the tens tell day, month and year apart: dd is 2, MMM is 13, yy is
    // 22.
    const TZvTextField expected[] = {{2, 1, 2}, {13, 4, 6}, {22, 8, 9}};
    for (Integer n = 1; n <= 3; ++n) {
        const TZvTextField field = f.LocateDateField(n, text);
        EXPECT_EQ(field.Kind, expected[n - 1].Kind) << n;
        EXPECT_EQ(field.Start, expected[n - 1].Start) << n;
        EXPECT_EQ(field.End, expected[n - 1].End) << n;
    }
    // A field number past the last one is answered with kind 0.
    EXPECT_EQ(f.LocateDateField(4, text).Kind, 0);
    EXPECT_EQ(f.DateTextLength(text), 9);
    EXPECT_EQ(f.DateTextLength(u"05.Mar.07   "), 9);

    // Position 3 is the separator and counts to the field before it. In the first field Prior
    // stays at its own start, and in the last one Next does. Position 12 lies past the text: the
    // index is -1, Start and Next return the position itself, and Prior goes to 1.
    struct Case {
        Integer Pos, Index, Start, Next, Prior, Length, Kind;
    } cases[] = {
        {1, 1, 1, 4, 1, 2, 2},   {3, 1, 1, 4, 1, 2, 2},       {5, 2, 4, 8, 1, 3, 13},
        {9, 3, 8, 8, 4, 2, 22},  {12, -1, 12, 12, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pos);
        EXPECT_EQ(f.FieldIndexAt(c.Pos, text), c.Index);
        EXPECT_EQ(f.FieldStartAt(c.Pos, text), c.Start);
        EXPECT_EQ(f.NextFieldStart(c.Pos, text), c.Next);
        EXPECT_EQ(f.PriorFieldStart(c.Pos, text), c.Prior);
        EXPECT_EQ(f.FieldLengthAt(c.Pos, text), c.Length);
        EXPECT_EQ(f.FieldKindAt(c.Pos, text), c.Kind);
    }
}

TEST_F(FormatTest, FormatChangesNotifyTheOwner)
{
    TZvDateFormat f(nullptr, settings);
    std::vector<std::string> events;
    f.OnChanging = TNotifyEvent::Bind([&](TObject*) { events.push_back("changing"); });
    f.OnFormatChange = TNotifyEvent::Bind([&](TObject*) { events.push_back("change"); });
    f.SetFormatStr("d/M/y");  // not in force yet
    f.SetFormat(dfCustom);
    f.SetFormatStr("d/M/y");
    f.SetFormatStr("yy");
    // Two pairs come from four calls: choosing dfCustom and changing the string to yy. Setting the
    // string before it is in force raises nothing, and neither does setting the same string again.
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change", "changing", "change"}));
    TZvDateFormat copy(nullptr, settings);
    copy.YearDelta = 10;
    copy.Assign(&f);
    EXPECT_EQ(copy.EffectiveFormat(), "yy");
    // Assign takes over the window as well as the format, so the 10 gives way to the -1 of the
    // source.
    EXPECT_EQ(copy.YearDelta, -1);
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongDateFormat = "d mmmm yyyy";
    f.SetSettings(settings);
    f.SetFormat(dfShortSystem);
    // The system format arrives with a lower-case mm and slashes, and is turned into the
    // formatter's own tokens with the separator filled in.
    EXPECT_EQ(f.EffectiveFormat(), "dd.MM.yyyy");
    f.SetFormat(dfLongSystem);
    EXPECT_EQ(Utf8(f.FormatDate(EncodeDate(2026, 1, 2))), "2 January 2026");
}

TEST_F(FormatTest, TimesRenderWithTheirSigns)
{
    TZvTimeFormat f(nullptr, settings);
    f.SetFormat(tfCustom);
    // With h the hour after midnight shows as 0, not 12, and noon gets the sign m. A format with h
    // but no t has the sign added at the end. The run hhh prints no hour, yet the sign still
    // follows.
    struct Case {
        const char* Format;
        TDateTime Time;
        const char* Text;
    } cases[] = {
        {"h:mm t", Clock(13, 5), "1:05 pm"},   {"h:mm t", Clock(12, 0), "12:00 m"},
        {"h:mm t", Clock(0, 30), "0:30 am"},   {"h:mm", Clock(13, 5), "1:05 pm"},
        {"HH:mm:ss", Clock(9, 5, 7), "09:05:07"}, {"H:m:s", Clock(9, 5, 7), "9:5:7"},
        {"hhh:mm", Clock(9, 5), ":05 am"},     {"t h:mm", Clock(23, 59), "pm 11:59"},
    };
    for (const Case& c : cases) {
        f.SetFormatStr(c.Format);
        EXPECT_EQ(Utf8(f.FormatTime(c.Time)), c.Text) << c.Format;
    }
    f.AMSign = u"vorm.";
    f.PMSign = u"nachm.";
    f.SetFormatStr("h:mm t");
    EXPECT_EQ(Utf8(f.FormatTime(Clock(13, 5))), "1:05 nachm.");
    EXPECT_EQ(f.ParseTime(u"1:05 nachm."), Clock(13, 5));
    // Signs are matched without regard to case when text is read, so Vorm. is taken for vorm.
    EXPECT_EQ(f.ParseTime(u"1:05 Vorm."), Clock(1, 5));
}

TEST_F(FormatTest, TimesReadBack)
{
    TZvTimeFormat f(nullptr, settings);
    f.SetFormat(tfCustom);
    // A pm sign adds twelve hours except to hour 12, and 12 with am becomes hour 0. An hour of 25
    // or a second of 60 makes the whole result 0, which is also the value of midnight. Reading a
    // number stops at the first character that is not a digit, so 1x gives 1.
    struct Case {
        const char* Format;
        const char* Text;
        TDateTime Time;
    } cases[] = {
        {"h:mm t", "1:05 pm", Clock(13, 5)},   {"h:mm t", "12:30 pm", Clock(12, 30)},
        {"h:mm t", "12:05 am", Clock(0, 5)},   {"h:mm t", "12:00 m", Clock(12, 0)},
        {"h:mm t", "1:05 PM", Clock(13, 5)},   {"HH:mm", "13:05", Clock(13, 5)},
        {"HH:mm", "25:00", 0},                 {"HH:mm", "1x:00", Clock(1, 0)},
        {"HH:mm:ss", "13:05:59", Clock(13, 5, 59)}, {"HH:mm:ss", "13:05:60", 0},
    };
    for (const Case& c : cases) {
        f.SetFormatStr(c.Format);
        EXPECT_EQ(f.ParseTime(UTF8Decode(c.Text)), c.Time) << c.Format << " " << c.Text;
    }
    f.SetFormatStr("HH:mm");
    // Skips the three characters before the time. Field positions still count from the start of
    // the whole text, hence 4.
    f.FieldOffset = 3;
    EXPECT_EQ(f.ParseTime(u"ab 07:45"), Clock(7, 45));
    EXPECT_EQ(f.LocateTimeField(1, u"ab 07:45").Start, 4);
}

TEST_F(FormatTest, SystemTimeFormatsOfA24And12HourLocale)
{
    settings.ShortTimeFormat = "hh:nn";
    settings.LongTimeFormat = "hh:nn:ss";
    settings.TimeSeparator = '.';
    TZvTimeFormat f(nullptr, settings);
    EXPECT_FALSE(f.TwelveHour());
    // No format has been chosen yet, so the short system format applies. Its nn are the minutes,
    // and its colon gives way to the separator from the settings.
    EXPECT_EQ(Utf8(f.FormatTime(Clock(13, 5))), "13.05");
    f.SetFormat(tfLongSystem);
    EXPECT_EQ(Utf8(f.FormatTime(Clock(13, 5, 9))), "13.05.09");

    // The AM/PM part makes this a twelve-hour format, so 13:05 shows as 1:05 pm.
    settings.ShortTimeFormat = "h:nn AM/PM";
    settings.TimeSeparator = ':';
    f.SetSettings(settings);
    f.SetFormat(tfShortSystem);
    EXPECT_TRUE(f.TwelveHour());
    EXPECT_EQ(Utf8(f.FormatTime(Clock(13, 5))), "1:05 pm");
    EXPECT_EQ(f.ParseTime(u"1:05 pm"), Clock(13, 5));
}

TEST_F(FormatTest, PublishedProperties)
{
    TZvTimeFormat time(nullptr, settings);
    // The format is switched to tfCustom first, so that the string set next is in force.
    SetEnumProp(&time, "Format", "tfCustom");
    SetStrProp(&time, "FormatStr", "h:mm t");
    SetStrProp(&time, "PMSign", "nachm.");
    EXPECT_EQ(Utf8(time.FormatTime(Clock(13, 5))), "1:05 nachm.");
    TZvDateFormat date(nullptr, settings);
    EXPECT_EQ(GetOrdProp(&date, "YearDelta"), -1);
    EXPECT_EQ(GetEnumProp(&date, "Format"), "dfShortSystem");
}
