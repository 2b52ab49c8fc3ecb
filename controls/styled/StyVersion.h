#pragma once
// The version the styled controls show: a packed 32-bit value, major in the highest byte.

#include "platform/rtl/Types.h"

constexpr Cardinal PackVersion(Cardinal Major, Cardinal Minor, Cardinal Release, Cardinal Build)
{
    return (Major << 24) | (Minor << 16) | (Release << 8) | Build;
}

// "major.minor.release.build".
AnsiString VersionText(Cardinal Packed);
