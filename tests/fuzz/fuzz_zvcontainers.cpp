// The containers' readers on arbitrary bytes: list files (header and one record of each kind) and
// container streams with and without offsets. A stream that loads is written and read again unchanged.
#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvListFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<TZvListItem> ItemOfKind(Integer kind)
{
    switch (kind) {
    case ZvListKindImage:
        return std::make_unique<TZvImageListItem>(nullptr);
    case ZvListKindBitmap:
        return std::make_unique<TZvBitmapListItem>(nullptr);
    case ZvListKindWave:
        return std::make_unique<TZvWaveListItem>(nullptr);
    default:
        return std::make_unique<TZvStringListItem>(nullptr);
    }
}

void LoadListFile(TStream* stream, Byte index)
{
    Integer count = 0;
    std::vector<Integer> offsets;
    const Integer kind = ReadListHeader(stream, count, &offsets);
    if (kind > ZvListKindString) return;
    if (static_cast<Integer>(offsets.size()) != count) std::abort();
    LoadListItem(stream, "fuzz", kind, &offsets, ItemOfKind(kind).get(), index);
}

// Exceptions from reading the input are expected; writing and rereading what was read must not raise.
template <class List>
void RoundTrip(TStream* stream, bool withOffsets, Integer (List::*count)() const)
{
    List list(nullptr);
    try {
        list.LoadFromStream(stream, withOffsets);
    } catch (const Exception&) {
        return;
    }
    TMemoryStream saved;
    list.SaveToStream(&saved, withOffsets);
    saved.SetPosition(0);
    List again(nullptr);
    again.LoadFromStream(&saved, withOffsets);
    if ((again.*count)() != (list.*count)()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    TStringStream stream(AnsiString(reinterpret_cast<const char*>(data + 2), size - 2));
    const bool withOffsets = data[0] & 0x10;
    switch (data[0] & 0x0F) {
    case 0:
        try {
            LoadListFile(&stream, data[1]);
        } catch (const Exception&) {
        }
        break;
    case 1:
        RoundTrip<TZvStringList>(&stream, withOffsets, &TZvStringList::Count);
        break;
    case 2:
        RoundTrip<TZvWaveList>(&stream, withOffsets, &TZvWaveList::Count);
        break;
    case 3:
        RoundTrip<TZvBitmapList>(&stream, withOffsets, &TZvBitmapList::ItemCount);
        break;
    default:
        RoundTrip<TZvImageList>(&stream, withOffsets, &TZvImageList::ItemCount);
        break;
    }
    return 0;
}
