/*
 * Paints button faces and leaves the caller's rectangle as the area for the content.
 * DrawButtonFace picks one of three ways: theme services, flat Office colours, or DrawButtonFrame,
 * which fills the background, draws the frame chosen by FrameKind and then the focus rectangle.
 * The state number is read through IsPressedState and IsDisabledState throughout, and the numbers
 * from FrameKind must match the switch in DrawButtonFrame. Pen and brush settings of the canvas
 * are mostly left changed, while DrawSmallArrow puts the pen colour back.
 */
#include "controls/foundation/ZvButtonFace.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvFrames.h"
#include "platform/graphics/Frames.h"

namespace {

bool IsPressedState(Integer state)
{
    // State 7 counts as pressed and as disabled, so callers that test both must decide which one
    // wins.
    return state == 3 || state == 4 || state == 6 || state == 7;
}

bool IsDisabledState(Integer state)
{
    return state == 1 || state == 7;
}

bool IsPushStyle(TZvUserButtonStyle style)
{
    return style == ubsWin31 || style == ubsWin40 || style == ubsDelphi || style == ubsIntegrated ||
           style == ubsWin40Ext;
}

Integer PushValue(bool hot, Integer flags, Integer state)
{
    // Later tests override earlier ones: disabled beats pressed, pressed beats hot, hot beats
    // default. A hot button in state 7 goes 3, 4 and ends at 5.
    Integer value = (flags & bfDefault) ? 6 : 2;
    if (hot) value = 3;
    if (IsPressedState(state)) value = 4;
    if (IsDisabledState(state)) value = 5;
    return value;
}

Integer ComboValue(bool hot, Integer state)
{
    Integer value = hot ? 3 : 2;
    if (IsPressedState(state)) value = 4;
    if (IsDisabledState(state)) value = 5;
    return value;
}

Integer ToolBarValue(bool hot, Integer flags, Integer state)
{
    // Each base starts a run of six values, 2 to 7, 14 to 19 or 20 to 25, and the offset picks one
    // of them. A hot, latched drop-down part gives 20 + 5 = 25.
    Integer base = 2;
    if (flags & bfSplit) base = (flags & bfSplitDropDown) ? 20 : 14;
    Integer offset = 0;
    if (hot) offset = state == bfsLatched ? 5 : 1;
    if (state == bfsLatched && !hot) offset = 4;
    // Latched (3) is left out here although it is a pressed state, because it has its own offsets
    // 4 and 5 from above.
    if (state == 4 || state == 6 || state == 7) offset = 2;
    if (IsDisabledState(state)) offset = 3;
    return base + offset;
}

void FocusRect(TCanvas* canvas, const TRect& rect)
{
    // The focus rectangle is drawn with black as text colour; the caller's colour is put back
    // afterwards.
    const TColor text = canvas->SetTextColor(clBlack);
    canvas->DrawFocusRect(rect);
    canvas->SetTextColor(text);
}

// Content area: 3 pixels in, a focus rectangle on it when focused.
void FinishFace(TCanvas* canvas, TRect& rect, Integer flags)
{
    InflateRect(rect, -3, -3);
    if (flags & bfFocused) FocusRect(canvas, rect);
}

void DrawThemedFace(TCanvas* canvas, bool hot, TZvThemeMode mode, Integer flags, Integer state,
                    TZvUserButtonStyle style, const TRect& rect)
{
    TZvThemeServices* themes = GetZvThemeServices();
    TRect grown = rect;
    InflateRect(grown, 1, 1);
    // Push styles are drawn one pixel beyond the rectangle on each side, the combo and tool-bar
    // looks exactly on it. The caller's rectangle stays as it is, so FinishFace can work from the
    // true bounds.
    if (IsPushStyle(style)) {
        themes->DrawButton(mode, canvas, nullptr, grown, PushValue(hot, flags, state));
    } else if (style == ubsCombo) {
        themes->DrawComboBox(mode, canvas, nullptr, rect, ComboValue(hot, state));
    } else {
        themes->DrawToolBar(mode, canvas, nullptr, rect, ToolBarValue(hot, flags, state));
    }
}

void DrawOfficeFace(TCanvas* canvas, bool hot, TColor face, Integer flags, Integer state, TZvUserButtonStyle style,
                    TRect& rect)
{
    TColor fill = IsPressedState(state) ? TColor(0xF7DFD6) : face;
    // Hot or highlighted replaces the pressed colour, with a separate colour for a latched button.
    if (hot || (flags & bfHighlighted)) fill = state == bfsLatched ? 0xE0A88D : 0xEFD3C6;
    // An ubsOfficeTransp button whose fill is still the face colour paints nothing, so what lies
    // beneath stays visible. ubsOffice is painted even then, with its border in the face colour.
    if (fill != face || style == ubsOffice) {
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetColor(fill != face ? TColor(0xC66931) : face);
        canvas->Brush()->SetColor(fill);
        canvas->Rectangle(rect);
    }
    FinishFace(canvas, rect, flags);
    // The shift comes after the focus rectangle has been drawn, so only the content moves. A
    // pressed 75 x 25 button at (0, 0) ends with (4, 4, 73, 23).
    if (IsPressedState(state)) OffsetRect(rect, 1, 1);
}

Integer FrameKind(TZvUserButtonStyle style, Integer flags)
{
    // The results are keys for the switch in DrawButtonFrame. 0 matches no case there and gives no
    // frame; the default of 4 is the flat frame, which FillBackground also tests for.
    switch (style) {
    case ubsWin31:
        return 1;
    case ubsWin40:
        return (flags & bfDeepFrame) ? 2 : 3;
    case ubsDelphi:
        return 5;
    case ubsIntegrated:
    case ubsCombo:
        return 10;
    case ubsWin40Ext:
        return 14;
    case ubsOffice:
    case ubsOfficeTransp:
        return 0;
    default:
        return 4;
    }
}

void Corners(TCanvas* canvas, const TRect& r)
{
    const TColor face = ColorToRGB(clBtnFace);
    // Right and Bottom lie just outside the rectangle, hence the - 1.
    canvas->SetPixels(r.Left, r.Top, face);
    canvas->SetPixels(r.Right - 1, r.Top, face);
    canvas->SetPixels(r.Left, r.Bottom - 1, face);
    canvas->SetPixels(r.Right - 1, r.Bottom - 1, face);
}

void Line(TCanvas* canvas, Integer x1, Integer y1, Integer x2, Integer y2, TColor color)
{
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

void FrameWin31(TCanvas* canvas, TRect& r, bool pressed, bool corners)
{
    TRect outer = r;
    DrawEdge(canvas, outer, BDR_SUNKENOUTER, BF_SOFT | BF_LEFT | BF_TOP);
    DrawEdge(canvas, outer, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
    // Runs before the rectangle shrinks, so that the outermost ring loses its corner pixels.
    if (corners) Corners(canvas, r);
    InflateRect(r, -1, -1);
    if (pressed) {
        DrawEdge(canvas, r, BDR_SUNKENINNER, BF_LEFT | BF_TOP);
    } else {
        // BF_ADJUST shrinks r after each call, so the repeated call draws a second ring inside the
        // first and the bevel is two pixels wide.
        DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
}

void FrameWin40(TCanvas* canvas, TRect& r, bool pressed, Integer flags, bool deep)
{
    // bfSunkenFrame matters only here, for a pressed deep frame. The focus flag matters only for
    // the raised shallow frame, which then gets a softer outer edge and an inner edge on the right
    // and bottom alone.
    if (pressed && deep) {
        if (flags & bfSunkenFrame) {
            DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT);
        } else {
            DrawBorderStyle(canvas, r, lsLowered, BF_RECT);
        }
    } else if (pressed) {
        FrameRectColor(canvas, r, clBlack);
        FrameRectColor(canvas, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, 0x808080);
    } else if (!deep && (flags & bfFocused)) {
        DrawEdge(canvas, r, BDR_RAISEDOUTER, BF_RECT | BF_SOFT | BF_ADJUST);
        DrawEdge(canvas, r, BDR_RAISEDINNER, BF_ADJUST | BF_RIGHT | BF_BOTTOM);
    } else {
        DrawBorderStyle(canvas, r, lsRaisedspb, BF_RECT);
    }
}

void FrameFlat(TCanvas* canvas, TRect& r, bool pressed, bool hot, Integer state)
{
    // States 3 and 6 get an outline in the current pen colour, with a clear brush so that the
    // background already filled survives. The edge below then goes one pixel further in.
    if ((state == 3 || state == 6) && (pressed || hot)) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Rectangle(r);
        InflateRect(r, -1, -1);
    }
    if (pressed) {
        DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else if (hot) {
        DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
}

void FrameDelphi(TCanvas* canvas, TRect& r, bool pressed)
{
    FrameRectColor(canvas, r, clBlack);
    InflateRect(r, -1, -1);
    if (pressed) {
        // A line stops short of its end point, so this one leaves out the top-left pixel, which
        // the next line covers.
        Line(canvas, r.Left, r.Bottom - 1, r.Left, r.Top, 0x808080);
        Line(canvas, r.Left, r.Top, r.Right, r.Top, 0x808080);
    } else {
        DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
}

void FrameIntegrated(TCanvas* canvas, const TRect& r, bool pressed)
{
    if (pressed) {
        FrameRectColor(canvas, r, 0x808080);
        return;
    }
    FrameRectColor(canvas, r, clBlack);
    const TRect ring{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    // The ring inside the black frame is face-coloured at left and top and grey at right and
    // bottom, with a white frame within it. The grey lines come last, so the bottom-left pixel
    // ends up grey.
    Line(canvas, ring.Left, ring.Bottom - 1, ring.Left, ring.Top, clBtnFace);
    Line(canvas, ring.Left, ring.Top, ring.Right - 1, ring.Top, clBtnFace);
    FrameRectColor(canvas, TRect{ring.Left + 1, ring.Top + 1, ring.Right - 1, ring.Bottom - 1}, clWhite);
    Line(canvas, ring.Right - 1, ring.Top, ring.Right - 1, ring.Bottom - 1, 0x808080);
    Line(canvas, ring.Left, ring.Bottom - 1, ring.Right, ring.Bottom - 1, 0x808080);
}

void FrameWin40Ext(TCanvas* canvas, TRect& r, bool pressed, bool hot)
{
    if (pressed) {
        DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT);
    } else if (hot) {
        DrawBorderStyle(canvas, r, lsRaisedspb, BF_RECT);
    } else {
        DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
}

void FillBackground(TCanvas* canvas, const TRect& rect, TColor face, Integer state, Integer kind, bool hot)
{
    // A latched button gets the pattern brush, except a flat one under the mouse, which is filled
    // plainly.
    if (state == bfsLatched && !(kind == 4 && hot)) {
        canvas->Brush()->SetBitmap(ZvApplication()->PatternBitmap(face));
    } else {
        canvas->Brush()->SetColor(face);
    }
    canvas->FillRect(rect);
    // Detaches the pattern bitmap, so later fills on this canvas do not use it.
    canvas->Brush()->SetBitmap(nullptr);
}

// One arrow in its box at (x, y): lines of 7, 5, 3 and 1 pixels from the base toward the tip.
void ArrowAt(TCanvas* canvas, Integer direction, Integer x, Integer y)
{
    // Step k moves one pixel toward the tip and trims one from each end. For a left arrow k = 0
    // draws the base at x + 3 from y to y + 6, and k = 3 the single tip pixel at (x, y + 3).
    for (Integer k = 0; k < 4; ++k) {
        switch (direction) {
        case 0:
            canvas->MoveTo(x + 3 - k, y + k), canvas->LineTo(x + 3 - k, y + 7 - k);
            break;
        case 1:
            canvas->MoveTo(x + k, y + 3 - k), canvas->LineTo(x + 7 - k, y + 3 - k);
            break;
        case 2:
            canvas->MoveTo(x + k, y + k), canvas->LineTo(x + k, y + 7 - k);
            break;
        default:
            canvas->MoveTo(x + k, y + k), canvas->LineTo(x + 7 - k, y + k);
            break;
        }
    }
}

}  // namespace

bool DrawButtonFace(TControl* /*Control*/, TCanvas* Canvas, bool Hot, TZvThemeMode ThemeMode, TColor FaceColor,
                    Integer Flags, Integer State, TZvUserButtonStyle Style, TRect& Rect)
{
    // The requested mode is resolved first; if the result is ttmNone, the classic look is drawn
    // even with bfThemed set.
    const TZvThemeMode mode = GetZvThemeServices()->ResolveMode(ThemeMode);
    if ((Flags & bfThemed) && mode != ttmNone) {
        DrawThemedFace(Canvas, Hot || (Flags & bfHighlighted), mode, Flags, State, Style, Rect);
        // Themed content is inset by 3 but, unlike the classic looks, not shifted when pressed.
        FinishFace(Canvas, Rect, Flags);
        return true;
    }
    if (Style == ubsOffice || Style == ubsOfficeTransp) {
        DrawOfficeFace(Canvas, Hot, FaceColor, Flags, State, Style, Rect);
    } else {
        DrawButtonFrame(Canvas, Hot, Rect, FaceColor, Flags, State, Style);
    }
    return false;
}

bool DrawButtonFrame(TCanvas* Canvas, bool Hot, TRect& Rect, TColor FaceColor, Integer Flags, Integer State,
                     TZvUserButtonStyle Style)
{
    const Integer kind = FrameKind(Style, Flags);
    const bool pressed = IsPressedState(State);
    // The two Explorer styles are not filled, so what lies under the button stays visible.
    if (Style != ubsExplorer && Style != ubsExplorerColored) FillBackground(Canvas, Rect, FaceColor, State, kind, Hot);
    // Frames shrink this copy by differing amounts; Rect keeps the full bounds for the focus
    // rectangle and the content area.
    TRect r = Rect;
    bool corners = Style == ubsWin31 && (Flags & bfRoundCorners);
    if (!pressed && (Flags & (bfFocused | bfDefault))) {
        FrameRectColor(Canvas, r, clWindowFrame);
        if (corners) Corners(Canvas, r);
        // The corners have been painted on the outer frame, so FrameWin31 must not repeat them one
        // pixel further in.
        corners = false;
        InflateRect(r, -1, -1);
    }
    switch (kind) {
    case 1:
        FrameWin31(Canvas, r, pressed, corners);
        break;
    case 2:
    case 3:
        FrameWin40(Canvas, r, pressed, Flags, kind == 2);
        break;
    case 4:
        FrameFlat(Canvas, r, pressed, Hot, State);
        break;
    case 5:
        FrameDelphi(Canvas, r, pressed);
        break;
    case 10:
        FrameIntegrated(Canvas, r, pressed);
        break;
    case 14:
        FrameWin40Ext(Canvas, r, pressed, Hot);
        break;
    default:
        break;
    }
    if (Flags & bfFocused) {
        // On a pressed 75 x 25 button at (0, 0) the focus rectangle is (4, 4, 71, 21) and the
        // content area (4, 4, 73, 23).
        const Integer inset = pressed ? 4 : 3;
        FocusRect(Canvas, TRect{Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset});
    }
    InflateRect(Rect, -3, -3);
    if (pressed) OffsetRect(Rect, 1, 1);
    return true;
}

void DrawSmallArrow(TCanvas* Canvas, Integer Direction, const TRect& Rect, bool Enabled, TColor Color)
{
    const bool across = Direction == 0 || Direction == 2;
    const Integer w = across ? 4 : 7, h = across ? 7 : 4;
    // A box may be one pixel smaller than the arrow each way; anything smaller gets no arrow.
    if (Rect.Width() < (across ? 3 : 6) || Rect.Height() < (across ? 6 : 3)) return;
    // In a 15 x 15 box an up arrow starts at ((15 - 7) / 2, (15 - 4) / 2) = (4, 5).
    const Integer x = Rect.Left + (Rect.Width() - w) / 2, y = Rect.Top + (Rect.Height() - h) / 2;
    const TColor pen = Canvas->Pen()->Color();
    if (Enabled) {
        Canvas->Pen()->SetColor(Color);
        ArrowAt(Canvas, Direction, x, y);
    } else {
        // The highlight copy goes first, one pixel down and right, so that the shadow copy covers
        // it where they overlap.
        Canvas->Pen()->SetColor(clBtnHighlight);
        ArrowAt(Canvas, Direction, x + 1, y + 1);
        Canvas->Pen()->SetColor(clBtnShadow);
        ArrowAt(Canvas, Direction, x, y);
    }
    Canvas->Pen()->SetColor(pen);
}
