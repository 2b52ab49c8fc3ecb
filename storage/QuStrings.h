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
// Every occurrence of Search replaced, ignoring ASCII case; an empty Search leaves S as it is.
AnsiString ReplaceTextIgnoreCase(const AnsiString& S, const AnsiString& Search, const AnsiString& Replacement);
// A copy of exactly N bytes of Buffer; empty for a negative N.
AnsiString BufferToText(const void* Buffer, Integer N);
// Each byte of Text combined by exclusive or with the byte of Key at the same place (Key repeated), as two
// lower-case hexadecimal digits; an empty key leaves the bytes as they are.
AnsiString XorHexEncode(const AnsiString& Key, const AnsiString& Text);
// The reverse, from pairs of digits in either case: a pair whose first digit is none counts it as 0, one
// whose second digit is none gives the byte 32 before the key is applied.
AnsiString XorHexDecode(const AnsiString& Key, const AnsiString& Hex);
