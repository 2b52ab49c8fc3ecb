/*
 * Keeps a list of equally sized images, each with a colour bitmap and, in a masked list, a one-bit
 * mask. Incoming bitmaps are treated as horizontal strips that Slice cuts into images, blackening
 * the colours under the mask so that DrawMasked can combine them with an AND and an OR. Changes to
 * images or settings end in Change, which notifies the registered links and then OnChange.
 * Streaming joins the images into a colour strip and a mask strip again and cuts them up through
 * Slice on reading.
 */
#include "platform/graphics/ImageList.h"

#include "platform/graphics/BinaryProperty.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <climits>

namespace {

const TPublished<TImageList> published =
    TPublished<TImageList>()
        .Property("BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("BkColor", &TImageList::BkColor, &TImageList::SetBkColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle)
        .Default(dsNormal)
        .Property("Height", &TImageList::Height, &TImageList::SetHeight)
        .Default(16)
        .Property("Masked", &TImageList::Masked, &TImageList::SetMasked)
        .Default(true)
        .Property("OnChange", &TImageList::OnChange)
        .Property("Width", &TImageList::Width, &TImageList::SetWidth)
        .Default(16);

// The comma operator drops the call's result and yields true, so that initialising this constant
// performs the registration.
const bool bitmapDefined = (DefineBinaryFormProperty(ClassOf<TCustomImageList>(), "Bitmap",
                                                     [](TObject* list, TStream* stream) {
                                                         static_cast<TCustomImageList*>(list)->ReadData(stream);
                                                     }),
                            true);

std::unique_ptr<TBitmap> NewBitmap(Integer width, Integer height, TPixelFormat format)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    return bitmap;
}

std::unique_ptr<TBitmap> CopyOf(TBitmap* bitmap)
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    return copy;
}

// Only bitmaps smaller than one image are refused; surplus width and height are left to the
// caller, which ignores what does not fill an image.
void CheckSize(TBitmap* bitmap, Integer width, Integer height)
{
    if (bitmap->Width() < width || bitmap->Height() < height) {
        throw EInvalidOperation(graphicsconsts::SInvalidImageSize);
    }
}

}  // namespace

