// The chunk kinds of PNG files other than the image data.
#include "controls/foundation/ZvPNG.h"

#include "platform/graphics/PngWriter.h"
#include "platform/graphics/PictureLimits.h"
#include "platform/rtl/Streams.h"

#include <zlib.h>

#include <cmath>
#include <functional>

namespace {

// Reads four bytes, high byte first: 00 00 01 2C gives 300. The first byte is widened to Cardinal
// before its shift, since a value of 128 or more shifted by 24 would not fit a signed int.
Cardinal BigEndian(const Byte* p)
{
    return (Cardinal{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Appends the low bytes of v, high byte first: 300 with bytes = 2 shifts by 8 and then 0 and adds
// 01 2C. Higher bits that do not fit are dropped.
void PutBigEndian(std::vector<Byte>& out, Cardinal v, int bytes = 4)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<Byte>(v >> shift));
}

// The pairs of colour type and depth that PrepareImage accepts; an unknown colour type fails here
// too, so later code need not test for it.
bool ValidDepth(Byte colorType, Byte depth)
{
    switch (colorType) {
    case COLOR_GRAYSCALE: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case COLOR_PALETTE: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case COLOR_RGB:
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return depth == 8 || depth == 16;
    default: return false;
    }
}

// The bitmap has fewer formats than the file: depth 2 is held in 4 bits per pixel, and 16-bit grey
// samples in 8. Alpha is not part of the format; it lives in the separate plane.
TPixelFormat FormatOf(Byte colorType, Byte depth)
{
    if (colorType == COLOR_RGB || colorType == COLOR_RGBALPHA) return pf24bit;
    if (colorType == COLOR_GRAYSCALEALPHA || depth >= 8) return pf8bit;
    return depth == 1 ? pf1bit : pf4bit;
}

// The palette of an indexed format, filled up with black to its full size.
std::vector<TColor> FullPalette(std::vector<TColor> colors, TPixelFormat format)
{
    // The resize also cuts a list that is too long. Three colours for a 4-bit image get 13 black
    // entries, so that a pixel index past the file's palette still finds a colour.
    const size_t size = format == pf1bit ? 2 : format == pf4bit ? 16 : 256;
    colors.resize(size, clBlack);
    return colors;
}

// Gives an empty string when zlib fails. compressBound is the worst-case size, so the buffer
// cannot be too small; compress2 then sets size to the length really used, and the string is cut
// to it.
AnsiString Deflate(const AnsiString& text, int level)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    AnsiString out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), std::clamp(level, 0, 9)) != Z_OK)
        return AnsiString();
    out.resize(size);
    return out;
}

// Inflates at most a few megabytes of text; false when the data is not a complete zlib stream.
bool Inflate(const Byte* data, size_t size, AnsiString& text)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Byte*>(data);
    z.avail_in = static_cast<uInt>(size);
    text.clear();
    char buffer[4096];
    int rc = Z_OK;
    // The limit of 16 MiB is tested before each step of at most 4096 bytes. A stream that reaches
    // it unfinished leaves rc at Z_OK and so counts as a failure, though text already holds the
    // part inflated so far.
    while (rc == Z_OK && text.size() < (16u << 20)) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        text.append(buffer, sizeof buffer - z.avail_out);
        // Input used up with room left in the buffer means the data stops short; no further call
        // could produce more.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

using TChunkFactory = std::function<std::unique_ptr<TZvPNGChunk>(TZvPNGObject*)>;

// Gives the factories of different chunk classes one common type, so that they can share the
// registry table.
template <class C>
TChunkFactory Factory()
{
    return [](TZvPNGObject* owner) { return std::make_unique<C>(owner); };
}

}  // namespace

