// The grid and the text labels of the data picture.

#include "chart/PlotChart.h"

#include <cmath>

namespace {

// Limits the lines of each axis, and in the point style the points of the whole grid.
constexpr Integer MaxGridLines = 1000;

// Returns the leading digit of v, rounded, and its power of ten in decade: 0.05 gives 5 and 0.01.
// v must be positive.
double Mantissa(double v, double& decade)
{
    double l = std::log10(v);
    // A logarithm a hair below a whole number would otherwise be floored into the decade below, so
    // it is snapped first.
    if (std::fabs(l - std::round(l)) < 1e-14) l = std::round(l);
    decade = std::pow(10.0, std::floor(l));
    return std::round(v / decade);
}

// The grid positions along one axis: by step Delta, by decades (-1, -2, -3) or at the axis's ticks (0).
std::vector<double> GridValues(const TScaleProps& props, const TScale& axis, double delta)
{
    std::vector<double> values;
    double lo = props.RangeLow(), hi = props.RangeHigh();
    // An axis may run backwards; the positions are still built upwards.
    if (lo > hi) std::swap(lo, hi);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return values;
    // Logarithms need a positive start, so a logarithmic axis that reaches 0 or below is stepped
    // like a linear one.
    const bool log = props.Logarithmic() && lo > 0;
    double v = lo;
    if (delta > 0 || (delta != 0 && !log)) {
        // The first multiple of delta at or above lo: for 3 to 20 with step 5 the lines are at 5,
        // 10 and 15. The upper limit itself gets none.
        v = std::ceil(lo / delta) * delta;
    } else if (log && delta < 0) {
        // For lo = 30, u is 1 and w is 3. Delta -1 then starts at 100, -2 at 50 and -3 at 30.
        const double u = std::floor(std::log10(lo));
        const double w = std::round(std::pow(10.0, std::log10(lo) - u));
        if (delta == -1) v = std::pow(10.0, std::ceil(std::log10(lo)));
        else if (delta == -2) v = std::pow(10.0, u) * (w <= 2 ? 2 : w <= 5 ? 5 : 10);
        else v = std::pow(10.0, u) * w;
    } else {
        // Without ticks the list holds just lo, since the next step goes straight to hi.
        v = axis.NumTicks() > 0 ? axis.TickValue(1) : lo;
    }
    // k starts at 2 because the first tick is already in v.
    for (Integer k = 2; values.size() < MaxGridLines && v < hi && std::isfinite(v); ++k) {
        values.push_back(v);
        const double before = v;
        double decade = 1;
        // With -2 the positions run 20, 50, 100, 200: at 100 the leading digit is 1, so the next
        // is 2 times 100. With -3 they run 80, 90, 100, 200.
        if (delta > 0 || (delta != 0 && !log)) v += std::fabs(delta);
        else if (delta == -1) v *= 10;
        else if (delta == -2) v = (Mantissa(v, decade) == 2 ? 5 : Mantissa(v, decade) == 5 ? 10 : 2) * decade;
        else if (delta == -3) v = (Mantissa(v, decade) + 1) * decade;
        else v = k <= axis.NumTicks() ? axis.TickValue(k) : hi;
        // Ends the list when a step is too small to change v at its size, or when the tick values
        // stop rising; otherwise the same position would repeat up to the limit.
        if (!(v > before)) break;
    }
    return values;
}

}  // namespace

void TCustomPlotChart::DrawGrid(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    // The grid follows the active layer alone; activeLayer_ counts from 1.
    const TLayer& layer = layers_[activeLayer_ - 1];
    Canvas->Brush()->SetColor(chartColor_);
    Canvas->Pen()->SetColor(gridColor_);
    const std::vector<double> xs = GridValues(*layer.PropsX, *layer.AxisX, gridDx_);
    const std::vector<double> ys = GridValues(*layer.PropsY, *layer.AxisY, gridDy_);
    const Integer dx = OffsetX - margins_.Left, dy = OffsetY - margins_.Top;
    auto pixel = [&](double wx, double wy) {
        Integer px = 0, py = 0;
        WorldToPixel(activeLayer_, wx, wy, px, py);
        // Clipped before the offset is added, as the ends of a line can lie far outside the
        // picture.
        ClipToGdiRange(px, py);
        return TPoint{px + dx, py + dy};
    };
    const double xlo = std::fmin(layer.PropsX->RangeLow(), layer.PropsX->RangeHigh());
    const double xhi = std::fmax(layer.PropsX->RangeLow(), layer.PropsX->RangeHigh());
    const double ylo = std::fmin(layer.PropsY->RangeLow(), layer.PropsY->RangeHigh());
    const double yhi = std::fmax(layer.PropsY->RangeLow(), layer.PropsY->RangeHigh());
    const bool dotted = gridStyle_ == gsHorizDotLines || gridStyle_ == gsVertDotLines || gridStyle_ == gsDotLines;
    Canvas->Pen()->SetStyle(dotted ? psDot : psSolid);
    if (gridStyle_ == gsPoints) {
        // Counts over both loops. A grid of 50 by 50 positions stops after the first 20 columns,
        // which holds down the cost of setting single pixels.
        Integer points = 0;
        for (double gx : xs)
            for (double gy : ys)
                if (points++ < MaxGridLines) {
                    const TPoint p = pixel(gx, gy);
                    Canvas->SetPixels(p.X, p.Y, gridColor_);
                }
    }
    // The styles with lines both ways pass this test and the one for horizontal lines below.
    if (gridStyle_ == gsVertLines || gridStyle_ == gsVertDotLines || gridStyle_ == gsLines || gridStyle_ == gsDotLines)
        for (double gx : xs) {
            const TPoint a = pixel(gx, ylo), b = pixel(gx, yhi);
            Canvas->MoveTo(a.X, a.Y);
            Canvas->LineTo(b.X, b.Y);
        }
    if (gridStyle_ == gsHorizLines || gridStyle_ == gsHorizDotLines || gridStyle_ == gsLines || gridStyle_ == gsDotLines)
        for (double gy : ys) {
            const TPoint a = pixel(xlo, gy), b = pixel(xhi, gy);
            Canvas->MoveTo(a.X, a.Y);
            Canvas->LineTo(b.X, b.Y);
        }
    Canvas->Pen()->SetStyle(psSolid);
}

