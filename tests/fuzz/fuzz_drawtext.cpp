// Text layout and output with arbitrary text, flags, rectangles, alignment and orientation, in the
// built-in font on a small bitmap.
#include "tests/fuzz/FuzzTextCanvas.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr size_t HeaderSize = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < HeaderSize) return 0;
    TBitmap* bitmap = FuzzTextBitmap();
    TCanvas* canvas = bitmap->Canvas();
    const Cardinal format = (data[0] | data[1] << 8 | data[2] << 16) & ~DT_CALCRECT;
    const TRect rect{Word16(data + 3), Word16(data + 5), Word16(data + 7), Word16(data + 9)};
    canvas->Font()->SetHeight(-(data[11] % 40));
    canvas->Font()->SetOrientation(Word16(data + 12));
    canvas->SetTextAlign(data[14] & 0x1F);
    canvas->SetTextCharacterExtra(static_cast<int8_t>(data[15]));
    canvas->Brush()->SetStyle(data[14] & 0x80 ? bsClear : bsSolid);
    const std::string_view text(reinterpret_cast<const char*>(data + HeaderSize), size - HeaderSize);

    // Measuring gives the height it returns as the rectangle's height.
    TRect measured = rect;
    const Integer height = canvas->DrawText(text, measured, format | DT_CALCRECT);
    if (measured.Left != rect.Left || measured.Top != rect.Top || measured.Bottom - measured.Top != height)
        std::abort();
    TRect drawn = rect;
    canvas->DrawText(text, drawn, format);
    canvas->TextOut(rect.Left, rect.Top, text);
    canvas->TextRect(rect, rect.Right, rect.Bottom, text);
    return 0;
}
