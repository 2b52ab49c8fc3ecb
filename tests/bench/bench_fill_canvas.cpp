// Paints the fills that controls paint behind their content and blends a screen-sized picture with the
// library's own alpha blend, printing the best time of several rounds against each goal.

#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvFill.h"

#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int Rounds = 10;

// The shortest of Rounds runs of Body, in milliseconds.
double BestMilliseconds(const std::function<void()>& Body)
{
    double best = 1e9;
    for (int i = 0; i < Rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Body();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

bool Report(const char* What, double Milliseconds, double Limit)
{
    const bool ok = Milliseconds <= Limit;
    std::printf("%-52s %7.2f ms (limit %.0f ms) %s\n", What, Milliseconds, Limit, Verdict(ok));
    return ok;
}

bool GradientFill(const char* What, TZvGradientStyle Style, Integer Width, Integer Height, double Limit)
{
    TZvFillObject fill(nullptr);
    fill.SetStyle(sfGradient);
    fill.Gradient()->SetStyle(Style);
    fill.Gradient()->SetColorCount(256);
    TBitmap target;
    target.SetSize(Width, Height);
    const TRect area{0, 0, Width, Height};
    return Report(What, BestMilliseconds([&] { fill.FillCanvas(target.Canvas(), area, clBtnFace); }), Limit);
}

bool AlphaBlend()
{
    TBitmap dest, source;
    dest.SetSize(1280, 1024);
    source.SetSize(1280, 1024);
    const TRect area{0, 0, 1280, 1024};
    return Report("AlphaBlendEmulated over 1280 x 1024",
                  BestMilliseconds([&] {
                      AlphaBlendEmulated(dest.Canvas(), area, source.Canvas(), true, 128, area);
                  }),
                  25);
}

}  // namespace

int main()
{
    bool ok = GradientFill("FillCanvas, 256 vertical steps over 1280 x 1024", gstVertical, 1280, 1024, 10);
    ok = GradientFill("FillCanvas, 256 elliptic steps over 400 x 300", gstElliptic, 400, 300, 50) && ok;
    ok = AlphaBlend() && ok;
    return ok ? 0 : 1;
}
