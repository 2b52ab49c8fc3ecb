#pragma once
// Writes images in the PNG format: 8 bits per channel, colour (24 bits) or colour with alpha (32 bits),
// one deflated image without interlacing and without other chunks.

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

class TStream;
struct z_stream_s;

// Pixels in the bitmap layout: bytes blue, green, red and, with 4 bytes per pixel, alpha or unused;
// row 0 at the top.
struct TPngPixels {
    const Byte* Bits = nullptr;
    Integer Width = 0;
    Integer Height = 0;
    Integer Stride = 0;         // bytes from one row to the next
    Integer BytesPerPixel = 4;  // 3 or 4
};

// Writes a complete PNG file at the stream's position. Alpha writes the fourth byte as alpha (4 bytes
// per pixel only); otherwise the file has no alpha channel. Raises EInvalidGraphicOperation for an
// empty image or a layout that does not describe the pixels, and the stream's errors.
void WritePng(TStream& Stream, const TPngPixels& Pixels, bool Alpha);
// One chunk: length, type, data and the check sum over type and data.
void WritePngChunk(TStream& Stream, const char* Type, const Byte* Data, size_t Size);

// Deflates the rows of an image (each with its filter byte) and writes them as IDAT chunks of at most
// ChunkSize bytes. Raises std::bad_alloc when the compressor cannot start, and the stream's errors.
class TPngDataWriter {
public:
    // Level is zlib's: 0 to 9, or -1 for its default.
    explicit TPngDataWriter(TStream& Stream, int Level = -1, size_t ChunkSize = 64 * 1024);
    ~TPngDataWriter();
    TPngDataWriter(const TPngDataWriter&) = delete;
    TPngDataWriter& operator=(const TPngDataWriter&) = delete;

    void Write(const Byte* Data, size_t Size);
    // Writes what the compressor still holds; call once, after the last row.
    void Finish();

private:
    struct TEnd {
        void operator()(z_stream_s* Z) const;
    };
    void Deflate(const Byte* Data, size_t Size, int Flush);
    void WriteOutput();
    void ResetOutput();

    TStream& stream_;
    std::vector<Byte> buffer_;
    std::unique_ptr<z_stream_s, TEnd> z_;
};

// The same into a new file.
void SavePngToFile(const AnsiString& FileName, const TPngPixels& Pixels, bool Alpha);
