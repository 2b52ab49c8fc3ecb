// The text calls of the canvas.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/TextRender.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Where the cell's top-left corner lies, along and below the baseline, from the point the alignment names.
TPoint AlignmentOffset(Cardinal align, Integer width, const text::TFaceMetrics& metrics)
{
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24) that of TA_BOTTOM (8).
    // Each pair is therefore masked as a field and compared whole; a plain test for TA_RIGHT would
    // also match centred text.
    TPoint offset;
    if ((align & TA_CENTER) == TA_CENTER) {
        offset.X = -(width / 2);
    } else if ((align & TA_CENTER) == TA_RIGHT) {
        // A width can be clamped to INT32_MIN, whose negation does not fit an Integer, so that one
        // value is mapped to INT32_MAX by hand.
        offset.X = width == INT32_MIN ? INT32_MAX : -width;
    }
    if ((align & TA_BASELINE) == TA_BASELINE) {
        offset.Y = -metrics.Ascent;
    } else if ((align & TA_BASELINE) == TA_BOTTOM) {
        offset.Y = -metrics.Height;
    }
    return offset;
}

// How far the current position moves along the baseline after the text.
Int64 PenAdvance(Cardinal align, Integer width)
{
    // Centred text leaves the position where it is; right-aligned text moves it back by the width.
    // The negation is done in 64 bits, so INT32_MIN needs no special case here.
    if ((align & TA_CENTER) == TA_CENTER) return 0;
    return (align & TA_CENTER) == TA_RIGHT ? -Int64{width} : width;
}

// Clip and Angle keep their defaults; a caller that needs them sets them afterwards. DrawTextBlock
// leaves Angle at 0, so its lines stay level whatever the font's orientation.
text::TRunPaint RunPaint(const TFont& font, TColor textColor, TColor bkColor, int bkMode)
{
    text::TRunPaint paint;
    paint.Color = ColorToRGB(textColor);
    paint.Background = ColorToRGB(bkColor);
    paint.Opaque = bkMode == OPAQUE;
    paint.Underline = font.Style().Contains(fsUnderline);
    paint.StrikeOut = font.Style().Contains(fsStrikeOut);
    return paint;
}

// The height is that of the face's cell and does not depend on the text, so an empty text still
// has a height.
TSize Extent(text::TFontFace& face, std::u32string_view text, Integer extra)
{
    return {text::LineWidth(face, text, extra), face.Metrics().Height};
}

}  // namespace

std::shared_ptr<text::TFontFace> TCanvas::Face() const
{
    return text::FindFace(*font_);
}

// Options count only when Rect is given. With TA_UPDATECP, X and Y are ignored and the text starts
// at the pen position. Rect itself is not turned by the font's orientation, only the run is.
bool TCanvas::DrawTextRun(Integer X, Integer Y, Cardinal Options, const TRect* Rect, std::u32string_view Text)
{
    BeginDraw();
    const auto face = Face();
    const text::TTextRun run = text::PlaceLine(*face, Text, charExtra_);
    const bool updatePosition = textAlign_ & TA_UPDATECP;
    const TPoint reference = updatePosition ? penPos_ : TPoint{X, Y};
    text::TRunPaint paint = RunPaint(*font_, textColor_, bkColor_, bkMode_);
    if (Rect) {
        const TRect box = ToDevice(*Rect);
        // The rectangle is filled before the run is painted, as the fill would otherwise cover the
        // glyphs.
        if (Options & ETO_OPAQUE) {
            TBrush background;
            background.SetColor(bkColor_);
            std::vector<TSpan> spans;
            AppendShapeSpans(RectShape(box, box.Top, box.Bottom), nullptr, spans);
            FillDeviceSpans(spans, background, false);
        }
        if (Options & ETO_CLIPPED) paint.Clip = box;
    }
    paint.Angle = font_->Orientation();
    const TRasterSurface surface = Surface();
    // The alignment is passed as an offset in the run's own plane, not added to the pivot, so it
    // turns together with the text.
    text::PaintRun(MakePainter(surface), run, face->Metrics(), ToDevice(reference.X, reference.Y),
                   AlignmentOffset(textAlign_, run.Width, face->Metrics()), paint);
    if (updatePosition) {
        // The advance follows the turned baseline: a width of 100 at an angle of 900 gives the
        // step (0, -100), straight up.
        const TPointF step = text::TRotation(paint.Angle).Apply(PenAdvance(textAlign_, run.Width), 0);
        // The clamp comes before the cast because converting a double outside the Integer range is
        // undefined; 2e9 is just inside it.
        penPos_ = {static_cast<Integer>(std::clamp(reference.X + std::round(step.X), -2e9, 2e9)),
                   static_cast<Integer>(std::clamp(reference.Y + std::round(step.Y), -2e9, 2e9))};
    }
    Changed();
    return true;
}

