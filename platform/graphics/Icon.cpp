#include "platform/graphics/Icon.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/ByteOrder.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureLimits.h"
#include "platform/graphics/StreamBytes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstring>
#include <optional>
#include <span>
#include <vector>

// The colours in the screen's 32-bit layout (the fourth byte alpha when Alpha is set) and the mask, one bit
// per pixel, 1 where the icon is transparent. Where the mask is 1 the colours are combined with the
// destination by exclusive or, so they are black there in nearly every icon.
struct TIcon::TImage {
    TBitmap Colors;
    TBitmap Mask;
    bool Alpha = false;
};

namespace {

constexpr Integer DirectoryHeaderSize = 6;
constexpr Integer DirectoryEntrySize = 16;
constexpr Integer InfoHeaderSize = 40;
constexpr Integer FileHeaderSize = 14;
constexpr Cardinal BI_RGB = 0;

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(graphicsconsts::SInvalidIcon);
}

void SetLittle32(Byte* p, Cardinal v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<Byte>(v >> (8 * i));
}

// One image of the file: a device-independent bitmap whose height counts the colour rows and the mask rows,
// or a PNG file.
struct TEntryHeader {
    std::span<const Byte> Data;  // from the information header (or the PNG signature) to the end of the entry
    bool Png = false;
    Cardinal HeaderSize = 0;
    Integer Width = 0;
    Integer Height = 0;  // of the icon, half the stored height
    int BitCount = 0;
    Cardinal PaletteBytes = 0;

    Int64 ColorStride() const { return BytesPerScanLine(Width, BitCount); }
    Int64 MaskStride() const { return BytesPerScanLine(Width, 1); }
    Int64 ColorOffset() const { return Int64{HeaderSize} + PaletteBytes; }
    Int64 MaskOffset() const { return ColorOffset() + ColorStride() * Height; }
};

constexpr Byte PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t PngHeaderEnd = 8 + 8 + 13;  // signature, chunk length and type, header data

Cardinal Big32(const Byte* p)
{
    return static_cast<Cardinal>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

bool IsPng(std::span<const Byte> data)
{
    return data.size() >= sizeof PngSignature && std::memcmp(data.data(), PngSignature, sizeof PngSignature) == 0;
}

// A PNG entry's size and depth from its header chunk, when a registered picture format reads PNG files and
// the size is within the limit.
std::optional<TEntryHeader> ReadPngHeader(TEntryHeader header)
{
    const Byte* p = header.Data.data();
    if (header.Data.size() < PngHeaderEnd || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
    const Int64 width = Big32(p + 16);
    const Int64 height = Big32(p + 20);
    if (width <= 0 || height <= 0 || height > MaxPicturePixels / width) return std::nullopt;
    TMemoryStream head;
    head.WriteBuffer(p, static_cast<Int64>(PngHeaderEnd));
    head.SetPosition(0);
    if (!TPicture::FindGraphicClass(&head)) return std::nullopt;
    static constexpr int channels[7] = {1, 0, 3, 1, 2, 0, 4};
    header.Png = true;
    header.Width = static_cast<Integer>(width);
    header.Height = static_cast<Integer>(height);
    header.BitCount = p[24] * (p[25] < 7 ? channels[p[25]] : 0);
    return header;
}

// The entry's header when it is a PNG file or an uncompressed bitmap image whose colour rows are all there.
std::optional<TEntryHeader> ReadEntryHeader(std::span<const Byte> file, const Byte* entry)
{
    const Cardinal size = Little32(entry + 8);
    const Cardinal offset = Little32(entry + 12);
    if (offset >= file.size()) return std::nullopt;
    TEntryHeader header;
    header.Data = file.subspan(offset, std::min<size_t>(size, file.size() - offset));
    if (IsPng(header.Data)) return ReadPngHeader(header);
    const Byte* p = header.Data.data();
    if (header.Data.size() < InfoHeaderSize) return std::nullopt;
    header.HeaderSize = Little32(p);
    const Int64 width = static_cast<Integer>(Little32(p + 4));
    const Int64 storedHeight = static_cast<Integer>(Little32(p + 8));
    header.BitCount = static_cast<int>(Little16(p + 14));
    const Cardinal compression = Little32(p + 16);
    const Cardinal colorsUsed = Little32(p + 32);
    const bool knownDepth = header.BitCount == 1 || header.BitCount == 4 || header.BitCount == 8 ||
                            header.BitCount == 24 || header.BitCount == 32;
    if (header.HeaderSize < InfoHeaderSize || header.HeaderSize > 1024 || compression != BI_RGB || !knownDepth ||
        width <= 0 || width > 0x8000 || storedHeight < 2 || storedHeight > 0x10000) {
        return std::nullopt;
    }
    header.Width = static_cast<Integer>(width);
    header.Height = static_cast<Integer>(storedHeight / 2);
    if (header.BitCount <= 8) {
        const Cardinal colors = colorsUsed ? colorsUsed : 1u << header.BitCount;
        if (colors > 256) return std::nullopt;
        header.PaletteBytes = colors * 4;
    }
    if (header.MaskOffset() > static_cast<Int64>(header.Data.size())) return std::nullopt;
    return header;
}

// The entry with the most pixels, then the most bits per pixel, then the first; none when no entry is usable.
std::optional<TEntryHeader> ChooseEntry(std::span<const Byte> file)
{
    if (file.size() < DirectoryHeaderSize) Invalid();
    const Cardinal count = Little16(file.data() + 4);
    if (Little16(file.data()) != 0 || Little16(file.data() + 2) != 1 || count == 0) Invalid();
    if (file.size() < DirectoryHeaderSize + size_t{DirectoryEntrySize} * count) Invalid();
    std::optional<TEntryHeader> best;
    for (Cardinal i = 0; i < count; ++i) {
        const std::optional<TEntryHeader> entry =
            ReadEntryHeader(file, file.data() + DirectoryHeaderSize + DirectoryEntrySize * i);
        if (!entry) continue;
        const Int64 pixels = Int64{entry->Width} * entry->Height;
        if (!best || pixels > Int64{best->Width} * best->Height ||
            (pixels == Int64{best->Width} * best->Height && entry->BitCount > best->BitCount)) {
            best = entry;
        }
    }
    return best;
}

// The colour rows through the BMP reader: a file header put in front of the entry's header, palette and
// rows, with the height of the colour rows alone.
void ReadColors(const TEntryHeader& entry, TBitmap& colors)
{
    std::vector<Byte> file;
    const Cardinal fileSize = static_cast<Cardinal>(FileHeaderSize + entry.MaskOffset());
    file.push_back('B');
    file.push_back('M');
    Put32(file, fileSize);
    Put32(file, 0);
    Put32(file, static_cast<Cardinal>(FileHeaderSize + entry.ColorOffset()));
    file.insert(file.end(), entry.Data.begin(), entry.Data.begin() + entry.MaskOffset());
    SetLittle32(file.data() + FileHeaderSize + 8, static_cast<Cardinal>(entry.Height));
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), static_cast<Int64>(file.size()));
    stream.SetPosition(0);
    ReadBmp(stream, colors);
    colors.SetPixelFormat(pf32bit);
}