// Makes the chunk object only; its data comes from a later LoadFromStream. The caller owns the
// result, while the chunk keeps a plain pointer to Owner, which must outlive it.
std::unique_ptr<TZvPNGChunk> CreateZvPNGChunk(const AnsiString& Name, TZvPNGObject* Owner)
{
    static const std::pair<const char*, TChunkFactory> registry[] = {
        {"IEND", Factory<TZvPNGChunkIEND>()}, {"IHDR", Factory<TZvPNGChunkIHDR>()},
        {"IDAT", Factory<TZvPNGChunkIDAT>()}, {"PLTE", Factory<TZvPNGChunkPLTE>()},
        {"gAMA", Factory<TZvPNGChunkgAMA>()}, {"tRNS", Factory<TZvPNGChunktRNS>()},
        {"pHYs", Factory<TZvPNGChunkpHYs>()}, {"tIME", Factory<TZvPNGChunktIME>()},
        {"tEXt", Factory<TZvPNGChunkTEXT>()}, {"zTXt", Factory<TZvPNGChunkzTXT>()},
    };
    std::unique_ptr<TZvPNGChunk> chunk;
    for (const auto& [name, make] : registry)
        if (Name == name) chunk = make(Owner);
    // The plain class keeps name and bytes as read, which is what carries unknown kinds through to
    // a save.
    if (!chunk) chunk = std::make_unique<TZvPNGChunk>(Owner);
    chunk->SetName(Name);
    return chunk;
}

// ---- TZvPNGChunk ----

void TZvPNGChunk::ReadData(TStream* Stream, Integer Size)
{
    // Size comes from the file, so it is held against what is left in the stream before memory is
    // taken for it. The four bytes of the check sum are not in this test; the read below catches
    // their absence.
    if (Size < 0 || Size > Stream->Size() - Stream->Position()) throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
    data_.resize(static_cast<size_t>(Size));
    Byte crc[4];
    if (Stream->Read(data_.data(), Size) != Size || Stream->Read(crc, 4) != 4)
        throw EZvPNGUnexpectedEnd(zvpngtexts::SUnexpectedEnd);
}

// Writes name_ and data_ as they stand. Kinds with decoded fields must therefore rebuild their
// data before calling this.
void TZvPNGChunk::WriteData(TStream* Stream)
{
    WritePngChunk(*Stream, name_.c_str(), data_.data(), data_.size());
}

// The overrides call this first and then decode Data(). A short stream raises an exception and
// does not return false.
bool TZvPNGChunk::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    name_ = ChunkName;
    ReadData(Stream, Size);
    return true;
}

bool TZvPNGChunk::SaveToStream(TStream* Stream)
{
    WriteData(Stream);
    return true;
}

void TZvPNGChunk::Assign(TZvPNGChunk* Source)
{
    // The exact class is compared, not just a common base, so an override may cast Source to its
    // own type after this call.
    if (Source->ClassType() != ClassType()) throw EZvPNGError(zvpngtexts::SCannotAssign);
    name_ = Source->name_;
    data_ = Source->data_;
}

// ---- IHDR ----

bool TZvPNGChunkIHDR::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    const std::vector<Byte>& d = Data();
    // Two 4-byte sizes and five single bytes make 13; bytes beyond them are ignored.
    if (d.size() < 13) throw EZvPNGInvalidIHDR(zvpngtexts::SInvalidIHDR);
    Width = BigEndian(d.data());
    Height = BigEndian(d.data() + 4);
    BitDepth = d[8];
    ColorType = d[9];
    CompressionMethod = d[10];
    FilterMethod = d[11];
    InterlaceMethod = d[12];
    // The product is taken in 64 bits because 65535 x 65535 is too large for a signed 32-bit
    // integer. Zero sizes pass here and are refused by PrepareImage.
    if (Width > 65535 || Height > 65535 || Int64{Width} * Height > MaxPicturePixels)
        throw EZvPNGSizeExceeds(zvpngtexts::SSizeExceeds);
    if (CompressionMethod != 0) throw EZvPNGUnknownCompression(zvpngtexts::SUnknownCompression);
    if (InterlaceMethod > 1) throw EZvPNGUnknownInterlace(zvpngtexts::SUnknownInterlace);
    // The owner's copy is the one SaveToStream writes, so it has to follow the loaded header.
    Owner()->InterlaceMethod = InterlaceMethod;
    PrepareImage();
    return true;
}

