#include "serial/SerTexts.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

namespace {

const std::vector<AnsiString> kBaudRates{"Custom", "110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
                                         "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
const std::vector<AnsiString> kStopBits{"1", "1.5", "2"};
const std::vector<AnsiString> kDataBits{"5", "6", "7", "8"};
const std::vector<AnsiString> kParity{"None", "Odd", "Even", "Mark", "Space"};
const std::vector<AnsiString> kFlowControl{"Hardware", "Software", "None", "Custom"};
const std::vector<AnsiString> kDTR{"Disable", "Enable", "Handshake"};
const std::vector<AnsiString> kRTS{"Disable", "Enable", "Handshake", "Toggle"};

template <class E>
AnsiString ToText(E value, const std::vector<AnsiString>& texts)
{
    const auto index = static_cast<size_t>(value);
    return index < texts.size() ? texts[index] : AnsiString();
}

template <class E>
E FromText(const AnsiString& text, const std::vector<AnsiString>& texts, E fallback)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (SameText(text, texts[i])) return static_cast<E>(i);
    return fallback;
}

}  // namespace

Integer BaudRateValue(TBaudRate Value)
{
    return Value == brCustom ? 0 : StrToIntDef(BaudRateToStr(Value), 0);
}

AnsiString BaudRateToStr(TBaudRate Value)
{
    return ToText(Value, kBaudRates);
}
TBaudRate StrToBaudRate(const AnsiString& Text)
{
    return FromText(Text, kBaudRates, br9600);
}
AnsiString StopBitsToStr(TStopBits Value)
{
    return ToText(Value, kStopBits);
}
TStopBits StrToStopBits(const AnsiString& Text)
{
    return FromText(Text, kStopBits, sbOneStopBit);
}
AnsiString DataBitsToStr(TDataBits Value)
{
    return ToText(Value, kDataBits);
}
TDataBits StrToDataBits(const AnsiString& Text)
{
    return FromText(Text, kDataBits, dbEight);
}
AnsiString ParityToStr(TParityBits Value)
{
    return ToText(Value, kParity);
}
TParityBits StrToParity(const AnsiString& Text)
{
    return FromText(Text, kParity, prNone);
}
AnsiString FlowControlToStr(TFlowControl Value)
{
    return ToText(Value, kFlowControl);
}
TFlowControl StrToFlowControl(const AnsiString& Text)
{
    return FromText(Text, kFlowControl, fcCustom);
}
AnsiString DTRToStr(TDTRFlowControl Value)
{
    return ToText(Value, kDTR);
}
TDTRFlowControl StrToDTR(const AnsiString& Text)
{
    return FromText(Text, kDTR, dtrDisable);
}
AnsiString RTSToStr(TRTSFlowControl Value)
{
    return ToText(Value, kRTS);
}
TRTSFlowControl StrToRTS(const AnsiString& Text)
{
    return FromText(Text, kRTS, rtsDisable);
}

const std::vector<AnsiString>& BaudRateTexts()
{
    return kBaudRates;
}
const std::vector<AnsiString>& StopBitsTexts()
{
    return kStopBits;
}
const std::vector<AnsiString>& DataBitsTexts()
{
    return kDataBits;
}
const std::vector<AnsiString>& ParityTexts()
{
    return kParity;
}
const std::vector<AnsiString>& FlowControlTexts()
{
    return kFlowControl;
}

AnsiString CharToText(char Value)
{
    const auto code = static_cast<unsigned char>(Value);
    if (code >= 33 && code <= 127) return AnsiString(1, Value);
    return "#" + IntToStr(static_cast<Integer>(code));
}

char TextToChar(const AnsiString& Text)
{
    if (Text.empty()) return '\0';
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
