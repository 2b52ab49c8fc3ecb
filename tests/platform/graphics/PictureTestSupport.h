#pragma once
// Helpers of the picture tests: bytes to and from streams, a test pattern, and ICO files built in memory.

#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <functional>
#include <memory>
#include <vector>

inline std::vector<Byte> StreamBytes(TMemoryStream& stream)
{
    const Byte* memory = static_cast<const Byte*>(stream.Memory());
    return {memory, memory + stream.Size()};
}

inline std::unique_ptr<TMemoryStream> StreamOf(const std::vector<Byte>& bytes)
{
    auto stream = std::make_unique<TMemoryStream>();
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

// Binary data as a form description writes it.
inline AnsiString HexData(const std::vector<Byte>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    AnsiString text = "{";
    for (const Byte b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text + "}";
}

// Reads into Form ("form.txt") a description with one component: "object Name: TClass", the property
// lines, "end".
inline void ReadComponent(TComponent& form, const AnsiString& header, const std::vector<AnsiString>& lines)
{
    AnsiString text = "object Form: TComponent\n  " + header + "\n";
    for (const AnsiString& line : lines) text += "    " + line + "\n";
    ReadFormDescription(&form, text + "  end\nend\n", "form.txt");
}

// What a graphic writes to a stream.
template <class G>
std::vector<Byte> SavedBytes(G& graphic)
{
    TMemoryStream stream;
    graphic.SaveToStream(&stream);
    return StreamBytes(stream);
}

// Blocks of 16 x 16 pixels in six flat colours, two rows of three.
inline constexpr TColor PatternColors[6] = {clRed, clLime, clBlue, clWhite, clBlack, static_cast<TColor>(0x3080C0)};

inline std::unique_ptr<TBitmap> MakePattern()
{
    auto bitmap = MakeBitmap(48, 32);
    for (int i = 0; i < 6; ++i) {
        bitmap->Canvas()->Brush()->SetColor(PatternColors[i]);
        bitmap->Canvas()->FillRect(Bounds(i % 3 * 16, i / 3 * 16, 16, 16));
    }
    return bitmap;
}

// The largest difference of one colour channel.
inline int ChannelDistance(TColor a, TColor b)
{
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// One image of an ICO file. Pixel gives the colour of (x, y), counted from the top: a palette index for 1,
// 4 and 8 bits per pixel, 0xAARRGGBB for 32. Transparent gives the mask bit.
struct TIcoImage {
    Integer Width = 16;
    Integer Height = 16;
    int BitCount = 8;
    std::vector<TColor> Palette;  // 0x00BBGGRR
    std::function<Cardinal(Integer x, Integer y)> Pixel;
    std::function<bool(Integer x, Integer y)> Transparent = [](Integer, Integer) { return false; };
    bool WithMask = true;
};

inline void PutLittle(std::vector<Byte>& out, Cardinal value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Byte>(value >> (8 * i)));
}

inline std::vector<Byte> IcoEntryData(const TIcoImage& image)
{
    std::vector<Byte> data;
    PutLittle(data, 40, 4);
    PutLittle(data, static_cast<Cardinal>(image.Width), 4);
    PutLittle(data, static_cast<Cardinal>(image.Height * 2), 4);
    PutLittle(data, 1, 2);
    PutLittle(data, static_cast<Cardinal>(image.BitCount), 2);
    for (int i = 0; i < 6; ++i) PutLittle(data, 0, 4);
    for (const TColor color : image.Palette) {
        data.push_back(GetBValue(color));
        data.push_back(GetGValue(color));
        data.push_back(GetRValue(color));
        data.push_back(0);
    }
    // Rows from the bottom, padded to 4 bytes, leftmost pixel in the high bits.
    auto rows = [&](int bits, const std::function<Cardinal(Integer, Integer)>& value) {
        for (Integer y = image.Height - 1; y >= 0; --y) {
            std::vector<Byte> line(static_cast<size_t>(BytesPerScanLine(image.Width, bits)));
            for (Integer x = 0; x < image.Width; ++x) {
                const Cardinal v = value(x, y);
                if (bits == 32) {
                    for (int c = 0; c < 4; ++c) line[4 * x + c] = static_cast<Byte>(v >> (8 * c));
                } else {
                    const int bit = x * bits;
                    line[bit / 8] |= static_cast<Byte>(v << (8 - bits - bit % 8));
                }
            }
            data.insert(data.end(), line.begin(), line.end());
        }
    };
    rows(image.BitCount, image.Pixel);
    if (image.WithMask) rows(1, [&](Integer x, Integer y) { return image.Transparent(x, y) ? 1u : 0u; });
    return data;
}

// A whole file; entries may be raw data (for a PNG entry or a damaged one).
inline std::vector<Byte> IcoFile(const std::vector<std::vector<Byte>>& entries, const std::vector<TIcoImage>& sizes)
{
    std::vector<Byte> file;
    PutLittle(file, 0, 2);
    PutLittle(file, 1, 2);
    PutLittle(file, static_cast<Cardinal>(entries.size()), 2);
    Cardinal offset = static_cast<Cardinal>(6 + 16 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        file.push_back(static_cast<Byte>(sizes[i].Width));
        file.push_back(static_cast<Byte>(sizes[i].Height));
        PutLittle(file, 0, 2);
        PutLittle(file, 1, 2);
        PutLittle(file, static_cast<Cardinal>(sizes[i].BitCount), 2);
        PutLittle(file, static_cast<Cardinal>(entries[i].size()), 4);
        PutLittle(file, offset, 4);
        offset += static_cast<Cardinal>(entries[i].size());
    }
    for (const auto& entry : entries) file.insert(file.end(), entry.begin(), entry.end());
    return file;
}

inline std::vector<Byte> IcoFile(const std::vector<TIcoImage>& images)
{
    std::vector<std::vector<Byte>> entries;
    for (const TIcoImage& image : images) entries.push_back(IcoEntryData(image));
    return IcoFile(entries, images);
}
