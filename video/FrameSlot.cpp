/*
 * Put stores a copy of the frame and marks it unconverted; the first Bitmap or CopyTo after it
 * converts, and later reads reuse the result. The slot owns the bitmap it hands out and overwrites
 * it for a later frame. It has no lock, so calls from several threads need one outside.
 */
#include "video/FrameSlot.h"

#include "platform/graphics/Bitmap.h"
#include "video/FrameConvert.h"

#include <cstring>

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
        // Set after a failure too, so a broken frame is not tried again on every read.
        converted_ = true;
    }
    return valid_ ? bitmap_.get() : nullptr;
}

bool TFrameSlot::CopyTo(TBitmap& Target)
{
    TBitmap* frame = Bitmap();
    if (!frame) return false;
    Target.SetPixelFormat(pf24bit);
    Target.SetSize(frame->Width(), frame->Height());
    for (Integer y = 0; y < frame->Height(); ++y)
        std::memcpy(Target.ScanLine(y), frame->ScanLine(y), size_t(frame->Width()) * 3);
    Target.SetModified(true);
    return true;
}
