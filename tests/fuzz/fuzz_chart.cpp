// A small chart fed with arbitrary ranges, tick counts, grid steps, flags and item points (NaN, infinity,
// huge values among them): drawing must neither raise nor hang, and no sanitizer may report.
#include "chart/PlotChart.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t Doubles = 6;
constexpr size_t HeaderSize = 6 + Doubles * sizeof(double);

double DoubleAt(const uint8_t* p)
{
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TPlotChart* MakeChart()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    auto* form = new TForm(Application);
    auto* chart = new TPlotChart(form);
    chart->SetParent(form);
    chart->Font()->SetName(BuiltinFontName);
    chart->SetBounds(0, 0, 160, 100);
    chart->Loaded();
    return chart;
}

// Settings that the chart may refuse with its own error; refusing is fine, drawing afterwards is not.
template <class F>
void Try(F&& set)
{
    try {
        set();
    } catch (const EPlotChartError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < HeaderSize) return 0;
    static TPlotChart* chart = MakeChart();
    chart->SetAutoRedraw(false);
    const uint8_t* d = data + 6;
    TScalePropsHoriz* x = chart->ScaleX(1);
    TScalePropsVert* y = chart->ScaleY(1);
    Try([&] { x->SetLogarithmic(false), y->SetLogarithmic(false); });
    Try([&] { x->SetRangeLow(DoubleAt(d)), x->SetRangeHigh(DoubleAt(d + 8)); });
    Try([&] { y->SetRangeLow(DoubleAt(d + 16)), y->SetRangeHigh(DoubleAt(d + 24)); });
    Try([&] { x->SetMinTicks(data[0] % 12), y->SetMinTicks(data[1] % 12); });
    Try([&] { x->SetLogarithmic(data[2] & 1), y->SetLogarithmic(data[2] & 2); });
    Try([&] { x->SetDecPlaces(static_cast<int8_t>(data[3]) % 16); });
    chart->SetGridStyle(static_cast<GridStyleType>(data[4] % 8));
    chart->SetGridDx(DoubleAt(d + 32));
    chart->SetGridDy(DoubleAt(d + 40));
    chart->CrossHair(1)->SetMode(static_cast<TCrossHMode>(data[5] % 5));
    chart->ClearDisplayList();
    const uint8_t* p = data + HeaderSize;
    for (size_t left = size - HeaderSize; left >= 17; left -= 17, p += 17) {
        TDisplayItem extra;
        extra.X2 = DoubleAt(p + 1);
        extra.Y2 = DoubleAt(p + 9);
        chart->AddItem(p[0] % 17, DoubleAt(p + 1), DoubleAt(p + 9), extra);
        if (p[0] & 0x80) chart->CrossHair(1)->SetPosX(DoubleAt(p + 1));
    }
    chart->SetAutoRedraw(true);
    chart->SetChartColor(clWhite);
    chart->ShowNewItems();
    return 0;
}
