// Installed fonts: families found through fontconfig and rendered with FreeType. Metrics follow the
// classic rules for outline fonts: the cell is the font's Windows ascent plus descent, scaled to the em and
// rounded; bold and italic come from the family's faces, or are made from the regular outlines.

#include "platform/graphics/FontFace.h"
#include "platform/rtl/Strings.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace text {

namespace {

// Families that stand in for the names the forms use, each with the widths of the font named: the first one
// installed is taken, the last is there on every machine.
struct TFamilyAlias {
    const char* Name;
    const char* Families[2];
};
constexpr TFamilyAlias FamilyAliases[] = {
    {"Arial", {"Liberation Sans"}},
    {"Times New Roman", {"Liberation Serif"}},
    {"Courier New", {"Liberation Mono"}},
    {"Tahoma", {"Tahoma", "DejaVu Sans"}},
    {"MS Sans Serif", {"Tahoma", "DejaVu Sans"}},
    {"Verdana", {"DejaVu Sans"}},
    {"System", {"DejaVu Sans"}},
};

// Outline fonts of font packages that install them outside the folders fontconfig searches.
constexpr const char* PackagedFontFiles[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

// Gives the families to ask for in order of preference. A name in the table is replaced by its
// substitutes and is itself asked for only if listed among them, as Tahoma is; a name outside the
// table comes back unchanged as the sole entry.
std::vector<AnsiString> FamiliesFor(const AnsiString& name)
{
    for (const TFamilyAlias& alias : FamilyAliases) {
        if (!SameText(name, alias.Name)) continue;
        std::vector<AnsiString> families;
        for (const char* family : alias.Families) {
            if (family) families.emplace_back(family);
        }
        return families;
    }
    return {name};
}

// FT_New_Face and FT_Done_Face must not run at the same time on one library.
struct TFreeTypeLibrary {
    FT_Library Handle = nullptr;
    std::mutex Mutex;
    TFreeTypeLibrary()
    {
        if (FT_Init_FreeType(&Handle) != 0) Handle = nullptr;
    }
    ~TFreeTypeLibrary()
    {
        if (Handle) FT_Done_FreeType(Handle);
    }
};

// Shared by the faces, so that the library outlives every face whatever the order of destruction.
std::shared_ptr<TFreeTypeLibrary> Library()
{
    static const auto library = std::make_shared<TFreeTypeLibrary>();
    return library;
}

// Bold and Italic describe the matched file, not the request; TSystemFace compares the two to see
// which styles it must make itself.
struct TFontFile {
    AnsiString Path;
    int Index = 0;
    bool Bold = false;
    bool Italic = false;
};

// fontconfig's configuration, released at exit (it would otherwise show as a leak).
struct TFontConfig {
    // A member initialiser runs before the constructor's body, so fontconfig is up before the
    // packaged files are added to its current configuration.
    bool Ready = FcInit();
    TFontConfig()
    {
        if (!Ready) return;
        for (const char* file : PackagedFontFiles)
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file));
    }
    ~TFontConfig()
    {
        if (Ready) FcFini();
    }
};

bool FontConfigReady()
{
    static const TFontConfig config;
    return config.Ready;
}

