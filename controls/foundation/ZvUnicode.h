#pragma once
// Wide-text helpers of the control library: platform test, case conversion through the library's own
// case-folding table, UTF-8 and UTF-7 conversion with byte-order marks, and null-terminated wide strings.

#include "controls/foundation/ZvCaseFolding.h"
#include "platform/rtl/Types.h"

#include <string_view>

inline constexpr WideChar ZvReplacementChar = 0xFFFD;
inline constexpr WideChar ZvWideBOM = 0xFEFF;
inline const AnsiString ZvUTF8BOM = "\xEF\xBB\xBF";

// Results of the UTF conversions.
inline constexpr Byte cvOK = 0;
inline constexpr Byte cvSourceExhausted = 1;  // the source ends inside a sequence
inline constexpr Byte cvSourceIllegal = 3;

// Always true here: the wide system calls are the ones to use.
bool IsPlatformNT();

// Case conversion by the table: Unfold false folds (a character may become up to three), Unfold true
// goes back from a folded form to the first code (in table order) that folds to it.
void WideCaseConvert(const WideString& S, bool Unfold, Byte Mask, WideString& Result);
WideChar WideCaseConvertChar(WideChar Ch, bool Unfold, Byte Mask = cfDefaultMask);
void WideUpperFold(const WideString& S, WideString& Result);
WideString WideUpper(const WideString& S);
WideChar WideCharUpper(WideChar Ch);
// WideCharUpper of every code, as one table (made on first use), for comparisons in bulk.
const WideChar* WideUpperTable();

// One UTF-8 sequence of Len bytes (1 to 4) is well formed.
bool IsValidUTF8Sequence(const Byte* Bytes, int Len);
// Strict conversions stop at a lone surrogate (cvSourceIllegal), keeping what was converted before;
// lenient ones carry it through. AddBOM puts the mark in front unless it is there already.
Byte WideToUTF8(const WideString& S, AnsiString& Dest, bool Lenient, bool AddBOM);
Byte UTF8ToWide(std::string_view S, WideString& Dest, bool Lenient, bool AddBOM);
// UTF8ToWide in strict mode would give cvOK.
bool IsStrictUTF8(std::string_view S);
// Text without the UTF-8 mark is ANSI; with it, UTF-8 (ANSI again when it is not legal UTF-8).
void UTF8BOMToWide(const AnsiString& S, WideString& Dest);

void WideToUTF7(const WideString& S, bool EncodeOptional, bool AddBOM, AnsiString& Dest);
// 0 to 63 for a letter of the base64 alphabet, else -1.
int Base64CharValue(char Ch);
// With RequireBOM the text must begin with U+FEFF, which is removed; false when it does not.
bool UTF7ToWide(const AnsiString& S, bool RequireBOM, WideString& Dest);

// Ordinal comparison: -1, 0 or 1.
int WideCompare(std::u16string_view S1, std::u16string_view S2);
// Difference of the first differing characters; WideStrCompare takes null as empty.
int WideStrCompare(const WideChar* P1, const WideChar* P2);
int WideStrComp(const WideChar* P1, const WideChar* P2);
void WideOfChar(WideChar Ch, Integer Count, WideString& S);
const WideChar* WideStrScan(const WideChar* P, WideChar Ch);
const WideChar* WideStrRScan(const WideChar* P, WideChar Ch);
void WideFromBuffer(WideString& S, const WideChar* P, Integer Len);
WideChar* WideStrCopy(WideChar* Dest, const WideChar* Source);
WideChar* WideStrLCopy(WideChar* Dest, const WideChar* Source, Integer MaxLen);
WideChar* WideStrCat(WideChar* Dest, const WideChar* Source);
Integer WideStrLen(const WideChar* P);
const WideChar* WideStrEnd(const WideChar* P);
void WideFromPWideChar(const WideChar* P, WideString& S);
void WideMove(const WideChar* Source, WideChar* Dest, Integer Count);
const WideChar* WideLastChar(const WideString& S);
void FillWideChar(WideChar* P, Integer Count, WideChar Ch);

// ANSI text typed on the keyboard (Windows-1252) to wide text.
void KeyboardAnsiToWide(const AnsiString& S, WideString& W);
