/*
 * Turns a button state into a slot of a shared image strip: CellIndex picks the image,
 * PrepareImage copies or derives it from the bitmap, and the strip for that cell size stores it
 * masked. Slots are filled on first request and kept in slots_ until the bitmap, cell count or
 * style changes, when Invalidate hands them back. The cache owns the strips; a glyph holds only a
 * plain pointer to its own. Draw falls back to the bitmap when no slot can be had.
 */
#include "controls/framework/ZvGlyph.h"

#include "controls/foundation/ZvBitmapPaint.h"

#include <algorithm>

namespace {

constexpr Integer MaxGlyphs = 5;

// Not destroyed with the statics: a glyph of a form freed later still releases its slots into it. The last
// glyph to go frees it.
TZvXGlyphCache*& CacheInstance()
{
    static TZvXGlyphCache* cache = nullptr;
    return cache;
}

TZvXGlyphCache& SharedCache()
{
    if (!CacheInstance()) CacheInstance() = new TZvXGlyphCache;
    return *CacheInstance();
}

} // namespace

PTypeInfo TypeInfoTZvNumGlyphs()
{
    static const TTypeInfo info = SubrangeTypeInfo("TZvNumGlyphs", 0, MaxGlyphs);
    return &info;
}

TZvXGlyphList::TZvXGlyphList(Integer Width, Integer Height) : TZvImageListItem(nullptr, Width, Height)
{
    SetMasked(true);
}

Integer TZvXGlyphList::AllocSlot()
{
    // A released slot is reused before the strip grows. used_ keeps one flag per image, so growing
    // the strip by one image also adds one flag, for the index that Add returns.
    auto free = std::find(used_.begin(), used_.end(), false);
    Integer slot = static_cast<Integer>(free - used_.begin());
    if (free == used_.end()) {
        if (Count() * Width() + Width() > ZvMaxStripWidth) return -1;
        slot = Add(nullptr, nullptr);
        used_.resize(Count(), false);
    }
    used_[slot] = true;
    return slot;
}

Integer TZvXGlyphList::AddGlyph(TBitmap* Bitmap, TColor TransparentColor)
{
    const Integer slot = AllocSlot();
    if (slot < 0) return -1;
    ReplaceMasked(slot, Bitmap, TransparentColor);
    ++useCount_;
    return slot;
}

void TZvXGlyphList::ReleaseSlot(Integer Index)
{
    // An index that is out of range or already free is ignored, so useCount_ cannot drop twice for
    // one image.
    if (Index < 0 || Index >= static_cast<Integer>(used_.size()) || !used_[Index]) return;
    --useCount_;
    used_[Index] = false;
}

TZvXGlyphCache::~TZvXGlyphCache()
{
    for (TZvXGlyphList* list : lists_) delete list;
}

TZvXGlyphList* TZvXGlyphCache::GetList(Integer Width, Integer Height)
{
    for (TZvXGlyphList* list : lists_)
        if (list->Width() == Width && list->Height() == Height) return list;
    lists_.push_back(TZvXGlyphList::CreateSize(Width, Height));
    return lists_.back();
}

void TZvXGlyphCache::ReleaseList(TZvXGlyphList* List)
{
    if (!List || List->UseCount() != 0) return;
    auto it = std::find(lists_.begin(), lists_.end(), List);
    if (it == lists_.end()) return;
    lists_.erase(it);
    delete List;
}

TZvXGlyphCache* ZvGlyphCache()
{
    return CacheInstance();
}

TZvGlyph::TZvGlyph() : bitmap_(std::make_unique<TBitmap>())
{
    slots_.fill(-1);
    bitmap_->OnChange = TNotifyEvent(this, &TZvGlyph::BitmapChanged);
    SharedCache();
}

TZvGlyph::~TZvGlyph()
{
    bitmap_->OnChange = {};
    Invalidate();
    // Invalidate has given back this glyph's strip, so an empty cache can go. Other glyphs may
    // still live without prepared images; SharedCache makes a new cache when they need one.
    if (CacheInstance() && CacheInstance()->IsEmpty()) {
        delete CacheInstance();
        CacheInstance() = nullptr;
    }
}

void TZvGlyph::SetBitmap(TBitmap* Value)
{
    Invalidate();
    bitmap_->Assign(Value);
    if (!Value || Value->Height() <= 0) return;
    transparentColor_ = Value->TransparentColor();
    // A 64 by 16 bitmap gives four cells; 96 by 16 would give six, above the limit, and counts as
    // one cell. With 40 by 16 the remainder is 8 and the count stays as it was.
    if (Value->Width() % Value->Height() == 0) {
        const Integer cells = Value->Width() / Value->Height();
        numGlyphs_ = cells >= 1 && cells <= MaxGlyphs ? cells : 1;
    }
}

void TZvGlyph::SetNumGlyphs(TZvNumGlyphs Value)
{
    Value = std::min(Value, MaxGlyphs);
    if (Value <= 0 || Value == numGlyphs_) return;
    Invalidate();
    numGlyphs_ = Value;
}

