#pragma once
// The step rules of the spin edit, free of any display.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Types.h"

// The step that the digit left of the caret stands for: Plain at the text's start or right after a
// leading "-"; 10^-(D-R) right of the decimal separator (Float only); else 10^(R-D-1), at least 1. D counts
// the characters after the decimal separator (-1 without one), R those right of the caret.
Extended SmartStep(const WideString& Text, Integer Caret, WideChar DecimalSeparator, bool Float, Extended Plain);

// The whole part of Value, held within the range of Integer; NaN gives 0.
Integer IntegerPart(Extended Value);
// Value moved by Delta, held within the range of Integer.
Integer StepInteger(Integer Value, Extended Delta);

enum TDateField { dfDay, dfMonth, dfYear };
// One day, month or year on (Delta +1 or -1). A year step keeps day and month; 29 February into a year
// without it gives 28 February. A step that would leave the years 1..9999 keeps the date.
TDateTime StepDate(TDateTime Date, TDateField Field, Integer Delta);
// Value within the years 1..9999: NaN gives 0, a value before or after them the first or the last day.
TDateTime WithinCalendar(TDateTime Value);
// Time moved by Sign (+1 or -1) times Step; a step below 0 or past the calendar's last day keeps the time.
TDateTime StepTime(TDateTime Time, TDateTime Step, Integer Sign);
