/*
 * Draws borders, bevels, shadows and edges around a rectangle by three routes: DrawBorderStyle
 * combines DrawEdge calls, the bevel and shadow frames use the canvas's pen and brushes, and
 * DrawColorEdge fills one-pixel strips on a device context. The first two routes take the
 * rectangle by reference and usually hand it back moved inward, so frames can be nested from the
 * outside in. DrawColorEdge leaves its rectangle alone.
 */
#include "controls/foundation/ZvFrames.h"

#include "controls/foundation/ZvColors.h"
#include "platform/graphics/Frames.h"

#include <algorithm>
#include <array>

namespace {

void FilledPolygon(TCanvas* canvas, std::span<const TPoint> points, TColor color)
{
    canvas->Brush()->SetColor(color);
    canvas->Polygon(points);
}

// Width-1 ring: a top-left and a bottom-right polyline.
void ThinRing(TCanvas* canvas, const TRect& r, TColor topLeft, TColor bottomRight)
{
    // A polyline leaves out its last point, so the corners at top right and bottom left each
    // belong to the line that starts there. Right - 1 and Bottom - 1 are the last pixels inside
    // the rectangle.
    const std::array<TPoint, 3> tl{{{r.Left, r.Bottom - 1}, {r.Left, r.Top}, {r.Right - 1, r.Top}}};
    const std::array<TPoint, 3> br{{{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}}};
    canvas->Pen()->SetColor(topLeft);
    canvas->Polyline(tl);
    canvas->Pen()->SetColor(bottomRight);
    canvas->Polyline(br);
}

// Wider ring: two bands meeting on the corners' diagonals.
void WideRing(TCanvas* canvas, const TRect& r, Integer w, TColor topLeft, TColor bottomRight)
{
    // With w = 3 on 0, 0, 20, 10 both polygons contain the points 17, 3 and 3, 7, so they meet
    // along the diagonals at top right and bottom left.
    const std::array<TPoint, 6> br{{{r.Right, r.Top},
                                    {r.Right, r.Bottom},
                                    {r.Left, r.Bottom},
                                    {r.Left + w, r.Bottom - w},
                                    {r.Right - w, r.Bottom - w},
                                    {r.Right - w, r.Top + w}}};
    const std::array<TPoint, 6> tl{{{r.Left, r.Top},
                                    {r.Right, r.Top},
                                    {r.Right - w, r.Top + w},
                                    {r.Left + w, r.Top + w},
                                    {r.Left + w, r.Bottom - w},
                                    {r.Left, r.Bottom}}};
    // With a visible pen each polygon would also get an outline in the pen's colour. DrawBevelRing
    // puts the pen and brush back afterwards.
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetStyle(bsSolid);
    FilledPolygon(canvas, br, bottomRight);
    FilledPolygon(canvas, tl, topLeft);
}

struct TEdgeShades {
    TColor Highlight, DarkShadow, Face, Shadow;
};

TEdgeShades ShadesOf(TColor base)
{
    if (base == clBtnFace) return {clBtnHighlight, cl3DDkShadow, clBtnFace, clBtnShadow};
    const TColor hls = ColorToHLS(base);
    const Integer l = (hls >> 8) & 0xFF;
    // A lightness of 0 stays 0 under the fractions below and would make the shades all equal, so
    // the system's shades are used instead.
    if (l == 0) return {clBtnHighlight, cl3DDkShadow, base, clBtnShadow};
    const auto withLightness = [hls](Integer value) {
        return HLSToColor((hls & 0xFF00FF) | (std::min(value, 239) << 8));
    };
    // Lightness 120 gives highlight 160, dark shadow 60 and shadow 80; 200 would give a highlight
    // of 266 and is held at 239. The other two bytes of the colour are kept.
    return {withLightness(l + l / 3), withLightness(l - l / 2), base, withLightness(l - l / 3)};
}

void ColorRing(HDC dc, const TRect& r, Integer sides, TColor topLeft, TColor bottomRight)
{
    // Where two sides meet at top right or bottom left, the pixel goes to the bottom-right colour.
    // On 10 x 6 with all sides, top is 9 wide and left 5 high. FillSolidRect takes the height
    // before the width.
    const Integer w = r.Width(), h = r.Height();
    if (sides & ceTop) FillSolidRect(dc, r.Left, r.Top, topLeft, 1, (sides & ceRight) ? w - 1 : w);
    if (sides & ceLeft) FillSolidRect(dc, r.Left, r.Top, topLeft, (sides & ceBottom) ? h - 1 : h, 1);
    if (sides & ceRight) FillSolidRect(dc, r.Right - 1, r.Top, bottomRight, h, 1);
    if (sides & ceBottom) FillSolidRect(dc, r.Left, r.Bottom - 1, bottomRight, 1, w);
}

}  // namespace

