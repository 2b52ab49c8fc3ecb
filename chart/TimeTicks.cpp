/*
 * Places and labels ticks on axes measured in day numbers or in seconds. For dates, the span
 * decides the unit, the unit's table gives the step, the ticks are placed, and the labels are
 * written last because they depend on the unit and on the preceding tick. Units up to days are
 * stepped by multiplication, months and years through the calendar. Durations take a shorter path
 * with their own step table and build each label as the tick is placed. Both entry points clear
 * the caller's vector first, so it is empty when they refuse a range. The label format object only
 * holds settings and reports changes through OnChange.
 */
#include "chart/TimeTicks.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <array>
#include <cmath>

// ---- TDTLabel ----------------------------------------------------------------------------------------

void TDTLabel::SetTimeFormat(TTimeFormat Value)
{
    // Notifies even when the value stays the same; SetDateOrder does too.
    timeFormat_ = Value;
    Changed();
}

void TDTLabel::SetDateOrder(TDateOrder Value)
{
    dateOrder_ = Value;
    Changed();
}

void TDTLabel::Changed()
{
    if (OnChange) OnChange(this);
}

void TDTLabel::Assign(TPersistent* Source)
{
    // A source of another type, or null, goes to the base class. OnChange is not copied: the
    // handler belongs to the target, which is notified once after all fields are set.
    auto* other = dynamic_cast<TDTLabel*>(Source);
    if (!other) return TPersistent::Assign(Source);
    timeFormat_ = other->timeFormat_;
    dateSeparator_ = other->dateSeparator_;
    timeSeparator_ = other->timeSeparator_;
    yearLength_ = other->yearLength_;
    monthName_ = other->monthName_;
    dateOrder_ = other->dateOrder_;
    dateForTime_ = other->dateForTime_;
    Changed();
}

namespace {

constexpr double Second = 1.0 / 86400;

// The order matters: the values index Units, and comparisons such as unit <= uHour and unit <=
// uDay choose how ticks are labelled and stepped.
enum TUnit { uSecond, uMinute, uHour, uDay, uMonth, uYear };

struct TUnitSteps {
    double Days;  // the length of one unit in days (months and years are stepped by the calendar)
    std::vector<Integer> Steps;
};

const std::array<TUnitSteps, 6> Units{{
    {Second, {1, 2, 5, 10, 15, 30}},
    {60 * Second, {1, 2, 5, 10, 15, 30}},
    {1.0 / 24, {1, 2, 3, 6, 12}},
    {1, {1, 2, 5, 7, 14}},
    {30.44, {1, 2, 3, 6}},
    {365.25, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}},
}};

TUnit UnitOf(double span)
{
    if (span <= 6.9444e-4) return uSecond;
    if (span <= 0.041667) return uMinute;
    if (span <= 1) return uHour;
    if (span <= 30) return uDay;
    if (span > 366) return uYear;
    return uMonth;
}

// The largest step of the unit's table that still gives MinTicks intervals, else the smallest.
Integer PickStep(const TUnitSteps& unit, double span, Integer minTicks)
{
    // The steps ascend, so the last one that passes is the largest. Ten hours with minTicks 4
    // gives 10, 5 and 3.3 intervals for steps 1, 2 and 3, so 2 is chosen. At least two intervals
    // are asked for even when minTicks is lower.
    Integer best = unit.Steps.front();
    for (Integer step : unit.Steps)
        if (span / (step * unit.Days) >= std::max(minTicks, 2)) best = step;
    return best;
}

