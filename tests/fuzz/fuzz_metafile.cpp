// Metafiles from arbitrary bytes: loading either raises EInvalidGraphic and leaves the metafile empty, or
// keeps a prefix of the bytes that saves back unchanged and loads again at the same size; a loaded metafile
// draws into a small bitmap, stretched and mirrored, without reading outside its records.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// Loads the input; a refused one leaves the metafile empty and the stream where it was.
bool Loaded(TMetafile& metafile, TMemoryStream& input)
{
    try {
        metafile.LoadFromStream(&input);
        return true;
    } catch (const EInvalidGraphic&) {
        Check(metafile.Empty() && input.Position() == 0);
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMetafile metafile;
    TMemoryStream input;
    input.WriteBuffer(data, static_cast<Int64>(size));
    input.Seek(0, soBeginning);
    if (!Loaded(metafile, input)) return 0;
    TMemoryStream saved;
    metafile.SaveToStream(&saved);
    Check(saved.Size() == input.Position() && saved.Size() <= static_cast<Int64>(size));
    Check(std::memcmp(saved.Memory(), data, static_cast<size_t>(saved.Size())) == 0);

    TBitmap target;
    target.SetSize(16, 16);
    target.Canvas()->StretchDraw(Rect(0, 0, 16, 16), &metafile);
    target.Canvas()->StretchDraw(Rect(12, 14, 2, 1), &metafile);

    saved.SetPosition(0);
    TMetafile again;
    again.LoadFromStream(&saved);
    Check(again.Width() == metafile.Width() && again.Height() == metafile.Height());
    return 0;
}
