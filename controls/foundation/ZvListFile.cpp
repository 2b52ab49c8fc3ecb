/*
 * Finds single item records in list files through the table of positions in the header.
 * ReadListHeader names the kind and checks the table, LoadListItem seeks to one record and lets
 * the item read itself, and the file variants open the file for the length of one call. A caller
 * can fetch the offsets once and pass them to later loads, which then skip the header. The header
 * is read at the stream's current position, but the offsets count from the stream's start.
 */
#include "controls/foundation/ZvListFile.h"

#include "controls/foundation/ZvWave.h"
#include "platform/rtl/Format.h"

#include <array>

namespace {

// The sixth entry repeats the first and is never reported.
constexpr std::array<const char*, 6> Markers = {"ZvIML30", "ZvBML30", "ZvWVL30", "ZvSLL30", "ZvGLL50", "ZvIML30"};
constexpr Integer MarkerField = 8;
// 13 bytes: length byte, marker and count. The offset table follows.
constexpr Integer HeaderSize = 1 + MarkerField + 4;

}  // namespace

AnsiString ListFileMarker(Integer Kind)
{
    // The bound of 5 leaves out the repeated sixth entry.
    return Kind >= 0 && Kind < 5 ? Markers[Kind] : "";
}

AnsiString ListFileExtension(Integer Kind, bool WithDot)
{
    static constexpr std::array<const char*, 6> extensions = {"iml", "bmp", "wav", "txt", "*", "bmp"};
    if (Kind < 0 || Kind >= 6) return "";
    return (WithDot ? "." : "") + AnsiString(extensions[Kind]);
}

Integer ReadListHeader(TStream* Stream, Integer& Count, std::vector<Integer>* Offsets)
{
    Byte field[1 + MarkerField] = {};
    Stream->ReadBuffer(field, sizeof field);
    Stream->ReadBuffer(&Count, 4);
    // The length byte is capped at 8 to stay inside the field. The names have seven letters, so
    // the text is also cut at a padding null before comparing.
    const AnsiString marker(reinterpret_cast<const char*>(field + 1), std::min<Integer>(field[0], MarkerField));
    const AnsiString name = marker.substr(0, marker.find('\0'));
    Integer kind = ZvListKindUnknown;
    for (Integer i = 0; i < 5 && kind == ZvListKindUnknown; ++i)
        if (name == Markers[i]) kind = i;
    // Count is still unchecked on this path; it is tested only when offsets are wanted.
    if (kind == ZvListKindUnknown || !Offsets) return kind;
    const Int64 size = Stream->Size();
    // A 33-byte stream allows (33 - 13) / 4 = 5 items. Dividing the size, not multiplying Count,
    // keeps a huge count from overflowing.
    if (Count < 0 || Count > (size - HeaderSize) / 4) throw EReadError("Invalid list file count");
    Offsets->assign(static_cast<size_t>(Count), 0);
    if (Count > 0) Stream->ReadBuffer(Offsets->data(), 4 * Count);
    // A record cannot start inside the header or table: with 3 items the lowest offset is 13 + 12
    // = 25.
    for (Integer offset : *Offsets)
        if (offset < HeaderSize + 4 * Count || offset >= size) throw EReadError("Invalid list file offset");
    return kind;
}

void LoadListItem(TStream* Stream, const AnsiString& Name, Integer ExpectedKind, const std::vector<Integer>* Offsets,
                  TZvListItem* Item, Integer Index)
{
    std::vector<Integer> own;
    // The kind is compared only when the header is read here; a caller passing Offsets must have
    // checked it.
    if (!Offsets) {
        Integer count = 0;
        const Integer kind = ReadListHeader(Stream, count, &own);
        if (kind != ExpectedKind) throw Exception(Format("%s: %s", {Name, Format(SZvCannotOpenFile, {Name})}));
        Offsets = &own;
    }
    if (Index < 0 || Index >= static_cast<Integer>(Offsets->size())) throw EReadError("List file index out of range");
    const Integer offset = (*Offsets)[Index];
    // Checked again because a passed table need not have been read from this stream.
    if (offset < 0 || offset >= Stream->Size()) throw EReadError("Invalid list file offset");
    Stream->SetPosition(offset);
    Item->LoadFromStream(Stream);
}

Integer ReadListFileHeader(const AnsiString& FileName, Integer& Count, std::vector<Integer>* Offsets)
{
    // Others may read the file meanwhile but not write it; it is closed on return or exception.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    return ReadListHeader(&file, Count, Offsets);
}

void LoadListFileItem(const AnsiString& FileName, Integer ExpectedKind, const std::vector<Integer>* Offsets,
                      TZvListItem* Item, Integer Index)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadListItem(&file, FileName, ExpectedKind, Offsets, Item, Index);
}

void LoadBitmapFromListFile(const AnsiString& FileName, Integer Index, TBitmap* Bitmap)
{
    TZvBitmapListItem item(nullptr);
    LoadListFileItem(FileName, ZvListKindBitmap, nullptr, &item, Index);
    // The item and its bitmap end with this function, so the content is assigned over. If loading
    // raises, Bitmap is untouched.
    Bitmap->Assign(item.Bitmap());
}