// Builds the memory from Width, Height, BitDepth and ColorType, which must be set first. It throws
// away the previous palette and alpha plane, so it belongs before any palette or pixel data is
// loaded. A 20000 x 20000 image with colour and alpha needs 1.2 + 0.4 billion bytes and fails the
// limit of 1,073,741,824.
void TZvPNGChunkIHDR::PrepareImage()
{
    if (Width == 0 || Height == 0 || !ValidDepth(ColorType, BitDepth) || FilterMethod != 0)
        throw EZvPNGInvalidIHDR(zvpngtexts::SInvalidIHDR);
    const bool alpha = ColorType == COLOR_GRAYSCALEALPHA || ColorType == COLOR_RGBALPHA;
    const TPixelFormat format = FormatOf(ColorType, BitDepth);
    // Pixels and alpha plane within 1 GiB.
    if (UInt64{Width} * Height * (format == pf24bit ? 3 : 1) + (alpha ? UInt64{Width} * Height : 0) > (1u << 30))
        throw EZvPNGOutMemory(zvpngtexts::SOutMemory);
    // A bitmap that cannot be made is reported as a PNG error, so callers meet the same exception
    // as for the size limit above.
    try {
        Image.SetPixelFormat(format);
        Image.SetSize(static_cast<Integer>(Width), static_cast<Integer>(Height));
    } catch (const EInvalidGraphicOperation&) {
        throw EZvPNGOutMemory(zvpngtexts::SOutMemory);
    }
    // A default palette stands in until a PLTE chunk replaces it.
    if (ColorType == COLOR_PALETTE) {
        Image.SetPalette(FullPalette(DefaultPalette(format), format));
    } else if (format != pf24bit) {
        MakeGreyRamp();
    }
    // The plane is empty for images without an alpha channel; otherwise it starts at 0, fully
    // transparent.
    Alpha.assign(alpha ? static_cast<size_t>(Width) * Height : 0, 0);
}

void TZvPNGChunkIHDR::MakeGreyRamp()
{
    // The grey levels are spread evenly over 0 to 255: depth 4 gives 16 entries in steps of 17, so
    // entry 5 is 85, and depth 2 gives 0, 85, 170 and 255. These then pass through GammaTable as
    // it is now; a later change of the table needs another call.
    const Integer entries = ColorType == COLOR_GRAYSCALEALPHA || BitDepth >= 8 ? 256 : 1 << BitDepth;
    std::vector<TColor> palette;
    for (Integer n = 0; n < entries; ++n) {
        const Byte g = Owner()->GammaTable[static_cast<size_t>(n * 255 / (entries - 1))];
        palette.push_back(static_cast<TColor>(RGB(g, g, g)));
    }
    Image.SetPalette(FullPalette(palette, Image.PixelFormat()));
}

bool TZvPNGChunkIHDR::SaveToStream(TStream* Stream)
{
    std::vector<Byte>& d = Data();
    d.clear();
    PutBigEndian(d, Width);
    PutBigEndian(d, Height);
    // Depth 2 goes out as 4 because FormatOf holds such images in a 4-bit bitmap.
    d.push_back(BitDepth == 2 ? 4 : BitDepth);
    d.push_back(ColorType);
    d.push_back(CompressionMethod);
    d.push_back(FilterMethod);
    d.push_back(Owner()->InterlaceMethod);
    WriteData(Stream);
    return true;
}

void TZvPNGChunkIHDR::Assign(TZvPNGChunk* Source)
{
    // Goes first, since its class check is what makes the cast below valid.
    TZvPNGChunk::Assign(Source);
    auto* s = static_cast<TZvPNGChunkIHDR*>(Source);
    Width = s->Width;
    Height = s->Height;
    BitDepth = s->BitDepth;
    ColorType = s->ColorType;
    CompressionMethod = s->CompressionMethod;
    FilterMethod = s->FilterMethod;
    InterlaceMethod = s->InterlaceMethod;
    Image.Assign(&s->Image);
    Alpha = s->Alpha;
}

