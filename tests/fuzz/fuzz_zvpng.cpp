// The PNG image class on arbitrary bytes: a file it reads is written and read again.
#include "controls/foundation/ZvPNG.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TZvPNGObject png;
    try {
        TStringStream in(AnsiString(reinterpret_cast<const char*>(data), size));
        png.LoadFromStream(&in);
    } catch (const Exception&) {
        if (!png.Empty()) std::abort();  // a failed load leaves nothing behind
        return 0;
    }
    TStringStream out;
    png.SaveToStream(&out);
    out.SetPosition(0);
    TZvPNGObject again;
    again.LoadFromStream(&out);
    if (again.Width() != png.Width() || again.Height() != png.Height()) std::abort();
    return 0;
}
