/*
 * Paints menu surfaces from solid rectangles and one-pixel strips. GradientFillPart is the base:
 * the box, mirror and edge routines split their area and hand each piece to it, and DrawBackground
 * uses it beneath a picture. A colour of clNone travels through these calls as the sign to leave
 * something out. The gradient and box routines leave the brush changed, so a caller has to set its
 * own before drawing on.
 */
#include "controls/styled/StyMenuUtil.h"

TRect CenterRect(const TRect& R, Integer W, Integer H)
{
    // Left and top are derived from right and bottom, so the size is exact even when the halves
    // are cut: for R from 0 to 10 and W = 5, right is 15 / 2 = 7 and left is 2.
    const Integer right = (R.Left + R.Right + W) / 2, bottom = (R.Top + R.Bottom + H) / 2;
    return Rect(right - W, bottom - H, right, bottom);
}

void GradientFillPart(TCanvas* Canvas, TColor From, TColor To, TGradientDirection Direction, const TRect& Area,
                      const TRect& Clip)
{
    Canvas->Brush()->SetStyle(bsSolid);
    if (From == clNone) return;
    TRect visible;
    if (!IntersectRect(visible, Area, Clip)) return;
    if (To == clNone || ColorToRGB(To) == ColorToRGB(From)) {
        Canvas->Brush()->SetColor(From);
        Canvas->FillRect(visible);
        return;
    }
    const bool vertical = Direction == gdVertical;
    const Integer length = std::max(1, vertical ? Area.Height() : Area.Width());
    const Integer first = vertical ? visible.Top : visible.Left, last = vertical ? visible.Bottom : visible.Right;
    for (Integer p = first; p < last; ++p) {
        // Counted from the start of Area and not of the visible part. With Area 0 to 100 and Clip
        // 40 to 60 the strips take steps 40 to 59 of 100, which is what lets neighbours join up.
        const Integer i = p - (vertical ? Area.Top : Area.Left);
        Canvas->Brush()->SetColor(InterpolateColor(From, To, i, length, TColorRounding::Truncate));
        Canvas->FillRect(vertical ? Rect(visible.Left, p, visible.Right, p + 1) : Rect(p, visible.Top, p + 1, visible.Bottom));
    }
}

void DrawGradientBox(TCanvas* Canvas, const TRect& Rect, TColor From, TColor To, TGradientDirection Direction,
                     TColor Border, bool Fill)
{
    if (Fill) GradientFillPart(Canvas, From, To, Direction, Rect, Rect);
    if (Border == clNone) return;
    Canvas->Brush()->SetColor(Border);
    Canvas->FrameRect(Rect);
}

void DrawMirrorBox(TCanvas* Canvas, const TRect& Rect, TColor From, TColor To, TColor Mirror, TColor MirrorTo,
                   TGradientDirection Direction, TColor Border)
{
    if (Mirror == clNone) return DrawGradientBox(Canvas, Rect, From, To, Direction, Border);
    // An odd height gives the extra row to the lower half: 21 rows split into 10 and 11.
    const Integer middle = Rect.Top + Rect.Height() / 2;
    const TRect upper = ::Rect(Rect.Left, Rect.Top, Rect.Right, middle);
    const TRect lower = ::Rect(Rect.Left, middle, Rect.Right, Rect.Bottom);
    GradientFillPart(Canvas, From, To, Direction, upper, upper);
    GradientFillPart(Canvas, Mirror, MirrorTo, Direction, lower, lower);
    // The frame comes last and runs around the whole box, so the two fills cannot cover it.
    DrawGradientBox(Canvas, Rect, clNone, clNone, Direction, Border, false);
}

void DrawEdgeGradient(TCanvas* Canvas, TRect Band, Integer Margin, Integer GradientWidth, TGradientType Type,
                      TGradientDirection Direction, TColor ColorTo, TColor Color)
{
    if (ColorTo == clNone) ColorTo = Color;
    const bool horizontal = Direction == gdHorizontal;
    Integer& start = horizontal ? Band.Left : Band.Top;
    Integer& end = horizontal ? Band.Right : Band.Bottom;
    start += Margin;
    end -= Margin;
    const Integer length = end - start;
    if (length <= 0) return;
    // For gtBoth, g covers both tips together. A length of 100 with width 10 gives g = 20, so tips
    // of 10 and a middle of 80; at length 15, g is cut to 15, which leaves tips of 7 and a middle
    // of 1.
    Integer g = Type == gtBoth ? 2 * GradientWidth : GradientWidth;
    g = std::max(0, std::min(g, length));
    // A piece of the band from A to B (along it) in a solid colour or a gradient.
    auto piece = [&](Integer A, Integer B, TColor From, TColor To) {
        const TRect r = horizontal ? Rect(A, Band.Top, B, Band.Bottom) : Rect(Band.Left, A, Band.Right, B);
        if (B > A) GradientFillPart(Canvas, From, To, Direction, r, r);
    };
    switch (Type) {
        case gtLeft:
            if (horizontal) {
                piece(start, start + g, Color, ColorTo);
                piece(start + g, end, ColorTo, ColorTo);
            } else {
                piece(start, end - g, ColorTo, ColorTo);
                piece(end - g, end, ColorTo, Color);
            }
            break;
        case gtRight:
            if (horizontal) {
                piece(start, end - g, ColorTo, ColorTo);
                piece(end - g, end, ColorTo, Color);
            } else {
                piece(start, start + g, Color, ColorTo);
                piece(start + g, end, ColorTo, ColorTo);
            }
            break;
        case gtBoth:
            piece(start, start + g / 2, ColorTo, Color);
            piece(start + g / 2, end - g / 2, Color, Color);
            piece(end - g / 2, end, Color, ColorTo);
            break;
    }
}