void DrawBorderStyle(TCanvas* Canvas, TRect& Rect, TZvBorderStyle Style, Word ExtraFlags)
{
    const Cardinal x = ExtraFlags;
    const Cardinal all = BF_RECT | BF_ADJUST;
    // BF_ADJUST moves in the sides an edge was drawn on, so a second call starts inside the first.
    switch (Style) {
    case lsSingle:
        DrawEdge(Canvas, Rect, BDR_SUNKENOUTER, BF_SOFT | BF_ADJUST | BF_LEFT | BF_TOP | x);
        DrawEdge(Canvas, Rect, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
        break;
    case lsLowered:
        DrawEdge(Canvas, Rect, EDGE_SUNKEN, all | BF_SOFT | x);
        break;
    case lsRaised:
        DrawEdge(Canvas, Rect, EDGE_RAISED, all | BF_SOFT | x);
        break;
    case lsRaisedspb:
    case lsRaisedExt:
        DrawEdge(Canvas, Rect, BDR_RAISEDOUTER, all | BF_SOFT | x);
        DrawEdge(Canvas, Rect, BDR_RAISEDINNER, BF_ADJUST | BF_RIGHT | BF_BOTTOM);
        // The inner edge took space at the right and bottom alone, so top and left catch up: 0, 0,
        // 20, 20 ends as 2, 2, 18, 18, where lsRaisedspb ends as 1, 1, 18, 18.
        if (Style == lsRaisedExt) ++Rect.Top, ++Rect.Left;
        break;
    case lsLoweredspb:
        DrawEdge(Canvas, Rect, BDR_SUNKENOUTER, all | x);
        DrawEdge(Canvas, Rect, BDR_SUNKENINNER, BF_ADJUST | BF_LEFT | BF_TOP | x);
        break;
    case lsLoweredExt:
        DrawEdge(Canvas, Rect, BDR_SUNKENOUTER, all | x);
        DrawEdge(Canvas, Rect, BDR_SUNKENINNER, BF_ADJUST | BF_LEFT | BF_TOP);
        --Rect.Right, --Rect.Bottom;
        break;
    case lsFrameInset:
        DrawEdge(Canvas, Rect, EDGE_ETCHED, all | x);
        break;
    case lsFrameOffset:
        DrawEdge(Canvas, Rect, BDR_RAISEDINNER, all | x);
        DrawEdge(Canvas, Rect, BDR_SUNKENOUTER, all | x);
        break;
    case lsWindowBorder:
        DrawEdge(Canvas, Rect, BDR_RAISEDOUTER, BF_ADJUST | BF_RIGHT | BF_BOTTOM | x);
        ++Rect.Top, ++Rect.Left;
        DrawEdge(Canvas, Rect, BDR_RAISEDINNER, all | x);
        break;
    case lsSingleRaised:
    case lsDoubleRaised:
        DrawEdge(Canvas, Rect, BDR_RAISEDINNER, all | x);
        if (Style == lsDoubleRaised) DrawEdge(Canvas, Rect, BDR_RAISEDINNER, all | x);
        break;
    case lsSingleLowered:
    case lsDoubleLowered:
        DrawEdge(Canvas, Rect, BDR_SUNKENOUTER, all | x);
        if (Style == lsDoubleLowered) DrawEdge(Canvas, Rect, BDR_SUNKENOUTER, all | x);
        break;
    default:
        break;
    }
}

Integer GetBorderStyleWidth(TZvBorderStyle Style)
{
    // Keep this in step with DrawBorderStyle: a style not listed here counts as 2, such as
    // lsDoubleRaised with its two one-pixel edges.
    switch (Style) {
    case lsNone:
        return 0;
    case lsSingle:
    case lsSingleRaised:
    case lsSingleLowered:
        return 1;
    default:
        return 2;
    }
}

Integer GetBorderKind(bool Ctl3D, TFormBorderStyle BorderStyle, bool Themed)
{
    if (BorderStyle != bsSingle) return 0;
    return (!Ctl3D || Themed) ? 1 : 2;
}

bool DrawBevelRing(TCanvas* Canvas, TRect& Rect, TZvBevelStyle Style, Integer Width, TColor ShadowColor,
                   TColor LightColor)
{
    if (Width <= 0 || Style == ZvGraphics::bvNone || Style == ZvGraphics::bvShadow || Style == ZvGraphics::bvSpace)
        return false;
    // A flat ring is one pixel wide whatever Width says, and Rect stays where it is, hence False.
    if (Style == ZvGraphics::bvFlat) {
        FrameRectColor(Canvas, Rect, ShadowColor);
        return false;
    }
    const bool lowered = Style == ZvGraphics::bvLowered || Style == ZvGraphics::bvFrameLowered;
    TColor topLeft = lowered ? ShadowColor : LightColor;
    TColor bottomRight = lowered ? LightColor : ShadowColor;
    if (Style == ZvGraphics::bvNormal) topLeft = bottomRight = clBlack;

    // The ring helpers change the canvas's pen and brush in place, so copies are taken here and
    // put back at the end.
    TPen pen;
    pen.Assign(Canvas->Pen());
    TBrush brush;
    brush.Assign(Canvas->Brush());
    if (Style == ZvGraphics::bvFrameLowered || Style == ZvGraphics::bvFrameRaised) {
        const TRect r = Rect;
        // Frames shifted by a pixel against each other look like a groove or a ridge. With Width 1
        // on 0, 0, 20, 20 they are 1, 1, 20, 20 and 0, 0, 19, 19, two pixels a side together,
        // which is why Rect shrinks by Width + 1.
        for (Integer k = 0; k < Width; ++k) {
            FrameRectColor(Canvas, TRect{r.Left + k + 1, r.Top + k + 1, r.Right, r.Bottom}, bottomRight);
            FrameRectColor(Canvas, TRect{r.Left, r.Top, r.Right - k - 1, r.Bottom - k - 1}, topLeft);
        }
        InflateRect(Rect, -(Width + 1), -(Width + 1));
    } else {
        if (Width == 1) {
            ThinRing(Canvas, Rect, topLeft, bottomRight);
        } else {
            WideRing(Canvas, Rect, Width, topLeft, bottomRight);
        }
        InflateRect(Rect, -Width, -Width);
    }
    Canvas->Pen()->Assign(&pen);
    Canvas->Brush()->Assign(&brush);
    return true;
}

bool DrawShadowFrame(TCanvas* Canvas, TRect& Rect, TColor FrameColor, bool Transparent, Integer FrameCount,
                     Integer ShadowWidth, TColor BackColor, TColor ShadowColor)
{
    const TRect r = Rect;
    const Integer s = ShadowWidth;
    TBrush shadow;
    shadow.SetColor(ShadowColor);
    // For 0, 0, 100, 50 and a shadow of 4 the bands are 96, 4, 100, 50 and 4, 46, 100, 50. They
    // leave two 4 x 4 corners for BackColor, and Rect becomes 0, 0, 96, 46 before the frames
    // shrink it further.
    Canvas->FillRect(TRect{r.Right - s, r.Top + s, r.Right, r.Bottom}, shadow);
    Canvas->FillRect(TRect{r.Left + s, r.Bottom - s, r.Right, r.Bottom}, shadow);
    if (!Transparent) {
        TBrush back;
        back.SetColor(BackColor);
        Canvas->FillRect(TRect{r.Right - s, r.Top, r.Right, r.Top + s}, back);
        Canvas->FillRect(TRect{r.Left, r.Bottom - s, r.Left + s, r.Bottom}, back);
    }
    Rect = TRect{r.Left, r.Top, r.Right - s, r.Bottom - s};
    for (Integer k = 0; k < FrameCount; ++k) {
        FrameRectColor(Canvas, Rect, FrameColor);
        InflateRect(Rect, -1, -1);
    }
    return true;
}

void DrawColorEdge(HDC DC, const TRect& Rect, bool WindowsStyle, Integer Sides, bool SingleRing, TColor BaseColor,
                   bool Sunken)
{
    const TEdgeShades s = ShadesOf(BaseColor);
    std::array<TColor, 4> ring;  // outer top-left, outer bottom-right, inner top-left, inner bottom-right
    // Sunken is tested first, so WindowsStyle matters for a raised edge alone. Without it the
    // inner ring is plain face colour.
    if (Sunken) {
        ring = {s.Shadow, s.Highlight, s.DarkShadow, s.Face};
    } else if (WindowsStyle) {
        ring = {s.Highlight, s.DarkShadow, s.Face, s.Shadow};
    } else {
        ring = {s.Highlight, s.Shadow, s.Face, s.Face};
    }
    ColorRing(DC, Rect, Sides, ring[0], ring[1]);
    if (SingleRing) return;
    TRect inner = Rect;
    // A side that is not drawn is not moved in, so the inner lines run on to that end of the
    // rectangle as the outer ones do.
    if (Sides & ceLeft) ++inner.Left;
    if (Sides & ceTop) ++inner.Top;
    if (Sides & ceRight) --inner.Right;
    if (Sides & ceBottom) --inner.Bottom;
    ColorRing(DC, inner, Sides, ring[2], ring[3]);
}

void FillSolidRect(HDC DC, Integer X, Integer Y, TColor Color, Integer Height, Integer Width)
{
    const TColor old = DC->SetBkColor(Color);
    const TRect r{X, Y, X + Width, Y + Height};
    DC->ExtTextOut(X, Y, ETO_OPAQUE, &r, std::u16string_view());
    DC->SetBkColor(old);
}

void FrameRectColor(TCanvas* Canvas, const TRect& Rect, TColor Color)
{
    // FrameRect draws with the canvas brush, so the brush is recoloured for the call and then
    // restored from this copy.
    TBrush brush;
    brush.Assign(Canvas->Brush());
    Canvas->Brush()->SetColor(Color);
    Canvas->FrameRect(Rect);
    Canvas->Brush()->Assign(&brush);
}
