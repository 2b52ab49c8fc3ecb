#pragma once
// Format settings with a decimal comma, a dot between thousands and the euro as currency.

#include "platform/rtl/FormatSettings.h"

inline TFormatSettings DecimalComma()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    s.CurrencyString = "\xE2\x82\xAC";  // euro sign
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    return s;
}
