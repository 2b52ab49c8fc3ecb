// The library's own DrawText layout with arbitrary UTF-16 text, flags and rectangles, in the built-in
// font on a small bitmap. Measuring gives the height it returns as the rectangle's height.
#include "controls/foundation/ZvTextDraw.h"
#include "tests/fuzz/FuzzTextCanvas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t HeaderSize = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < HeaderSize) return 0;
    TBitmap* bitmap = FuzzTextBitmap();
    const Cardinal format = static_cast<Cardinal>(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24);
    TRect rect{Word16(data + 4), Word16(data + 6), Word16(data + 8), Word16(data + 10)};
    WideString text;
    for (size_t i = HeaderSize; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const auto count = static_cast<Integer>(static_cast<int8_t>(data[1])) < 0 ? -1 : static_cast<Integer>(text.size());
    // With DT_TABSTOP bits 8 to 15 are the tab size, so DT_CALCRECT cannot be given.
    if (!(format & DT_TABSTOP)) {
        WideString measuredText = text;
        TRect measured = rect;
        const Integer height =
            DrawTextWCompat(bitmap->Canvas(), measuredText, count, measured, format | DT_ZV_EMULATE | DT_CALCRECT);
        if (measured.Left != rect.Left || measured.Top != rect.Top || measured.Bottom - measured.Top != height)
            std::abort();
    }
    DrawTextWCompat(bitmap->Canvas(), text, count, rect, format | DT_ZV_EMULATE);
    return 0;
}
