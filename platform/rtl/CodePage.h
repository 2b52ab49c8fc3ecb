#pragma once
// The ANSI code page, Windows-1252: the bytes of files, streams and the clipboard that hold "ANSI" text.

#include "platform/rtl/Types.h"

// Windows-1252 bytes to UTF-16. Every byte has a character; the five bytes the code page leaves free
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number.
WideString AnsiToWide(const AnsiString& ansi);
// UTF-16 to Windows-1252 bytes; a character the code page lacks becomes '?'.
AnsiString WideToAnsi(const WideString& s);

// The same between UTF-8 text and Windows-1252 bytes.
AnsiString AnsiToUtf8(const AnsiString& ansi);
AnsiString Utf8ToAnsi(const AnsiString& utf8);
