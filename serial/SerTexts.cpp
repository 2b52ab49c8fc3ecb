/*
 * Converts port settings to text and back by position: a text's index in its table is the ordinal
 * of the enum value. Baud rates also get a numeric form, taken from the same table, and single
 * characters and booleans have their own pairs of functions.
 */
#include "serial/SerTexts.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

template <class E>
E TValueTexts<E>::FromText(const AnsiString& Text) const
{
    for (size_t i = 0; i < texts_.size(); ++i)
        if (SameText(Text, texts_[i])) return static_cast<E>(i);
    return fallback_;
}

// Entries must keep the order of TBaudRate: br9600 has ordinal 7 and "9600" is at index 7. A text
// inserted in one place only would shift all later values.
const TValueTexts<TBaudRate> BaudRateTexts({"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400",
                                            "19200", "38400", "56000", "57600", "115200", "128000", "256000"},
                                           br9600);
const TValueTexts<TStopBits> StopBitsTexts({"1", "1.5", "2"}, sbOneStopBit);
const TValueTexts<TDataBits> DataBitsTexts({"5", "6", "7", "8"}, dbEight);
const TValueTexts<TParityBits> ParityTexts({"None", "Odd", "Even", "Mark", "Space"}, prNone);
const TValueTexts<TFlowControl> FlowControlTexts({"Hardware", "Software", "None", "Custom"}, fcCustom);
const TValueTexts<TDTRFlowControl> DTRTexts({"Disable", "Enable", "Handshake"}, dtrDisable);
const TValueTexts<TRTSFlowControl> RTSTexts({"Disable", "Enable", "Handshake", "Toggle"}, rtsDisable);

// FromText is defined in this file, so a table for a further enum needs its instantiation here to
// link elsewhere.
template class TValueTexts<TBaudRate>;
template class TValueTexts<TStopBits>;
template class TValueTexts<TDataBits>;
template class TValueTexts<TParityBits>;
template class TValueTexts<TFlowControl>;
template class TValueTexts<TDTRFlowControl>;
template class TValueTexts<TRTSFlowControl>;

Integer BaudRateValue(TBaudRate Value)
{
    return Value == brCustom ? 0 : StrToIntDef(BaudRateTexts.ToText(Value), 0);
}

AnsiString CharToText(char Value)
{
    // Without the unsigned cast, a char above 127 could be negative and give a text such as "#-56"
    // instead of "#200".
    const auto code = static_cast<unsigned char>(Value);
    if (code >= 33 && code <= 127) return AnsiString(1, Value);
    return "#" + IntToStr(static_cast<Integer>(code));
}

char TextToChar(const AnsiString& Text)
{
    if (Text.empty()) return '\0';
    // A lone "#" falls through and is read as itself, which matches how CharToText writes it;
    // "#65" gives 'A'.
    if (Text.size() >= 2 && Text[0] == '#') return static_cast<char>(StrToIntDef(Text.substr(1), 0));
    return Text[0];
}

AnsiString BoolToText(bool Value)
{
    return Value ? "Yes" : "No";
}

bool TextToBool(const AnsiString& Text)
{
    return UpperCase(Text) == "YES";
}