// Asks fontconfig for the installed font closest to the request, which need not be the one named,
// so the weight and slant found are read back from the match. Empty when fontconfig is not ready,
// or there is no match or no file path.
std::optional<TFontFile> MatchFont(const TFaceRequest& request)
{
    if (!FontConfigReady()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    for (const AnsiString& family : FamiliesFor(request.Name))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (request.Fixed) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // A preference, not a filter: a bitmap font may still come back, which is why CreateSystemFace
    // tests the opened face again.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<TFontFile> file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        file.emplace();
        // The path string belongs to match, so match is destroyed only after this assignment.
        file->Path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &file->Index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Demibold and heavier count as bold, and any slant but roman as italic, so such a face is
        // not thickened or slanted a second time.
        file->Bold = weight >= FC_WEIGHT_DEMIBOLD;
        file->Italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return file;
}

Integer Scaled(double units, double scale)
{
    return static_cast<Integer>(std::lround(units * scale));
}

// Owns face_, whose single glyph slot Render overwrites on each call, so renderings on one object
// must not overlap.
class TSystemFace : public TFontFace {
public:
    TSystemFace(std::shared_ptr<TFreeTypeLibrary> library, FT_Face face, const TFaceRequest& request,
                const TFontFile& file)
        : library_(std::move(library)),
          face_(face),
          monochrome_(request.Monochrome),
          emboldened_(request.Bold && !file.Bold),
          slanted_(request.Italic && !file.Italic)
    {
        metrics_.Bold = request.Bold;
        metrics_.Italic = request.Italic;
        metrics_.Scalable = true;
        metrics_.FixedPitch = FT_IS_FIXED_WIDTH(face_);
        // Comes last because SetSize may ask for a glyph, and rendering one needs face_ and the
        // style flags in place.
        SetSize(request.Height);
    }

    ~TSystemFace() override
    {
        // library_ is destroyed only after this body ends, so the mutex outlives the guard and the
        // library outlives the face.
        std::lock_guard lock(library_->Mutex);
        FT_Done_Face(face_);
    }

protected:
    // FreeType gives index 0 for a character the font lacks, and glyph 0 is the font's
    // missing-glyph image.
    uint32_t GlyphIndex(char32_t code) override { return FT_Get_Char_Index(face_, code); }

    TGlyph Render(uint32_t index) override
    {
        TGlyph glyph;
        const FT_Int32 target = monochrome_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
        // Embedded bitmaps are refused so that emboldening and slanting have an outline to work
        // on. A glyph that fails to load comes back with zero advance; one that loads but fails to
        // render keeps its advance.
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | target) != 0) return glyph;
        FT_GlyphSlot slot = face_->glyph;
        if (emboldened_) FT_GlyphSlot_Embolden(slot);
        if (slanted_) FT_GlyphSlot_Oblique(slot);
        // Read after emboldening, which can widen it. The unit is 1/64 pixel, rounded to the
        // nearest: 480 (7.5 pixels) gives (480 + 32) >> 6 = 8, while 479 gives 7.
        glyph.Advance = static_cast<Integer>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, monochrome_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        glyph.Width = static_cast<Integer>(bitmap.width);
        glyph.Height = static_cast<Integer>(bitmap.rows);
        glyph.Coverage.resize(static_cast<size_t>(glyph.Width) * glyph.Height);
        for (Integer y = 0; y < glyph.Height; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            Byte* out = glyph.Coverage.data() + static_cast<size_t>(y) * glyph.Width;
            for (Integer x = 0; x < glyph.Width; ++x) {
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    // Monochrome rows pack eight pixels to a byte, the leftmost in the top bit: x
                    // = 10 reads byte 1 with mask 0x20.
                    out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                } else {
                    out[x] = row[x];
                }
            }
        }
        return glyph;
    }

