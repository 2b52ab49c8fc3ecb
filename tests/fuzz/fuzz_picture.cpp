// Pictures from arbitrary bytes: loading either gives a graphic or raises an exception of the graphic class
// that read them (EInvalidGraphic for the built-in formats) and leaves the picture empty; a loaded graphic
// draws, and what it saves loads back at the same size.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<Int64>(size));
    stream.SetPosition(0);
    TPicture picture;
    try {
        picture.LoadFromStream(&stream);
    } catch (const Exception&) {
        Check(picture.Graphic() == nullptr);
        return 0;
    }
    Check(picture.Graphic() != nullptr);

    TBitmap target;
    target.SetSize(16, 16);
    target.Canvas()->StretchDraw(Rect(0, 0, 16, 16), picture.Graphic());

    TMemoryStream saved;
    picture.SaveToStream(&saved);
    saved.SetPosition(0);
    TPicture again;
    again.LoadFromStream(&saved);
    Check(again.Width() == picture.Width() && again.Height() == picture.Height());
    return 0;
}
