#pragma once
// One image set: images of one size side by side in an image strip, with a monochrome mask strip (white
// where transparent) when masked, and per image its offset in the strip and whether it has a mask.

#include "controls/foundation/ZvListItems.h"
#include "platform/graphics/ImageList.h"

#include <vector>

ZV_ENUM(TZvImageType, itImage, itMask);

// Strips are at most this wide.
inline constexpr Integer ZvMaxStripWidth = 32768;

class TZvImageListItem : public TZvListItem {
public:
    explicit TZvImageListItem(TComponent* AOwner);
    // Raises EInvalidGraphicOperation "Ungültige Grafikgröße" for a size of 0 or less.
    TZvImageListItem(TComponent* AOwner, Integer Width, Integer Height);
    static TZvImageListItem* CreateSize(Integer Width, Integer Height)
    {
        return new TZvImageListItem(nullptr, Width, Height);
    }

    // Values of 0 or less and unchanged ones are ignored; otherwise the set is cleared.
    Integer Width() const { return width_; }
    void SetWidth(Integer Value);
    Integer Height() const { return height_; }
    void SetHeight(Integer Value);
    Integer AllocBy() const { return allocBy_; }
    void SetAllocBy(Integer Value) { allocBy_ = std::max(1, Value); }
    // Switching keeps as many (empty) images.
    bool Masked() const { return masked_; }
    void SetMasked(bool Value);
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor Value) { bkColor_ = Value; }
    TColor BlendColor() const { return blendColor_; }
    void SetBlendColor(TColor Value) { blendColor_ = Value; }
    TDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle Value) { drawingStyle_ = Value; }
    TZvImageType ImageType() const { return imageType_; }
    void SetImageType(TZvImageType Value) { imageType_ = Value; }
    bool ShareImages() const { return share_; }
    void SetShareImages(bool Value) { share_ = Value; }
    TZvSavePixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TZvSavePixelFormat Value) { pixelFormat_ = Value; }

    Integer Count() const { return static_cast<Integer>(slots_.size()); }
    TBitmap* GetImageStrip() const { return image_.get(); }
    TBitmap* GetMaskStrip() const { return mask_.get(); }

    // Both nil append an empty image; an Image (or, in a masked set, a Mask) whose height is not Height or
    // whose width is no multiple of Width raises "Ungültige Grafikgröße"; a nil Image with a Mask gives -1.
    // The top-left Width x Height is stored; returns the index. More than the strip can hold raises
    // EInvalidGraphicOperation "Zu viele Bilder".
    Integer Add(TBitmap* Image, TBitmap* Mask);
    // In a masked set a given Mask is stored with the image, else the image has no mask.
    void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
    // In a masked set the mask is the pixels of TransparentColor, which become black in the image.
    void ReplaceMasked(Integer Index, TBitmap* Image, TColor TransparentColor);
    // Appends Other's images; sizes must be equal.
    void AddImages(TZvImageListItem* Other);
    void Clear();

    bool IndexValid(Integer Index) const { return Index >= 0 && Index < Count(); }
    TRect GetImageRect(Integer Index) const;
    // The colour of the image's bottom-left pixel.
    TColor GetTransparentColor(Integer Index) const;
    TColor Pixel(const TPoint& Point, Integer Index) const;
    // Bitmap becomes Width x Height holding the image.
    void CopyImage(Integer Index, TBitmap* Bitmap) const;
    // Draws the image by the drawing style; a bad index draws nothing.
    void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index) const;

    void Assign(TPersistent* Source) override;
    // The image count and the strips (as records store them) for the set's size and Masked, in place of
    // the images; a bad count or strip raises EReadError.
    void ReadStrips(TStream* Stream);

protected:
    Byte FormatFlags() const override { return ZvFormatFlags(pixelFormat_); }
    void SetFormatFlags(Byte Flags) override { pixelFormat_ = ZvFormatOfFlags(Flags); }
    void WriteData(TStream* Stream) override;
    void ReadData(TStream* Stream, bool Data) override;

private:
    struct TSlot {
        Word Offset = 0;
        bool Masked = false;
    };
    void CheckSize(TBitmap* Bitmap) const;
    Integer AppendSlot();
    void GrowStrips(Integer Width);
    void DrawMasked(TCanvas* Canvas, Integer X, Integer Y, const TSlot& Slot) const;
    void DrawBlended(TCanvas* Canvas, Integer X, Integer Y, const TSlot& Slot) const;

    Integer width_ = 16;
    Integer height_ = 16;
    Integer allocBy_ = 4;
    bool masked_ = false;
    std::unique_ptr<TBitmap> image_;
    std::unique_ptr<TBitmap> mask_;
    std::vector<TSlot> slots_;
    Integer used_ = 0;
    TColor bkColor_ = clNone;
    TColor blendColor_ = clNone;
    TDrawingStyle drawingStyle_ = dsNormal;
    TZvImageType imageType_ = itImage;
    bool share_ = false;
    TZvSavePixelFormat pixelFormat_ = spfDefault;
};
