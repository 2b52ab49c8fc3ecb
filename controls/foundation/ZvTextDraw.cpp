/*
 * Draws and measures wide text on a canvas, keeping both consistent with the ForceAnsi setting.
 * Text for the canvas passes through Visible, which cuts it to the count and, under ForceAnsi,
 * drops what Windows-1252 cannot hold. Drawing with DT_ZV_EMULATE goes to EmulateDrawText instead.
 */
#include "controls/foundation/ZvTextDraw.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvTextEmulation.h"
#include "platform/rtl/CodePage.h"

#include <algorithm>

namespace {

// The characters the platform call sees: through Windows-1252 and back when ANSI output is forced.
WideString Visible(const WideString& text, Integer count)
{
    const WideString part = count < 0 ? text : text.substr(0, static_cast<size_t>(count));
    return UseWideCalls() ? part : AnsiToWide(WideToAnsi(part));
}

}  // namespace

bool UseWideCalls()
{
    return !ZvApplication()->ForceAnsi;
}

bool ExtTextOutWide(TCanvas* Canvas, Integer X, Integer Y, Cardinal Options, const TRect* Rect,
                    const WideString& Text, Integer Count)
{
    return Canvas->ExtTextOut(X, Y, Options, Rect, Visible(Text, Count));
}

Integer DrawTextWCompat(TCanvas* Canvas, WideString& Text, Integer Count, TRect& Rect, Cardinal Format)
{
    // The emulation gets the unconverted text and count, and the flag is removed because it is
    // this library's own.
    if (Format & DT_ZV_EMULATE) return EmulateDrawText(Canvas, Text, Count, Rect, Format & ~DT_ZV_EMULATE);
    return Canvas->DrawText(Visible(Text, Count), Rect, Format);
}

Integer DrawTextWide(TCanvas* Canvas, const WideString& Text, Integer Count, TRect& Rect, Cardinal Format)
{
    // DrawTextWCompat takes a modifiable string, so a copy protects the caller's text.
    WideString copy = Text;
    return DrawTextWCompat(Canvas, copy, Count, Rect, Format);
}

TSize TextExtentWide(TCanvas* Canvas, const WideString& Text)
{
    // Measures the converted text, so the extent matches what ExtTextOutWide draws under
    // ForceAnsi.
    const WideString visible = Visible(Text, -1);
    TSize size;
    Canvas->GetTextExtentPoint32(visible, static_cast<Integer>(visible.size()), size);
    return size;
}

Integer TextWidthWide(TCanvas* Canvas, const WideString& Text)
{
    return TextExtentWide(Canvas, Text).cx;
}

Integer TextHeightWide(TCanvas* Canvas, const WideString& Text)
{
    return TextExtentWide(Canvas, Text).cy;
}

bool GetTextMetricsWide(TCanvas* Canvas, TTextMetric& Metrics)
{
    return Canvas->GetTextMetrics(Metrics);
}

bool IsTrueTypeFont(TCanvas* Canvas)
{
    TTextMetric tm;
    // A failed metrics call counts as not TrueType, and tm is then not read.
    return GetTextMetricsWide(Canvas, tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}
