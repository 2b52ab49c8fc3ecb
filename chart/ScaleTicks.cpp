/*
 * Works out where axis ticks fall and what their labels say, by plain arithmetic with no shared
 * state. NiceStep turns a range into a signed step and a first tick; LinearTicks walks that grid,
 * while LogTicks builds its own from powers of ten. Label text is a separate path: a number is
 * formatted, then put into an inscript, and an empty number stays empty so that a suppressed label
 * shows no inscript either. Comparisons with the far end of a range carry small tolerances, so a
 * tick that rounding pushes just past it is kept.
 */
#include "chart/ScaleTicks.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Numbers.h"

#include <cmath>

namespace {

double Advance(double first, double a, double step, double dir)
{
    // Stops once first is within a thousandth of a step of a, so a tick that rounding leaves just
    // short of the range start still counts.
    for (Integer i = 0; i < MaxTickLoop && dir * (a - first) > 0.001 * std::fabs(step); ++i) first += step;
    return first;
}

}  // namespace

TNiceStep NiceStep(Integer MinTicks, double A, double B)
{
    TNiceStep r;
    r.First = A;
    const double span = std::fabs(B - A);
    if (A == B || !std::isfinite(span) || !std::isfinite(A)) return r;
    const double dir = A < B ? 1 : -1;
    if (MinTicks <= 0) {
        if (span / 1 > MaxScaleTicks) return NiceStep(10, A, B);
        r.Step = dir;
        r.SubTicks = span > 10 ? 1 : 5;
        r.First = Advance(std::trunc(A) - dir, A, r.Step, dir);
        return r;
    }
    double g = std::log10(span / MinTicks);
    double h = g - std::trunc(g);
    // The logarithm of an exact power of ten can come out a hair low: 2.9999999999999 would
    // truncate to 2 and give a step of 500 instead of 1000.
    if (std::fabs(h) < 1e-10 || std::fabs(h) > 0.9999999999) {
        g = std::round(g);
        h = 0;
    }
    // Truncation goes toward zero, so a negative logarithm is shifted to make h a positive
    // fraction. For span / MinTicks = 0.044, g = -1.357 and h = -0.357 become -2.357 and 0.643,
    // which give a step of 2 * 10^-2 = 0.02.
    if (g < 0 && h != 0) {
        g -= 1;
        h += 1;
    }
    double mantissa = 5;
    r.SubTicks = 5;
    if (h < std::log10(2.0) + 1e-10) {
        mantissa = 1;
    } else if (h < std::log10(5.0) + 1e-10) {
        mantissa = 2;
        r.SubTicks = 4;
    }
    r.Step = mantissa * std::pow(10.0, std::trunc(g)) * dir;
    if (r.Step == 0 || !std::isfinite(r.Step)) {
        r.Step = 0;
        return r;
    }
    // Starting one step early keeps Advance from beginning past the first tick. For 47 down to 3
    // with step -2, the quotient -23.5 truncates to -23, the start is 48 and one advance gives 46.
    r.First = Advance((std::trunc(A / r.Step) - 1) * r.Step, A, r.Step, dir);
    return r;
}

Integer AutoDecimals(double Span)
{
    if (Span >= 1000000 || Span <= 0.0001) return -1;
    if (Span >= 100) return 0;
    return 2 - static_cast<Integer>(Round(std::log(Span) / 2.5));
}

Integer AutoLogDecimals(double Low, double High)
{
    if (High - Low >= 1000000 || High - Low <= 0.0001) return -1;
    if (Low >= 1) return 0;
    return 1 - static_cast<Integer>(Round(std::log10(std::fabs(Low))));
}

