#pragma once
// Ticks and labels of time axes: date-time axes (day numbers with fractions) and duration axes (seconds).

#include "chart/PlotBase.h"
#include "chart/ScaleTicks.h"
#include "platform/rtl/FieldUpdate.h"

#include <vector>

// The format of date and time tick labels.
class TDTLabel : public TPersistent {
public:
    TTimeFormat TimeFormat() const { return timeFormat_; }
    void SetTimeFormat(TTimeFormat Value);
    char DateSeparator() const { return dateSeparator_; }
    void SetDateSeparator(char Value) { SetChanged(dateSeparator_, Value); }
    char TimeSeparator() const { return timeSeparator_; }
    void SetTimeSeparator(char Value) { SetChanged(timeSeparator_, Value); }
    TYearLength YearLength() const { return yearLength_; }
    void SetYearLength(TYearLength Value) { SetChanged(yearLength_, Value); }
    bool MonthName() const { return monthName_; }
    void SetMonthName(bool Value) { SetChanged(monthName_, Value); }
    TDateOrder DateOrder() const { return dateOrder_; }
    void SetDateOrder(TDateOrder Value);
    TDateForTime DateForTime() const { return dateForTime_; }
    void SetDateForTime(TDateForTime Value) { SetChanged(dateForTime_, Value); }
    TNotifyEvent OnChange;

    void Assign(TPersistent* Source) override;

private:
    template <class T>
    void SetChanged(T& Field, T Value)
    {
        AssignIfChanged(Field, Value, [this] { Changed(); });
    }
    void Changed();

    TTimeFormat timeFormat_ = tfHHMMSS;
    char dateSeparator_ = '-';
    char timeSeparator_ = ':';
    TYearLength yearLength_ = ylYYYY;
    bool monthName_ = true;
    TDateOrder dateOrder_ = doDDMMYY;
    TDateForTime dateForTime_ = dtOnePerDay;
};

struct TTimeTick {
    double Value;
    AnsiString Label;  // empty on short ticks
    bool Long;
};

enum TDateTimeTicksResult { dtrOk, dtrInvalid, dtrBelowOneSecond };

// Ticks of a date-time range: a step of seconds, minutes, hours, days, months or years that gives about
// MinTicks ticks, labelled by Format.
TDateTimeTicksResult DateTimeTicks(double Low, double High, Integer MinTicks, const TDTLabel& Format,
                                   std::vector<TTimeTick>& Ticks);
// Ticks of a duration in seconds, labelled " hh:mm:ss" ("-" in front of negative values); false when the
// range suits no step of whole seconds (the caller falls back to plain numbers).
bool DurationTicks(double Low, double High, Integer MinTicks, std::vector<TTimeTick>& Ticks);
