/*
 * Turns the bytes of a metafile into a TLayout: the picture's size and frame, the size of the
 * object table, and where each record's parameters lie. ReadLayout picks a reader by the first
 * four bytes; that reader checks its header, fills in size and frame, and then walks the records
 * up to the end record. The layout holds offsets rather than copies, so it has meaning only
 * together with the same bytes. A failed check leaves through Invalid as an exception, so no
 * half-filled layout reaches the caller.
 */
#include "platform/graphics/MetafileFormat.h"

#include "platform/graphics/ByteOrder.h"
#include "platform/graphics/PictureLimits.h"
#include "platform/rtl/Exceptions.h"

namespace metafile {

namespace {

constexpr Cardinal PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableHeaderSize = 22;
constexpr size_t WmfHeaderSize = 18;
constexpr Cardinal EnhancedSignature = 0x464D4520;  // " EMF"
// Covers the header fields read here, the last of which is the four bytes at offset 84, so one
// length check is enough for them.
constexpr size_t EnhancedHeaderSize = 88;
constexpr Cardinal EmrHeader = 1;
constexpr Cardinal EmrEof = 14;

[[noreturn]] void Invalid(const char* reason)
{
    throw EInvalidGraphic(SInvalidMetafile, {reason});
}

// Box coordinates may be negative: 0xFFF6 becomes -10.
Integer Signed16(const Byte* p)
{
    return static_cast<int16_t>(Little16(p));
}

Integer Signed32(const Byte* p)
{
    return static_cast<Integer>(Little32(p));
}

void CheckSize(TLayout& layout)
{
    // The product is taken in 64 bits, because 65536 by 65536 would wrap to 0 in 32 bits and pass
    // the limit.
    if (layout.Width <= 0 || layout.Height <= 0) Invalid("empty picture");
    if (Int64{layout.Width} * layout.Height > MaxPicturePixels) Invalid("picture too large");
}

// 16-bit records: size in words (with the 6-byte record header), function; a size-3 function 0 ends.
void ReadWmfRecords(std::span<const Byte> bytes, size_t start, TLayout& layout)
{
    size_t at = start;
    for (;;) {
        // The position never passes the end, as each size is checked before it is added, so the
        // subtraction cannot wrap.
        if (bytes.size() - at < 6) Invalid("record beyond the end");
        const Int64 size = Int64{Little32(&bytes[at])} * 2;
        const Cardinal type = Little16(&bytes[at + 4]);
        // The lower limit also makes the walk advance on each turn; a size of 0 would loop for
        // ever.
        if (size < 6 || size > static_cast<Int64>(bytes.size() - at)) Invalid("bad record size");
        if (type == 0) {
            // The end record counts towards the length but is not listed in Records.
            layout.Length = at + static_cast<size_t>(size);
            return;
        }
        // A record of 5 words at offset 40 spans 10 bytes, so its parameters are the 4 bytes at
        // offset 46.
        layout.Records.push_back({type, at + 6, static_cast<size_t>(size) - 6});
        at += static_cast<size_t>(size);
    }
}

TLayout ReadPlaceable(std::span<const Byte> bytes)
{
    if (bytes.size() < PlaceableHeaderSize + WmfHeaderSize) Invalid("too short");
    TLayout layout;
    layout.Format = TFormat::Placeable;
    const Byte* p = bytes.data();
    layout.Frame = TRect{Signed16(p + 6), Signed16(p + 8), Signed16(p + 10), Signed16(p + 12)};
    const Integer inch = static_cast<Integer>(Little16(p + 14));
    if (inch == 0) Invalid("no units per inch");
    if (layout.Frame.Right <= layout.Frame.Left || layout.Frame.Bottom <= layout.Frame.Top) {
        Invalid("empty bounding box");
    }
    // A box 2880 units wide at 1440 units per inch gives 2880 * 96 / 1440 = 192 pixels. A box of
    // 10 units rounds down to 0, which CheckSize refuses.
    layout.Width = static_cast<Integer>(Int64{layout.Frame.Right - layout.Frame.Left} * 96 / inch);
    layout.Height = static_cast<Integer>(Int64{layout.Frame.Bottom - layout.Frame.Top} * 96 / inch);
    CheckSize(layout);
    const Byte* header = p + PlaceableHeaderSize;
    // The field counts 16-bit words, so the 18 bytes appear as 9.
    if (Little16(header + 2) != WmfHeaderSize / 2) Invalid("bad header size");
    layout.Handles = static_cast<Integer>(Little16(header + 10));
    ReadWmfRecords(bytes, PlaceableHeaderSize + WmfHeaderSize, layout);
    return layout;
}

// Needs layout.Length set and no larger than the bytes, since the walk is bounded by it alone.
void ReadEmfRecords(std::span<const Byte> bytes, TLayout& layout)
{
    size_t at = 0;
    for (;;) {
        if (at >= layout.Length || layout.Length - at < 8) Invalid("record beyond the end");
        const Cardinal type = Little32(&bytes[at]);
        const size_t size = Little32(&bytes[at + 4]);
        if (size < 8 || size % 4 != 0 || size > layout.Length - at) Invalid("bad record size");
        if (type == EmrEof) return;
        // The header is walked like the other records but not listed, as its fields are already in
        // the layout.
        if (at != 0) layout.Records.push_back({type, at + 8, size - 8});
        at += size;
    }
}

TLayout ReadEnhanced(std::span<const Byte> bytes)
{
    if (bytes.size() < EnhancedHeaderSize) Invalid("too short");
    const Byte* p = bytes.data();
    if (Little32(p + 40) != EnhancedSignature) Invalid("no enhanced metafile signature");
    const Cardinal headerSize = Little32(p + 4);
    const Cardinal length = Little32(p + 48);
    if (headerSize < EnhancedHeaderSize || headerSize > length) Invalid("bad header size");
    if (length > bytes.size()) Invalid("shorter than its header says");
    TLayout layout;
    layout.Format = TFormat::Enhanced;
    layout.Length = length;
    const TRect bounds{Signed32(p + 8), Signed32(p + 12), Signed32(p + 16), Signed32(p + 20)};
    // The bounds include their last pixel, so 0 to 99 is 100 wide. Clamping before the cast keeps
    // a huge extent positive, and CheckSize then judges it.
    layout.Width = static_cast<Integer>(std::min<Int64>(Int64{bounds.Right} - bounds.Left + 1, INT32_MAX));
    layout.Height = static_cast<Integer>(std::min<Int64>(Int64{bounds.Bottom} - bounds.Top + 1, INT32_MAX));
    CheckSize(layout);
    // The frame is in hundredths of a millimetre; the reference device's pixels per millimetre convert it.
    const Int64 devicePixels[2] = {Signed32(p + 72), Signed32(p + 76)};
    const Int64 millimetres[2] = {Signed32(p + 80), Signed32(p + 84)};
    if (devicePixels[0] <= 0 || devicePixels[1] <= 0 || millimetres[0] <= 0 || millimetres[1] <= 0) {
        Invalid("bad reference device");
    }
    auto pixels = [&](const Byte* at, int axis) {
        // With 1024 pixels over 320 millimetres, a frame edge at 10000 (100 mm) becomes 10000 *
        // 1024 / 32000 = 320 pixels.
        const Int64 value = Int64{Signed32(at)} * devicePixels[axis] / (millimetres[axis] * 100);
        return static_cast<Integer>(std::clamp<Int64>(value, INT32_MIN, INT32_MAX));
    };
    layout.Frame = TRect{pixels(p + 24, 0), pixels(p + 28, 1), pixels(p + 32, 0), pixels(p + 36, 1)};
    if (layout.Frame.Right <= layout.Frame.Left || layout.Frame.Bottom <= layout.Frame.Top) Invalid("empty frame");
    layout.Handles = static_cast<Integer>(Little16(p + 56));
    ReadEmfRecords(bytes, layout);
    return layout;
}

}  // namespace

bool IsMetafile(std::span<const Byte> head)
{
    if (head.size() >= 4 && Little32(head.data()) == PlaceableKey) return true;
    // The signature ends at byte 44, so a shorter head is not recognised as an enhanced metafile.
    return head.size() >= 44 && Little32(head.data()) == EmrHeader && Little32(head.data() + 40) == EnhancedSignature;
}

TLayout ReadLayout(std::span<const Byte> Bytes)
{
    if (Bytes.size() >= 4 && Little32(Bytes.data()) == PlaceableKey) return ReadPlaceable(Bytes);
    // The signature is left to ReadEnhanced, so a file that lacks it is reported with that reason
    // and not as an unknown format.
    if (Bytes.size() >= 4 && Little32(Bytes.data()) == EmrHeader) return ReadEnhanced(Bytes);
    Invalid("unknown format");
}

}  // namespace metafile
