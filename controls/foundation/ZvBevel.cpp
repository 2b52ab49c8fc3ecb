/*
 * Computes and paints a bevel in one of several modes: custom rings, a standard border style, a
 * system edge, or a fixed lowered border. The setters here store a value and call Change, which
 * caches the insets and then passes the notice on. GetClientRect and the early exit of PaintBevel
 * rely on those cached insets, so a field changed without Change leaves the layout out of date.
 * Painting works from the outside in, with each step shrinking the rectangle that it hands to the
 * next.
 */
#include "controls/foundation/ZvBevel.h"

#include "controls/foundation/ZvFrames.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/graphics/Frames.h"

namespace {

const TZvFrameSides AllSides = {fsBottom, fsLeft, fsRight, fsTop};

// The three colour properties share one getter and setter and differ by their Index. Each Default
// must match the value a new bevel starts with, since a property that equals its default is
// normally left out when the object is stored.
const TPublished<TZvBevel> published =
    TPublished<TZvBevel>()
        .Property("BorderColor", &TZvBevel::Color, &TZvBevel::SetColor)
        .Index(0)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("BorderInnerWidth", &TZvBevel::BorderInnerWidth, &TZvBevel::SetBorderInnerWidth)
        .Default(TZvBorderWidth{0})
        .Property("BorderSides", &TZvBevel::BorderSides, &TZvBevel::SetBorderSides)
        .Default(AllSides)
        .Property("BorderWidth", &TZvBevel::BorderWidth, &TZvBevel::SetBorderWidth)
        .Default(TZvBorderWidth{0})
        .Property("EdgeStyle", &TZvBevel::EdgeStyle, &TZvBevel::SetEdgeStyle)
        .Default(etEtched)
        .Property("LightColor", &TZvBevel::Color, &TZvBevel::SetColor)
        .Index(1)
        .Type(TypeInfoTColor())
        .Default(clBtnHighlight)
        .Property("Mode", &TZvBevel::Mode, &TZvBevel::SetMode)
        .Default(bmCustom)
        .Property("ShadowColor", &TZvBevel::Color, &TZvBevel::SetColor)
        .Index(2)
        .Type(TypeInfoTColor())
        .Default(clBtnShadow)
        .Property("StandardStyle", &TZvBevel::StandardStyle, &TZvBevel::SetStandardStyle)
        .Default(lsSingleLowered)
        .Property("StyleInner", &TZvBevel::StyleInner, &TZvBevel::SetStyleInner)
        .Default(ZvGraphics::bvNone)
        .Property("StyleOuter", &TZvBevel::StyleOuter, &TZvBevel::SetStyleOuter)
        .Default(ZvGraphics::bvNone)
        .Property("WidthInner", &TZvBevel::WidthInner, &TZvBevel::SetWidthInner)
        .Default(TZvBevelWidth{1})
        .Property("WidthOuter", &TZvBevel::WidthOuter, &TZvBevel::SetWidthOuter)
        .Default(TZvBevelWidth{1});

bool IsFrameStyle(TZvBevelStyle style)
{
    return style == ZvGraphics::bvFrameLowered || style == ZvGraphics::bvFrameRaised;
}

// A frame style takes one pixel more than its width: width 2 gives 3. Without a style the width
// counts for nothing. The result must agree with what DrawBevelRing takes off the rectangle, or
// the client area and the painting drift apart.
Integer RingWidth(TZvBevelStyle style, Integer width)
{
    if (style == ZvGraphics::bvNone) return 0;
    return width + (IsFrameStyle(style) ? 1 : 0);
}

Cardinal EdgeOf(TZvEdgeStyle style)
{
    // Indexed by the enum's value without a check, so the entries must keep the order of
    // TZvEdgeStyle, and a new style needs its entry at the same place.
    static constexpr Cardinal edges[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                                         EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};
    return edges[style];
}

Cardinal SideFlags(TZvFrameSides sides)
{
    Cardinal flags = 0;
    if (sides.Contains(fsBottom)) flags |= BF_BOTTOM;
    if (sides.Contains(fsTop)) flags |= BF_TOP;
    if (sides.Contains(fsRight)) flags |= BF_RIGHT;
    if (sides.Contains(fsLeft)) flags |= BF_LEFT;
    return flags;
}

// Count one-pixel frames in color inward; a transparent bevel only skips their space.
void BorderFrames(TCanvas* canvas, TRect& r, Integer count, TColor color, bool transparent)
{
    for (Integer k = 0; k < count; ++k) {
        if (!transparent) FrameRectColor(canvas, r, color);
        // Shrinks in both cases, so a transparent bevel leaves the same inner rectangle as an
        // opaque one.
        InflateRect(r, -1, -1);
    }
}

}  // namespace

