#pragma once
// The glyph of the framework's buttons: a bitmap strip of up to five cells, whose per-state images are
// prepared once into a process-wide store of strips shared by all glyphs of one cell size.

#include "controls/foundation/ZvGlyphText.h"
#include "controls/foundation/ZvImageListItem.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Bitmap.h"

#include <array>
#include <memory>
#include <vector>

// Button states, the index of a glyph's prepared images.
enum TZvGlyphState : Integer {
    gsUp = 0,
    gsDisabled = 1,
    gsHot = 2,
    gsLatched = 3,
    gsDown = 4,
    gsMenuOpen = 6,
    gsDisabledLatched = 7,
};
inline constexpr Integer ZvGlyphStateCount = 9;

// A button's count of glyph cells as published: 0..5, where 0 changes nothing.
using TZvNumGlyphs = Integer;
PTypeInfo TypeInfoTZvNumGlyphs();

// One strip of equal-sized glyph images whose slots are handed out and taken back.
class TZvXGlyphList : public TZvImageListItem {
public:
    TZvXGlyphList(Integer Width, Integer Height);
    static TZvXGlyphList* CreateSize(Integer Width, Integer Height) { return new TZvXGlyphList(Width, Height); }

    // The first free slot, the strip grown by one image when all are taken; -1 when the strip is full.
    Integer AllocSlot();
    // Stores Bitmap masked by TransparentColor in a new slot; -1 when the strip is full.
    Integer AddGlyph(TBitmap* Bitmap, TColor TransparentColor);
    void ReleaseSlot(Integer Index);
    Integer UseCount() const { return useCount_; }

private:
    Integer useCount_ = 0;
    std::vector<bool> used_;
};

// The process-wide strips, at most one per cell size.
class TZvXGlyphCache : public TObject {
public:
    ~TZvXGlyphCache() override;
    TZvXGlyphList* GetList(Integer Width, Integer Height);
    // Frees a strip no longer in use; nil or a strip in use is left alone.
    void ReleaseList(TZvXGlyphList* List);
    bool IsEmpty() const { return lists_.empty(); }
    Integer ListCount() const { return static_cast<Integer>(lists_.size()); }

private:
    std::vector<TZvXGlyphList*> lists_;
};

// The cache while any glyph lives, else nil.
TZvXGlyphCache* ZvGlyphCache();

class TZvGlyph : public TObject {
public:
    TZvGlyph();
    ~TZvGlyph() override;
    TZvGlyph(const TZvGlyph&) = delete;
    TZvGlyph& operator=(const TZvGlyph&) = delete;

    TBitmap* Bitmap() const { return bitmap_.get(); }
    // Takes the transparent colour and, for a width that is a multiple of the height, the cell count.
    void SetBitmap(TBitmap* Value);
    TColor TransparentColor() const { return transparentColor_; }
    TZvNumGlyphs NumGlyphs() const { return numGlyphs_; }
    // 0 and unchanged values are ignored; kept to 1..5.
    void SetNumGlyphs(TZvNumGlyphs Value);
    // 1 is the alternate (uncoloured at rest) look.
    Byte Style() const { return style_; }
    void SetStyle(Byte Value);
    // Called with the glyph when its bitmap changes.
    TNotifyEvent OnChange;

    // Releases all prepared images.
    void Invalidate();
    // The strip slot of the image for State, prepared on first use; -1 without one.
    Integer GetImageIndex(Integer State);
    TZvXGlyphList* List() const { return list_; }

    // Lays out and draws the image for State with Text in Rect; the rectangles are kept.
    void Draw(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Flags,
              TZvGlyphTextLayout* Layout, Integer State, const TRect& Rect);
    const TRect& GlyphRect() const { return glyphRect_; }
    const TRect& TextRect() const { return textRect_; }

private:
    Integer CellIndex(Integer State) const;
    Integer CellWidth() const;
    void PrepareImage(Integer Index, TBitmap* Image) const;
    void BitmapChanged(TObject* Sender);

    std::array<Integer, ZvGlyphStateCount> slots_;
    TZvXGlyphList* list_ = nullptr;
    std::unique_ptr<TBitmap> bitmap_;
    TColor transparentColor_ = clNone;
    TZvNumGlyphs numGlyphs_ = 1;
    Byte style_ = 0;
    TRect glyphRect_{};
    TRect textRect_{};
};
