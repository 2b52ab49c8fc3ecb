/*
 * Paints a bevel from the outside in and works out the rectangle left for the content. Paint fills
 * the area, lets PaintFrames draw the shaded rings, then adds the gradient and the outlines, while
 * a working rectangle shrinks with each layer. Property changes, including those inside the two
 * owned parts, meet in Changed, which refreshes the cached total before the owner is told. Paint
 * relies on that total for the gradient area.
 */
#include "instruments/InsBevel.h"

#include "instruments/PaintHelpers.h"
#include "platform/graphics/ColorTypeInfo.h"

namespace {

// Each Default repeats the initial value of its field in the class, so the two have to be changed
// together.
const TPublished<TInsSBevel> published =
    TPublished<TInsSBevel>()
        .Property("Offset", &TInsSBevel::Offset, &TInsSBevel::SetOffset)
        .Property("Style", &TInsSBevel::Style, &TInsSBevel::SetStyle)
        .Default(bsRaised)
        .Property("Spacing", &TInsSBevel::Spacing, &TInsSBevel::SetSpacing)
        .Default(5)
        .Property("BevelLine", &TInsSBevel::BevelLine, &TInsSBevel::SetBevelLine)
        .Default(blNone)
        .Property("Width", &TInsSBevel::Width, &TInsSBevel::SetWidth)
        .Default(2)
        .Property("Color", &TInsSBevel::Color, &TInsSBevel::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("ColorShadowFrom", &TInsSBevel::ColorShadowFrom, &TInsSBevel::SetColorShadowFrom)
        .Type(TypeInfoTColor())
        .Default(clBtnShadow)
        .Property("ColorShadowTo", &TInsSBevel::ColorShadowTo, &TInsSBevel::SetColorShadowTo)
        .Type(TypeInfoTColor())
        .Default(clBtnShadow)
        .Property("ColorHighLightFrom", &TInsSBevel::ColorHighLightFrom, &TInsSBevel::SetColorHighLightFrom)
        .Type(TypeInfoTColor())
        .Default(clBtnHighlight)
        .Property("ColorHighLightTo", &TInsSBevel::ColorHighLightTo, &TInsSBevel::SetColorHighLightTo)
        .Type(TypeInfoTColor())
        .Default(clBtnHighlight)
        .Property("PenColor", &TInsSBevel::PenColor, &TInsSBevel::SetPenColor)
        .Type(TypeInfoTColor())
        .Default(clBlack)
        .Property("SurfaceGrad", &TInsSBevel::SurfaceGrad, &TInsSBevel::SetSurfaceGrad);

bool HasOuter(TBevelLine Line)
{
    return Line == blOuter || Line == blBoth;
}

bool HasInner(TBevelLine Line)
{
    return Line == blInner || Line == blBoth;
}

void FillEdge(TCanvas* Canvas, const TRect& R, TColor Color)
{
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(R);
}

}  // namespace

TInsSBevel::TInsSBevel() : offset_(std::make_unique<TInsOffset>()), surfaceGrad_(std::make_unique<TInsGradSettings>())
{
    // The parts report to the bevel, so a change inside the offset or the gradient reaches the
    // bevel's own OnChange.
    offset_->OnChange = TNotifyEvent(this, &TInsSBevel::PartChanged);
    surfaceGrad_->OnChange = TNotifyEvent(this, &TInsSBevel::PartChanged);
    // Nothing has called Changed yet, so the total is set here: 5 + 2 = 7. The line starts as
    // blNone and adds nothing.
    total_ = spacing_ + width_;
}

TInsSBevel::~TInsSBevel() = default;

void TInsSBevel::SetWidth(Integer Value)
{
    if (Value >= 0) Update(width_, Value);
}

void TInsSBevel::Changed()
{
    // Must come before the inherited call, whose OnChange handler may read Total. Spacing 1, Width
    // 1 and blInner give 3.
    total_ = spacing_ + width_ + (bevelLine_ == blBoth ? 2 : bevelLine_ == blNone ? 0 : 1);
    TInsPersistent::Changed();
}

void TInsSBevel::AssignTo(TPersistent* Dest)
{
    auto& target = Target<TInsSBevel>(Dest);
    // Assigning a part already fires the target's Changed through PartChanged, while the plain
    // fields below still hold their old values. Only the final Changed reports the complete copy.
    target.offset_->Assign(offset_.get());
    target.surfaceGrad_->Assign(surfaceGrad_.get());
    target.style_ = style_;
    target.spacing_ = spacing_;
    target.bevelLine_ = bevelLine_;
    target.width_ = width_;
    target.color_ = color_;
    target.shadowFrom_ = shadowFrom_;
    target.shadowTo_ = shadowTo_;
    target.highlightFrom_ = highlightFrom_;
    target.highlightTo_ = highlightTo_;
    target.penColor_ = penColor_;
    target.Changed();
}

void TInsSBevel::PaintFrames(TCanvas* Canvas, TRect& Work) const
{
    // A raised bevel has highlight colours at the top left and shadow colours at the bottom right.
    // A lowered one swaps the sides and also runs each blend from To to From.
    const bool raised = style_ == bsRaised;
    for (Integer i = 1; i <= width_; ++i) {
        const TColor topLeft = raised ? BlendColor(highlightFrom_, highlightTo_, width_, i)
                                      : BlendColor(shadowTo_, shadowFrom_, width_, i);
        const TColor bottomRight = raised ? BlendColor(shadowFrom_, shadowTo_, width_, i)
                                          : BlendColor(highlightTo_, highlightFrom_, width_, i);
        const TRect& r = Work;
        // An area too small for all the rings skips the filling but still shrinks, so Work always
        // ends up moved in by width_ steps.
        if (r.Width() > 0 && r.Height() > 0) {
            FillEdge(Canvas, {r.Left, r.Top, r.Right, r.Top + 1}, topLeft);
            FillEdge(Canvas, {r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft);
            // Painted after the top and left edges, so the shared corner pixels at bottom left and
            // top right take the bottomRight colour.
            FillEdge(Canvas, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
            FillEdge(Canvas, {r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
        }
        Work = ShrinkRect(Work, 1);
    }
}

void TInsSBevel::Paint(TCanvas* Canvas, TRect& Rect)
{
    const TRect r0 = Rect;
    TRect work = HasOuter(bevelLine_) ? ShrinkRect(r0, 1) : r0;
    // Frames and outlines without the spacing: with Width 2, Spacing 5 and blBoth the total is 9,
    // so the gradient starts 4 in, just inside the inner outline at 3.
    const TRect gradientArea = ShrinkRect(r0, total_ - spacing_);
    if (r0.Width() > 0 && r0.Height() > 0) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Pen()->SetWidth(1);
        Canvas->Pen()->SetColor(color_);
        FillEdge(Canvas, r0, color_);
        FillEdge(Canvas, work, color_);
        PaintFrames(Canvas, work);
        if (surfaceGrad_->Visible()) {
            GradientFill(Canvas, gradientArea, surfaceGrad_->ColorFrom(), surfaceGrad_->Style(), surfaceGrad_->ColorTo());
        }
        Canvas->Pen()->SetColor(penColor_);
        // With a clear brush Rectangle draws the outline alone; a solid one would cover the
        // gradient and the frames.
        Canvas->Brush()->SetStyle(bsClear);
        if (HasInner(bevelLine_)) Canvas->Rectangle(work);
        if (HasOuter(bevelLine_)) Canvas->Rectangle(r0);
        Canvas->Brush()->SetStyle(bsSolid);
    } else {
        // Nothing is painted in an empty area, but the frame width is still taken off, so the
        // returned rectangle follows the same arithmetic in both branches.
        work = ShrinkRect(work, width_);
    }
    if (HasInner(bevelLine_)) work = ShrinkRect(work, 1);
    // The offset comes last, on top of the insets that Total counts; it is not part of Total
    // itself.
    Rect = offset_->ApplyOffset(ShrinkRect(work, spacing_));
}
