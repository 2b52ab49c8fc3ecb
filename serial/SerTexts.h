#pragma once
// The port settings as text, for the settings files and the port boxes. Texts are read ignoring case; an
// unknown text gives the setting's fallback.

#include "serial/SerTypes.h"

#include <vector>

// The texts of one setting's values, in the order of the values.
template <class E>
class TValueTexts {
public:
    TValueTexts(std::vector<AnsiString> Texts, E Fallback) : texts_(std::move(Texts)), fallback_(Fallback) {}

    const std::vector<AnsiString>& Texts() const { return texts_; }
    AnsiString ToText(E Value) const
    {
        const auto index = static_cast<size_t>(Value);
        return index < texts_.size() ? texts_[index] : AnsiString();
    }
    E FromText(const AnsiString& Text) const;

private:
    std::vector<AnsiString> texts_;
    E fallback_;
};

extern const TValueTexts<TBaudRate> BaudRateTexts;        // "Custom", "110" ... "256000"; br9600
extern const TValueTexts<TStopBits> StopBitsTexts;        // "1", "1.5", "2"; sbOneStopBit
extern const TValueTexts<TDataBits> DataBitsTexts;        // "5" ... "8"; dbEight
extern const TValueTexts<TParityBits> ParityTexts;        // "None", "Odd", "Even", "Mark", "Space"; prNone
extern const TValueTexts<TFlowControl> FlowControlTexts;  // "Hardware", "Software", "None", "Custom"; fcCustom
extern const TValueTexts<TDTRFlowControl> DTRTexts;       // "Disable", "Enable", "Handshake"; dtrDisable
extern const TValueTexts<TRTSFlowControl> RTSTexts;       // "Disable", "Enable", "Handshake", "Toggle"; rtsDisable

// Speeds in bit/s by TBaudRate; 0 for brCustom.
Integer BaudRateValue(TBaudRate Value);

// A character from 33 to 127 as itself, any other as "#" and its decimal code. Reading: empty text gives
// #0; "#" followed by at least one character gives the character of that number (0 when it is none);
// anything else its first character.
AnsiString CharToText(char Value);
char TextToChar(const AnsiString& Text);

// "Yes" or "No"; read as true exactly when the text is "YES" in any case.
AnsiString BoolToText(bool Value);
bool TextToBool(const AnsiString& Text);
