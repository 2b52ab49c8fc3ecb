// Published properties of the chart, for the form descriptions.

#include "chart/PlotChart.h"

#include "platform/rtl/Numbers.h"

namespace {

// Binds names to TPlotChart's getters, setters and event members in one table, built during static
// initialisation. PublishPlotChart fills a local TPublished by chained Property calls, each
// followed by the modifiers that belong to it, such as Default, Stored or Index, and returns it by
// value. Scales and crosshairs come from loops, since one accessor pair serves several numbered
// names. The two constants at the end hold the entries for the base class and for the chart
// itself.
TPublished<TPlotChart> PublishPlotChart()
{
    using C = TPlotChart;
    TPublished<C> p;
    // A modifier belongs to the Property call before it, so a new entry must not come between a
    // name and its Default. LRim, RRim, TRim and BRim are second names for the four margins: they
    // share the accessors and are marked Stored(false), leaving each margin one stored name.
    // SetStandardLayout replaces the margins and the placement of caption and scales, so values
    // assigned to those earlier are lost when StandardLayout is set after them.
    p.Property("MarginLeft", &C::MarginLeft, &C::SetMarginLeft).Default(50)
        .Property("MarginRight", &C::MarginRight, &C::SetMarginRight).Default(10)
        .Property("MarginTop", &C::MarginTop, &C::SetMarginTop).Default(16)
        .Property("MarginBottom", &C::MarginBottom, &C::SetMarginBottom).Default(32)
        .Property("LRim", &C::MarginLeft, &C::SetMarginLeft).Stored(false)
        .Property("RRim", &C::MarginRight, &C::SetMarginRight).Stored(false)
        .Property("TRim", &C::MarginTop, &C::SetMarginTop).Stored(false)
        .Property("BRim", &C::MarginBottom, &C::SetMarginBottom).Stored(false)
        .Property("ShadowWidth", &C::ShadowWidth, &C::SetShadowWidth).Default(0)
        .Property("ShadowStyle", &C::ShadowStyle, &C::SetShadowStyle).Default(ssFlying)
        .Property("ShadowColor", &C::ShadowColor, &C::SetShadowColor).Type(TypeInfoTColor()).Default(clGrayText)
        .Property("ShadowBakColor", &C::ShadowBakColor, &C::SetShadowBakColor).Type(TypeInfoTColor()).Default(clBtnFace)
        .Property("ChartFrameColor", &C::ChartFrameColor, &C::SetChartFrameColor).Type(TypeInfoTColor()).Default(0)
        .Property("ChartColor", &C::ChartColor, &C::SetChartColor).Type(TypeInfoTColor()).Default(16777215)
        .Property("WindColor", &C::WindColor, &C::SetWindColor).Type(TypeInfoTColor()).Default(clBtnFace)
        .Property("GridStyle", &C::GridStyle, &C::SetGridStyle).Default(gsNone)
        .Property("GridColor", &C::GridColor, &C::SetGridColor).Type(TypeInfoTColor()).Default(0)
        .Property("GridDx", &C::GridDx, &C::SetGridDx)
        .Property("GridDy", &C::GridDy, &C::SetGridDy)
        .Property("Caption", &C::ChartCaption, &C::SetChartCaption)
        .Property("CaptionPosX", &C::CaptionPosX, &C::SetCaptionPosX)
        .Property("CaptionPosY", &C::CaptionPosY, &C::SetCaptionPosY)
        .Property("CaptionAlignment", &C::CaptionAlignment, &C::SetCaptionAlignment).Default(taRightJustify)
        .Property("CaptionAnchorHoriz", &C::CaptionAnchorHoriz, &C::SetCaptionAnchorHoriz).Default(cahChartRight)
        .Property("CaptionAnchorVert", &C::CaptionAnchorVert, &C::SetCaptionAnchorVert).Default(cavChartTop)
        .Property("TextFontStyle", &C::TextFontStyle, &C::SetTextFontStyle)
        .Property("TextBkStyle", &C::TextBkStyle, &C::SetTextBkStyle).Default(tbClear)
        .Property("TextBkColor", &C::TextBkColor, &C::SetTextBkColor).Type(TypeInfoTColor()).Default(16777215)
        .Property("TextAlignment", &C::TextAlignment, &C::SetTextAlignment).Default(taCenter)
        .Property("Isometric", &C::Isometric, &C::SetIsometric).Default(false)
        .Property("MouseAction", &C::MouseAction, &C::SetMouseAction).Default(maNone)
        .Property("MouseCursorFixed", &C::MouseCursorFixed, &C::SetMouseCursorFixed).Default(true)
        .Property("AutoRedraw", &C::AutoRedraw, &C::SetAutoRedraw).Default(true)
        .Property("StandardLayout", &C::StandardLayout, &C::SetStandardLayout).Default(rcl_X1Bottom_Y1Left)
        .Property("JointLayers", &C::JointLayers, &C::SetJointLayers)
        .Property("BackGroundImg", &C::BackGroundImg, &C::SetBackGroundImg)
        .Property("UseDataOf", &C::UseDataOf, &C::SetUseDataOf)
        .Property("AllocSize", &C::AllocSize, &C::SetAllocSize).Default(1000)
        .Property("ClassDefault", &C::ClassDefault, &C::SetClassDefault).Default(0)
        .Property("DataColor", &C::DataColor, &C::SetDataColor).Type(TypeInfoTColor()).Default(0)
        .Property("FillColor", &C::FillColor, &C::SetFillColor).Type(TypeInfoTColor()).Default(12632256)
        .Property("PenStyle", &C::PenStyle, &C::SetPenStyle).Default(psSolid)
        .Property("LineWidth", &C::LineWidth, &C::SetLineWidth).Default(1);
    // Counting starts at 1 because ScaleX and ScaleY take a layer number, not an array index; n =
    // 2 publishes Scale2X and Scale2Y.
    for (Integer n = 1; n <= 4; ++n) {
        p.Property(("Scale" + IntToStr(n) + "X").c_str(), &C::ScaleX, &C::SetScaleX).Index(n);
        p.Property(("Scale" + IntToStr(n) + "Y").c_str(), &C::ScaleY, &C::SetScaleY).Index(n);
    }
    // The index is what tells the four names apart, as they all share CrossHair and SetCrossHair.
    for (Integer n = 1; n <= 4; ++n)
        p.Property(("CrossHair" + IntToStr(n)).c_str(), &C::CrossHair, &C::SetCrossHair).Index(n);
    // Events are bound to the handler member itself, without a setter. Assigning one of the five
    // from OnScaleTickDrawn to OnScalesRendered has a cost: FreshEveryTime then makes each Paint
    // rebuild the whole picture.
    p.Property("OnMouseMoveInChart", &C::OnMouseMoveInChart)
        .Property("OnZoomPan", &C::OnZoomPan)
        .Property("OnRubberBand", &C::OnRubberBand)
        .Property("OnScaleTickDrawn", &C::OnScaleTickDrawn)
        .Property("OnBeforeTickLabel", &C::OnBeforeTickLabel)
        .Property("OnDataRendered", &C::OnDataRendered)
        .Property("OnBeforeRenderData", &C::OnBeforeRenderData)
        .Property("OnScalesRendered", &C::OnScalesRendered)
        .Property("OnCrossHairMove", &C::OnCrossHairMove)
        .Property("OnTextLabelMove", &C::OnTextLabelMove);
    return p;
}

// Gets no properties here; they are all bound to TPlotChart. Constants in one file are built in
// the order of their definition, so the base class comes first.
const TPublished<TCustomPlotChart> customPlotChart;
// Nothing else here reads the two constants, so any effect they have comes from building them.
const TPublished<TPlotChart> plotChart = PublishPlotChart();

}  // namespace
