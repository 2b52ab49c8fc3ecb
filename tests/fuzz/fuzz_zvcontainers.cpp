// The containers' readers on arbitrary bytes: list files (header and one record of each kind), container
// streams with and without offsets, and the binary properties of items in form descriptions. A stream
// that loads is written and read again unchanged.
#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvListFile.h"
#include "platform/classes/FormReader.h"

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

const char* const ListClasses[] = {"TZvImageList", "TZvBitmapList", "TZvWaveList", "TZvStringList"};
const char* const ItemClasses[] = {"TZvImageListItem", "TZvBitmapListItem", "TZvWaveListItem", "TZvStringListItem"};

// One list holding one item whose binary property (Internal; Bitmap of an image set with bit 2 of Select;
// Wave.Data of a wave item with bit 3) is Data. What reads is written as a record that reads again.
void ReadDescribedItem(Byte select, const uint8_t* data, size_t size)
{
    const Integer kind = select & 3;
    TFormProperty property;
    property.Name = (select & 4) && kind == ZvListKindImage  ? "Bitmap"
                    : (select & 8) && kind == ZvListKindWave ? "Wave.Data"
                                                             : "Internal";
    property.Value.Kind = TFormValueKind::Binary;
    property.Value.Data.assign(data, data + size);
    TFormObject item;
    item.Name = "Item";
    item.ClassName = ItemClasses[kind];
    item.Properties.push_back(property);
    TFormObject list;
    list.Name = "List";
    list.ClassName = ListClasses[kind];
    list.Children.push_back(item);
    TFormObject root;
    root.Name = "Root";
    root.ClassName = "TComponent";
    root.Children.push_back(list);

    TComponent owner(nullptr);
    try {
        ReadFormDescription(&owner, root, "fuzz");
    } catch (const Exception&) {
        if (owner.ComponentCount() != 0) std::abort();
        return;
    }
    auto* read = dynamic_cast<TZvListItem*>(owner.Components(0)->Components(0));
    TMemoryStream saved;
    read->SaveToStream(&saved);
    saved.SetPosition(0);
    ItemOfKind(kind)->LoadFromStream(&saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    TStringStream stream(AnsiString(reinterpret_cast<const char*>(data + 2), size - 2));
    const bool withOffsets = data[0] & 0x10;
    if (data[0] & 0x20) {
        ReadDescribedItem(data[1], data + 2, size - 2);
        return 0;
    }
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
