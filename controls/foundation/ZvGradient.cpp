/*
 * Turns colour settings into a list of colour steps and paints such a list as bands or nested
 * shapes. TZvGradient derives its steps from either two colours or a stop list, and its Change
 * override rebuilds them before listeners are told. FillGradient is independent of the class: it
 * takes any step list, picks the target (bitmap, clipped canvas or plain canvas) and leaves the
 * shapes to PaintSteps. The steps are derived data, so code that writes the fields directly must
 * end in a change notification.
 */
#include "controls/foundation/ZvGradient.h"

#include "platform/classes/ClassesConsts.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <array>

namespace {

const TPublished<TZvGradient> published =
    TPublished<TZvGradient>()
        .Property("ColorCount", &TZvGradient::ColorCount, &TZvGradient::SetColorCount)
        .Default(TZvColorCount{16})
        .Property("Color", &TZvGradient::Color, &TZvGradient::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBlue)
        .Property("EndColor", &TZvGradient::EndColor, &TZvGradient::SetEndColor)
        .Type(TypeInfoTColor())
        .Default(clBlack)
        .Property("PaletteRealize", &TZvGradient::PaletteRealize, &TZvGradient::SetPaletteRealize)
        .Default(false)
        .Property("Style", &TZvGradient::Style, &TZvGradient::SetStyle)
        .Default(gstVertical)
        .Property("TwoColors", &TZvGradient::TwoColors, &TZvGradient::SetTwoColors)
        .Default(true);

// ColorList is a list, so it gets its own reader instead of a TPublished entry. The constant
// exists only so that the registration runs during static initialisation.
const int definedColorList = [] {
    DefineFormProperty(ClassOf<TZvGradient>(), "ColorList", [](TObject* instance, const TFormValue& value) {
        if (value.Kind != TFormValueKind::List) throw EReadError(rtlconsts::SInvalidPropertyValue);
        // The stops are collected first, so a bad item raises before the gradient is touched.
        TZvColorSteps stops;
        for (const TFormValue& item : value.Items) {
            if (item.Kind != TFormValueKind::Integer) throw EReadError(rtlconsts::SInvalidPropertyValue);
            stops.push_back(static_cast<TColor>(item.Integer));
        }
        static_cast<TZvGradient*>(instance)->SetColorList(stops);
    });
    return 0;
}();

// The rectangle the shapes grow from, relative to the painting area.
TRect Anchor(TZvGradientStyle style, Integer w, Integer h)
{
    switch (style) {
    case gstSquare:
    case gstElliptic:
        // An empty rectangle at the centre; PaintStep moves outwards from this point in both
        // directions.
        return {w / 2, h / 2, w / 2, h / 2};
    case gstTopLeft:
    case gstTopLeftDiagonal:
        return {0, 0, 1, 1};
    case gstTopRight:
        // Top and Bottom are swapped on purpose: Top is the edge PaintStep moves down, while
        // Bottom stays at 0. The bottom left corner does the same with Left and Right.
        return {w, 1, w + 1, 0};
    case gstBottomLeft:
        return {1, h, 0, h + 1};
    case gstBottomRight:
        return {w, h, w + 1, h + 1};
    case gstTopRightDiagonal:
        return {w, 0, w + 1, 0};
    default:
        return {0, 0, w, h};
    }
}

// Puts the edges in ascending order, which the anchors with swapped edges need before they are
// drawn.
TRect Normalized(Integer x1, Integer y1, Integer x2, Integer y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The shape of step n - 1 (of count steps) in the styles painted from the outside in.
void PaintStep(TCanvas* canvas, TZvGradientStyle style, const TRect& a, Integer w, Integer h, Integer n,
               Integer count)
{
    // n runs from 1 to count, so the last step reaches the full w and h. With w = 100 and count =
    // 16, step 8 gives dx = 50.
    const Integer dx = MulDiv(n, w, count), dy = MulDiv(n, h, count);
    switch (style) {
    case gstVertical:
        // Each band starts where the previous one ends, so no gap opens: with h = 100 and count =
        // 4, n = 2 covers 25 to 50.
        return canvas->FillRect(TRect{a.Left, a.Top + MulDiv(n - 1, h, count), a.Right, a.Top + dy});
    case gstSquare:
        // Halving loses a pixel on odd sizes: w = 101 gives 50 + 50 = 100. The extra 2 takes the
        // last square to 102, past the right edge.
        return canvas->Rectangle(a.Left - dx / 2, a.Top - dy / 2, a.Left + dx / 2 + 2, a.Top + dy / 2 + 2);
    case gstElliptic: {
        // An ellipse through the corners of the area needs half axes of about 0.707 times its
        // size. Dividing by 1.4 gives about 0.714, so the last ellipse covers the corners too.
        const auto rh = static_cast<Integer>(Round(MulDiv(n, w + 1, count) / 1.4));
        const auto rv = static_cast<Integer>(Round(MulDiv(n, h + 1, count) / 1.4));
        return canvas->Ellipse(a.Left - rh, a.Top - rv, a.Left + rh, a.Top + rv);
    }
    case gstTopLeft:
        return canvas->Rectangle(Normalized(a.Left, a.Top, a.Right + dx, a.Bottom + dy));
    case gstTopRight:
        return canvas->Rectangle(Normalized(a.Left - dx, a.Top + dy, a.Right, a.Bottom));
    case gstBottomLeft:
        return canvas->Rectangle(Normalized(a.Left + dx, a.Top - dy, a.Right, a.Bottom));
    case gstBottomRight:
        return canvas->Rectangle(Normalized(a.Left - dx, a.Top - dy, a.Right, a.Bottom));
    case gstTopLeftDiagonal: {
        // The legs are twice the step size so that the long side of the last triangle reaches the
        // opposite corner: for 100 by 100, the line from (200, 0) to about (0, 200) passes (100,
        // 100).
        const std::array<TPoint, 3> corners{{{a.Left, a.Top}, {a.Left + 2 * dx, a.Top}, {a.Left, a.Bottom + 2 * dy}}};
        return canvas->Polygon(corners);
    }
    case gstTopRightDiagonal: {
        const std::array<TPoint, 3> corners{
            {{a.Right, a.Top}, {a.Right - 2 * dx, a.Top}, {a.Right, a.Bottom + 2 * dy}}};
        return canvas->Polygon(corners);
    }
    default:
        return;
    }
}

void PaintSteps(TCanvas* canvas, const TPoint& origin, Integer w, Integer h, TZvGradientStyle style,
                const TZvColorSteps& steps)
{
    canvas->Brush()->SetStyle(bsSolid);
    // Without a pen the shapes get no outline, which would otherwise show as a line between steps.
    canvas->Pen()->SetStyle(psClear);
    TRect a = Anchor(style, w, h);
    a = {a.Left + origin.X, a.Top + origin.Y, a.Right + origin.X, a.Bottom + origin.Y};
    const auto count = static_cast<Integer>(steps.size());
    // Horizontal bands do not overlap, so they are painted left to right here and never reach
    // PaintStep.
    if (style == gstHorizontal) {
        for (Integer k = 0; k < count; ++k) {
            canvas->Brush()->SetColor(steps[k]);
            canvas->FillRect(TRect{a.Left + MulDiv(k, w, count), a.Top, a.Left + MulDiv(k + 1, w, count), a.Bottom});
        }
        return;
    }
    // The largest shape goes first and each smaller one covers its inner part, leaving step 0 at
    // the anchor. In ascending order the last shape would hide the others.
    for (Integer k = count - 1; k >= 0; --k) {
        canvas->Brush()->SetColor(steps[k]);
        PaintStep(canvas, style, a, w, h, k + 1, count);
    }
}

// Selects a clip region for its lifetime and removes it at the end.
class TClipScope {
public:
    TClipScope(TCanvas* canvas, const TRect& rect) : canvas_(canvas)
    {
        const TRegion region(rect);
        canvas_->SelectClipRgn(&region);
    }
    ~TClipScope() { canvas_->SelectClipRgn(nullptr); }
    // A copy would remove the clip region in its own destructor while the first object still needs
    // it.
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    TCanvas* canvas_;
};

}  // namespace

void GradientSteps(TColor Color1, TColor Color2, Integer Count, bool Clear, TZvColorSteps* List)
{
    if (!List || Count <= 0) return;
    if (Clear) List->clear();
    // Dividing by Count - 1 makes the last step Color2 itself. Without Clear, Count = 3 appends
    // two steps: the midpoint and Color2.
    for (Integer k = Clear ? 0 : 1; k < Count; ++k)
        List->push_back(InterpolateColor(Color1, Color2, k, Count - 1, TColorRounding::HalfAway));
}

void FillGradient(TCanvas* Canvas, const TRect& Rect, TZvGradientStyle Style, Cardinal ClipOffset, Cardinal Flags,
                  Cardinal /*Palette*/, const TZvColorSteps* Steps)
{
    const Integer w = Rect.Width(), h = Rect.Height();
    if (!Steps || Steps->empty() || w <= 0 || h <= 0) return;
    // This flag is tested first, so gfClip and ClipOffset have no effect together with it. The
    // bitmap's own bounds cut off shapes that overrun.
    if (Flags & gfOffscreen) {
        TBitmap buffer;
        buffer.SetSize(w, h);
        PaintSteps(buffer.Canvas(), TPoint{0, 0}, w, h, Style, *Steps);
        Canvas->Draw(Rect.Left, Rect.Top, &buffer);
        return;
    }
    // Without gfClip the ellipses and diagonal triangles extend beyond Rect, so the caller has to
    // allow for that.
    if (!(Flags & gfClip)) return PaintSteps(Canvas, Rect.TopLeft(), w, h, Style, *Steps);
    // 0x00030005 gives x = 5 and y = 3. Only the clip rectangle moves; the gradient is still
    // painted at Rect.
    const Integer x = static_cast<Integer>(ClipOffset & 0xFFFF), y = static_cast<Integer>(ClipOffset >> 16);
    const TClipScope clip(Canvas, TRect{Rect.Left + x, Rect.Top + y, Rect.Right + x, Rect.Bottom + y});
    PaintSteps(Canvas, Rect.TopLeft(), w, h, Style, *Steps);
}

TZvGradient::TZvGradient(TPersistent* Owner) : TZvObject(Owner)
{
    // Builds the steps for the default settings, so Steps is filled before the first change.
    BuildSteps();
}

void TZvGradient::Change()
{
    BuildSteps();
    TZvObject::Change();
}

void TZvGradient::BuildSteps()
{
    // Cleared here because a stop list with fewer than two entries adds nothing; FillGradient
    // paints nothing for an empty list.
    steps_.clear();
    if (twoColors_) return GradientSteps(color_, endColor_, colorCount_, true, &steps_);
    BuildStopSteps();
}

void TZvGradient::BuildStopSteps()
{
    const auto m = static_cast<Integer>(stops_.size());
    if (m < 2) return;
    const auto& s = stops_;
    // The first segment includes both its ends; later ones append without their first colour, so a
    // shared stop appears once. Three plain stops with colorCount_ = 16 get 16 / 3 = 5 steps each,
    // giving 5 + 4 = 9 in total.
    GradientSteps(s[0], s[1], s[1] == StopMarker ? 2 : colorCount_ / m, true, &steps_);
    const auto n = static_cast<Integer>(std::count_if(s.begin(), s.end(), [](TColor c) { return c != StopMarker; }));
    for (Integer i = 1; i <= m - 2;) {
        if (s[i + 1] == StopMarker) {
            // Two steps without Clear append only the stop after the marker, so the colour jumps
            // instead of blending. The bounds test covers a marker at the end of the list.
            if (i + 2 < m) GradientSteps(s[i + 1], s[i + 2], 2, false, &steps_);
            i += 2;
        } else {
            // n is at least 1 here, since s[i + 1] is itself a colour and was counted.
            GradientSteps(s[i], s[i + 1], colorCount_ / n, false, &steps_);
            i += 1;
        }
    }
}

void TZvGradient::Assign(TPersistent* Source)
{
    auto* gradient = dynamic_cast<TZvGradient*>(Source);
    if (!gradient) return TZvObject::Assign(Source);
    BeginUpdate();
    colorCount_ = gradient->colorCount_;
    color_ = gradient->color_;
    style_ = gradient->style_;
    endColor_ = gradient->endColor_;
    paletteRealize_ = gradient->paletteRealize_;
    twoColors_ = gradient->twoColors_;
    // steps_ is not copied, because BuildSteps derives it from the fields above.
    stops_ = gradient->stops_;
    EndUpdate(true);
}

AnsiString TZvGradient::GetPropText()
{
    // Cuts the three-letter prefix of the enumeration name, so gstVertical reads Vertical.
    return GetEnumName(TypeInfo<TZvGradientStyle>(), style_).substr(3) + ", Col: " + IntToStr(colorCount_) +
           (twoColors_ ? ", 2 col mode" : ", mult. col mode");
}

void TZvGradient::SetColorList(const TZvColorSteps& Value)
{
    BeginUpdate();
    stops_ = Value;
    EndUpdate(true);
}

void TZvGradient::SetColorCount(TZvColorCount Value)
{
    ChangeField(colorCount_, Value);
}

void TZvGradient::SetColor(TColor Value)
{
    ChangeField(color_, Value);
}

void TZvGradient::SetEndColor(TColor Value)
{
    ChangeField(endColor_, Value);
}

void TZvGradient::SetPaletteRealize(bool Value)
{
    ChangeField(paletteRealize_, Value);
}

void TZvGradient::SetStyle(TZvGradientStyle Value)
{
    ChangeField(style_, Value);
}

void TZvGradient::SetTwoColors(bool Value)
{
    // Switching the mode leaves both the colour pair and the stop list stored, so switching back
    // brings the earlier gradient back.
    ChangeField(twoColors_, Value);
}