// ---- PLTE ----

bool TZvPNGChunkPLTE::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    // A palette is whole RGB triples, 256 at most. An empty chunk passes and leaves Count at 0.
    if (Size % 3 != 0 || Size / 3 > 256) throw EZvPNGInvalidPalette(zvpngtexts::SInvalidPalette);
    Count = Size / 3;
    TZvPNGChunkIHDR* header = Owner()->Header();
    // Count is set by now, but the image's palette stays untouched.
    if (!header || header->ColorType != COLOR_PALETTE) return true;  // a suggestion for truecolour images
    const auto& gamma = Owner()->GammaTable;
    std::vector<TColor> colors;
    for (Integer i = 0; i < Count; ++i) {
        const Byte* rgb = Data().data() + i * 3;
        colors.push_back(static_cast<TColor>(RGB(gamma[rgb[0]], gamma[rgb[1]], gamma[rgb[2]])));
    }
    header->Image.SetPalette(FullPalette(colors, header->Image.PixelFormat()));
    return true;
}

// For indexed images the bytes are rebuilt from the bitmap's palette, with InverseGamma undoing
// the correction made on loading. For other images the data goes out as it was read.
bool TZvPNGChunkPLTE::SaveToStream(TStream* Stream)
{
    TZvPNGChunkIHDR* header = Owner()->Header();
    if (header && header->ColorType == COLOR_PALETTE) {
        // A count of 0 stands for the full palette of the depth: 16 entries for depth 4.
        if (Count == 0) Count = 1 << std::min<Byte>(header->BitDepth, 8);
        std::vector<Byte>& d = Data();
        d.clear();
        const auto& inverse = Owner()->InverseGamma;
        for (Integer i = 0; i < Count; ++i) {
            const TColor c = Item(i);
            d.push_back(inverse[GetRValue(c)]);
            d.push_back(inverse[GetGValue(c)]);
            d.push_back(inverse[GetBValue(c)]);
        }
    }
    WriteData(Stream);
    return true;
}

TColor TZvPNGChunkPLTE::Item(Integer Index) const
{
    TZvPNGChunkIHDR* header = Owner()->Header();
    // Count alone is no sufficient bound, as the bitmap's palette can be shorter than the chunk: a
    // 1-bit image keeps two entries.
    if (Index < 0 || Index >= Count || !header || Index >= static_cast<Integer>(header->Image.Palette().size()))
        throw EZvPNGError(zvpngtexts::SNoSuchPaletteEntry);
    return header->Image.Palette()[static_cast<size_t>(Index)];
}

// ---- tRNS ----

bool TZvPNGChunktRNS::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    // PaletteAlpha has 256 places, so this test must come before the copy.
    if (Size > 256) throw EZvPNGInvalidPalette(zvpngtexts::SInvalidPalette);
    // Entries beyond a short chunk stay opaque: three bytes set entries 0 to 2, and 3 to 255 keep
    // 255.
    PaletteAlpha.fill(255);
    TZvPNGChunkIHDR* header = Owner()->Header();
    if (header && header->ColorType == COLOR_PALETTE) std::copy(Data().begin(), Data().end(), PaletteAlpha.begin());
    return true;
}

// Writes the raw bytes, which SetTransparentColor keeps in step with PaletteAlpha; a change made
// to PaletteAlpha alone does not reach the stream.
bool TZvPNGChunktRNS::SaveToStream(TStream* Stream)
{
    WriteData(Stream);
    return true;
}

