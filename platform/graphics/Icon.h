#pragma once
// Icons from ICO files: one image with its transparency mask. Of the file's images the largest is taken
// (the one with more colours when sizes tie, else the first). Images stored as PNG files are read by the
// picture format registered for PNG and passed over when there is none. PNG images and 32-bit images with
// an alpha channel are blended, the others drawn through their mask.

#include "platform/graphics/Graphic.h"

#include <memory>

class TBitmap;

namespace graphicsconsts {
inline constexpr const char* SInvalidIcon = "Icon image is not valid";
inline constexpr const char* SChangeIconSize = "Cannot change the size of an icon";
}  // namespace graphicsconsts

class TIcon : public TGraphic {
public:
    TIcon();
    ~TIcon() override;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    bool Empty() const override;
    Integer Width() const override;
    Integer Height() const override;
    // Raise EInvalidGraphicOperation "Cannot change the size of an icon".
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;
    // Always true: an icon draws through its mask or alpha channel.
    bool Transparent() const override { return true; }

    // From another icon; null empties.
    void Assign(TPersistent* Source) override;
    // Reads the rest of the stream as an ICO file; no bytes give an empty icon, anything else that is not a
    // readable icon raises EInvalidGraphic "Icon image is not valid" and leaves the icon as it was.
    void LoadFromStream(TStream* Stream) override;
    // Writes an ICO file with one 32-bit image and its mask; an empty icon writes nothing.
    void SaveToStream(TStream* Stream) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    struct TImage;
    void Replace(std::unique_ptr<TImage> image);

    std::unique_ptr<TImage> image_;
};