AnsiString DatePattern(const TDTLabel& f)
{
    const AnsiString month = f.MonthName() ? "mmm" : "mm";
    const AnsiString year = f.YearLength() == ylNone ? "" : f.YearLength() == ylYY ? "yy" : "yyyy";
    std::array<AnsiString, 3> parts;
    switch (f.DateOrder()) {
        case doMMDDYY: parts = {month, "dd", year}; break;
        case doDDMMYY: parts = {"dd", month, year}; break;
        case doYYMMDD: parts = {year, month, "dd"}; break;
    }
    AnsiString pattern;
    for (const AnsiString& part : parts) {
        if (part.empty()) continue;
        // The slash is the format's placeholder for the date separator, which FormatTick fills in
        // from the settings. Skipping an empty year leaves no stray separator.
        pattern += (pattern.empty() ? "" : "/") + part;
    }
    return pattern;
}

AnsiString TimePattern(const TDTLabel& f, bool seconds)
{
    switch (f.TimeFormat()) {
        // The quoted h is literal text, and nn means minutes because mm would be the month. This
        // format shows no seconds even when the ticks are seconds apart.
        case tfHHhMM: return "hh\"h\"nn";
        case tfAMPM: return seconds ? "hh:nn:ss am/pm" : "hh:nn am/pm";
        case tfHHMMSS: break;
    }
    return seconds ? "hh:nn:ss" : "hh:nn";
}

AnsiString FormatTick(double value, const AnsiString& pattern, const TDTLabel& f)
{
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DateSeparator = f.DateSeparator();
    settings.TimeSeparator = f.TimeSeparator();
    // Rounding noise around day zero would otherwise count as the day before.
    if (std::fabs(value) < 1e-8) value = 0;
    // A negative day number is that many whole days back, plus the time of the day.
    const double days = std::floor(value);
    // For -1.25, floor gives -2 and the time of day is 0.75, so -2.75 is passed: day -2 at 18:00.
    return FormatDateTime(pattern, days < 0 ? days - (value - days) : value, settings);
}

void LabelTicks(std::vector<TTimeTick>& ticks, TUnit unit, const TDTLabel& f)
{
    const bool timeOfDay = unit <= uHour;
    // No tick falls on this day number, so the first tick always starts a new day.
    Integer lastDay = INT32_MIN;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const double v = ticks[i].Value;
        if (!timeOfDay) {
            ticks[i].Label = FormatTick(v, DatePattern(f), f);
            continue;
        }
        // A midnight tick computed as k * days can land a hair below the whole number; the nudge
        // keeps it on its own day.
        const Integer day = static_cast<Integer>(std::floor(v + 1e-9));
        bool withDate = false;
        switch (f.DateForTime()) {
            case dtNone: break;
            case dtOnePerChart: withDate = i == 0; break;
            case dtOnePerDay: withDate = day != lastDay; break;
            case dtAllTicks: withDate = true; break;
        }
        lastDay = day;
        const AnsiString time = FormatTick(v, TimePattern(f, unit == uSecond), f);
        ticks[i].Label = withDate ? FormatTick(v, DatePattern(f), f) + " " + time : time;
    }
}

}  // namespace

