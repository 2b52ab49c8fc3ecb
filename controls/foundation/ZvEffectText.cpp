/*
 * Draws a caption as several offset copies of its text in different colours, and measures the room
 * those copies need. Drawing goes from DrawEffectText through DrawCaptionPasses, which picks style
 * and colour, to TEffectPainter, which puts out each copy; the outline style is built from a pixel
 * mask instead. Measuring splits into a plain and a turned branch. The two sides share the Fx
 * caption's PosX and PosY: measuring writes them and drawing adds them to the rectangle, so a
 * turned caption has to be measured before it is drawn.
 */
#include "controls/foundation/ZvEffectText.h"

#include "controls/foundation/ZvColors.h"
#include "controls/foundation/ZvDrawPrimitives.h"
#include "controls/foundation/ZvLineSplit.h"
#include "controls/foundation/ZvProcs.h"
#include "controls/foundation/ZvTextDraw.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CanvasState.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// One copy of the text. Passes are painted in list order and each covers the ones before it, so
// the copy in the text's own colour comes last.
struct TPass {
    Integer Dx, Dy;
    TColor Color;
};

// A range test on the enumerators: a style inserted between these two would count as shadowed
// everywhere this is asked.
bool Shadowed(TZvThreeDStyle style)
{
    return style >= tdSunkenShadow && style <= tdPColorRaised;
}

