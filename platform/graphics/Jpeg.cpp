/*
 * Holds a JPEG picture in two forms: the compressed bytes in data_ and the decoded picture in
 * bitmap_, which answers size queries and is what gets drawn. Loading fills both; assigning a
 * bitmap leaves data_ empty until Compress, called directly or by the next save, fills it.
 * Grayscale, Scale and Performance act on decoding, so changing one rebuilds bitmap_ from data_
 * through DecodingChanged.
 */
#include "platform/graphics/Jpeg.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/StreamBytes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

TJPEGImage::TJPEGImage() : bitmap_(std::make_unique<TBitmap>()) {}
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::Empty() const
{
    return bitmap_->Empty();
}

Integer TJPEGImage::Width() const
{
    return bitmap_->Width();
}

Integer TJPEGImage::Height() const
{
    return bitmap_->Height();
}

void TJPEGImage::SetWidth(Integer)
{
    throw EInvalidGraphicOperation(graphicsconsts::SChangeJPGSize);
}

void TJPEGImage::SetHeight(Integer)
{
    throw EInvalidGraphicOperation(graphicsconsts::SChangeJPGSize);
}

void TJPEGImage::SetCompressionQuality(TJPEGQualityRange Value)
{
    // Existing data_ stays as it is, so a new quality takes effect only at the next Compress.
    quality_ = std::clamp(Value, 1, 100);
}

void TJPEGImage::SetGrayscale(bool Value)
{
    if (Value == grayscale_) return;
    grayscale_ = Value;
    DecodingChanged();
}

void TJPEGImage::SetScale(TJPEGScale Value)
{
    if (Value == scale_) return;
    scale_ = Value;
    DecodingChanged();
}

void TJPEGImage::SetPerformance(TJPEGPerformance Value)
{
    if (Value == performance_) return;
    performance_ = Value;
    DecodingChanged();
}

void TJPEGImage::Compress()
{
    // An empty bitmap gives empty data without calling the encoder, so saving an empty image
    // writes no bytes.
    data_ = bitmap_->Empty() ? std::vector<Byte>() : EncodeJpeg(*bitmap_, quality_, grayscale_);
}

void TJPEGImage::Assign(TPersistent* Source)
{
    if (Source == this) return;
    if (!Source) {
        data_.clear();
        bitmap_->Assign(nullptr);
        return Changed(this);
    }
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(Source)) {
        data_ = jpeg->data_;
        bitmap_->Assign(jpeg->bitmap_.get());
        quality_ = jpeg->quality_;
        grayscale_ = jpeg->grayscale_;
        scale_ = jpeg->scale_;
        performance_ = jpeg->performance_;
        return Changed(this);
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        // The old bytes describe the previous picture; clearing them makes the next save compress
        // the new bitmap.
        data_.clear();
        bitmap_->Assign(bitmap);
        bitmap_->SetPixelFormat(pf24bit);
        return Changed(this);
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) return bitmap->Assign(bitmap_.get());
    TGraphic::AssignTo(Dest);
}

void TJPEGImage::LoadFromStream(TStream* Stream)
{
    std::vector<Byte> data = ReadToEnd(*Stream);
    if (data.empty()) return Assign(nullptr);
    // Decoding comes first: if it throws, neither bitmap_ nor data_ has been replaced.
    bitmap_ = Decode(data);
    data_ = std::move(data);
    Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream)
{
    if (data_.empty()) Compress();
    Stream->WriteBuffer(data_.data(), static_cast<Int64>(data_.size()));
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    ACanvas->StretchDraw(Rect, bitmap_.get());
}

std::unique_ptr<TBitmap> TJPEGImage::Decode(const std::vector<Byte>& data) const
{
    // The enum value is the shift: jsQuarter is 2, so 1 << 2 gives the denominator 4.
    const TJpegDecodeOptions options{1 << scale_, grayscale_, performance_ == jpBestSpeed};
    auto bitmap = std::make_unique<TBitmap>();
    DecodeJpeg(data, options, *bitmap);
    return bitmap;
}

void TJPEGImage::DecodingChanged()
{
    // Without bytes there is nothing to decode again, so the pixels stay and no change is
    // reported.
    if (data_.empty()) return;
    bitmap_ = Decode(data_);
    Changed(this);
}
