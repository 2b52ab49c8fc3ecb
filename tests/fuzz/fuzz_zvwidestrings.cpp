// Wide string lists loaded from arbitrary bytes in every encoding, and their form-description property.
#include "controls/foundation/ZvWideStrings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const AnsiString bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TZvWideStringList list;
    list.Unicode = data[0] & 1;
    list.Encoding = (data[0] >> 1) & 3;
    TStringStream in(bytes);
    list.LoadFromStream(&in);
    // Every encoding writes what was loaded, with and without a mark; strict UTF-8 refuses a lone surrogate
    // (loaded from UTF-16 bytes) and writes nothing.
    for (Byte encoding = 0; encoding < 4; ++encoding) {
        list.Unicode = true;
        list.Encoding = encoding;
        list.WriteMark = encoding % 2 == 0;
        TStringStream out;
        try {
            list.SaveToStream(&out);
        } catch (const EConvertError&) {
            if (encoding != weUTF8 || out.Size() != 0) throw;
            continue;
        }
        out.SetPosition(0);
        TZvWideStringList again;
        again.Unicode = true;
        again.Encoding = encoding;
        again.LoadFromStream(&out);
    }
    try {
        TStringStream property(bytes);
        list.ReadStringsProperty(&property);
    } catch (const EReadError&) {
    }
    return 0;
}
