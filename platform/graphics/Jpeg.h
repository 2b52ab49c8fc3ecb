#pragma once
// JPEG pictures. The image keeps the compressed data it was loaded with and a decoded 24-bit bitmap;
// saving writes that data unchanged. An image assigned from a bitmap has no data until it is saved or
// Compress is called: then the bitmap is compressed with CompressionQuality and Grayscale.

#include "platform/graphics/Graphic.h"

#include <memory>
#include <vector>

class TBitmap;

namespace graphicsconsts {
inline constexpr const char* SChangeJPGSize = "Cannot change the size of a JPEG image";
}  // namespace graphicsconsts

// The size at which a picture is decoded: full, a half, a quarter or an eighth of each side.
enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPerformance { jpBestQuality, jpBestSpeed };
using TJPEGQualityRange = Integer;

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    bool Empty() const override;
    // The decoded size (after Scale).
    Integer Width() const override;
    Integer Height() const override;
    // Raise EInvalidGraphicOperation "Cannot change the size of a JPEG image".
    void SetWidth(Integer value) override;
    void SetHeight(Integer value) override;

    // 1 to 100 (values outside are clamped), 90 by default.
    TJPEGQualityRange CompressionQuality() const { return quality_; }
    void SetCompressionQuality(TJPEGQualityRange Value);
    // Grey levels, when decoding and when compressing.
    bool Grayscale() const { return grayscale_; }
    void SetGrayscale(bool Value);
    TJPEGScale Scale() const { return scale_; }
    void SetScale(TJPEGScale Value);
    TJPEGPerformance Performance() const { return performance_; }
    void SetPerformance(TJPEGPerformance Value);

    // Compresses the bitmap (as decoded, so at Scale) into new data.
    void Compress();

    // From another JPEG image or a bitmap; null empties.
    void Assign(TPersistent* Source) override;
    // Reads the rest of the stream as a JPEG file: no bytes give an empty image; anything that cannot be
    // decoded raises EInvalidGraphic "JPEG error #%d" and leaves the image as it was.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;

protected:
    // A bitmap Dest receives the decoded picture.
    void AssignTo(TPersistent* Dest) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    // Decodes data into a new bitmap with the current decoding settings.
    std::unique_ptr<TBitmap> Decode(const std::vector<Byte>& data) const;
    // After a decoding setting changed: decodes the data again.
    void DecodingChanged();

    std::vector<Byte> data_;
    std::unique_ptr<TBitmap> bitmap_;
    TJPEGQualityRange quality_ = 90;
    bool grayscale_ = false;
    TJPEGScale scale_ = jsFullSize;
    TJPEGPerformance performance_ = jpBestQuality;
};