TZvBevel::TZvBevel(TPersistent* Owner) : TZvObject(Owner) {}

void TZvBevel::Change()
{
    // The insets are renewed before the notice, so that whoever reacts to it already gets the new
    // client rectangle.
    extent_ = GetExtent();
    // A shadow takes more room at the right and bottom than at the left and top. With WidthInner
    // 1, WidthOuter 3 and no inner border, the insets are 1 at the left and top and 4 at the right
    // and bottom.
    clientInset_ = (mode_ == bmCustom && styleOuter_ == ZvGraphics::bvShadow)
                       ? widthInner_ + widthOuter_ + borderInnerWidth_
                       : extent_;
    TZvObject::Change();
}

void TZvBevel::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvBevel*>(Source);
    if (!source) return TZvObject::Assign(Source);
    // The fields are copied directly, because the style setters alter each other's field and would
    // send a notice for every step. The single Change at the end covers them all.
    styleInner_ = source->styleInner_;
    styleOuter_ = source->styleOuter_;
    widthInner_ = source->widthInner_;
    widthOuter_ = source->widthOuter_;
    std::copy(std::begin(source->colors_), std::end(source->colors_), colors_);
    borderInnerWidth_ = source->borderInnerWidth_;
    borderWidth_ = source->borderWidth_;
    borderSides_ = source->borderSides_;
    edgeStyle_ = source->edgeStyle_;
    mode_ = source->mode_;
    standardStyle_ = source->standardStyle_;
    ownerDrawn_ = source->ownerDrawn_;
    Change();
}

AnsiString TZvBevel::GetPropText()
{
    // Cuts the two-letter prefix of the enum name, so bmCustom shows as {Custom}.
    return "{" + GetEnumName(TypeInfo<TZvBevelMode>(), mode_).substr(2) + "}";
}

Integer TZvBevel::GetExtent() const
{
    switch (mode_) {
    case bmCustom:
        // Testing one style is enough, because the setters keep bvShadow in both styles or in
        // neither.
        if (styleInner_ == ZvGraphics::bvShadow) return widthInner_ + borderInnerWidth_;
        // Border width 2, inner border 1, an outer frame style of width 1 and no inner style give
        // 2 + 1 + 2 + 0 = 5.
        return borderWidth_ + borderInnerWidth_ + RingWidth(styleOuter_, widthOuter_) +
               RingWidth(styleInner_, widthInner_);
    case bmStandard:
        return GetBorderStyleWidth(standardStyle_) + borderInnerWidth_;
    case bmEdge:
        // Two pixels are reserved on all four sides as soon as one side is chosen.
        return (borderSides_.Empty() ? 0 : 2) + borderInnerWidth_;
    default:
        return ownerDrawn_ ? 0 : borderInnerWidth_ + 2;
    }
}

void TZvBevel::GetClientRect(const TRect& Rect, TRect& Client) const
{
    Client = TRect{Rect.Left + extent_, Rect.Top + extent_, Rect.Right - clientInset_, Rect.Bottom - clientInset_};
}

void TZvBevel::SetStyleInner(TZvBevelStyle Value)
{
    // bvShadow spans both styles. The old value is tested first: leaving a shadow clears the other
    // style, and entering one sets both. From a shadow, setting bvFrameLowered here leaves the
    // outer style at bvNone.
    if (styleInner_ == ZvGraphics::bvShadow) styleOuter_ = ZvGraphics::bvNone;
    if (Value == ZvGraphics::bvShadow) styleOuter_ = ZvGraphics::bvShadow;
    styleInner_ = Value;
    Change();
}

