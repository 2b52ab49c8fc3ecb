#pragma once
// String routines of the control library for AnsiString and WideString; positions are 1-based.

#include "platform/rtl/Types.h"

#include <bitset>

class TStrings;
class TStream;

bool IsWideAlpha(WideChar Ch);
bool IsWideAlphaNumeric(WideChar Ch);
bool IsWideUpper(WideChar Ch);
bool IsWideLower(WideChar Ch);

// Field Index (0-based) of S between delimiters; empty when S has fewer delimiters.
AnsiString ExtractField(const AnsiString& S, char Delimiter, Integer Index);
Integer CountChar(const AnsiString& S, char Ch);
bool IsBlank(const AnsiString& S);
AnsiString MakeCharString(Integer Count, char Ch);
AnsiString TrimString(const AnsiString& S);
AnsiString CutAtLastChar(const AnsiString& S, char Ch);
// Backslash routines for registry-style paths.
AnsiString AddBackslash(const AnsiString& S);
AnsiString RemoveBackslash(const AnsiString& S);

// The settings store's value encoding: a byte-exact stream cipher on a 16-bit key, and a text armour
// ("<length>:" then four characters "0" to "o" per three bytes).
AnsiString EncodeWithKey(const AnsiString& S, Word Key);
AnsiString DecodeWithKey(const AnsiString& S, Word Key);
AnsiString ArmourText(const AnsiString& S);
AnsiString UnarmourText(const AnsiString& S);

// Clears List and adds the pieces between delimiters; a trailing delimiter adds nothing.
void SplitToList(const AnsiString& S, char Delimiter, TStrings* List);
Integer StrPosFrom(const AnsiString& Sub, const AnsiString& S, Integer Offset);
void WriteStrToStream(const AnsiString& S, TStream* Stream);
void ReadStrFromStream(TStream* Stream, Integer Count, AnsiString& S);
// Raises EConvertError "''%s'' is not a valid integer value" for text that is no hexadecimal number.
Integer HexToInt(const AnsiString& S);
Integer HexToIntDef(const AnsiString& S, Integer Default);
bool PCharHasPrefix(const char* P, const char* Prefix);
bool StrAtPos(const AnsiString& S, Integer Pos, const AnsiString& Sub);

WideString WideTrim(const WideString& W);
Integer WideLastPos(const WideString& Sub, const WideString& W);
void SetWideString(WideString& W, const WideChar* P, Integer Len);
void WideCut(WideString& W, Integer Index, Integer Count, WideString& Part);
WideChar WideUpCaseChar(WideChar Ch);
bool CharInSet256(WideChar Ch, const std::bitset<256>& Set);
// The comparison of the wide string list.
int WideStrCompareStr(const WideChar* P1, const WideChar* P2);
