// A 1,000,000-segment polyline into a 1280 x 800 bitmap: once as one call, once in pieces of 200 segments
// as the chart hands them over. Each must finish within 0.5 s.

#include "platform/graphics/Bitmap.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr int Segments = 1000000;
constexpr double LimitSeconds = 0.5;

// A Lissajous figure over the whole bitmap, traced many times: segments of a few pixels in every direction.
std::vector<TPoint> Path()
{
    std::vector<TPoint> points;
    points.reserve(Segments + 1);
    for (int i = 0; i <= Segments; ++i) {
        const double t = i * 2e-3;
        points.push_back({static_cast<Integer>(640 + 630 * std::sin(3 * t + 0.5)),
                          static_cast<Integer>(400 + 395 * std::sin(4 * t))});
    }
    return points;
}

template <class F>
double Seconds(F&& draw)
{
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Report(const char* what, double seconds)
{
    std::printf("%-40s %.3f s (limit %.1f s) %s\n", what, seconds, LimitSeconds,
                Verdict(seconds <= LimitSeconds));
    return seconds <= LimitSeconds;
}

}  // namespace

int main()
{
    const std::vector<TPoint> points = Path();
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::max(std::abs(points[i].X - points[i - 1].X), std::abs(points[i].Y - points[i - 1].Y));
    std::printf("%d segments, %.1f pixels each on average\n", Segments, length / Segments);
    TBitmap bitmap;
    bitmap.SetSize(1280, 800);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetColor(clNavy);

    bool ok = Report("one polyline of 1,000,000 segments", Seconds([&] { canvas->Polyline(points); }));
    ok &= Report("5,000 polylines of 200 segments", Seconds([&] {
                     for (size_t i = 0; i + 1 < points.size(); i += 200)
                         canvas->Polyline(std::span(points).subspan(i, std::min<size_t>(201, points.size() - i)));
                 }));
    canvas->Pen()->SetMode(pmXor);
    canvas->IntersectClipRect(100, 100, 1180, 700);
    ok &= Report("the same, exclusive-or and clipped", Seconds([&] { canvas->Polyline(points); }));
    return ok ? 0 : 1;
}
