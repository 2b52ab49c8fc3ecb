// The chart on a 1280 x 800 area, headless: appending and drawing 1,000,000 items, 100,000 status reports
// (a line item, showing it, moving the crosshair), and a repaint after a crosshair move over 1,000,000 items.

#include "chart/PlotChart.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Runs the work once and gives its wall-clock seconds, with no warm-up or averaging. Calls may
// nest: the status report test times each block inside the timing of the whole.
template <class F>
double Seconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A value equal to the limit passes. The unit is only printed, so value and limit must already
// share it.
bool Report(const char* what, double value, double limit, const char* unit = "s")
{
    std::printf("%-52s %.4f %s (limit %.4f %s) %s\n", what, value, unit, limit, unit, Verdict(value <= limit));
    return value <= limit;
}

// A tool path over the whole area, traced many times.
double PathX(int i) { return 50 * std::sin(3 * i * 2e-3 + 0.5); }
// With PathX this stays within 50 by 30, inside the ranges of 60 and 40 that NewChart sets. The
// figure closes about every 3,142 items, so 1,000,000 items trace it some 318 times.
double PathY(int i) { return 30 * std::sin(4 * i * 2e-3); }

TPlotChart* NewChart(TForm* form)
{
    auto* chart = new TPlotChart(form);
    chart->SetParent(form);
    chart->SetBounds(0, 0, 1280, 800);
    chart->SetAllocSize(10000);
    chart->ScaleX(1)->SetRangeLow(-60);
    chart->ScaleX(1)->SetRangeHigh(60);
    chart->ScaleY(1)->SetRangeLow(-40);
    chart->ScaleY(1)->SetRangeHigh(40);
    chart->CrossHair(1)->SetColor(clRed);
    chart->CrossHair(1)->SetMode(chBoth);
    chart->Loaded();
    return chart;
}

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetClientWidth(1290);
    form->SetClientHeight(810);
    form->Show();
    Application->ProcessMessages();
    // Combined with &= rather than &&, so a missed goal doesn't stop the later measurements from
    // running.
    bool ok = true;

    TPlotChart* chart = NewChart(form);
    Application->ProcessMessages();
    std::vector<double> xs(1000000), ys(1000000);
    // Computed before the clock starts, so the sines don't count towards the appending time.
    for (int i = 0; i < 1000000; ++i) xs[i] = PathX(i), ys[i] = PathY(i);
    ok &= Report("appending 1,000,000 items", Seconds([&] {
                     // The first item is a move, giving the following line items a point to start
                     // from.
                     chart->AddMoveItem(xs[0], ys[0]);
                     for (int i = 1; i < 1000000; ++i) chart->AddLineItem(xs[i], ys[i]);
                 }),
                 0.1);
    ok &= Report("drawing 1,000,000 items", Seconds([&] { chart->Refresh(); }), 0.5);
    TCrossHair* ch = chart->CrossHair(1);
    const double moved = Seconds([&] {
        ch->SetPosX(10);
        ch->SetPosY(5);
    });
    // Seconds become milliseconds here: 0.008 s is reported as 8 ms against 10.
    ok &= Report("repaint after a crosshair move over 1,000,000 items", moved * 1000, 10, "ms");
    delete chart;

    // A new chart, so the million items above don't weigh on the reports.
    chart = NewChart(form);
    chart->ClearDisplayList();
    double first = 0, last = 0;
    const double total = Seconds([&] {
        for (int block = 0; block < 10; ++block) {
            const double t = Seconds([&] {
                for (int i = block * 10000; i < (block + 1) * 10000; ++i) {
                    const double x = PathX(i * 7), y = PathY(i * 7);
                    i == 0 ? chart->AddMoveItem(x, y) : chart->AddLineItem(x, y);
                    chart->ShowNewItems();
                    // Fetched from the new chart; the earlier pointer came from the deleted one.
                    ch = chart->CrossHair(1);
                    ch->SetPosX(x);
                    ch->SetPosY(y);
                }
            });
            if (block == 0) first = t;
            last = t;
        }
    });
    ok &= Report("100,000 status reports", total, 3);
    // A relative limit that shows whether a report gets dearer as items pile up: if the first
    // block takes 0.2 s, the last may take 0.25 s.
    ok &= Report("last 10,000 reports against 1.25 x the first", last, 1.25 * first);
    form->Free();
    return ok ? 0 : 1;
}
