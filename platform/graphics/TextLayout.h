#pragma once
// Lines of text laid out in one face: the glyphs with their pen positions, and the multi-line layout of
// DrawText (prefix characters, tabs, word breaks, ellipses, alignment). Used by the canvas.

#include "platform/graphics/FontFace.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Spans.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text {

std::u32string DecodeText(std::string_view text);
std::u32string DecodeText(std::u16string_view text);

// One character of a line; Marked ones are underlined (the accelerator of a "&" prefix).
struct TLineChar {
    char32_t Code = 0;
    bool Marked = false;
};

// Glyphs of one line: glyph i's pen stands X[i] pixels right of the line's start. Width is the total
// advance; Marks are the x ranges of the marked characters.
struct TTextRun {
    std::vector<TGlyphRef> Glyphs;
    std::vector<Integer> X;
    Integer Width = 0;
    std::vector<TRun> Marks;
};

// Lays out characters with `extra` pixels after each one. A tab jumps to the next multiple of tabWidth
// when tabWidth is positive; otherwise it is a character like any other.
TTextRun PlaceLine(TFontFace& face, std::span<const TLineChar> chars, Integer extra, Integer tabWidth = 0);
TTextRun PlaceLine(TFontFace& face, std::u32string_view text, Integer extra);
// The width PlaceLine gives the text, without placing its glyphs.
Integer LineWidth(TFontFace& face, std::u32string_view text, Integer extra);

struct TPlacedLine {
    TTextRun Run;
    TPoint Origin;  // the top-left of the line's cell
};

// DrawText's result: the lines to draw, the extent (Right and Bottom as DT_CALCRECT gives them) and the
// height it returns.
struct TTextBlock {
    std::vector<TPlacedLine> Lines;
    TRect Extent;
    Integer Height = 0;
};

TTextBlock LayoutText(TFontFace& face, std::u32string_view text, const TRect& rect, Cardinal format, Integer extra);

}  // namespace text
