// GradientFill: the styles draw into an off-screen bitmap of the rectangle's size.

#include "instruments/PaintHelpers.h"

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Colour k of the gradient: ColorFrom plus k increments per channel.
struct TGradientColours {
    Integer From[3];
    Double Increment[3];
    // Drops the fraction instead of rounding: 9.7 gives 9 rather than 10.
    bool Truncate;

    // k may be fractional, as in Corners, and may exceed the painter's Steps, so each channel is
    // clamped to a byte before it is shifted into place.
    TColor At(Double k) const
    {
        TColor result = 0;
        for (int c = 0; c < 3; ++c) {
            const Double value = From[c] + k * Increment[c];
            const Int64 channel = Truncate ? static_cast<Int64>(value) : Round(value);
            result |= static_cast<TColor>(std::clamp<Int64>(channel, 0, 255)) << (8 * c);
        }
        return result;
    }
};

// Draws one style in bitmap coordinates starting at 0,0. Steps must be at least 1, since several
// styles divide by it. The canvas is borrowed from the bitmap, which must outlive the painter.
struct TGradientPainter {
    TCanvas* Canvas;
    Integer W, H;
    Integer Steps;
    TGradientColours Colours;

    void Fill(const TRect& R, TColor Color)
    {
        Canvas->Brush()->SetColor(Color);
        Canvas->FillRect(R);
    }
    void Row(Integer Y, TColor Color) { Fill({0, Y, W, Y + 1}, Color); }
    void Column(Integer X, TColor Color) { Fill({X, 0, X + 1, H}, Color); }
    void Line(TPoint A, TPoint B, TColor Color)
    {
        Canvas->Pen()->SetColor(Color);
        Canvas->MoveTo(A.X, A.Y);
        Canvas->LineTo(B.X, B.Y);
    }

    // Bands from the top (or the left), ColorFrom first.
    void Bands(bool Vertical)
    {
        const Integer side = Vertical ? W : H;
        // No more steps than pixels, so that a band is at least one pixel wide and the division
        // below is never by zero.
        Integer steps = std::min(Steps, side);
        const Integer band = side / steps;
        // Counted again from the whole band width: a side of 103 with 40 steps gives bands of 2
        // and 51 steps, where 40 bands would end at 80.
        steps = std::max(1, side / band);
        // The band at k = steps covers the remainder of the division; what lies beyond the bitmap
        // is clipped.
        for (Integer k = 0; k <= steps; ++k) {
            const TRect r = Vertical ? TRect{k * band, 0, (k + 1) * band, H} : TRect{0, k * band, W, (k + 1) * band};
            Fill(r, Colours.At(k));
        }
    }
    // ColorFrom on the base line, growing outwards on both sides.
    void Mirrored(bool Vertical, Integer Base, Integer Count)
    {
        const auto line = [&](Integer at, TColor color) { Vertical ? Column(at, color) : Row(at, color); };
        line(Base, Colours.At(0));
        for (Integer k = 1; k <= Count; ++k) {
            line(Base + k, Colours.At(k));
            // The near side can run out first: with a height of 300, gsHorizontal3 has its base at
            // 100 and counts to 201, so lines above the base end at k = 100.
            if (Base - k >= 0) line(Base - k, Colours.At(k));
        }
    }
    void Ellipses(Double Fx, Double Fy, TPoint Centre, TColor ColorTo)
    {
        Fill({0, 0, W, H}, ColorTo);
        // From the outside in, so that each smaller ellipse covers the middle of the one before
        // and leaves a ring of its colour. Fx and Fy are the growth of the half axes per step.
        for (Integer k = Steps; k >= 1; --k) {
            const TColor color = Colours.At(k);
            const Integer rx = static_cast<Integer>(Round(k * Fx));
            const Integer ry = static_cast<Integer>(Round(k * Fy));
            Canvas->Pen()->SetColor(color);
            Canvas->Brush()->SetColor(color);
            Canvas->Ellipse(Centre.X - rx, Centre.Y - ry, Centre.X + rx, Centre.Y + ry);
        }
    }
    void Rectangles(TColor ColorTo)
    {
        Fill({0, 0, W, H}, ColorTo);  // the outermost step may leave an odd edge uncovered
        const TPoint c{W / 2, H / 2};
        // Again the largest first, each later one painted over it.
        for (Integer k = Steps; k >= 0; --k) {
            // The cast makes the whole product floating point, so small sizes do not lose their
            // fractions to integer division.
            const Integer hx = static_cast<Integer>(Round(static_cast<Double>(k) * W / Steps / 2));
            const Integer hy = static_cast<Integer>(Round(static_cast<Double>(k) * H / Steps / 2));
            Fill({c.X - hx, c.Y - hy, c.X + hx, c.Y + hy}, Colours.At(k));
        }
    }
    void Diamonds(Integer MinSteps, Double Divisor, TColor ColorTo)
    {
        Fill({0, 0, W, H}, ColorTo);
        // Only outlines are drawn, so the steps must be as dense as the pixels: for gsDiamond1
        // with a width of 200 and Steps 50, steps becomes 100 and fx 1, one pixel per outline.
        const Integer steps = std::max(Steps, MinSteps);
        const Double fx = W / static_cast<Double>(steps) / Divisor;
        const Double fy = H / static_cast<Double>(steps) / Divisor;
        const TPoint c{W / 2, H / 2};
        for (Integer k = steps; k >= 1; --k) {
            const Integer rx = static_cast<Integer>(Round(k * fx));
            const Integer ry = static_cast<Integer>(Round(k * fy));
            // The first point is repeated because Polyline does not close the figure.
            const TPoint outline[] = {{c.X, c.Y - ry}, {c.X + rx, c.Y}, {c.X, c.Y + ry}, {c.X - rx, c.Y}, {c.X, c.Y - ry}};
            Canvas->Pen()->SetColor(Colours.At(k));
            Canvas->Polyline(outline);
        }
        // The loop ends at k = 1, which leaves the centre itself to be set.
        Canvas->SetPixels(c.X, c.Y, Colours.At(0));
    }
    // Diagonal lines across two opposite corners; Mirror puts the first corner at the top right.
    void Corners(bool Mirror)
    {
        // With the longer side as the count, line ends move by about one pixel per step along it
        // and by less along the shorter side.
        const Integer steps = std::max(W, H);
        Fill({0, 0, W, H}, Colours.At(steps / 2.0));  // where both families of lines meet; covers the lines' ends
        const auto mx = [&](Integer x) { return Mirror ? W - x : x; };
        for (Integer k = 0; k <= steps; ++k) {
            const Integer x = static_cast<Integer>(Round(static_cast<Double>(k) * W / steps));
            const Integer y = static_cast<Integer>(Round(static_cast<Double>(k) * H / steps));
            // The first lines spread from the top corner and the second from the opposite one,
            // with colour indexes that meet in the middle. For 200 by 100 and k = 100 they run
            // from (0,50) to (100,0) with index 50, and from (200,50) to (100,100) with index 150.
            Line({mx(0), y}, {mx(x), 0}, Colours.At(k / 2.0));
            Line({mx(W), H - y}, {mx(W - x), H}, Colours.At(steps - k / 2.0));
        }
    }
};