void TCustomPlotChart::DrawTextLabels(TCanvas* Canvas, Integer OffsetX, Integer OffsetY)
{
    // Counts down, so label 1 is drawn last and lies on top where labels overlap.
    for (Integer n = PlotTextLabelCount; n >= 1; --n) {
        TTextLabel* label = labels_[n - 1].get();
        if (label->Mode() != tlOff && LayerVisible(label->Layer()) && label->Visible())
            DrawTextLabel(Canvas, label, OffsetX, OffsetY);
    }
}

TPoint TCustomPlotChart::LabelAnchor(TTextLabel* Label) const
{
    Integer px = 0, py = 0;
    WorldToPixel(Label->Layer(), Label->PosX(), Label->PosY(), px, py);
    // Each coordinate is decided alone. With tlamXOnly, PosX is a value on the layer's X axis,
    // while a PosY of 40 is taken as pixel 40.
    const TTxtLblAttachMode mode = Label->AttachToData();
    const Integer x = mode == tlamXOnly || mode == tlamBoth ? px : RoundClamped(Label->PosX());
    const Integer y = mode == tlamYOnly || mode == tlamBoth ? py : RoundClamped(Label->PosY());
    return {x, y};
}

void TCustomPlotChart::DrawTextLabel(TCanvas* Canvas, TTextLabel* Label, Integer OffsetX, Integer OffsetY)
{
    TPoint anchor = LabelAnchor(Label);
    ClipToGdiRange(anchor.X, anchor.Y);
    Integer x = anchor.X - margins_.Left + OffsetX, y = anchor.Y - margins_.Top + OffsetY;
    Canvas->SetFont(Label->Font());
    Canvas->Pen()->SetColor(Label->ColorBorder());
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetColor(Label->ColorBkg());
    Canvas->Brush()->SetStyle(Label->Transparent() ? bsClear : bsSolid);
    // Starts with one line, so an empty caption still counts as a line and n is at least 1.
    std::vector<AnsiString> lines{""};
    for (char c : Label->Caption()) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    const Integer n = static_cast<Integer>(lines.size());
    Integer w = 0;
    for (const AnsiString& line : lines) w = std::max(w, Canvas->TextWidth(line));
    if (w == 0) w = Canvas->TextWidth(Label->Caption());
    const Integer h = Canvas->TextHeight(Label->Caption());
    // y becomes the bottom of the text block. With y = 100, two lines and h = 15, vaTop gives 130,
    // vaCenter 115, and the remaining alignment leaves 100, so the text stands above the anchor.
    if (Label->VerticalAlignment() == vaTop) y += h * n;
    if (Label->VerticalAlignment() == vaCenter) y += h * n / 2;
    if (Label->Alignment() == taRightJustify) x -= w;
    if (Label->Alignment() == taCenter) x -= w / 2;
    const TRect box = Rect(x - 4, y - h * n - 2, x + w + 4, y + 2);
    // Leaves its colour in pen and brush, so the cases below set the border colour again before
    // they draw.
    auto fill = [&](const TRect& r, TColor color) {
        Canvas->Pen()->SetColor(color);
        Canvas->Brush()->SetColor(color);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Rectangle(r);
    };
    switch (Label->Mode()) {
        case tlsimple:
        case tlUnderline:
            if (!Label->Transparent()) fill(box, Label->ColorBkg());
            if (Label->Mode() == tlUnderline) {
                Canvas->Pen()->SetColor(Label->ColorBorder());
                Canvas->MoveTo(x, y);
                Canvas->LineTo(x + w, y);
            }
            break;
        // The shadow is painted first and the box then covers it, except for the offset part. On a
        // transparent label the shadow shows through the box.
        case tlShadow: {
            TRect shadow = box;
            OffsetRect(shadow, Label->ShadowDx(), Label->ShadowDy());
            fill(shadow, Label->ColorShadow());
            [[fallthrough]];
        }
        case tlBox:
            Canvas->Pen()->SetColor(Label->ColorBorder());
            Canvas->Brush()->SetColor(Label->ColorBkg());
            Canvas->Brush()->SetStyle(Label->Transparent() ? bsClear : bsSolid);
            Canvas->Rectangle(box);
            break;
        case tlOff: return;
    }
    // A clear brush keeps the text from painting its own background over the box.
    Canvas->Brush()->SetStyle(bsClear);
    for (Integer k = 0; k < n; ++k) {
        const Integer lw = Canvas->TextWidth(lines[k]);
        // Lines shorter than the widest are aligned within the block: with w = 100 and lw = 60 the
        // shift is 40 right-aligned and 20 centred.
        const Integer shift = Label->Alignment() == taRightJustify ? w - lw : Label->Alignment() == taCenter ? (w - lw) / 2 : 0;
        // Counted up from the bottom: with two lines of height 15, the first starts at y - 30 and
        // the second at y - 15.
        Canvas->TextOut(x + shift, y - h * (n - k), lines[k]);
    }
    Canvas->Brush()->SetStyle(bsSolid);
}