private:
    void SetSize(Integer height)
    {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
        const double unitsPerEm = face_->units_per_EM;
        // FreeType marks an absent OS/2 table with version 0xFFFF. Without usable Windows values
        // the face's own ascender and descender serve, the latter negated because it is negative
        // below the baseline.
        const bool windowsMetrics = os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0;
        const double ascent = windowsMetrics ? os2->usWinAscent : face_->ascender;
        const double descent = windowsMetrics ? os2->usWinDescent : -face_->descender;
        // With ascent 1854, descent 434 and 2048 units per em, a height of -13 gives an em of 13,
        // then Ascent 12, Descent 3, Height 15 and InternalLeading 2. The division relies on
        // CreateSystemFace having refused faces that are not scalable.
        const Integer em = EmPixels(height, (ascent + descent) / unitsPerEm);
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(em));
        const double scale = em / unitsPerEm;

        metrics_.Ascent = Scaled(ascent, scale);
        metrics_.Descent = Scaled(descent, scale);
        metrics_.Height = metrics_.Ascent + metrics_.Descent;
        metrics_.InternalLeading = std::max(0, metrics_.Height - em);
        if (hhea) {
            // The line gap counts only as far as the cell has not already used it up: a gap of 200
            // with a cell of 2100 units and an hhea line of 2000 leaves 100. Ascender - Descender
            // is a sum, as Descender is negative.
            const double gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
            metrics_.ExternalLeading = std::max(0, Scaled(gap, scale));
        }
        metrics_.AveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Scaled(os2->xAvgCharWidth, scale) : 0;
        // Covers both a missing average and one that rounds to zero. The pixel size must be set by
        // now, since this renders a glyph.
        if (metrics_.AveCharWidth == 0) metrics_.AveCharWidth = Glyph(U'x')->Advance;
        metrics_.MaxCharWidth = Scaled(face_->max_advance_width, scale);

        metrics_.UnderlineSize = std::max(1, Scaled(face_->underline_thickness, scale));
        // FreeType gives the middle of the underline, negative below the baseline, so subtracting
        // it moves down and half the thickness moves back up to the top row.
        metrics_.UnderlineTop = metrics_.Ascent - Scaled(face_->underline_position, scale) - metrics_.UnderlineSize / 2;
        metrics_.UnderlineTop = std::clamp(metrics_.UnderlineTop, metrics_.Ascent, metrics_.Height - 1);
        const bool strikeOut = os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0;
        metrics_.StrikeOutSize = strikeOut ? std::max(1, Scaled(os2->yStrikeoutSize, scale)) : metrics_.UnderlineSize;
        // The font's strikeout position is already the top of the stroke. The fallback puts it 0.3
        // em above the baseline: at em 13 that is 4 rows, so Ascent 12 gives row 8.
        metrics_.StrikeOutTop =
            metrics_.Ascent - (strikeOut ? Scaled(os2->yStrikeoutPosition, scale) : Scaled(0.3 * unitsPerEm, scale));
        metrics_.StrikeOutTop = std::clamp(metrics_.StrikeOutTop, 0, metrics_.Ascent - 1);
    }

    std::shared_ptr<TFreeTypeLibrary> library_;
    FT_Face face_;
    bool monochrome_;
    bool emboldened_;
    bool slanted_;
};

}  // namespace

std::unique_ptr<TFontFace> CreateSystemFace(const TFaceRequest& request)
{
    const std::optional<TFontFile> file = MatchFont(request);
    std::shared_ptr<TFreeTypeLibrary> library = Library();
    if (!file || !library->Handle) return nullptr;
    FT_Face face = nullptr;
    {
        // The guard covers the early FT_Done_Face below as well. That path calls FreeType
        // directly, because ~TSystemFace would lock the same non-recursive mutex again.
        std::lock_guard lock(library->Mutex);
        if (FT_New_Face(library->Handle, file->Path.c_str(), file->Index, &face) != 0) return nullptr;
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
    }
    return std::make_unique<TSystemFace>(std::move(library), face, request, *file);
}

}  // namespace text

// Lists family names in the order fontconfig returns them, unsorted, including the packaged files
// added by TFontConfig. Empty when fontconfig is not ready.
std::vector<AnsiString> InstalledFontFamilies()
{
    std::vector<AnsiString> families;
    if (!text::FontConfigReady()) return families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!fonts) return families;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        const AnsiString name = reinterpret_cast<const char*>(family);
        // Takes the first name of each font; fonts whose further names differ can share it, so
        // repeats are dropped here.
        if (std::find(families.begin(), families.end(), name) == families.end()) families.push_back(name);
    }
    FcFontSetDestroy(fonts);
    return families;
}