// Counts from the low byte, the same order in which At puts the channels together.
Integer Channel(TColor Color, int Index)
{
    return (Color >> (8 * Index)) & 0xFF;
}

void PaintStyle(TGradientPainter& P, TGradientStyle Style, TColor To)
{
    switch (Style) {
        case gsHorizontal1: P.Bands(false); break;
        case gsVertical1: P.Bands(true); break;
        case gsHorizontal2: P.Mirrored(false, P.H / 2, P.H / 2); break;
        case gsVertical2: P.Mirrored(true, P.W / 2, P.W / 2); break;
        // The base is at one third, so the count of about two thirds reaches the far edge.
        case gsHorizontal3: P.Mirrored(false, P.H / 3, static_cast<Integer>(Round(P.H * 0.67))); break;
        case gsVertical3: P.Mirrored(true, P.W / 3, static_cast<Integer>(Round(P.W * 0.67))); break;
        // The half axes end at half the size, so the largest ellipse touches the edges. The
        // conversion to Double keeps the factor from becoming 0 when there are more steps than
        // pixels.
        case gsElliptic1: P.Ellipses(P.W / Double(P.Steps) / 2, P.H / Double(P.Steps) / 2, {P.W / 2, P.H / 2}, To); break;
        case gsElliptic2:
            // Reaches past the edges but just short of the corners, which keep the ColorTo fill.
            P.Ellipses(P.W / Double(P.Steps) * 0.695, P.H / Double(P.Steps) * 0.695, {P.W / 2, P.H / 2}, To);
            break;
        case gsElliptic3:
            P.Ellipses(P.W / Double(P.Steps) * 0.82, P.H / Double(P.Steps) * 0.82,
                       {P.W / 2 + 1 - P.W / 4, P.H / 2 + 1 - P.H / 4}, To);
            break;
        case gsRectangle: P.Rectangles(To); break;
        case gsDiamond1: P.Diamonds(std::max(P.W, P.H) / 2, 2, To); break;
        // With divisor 1 the largest diamond is twice as wide and high as the bitmap, so its sides
        // pass through the corners.
        case gsDiamond2: P.Diamonds(std::max(P.W, P.H), 1, To); break;
        case gsTopLeft: P.Corners(false); break;
        case gsTopRight: P.Corners(true); break;
    }
}

}  // namespace

void GradientFill(TCanvas* Canvas, const TRect& Rect, TColor ColorFrom, TGradientStyle Style, TColor ColorTo)
{
    if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
    // System colours are resolved first, because the channels are read straight from the bits.
    const TColor from = ColorToRGB(ColorFrom);
    const TColor to = ColorToRGB(ColorTo);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Rect.Width(), Rect.Height());
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    if (from == to) {
        canvas->Brush()->SetColor(from);
        canvas->FillRect({0, 0, Rect.Width(), Rect.Height()});
    } else {
        TGradientPainter painter{canvas, Rect.Width(), Rect.Height(), 1, {}};
        // The largest channel difference sets the count, so no channel changes by more than one
        // per step: from (10,20,30) to (110,20,230) there are 200 steps with increments 0.5, 0 and
        // 1.
        for (int c = 0; c < 3; ++c) painter.Steps = std::max(painter.Steps, std::abs(Channel(to, c) - Channel(from, c)));
        painter.Colours.Truncate = Style == gsHorizontal1 || Style == gsVertical1;
        for (int c = 0; c < 3; ++c) {
            painter.Colours.From[c] = Channel(from, c);
            painter.Colours.Increment[c] = static_cast<Double>(Channel(to, c) - Channel(from, c)) / painter.Steps;
        }
        PaintStyle(painter, Style, to);
    }
    // Sizes are equal, so nothing is scaled. Going through the bitmap also keeps shapes that
    // overrun it from painting outside Rect.
    Canvas->StretchDraw(Rect, bitmap.get());
}
