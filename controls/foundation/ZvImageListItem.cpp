/*
 * Keeps a set of equally sized images side by side in one bitmap strip, with a parallel mask strip
 * when masks are in use. Each slot records where its image starts, and used_ is the width taken so
 * far, which can be less than the strip's width because growth reserves room. Images enter through
 * AppendSlot followed by a copy into the slot, and Draw chooses between a plain copy, masked
 * painting and blending. Changing the image size empties the set. Reading and writing must follow
 * the same field order.
 */
#include "controls/foundation/ZvImageListItem.h"

#include "controls/foundation/ZvBitmapPaint.h"

#include <algorithm>

namespace {

constexpr const char* SInvalidSize = "Ungültige Grafikgröße";
constexpr const char* STooManyImages = "Zu viele Bilder";

// Transfers the value as four raw bytes in the machine's byte order; WriteInt is the counterpart.
void ReadInt(TStream* stream, Integer& value)
{
    stream->ReadBuffer(&value, 4);
}

void WriteInt(TStream* stream, Integer value)
{
    stream->WriteBuffer(&value, 4);
}

// The source row is fixed at 0, since images in a strip all start at its top; only the column sx
// varies.
void Blit(TCanvas* dest, Integer x, Integer y, Integer w, Integer h, TBitmap* source, Integer sx, Cardinal rop)
{
    dest->BitBlt(x, y, w, h, source->Canvas(), sx, 0, rop);
}

TBrush SolidBrush(TColor color)
{
    TBrush brush;
    brush.SetColor(color);
    return brush;
}

// The strip as read from a record: at least Width wide and exactly Height high, cut to Width.
void TakeStrip(TBitmap* strip, Integer width, Integer height)
{
    if (strip->Width() < width || strip->Height() != height) throw EReadError("Invalid image strip");
    strip->SetSize(width, height);
}

}  // namespace

TZvImageListItem::TZvImageListItem(TComponent* AOwner)
    : TZvListItem(AOwner), image_(std::make_unique<TBitmap>()), mask_(std::make_unique<TBitmap>())
{
    mask_->SetMonochrome(true);
}

TZvImageListItem::TZvImageListItem(TComponent* AOwner, Integer Width, Integer Height) : TZvImageListItem(AOwner)
{
    if (Width <= 0 || Height <= 0) throw EInvalidGraphicOperation(SInvalidSize);
    width_ = Width;
    height_ = Height;
}

void TZvImageListItem::SetWidth(Integer Value)
{
    // Sizes that are not positive are ignored without an error, and an equal size must not reach
    // Clear, which drops the images.
    if (Value <= 0 || Value == width_) return;
    width_ = Value;
    Clear();
    Change();
}

void TZvImageListItem::SetHeight(Integer Value)
{
    if (Value <= 0 || Value == height_) return;
    height_ = Value;
    Clear();
    Change();
}

void TZvImageListItem::SetMasked(bool Value)
{
    if (masked_ == Value) return;
    masked_ = Value;
    // The count has to be read before Clear empties the slots. The same number of slots is then
    // added again, so indexes stay valid, but the pictures are gone.
    const Integer count = Count();
    Clear();
    for (Integer i = 0; i < count; ++i) AppendSlot();
    Change();
}

void TZvImageListItem::Clear()
{
    image_->SetSize(0, 0);
    mask_->SetSize(0, 0);
    mask_->SetMonochrome(true);
    used_ = 0;
    slots_.clear();
}

void TZvImageListItem::GrowStrips(Integer Width)
{
    image_->SetSize(Width, height_);
    if (masked_) mask_->SetSize(Width, height_);
}