Integer TCanvas::DrawTextBlock(std::u32string_view Text, TRect& Rect, Cardinal Format)
{
    const auto face = Face();
    const text::TTextBlock block = text::LayoutText(*face, Text, Rect, Format, charExtra_);
    // Measuring ends here: Rect receives the extent, and neither BeginDraw nor Changed is called,
    // as no pixel is touched.
    if (Format & DT_CALCRECT) {
        Rect = block.Extent;
        return block.Height;
    }
    BeginDraw();
    text::TRunPaint paint = RunPaint(*font_, textColor_, bkColor_, bkMode_);
    // DT_NOCLIP leaves Clip empty, so only the painter's own bounds limit the lines.
    if (!(Format & DT_NOCLIP)) paint.Clip = ToDevice(Rect);
    const TRasterSurface surface = Surface();
    const raster::TPainter painter = MakePainter(surface);
    for (const text::TPlacedLine& line : block.Lines)
        text::PaintRun(painter, line.Run, face->Metrics(), ToDevice(line.Origin.X, line.Origin.Y), {}, paint);
    Changed();
    return block.Height;
}

void TCanvas::TextOut(Integer X, Integer Y, std::string_view Text)
{
    DrawTextRun(X, Y, 0, nullptr, text::DecodeText(Text));
    // The sum is made in 64 bits and clamped, so a large X plus the width cannot overflow.
    MoveTo(static_cast<Integer>(std::clamp<Int64>(Int64{X} + TextWidth(Text), INT32_MIN, INT32_MAX)), Y);
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, std::string_view Text)
{
    RequireState();
    // The brush only decides whether a background is drawn; DrawTextRun fills it with bkColor_.
    const Cardinal options = ETO_CLIPPED | (brush_->Style() != bsClear ? ETO_OPAQUE : 0);
    DrawTextRun(X, Y, options, &Rect, text::DecodeText(Text));
}

TSize TCanvas::TextExtent(std::string_view Text)
{
    return Extent(*Face(), text::DecodeText(Text), charExtra_);
}

Integer TCanvas::TextWidth(std::string_view Text)
{
    return TextExtent(Text).cx;
}

Integer TCanvas::TextHeight(std::string_view Text)
{
    return TextExtent(Text).cy;
}

bool TCanvas::ExtTextOut(Integer X, Integer Y, Cardinal Options, const TRect* Rect, std::string_view Text)
{
    return DrawTextRun(X, Y, Options, Rect, text::DecodeText(Text));
}

bool TCanvas::ExtTextOut(Integer X, Integer Y, Cardinal Options, const TRect* Rect, std::u16string_view Text)
{
    return DrawTextRun(X, Y, Options, Rect, text::DecodeText(Text));
}

Integer TCanvas::DrawText(std::string_view Text, TRect& Rect, Cardinal Format)
{
    return DrawTextBlock(text::DecodeText(Text), Rect, Format);
}

Integer TCanvas::DrawText(std::u16string_view Text, TRect& Rect, Cardinal Format)
{
    return DrawTextBlock(text::DecodeText(Text), Rect, Format);
}

bool TCanvas::GetTextExtentPoint32(std::u16string_view Text, Integer Count, TSize& Size)
{
    // Count is in UTF-16 units and the text is cut before it is decoded, so a Count ending inside
    // a surrogate pair leaves half a pair to decode. On failure Size is left unchanged.
    if (Count < 0 || static_cast<size_t>(Count) > Text.size()) return false;
    Size = Extent(*Face(), text::DecodeText(Text.substr(0, Count)), charExtra_);
    return true;
}

bool TCanvas::GetTextMetrics(TTextMetric& Metrics)
{
    Metrics = Face()->TextMetric();
    // These three values come from the font object and overwrite what the face reported.
    Metrics.tmUnderlined = font_->Style().Contains(fsUnderline);
    Metrics.tmStruckOut = font_->Style().Contains(fsStrikeOut);
    Metrics.tmCharSet = font_->Charset();
    return true;
}

Cardinal TCanvas::SetTextAlign(Cardinal Align)
{
    return std::exchange(textAlign_, Align);
}

Integer TCanvas::SetTextCharacterExtra(Integer Extra)
{
    // The new spacing applies to later drawing and measuring alike, as both pass charExtra_ on.
    return std::exchange(charExtra_, Extra);
}
