#pragma once
// Format settings with a decimal comma, a dot between thousands and the euro as currency; number cases
// written under a decimal point, read under a decimal comma.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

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

// '.' and ',' trade places.
inline WideString UnderDecimalComma(WideString S)
{
    for (char16_t& c : S) c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    return S;
}