void TZvBevel::SetStyleOuter(TZvBevelStyle Value)
{
    if (styleOuter_ == ZvGraphics::bvShadow) styleInner_ = ZvGraphics::bvNone;
    if (Value == ZvGraphics::bvShadow) styleInner_ = ZvGraphics::bvShadow;
    styleOuter_ = Value;
    Change();
}

void TZvBevel::SetMode(TZvBevelMode Value)
{
    mode_ = Value;
    // The flag is true just while Change runs and is reset on an exception too, so a failing
    // handler cannot leave it set.
    modeChanging_ = true;
    try {
        Change();
    } catch (...) {
        modeChanging_ = false;
        throw;
    }
    modeChanging_ = false;
}

void TZvBevel::SetStandardStyle(TZvBorderStyle Value)
{
    standardStyle_ = Value;
    // In the other modes this style affects neither the insets nor the painting, and SetMode
    // recalculates when bmStandard is chosen.
    if (mode_ == bmStandard) Change();
}

void TZvBevel::PaintCustom(TCanvas* canvas, TRect& r, bool transparent) const
{
    if (styleOuter_ == ZvGraphics::bvShadow) {
        DrawShadowFrame(canvas, r, LightColor(), transparent, widthInner_, widthOuter_, BorderColor(), ShadowColor());
        return;
    }
    // The order is outer ring, border, inner ring, each starting from the r left by the one
    // before. Transparency affects just the border; the rings are painted either way.
    DrawBevelRing(canvas, r, styleOuter_, widthOuter_, ShadowColor(), LightColor());
    BorderFrames(canvas, r, borderWidth_, BorderColor(), transparent);
    DrawBevelRing(canvas, r, styleInner_, widthInner_, ShadowColor(), LightColor());
}

void TZvBevel::PaintEdge(TCanvas* canvas, TRect& r, bool transparent) const
{
    if (borderSides_.Empty()) return;
    if (!transparent) {
        // The two-pixel ring first; the edges then cover it on their sides.
        canvas->SaveDC();
        // Cutting out the middle confines the fill to the ring, in whatever brush the canvas
        // holds. Without RestoreDC the clip would stay and the contents could not be painted.
        canvas->ExcludeClipRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
        canvas->FillRect(r);
        canvas->RestoreDC(-1);
    }
    const Cardinal sides = SideFlags(borderSides_);
    // DrawEdge gets a copy, and r is then reduced by hand: two pixels on the chosen sides, even
    // for edge styles that draw a single line.
    TRect edge = r;
    DrawEdge(canvas, edge, EdgeOf(edgeStyle_), sides);
    if (sides & BF_LEFT) r.Left += 2;
    if (sides & BF_TOP) r.Top += 2;
    if (sides & BF_RIGHT) r.Right -= 2;
    if (sides & BF_BOTTOM) r.Bottom -= 2;
}

void TZvBevel::PaintBevel(TCanvas* Canvas, const TRect& Rect, TRect& Inner, bool Transparent)
{
    Inner = Rect;
    // Covers the cases with nothing to paint, such as an owner-drawn bevel in the default branch;
    // Inner is then the whole Rect.
    if (extent_ == 0) return;
    switch (mode_) {
    case bmCustom:
        PaintCustom(Canvas, Inner, Transparent);
        break;
    case bmStandard:
        DrawBorderStyle(Canvas, Inner, standardStyle_);
        break;
    case bmEdge:
        PaintEdge(Canvas, Inner, Transparent);
        break;
    default:
        DrawBorderStyle(Canvas, Inner, lsLoweredExt);
        break;
    }
    // The inner border follows in every mode, inside whatever the mode has painted, and Inner ends
    // as the space left over.
    BorderFrames(Canvas, Inner, borderInnerWidth_, BorderColor(), Transparent);
}