namespace {

void DrawPicture(TCanvas* Canvas, const TRect& Rect, TGraphic* Picture, bool Stretch)
{
    auto* bitmap = dynamic_cast<TBitmap*>(Picture);
    if (!bitmap) return Stretch ? Canvas->StretchDraw(Rect, Picture) : Canvas->Draw(Rect.Left, Rect.Top, Picture);
    const Integer w = bitmap->Width(), h = bitmap->Height();
    Canvas->TransparentBlt(Rect.Left, Rect.Top, Stretch ? Rect.Width() : w, Stretch ? Rect.Height() : h,
                           bitmap->Canvas(), 0, 0, w, h, bitmap->Canvas()->Pixels(0, h - 1));
}

}  // namespace

void DrawBackground(TCanvas* Canvas, const TRect& Rect, TBackground& Background, bool WithGradient)
{
    TRect r = Rect;
    InflateRect(r, -Background.MarginX(), -Background.MarginY());
    if (r.Width() <= 0 || r.Height() <= 0) return;
    TGraphic* picture = Background.HasImage() ? Background.Image()->Graphic() : nullptr;
    const TBackgroundPosition position = Background.Position();
    // A bitmap is drawn with a transparent colour, so the gradient can show through it and is
    // still painted; a tiled or stretched picture of another kind is taken to cover the area.
    const bool covering = picture && (position == bpTiled || position == bpStretched) && !dynamic_cast<TBitmap*>(picture);
    if (WithGradient && !covering)
        GradientFillPart(Canvas, Background.Color(), Background.ColorTo(), Background.GradientDirection(), r, r);
    if (!picture) return;
    const Integer pw = picture->Width(), ph = picture->Height(), W = r.Width(), H = r.Height();
    // The clip set next is undone by RestoreDC(-1), which returns to the latest saved state; a
    // return added between the two would leave the clip in force.
    Canvas->SaveDC();
    Canvas->IntersectClipRect(r.Left, r.Top, r.Right, r.Bottom);
    if (position == bpTiled) {
        // A size of 0 would never advance the loops. Tiles start at the top left corner and the
        // clip cuts the last ones: W = 100 with pw = 30 draws at 0, 30, 60 and 90.
        if (pw >= 1 && ph >= 1)
            for (Integer y = 0; y < H; y += ph)
                for (Integer x = 0; x < W; x += pw) DrawPicture(Canvas, Bounds(r.Left + x, r.Top + y, pw, ph), picture, false);
    } else if (position == bpStretched) {
        DrawPicture(Canvas, r, picture, true);
    } else {
        Integer x = Background.OffsetX(), y = Background.OffsetY();
        if (position == bpTopRight || position == bpBottomRight) x += W - pw;
        // With W = 100, pw = 40 and OffsetX = 5 the left edge is 5 + 30 = 35. A picture wider than
        // W gets a negative shift here.
        if (position == bpTopCenter || position == bpBottomCenter || position == bpCenter) x += (W - pw) / 2;
        if (position == bpBottomLeft || position == bpBottomRight || position == bpBottomCenter) y += H - ph;
        if (position == bpCenter) y += (H - ph) / 2;
        DrawPicture(Canvas, Bounds(r.Left + x, r.Top + y, pw, ph), picture, false);
    }
    Canvas->RestoreDC(-1);
}

void DrawGlyphBitmap(TCanvas* Canvas, TBitmap* Glyph, Integer X, Integer Y, TColor Ink)
{
    // The test is for exact white, so grey pixels get full Ink too, and white ones leave the
    // canvas untouched.
    for (Integer y = 0; y < Glyph->Height(); ++y)
        for (Integer x = 0; x < Glyph->Width(); ++x)
            if (ColorToRGB(Glyph->Canvas()->Pixels(x, y)) != ColorToRGB(clWhite)) Canvas->SetPixels(X + x, Y + y, Ink);
}
