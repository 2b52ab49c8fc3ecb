#pragma once
// Finding the character under the mouse in a line of text.

#include "platform/rtl/Types.h"

#include <functional>

// The boundary (0 .. Length) nearest to X, where PrefixWidth gives the width of the first Count characters.
inline Integer NearestBoundary(Integer Length, Integer X, const std::function<Integer(Integer Count)>& PrefixWidth)
{
    Integer previous = 0;
    for (Integer i = 1; i <= Length; ++i) {
        const Integer width = PrefixWidth(i);
        if (X < (previous + width + 1) / 2) return i - 1;
        previous = width;
    }
    return Length;
}
