// Text as the windows draw it: labels written, measured, wrapped and turned, in an installed font
// (the built-in one when none is installed) on a 1280 x 800 bitmap.

#include "platform/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* Label = "Work position X: -0123.456 mm";
constexpr const char* Paragraph =
    "The machine stops at the end of the current line when the feed hold is pressed; resume continues the "
    "program from there. A soft reset clears the planner and the position must be homed again.";

// Gives each benchmark a fresh bitmap and font, built before the timing loop and so not measured.
// The canvas pointer comes from the bitmap and must not be used after it.
class TTextBench {
public:
    TTextBench()
    {
        bitmap.SetSize(1280, 800);
        canvas = bitmap.Canvas();
        canvas->Font()->SetName("Arial");
        canvas->Font()->SetHeight(-13);
        canvas->Brush()->SetColor(clBtnFace);
    }

    TBitmap bitmap;
    TCanvas* canvas = nullptr;
};

void BM_TextOutLabel(benchmark::State& state)
{
    TTextBench bench;
    int i = 0;
    for (auto _ : state) {
        // The label moves one pixel right and down per pass, wrapping at 700 and 750 separately,
        // so the same position returns only after 10,500 passes.
        bench.canvas->TextOut(10 + i % 700, 10 + i % 750, Label);
        ++i;
    }
}
BENCHMARK(BM_TextOutLabel);

void BM_TextWidth(benchmark::State& state)
{
    TTextBench bench;
    // DoNotOptimize keeps the compiler from dropping a measurement whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(bench.canvas->TextWidth(Label));
}
BENCHMARK(BM_TextWidth);

void BM_DrawTextWordBreak(benchmark::State& state)
{
    TTextBench bench;
    for (auto _ : state) {
        // The rectangle is made anew in each pass, so every call wraps the paragraph within the
        // same 300-pixel width.
        TRect rect{20, 20, 320, 400};
        benchmark::DoNotOptimize(bench.canvas->DrawText(Paragraph, rect, DT_WORDBREAK | DT_CENTER));
    }
}
BENCHMARK(BM_DrawTextWordBreak);

void BM_TextOutLargeTurned(benchmark::State& state)
{
    TTextBench bench;
    bench.canvas->Font()->SetHeight(-40);
    // Orientation counts tenths of a degree: the arguments registered below stand for level text,
    // 90 degrees and 30 degrees.
    bench.canvas->Font()->SetOrientation(static_cast<Integer>(state.range(0)));
    for (auto _ : state) bench.canvas->TextOut(600, 600, Label);
}
BENCHMARK(BM_TextOutLargeTurned)->Arg(0)->Arg(900)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