TDateTimeTicksResult DateTimeTicks(double Low, double High, Integer MinTicks, const TDTLabel& Format,
                                   std::vector<TTimeTick>& Ticks)
{
    Ticks.clear();
    // The negated test also refuses NaN. A descending range is invalid here, whereas DurationTicks
    // accepts either order.
    if (!(High >= Low && Low >= -693593 && High <= 3000000)) return dtrInvalid;
    const double span = High - Low;
    if (span <= Second) return dtrBelowOneSecond;
    const TUnit unit = UnitOf(span);
    const Integer step = PickStep(Units[unit], span, MinTicks);
    if (unit <= uDay) {
        const double days = step * Units[unit].Days;
        // Ticks are multiples of the step counted from day 0, not from Low, so they fall on round
        // times: with 6 hours and Low 45000.3, k starts at 180002 and the first tick is 45000.5,
        // noon. k is a double because day 45000 counted in seconds is 3888000000, too large for a
        // 32-bit Integer.
        for (double k = std::ceil(Low / days - 1e-9); Ticks.size() < MaxScaleTicks; ++k) {
            const double v = k * days;
            if (v > High + 1e-9 * days) break;
            Ticks.push_back({v, "", true});
        }
    } else {
        Word year = 0, month = 0, day = 0;
        // floor, not truncation, finds the calendar day of a negative day number with a time part.
        DecodeDate(std::floor(Low), year, month, day);
        const Integer months = unit == uMonth ? step : 12 * step;
        // Rounds down to a multiple of the step. May 2023 is month 24280; with a step of 3 it
        // becomes 24279, April, which lies before Low and is dropped, so July is the first tick.
        Integer index = (year * 12 + month - 1) / months * months;  // months since year 0
        for (Integer n = 0; n < MaxTickLoop && Ticks.size() < MaxScaleTicks; ++n, index += months) {
            TDateTime v = 0;
            // Rounding down can reach year 0, which is not a date; such an index is passed over.
            // The count n ends the loop even if no date can be encoded.
            if (!TryEncodeDate(static_cast<Word>(index / 12), static_cast<Word>(index % 12 + 1), 1, v)) continue;
            if (v > High) break;
            if (v >= Low) Ticks.push_back({v, "", true});
        }
    }
    LabelTicks(Ticks, unit, Format);
    return dtrOk;
}

bool DurationTicks(double Low, double High, Integer MinTicks, std::vector<TTimeTick>& Ticks)
{
    Ticks.clear();
    static const std::array<double, 15> steps{1,   2,    5,    10,   15,    30,    60,   120,
                                              300, 600,  900,  1800, 3600, 7200, 21600};
    const double lo = std::fmin(Low, High), hi = std::fmax(Low, High), span = hi - lo;
    // With the largest step of 21600 seconds, spans above 5400000 seconds would need more ticks
    // than a scale records.
    if (!(span >= 2) || !std::isfinite(span) || span / steps.back() > MaxScaleTicks) return false;
    double step = steps.front();
    for (double s : steps)
        if (span / s >= std::max(MinTicks, 2)) step = s;
    for (double k = std::ceil(lo / step - 1e-9); Ticks.size() < MaxScaleTicks; ++k) {
        const double v = k * step;
        if (v > hi + 1e-9 * step) break;
        // The magnitude is split and the sign written separately: -3725 gives -01:02:05. Hours do
        // not wrap at a day, so 90000 gives 25:00:00.
        const double seconds = std::round(std::fabs(v));
        const Int64 h = static_cast<Int64>(seconds / 3600);
        const Integer m = static_cast<Integer>(std::fmod(seconds, 3600) / 60), s = static_cast<Integer>(std::fmod(seconds, 60));
        Ticks.push_back({v, Format("%s%.2d:%.2d:%.2d", {v < 0 ? "-" : " ", h, m, s}), true});
    }
    return true;
}

namespace {

// The defaults repeat the initial values of the fields in the class; change both together.
const TPublished<TDTLabel> dtLabel =
    TPublished<TDTLabel>()
        .Property("TimeFormat", &TDTLabel::TimeFormat, &TDTLabel::SetTimeFormat).Default(tfHHMMSS)
        .Property("DateSeparator", &TDTLabel::DateSeparator, &TDTLabel::SetDateSeparator)
        .Property("TimeSeparator", &TDTLabel::TimeSeparator, &TDTLabel::SetTimeSeparator)
        .Property("YearLength", &TDTLabel::YearLength, &TDTLabel::SetYearLength).Default(ylYYYY)
        .Property("MonthName", &TDTLabel::MonthName, &TDTLabel::SetMonthName).Default(true)
        .Property("DateOrder", &TDTLabel::DateOrder, &TDTLabel::SetDateOrder).Default(doDDMMYY)
        .Property("DateForTime", &TDTLabel::DateForTime, &TDTLabel::SetDateForTime).Default(dtOnePerDay)
        .Property("OnChange", &TDTLabel::OnChange);

}  // namespace
