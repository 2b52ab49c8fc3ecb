/*
 * Turns a block of pixels in memory into a complete PNG. WritePng checks the layout, writes the
 * signature and the IHDR chunk, then passes the rows one by one through EncodeRow and on to
 * TPngDataWriter, which compresses them and writes an IDAT chunk whenever its output buffer fills.
 * Finish has to run before IEND, because it drains the compressor; the destructor frees the
 * compressor but writes nothing. Header, data and end all go through WritePngChunk, which adds
 * length and check sum.
 */
#include "platform/graphics/PngWriter.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <zlib.h>

#include <array>
#include <new>
#include <vector>

namespace {

constexpr std::array<Byte, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr Byte ColorTypeRgb = 2;
constexpr Byte ColorTypeRgba = 6;
constexpr Byte FilterNone = 0;

void PutBigEndian(std::vector<Byte>& Out, uint32_t Value)
{
    // The cast keeps the low byte of each shifted value, so 0x01020304 is stored as 1, 2, 3, 4.
    for (int shift = 24; shift >= 0; shift -= 8) Out.push_back(static_cast<Byte>(Value >> shift));
}

}  // namespace

void WritePngChunk(TStream& Stream, const char* Type, const Byte* Data, size_t Size)
{
    std::vector<Byte> chunk;
    // The 12 extra bytes are length, type and check sum, 4 each. The length field counts the data
    // alone.
    chunk.reserve(Size + 12);
    PutBigEndian(chunk, static_cast<uint32_t>(Size));
    chunk.insert(chunk.end(), Type, Type + 4);
    chunk.insert(chunk.end(), Data, Data + Size);
    // The check sum covers the type and the data.
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(Size + 4));
    PutBigEndian(chunk, static_cast<uint32_t>(crc));
    Stream.WriteBuffer(chunk.data(), static_cast<Int64>(chunk.size()));
}

namespace {

// Guards the unchecked reads of EncodeRow. Three-byte pixels with Alpha are refused because
// Source[3] would belong to the next pixel, and the Int64 product cannot overflow. A width of 10
// at 3 bytes needs a stride of at least 30, which also rules out negative strides.
void CheckLayout(const TPngPixels& Pixels, bool Alpha)
{
    const bool sized = Pixels.Width > 0 && Pixels.Height > 0 && Pixels.Bits;
    const bool depth = Pixels.BytesPerPixel == 4 || (Pixels.BytesPerPixel == 3 && !Alpha);
    const bool stride = sized && depth && Pixels.Stride >= Pixels.Width * static_cast<Int64>(Pixels.BytesPerPixel);
    if (!stride) throw EInvalidGraphicOperation("Cannot write an empty or malformed image as PNG");
}

std::vector<Byte> Header(const TPngPixels& Pixels, bool Alpha)
{
    std::vector<Byte> header;
    PutBigEndian(header, static_cast<uint32_t>(Pixels.Width));
    PutBigEndian(header, static_cast<uint32_t>(Pixels.Height));
    header.push_back(8);  // bits per channel
    header.push_back(Alpha ? ColorTypeRgba : ColorTypeRgb);
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering
    header.push_back(0);  // no interlacing
    return header;
}

// One row as the file stores it: the filter byte, then R, G, B[, A] per pixel.
void EncodeRow(const Byte* Source, const TPngPixels& Pixels, bool Alpha, std::vector<Byte>& Row)
{
    Byte* out = Row.data();
    *out++ = FilterNone;
    // Stepping by BytesPerPixel, not by the channels written, skips the unused fourth byte when a
    // 32-bit image is saved without alpha.
    for (Integer x = 0; x < Pixels.Width; ++x, Source += Pixels.BytesPerPixel) {
        *out++ = Source[2];
        *out++ = Source[1];
        *out++ = Source[0];
        if (Alpha) *out++ = Source[3];
    }
}

}  // namespace

TPngDataWriter::TPngDataWriter(TStream& Stream, int Level, size_t ChunkSize)
    : stream_(Stream), buffer_(ChunkSize), z_(new z_stream{})
{
    if (deflateInit(z_.get(), Level) != Z_OK) {
        // Released first, so that TEnd does not call deflateEnd on a stream that never started.
        delete z_.release();  // nothing to end
        throw std::bad_alloc();
    }
    ResetOutput();
}

TPngDataWriter::~TPngDataWriter() = default;

void TPngDataWriter::TEnd::operator()(z_stream_s* Z) const
{
    deflateEnd(Z);
    delete Z;
}

void TPngDataWriter::Write(const Byte* Data, size_t Size)
{
    Deflate(Data, Size, Z_NO_FLUSH);
}

void TPngDataWriter::Finish()
{
    Deflate(nullptr, 0, Z_FINISH);
    WriteOutput();
}

void TPngDataWriter::Deflate(const Byte* Data, size_t Size, int Flush)
{
    z_->next_in = const_cast<Byte*>(Data);
    z_->avail_in = static_cast<uInt>(Size);
    for (;;) {
        const int result = deflate(z_.get(), Flush);
        // Z_BUF_ERROR is let through: it comes up when the previous pass filled the buffer exactly
        // and nothing was left over, and the loop then ends normally.
        if (result == Z_STREAM_ERROR) throw EInvalidGraphicOperation("PNG compression failed");
        const bool full = z_->avail_out == 0;
        if (full) WriteOutput();
        // Consumed input ends a normal write, so Data need not outlive the call; finishing goes on
        // until zlib reports the end of the stream.
        const bool done = Flush == Z_FINISH ? result == Z_STREAM_END : z_->avail_in == 0;
        // A full buffer may leave output behind in the compressor.
        if (done && !full) return;
    }
}

void TPngDataWriter::WriteOutput()
{
    const size_t used = buffer_.size() - z_->avail_out;
    // Nothing pending means no chunk, so no empty IDAT is written.
    if (used > 0) WritePngChunk(stream_, "IDAT", buffer_.data(), used);
    ResetOutput();
}

void TPngDataWriter::ResetOutput()
{
    z_->next_out = buffer_.data();
    z_->avail_out = static_cast<uInt>(buffer_.size());
}

void WritePng(TStream& Stream, const TPngPixels& Pixels, bool Alpha)
{
    // Checked before the signature, so a rejected image leaves the stream untouched.
    CheckLayout(Pixels, Alpha);
    Stream.WriteBuffer(Signature.data(), Signature.size());
    const std::vector<Byte> header = Header(Pixels, Alpha);
    WritePngChunk(Stream, "IHDR", header.data(), header.size());

    TPngDataWriter data(Stream);
    // One filter byte plus the channels: a width of 10 takes 31 bytes, or 41 with alpha.
    std::vector<Byte> row(1 + static_cast<size_t>(Pixels.Width) * (Alpha ? 4 : 3));
    for (Integer y = 0; y < Pixels.Height; ++y) {
        EncodeRow(Pixels.Bits + static_cast<ptrdiff_t>(y) * Pixels.Stride, Pixels, Alpha, row);
        data.Write(row.data(), row.size());
    }
    data.Finish();
    WritePngChunk(Stream, "IEND", nullptr, 0);
}

void SavePngToFile(const AnsiString& FileName, const TPngPixels& Pixels, bool Alpha)
{
    // WritePng checks again, but here a bad image is refused before SaveWholeFile is called.
    CheckLayout(Pixels, Alpha);
    SaveWholeFile(FileName, [&](TStream* Stream) { WritePng(*Stream, Pixels, Alpha); });
}
