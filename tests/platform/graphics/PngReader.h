#pragma once
// A small PNG reader for tests: it checks the signature and every chunk's check sum, inflates the image
// data and undoes the row filters (only "none" is expected).

#include "platform/rtl/Types.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// What a reader finds in a PNG file: the chunks in order (with their check sums verified), the header and
// the raw pixels after undoing the row filters (only "none" is expected).
struct TDecodedPng {
    std::vector<std::string> Chunks;
    std::vector<size_t> ChunkSizes;
    uint32_t Width = 0;
    uint32_t Height = 0;
    int BitDepth = 0;
    int ColorType = 0;
    int Interlace = 0;
    std::vector<Byte> Pixels;  // R, G, B[, A]

    // 0xRRGGBB at x, y.
    Cardinal Rgb(uint32_t x, uint32_t y) const
    {
        const size_t channels = ColorType == 6 ? 4 : 3;
        const Byte* p = &Pixels[(size_t(y) * Width + x) * channels];
        return Cardinal(p[0]) << 16 | Cardinal(p[1]) << 8 | p[2];
    }
};

inline uint32_t BigEndian(const Byte* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline TDecodedPng Decode(const std::vector<Byte>& file)
{
    const Byte signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TDecodedPng png;
    EXPECT_TRUE(file.size() >= 8 && std::equal(signature, signature + 8, file.begin()));
    std::vector<Byte> compressed;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t size = BigEndian(&file[at]);
        const Byte* type = &file[at + 4];
        const Byte* data = type + 4;
        EXPECT_EQ(crc32(0, type, size + 4), BigEndian(data + size));
        png.Chunks.emplace_back(reinterpret_cast<const char*>(type), 4);
        png.ChunkSizes.push_back(size);
        if (png.Chunks.back() == "IHDR") {
            png.Width = BigEndian(data);
            png.Height = BigEndian(data + 4);
            png.BitDepth = data[8];
            png.ColorType = data[9];
            png.Interlace = data[12];
        }
        if (png.Chunks.back() == "IDAT") compressed.insert(compressed.end(), data, data + size);
        at += 12 + size;
    }
    const size_t channels = png.ColorType == 6 ? 4 : 3;
    const size_t rowBytes = 1 + png.Width * channels;
    std::vector<Byte> raw(rowBytes * png.Height);
    uLongf rawSize = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()), Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    for (size_t y = 0; y < png.Height; ++y) {
        EXPECT_EQ(raw[y * rowBytes], 0) << "row filter of row " << y;
        png.Pixels.insert(png.Pixels.end(), raw.begin() + y * rowBytes + 1, raw.begin() + (y + 1) * rowBytes);
    }
    return png;
}

inline TDecodedPng DecodeFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return Decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}
