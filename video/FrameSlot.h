#pragma once
// The newest frame of a camera, kept as it came and converted at most once, when it is first read.

#include "platform/os/Capture.h"

#include <memory>
#include <span>
#include <vector>

class TBitmap;

class TFrameSlot {
public:
    TFrameSlot();
    ~TFrameSlot();

    void Put(std::span<const Byte> Bytes, const TCaptureMode& Mode, UInt64 Sequence);
    void Clear();
    bool HasFrame() const { return has_; }
    UInt64 Sequence() const { return sequence_; }
    // The frame as a 24-bit bitmap; null without a frame or when it cannot be converted.
    TBitmap* Bitmap();
    // The frame into Target, reusing its pixels when the size is unchanged; false without a picture.
    bool CopyTo(TBitmap& Target);

private:
    std::vector<Byte> bytes_;
    TCaptureMode mode_;
    UInt64 sequence_ = 0;
    bool has_ = false;
    bool converted_ = false;
    bool valid_ = false;
    std::unique_ptr<TBitmap> bitmap_;
};