void TZvGlyph::SetStyle(Byte Value)
{
    if (Value == style_) return;
    Invalidate();
    style_ = Value;
}

void TZvGlyph::Invalidate()
{
    // Slots go back before the strip, since ReleaseList frees it only at a use count of zero.
    // list_ is cleared because the next images may have another cell size.
    for (Integer& slot : slots_) {
        if (slot >= 0 && list_) list_->ReleaseSlot(slot);
        slot = -1;
    }
    if (CacheInstance()) CacheInstance()->ReleaseList(list_);
    list_ = nullptr;
}

void TZvGlyph::BitmapChanged(TObject* Sender)
{
    if (Sender != bitmap_.get()) return;
    transparentColor_ = bitmap_->TransparentColor();
    Invalidate();
    if (OnChange) OnChange(this);
}

Integer TZvGlyph::CellIndex(Integer State) const
{
    // Disabled states use index 1 even when the strip has no such cell; PrepareImage then derives
    // it. With one cell and style 0, gsHot (2) shares index 0; with style 1 it gets index 2 and
    // gsMenuOpen index 4.
    if (State == gsDisabled || State == gsDisabledLatched) return 1;
    if (State < numGlyphs_) return State;
    if (style_ == 1) return State == gsMenuOpen ? 4 : 2;
    return 0;
}

Integer TZvGlyph::CellWidth() const
{
    return bitmap_->Width() / numGlyphs_;
}

void TZvGlyph::PrepareImage(Integer Index, TBitmap* Image) const
{
    const Integer width = CellWidth();
    const Integer height = bitmap_->Height();
    TBitmap cell;
    cell.SetSize(width, height);
    cell.Canvas()->CopyRect({0, 0, width, height}, bitmap_->Canvas(), {0, 0, width, height});
    // As numGlyphs_ is at least 1, index 0 is derived only in style 1, by MakeDisabledBitmap.
    // Beyond the strip's cells, index 1 is drawn as disabled and higher ones are plain copies of
    // the first cell.
    const bool derived = Index >= numGlyphs_ || (style_ == 1 && Index == 0);
    if (!derived) {
        Image->SetSize(width, height);
        const Integer x = Index * width;
        Image->Canvas()->CopyRect({0, 0, width, height}, bitmap_->Canvas(), {x, 0, x + width, height});
    } else if (Index == 0) {
        MakeDisabledBitmap(Image, &cell);
    } else if (Index == 1) {
        Image->SetSize(width, height);
        DrawDisabledGlyph(Image, &cell, 0, 0);
    } else {
        Image->Assign(&cell);
    }
}

Integer TZvGlyph::GetImageIndex(Integer State)
{
    const Integer index = CellIndex(State);
    if (index < 0 || index >= ZvGlyphStateCount) return -1;
    if (slots_[index] >= 0) return slots_[index];
    if (bitmap_->Empty() || CellWidth() < 1) return -1;
    if (!list_) list_ = SharedCache().GetList(CellWidth(), bitmap_->Height());
    TBitmap image;
    PrepareImage(index, &image);
    // With a full strip this stores -1, so the next request tries again.
    slots_[index] = list_->AddGlyph(&image, transparentColor_);
    return slots_[index];
}

void TZvGlyph::Draw(TCanvas* Canvas, const WideString& Text, TZv3DCaption* Caption, Cardinal Format, Integer Flags,
                    TZvGlyphTextLayout* Layout, Integer State, const TRect& Rect)
{
    TZvGlyphTextLayout defaultLayout(nullptr);
    if (!Layout) Layout = &defaultLayout;
    TZvGlyphTextRects rects;
    TRect area = Rect;
    const Integer slot = GetImageIndex(State);
    if (slot >= 0) {
        DrawGlyphText(Canvas, Text, Caption, rects, Format, Flags, true, true, false, Layout,
                      list_->GetTransparentColor(slot), list_->GetMaskStrip()->Canvas(), list_->GetImageRect(slot),
                      list_->GetImageStrip()->Canvas(), area);
    } else if (!bitmap_->Empty() && CellWidth() >= 1) {
        // The strip is full: the cell is drawn from the glyph's own bitmap.
        const Integer cell = std::min(CellIndex(State), numGlyphs_ - 1) * CellWidth();
        // With two 16-pixel cells and index 2 the last cell is taken: min(2, 1) * 16 = 16, so
        // columns 16 up to 32 are drawn.
        DrawGlyphText(Canvas, Text, Caption, rects, Format, Flags, true, true, false, Layout, transparentColor_,
                      nullptr, {cell, 0, cell + CellWidth(), bitmap_->Height()}, bitmap_->Canvas(), area);
    } else {
        DrawGlyphText(Canvas, Text, Caption, rects, Format, Flags, false, true, false, Layout, clNone, nullptr, {},
                      nullptr, area);
    }
    glyphRect_ = rects.Glyph;
    textRect_ = rects.Text;
}
