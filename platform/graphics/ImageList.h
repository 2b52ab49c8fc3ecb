#pragma once
// Image lists: images of one size, each with a transparency mask, drawn by index. Controls follow a list
// through change links.

#include "platform/classes/Component.h"
#include "platform/graphics/Bitmap.h"

#include <memory>
#include <vector>

namespace graphicsconsts {
inline constexpr const char* SImageIndexError = "Invalid ImageList Index";
inline constexpr const char* SReplaceImage = "Unable to Replace Image";
}  // namespace graphicsconsts

// Kept for the drawing code of the lists that derive from these classes; drawing here is always normal.
ZV_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent);

class TCustomImageList;

// Registered with a list, it calls OnChange(list) after every change of the list. Destroying a link
// unregisters it; destroying the list clears the links' Sender.
class TChangeLink : public TObject {
public:
    TChangeLink() = default;
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;
    ~TChangeLink() override;

    virtual void Change();

    TCustomImageList* Sender = nullptr;
    TNotifyEvent OnChange;
};

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    // 16 x 16 by default. A new size empties the list; sizes below 1 are ignored.
    Integer Width() const { return width_; }
    void SetWidth(Integer Value);
    Integer Height() const { return height_; }
    void SetHeight(Integer Value);
    // With masks (the default) images draw transparent where their mask is set; without, they are copied.
    // Switching empties the list.
    bool Masked() const { return masked_; }
    void SetMasked(bool Value);
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor Value);
    TColor BlendColor() const { return blendColor_; }
    void SetBlendColor(TColor Value);
    TDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle Value);

    virtual Integer Count() const { return static_cast<Integer>(images_.size()); }

    // Image holds one image per Width pixels across (the rest is cut off) and at least Height rows (only the
    // top Height are taken); Mask likewise, white where the image is transparent. A smaller image or mask
    // raises EInvalidOperation "Ungültige Grafikgröße". Add returns the index of the first image added, -1
    // for a null Image. Under the mask the stored images are black.
    Integer Add(TBitmap* Image, TBitmap* Mask);
    // The mask is made of the pixels that have the colour MaskColor.
    Integer AddMasked(TBitmap* Image, TColor MaskColor);
    // Index 0 to Count; another raises EInvalidOperation "Invalid ImageList Index".
    void Insert(Integer Index, TBitmap* Image, TBitmap* Mask);
    // Takes the first image of Image; a bad index or a null Image raises EInvalidOperation
    // "Unable to Replace Image".
    void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
    // -1 deletes every image; an index outside 0 to Count - 1 raises EInvalidOperation "Invalid ImageList Index".
    void Delete(Integer Index);
    void Clear();

    // Sizes Image to Width x Height and draws the image onto it; false (and nothing done) for a null Image
    // or a bad index.
    bool GetBitmap(Integer Index, TBitmap* Image);
    // Draws the image with its top-left corner at (X, Y); a bad index draws nothing. Disabled images are
    // drawn embossed: their shape in the button shadow colour over a copy moved one pixel right and down
    // in the button highlight colour.
    void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true);

    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);

    // From another image list: size, settings and images.
    void Assign(TPersistent* Source) override;

    // The images as stored in form descriptions (binary property "Bitmap"): the images side by side as one BMP file,
    // followed, for a masked list, by the masks side by side as a second (one bit per pixel). No bytes mean no images.
    virtual void ReadData(TStream* Stream);
    virtual void WriteData(TStream* Stream);

    // Called with the list after every change, after the change links.
    TNotifyEvent OnChange;

protected:
    // Tells the change links and OnChange.
    virtual void Change();
    virtual void DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, bool Enabled);

private:
    struct TImage {
        std::unique_ptr<TBitmap> Colors;
        std::unique_ptr<TBitmap> Mask;  // 1 where transparent; null in a list without masks
    };

    std::vector<TImage> Slice(TBitmap* Image, TBitmap* Mask, Integer MaxCount) const;
    void DrawMasked(const TImage& image, TCanvas* Canvas, Integer X, Integer Y) const;
    void DrawDisabled(const TImage& image, TCanvas* Canvas, Integer X, Integer Y) const;
    void SetSize(Integer width, Integer height);
    // Strip of every image's colours or masks side by side.
    std::unique_ptr<TBitmap> Strip(bool masks) const;

    Integer width_ = 16;
    Integer height_ = 16;
    bool masked_ = true;
    TColor bkColor_ = clNone;
    TColor blendColor_ = clNone;
    TDrawingStyle drawingStyle_ = dsNormal;
    std::vector<TImage> images_;
    std::vector<TChangeLink*> clients_;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};