// Gives the colour as the bitmap shows it, after gamma. The result 0 is also black, so it does not
// by itself tell that there is no transparent colour.
TColor TZvPNGChunktRNS::TransparentColor() const
{
    TZvPNGChunkIHDR* header = Owner()->Header();
    const std::vector<Byte>& d = const_cast<TZvPNGChunktRNS*>(this)->Data();
    if (!header) return 0;
    const auto& gamma = Owner()->GammaTable;
    switch (header->ColorType) {
    case COLOR_GRAYSCALE: {
        if (d.size() < 2) return 0;
        const Integer value = (d[0] << 8) | d[1];
        // 16-bit grey is held in 8 bits, so the high byte is the palette index: 0x80FF gives 128.
        // Lower depths use the value itself.
        const size_t index = static_cast<size_t>(header->BitDepth == 16 ? value >> 8 : value);
        const auto& palette = header->Image.Palette();
        return index < palette.size() ? palette[index] : 0;
    }
    case COLOR_RGB:
        if (d.size() < 6) return 0;
        return static_cast<TColor>(RGB(gamma[d[1]], gamma[d[3]], gamma[d[5]]));
    case COLOR_PALETTE:
        // The first fully transparent entry is taken; partly transparent ones do not count.
        for (size_t i = 0; i < d.size() && i < header->Image.Palette().size(); ++i)
            if (d[i] == 0) return header->Image.Palette()[i];
        return 0;
    default:
        return 0;
    }
}

void TZvPNGChunktRNS::SetTransparentColor(TColor Value)
{
    TZvPNGChunkIHDR* header = Owner()->Header();
    if (!header) throw EZvPNGHeaderNotPresent(zvpngtexts::SHeaderNotPresent);
    // Palette entries are plain RGB values, so a system colour has to be resolved before the
    // comparison below.
    const TColor rgb = ColorToRGB(Value);
    std::vector<Byte>& d = Data();
    d.clear();
    PaletteAlpha.fill(255);
    switch (header->ColorType) {
    case COLOR_GRAYSCALE:
        PutBigEndian(d, GetRValue(rgb), 2);
        break;
    case COLOR_RGB:
        PutBigEndian(d, GetRValue(rgb), 2);
        PutBigEndian(d, GetGValue(rgb), 2);
        PutBigEndian(d, GetBValue(rgb), 2);
        break;
    case COLOR_PALETTE: {
        const auto& palette = header->Image.Palette();
        // Stops at the first match, as entries past the end of the chunk count as opaque: a match
        // at index 2 gives the bytes 255, 255, 0. Without a match every entry is written as 255.
        for (size_t i = 0; i < palette.size(); ++i) {
            if (palette[i] == rgb) {
                d.push_back(0);
                PaletteAlpha[i] = 0;
                break;
            }
            d.push_back(255);
        }
        break;
    }
    default:
        break;
    }
}

// ---- gAMA ----

TZvPNGChunkgAMA::TZvPNGChunkgAMA(TZvPNGObject* Owner) : TZvPNGChunk(Owner)
{
    // Gives Gamma four bytes to read before a load. The owner's tables are not touched until
    // LoadFromStream.
    Data() = {0, 0, 0, 1};
}

Cardinal TZvPNGChunkgAMA::Gamma() const
{
    const std::vector<Byte>& d = const_cast<TZvPNGChunkgAMA*>(this)->Data();
    // Less than four bytes gives 0, which LoadFromStream takes as no gamma; that also keeps a zero
    // out of its division.
    return d.size() >= 4 ? BigEndian(d.data()) : 0;
}

bool TZvPNGChunkgAMA::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    const Cardinal g = Gamma();
    if (g == 0) return true;
    auto& table = Owner()->GammaTable;
    auto& inverse = Owner()->InverseGamma;
    for (int i = 0; i < 256; ++i) {
        // A gamma of 45455 makes the exponent about 1 and the table leaves values as they are.
        // With 100000 the exponent is about 0.45 and 1 becomes 21.
        const double v = 255.0 * std::pow(i / 255.0, 1.0 / (g / 100000.0 * 2.2));
        table[static_cast<size_t>(i)] = static_cast<Byte>(std::clamp(std::lround(v), 0L, 255L));
        // Where several inputs share one output the highest wins. Outputs that no input reaches,
        // such as 1 to 20 for a gamma of 100000, keep their former inverse entry.
        inverse[table[static_cast<size_t>(i)]] = static_cast<Byte>(i);
    }
    return true;
}

