#pragma once
// Small routines on 8-bit strings: case maps of ASCII letters, hexadecimal bytes, words.

#include "platform/rtl/Types.h"

// ASCII letters only; other bytes (parts of UTF-8 sequences) stay as they are.
AnsiString AsciiUpperCase(const AnsiString& S);
// Without leading and trailing blanks and control characters.
AnsiString TrimControls(const AnsiString& S);
// Two upper-case hexadecimal digits per byte.
AnsiString BytesToHex(const void* Bytes, Integer Count);
// An odd-length text gets a leading "0"; at most Count bytes, at most half the text's length; a character
// that is not a hexadecimal digit raises EConvertError. Gives the number of bytes written.
Integer HexToBytes(const AnsiString& Text, void* Buffer, Integer Count);
// The n-th word (1-based); words are runs of characters not in Delimiters. Empty when there are fewer.
AnsiString ExtractWordN(Integer N, const AnsiString& S, const AnsiString& Delimiters);
// Where the n-th word starts (1-based); 0 when there are fewer.
Integer WordStart(Integer N, const AnsiString& S, const AnsiString& Delimiters);

// Positions are 1-based, as Copy and Pos count them.
AnsiString LeftText(const AnsiString& S, Integer N);
AnsiString TextFrom(const AnsiString& S, Integer N);
AnsiString EnsurePrefix(const AnsiString& Prefix, const AnsiString& S);
AnsiString RemovePrefix(const AnsiString& Prefix, const AnsiString& S);
AnsiString EnsureSuffix(const AnsiString& Suffix, const AnsiString& S);
// Character classes as the class library numbers them.
inline constexpr Word C1_UPPER = 0x0001, C1_LOWER = 0x0002, C1_DIGIT = 0x0004, C1_SPACE = 0x0008,
                      C1_PUNCT = 0x0010, C1_CNTRL = 0x0020, C1_BLANK = 0x0040, C1_XDIGIT = 0x0080,
                      C1_ALPHA = 0x0100;
// The bytes of the ANSI code page (Windows-1252) classified and case-mapped by the Unicode tables of the
// run-time library: a byte whose other case the code page lacks maps to itself.
struct TQuCharTables {
    Word Types[256];
    char LowerCase[256];
    char UpperCase[256];
    // Upper-case letters to lower case, lower-case ones to upper case, anything else to itself.
    char ToggleCase[256];
};
const TQuCharTables& CharTables();
// A UTF-8 character keeps its byte length: one whose other case is longer or shorter stays; a byte that
// is no part of UTF-8 goes through the code page's map.
AnsiString UpperText(const AnsiString& S);
AnsiString LowerText(const AnsiString& S);
AnsiString ToggleText(const AnsiString& S);
bool IsDigitChar(char C);
// Sub in S ignoring case (UpperText), from Start; 0 when absent or either text is empty.
Integer PosText(const AnsiString& Sub, const AnsiString& S);
Integer FindTextFrom(const AnsiString& Sub, const AnsiString& S, Integer Start);
// The first Ch at or after Start; 0 when Start lies outside S.
Integer FindCharFrom(const AnsiString& S, char Ch, Integer Start);
// S before its first NUL.
AnsiString CutAtNul(const AnsiString& S);
class TStrings;
// The pieces of S between separators into List (cleared first); empty pieces only with KeepEmpty, and never
// the last one.
void SplitText(const AnsiString& S, const AnsiString& Separator, TStrings* List, bool KeepEmpty);
inline constexpr Integer rfReplaceAllFlag = 1;
inline constexpr Integer rfIgnoreCaseFlag = 2;
// Search replaced once, or everywhere with rfReplaceAllFlag; ignoring case (UpperText) with rfIgnoreCaseFlag.
// An empty Search raises EQuStringError "Search string cannot be blank", unless S is empty too: then the
// result is Replacement.
AnsiString ReplaceText(const AnsiString& S, const AnsiString& Search, const AnsiString& Replacement, Integer Flags);
bool IsHexDigitChar(char C);
// Membership in a set of 256 bits, eight 32-bit words.
bool CharInCharSet(char C, const Cardinal* Set);
// Bit N of an array of 32-bit words.
void SetBitInArray(Cardinal* Words, Integer N);
bool TestBitInArray(const Cardinal* Words, Integer N);
// UTF-8 text in the ANSI code page (Windows-1252).
AnsiString Utf8TextToAnsi(const AnsiString& S);
// Count characters of Source from the 0-based Offset over Target from TargetOffset, inside Target.
void CopyCharsInto(const AnsiString& Source, Integer Offset, AnsiString& Target, Integer TargetOffset, Integer Count);
// Every occurrence of Search replaced, ignoring ASCII case; an empty Search leaves S as it is.
AnsiString ReplaceTextIgnoreCase(const AnsiString& S, const AnsiString& Search, const AnsiString& Replacement);
// A copy of the N + 1 bytes of Buffer up to and including index N; empty for N below 0 or above 2147483646.
AnsiString BufferToText(const void* Buffer, Integer N);
// Each byte of Text combined by exclusive or with the byte of Key at the same place (Key repeated), as two
// lower-case hexadecimal digits; an empty key leaves the bytes as they are.
AnsiString XorHexEncode(const AnsiString& Key, const AnsiString& Text);
// The reverse, from pairs of digits in either case: a pair whose first digit is none counts it as 0, one
// whose second digit is none gives the byte 32 before the key is applied.
AnsiString XorHexDecode(const AnsiString& Key, const AnsiString& Hex);
