#pragma once
// Compression: a block compressor of its own, zlib buffers, and a stream format of compressed blocks.

#include "platform/rtl/Types.h"

#include <vector>

class TStream;

// Compresses one block of at most 65535 bytes; Dest needs room for Count + 4 bytes. Returns the output
// length; a block that would not get smaller is stored (Count + 1 bytes).
Integer LZRWCompress(const Byte* Source, Byte* Dest, Integer Count);
// Expands a block of Count bytes into at most DestCapacity bytes and returns the output length. A corrupt
// block (a reference before the start, output past the capacity, a cut item) raises EReadError.
Integer LZRWDecompress(const Byte* Source, Byte* Dest, Integer Count, Integer DestCapacity);

// zlib deflate at level 9 and inflate of one buffer. An empty Dest is sized by the routine, otherwise it
// starts at Count bytes; Dest ends at the output size. Errors raise EStreamError with zlib's text.
Integer ZCompressBuffer(const Byte* Source, std::vector<Byte>& Dest, Integer Count);
Integer ZDecompressBuffer(const Byte* Source, std::vector<Byte>& Dest, Integer Count);

// Method 0 is the block compressor, 1 zlib. The stream holds a 32-bit total, then per block a 32-bit
// length and the compressed bytes. DecompressStream raises EReadError for a corrupt or cut stream.
void CompressStream(TStream* Source, TStream* Dest, Int64 Count, Integer Method);
void DecompressStream(TStream* Source, TStream* Dest, Integer Method);