// A PNG image through the picture format registered for it, in 32 bits with an alpha channel: the image's
// own, or opaque but for its transparent colour.
void ReadPngColors(const TEntryHeader& entry, TBitmap& colors)
{
    TMemoryStream stream;
    stream.WriteBuffer(entry.Data.data(), static_cast<Int64>(entry.Data.size()));
    stream.SetPosition(0);
    TPicture picture;
    picture.LoadFromStream(&stream);
    colors.Assign(picture.Graphic());
    const bool keyed = colors.Transparent();
    const bool alpha = picture.Graphic()->Transparent() && !keyed;
    const TColor key = colors.TransparentColor();
    colors.SetPixelFormat(pf32bit);
    colors.SetTransparent(false);
    if (alpha) return;
    for (Integer y = 0; y < colors.Height(); ++y) {
        Byte* row = colors.ScanLine(y);
        for (Integer x = 0; x < colors.Width(); ++x) {
            Byte* pixel = row + 4 * x;
            pixel[3] = keyed && static_cast<TColor>(RGB(pixel[2], pixel[1], pixel[0])) == key ? 0 : 255;
        }
    }
}

bool HasAlpha(TBitmap& colors)
{
    for (Integer y = 0; y < colors.Height(); ++y) {
        const Byte* row = colors.ScanLine(y);
        for (Integer x = 0; x < colors.Width(); ++x) {
            if (row[4 * x + 3]) return true;
        }
    }
    return false;
}

// The mask rows, bottom row first; a 32-bit image with an alpha channel may leave them out.
void ReadMask(const TEntryHeader& entry, bool alpha, TBitmap& mask)
{
    const Int64 stride = entry.MaskStride();
    const bool present =
        !entry.Png && entry.MaskOffset() + stride * entry.Height <= static_cast<Int64>(entry.Data.size());
    if (!present && !alpha) Invalid();
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(entry.Width, entry.Height);
    for (Integer i = 0; i < entry.Height; ++i) {
        Byte* row = mask.ScanLine(entry.Height - 1 - i);
        if (present) {
            std::memcpy(row, entry.Data.data() + entry.MaskOffset() + stride * i, static_cast<size_t>(stride));
        } else {
            std::memset(row, 0, static_cast<size_t>(stride));
        }
    }
}