TChangeLink::~TChangeLink()
{
    // Takes the link out of the list, which would otherwise keep a dangling pointer. When the list
    // goes first, its destructor has set Sender to null and nothing happens here.
    if (Sender) Sender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    if (OnChange) OnChange(Sender);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// Each call removes the last link and clears its Sender, so links may outlive the list.
TCustomImageList::~TCustomImageList()
{
    while (!clients_.empty()) UnRegisterChanges(clients_.back());
}

void TCustomImageList::SetWidth(Integer Value)
{
    // Values below 1 are ignored, so no zero gets from here into the division by width_ in Slice.
    if (Value >= 1 && Value != width_) SetSize(Value, height_);
}

void TCustomImageList::SetHeight(Integer Value)
{
    if (Value >= 1 && Value != height_) SetSize(width_, Value);
}

void TCustomImageList::SetSize(Integer width, Integer height)
{
    width_ = width;
    height_ = height;
    // The stored bitmaps have the old size, so a new size empties the list.
    images_.clear();
    Change();
}

void TCustomImageList::SetMasked(bool Value)
{
    if (Value == masked_) return;
    masked_ = Value;
    // Images have a mask exactly when the list is masked. Strip(true) dereferences each mask
    // without a check, so images made under the old setting cannot stay.
    images_.clear();
    Change();
}

void TCustomImageList::SetBkColor(TColor Value)
{
    if (Value == bkColor_) return;
    bkColor_ = Value;
    Change();
}

void TCustomImageList::SetBlendColor(TColor Value)
{
    if (Value == blendColor_) return;
    blendColor_ = Value;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value)
{
    if (Value == drawingStyle_) return;
    drawingStyle_ = Value;
    Change();
}

// Cuts a strip into separate images without touching images_, so that an exception here leaves the
// list as it was. The result has at least one image when MaxCount is at least 1, since CheckSize
// demands a full image width.
std::vector<TCustomImageList::TImage> TCustomImageList::Slice(TBitmap* Image, TBitmap* Mask, Integer MaxCount) const
{
    CheckSize(Image, width_, height_);
    if (Mask && masked_) CheckSize(Mask, width_, height_);
    // Only whole images count: a strip 50 pixels wide with width_ 16 gives 3, and the last 2
    // columns are dropped.
    const Integer count = std::min(Image->Width() / width_, MaxCount);
    std::vector<TImage> images;
    for (Integer i = 0; i < count; ++i) {
        TImage image;
        image.Colors = NewBitmap(width_, height_, pfDevice);
        image.Colors->Canvas()->BitBlt(0, 0, width_, height_, Image->Canvas(), i * width_, 0, SRCCOPY);
        if (masked_) {
            // White pixels of the mask become 1: transparent.
            image.Mask = NewBitmap(width_, height_, pf1bit);
            TCanvas* mask = image.Mask->Canvas();
            if (Mask) {
                TCanvas* source = Mask->Canvas();
                // The copy to one bit compares with the source's background colour, so this
                // decides which pixels turn 1. The caller's bitmap gets its old colour back
                // afterwards.
                const TColor background = source->SetBkColor(clWhite);
                mask->BitBlt(0, 0, width_, height_, source, i * width_, 0, SRCCOPY);
                source->SetBkColor(background);
            } else {
                // Without a mask all bits are 0, which makes the image opaque throughout.
                mask->PatBlt(0, 0, width_, height_, BLACKNESS);
            }
            // Black under the mask, so that drawing can OR the colours in.
            image.Colors->Canvas()->BitBlt(0, 0, width_, height_, mask, 0, 0, DSna);
        }
        images.push_back(std::move(image));
    }
    return images;
}

Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask)
{
    if (!Image) return -1;
    std::vector<TImage> images = Slice(Image, Mask, INT_MAX);
    const Integer index = Count();
    std::move(images.begin(), images.end(), std::back_inserter(images_));
    Change();
    // The index of the first new image; a wide strip may have added several after it.
    return index;
}

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor)
{
    // A list without masks has no use for MaskColor and takes the image as it is.
    if (!Image || !masked_) return Add(Image, nullptr);
    // A colour-to-mono copy sets the bits of the pixels that have the source's background colour.
    auto mask = NewBitmap(Image->Width(), Image->Height(), pf1bit);
    TCanvas* source = Image->Canvas();
    const TColor background = source->SetBkColor(ColorToRGB(MaskColor));
    mask->Canvas()->BitBlt(0, 0, Image->Width(), Image->Height(), source, 0, 0, SRCCOPY);
    source->SetBkColor(background);
    return Add(Image, mask.get());
}

void TCustomImageList::Insert(Integer Index, TBitmap* Image, TBitmap* Mask)
{
    // Index equal to Count() appends. The index is checked before the image, so a bad one raises
    // even when Image is null.
    if (Index < 0 || Index > Count()) throw EInvalidOperation(graphicsconsts::SImageIndexError);
    if (!Image) return;
    std::vector<TImage> images = Slice(Image, Mask, INT_MAX);
    // Moved rather than copied, because the images own their bitmaps through unique pointers.
    images_.insert(images_.begin() + Index, std::make_move_iterator(images.begin()),
                   std::make_move_iterator(images.end()));
    Change();
}

void TCustomImageList::Replace(Integer Index, TBitmap* Image, TBitmap* Mask)
{
    if (Index < 0 || Index >= Count() || !Image) throw EInvalidOperation(graphicsconsts::SReplaceImage);
    // A wider bitmap supplies only its first image. Slice finishes before the assignment, so a
    // bitmap that is too small leaves the old image in place.
    images_[Index] = std::move(Slice(Image, Mask, 1).front());
    Change();
}

