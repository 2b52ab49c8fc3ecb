/*
 * Finds or makes the face for a font and serves its glyphs and advances from caches. A TFont is
 * reduced to a request, which is looked up in a process-wide list of recent faces; a new face
 * comes from the system or, failing that, from the built-in font. The list and the faces have
 * separate locks, and the methods ending in Locked expect the face's mutex to be held.
 */
#include "platform/graphics/FontFace.h"

#include "platform/rtl/Strings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>

namespace text {

namespace {

constexpr size_t MaxCachedGlyphBytes = size_t{32} << 20;  // per face
constexpr size_t MaxCachedFaces = 32;
constexpr double DefaultEmPixels = 11;

std::atomic<bool> builtinOnly{false};

struct TFaceCache {
    std::mutex Mutex;
    // Most recently used first.
    std::list<std::pair<TFaceRequest, std::shared_ptr<TFontFace>>> Entries;
};

TFaceCache& Cache()
{
    static TFaceCache cache;
    return cache;
}

std::shared_ptr<TFontFace> CreateFace(const TFaceRequest& request)
{
    if (SameText(request.Name, BuiltinFontName)) return CreateBuiltinFace(request);
    if (auto face = CreateSystemFace(request)) return face;
    return CreateBuiltinFace(request);
}

}  // namespace

TGlyphRef TFontFace::Glyph(char32_t code)
{
    std::lock_guard lock(mutex_);
    return GlyphLocked(code);
}

// extra is added after the last character too: three advances of 8 with extra 1 give 27.
Int64 TFontFace::Width(std::u32string_view text, Integer extra)
{
    std::lock_guard lock(mutex_);
    Int64 width = 0;
    for (char32_t code : text) width += Int64{AdvanceLocked(code)} + extra;
    return width;
}

// Measuring text asks for the same few characters again and again: their advances are kept apart.
Integer TFontFace::AdvanceLocked(char32_t code)
{
    if (code >= 256) return GlyphLocked(code)->Advance;
    // -1 marks an advance not measured yet; the values outlive a clearing of the glyph cache.
    if (latinAdvances_.empty()) latinAdvances_.assign(256, -1);
    Integer& advance = latinAdvances_[code];
    if (advance < 0) advance = GlyphLocked(code)->Advance;
    return advance;
}

TGlyphRef TFontFace::GlyphLocked(char32_t code)
{
    const uint32_t index = GlyphIndex(code);
    if (auto found = glyphs_.find(index); found != glyphs_.end()) return found->second;
    auto glyph = std::make_shared<const TGlyph>(Render(index));
    // The limit is tested before the new glyph is counted, so the cache can pass it by one glyph
    // before being emptied. Glyphs are shared pointers, so those already handed out live on.
    if (cachedBytes_ > MaxCachedGlyphBytes) {
        glyphs_.clear();
        cachedBytes_ = 0;
    }
    cachedBytes_ += sizeof(TGlyph) + glyph->Coverage.size();
    glyphs_.emplace(index, glyph);
    return glyph;
}

TTextMetric TFontFace::TextMetric() const
{
    TTextMetric tm;
    tm.tmHeight = metrics_.Height;
    tm.tmAscent = metrics_.Ascent;
    tm.tmDescent = metrics_.Descent;
    tm.tmInternalLeading = metrics_.InternalLeading;
    tm.tmExternalLeading = metrics_.ExternalLeading;
    tm.tmAveCharWidth = metrics_.AveCharWidth;
    tm.tmMaxCharWidth = metrics_.MaxCharWidth;
    tm.tmWeight = metrics_.Bold ? 700 : 400;
    tm.tmItalic = metrics_.Italic;
    tm.tmPitchAndFamily = static_cast<Byte>((metrics_.FixedPitch ? 0 : TMPF_FIXED_PITCH) |
                                            (metrics_.Scalable ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
    return tm;
}

// A negative height is the em itself, a positive one is divided by the cell-to-em ratio, and 0
// means 11; the result is held within 1 to 1024.
Integer EmPixels(Integer height, double cellPerEm)
{
    double em = DefaultEmPixels;
    if (height < 0) em = -static_cast<double>(height);
    if (height > 0) em = height / cellPerEm;
    return static_cast<Integer>(std::clamp(std::lround(em), 1L, 1024L));
}

std::shared_ptr<TFontFace> FindFace(const TFaceRequest& request)
{
    TFaceRequest key = request;
    if (builtinOnly) key.Name = BuiltinFontName;
    TFaceCache& cache = Cache();
    std::lock_guard lock(cache.Mutex);
    auto& entries = cache.Entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    if (found != entries.end()) {
        entries.splice(entries.begin(), entries, found);
        return found->second;
    }
    // The face is made under the lock, so two threads asking for the same new font cannot both
    // create it.
    entries.emplace_front(key, CreateFace(key));
    // Dropping the last, least recently used entry releases only the cache's share; callers keep
    // their face.
    if (entries.size() > MaxCachedFaces) entries.pop_back();
    return entries.front().second;
}

std::shared_ptr<TFontFace> FindFace(const TFont& font)
{
    TFaceRequest request;
    request.Name = font.Name();
    request.Height = font.Height();
    request.Bold = font.Style().Contains(fsBold);
    request.Italic = font.Style().Contains(fsItalic);
    request.Fixed = font.Pitch() == fpFixed;
    request.Monochrome = font.Quality() == fqNonAntialiased;
    return FindFace(request);
}

}  // namespace text

// Faces already handed out stay as they are; only later FindFace calls see the switch.
void UseBuiltinFontOnly(bool Value)
{
    text::builtinOnly = Value;
}

bool BuiltinFontOnly()
{
    return text::builtinOnly;
}
