#pragma once
// Number cases written under a decimal point, read under a decimal comma.

#include "platform/rtl/Types.h"

// '.' and ',' trade places.
inline WideString UnderDecimalComma(WideString S)
{
    for (char16_t& c : S) c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    return S;
}