std::vector<WideString> SplitLines(const WideString& text)
{
    std::vector<WideString> lines;
    ZvSplitLines(std::u16string_view(text), [&](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

const TZvFxCaption* AsFx(const TZv3DCaption* caption)
{
    return dynamic_cast<const TZvFxCaption*>(caption);
}

// The remainder lets 450 match the exact case for 90 in SinCos, and 360 count as not turned.
Integer AngleOf(const TZv3DCaption* caption)
{
    const TZvFxCaption* fx = AsFx(caption);
    return fx ? fx->Angle() % 360 : 0;
}

// Exact values at the right angles, so that turned text lands on whole pixels.
void SinCos(Integer angle, double& s, double& c)
{
    switch (angle) {
    case 0:
        s = 0, c = 1;
        return;
    case 90:
        s = 1, c = 0;
        return;
    case 180:
        s = 0, c = -1;
        return;
    case 270:
        s = -1, c = 0;
        return;
    default:
        s = std::sin(angle * std::numbers::pi / 180.0);
        c = std::cos(angle * std::numbers::pi / 180.0);
    }
}

// The offsets and colours of the passes that draw a caption, relative to the text rectangle.
std::vector<TPass> EffectPasses(const TZv3DCaption& caption, TZvThreeDStyle style, TColor text)
{
    const Integer ld = caption.LightDepth(), sd = caption.ShadowDepth(), both = ld + sd;
    const TColor light = caption.LightColor(), shadow = caption.ShadowColor();
    switch (style) {
    case tdSunken:
        return {{ld, ld, light}, {0, 0, text}};
    case tdRaised:
        return {{0, 0, light}, {ld, ld, text}};
    case tdSunkenShadow:
    case tdPColorSunken:
        // With LightDepth 1 and ShadowDepth 2, the shadow lies at 0, the light at 3 and the text
        // at 2, between them.
        return {{0, 0, shadow}, {both, both, light}, {sd, sd, text}};
    case tdRaisedShadow:
    case tdPColorRaised:
        return {{both, both, shadow}, {0, 0, light}, {ld, ld, text}};
    case tdShadow:
        return {{sd, sd, shadow}, {0, 0, text}};
    case tdExtrude:
    case tdExtrudeEnh: {
        // Each row holds the start in units of sd + 1, then the step per pass. Orientation 0 with
        // sd = 2 starts at (0, 3) and steps (1, -1), which gives passes at (1, 2), (2, 1) and (3,
        // 0), the last one being the text.
        static constexpr Integer starts[4][4] = {{0, 1, 1, -1}, {1, 1, -1, -1}, {0, 0, 1, 1}, {1, 0, -1, 1}};
        const Integer* s = starts[caption.Orientation()];
        Integer x = s[0] * (sd + 1), y = s[1] * (sd + 1);
        std::vector<TPass> passes;
        for (Integer i = 0; i <= sd; ++i) {
            x += s[2], y += s[3];
            const bool last = i == sd;
            // For the enhanced style the shade's numerator falls by one per pass: with sd = 3 it
            // is 2, 1, then 0 out of 3. The last pass takes the text colour instead.
            const TColor color = style == tdExtrude ? shadow : ColorBetween(shadow, light, sd - i - 1, sd);
            passes.push_back({x, y, last ? text : color});
        }
        return passes;
    }
    default:
        return {{0, 0, text}};
    }
}

// Right-edge allowance that keeps the passes inside the text rectangle.
Integer RightReduction(const TZv3DCaption& caption, TZvThreeDStyle style)
{
    switch (style) {
    case tdSunken:
    case tdRaised:
        return caption.LightDepth();
    case tdShadow:
        return caption.ShadowDepth();
    // Outline and extrusions give up no width here, though CalcEffectDepth counts ShadowDepth for
    // them.
    default:
        return Shadowed(style) ? caption.LightDepth() + caption.ShadowDepth() : 0;
    }
}

// Holds Text by reference, so a painter must not outlive the string. Canvas settings such as
// spacing and brush style are expected to be in place before Draw.
struct TEffectPainter {
    TCanvas* Canvas;
    const WideString& Text;
    Cardinal Format;
    Integer Angle;
    bool Tracing;

    // One pass: DrawText for plain text, ExtTextOut line by line for turned or spaced text.
    void Draw(const TRect& rect)
    {
        // Only this branch hands the whole Format to DrawText. The one below looks at
        // DT_SINGLELINE, DT_CENTER and DT_RIGHT and does no wrapping.
        if (Angle == 0 && !Tracing) {
            TRect r = rect;
            DrawTextWide(Canvas, Text, -1, r, Format);
            return;
        }
        const std::vector<WideString> lines = (Format & DT_SINGLELINE) ? std::vector{Text} : SplitLines(Text);
        double s, c;
        SinCos(Angle, s, c);
        // A single turned line without extra spacing starts at the rectangle's corner whatever its
        // alignment flags say.
        const bool aligned = (Format & (DT_CENTER | DT_RIGHT)) && (lines.size() > 1 || Tracing);
        double x = rect.Left, y = rect.Top;
        const Cardinal oldAlign = Canvas->GetTextAlign();
        if (aligned) {
            const bool center = Format & DT_CENTER;
            // TA_CENTER covers both horizontal alignment bits, so clearing it also removes
            // TA_RIGHT.
            Canvas->SetTextAlign((oldAlign & ~TA_CENTER) | (center ? TA_CENTER : TA_RIGHT));
            // Moves the anchor along the baseline: in a rectangle 100 wide at angle 0, centred
            // text is anchored 50 to the right and right-aligned text 100. Y is reduced because
            // the canvas's y axis points down while angles turn counter-clockwise.
            double shift = Angle ? std::max(rect.Width() / 2.0, rect.Height() / 2.0) : rect.Width() / 2.0;
            if (!center) shift *= 2;
            x += shift * c, y -= shift * s;
        }
        TTextMetric tm;
        Canvas->GetTextMetrics(tm);
        for (const WideString& line : lines) {
            ExtTextOutWide(Canvas, static_cast<Integer>(std::lround(x)), static_cast<Integer>(std::lround(y)), 0,
                           nullptr, line, -1);
            // Steps at a right angle to the baseline: at 90 degrees the next line lies tmHeight to
            // the right. The position stays a double and is rounded only for output, so rounding
            // errors don't add up over many lines.
            x += s * tm.tmHeight, y += c * tm.tmHeight;
        }
        Canvas->SetTextAlign(oldAlign);
    }

    void Pass(const TRect& rect, Integer dx, Integer dy, TColor color)
    {
        Canvas->Font()->SetColor(color);
        TRect r = rect;
        OffsetRect(r, dx, dy);
        Draw(r);
    }

    // The band of Width pixels along the glyph edges: the text's coverage on a mask, dilated minus eroded.
    void Outline(const TRect& rect, Integer width, TColor color);
};

// The largest (Grow) or smallest value within R cells each way, one axis at a time; outside counts as 0.
std::vector<Byte> Spread(const std::vector<Byte>& grid, Integer w, Integer h, Integer r, bool grow)
{
    // Running along x and then along y on the first result covers the full square of 2r + 1 cells
    // a side. For r = 2 that is 10 lookups per cell instead of 25.
    const auto pass = [&](const std::vector<Byte>& in, Integer dx, Integer dy) {
        std::vector<Byte> out(in.size());
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x) {
                // The neutral start value for each case, which holds because the cells are only 0
                // or 1.
                Byte v = grow ? 0 : 1;
                for (Integer d = -r; d <= r; ++d) {
                    const Integer i = x + d * dx, j = y + d * dy;
                    const Byte c = i >= 0 && i < w && j >= 0 && j < h ? in[j * w + i] : 0;
                    v = grow ? std::max(v, c) : std::min(v, c);
                }
                out[y * w + x] = v;
            }
        return out;
    };
    return pass(pass(grid, 1, 0), 0, 1);
}

void TEffectPainter::Outline(const TRect& rect, Integer width, TColor color)
{
    // Width 4 gives a radius of 2 and a pad of 6. For positive widths the radius and the text
    // shift below add up to the width, so the pad leaves room for both.
    const Integer r = std::max(1, (width + 1) / 2), pad = width + 2;
    // Only the part that can show: the rectangle and its band within the canvas's clip box.
    TRect area = rect, clip = Canvas->ClipRect();
    InflateRect(area, pad, pad);
    InflateRect(clip, pad, pad);
    // Nothing of the band can show, and the mask would have no area.
    if (!IntersectRect(area, area, clip)) return;
    TBitmap mask;
    mask.SetPixelFormat(pf32bit);
    mask.SetSize(area.Width(), area.Height());
    TCanvas* m = mask.Canvas();
    // Maps the area's top-left to the mask's pixel (0, 0), so the text can be drawn in the target
    // canvas's own coordinates.
    m->SetWindowOrgEx(area.Left, area.Top);
    m->Font()->Assign(Canvas->Font());
    m->Font()->SetColor(clBlack);
    m->Brush()->SetStyle(bsClear);
    m->SetTextCharacterExtra(Canvas->GetTextCharacterExtra());
    TRect textRect = rect;
    // Makes room for the part of the band outside the glyphs: at width 4 the text moves by 2, the
    // same as the radius, so the band begins at the rectangle's corner and not before it.
    OffsetRect(textRect, width / 2, width / 2);
    TEffectPainter{m, Text, Format, Angle, Tracing}.Draw(textRect);
    const Integer w = mask.Width(), h = mask.Height();
    std::vector<Byte> covered(static_cast<size_t>(w) * h);
    for (Integer y = 0; y < h; ++y) {
        const Byte* row = mask.ScanLine(y);
        // Reads the first byte of each 4-byte pixel, which is why the mask must be pf32bit. 0xFF
        // counts as untouched background, so partly covered edge pixels of the black text count as
        // covered.
        for (Integer x = 0; x < w; ++x) covered[y * w + x] = row[4 * x] != 0xFF;
    }
    const std::vector<Byte> grown = Spread(covered, w, h, r, true), shrunk = Spread(covered, w, h, r, false);
    // A pixel belongs to the band when text lies within the radius but does not fill the whole
    // square around it. The glyphs' interior is left as it was on the canvas.
    for (Integer y = 0; y < h; ++y)
        for (Integer x = 0; x < w; ++x)
            if (grown[y * w + x] && !shrunk[y * w + x]) Canvas->SetPixels(area.Left + x, area.Top + y, color);
}

// Also settles the style to draw, returned in the style parameter. It has to run before the first
// pass, because Pass overwrites the font colour read here.
TColor TextColorFor(TCanvas* canvas, const TZv3DCaption& caption, Integer flags, TZvThreeDStyle& style)
{
    style = caption.Style();
    if ((flags & ETF_ENABLED) || caption.DisabledStyle() == dsNone) {
        if (style == tdPColorSunken || style == tdPColorRaised) return canvas->Brush()->Color();
        return canvas->Font()->Color();
    }
    // The disabled look replaces the caption's own style only in these cases; otherwise the style
    // stays and just the text turns grey.
    if (caption.DisabledStyle() == ds3d || (caption.DisabledStyle() == dsAuto && (flags & ETF_SUNKEN_DISABLED)))
        style = tdSunken;
    return clGrayText;
}

// Changes the font, spacing and brush without putting them back, so the caller must hold a
// TCanvasState.
void DrawCaptionPasses(TCanvas* canvas, const WideString& text, const TZv3DCaption& caption, Integer flags,
                       Cardinal format, TRect rect)
{
    TZvThreeDStyle style;
    const TColor textColor = TextColorFor(canvas, caption, flags, style);
    const Integer angle = AngleOf(&caption);
    if (const TZvFxCaption* fx = AsFx(&caption)) {
        // Font orientation is counted in tenths of a degree: 45 becomes 450.
        if (angle) canvas->Font()->SetOrientation(angle * 10);
        OffsetRect(rect, fx->PosX(), fx->PosY());
    }
    canvas->SetTextCharacterExtra(caption.Tracing());
    // With a filled background each pass would wipe out the copies beneath it.
    canvas->Brush()->SetStyle(bsClear);
    TEffectPainter painter{canvas, text, format, angle, caption.Tracing() != 0};
    if (style == tdOutline) {
        // The band is set pixel by pixel and not through the font, so a system colour such as
        // clGrayText is turned into its RGB value first.
        painter.Outline(rect, caption.ShadowDepth(), ColorToRGB(textColor));
        return;
    }
    rect.Right -= RightReduction(caption, style);
    for (const TPass& pass : EffectPasses(caption, style, textColor)) painter.Pass(rect, pass.Dx, pass.Dy, pass.Color);
}

// Width of the widest line (plus a blank) and the sum of the line heights, with the canvas's spacing.
TSize MeasureLines(TCanvas* canvas, const WideString& text)
{
    TSize size{0, 0};
    for (const WideString& line : SplitLines(text)) {
        // The added blank also gives an empty line a height.
        const TSize extent = TextExtentWide(canvas, line + u" ");
        size.cx = std::max(size.cx, extent.cx);
        size.cy += extent.cy;
    }
    if (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) size.cy += TextHeightWide(canvas, u"W");
    return size;
}

// Depth allowance inside a turned caption's box.
Integer TurnedGap(const TZv3DCaption& caption)
{
    Integer gap = 0;
    switch (caption.Style()) {
    case tdSunken:
    case tdRaised:
        gap = caption.LightDepth() / 2 - 1;
        break;
    case tdShadow:
    case tdExtrude:
    case tdExtrudeEnh:
        gap = caption.ShadowDepth() / 2 - 1;
        break;
    default:
        if (Shadowed(caption.Style())) gap = (caption.LightDepth() + caption.ShadowDepth()) / 2 - 1;
    }
    // Small depths would go below zero: a depth of 1 gives 1 / 2 - 1 = -1 and is held at 0, while
    // 6 gives 2.
    return std::max(0, gap);
}

// Takes the unturned text size plus depth, turns that box about its centre and finds where the
// text's top-left corner ends up. Only Right and Bottom of rect are written; its incoming width is
// not used, so turned text never wraps.
void MeasureTurned(TCanvas* canvas, const WideString& text, TZvFxCaption& fx, TRect& rect)
{
    const TSize size = MeasureLines(canvas, text);
    const Integer depth = CalcEffectDepth(&fx);
    TRect box = Rect(0, 0, size.cx + depth, size.cy + depth);
    // Half sizes of the unturned box, taken before RotatedRectSize changes it.
    const double hw = box.Width() / 2.0, hh = box.Height() / 2.0;
    RotatedRectSize(box, fx.Angle() % 360);
    double s, c;
    SinCos(fx.Angle() % 360, s, c);
    const double cx = box.Width() / 2.0, cy = box.Height() / 2.0;
    const Integer g = TurnedGap(fx);
    // A 100 x 20 box turned by 90 degrees becomes 20 x 100. Without the gap the text origin is
    // then x = 10 - 0 - 10 = 0 and y = 50 + 50 - 0 = 100, the bottom-left corner, from which the
    // text runs upwards.
    fx.SetPos(0, static_cast<SmallInt>(std::lround(cx - hw * c - hh * s) - g));
    fx.SetPos(1, static_cast<SmallInt>(std::lround(hw * s + cy - hh * c) - g));
    rect.Right = rect.Left + box.Width();
    rect.Bottom = rect.Top + box.Height();
}

void MeasurePlain(TCanvas* canvas, WideString text, TZv3DCaption* caption, Cardinal format, bool showAccel,
                  bool wordWrap, TRect& rect)
{
    // Clears the offsets a former turned measurement left behind, since drawing adds them for Fx
    // captions at any angle.
    if (auto* fx = dynamic_cast<TZvFxCaption*>(caption)) fx->SetPosition(0, 0);
    format |= DT_CALCRECT | DT_EXPANDTABS;
    if (wordWrap) format |= DT_WORDBREAK;
    if (!showAccel) format |= DT_NOPREFIX;
    // A blank stands in for text that would show nothing, so that the result still has a line's
    // height. A lone "&" counts only when it would be taken as an accelerator mark.
    if (text.empty() || (showAccel && text == u"&")) text = u" ";
    // Matches Draw, which also puts spaced text out line by line. Word wrapping has no effect on
    // this branch.
    if (caption && caption->Tracing()) {
        const TSize size = MeasureLines(canvas, text);
        rect.Right = rect.Left + size.cx;
        rect.Bottom = rect.Top + size.cy;
    } else {
        DrawTextWide(canvas, text, -1, rect, format);
    }
    if (!caption) return;
    const Integer depth = CalcEffectDepth(caption);
    rect.Right += depth;
    rect.Bottom += depth;
}

// A canvas on a 1 x 1 bitmap in the screen's format, writing in Font.
struct TScreenCanvas {
    TBitmap Bitmap;
    explicit TScreenCanvas(TFont* font)
    {
        Bitmap.SetSize(1, 1);
        if (font) Bitmap.Canvas()->Font()->Assign(font);
    }
    TCanvas* Canvas() { return Bitmap.Canvas(); }
};

}  // namespace

void DrawEffectText(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, const TRect* ClipRect,
                    Integer Flags, Cardinal Format, const TRect& Rect)
{
    // Leaves before any canvas state is touched.
    if (Text.empty() || IsRectEmpty(Rect)) return;
    // Has to precede the clipping, font, spacing and brush changes below, as nothing else here
    // undoes them.
    TCanvasState guard(Canvas);
    if (Flags & ETF_CLIP) {
        const TRect& clip = ClipRect ? *ClipRect : Rect;
        Canvas->IntersectClipRect(clip.Left, clip.Top, clip.Right, clip.Bottom);
    }
    if (!Caption) {
        TRect r = Rect;
        DrawTextWide(Canvas, Text, -1, r, Format);
        return;
    }
    DrawCaptionPasses(Canvas, Text, *Caption, Flags, Format, Rect);
}

Integer CalcEffectDepth(const TZv3DCaption* Caption)
{
    if (!Caption) return 0;
    switch (Caption->Style()) {
    case tdSunken:
    case tdRaised:
        return Caption->LightDepth();
    case tdShadow:
    // The outline counts as well, its band being derived from ShadowDepth.
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh:
        return Caption->ShadowDepth();
    default:
        return Shadowed(Caption->Style()) ? Caption->LightDepth() + Caption->ShadowDepth() : 0;
    }
}

void CalcEffectText(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Margin,
                    bool ShowAccel, bool WordWrap, TFont* Font, TRect& Rect)
{
    TCanvasState guard(Canvas);
    if (Font) Canvas->Font()->Assign(Font);
    // Lines are measured unturned; MeasureTurned applies the angle itself.
    Canvas->Font()->SetOrientation(0);
    if (Caption) Canvas->SetTextCharacterExtra(Caption->Tracing());
    auto* fx = dynamic_cast<TZvFxCaption*>(Caption);
    if (fx && fx->Angle() % 360 != 0)
        MeasureTurned(Canvas, Text, *fx, Rect);
    else
        MeasurePlain(Canvas, Text, Caption, Format, ShowAccel, WordWrap, Rect);
    // Even a Margin of 0 adds 2 pixels each way; a Margin of 3 adds 8.
    Rect.Right += 2 * (Margin + 1);
    Rect.Bottom += 2 * (Margin + 1);
}

void CalcEffectTextRect(const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Margin, bool ShowAccel,
                        bool WordWrap, TFont* Font, TRect& Rect)
{
    TScreenCanvas screen(Font);
    // Passes no font because the canvas already carries it. When Font is null, the bitmap's
    // default font is measured.
    CalcEffectText(screen.Canvas(), Text, Caption, Format, Margin, ShowAccel, WordWrap, nullptr, Rect);
}

void KeepCaptionTurnable(TCanvas* Canvas, TFont* Font, TZvFxCaption* Caption, bool FromFont, bool& Turning)
{
    if (Turning) return;
    // The canvas must take the font first, because IsTrueTypeFont examines the canvas.
    Canvas->SetFont(Font);
    if (Caption->Angle() == 0 || IsTrueTypeFont(Canvas)) return;
    if (FromFont) return Caption->SetAngle(0);
    // Renaming the font may fire a change handler that calls back in here; the flag makes that
    // inner call return at once.
    Turning = true;
    Font->SetName("Arial");
    Turning = false;
    Canvas->SetFont(Font);
}

void AlignCaption(TZvAlignment Alignment, const WideString& Text, TZv3DCaption* Caption, TRect& Result, Cardinal Format,
                  bool ShowAccel, bool WordWrap, TFont* Font, const TRect& Bounds)
{
    // The width limits the text only when it wraps. For an Fx caption the call below also updates
    // PosX and PosY, so the caption is ready to draw in Result.
    TRect measured{Bounds.Left, Bounds.Top, Bounds.Right - 1, Bounds.Bottom};
    CalcEffectTextRect(Text, Caption, Format, 0, ShowAccel, WordWrap, Font, measured);
    AlignRect(Alignment, measured, Bounds, Result);
}

Integer GetCaptionHeight(const TZv3DCaption* Caption, TFont* Font)
{
    TScreenCanvas screen(Font);
    Integer height = TextHeightWide(screen.Canvas(), u"W");
    if (!Caption) return height;
    switch (Caption->Style()) {
    case tdSunken:
    case tdRaised:
        return height + Caption->LightDepth();
    case tdShadow:
        return height + Caption->ShadowDepth();
    // Outline and extrusions add nothing here, unlike in CalcEffectDepth.
    default:
        return height + (Shadowed(Caption->Style()) ? Caption->LightDepth() + Caption->ShadowDepth() : 0);
    }
}

Integer GetFontHeight(TFont* Font)
{
    TScreenCanvas screen(Font);
    return TextHeightWide(screen.Canvas(), u"Wq");
}
