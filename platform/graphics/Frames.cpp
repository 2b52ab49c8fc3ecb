/*
 * Draws classic edges and controls from filled rectangles, arcs and ellipses in system colours.
 * DrawEdge and DrawFrameControl are the checked entries: they refuse a null DC and out-of-range
 * coordinates, which the helpers behind them do not test again. DrawFrameControl picks a routine
 * by type; push, scroll and caption buttons then share ButtonFace, which leads back to DrawEdge,
 * and glyphs are built as rectangles around a local origin for DrawGlyph to place and paint. The
 * caller's rectangle changes only on request, through BF_ADJUST or DFCS_ADJUSTRECT.
 */
#include "platform/graphics/Frames.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <vector>

namespace {

// Glyphs grow with their button up to this size.
constexpr Integer MaxGlyphSize = 256;

struct TRingColors {
    TColor TopLeft, BottomRight;
};

void Fill(HDC dc, const TRect& r, TColor color)
{
    TBrush brush;
    brush.SetColor(color);
    dc->FillRect(r, brush);
}

// Mono wins over flat, and either wins over shading; their inner ring takes a background colour,
// so only the outer one stands out. For a raised edge BF_SOFT swaps the two light colours: the
// outer ring gets clBtnHighlight and the inner cl3DLight. A ring with both raised and sunken bits
// counts as raised.
TRingColors RingColors(Cardinal bits, bool outer, Cardinal flags)
{
    if (flags & BF_MONO) return outer ? TRingColors{clWindowFrame, clWindowFrame} : TRingColors{clWindow, clWindow};
    if (flags & BF_FLAT) return outer ? TRingColors{clBtnShadow, clBtnShadow} : TRingColors{clBtnFace, clBtnFace};
    const bool raised = (bits & (BDR_RAISEDOUTER | BDR_RAISEDINNER)) != 0;
    const bool soft = (flags & BF_SOFT) != 0;
    if (outer) {
        return raised ? TRingColors{soft ? clBtnHighlight : cl3DLight, cl3DDkShadow}
                      : TRingColors{soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight};
    }
    return raised ? TRingColors{soft ? cl3DLight : clBtnHighlight, clBtnShadow}
                  : TRingColors{soft ? clBtnShadow : cl3DDkShadow, cl3DLight};
}

// One ring of lines along the chosen sides: the top and left lines stop short of the corners that the
// bottom and right lines take.
void DrawRing(HDC dc, const TRect& r, Cardinal sides, TRingColors colors)
{
    if (IsRectEmpty(r)) return;
    const bool right = (sides & BF_RIGHT) != 0;
    const bool bottom = (sides & BF_BOTTOM) != 0;
    // For a 10 by 10 rectangle at 0,0 with all sides, the top line covers x 0 to 8 and the right
    // line all of x = 9, so the top-right and bottom-left corners take the BottomRight colour.
    if (sides & BF_TOP) Fill(dc, {r.Left, r.Top, right ? r.Right - 1 : r.Right, r.Top + 1}, colors.TopLeft);
    if (sides & BF_LEFT) Fill(dc, {r.Left, r.Top, r.Left + 1, bottom ? r.Bottom - 1 : r.Bottom}, colors.TopLeft);
    if (right) Fill(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, colors.BottomRight);
    if (bottom) Fill(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, colors.BottomRight);
}

TRect InsideSides(TRect r, Cardinal sides)
{
    if (sides & BF_LEFT) ++r.Left;
    if (sides & BF_TOP) ++r.Top;
    if (sides & BF_RIGHT) --r.Right;
    if (sides & BF_BOTTOM) --r.Bottom;
    return r;
}

bool Drawable(const TRect& r)
{
    for (Integer v : {r.Left, r.Top, r.Right, r.Bottom}) {
        if (v < -MaxCoordinate || v > MaxCoordinate) return false;
    }
    return true;
}

Cardinal LookFlags(Cardinal state)
{
    return (state & DFCS_MONO) ? BF_MONO : (state & DFCS_FLAT) ? BF_FLAT : 0;
}

// A square of the smaller side, centred in r.
TRect CentredSquare(const TRect& r)
{
    // An odd difference leaves the spare pixel at the right or bottom: 20 by 13 gives a side of 13
    // with 3 pixels left of it and 4 right.
    const Integer side = std::min(r.Width(), r.Height());
    return Bounds(r.Left + (r.Width() - side) / 2, r.Top + (r.Height() - side) / 2, side, side);
}

// Pixels of a glyph, relative to its top-left corner.
using TGlyph = std::vector<TRect>;

// Draws the glyph in the text colour, or embossed in highlight and shadow when inactive.
void DrawGlyph(HDC dc, TPoint origin, const TGlyph& glyph, Cardinal state, TColor color)
{
    auto paint = [&](Integer dx, Integer dy, TColor c) {
        // A copy of each part, because OffsetRect moves it and the glyph may be painted twice.
        for (TRect part : glyph) {
            OffsetRect(part, origin.X + dx, origin.Y + dy);
            Fill(dc, part, c);
        }
    };
    if (state & DFCS_INACTIVE) {
        // The highlight goes first, one pixel down and right; painted second it would cover parts
        // of the shadow.
        paint(1, 1, clBtnHighlight);
        paint(0, 0, clBtnShadow);
    } else {
        paint(0, 0, color);
    }
}

// The raised or pressed face of a button; returns what lies inside its edge.
TRect ButtonFace(HDC dc, const TRect& rect, Cardinal state, bool flatWhenPushed)
{
    const bool down = (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
    Cardinal flags = BF_RECT | BF_SOFT | BF_ADJUST | LookFlags(state);
    if (!(state & DFCS_TRANSPARENT)) flags |= BF_MIDDLE;
    if (down && flatWhenPushed) flags |= BF_FLAT;
    TRect inside = rect;
    DrawEdge(dc, inside, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
    return inside;
}

}  // namespace

void FillChecked(HDC dc, const TRect& r)
{
    TBitmap pattern;
    pattern.SetPixelFormat(pf24bit);
    pattern.SetSize(2, 2);
    // Pixels 0 and 3 are the diagonal (0,0) and (1,1); with the other two in face colour, the 2 by
    // 2 tile repeats as a checkerboard.
    for (Integer i = 0; i < 4; ++i)
        pattern.Canvas()->SetPixels(i % 2, i / 2, (i == 0 || i == 3) ? clBtnHighlight : clBtnFace);
    TBrush brush;
    brush.SetBitmap(&pattern);
    dc->FillRect(r, brush);
}

namespace {

bool DrawPushButton(HDC dc, TRect& rect, Cardinal state)
{
    const TRect inside = ButtonFace(dc, rect, state, false);
    // Marks a button that is latched but not held down; while pushed it keeps the plain face.
    if ((state & DFCS_CHECKED) && !(state & (DFCS_PUSHED | DFCS_TRANSPARENT))) FillChecked(dc, inside);
    if (state & DFCS_ADJUSTRECT) rect = inside;
    return true;
}

bool DrawCheckBox(HDC dc, TRect& rect, Cardinal state)
{
    TRect box = CentredSquare(rect);
    DrawEdge(dc, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | LookFlags(state));
    // Grey also marks the third state, which is a three-state box with the checked bit set.
    const bool grey =
        (state & (DFCS_INACTIVE | DFCS_PUSHED)) || ((state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED));
    if (!(state & DFCS_TRANSPARENT)) Fill(dc, box, grey ? clBtnFace : clWindow);
    if (state & DFCS_CHECKED) {
        // The tick: seven columns three pixels high, falling and then rising to the right.
        static constexpr Integer tops[7] = {-1, 0, 1, 0, -1, -2, -3};
        // The tick keeps its size whatever the box. In a 9 by 9 interior the centre is (4,4), so
        // the tick fills columns and rows 1 to 7 with a one-pixel margin.
        const TPoint centre{box.Left + (box.Width() - 1) / 2, box.Top + (box.Height() - 1) / 2};
        TGlyph tick;
        for (Integer i = 0; i < 7; ++i) tick.push_back({i - 3, tops[i], i - 2, tops[i] + 3});
        const bool dim = (state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE);
        // State 0 keeps DrawGlyph from embossing an inactive tick; it is dimmed by colour instead.
        DrawGlyph(dc, centre, tick, 0, dim ? clBtnShadow : clWindowText);
    }
    if (state & DFCS_ADJUSTRECT) rect = box;
    return true;
}

// Radio buttons are drawn with the canvas's own pen and brush, which are given back afterwards.
class TPenAndBrushKeeper {
public:
    explicit TPenAndBrushKeeper(HDC dc) : dc_(dc)
    {
        pen_.Assign(dc->Pen());
        brush_.Assign(dc->Brush());
        dc->Pen()->SetStyle(psSolid);
        dc->Pen()->SetWidth(1);
        dc->Pen()->SetMode(pmCopy);
    }
    ~TPenAndBrushKeeper()
    {
        dc_->Pen()->Assign(&pen_);
        dc_->Brush()->Assign(&brush_);
    }
    TPenAndBrushKeeper(const TPenAndBrushKeeper&) = delete;
    TPenAndBrushKeeper& operator=(const TPenAndBrushKeeper&) = delete;

private:
    HDC dc_;
    TPen pen_;
    TBrush brush_;
};

// Pen and brush share the colour, so outline and filling merge. Both stay changed on the canvas,
// so calls belong within the life of a TPenAndBrushKeeper.
void Disc(HDC dc, const TRect& r, TColor color)
{
    dc->Pen()->SetColor(color);
    dc->Brush()->SetColor(color);
    dc->Ellipse(r);
}

bool DrawRadioButton(HDC dc, TRect& rect, Cardinal state)
{
    const TRect box = CentredSquare(rect);
    const TPenAndBrushKeeper keeper(dc);
    // The mask is a black disc on white, without rings or dot; it returns before DFCS_ADJUSTRECT
    // is looked at.
    if ((state & 0xFF) == DFCS_BUTTONRADIOMASK) {
        Fill(dc, box, clWhite);
        Disc(dc, box, clBlack);
        return true;
    }
    const bool mono = (state & (DFCS_MONO | DFCS_FLAT)) != 0;
    const TRingColors rings[2] = {
        mono ? TRingColors{clWindowFrame, clWindowFrame} : TRingColors{clBtnShadow, clBtnHighlight},
        mono ? TRingColors{clWindow, clWindow} : TRingColors{cl3DDkShadow, cl3DLight}};
    TRect ring = box;
    for (const TRingColors& colors : rings) {
        // The upper left half from the top-right to the bottom-left corner, then the rest.
        dc->Pen()->SetColor(colors.TopLeft);
        dc->Arc(ring.Left, ring.Top, ring.Right, ring.Bottom, ring.Right, ring.Top, ring.Left, ring.Bottom);
        dc->Pen()->SetColor(colors.BottomRight);
        dc->Arc(ring.Left, ring.Top, ring.Right, ring.Bottom, ring.Left, ring.Bottom, ring.Right, ring.Top);
        // After both passes ring lies two pixels inside box, which is the area the disc below
        // fills.
        InflateRect(ring, -1, -1);
    }
    const bool grey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    if (!(state & DFCS_TRANSPARENT)) Disc(dc, ring, grey ? clBtnFace : clWindow);
    if (state & DFCS_CHECKED) {
        // A box of 13 gives a dot of 4, set 4 pixels in from the left and top.
        const Integer side = std::max(2, box.Width() / 3);
        const TRect dot = Bounds(box.Left + (box.Width() - side) / 2, box.Top + (box.Height() - side) / 2, side, side);
        Disc(dc, dot, (state & DFCS_INACTIVE) ? clBtnShadow : clWindowText);
    }
    if (state & DFCS_ADJUSTRECT) rect = box;
    return true;
}

// A filled triangle of n rows (1, 3, 5 ... pixels) pointing up (0), down (1), left (2) or right (3).
TGlyph Arrow(int direction, Integer n)
{
    TGlyph glyph;
    for (Integer i = 0; i < n; ++i) {
        // Line i is 2i + 1 pixels long. Up and left start at the tip, down and right end there:
        // for n = 3 pointing down, i = 0 is the single pixel in row 2 and i = 2 the five pixels of
        // row 0.
        const Integer row = (direction == 0 || direction == 2) ? i : n - 1 - i;
        const TRect line{n - 1 - i, row, n + i, row + 1};  // across the arrow, i pixels either side of its axis
        const bool vertical = direction < 2;
        // Sideways arrows are the same lines with x and y exchanged.
        glyph.push_back(vertical ? line : TRect{line.Top, line.Left, line.Bottom, line.Right});
    }
    return glyph;
}

void DrawSizeGrip(HDC dc, const TRect& rect, Cardinal state)
{
    if (!(state & DFCS_TRANSPARENT)) Fill(dc, rect, clBtnFace);
    const Int64 size = std::min(rect.Width(), rect.Height());
    // Diagonal lines from the corner outward: a highlight, two shadows and a gap, repeated. Line d holds
    // the pixels with x + y = right + bottom - 1 - d; only those within the clip box are visited.
    const TRect clip = dc->ClipRect();
    const Int64 corner = Int64{rect.Right} + rect.Bottom - 1;
    const Int64 firstD = std::max<Int64>(1, corner - (Int64{clip.Right} + clip.Bottom - 2));
    const Int64 lastD = std::min<Int64>(size - 2, corner - (Int64{clip.Left} + clip.Top));
    for (Int64 d = firstD; d <= lastD; ++d) {
        if (d % 4 == 0) continue;
        const TColor color = d % 4 == 1 ? clBtnHighlight : clBtnShadow;
        const Int64 fromX = std::max<Int64>(rect.Right - d, clip.Left);
        const Int64 toX = std::min<Int64>(rect.Right - 1, clip.Right - 1);
        for (Int64 x = fromX; x <= toX; ++x)
            dc->SetPixels(static_cast<Integer>(x), static_cast<Integer>(corner - d - x), color);
    }
}

bool DrawScroll(HDC dc, TRect& rect, Cardinal state)
{
    const Cardinal part = state & 0xFF;
    // Both grips draw the same picture and leave rect as it is, even with DFCS_ADJUSTRECT.
    if (part == DFCS_SCROLLSIZEGRIP || part == DFCS_SCROLLSIZEGRIPRIGHT) {
        DrawSizeGrip(dc, rect, state);
        return true;
    }
    const TRect face = ButtonFace(dc, rect, state, true);
    const int direction = part == DFCS_SCROLLCOMBOBOX ? 1 : static_cast<int>(part & 3);
    // A quarter of the shorter side: a 16 by 16 button gets 4 rows, 7 pixels at the widest. The
    // limits keep at least one pixel and cap the glyph.
    const Integer n = std::clamp(std::min(rect.Width(), rect.Height()) / 4, 1, MaxGlyphSize / 2);
    const bool vertical = direction < 2;
    const Integer across = 2 * n - 1;
    TPoint origin{face.Left + (face.Width() - (vertical ? across : n)) / 2,
                  face.Top + (face.Height() - (vertical ? n : across)) / 2};
    if (state & DFCS_PUSHED) origin = {origin.X + 1, origin.Y + 1};
    DrawGlyph(dc, origin, Arrow(direction, n), state, clBtnText);
    if (state & DFCS_ADJUSTRECT) rect = face;
    return true;
}

// Caption glyphs in a box of side g.
TGlyph CaptionGlyph(Cardinal part, Integer g)
{
    TGlyph glyph;
    switch (part) {
        case DFCS_CAPTIONCLOSE:
            // Two strokes, each two pixels wide, cross over g - 1 rows. At g = 8 row 0 covers x
            // 0-1 and 6-7, and row 6 the same after crossing. Like the other caption glyphs, it
            // leaves row g - 1 empty.
            for (Integer i = 0; i + 1 < g; ++i) {
                glyph.push_back({i, i, i + 2, i + 1});
                glyph.push_back({g - 2 - i, i, g - i, i + 1});
            }
            break;
        case DFCS_CAPTIONMIN:
            glyph.push_back({1, g - 3, g - 2, g - 1});
            break;
        case DFCS_CAPTIONMAX:
            glyph = {{0, 0, g, 2}, {0, 2, 1, g - 1}, {g - 1, 2, g, g - 1}, {0, g - 2, g, g - 1}};
            break;
        case DFCS_CAPTIONRESTORE: {
            // Each window is two thirds of the box wide. The rear one has no bottom line, and its
            // left side stops at row g - w, where the front window's title begins.
            const Integer w = g * 2 / 3;
            glyph = {{g - w, 0, g, 2},
                     {g - 1, 2, g, w},
                     {0, g - w, w, g - w + 2},
                     {0, g - w + 2, 1, g - 1},
                     {w - 1, g - w + 2, w, g - 1},
                     {0, g - 2, w, g - 1},
                     {g - w, 2, g - w + 1, g - w}};
            break;
        }
        case DFCS_CAPTIONHELP: {
            const Integer m = g / 2;
            glyph = {{m - 2, 0, m + 2, 1},
                     {m + 1, 1, m + 3, 3},
                     {m, 3, m + 2, 4},
                     {m - 1, 4, m + 1, g - 4},
                     {m - 1, g - 3, m + 1, g - 1}};
            break;
        }
        // An unknown part yields no rectangles, so the button appears with a blank face and the
        // call still succeeds.
        default:
            break;
    }
    return glyph;
}

bool DrawCaptionButton(HDC dc, TRect& rect, Cardinal state)
{
    const TRect face = ButtonFace(dc, rect, state, false);
    Integer g = std::clamp(std::min(face.Width(), face.Height()) - 2, 3, MaxGlyphSize);
    // A 13-pixel face with g = 8 would leave 5 to share, so g becomes 7 with 3 on each side. Only
    // the width is evened out.
    if ((face.Width() - g) % 2 != 0) --g;  // centred to the pixel
    TPoint origin{face.Left + (face.Width() - g) / 2, face.Top + (face.Height() - g) / 2};
    if (state & DFCS_PUSHED) origin = {origin.X + 1, origin.Y + 1};
    DrawGlyph(dc, origin, CaptionGlyph(state & 0xFF, g), state, clBtnText);
    if (state & DFCS_ADJUSTRECT) rect = face;
    return true;
}

}  // namespace

bool DrawEdge(HDC DC, TRect& Rect, Cardinal Edge, Cardinal Flags)
{
    if (!DC || !Drawable(Rect)) return false;
    const Cardinal sides = Flags & BF_RECT;
    TRect inside = Rect;
    for (const bool outer : {true, false}) {
        const Cardinal bits = Edge & (outer ? BDR_OUTER : BDR_INNER);
        // An absent ring takes no space: BDR_SUNKENOUTER alone moves the inside by one pixel,
        // EDGE_SUNKEN by two, and only along the chosen sides.
        if (!bits) continue;
        DrawRing(DC, inside, sides, RingColors(bits, outer, Flags));
        inside = InsideSides(inside, sides);
    }
    if (Flags & BF_MIDDLE) Fill(DC, inside, (Flags & (BF_MONO | BF_FLAT)) ? clWindow : clBtnFace);
    if (Flags & BF_ADJUST) Rect = inside;
    return true;
}

bool DrawFrameControl(HDC DC, TRect& Rect, Cardinal Type, Cardinal State)
{
    if (!DC || !Drawable(Rect)) return false;
    switch (Type) {
        case DFC_BUTTON:
            // Push is tested first, so it wins if radio bits are set too. DFCS_BUTTONCHECK is zero
            // and cannot be tested as a bit, so check boxes, three-state ones included, are what
            // remains.
            if (State & DFCS_BUTTONPUSH) return DrawPushButton(DC, Rect, State);
            if (State & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK))
                return DrawRadioButton(DC, Rect, State);
            return DrawCheckBox(DC, Rect, State);
        case DFC_SCROLL:
            return DrawScroll(DC, Rect, State);
        case DFC_CAPTION:
            return DrawCaptionButton(DC, Rect, State);
        // DFC_MENU ends here too: nothing is drawn and Rect stays unchanged.
        default:
            return false;
    }
}