AnsiString FormatTickValue(Integer Width, Integer Decimals, double Value)
{
    const TFormatSettings settings = TFormatSettings::Invariant();
    if (Decimals >= 0) return FloatToStrF(Value, ffFixed, 18, Decimals, settings);
    AnsiString text = FloatToStrF(Value, ffExponent, 2, 4, settings);
    const size_t e = text.find('E');
    if (e == AnsiString::npos || text.size() < e + 6) return text;
    // Dropping the first two of four exponent digits turns 5.0E-0005 into 5.0E-05. If those two
    // were not 00 the shorter text would state a wrong value, so stars replace it.
    const bool shortExponent = text.compare(e + 2, 2, "00") == 0;
    text.erase(e + 2, 2);
    if (!shortExponent) text.assign(text.size(), '*');
    return text;
}

AnsiString TickNumberText(double Value, double Low, double High, Integer Decimals, bool ExactDecPlacesZero)
{
    const double span = std::fabs(High - Low);
    AnsiString text;
    if (std::fabs(Value / (High - Low)) < 1e-14) {
        text = span <= 100000 ? FormatTickValue(1, Decimals, 0) : (Decimals != 0 ? "0.0" : "0");
    } else {
        text = FormatTickValue(1, Decimals, Value);
    }
    if (text.size() > 14) text.resize(14);
    if (ExactDecPlacesZero && std::fabs(Value - std::round(Value)) > 1e-6) text.clear();
    return text;
}

AnsiString UserTickItem(const AnsiString& UserText, Integer Index)
{
    size_t start = 0;
    for (Integer i = 1; i < Index; ++i) {
        start = UserText.find('|', start);
        if (start == AnsiString::npos) return {};
        ++start;
    }
    const size_t end = UserText.find('|', start);
    return UserText.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
}

AnsiString ApplyInscript(const AnsiString& Inscript, const AnsiString& Number)
{
    if (Number.empty()) return Number;
    const size_t amp = Inscript.find('&');
    if (amp == AnsiString::npos) return Inscript + Number;
    return Inscript.substr(0, amp) + Number + Inscript.substr(amp + 1);
}

std::vector<TTickMark> LinearTicks(Integer MinTicks, double Low, double High, bool ShortTicks)
{
    std::vector<TTickMark> ticks;
    const TNiceStep nice = NiceStep(MinTicks, Low, High);
    if (nice.Step == 0) return ticks;
    const double dir = High > Low ? 1 : -1;
    const double sub = nice.Step / nice.SubTicks;
    if (ShortTicks) {
        // Starts one long step before First to cover the stretch between Low and the first long
        // tick; positions before Low are skipped.
        for (Integer k = 0; k < MaxTickLoop; ++k) {
            const double v = nice.First - nice.Step + k * sub;
            if (dir * (v - High) > 0.001 * std::fabs(sub)) break;
            if (dir * (v - Low) >= 0) ticks.push_back({v, false, -1});
        }
    }
    for (Integer k = 0; k < MaxTickLoop; ++k) {
        const double v = nice.First + k * nice.Step;
        if (dir * (v - High) > 0.001 * std::fabs(nice.Step)) break;
        ticks.push_back({v, true, k});
    }
    return ticks;
}

std::vector<TLogTick> LogTicks(Integer MinTicks, double Low, double High)
{
    std::vector<TLogTick> ticks;
    const double lo = std::fmin(Low, High), hi = std::fmax(Low, High);
    const double decades = std::fabs(std::log10(High / Low));
    // Written as a negation so that the NaN from a range with ends of opposite sign is refused
    // too.
    if (!(decades >= 1) || !std::isfinite(decades)) return ticks;
    const bool fine = MinTicks > decades + 0.5;
    // Lowering lo slightly may start a decade early, but never late; the test on v below drops the
    // surplus values.
    double decade = std::pow(10.0, std::floor(std::log10(lo * 0.999999999)));
    for (Integer n = 0; n < MaxTickLoop && decade <= hi * (1 + 1e-12); ++n, decade *= 10) {
        for (Integer m = 1; m <= (fine ? 9 : 1); ++m) {
            const double v = decade * m;
            if (v >= lo * (1 - 1e-12) && v <= hi * (1 + 1e-12)) ticks.push_back({v, m == 1 || m == 2 || m == 5});
        }
    }
    return ticks;
}
