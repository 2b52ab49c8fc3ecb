#pragma once
// The values at the limits of the number types that the numeric controls' tables set and step with.

#include "platform/rtl/Types.h"

#include <cmath>
#include <limits>
#include <vector>

inline constexpr Integer LeastInteger = std::numeric_limits<Integer>::min();
inline constexpr Integer GreatestInteger = std::numeric_limits<Integer>::max();

// The least and greatest Integer with their neighbours, and 0.
inline std::vector<Integer> IntegerLimits()
{
    return {LeastInteger, LeastInteger + 1, -1, 0, 1, GreatestInteger - 1, GreatestInteger};
}

// The Integer limits as floats, plus and minus 1e30, the infinities and NaN.
inline std::vector<Double> FloatLimits()
{
    std::vector<Double> values;
    for (Integer i : IntegerLimits()) values.push_back(i);
    const Double inf = std::numeric_limits<Double>::infinity();
    values.insert(values.end(), {1e30, -1e30, inf, -inf, std::numeric_limits<Double>::quiet_NaN()});
    return values;
}
