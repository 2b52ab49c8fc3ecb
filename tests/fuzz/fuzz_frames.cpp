// Camera frames from arbitrary bytes: the first five bytes choose the format, the size and the row length;
// a conversion either fails or gives a 24-bit bitmap of the frame's size (MJPEG: of the picture's size).

#include "platform/graphics/Bitmap.h"
#include "video/FrameConvert.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

const Cardinal formats[] = {cfYUYV, cfRGB24, cfBGR24, cfGREY, cfMJPEG, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5) return 0;
    const TCaptureMode mode{formats[data[0] % 6], Cardinal(data[1] % 80), Cardinal(data[2] % 80), {},
                            Cardinal(data[3]) | Cardinal(data[4] & 1) << 8};
    TBitmap bitmap;
    if (!ConvertFrame(std::span(data + 5, size - 5), mode, bitmap)) return 0;
    Check(bitmap.PixelFormat() == pf24bit);
    if (mode.FourCC != cfMJPEG) Check(bitmap.Width() == Integer(mode.Width) && bitmap.Height() == Integer(mode.Height));
    return 0;
}