void TCustomImageList::Delete(Integer Index)
{
    // -1 stands for all images, which Clear relies on; other negative values raise.
    if (Index == -1) {
        images_.clear();
    } else if (Index < 0 || Index >= Count()) {
        throw EInvalidOperation(graphicsconsts::SImageIndexError);
    } else {
        images_.erase(images_.begin() + Index);
    }
    Change();
}

void TCustomImageList::Clear()
{
    Delete(-1);
}

bool TCustomImageList::GetBitmap(Integer Index, TBitmap* Image)
{
    if (!Image || Index < 0 || Index >= Count()) return false;
    Image->SetSize(width_, height_);
    // Drawn, not copied: under transparent pixels of a masked image the bitmap keeps what its
    // canvas held.
    Draw(Image->Canvas(), 0, 0, Index);
    return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled)
{
    // An index out of range draws nothing instead of raising. DoDraw indexes images_ unchecked and
    // depends on this test.
    if (Canvas && Index >= 0 && Index < Count()) DoDraw(Index, Canvas, X, Y, Enabled);
}

void TCustomImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, bool Enabled)
{
    const TImage& image = images_[Index];
    if (!Enabled) return DrawDisabled(image, Canvas, X, Y);
    if (image.Mask) return DrawMasked(image, Canvas, X, Y);
    Canvas->BitBlt(X, Y, width_, height_, image.Colors->Canvas(), 0, 0, SRCCOPY);
}

void TCustomImageList::DrawMasked(const TImage& image, TCanvas* Canvas, Integer X, Integer Y) const
{
    // The mask's set bits become white and keep the destination, the others black and clear it.
    const TColor text = Canvas->SetTextColor(clBlack);
    const TColor background = Canvas->SetBkColor(clWhite);
    Canvas->BitBlt(X, Y, width_, height_, image.Mask->Canvas(), 0, 0, SRCAND);
    // Must follow the AND. With destination 0x40 and colour 0x90, an opaque pixel gives (0x40 &
    // 0x00) | 0x90 = 0x90; a transparent one, whose colour Slice made black, gives (0x40 & 0xFF) |
    // 0x00 = 0x40.
    Canvas->BitBlt(X, Y, width_, height_, image.Colors->Canvas(), 0, 0, SRCPAINT);
    Canvas->SetTextColor(text);
    Canvas->SetBkColor(background);
}

void TCustomImageList::DrawDisabled(const TImage& image, TCanvas* Canvas, Integer X, Integer Y) const
{
    // The shape: 0 where the image has a pixel that is not white.
    const std::unique_ptr<TBitmap> shape = NewBitmap(width_, height_, pf1bit);
    if (image.Mask) {
        DrawMasked(image, shape->Canvas(), 0, 0);
    } else {
        shape->Canvas()->BitBlt(0, 0, width_, height_, image.Colors->Canvas(), 0, 0, SRCCOPY);
    }
    // The shape's 0 bits become white and take the brush, its 1 bits black and keep the destination. A new
    // brush colour resets the background colour, so that is set after it.
    TBrush brush;
    // A copy, because paintShape changes the canvas's own brush.
    brush.Assign(Canvas->Brush());
    const TColor text = Canvas->SetTextColor(clWhite);
    const TColor background = Canvas->SetBkColor(clBlack);
    auto paintShape = [&](TColor color, Integer offset) {
        // SetColor turns only a clear brush solid; a hatched style would survive it.
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(color);
        Canvas->SetBkColor(clBlack);
        // Computes D ^ (S & (P ^ D)). With destination 0x50 and brush 0x80, a white source gives
        // 0x50 ^ 0xD0 = 0x80, the brush, and a black one leaves 0x50.
        Canvas->BitBlt(X + offset, Y + offset, width_, height_, shape->Canvas(), 0, 0, DSPDxax);
    };
    // The highlight goes one pixel right and down and comes first, so that the shadow covers it
    // where they overlap and only a light edge remains. It reaches one pixel beyond the image's
    // cell.
    paintShape(clBtnHighlight, 1);
    paintShape(clBtnShadow, 0);
    // The brush goes back before the colours, since its colour change would reset the background
    // colour again.
    Canvas->SetBrush(&brush);
    Canvas->SetTextColor(text);
    Canvas->SetBkColor(background);
}

