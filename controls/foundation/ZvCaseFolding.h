#pragma once
// The case-folding table of the Basic Multilingual Plane, generated from the Unicode data at build time.

#include "platform/rtl/Types.h"

#include <cstddef>

// Status bits of an entry; a conversion takes only entries whose status shares a bit with its mask.
inline constexpr Byte cfCommon = 1;
inline constexpr Byte cfSimple = 2;
inline constexpr Byte cfFull = 4;
inline constexpr Byte cfTurkic = 8;
// The mask in force: common, simple and Turkic foldings, so every conversion is one character to one.
inline constexpr Byte cfDefaultMask = cfCommon | cfSimple | cfTurkic;

struct TZvCaseFoldEntry {
    Byte Status;
    WideChar Code;
    WideChar Folded[3];  // 0 where the folded form is shorter
};

// In the order of the data file (ascending codes).
extern const TZvCaseFoldEntry ZvCaseFoldTable[];
extern const size_t ZvCaseFoldCount;