// A copy of the colours with each channel multiplied by alpha, as blending expects them.
std::unique_ptr<TBitmap> Premultiplied(TBitmap& colors)
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(&colors);
    for (Integer y = 0; y < copy->Height(); ++y) {
        Byte* row = copy->ScanLine(y);
        for (Integer x = 0; x < copy->Width(); ++x) {
            Byte* pixel = row + 4 * x;
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<Byte>((pixel[c] * pixel[3] + 127) / 255);
        }
    }
    return copy;
}

}  // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

bool TIcon::Empty() const
{
    return !image_;
}

Integer TIcon::Width() const
{
    return image_ ? image_->Colors.Width() : 0;
}

Integer TIcon::Height() const
{
    return image_ ? image_->Colors.Height() : 0;
}

void TIcon::SetWidth(Integer)
{
    throw EInvalidGraphicOperation(graphicsconsts::SChangeIconSize);
}

void TIcon::SetHeight(Integer)
{
    throw EInvalidGraphicOperation(graphicsconsts::SChangeIconSize);
}

void TIcon::Assign(TPersistent* Source)
{
    if (Source == this) return;
    if (!Source) return Replace(nullptr);
    auto* icon = dynamic_cast<TIcon*>(Source);
    if (!icon) return TGraphic::Assign(Source);
    if (!icon->image_) return Replace(nullptr);
    auto image = std::make_unique<TImage>();
    image->Colors.Assign(&icon->image_->Colors);
    image->Mask.Assign(&icon->image_->Mask);
    image->Alpha = icon->image_->Alpha;
    Replace(std::move(image));
}

void TIcon::LoadFromStream(TStream* Stream)
{
    const std::vector<Byte> file = ReadToEnd(*Stream);
    if (file.empty()) return Replace(nullptr);
    const std::optional<TEntryHeader> entry = ChooseEntry(file);
    if (!entry) Invalid();
    auto image = std::make_unique<TImage>();
    try {
        if (entry->Png) {
            ReadPngColors(*entry, image->Colors);
        } else {
            ReadColors(*entry, image->Colors);
        }
    } catch (const Exception&) {
        Invalid();
    }
    image->Alpha = entry->Png || (entry->BitCount == 32 && HasAlpha(image->Colors));
    ReadMask(*entry, image->Alpha, image->Mask);
    Replace(std::move(image));
}

void TIcon::SaveToStream(TStream* Stream)
{
    if (!image_) return;
    TBitmap& colors = image_->Colors;
    TBitmap& mask = image_->Mask;
    const Integer width = colors.Width();
    const Integer height = colors.Height();
    const Cardinal colorBytes = static_cast<Cardinal>(BytesPerScanLine(width, 32)) * height;
    const Cardinal maskStride = static_cast<Cardinal>(BytesPerScanLine(width, 1));
    const Cardinal imageBytes = InfoHeaderSize + colorBytes + maskStride * height;

    std::vector<Byte> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(static_cast<Byte>(width < 256 ? width : 0));
    out.push_back(static_cast<Byte>(height < 256 ? height : 0));
    out.push_back(0);  // colours in the palette
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, 32);
    Put32(out, imageBytes);
    Put32(out, DirectoryHeaderSize + DirectoryEntrySize);
    Put32(out, InfoHeaderSize);
    Put32(out, static_cast<Cardinal>(width));
    Put32(out, static_cast<Cardinal>(height) * 2);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, BI_RGB);
    Put32(out, colorBytes + maskStride * height);
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution, colours used and important
    for (Integer y = height - 1; y >= 0; --y) {
        const Byte* row = colors.ScanLine(y);
        out.insert(out.end(), row, row + BytesPerScanLine(width, 32));
    }
    for (Integer y = height - 1; y >= 0; --y) {
        const Byte* row = mask.ScanLine(y);
        out.insert(out.end(), row, row + maskStride);
    }
    Stream->WriteBuffer(out.data(), static_cast<Int64>(out.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    if (!image_) return;
    TBitmap& colors = image_->Colors;
    const Integer width = colors.Width();
    const Integer height = colors.Height();
    if (image_->Alpha) {
        const std::unique_ptr<TBitmap> premultiplied = Premultiplied(colors);
        ACanvas->AlphaBlend(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), premultiplied->Canvas(), 0, 0, width,
                            height, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        return;
    }
    // The mask's transparent bits keep the destination (white), the others clear it (black).
    const TColor text = ACanvas->SetTextColor(clBlack);
    const TColor background = ACanvas->SetBkColor(clWhite);
    ACanvas->StretchBlt(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), image_->Mask.Canvas(), 0, 0, width, height,
                        SRCAND);
    ACanvas->StretchBlt(Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), colors.Canvas(), 0, 0, width, height,
                        SRCINVERT);
    ACanvas->SetTextColor(text);
    ACanvas->SetBkColor(background);
}

void TIcon::Replace(std::unique_ptr<TImage> image)
{
    image_ = std::move(image);
    Changed(this);
}