// ---- pHYs and tIME ----

bool TZvPNGChunkpHYs::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    // A chunk of another length is no error: the fields stay as they were and the raw bytes are
    // kept for saving.
    if (Size != 9) return true;
    PPUnitX = BigEndian(Data().data());
    PPUnitY = BigEndian(Data().data() + 4);
    UnitType = Data()[8];
    return true;
}

bool TZvPNGChunkpHYs::SaveToStream(TStream* Stream)
{
    // Nine bytes were decoded on loading and none means a chunk made in memory, so both are
    // rebuilt from the fields. Any other length is written back as read.
    if (Data().size() == 9 || Data().empty()) {
        Data().clear();
        PutBigEndian(Data(), PPUnitX);
        PutBigEndian(Data(), PPUnitY);
        Data().push_back(UnitType);
    }
    WriteData(Stream);
    return true;
}

bool TZvPNGChunktIME::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    // Handled as in pHYs: other lengths keep their bytes and leave the fields alone.
    if (Size != 7) return true;
    const Byte* d = Data().data();
    Year = static_cast<Word>((d[0] << 8) | d[1]);
    Month = d[2];
    Day = d[3];
    Hour = d[4];
    Minute = d[5];
    Second = d[6];
    return true;
}

bool TZvPNGChunktIME::SaveToStream(TStream* Stream)
{
    if (Data().size() == 7 || Data().empty()) {
        Data().clear();
        PutBigEndian(Data(), Year, 2);
        // The order must match the offsets 2 to 6 read by LoadFromStream.
        for (Byte b : {Month, Day, Hour, Minute, Second}) Data().push_back(b);
    }
    WriteData(Stream);
    return true;
}

// ---- tEXt and zTXt ----

bool TZvPNGChunkTEXT::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    const AnsiString all(Data().begin(), Data().end());
    // The first zero byte ends the keyword; later ones stay in Text. Without any zero the whole
    // chunk becomes the keyword and Text is empty.
    const size_t zero = all.find('\0');
    Keyword = all.substr(0, zero);
    Text = zero == AnsiString::npos ? AnsiString() : all.substr(zero + 1);
    return true;
}

bool TZvPNGChunkTEXT::SaveToStream(TStream* Stream)
{
    // The separator is built by count, since a "\0" literal would end at once and add nothing.
    const AnsiString all = Keyword + AnsiString(1, '\0') + Text;
    Data().assign(all.begin(), all.end());
    WriteData(Stream);
    return true;
}

bool TZvPNGChunkzTXT::LoadFromStream(TStream* Stream, const AnsiString& ChunkName, Integer Size)
{
    TZvPNGChunk::LoadFromStream(Stream, ChunkName, Size);
    const std::vector<Byte>& d = Data();
    size_t zero = 0;
    while (zero < d.size() && d[zero] != 0) ++zero;
    Keyword.assign(d.begin(), d.begin() + static_cast<ptrdiff_t>(zero));
    Text.clear();
    // Skips the zero and the compression method byte, which is not examined. Text that is cut
    // short or damaged ends up empty without failing the load, and the keyword is kept.
    if (zero + 2 <= d.size() && !Inflate(d.data() + zero + 2, d.size() - zero - 2, Text)) Text.clear();
    return true;
}

bool TZvPNGChunkzTXT::SaveToStream(TStream* Stream)
{
    // The explicit length 2 keeps both zero bytes, the separator and the method. An empty Text is
    // stored as a single space and so reads back as one.
    const AnsiString all = Keyword + AnsiString("\0\0", 2) + Deflate(Text.empty() ? " " : Text, Owner()->CompressionLevel);
    Data().assign(all.begin(), all.end());
    WriteData(Stream);
    return true;
}
