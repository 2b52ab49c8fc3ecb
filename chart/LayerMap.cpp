/*
 * Maps an axis range onto pixels by pixel = K * value + D, taking natural logs first on a
 * logarithmic axis. Fit sets K and D, which ToPixel applies and ToWorld inverts. A K of 0 stands
 * for a range without a usable scale.
 */
#include "chart/LayerMap.h"

#include <cmath>
#include <limits>

bool TAxisMap::Fit(double Low, double High, long double From, long double To, long double Room, bool Logarithmic,
                   long double Centre)
{
    Reversed = High < Low;
    if (Room <= 0) {
        K = 0;
        D = Centre;
        Log = Logarithmic;
        return true;
    }
    long double lo = Low, hi = High;
    if (Logarithmic) {
        if (!(Low > 0) || !(High > 0)) return false;
        lo = std::log(static_cast<long double>(Low));
        hi = std::log(static_cast<long double>(High));
    }
    Log = Logarithmic;
    const long double span = hi - lo;
    const long double k = (To - From) / span;
    // The range 0..10 on pixels 100..300 gives K = 20 and D = 100, so 5 maps to 200. A zero span
    // is caught just below.
    const long double d = (From * hi - To * lo) / span;
    if (span == 0 || !std::isfinite(k) || !std::isfinite(d)) {
        K = 0;
        D = Centre;
    } else {
        K = k;
        D = d;
    }
    return true;
}

long double TAxisMap::ToPixel(double Value, long double Small, long double Large) const
{
    if (!std::isfinite(Value)) return std::numeric_limits<long double>::quiet_NaN();
    if (!Log) return K * Value + D;
    if (Value > 1e-100) return K * std::log(static_cast<long double>(Value)) + D;
    return Reversed ? Large : Small;
}

double TAxisMap::ToWorld(long double Pixel, double Fallback) const
{
    if (K == 0) return Fallback;
    long double v = (Pixel - D) / K;
    if (Log) v = std::exp(v);
    const double result = static_cast<double>(v);
    return std::isfinite(result) ? result : Fallback;
}
