// Item buffers and the list loading arbitrary bytes as a buffer stream: a failed load raises the stream
// read error and leaves the items as they were; nothing may allocate what the stream only claims.
#include "controls/framework/ZvDynLIFOBuffer.h"
#include "controls/framework/ZvList.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Load(TZvBuffer& Buffer, const uint8_t* Data, size_t Size)
{
    TMemoryStream stream;
    stream.WriteBuffer(Data, static_cast<Int64>(Size));
    stream.SetPosition(0);
    const Integer before = Buffer.Count();
    try {
        Buffer.LoadFromStream(&stream);
    } catch (const EReadError&) {
        if (Buffer.Count() != before) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TZvDynLIFOBuffer buffer(nullptr);
    buffer.Add(std::malloc(4));
    Load(buffer, data, size);

    TZvList list;
    list.OnItemDispose = TZvBufferItemEvent::Bind([](TObject*, void* item) { std::free(item); });
    Load(list, data, size);
    for (list.First(); list.Count() > 0;) list.DeleteCurrent();
    return 0;
}
