#pragma once
// The port settings as text, for the settings files and the port boxes. Texts are read ignoring case; an
// unknown text gives the setting's fallback.

#include "serial/SerTypes.h"

#include <vector>

// Speeds in bit/s by TBaudRate; 0 for brCustom.
Integer BaudRateValue(TBaudRate Value);

AnsiString BaudRateToStr(TBaudRate Value);
TBaudRate StrToBaudRate(const AnsiString& Text);  // br9600
AnsiString StopBitsToStr(TStopBits Value);
TStopBits StrToStopBits(const AnsiString& Text);  // sbOneStopBit
AnsiString DataBitsToStr(TDataBits Value);
TDataBits StrToDataBits(const AnsiString& Text);  // dbEight
AnsiString ParityToStr(TParityBits Value);
TParityBits StrToParity(const AnsiString& Text);  // prNone
AnsiString FlowControlToStr(TFlowControl Value);
TFlowControl StrToFlowControl(const AnsiString& Text);  // fcCustom
AnsiString DTRToStr(TDTRFlowControl Value);
TDTRFlowControl StrToDTR(const AnsiString& Text);  // dtrDisable
AnsiString RTSToStr(TRTSFlowControl Value);
TRTSFlowControl StrToRTS(const AnsiString& Text);  // rtsDisable

// The texts of all values in order, as the port boxes list them.
const std::vector<AnsiString>& BaudRateTexts();
const std::vector<AnsiString>& StopBitsTexts();
const std::vector<AnsiString>& DataBitsTexts();
const std::vector<AnsiString>& ParityTexts();
const std::vector<AnsiString>& FlowControlTexts();

// A character from 33 to 127 as itself, any other as "#" and its decimal code. Reading: empty text gives
// #0; "#" followed by at least one character gives the character of that number (0 when it is none);
// anything else its first character.
AnsiString CharToText(char Value);
char TextToChar(const AnsiString& Text);

// "Yes" or "No"; read as true exactly when the text is "YES" in any case.
AnsiString BoolToText(bool Value);
bool TextToBool(const AnsiString& Text);
