#include "video/FrameSlot.h"

#include "platform/graphics/Bitmap.h"
#include "video/FrameConvert.h"

TFrameSlot::TFrameSlot() : bitmap_(std::make_unique<TBitmap>()) {}
TFrameSlot::~TFrameSlot() = default;

void TFrameSlot::Put(std::span<const Byte> Bytes, const TCaptureMode& Mode, UInt64 Sequence)
{
    bytes_.assign(Bytes.begin(), Bytes.end());
    mode_ = Mode;
    sequence_ = Sequence;
    has_ = true;
    converted_ = false;
}

void TFrameSlot::Clear()
{
    has_ = false;
    converted_ = false;
    bytes_.clear();
}

TBitmap* TFrameSlot::Bitmap()
{
    if (!has_) return nullptr;
    if (!converted_) {
        valid_ = ConvertFrame(bytes_, mode_, *bitmap_);
        converted_ = true;
    }
    return valid_ ? bitmap_.get() : nullptr;
}
