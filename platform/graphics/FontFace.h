#pragma once
// A font at one pixel size and style, as the text routines use it: metrics and glyph images, cached.
// Used by the canvas; not meant for code above the graphics layer.

#include "platform/graphics/Font.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace text {

// Distances in pixels; positions of the lines are their top rows, counted down from the cell's top.
struct TFaceMetrics {
    Integer Height = 0;
    Integer Ascent = 0;
    Integer Descent = 0;
    Integer InternalLeading = 0;
    Integer ExternalLeading = 0;
    Integer AveCharWidth = 0;
    Integer MaxCharWidth = 0;
    bool Scalable = false;
    bool FixedPitch = false;
    bool Bold = false;
    bool Italic = false;
    Integer UnderlineTop = 0;
    Integer UnderlineSize = 1;
    Integer StrikeOutTop = 0;
    Integer StrikeOutSize = 1;
};

// A glyph's coverage (0..255 per pixel, rows top to bottom) placed relative to the pen on the baseline:
// its top-left pixel is at (pen x + Left, baseline - Top).
struct TGlyph {
    Integer Advance = 0;
    Integer Left = 0;
    Integer Top = 0;
    Integer Width = 0;
    Integer Height = 0;
    std::vector<Byte> Coverage;
};
using TGlyphRef = std::shared_ptr<const TGlyph>;

// What selects a face: the parts of a font that change its glyphs.
struct TFaceRequest {
    AnsiString Name;
    Integer Height = 0;
    bool Bold = false;
    bool Italic = false;
    bool Fixed = false;       // prefers a fixed-pitch family when the name is unknown
    bool Monochrome = false;  // no anti-aliasing
    bool operator==(const TFaceRequest&) const = default;
};

class TFontFace {
public:
    virtual ~TFontFace() = default;

    const TFaceMetrics& Metrics() const { return metrics_; }
    // The glyph of a character; characters the face lacks get its replacement glyph. Safe to call from
    // several threads.
    TGlyphRef Glyph(char32_t code);
    // The sum of the characters' advances, each plus extra: the width of a line without tabs.
    Int64 Width(std::u32string_view text, Integer extra);
    TTextMetric TextMetric() const;

protected:
    virtual uint32_t GlyphIndex(char32_t code) = 0;
    virtual TGlyph Render(uint32_t index) = 0;

    TFaceMetrics metrics_;

private:
    TGlyphRef GlyphLocked(char32_t code);
    Integer AdvanceLocked(char32_t code);

    std::mutex mutex_;
    std::unordered_map<uint32_t, TGlyphRef> glyphs_;
    std::vector<Integer> latinAdvances_;  // by code below 256, -1 until known
    size_t cachedBytes_ = 0;
};

// The face for a request: the built-in font for its name or in tests, else the installed family.
std::shared_ptr<TFontFace> FindFace(const TFaceRequest& request);
std::shared_ptr<TFontFace> FindFace(const TFont& font);

// The built-in bitmap font, scaled by whole multiples to the nearest height.
std::unique_ptr<TFontFace> CreateBuiltinFace(const TFaceRequest& request);
// An installed family through the font configuration; null when nothing can be loaded.
std::unique_ptr<TFontFace> CreateSystemFace(const TFaceRequest& request);

// The em height in pixels for a font height: a negative height is the em, a positive one the cell, which
// is cellPerEm times the em; zero takes the default. Limited to 1..1024.
Integer EmPixels(Integer height, double cellPerEm);

}  // namespace text