Integer TZvImageListItem::AppendSlot()
{
    const Integer used = used_ + width_;
    // Thrown before anything is modified, so a full set stays as it was.
    if (used > ZvMaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
    // Grows by allocBy_ images at a time to avoid resizing on each call. With width_ = 16 and
    // allocBy_ = 4, the first image makes the strip 64 wide and the fifth, needing 80, makes it
    // 128. The upper limit cannot cut below used, which was checked above.
    if (image_->Width() < used)
        GrowStrips(std::min(ZvMaxStripWidth, std::max(used, image_->Width() + allocBy_ * width_)));
    slots_.push_back({static_cast<Word>(used_), false});
    // The slot must already be in the list, because GetImageRect looks up its offset.
    if (masked_) mask_->Canvas()->FillRect(GetImageRect(Count() - 1), SolidBrush(clBlack));
    used_ = used;
    return Count() - 1;
}

void TZvImageListItem::CheckSize(TBitmap* Bitmap) const
{
    // The zero test is needed because 0 passes the remainder test. With width_ = 16, a width of 32
    // is accepted and 40 is refused.
    if (Bitmap->Height() != height_ || Bitmap->Width() == 0 || Bitmap->Width() % width_ != 0)
        throw EInvalidGraphicOperation(SInvalidSize);
}

Integer TZvImageListItem::Add(TBitmap* Image, TBitmap* Mask)
{
    // With neither bitmap a slot is only reserved, to be filled later by Replace; a mask alone is
    // refused with -1.
    if (!Image && !Mask) return AppendSlot();
    if (!Image) return -1;
    // Both sizes are checked before AppendSlot, so a wrong bitmap does not leave an unused slot
    // behind.
    CheckSize(Image);
    if (masked_ && Mask) CheckSize(Mask);
    const Integer index = AppendSlot();
    Replace(index, Image, Mask);
    return index;
}

void TZvImageListItem::Replace(Integer Index, TBitmap* Image, TBitmap* Mask)
{
    if (!IndexValid(Index) || !Image) return;
    TSlot& slot = slots_[Index];
    Blit(image_->Canvas(), slot.Offset, 0, width_, height_, Image, 0, SRCCOPY);
    if (masked_) {
        slot.Masked = Mask != nullptr;
        // Without a new mask the area is blackened, otherwise the previous image's mask would
        // apply to the new picture.
        if (Mask)
            Blit(mask_->Canvas(), slot.Offset, 0, width_, height_, Mask, 0, SRCCOPY);
        else
            mask_->Canvas()->FillRect(GetImageRect(Index), SolidBrush(clBlack));
    }
    Change();
}

void TZvImageListItem::ReplaceMasked(Integer Index, TBitmap* Image, TColor TransparentColor)
{
    // Without mask support the colour cannot be made transparent, so the picture is stored as it
    // is. A null image also goes this way and is ignored by Replace.
    if (!masked_ || !Image) {
        Replace(Index, Image, nullptr);
        return;
    }
    TBitmap image, mask;
    MakeMaskedImageOf(Image, &mask, &image, ColorToRGB(TransparentColor));
    Replace(Index, &image, &mask);
}

void TZvImageListItem::AddImages(TZvImageListItem* Other)
{
    // Adding a set to itself would extend slots_ while the loop below walks through it.
    if (!Other || Other == this) return;
    if (Other->width_ != width_ || Other->height_ != height_) throw EInvalidGraphicOperation(SInvalidSize);
    // Checking the total first means either all images are added or none, and AppendSlot cannot
    // run out of room halfway.
    if (used_ + Other->used_ > ZvMaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
    BeginUpdate();
    for (const TSlot& source : Other->slots_) {
        const Integer index = AppendSlot();
        // The reference is taken after AppendSlot, which may move the slots in memory.
        TSlot& slot = slots_[index];
        Blit(image_->Canvas(), slot.Offset, 0, width_, height_, Other->image_.get(), source.Offset, SRCCOPY);
        // If only this set uses masks, the black mask from AppendSlot stays.
        if (masked_ && Other->masked_) {
            Blit(mask_->Canvas(), slot.Offset, 0, width_, height_, Other->mask_.get(), source.Offset, SRCCOPY);
            slot.Masked = source.Masked;
        }
    }
    EndUpdate(true);
}

TRect TZvImageListItem::GetImageRect(Integer Index) const
{
    // The index is not checked here, so callers must pass an existing one.
    return Bounds(slots_[Index].Offset, 0, width_, height_);
}

TColor TZvImageListItem::GetTransparentColor(Integer Index) const
{
    // The bottom left pixel of the image determines its transparent colour.
    return image_->Canvas()->Pixels(slots_[Index].Offset, height_ - 1);
}

TColor TZvImageListItem::Pixel(const TPoint& Point, Integer Index) const
{
    return image_->Canvas()->Pixels(slots_[Index].Offset + Point.X, Point.Y);
}

void TZvImageListItem::CopyImage(Integer Index, TBitmap* Bitmap) const
{
    Bitmap->SetSize(width_, height_);
    Blit(Bitmap->Canvas(), 0, 0, width_, height_, image_.get(), slots_[Index].Offset, SRCCOPY);
}

void TZvImageListItem::DrawMasked(TCanvas* Canvas, Integer X, Integer Y, const TSlot& Slot) const
{
    PaintMasked(Canvas, Bounds(X, Y, width_, height_), image_->Canvas(), mask_->Canvas(),
                Bounds(Slot.Offset, 0, width_, height_));
}

// Through a bitmap of the background colour (or of what lies beneath), with the blend colour laid over a
// pixel pattern for the focused and selected looks.
void TZvImageListItem::DrawBlended(TCanvas* Canvas, Integer X, Integer Y, const TSlot& Slot) const
{
    TBitmap work;
    work.SetSize(width_, height_);
    TCanvas* w = work.Canvas();
    // With no background colour the target's own pixels are fetched first, so they remain visible
    // where the image is transparent.
    if (bkColor_ == clNone)
        w->BitBlt(0, 0, width_, height_, Canvas, X, Y, SRCCOPY);
    else
        w->FillRect(Rect(0, 0, width_, height_), SolidBrush(bkColor_));
    DrawMasked(w, 0, 0, Slot);
    const bool patterned = drawingStyle_ == dsFocus || drawingStyle_ == dsSelected;
    if (patterned && blendColor_ != clNone) {
        const TColor blend = ColorToRGB(blendColor_);
        for (Integer y = 0; y < height_; ++y)
            for (Integer x = 0; x < width_; ++x) {
                // In each 2 by 2 block the selected look colours two pixels, as on a chessboard.
                // The focused look colours three and leaves out the one where x and y are both
                // odd.
                const bool hit = drawingStyle_ == dsSelected ? (x % 2) != (y % 2) : (x % 2 == 0 || y % 2 == 0);
                if (hit) w->SetPixels(x, y, blend);
            }
    }
    Canvas->BitBlt(X, Y, width_, height_, w, 0, 0, SRCCOPY);
}

void TZvImageListItem::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index) const
{
    if (!IndexValid(Index)) return;
    const TSlot& slot = slots_[Index];
    // Neither an unmasked image nor a request for the mask itself involves transparency, so a
    // plain copy is enough.
    if (!masked_ || imageType_ == itMask) {
        Blit(Canvas, X, Y, width_, height_, imageType_ == itMask ? mask_.get() : image_.get(), slot.Offset, SRCCOPY);
        return;
    }
    // Direct painting suits the cases where nothing but the image is wanted. A normal style with a
    // background colour, or another style, has to be composed in a bitmap first.
    const bool direct = drawingStyle_ == dsTransparent || (drawingStyle_ == dsNormal && bkColor_ == clNone);
    if (direct)
        DrawMasked(Canvas, X, Y, slot);
    else
        DrawBlended(Canvas, X, Y, slot);
}

void TZvImageListItem::Assign(TPersistent* Source)
{
    auto* set = dynamic_cast<TZvImageListItem*>(Source);
    if (!set) {
        TZvListItem::Assign(Source);
        return;
    }
    // Assigning a set to itself must stop here, since Clear would drop the images before they
    // could be copied.
    if (set == this) return;
    BeginUpdate();
    TZvListItem::Assign(Source);
    pixelFormat_ = set->pixelFormat_;
    allocBy_ = set->allocBy_;
    bkColor_ = set->bkColor_;
    blendColor_ = set->blendColor_;
    drawingStyle_ = set->drawingStyle_;
    height_ = set->height_;
    imageType_ = set->imageType_;
    masked_ = set->masked_;
    share_ = set->share_;
    width_ = set->width_;
    // Comes after the new size and mask setting: AddImages compares sizes, and the strips have to
    // be rebuilt to match.
    Clear();
    AddImages(set);
    EndUpdate(true);
}

void TZvImageListItem::WriteData(TStream* Stream)
{
    // The order is height, width, allocBy_, one mask byte and the count, 17 bytes in all, then the
    // strips. ReadData and ReadStrips depend on it.
    WriteInt(Stream, height_);
    WriteInt(Stream, width_);
    WriteInt(Stream, allocBy_);
    const Byte masked = masked_;
    Stream->WriteBuffer(&masked, 1);
    WriteInt(Stream, Count());
    // An empty set has no bitmap blocks, and ReadStrips stops at the same point.
    if (Count() == 0) return;
    TBitmap strip;
    strip.Assign(image_.get());
    // A copy is trimmed to the used width, so the reserved columns are not written and image_
    // keeps its spare room.
    strip.SetSize(used_, height_);
    WriteZvBitmapBlock(Stream, &strip, pixelFormat_, Compressed());
    if (!masked_) return;
    strip.Assign(mask_.get());
    strip.SetSize(used_, height_);
    WriteZvBitmapBlock(Stream, &strip, spfMono, Compressed());
}

void TZvImageListItem::ReadData(TStream* Stream, bool)
{
    Integer height = 0, width = 0, allocBy = 0;
    Byte masked = 0;
    ReadInt(Stream, height);
    ReadInt(Stream, width);
    ReadInt(Stream, allocBy);
    Stream->ReadBuffer(&masked, 1);
    // Checked before any field is assigned, so a bad header leaves the current set intact.
    if (width <= 0 || height <= 0 || width > ZvMaxStripWidth || height > ZvMaxStripWidth)
        throw EReadError("Invalid image set");
    width_ = width;
    height_ = height;
    allocBy_ = std::max(1, allocBy);
    masked_ = masked != 0;
    Clear();
    ReadStrips(Stream);
}

void TZvImageListItem::ReadStrips(TStream* Stream)
{
    Integer count = 0;
    ReadInt(Stream, count);
    // Requires a positive width_, which ReadData has ensured. The limit also keeps count * width_
    // within ZvMaxStripWidth, so the product cannot overflow.
    if (count < 0 || count > ZvMaxStripWidth / width_) throw EReadError("Invalid image set");
    Clear();
    if (count == 0) return;
    ReadZvBitmapBlock(Stream, image_.get(), Compressed());
    TakeStrip(image_.get(), count * width_, height_);
    if (masked_) {
        ReadZvBitmapBlock(Stream, mask_.get(), Compressed());
        TakeStrip(mask_.get(), count * width_, height_);
        mask_->SetMonochrome(true);
    }
    // Offsets are not stored in the stream. Slots lie without gaps, so with width_ = 16 slot 2
    // starts at 32.
    for (Integer i = 0; i < count; ++i) slots_.push_back({static_cast<Word>(i * width_), masked_});
    used_ = count * width_;
}
