#pragma once
// Globally unique identifiers: creation, text form and comparison.

#include "platform/rtl/Types.h"

#include <array>

struct TGUID {
    Cardinal D1 = 0;
    Word D2 = 0;
    Word D3 = 0;
    std::array<Byte, 8> D4{};

    bool operator==(const TGUID& other) const = default;
};

// A random (version 4) identifier from the system's generator; raises EOSError when it fails.
TGUID CreateGUID();
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
AnsiString GUIDToString(const TGUID& Guid);
// The reverse of GUIDToString (either case); raises EConvertError on any other text.
TGUID StringToGUID(const AnsiString& Text);
// The 16 bytes as they lie in memory (the first three fields little-endian).
std::array<Byte, 16> GUIDBytes(const TGUID& Guid);
