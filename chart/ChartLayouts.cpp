// The standard layouts: margins, chart caption and the axes of layers 1 to 4 in one step.

#include "chart/PlotChart.h"

namespace {

// Switches a chart to one of seven fixed arrangements of margins, caption and axes. Constant axis
// placements are combined into table rows, each with four X and four Y axes, and SetStandardLayout
// picks a row by the enum's value and copies it into the chart and its scales. ApplyAxis carries
// over what both directions share, while the loop itself sets side and position. Painting is held
// back meanwhile, so the half-changed states never show.
struct TAxisLayout {
    Integer CaptionPosX, CaptionPosY;
    TAlignment Alignment;
    TScaleUnitAnchor Anchor;
    Integer Pos;
    bool Visible;
    Integer Location;  // X: 2 top, 3 bottom, else kept; Y: 0 left, 1 right
};

// The margins stand in the order bottom, top, left, right: the first row's 40, 20, 50, 20 puts 50
// at the left. SetStandardLayout reorders them for margins_.
struct TLayoutRow {
    Integer MB, MT, ML, MR, CaptionPosX, CaptionPosY;
    TAlignment Alignment;
    TCaptionAnchorHoriz AnchorHoriz;
    TCaptionAnchorVert AnchorVert;
    TAxisLayout X[4];
    TAxisLayout Y[4];
};

constexpr TAxisLayout XMain{0, 22, taCenter, uaSclCenter, 0, true, 3};
constexpr TAxisLayout XHidden{10, 100, taCenter, uaSclCenter, 0, false, 3};
constexpr TAxisLayout XSecond{0, 22, taCenter, uaSclCenter, 30, true, 3};
constexpr TAxisLayout XTop{0, -22, taCenter, uaSclCenter, 0, true, 2};
constexpr TAxisLayout YMain{0, -16, taLeftJustify, uaSclTopLft, 0, true, 0};
constexpr TAxisLayout YHidden{10, 100, taRightJustify, uaSclTopLft, 0, false, 0};
// The positions of the extra left axes rise in steps of 50, and the rows' left margin grows with
// them: 100 for one extra axis, 150 for two, 200 for three.
constexpr TAxisLayout YExtra2{0, -23, taRightJustify, uaSclTopLft, 50, true, 0};
constexpr TAxisLayout YExtra3{0, -23, taRightJustify, uaSclTopLft, 100, true, 0};
constexpr TAxisLayout YExtra4{0, -23, taRightJustify, uaSclTopLft, 150, true, 0};
constexpr TAxisLayout YRight{0, -23, taRightJustify, uaSclTopLft, 0, true, 1};

constexpr TLayoutRow Layouts[] = {
    {40, 20, 50, 20, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {XMain, XHidden, XHidden, XHidden}, {YMain, YHidden, YHidden, YHidden}},
    {40, 24, 100, 20, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {XMain, XHidden, XHidden, XHidden}, {YMain, YExtra2, YHidden, YHidden}},
    {40, 24, 150, 20, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {XMain, XHidden, XHidden, XHidden}, {YMain, YExtra2, YExtra3, YHidden}},
    {40, 24, 200, 20, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {XMain, XHidden, XHidden, XHidden}, {YMain, YExtra2, YExtra3, YExtra4}},
    {40, 24, 50, 50, 0, -20, taCenter, cahChartCenter, cavChartTop,
     {XMain, XHidden, XHidden, XHidden}, {YMain, YRight, YHidden, YHidden}},
    {70, 24, 100, 20, 0, -16, taRightJustify, cahChartRight, cavChartTop,
     {XMain, XSecond, XHidden, XHidden}, {YMain, YExtra2, YHidden, YHidden}},
    {40, 48, 50, 50, 0, -46, taCenter, cahChartCenter, cavChartTop,
     {XMain, XTop, XHidden, XHidden}, {YMain, YRight, YHidden, YHidden}},
};

void ApplyAxis(TScaleProps& props, const TAxisLayout& layout)
{
    props.SetCaptionPosX(layout.CaptionPosX);
    props.SetCaptionPosY(layout.CaptionPosY);
    props.SetCaptionAlignment(layout.Alignment);
    props.SetCaptionAnchor(layout.Anchor);
    props.SetVisible(layout.Visible);
}

}  // namespace

void TCustomPlotChart::SetStandardLayout(TrcLayout Value)
{
    const bool suppressed = paintSuppressed_;
    paintSuppressed_ = true;
    layout_ = Value;
    // The enum's value is the row index, so the rows must keep the order of TrcLayout.
    const TLayoutRow& row = Layouts[Value];
    margins_ = {row.ML, row.MT, row.MR, row.MB};
    captionPosX_ = row.CaptionPosX;
    captionPosY_ = row.CaptionPosY;
    captionAlignment_ = row.Alignment;
    captionAnchorHoriz_ = row.AnchorHoriz;
    captionAnchorVert_ = row.AnchorVert;
    for (Integer n = 1; n <= 4; ++n) {
        TScalePropsHoriz& x = *ScaleX(n);
        const TAxisLayout& lx = row.X[n - 1];
        if (lx.Location == 2) x.SetScaleLocation(slTop);
        if (lx.Location == 3) x.SetScaleLocation(slBottom);
        x.SetScalePos(lx.Pos);
        ApplyAxis(x, lx);
        TScalePropsVert& y = *ScaleY(n);
        const TAxisLayout& ly = row.Y[n - 1];
        // Unlike X, where other values leave the side alone, any value but 1 means left here.
        y.SetScaleLocation(ly.Location == 1 ? slRight : slLeft);
        y.SetScalePos(ly.Pos);
        ApplyAxis(y, ly);
    }
    // The rows describe four layers only; the scales of higher layers are just hidden and keep
    // their side and position.
    for (Integer n = 5; n <= PlotLayerCount; ++n) {
        ScaleX(n)->SetVisible(false);
        ScaleY(n)->SetVisible(false);
    }
    SetMargin(margins_.Left, margins_.Left);
    // The earlier value comes back instead of false: if a caller had already suppressed painting,
    // the Paint below returns at once and the invalidated picture is rebuilt later.
    paintSuppressed_ = suppressed;
    InvalidatePicture();
    Paint();
}