void TCustomImageList::RegisterChanges(TChangeLink* Value)
{
    if (!Value || std::find(clients_.begin(), clients_.end(), Value) != clients_.end()) return;
    // A link belongs to one list at a time, so it leaves its former list before joining this one.
    if (Value->Sender) Value->Sender->UnRegisterChanges(Value);
    Value->Sender = this;
    clients_.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value)
{
    const auto found = std::find(clients_.begin(), clients_.end(), Value);
    // A link registered elsewhere is left alone, Sender included.
    if (found == clients_.end()) return;
    Value->Sender = nullptr;
    clients_.erase(found);
}

void TCustomImageList::Change()
{
    // A handler may unregister links; those not registered any more are skipped.
    const std::vector<TChangeLink*> links = clients_;
    // The copy is only compared until a link is found registered, so one destroyed by an earlier
    // handler is not dereferenced. A link added meanwhile is first called at the next change.
    for (TChangeLink* link : links) {
        if (std::find(clients_.begin(), clients_.end(), link) != clients_.end()) link->Change();
    }
    if (OnChange) OnChange(this);
}

void TCustomImageList::Assign(TPersistent* Source)
{
    auto* list = dynamic_cast<TCustomImageList*>(Source);
    if (!list) return TComponent::Assign(Source);
    if (list == this) return;
    // The copies are complete before any field changes, so a failure on the way leaves this list
    // intact. Registered links and OnChange remain those of this list.
    std::vector<TImage> images;
    for (const TImage& image : list->images_) {
        images.push_back({CopyOf(image.Colors.get()), image.Mask ? CopyOf(image.Mask.get()) : nullptr});
    }
    width_ = list->width_;
    height_ = list->height_;
    masked_ = list->masked_;
    bkColor_ = list->bkColor_;
    blendColor_ = list->blendColor_;
    drawingStyle_ = list->drawingStyle_;
    images_ = std::move(images);
    Change();
}

std::unique_ptr<TBitmap> TCustomImageList::Strip(bool masks) const
{
    // Three images 16 wide make a strip of 48, the last starting at 32. With masks set, the list
    // must be a masked one.
    auto strip = NewBitmap(width_ * Count(), height_, masks ? pf1bit : pfDevice);
    for (Integer i = 0; i < Count(); ++i) {
        TBitmap* image = masks ? images_[i].Mask.get() : images_[i].Colors.get();
        strip->Canvas()->BitBlt(i * width_, 0, width_, height_, image->Canvas(), 0, 0, SRCCOPY);
    }
    return strip;
}

// Cuts the strips with the current size and mask setting, so these must be set first; changing
// them afterwards empties the list.
void TCustomImageList::ReadData(TStream* Stream)
{
    TBitmap strip;
    strip.LoadFromStream(Stream);
    std::vector<TImage> images;
    if (!strip.Empty()) {
        std::unique_ptr<TBitmap> mask;
        // The mask strip follows the colours if bytes are left; without it Slice makes the images
        // opaque.
        if (masked_ && Stream->Position() < Stream->Size()) {
            mask = std::make_unique<TBitmap>();
            mask->LoadFromStream(Stream);
        }
        images = Slice(&strip, mask.get(), INT_MAX);
    }
    images_ = std::move(images);
    Change();
}

void TCustomImageList::WriteData(TStream* Stream)
{
    if (images_.empty()) return;
    // Colours before masks, the order in which ReadData loads them. An empty list writes no bytes.
    Strip(false)->SaveToStream(Stream);
    if (masked_) Strip(true)->SaveToStream(Stream);
}
