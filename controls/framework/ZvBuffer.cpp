/*
 * Saves a buffer's items to a stream and loads them back. Loading checks the header, reads every
 * block into memory and only then clears the buffer and adds them, so a read error leaves the old
 * items in place. Reading goes on to the end of the stream, so nothing else may follow the items.
 */
#include "controls/framework/ZvBuffer.h"

#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr Integer kHeaderLength = 23;
// The text, padded with zero bytes to the header length.
constexpr char kHeader[kHeaderLength] = "@ZvBufferStream-V0.1@";

Integer ReadInteger(TStream* Stream)
{
    Integer value = 0;
    Stream->ReadBuffer(&value, sizeof(value));
    return value;
}

bool ReadHeader(TStream* Stream)
{
    const Integer length = ReadInteger(Stream);
    if (length < 0 || length > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
    // The extra zero byte ends the text even if the stream holds none, so strcmp stays inside the
    // vector.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    Stream->ReadBuffer(text.data(), length);
    return std::strcmp(text.data(), kHeader) == 0;
}

// Every item of the stream, read before the buffer is touched; a size past the end raises first.
std::vector<void*> ReadBlocks(TStream* Stream)
{
    std::vector<void*> blocks;
    try {
        while (Stream->Position() < Stream->Size()) {
            const Integer size = ReadInteger(Stream);
            if (size < 0 || size > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
            void* block = size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
            // Stored before the read, so the handler below frees this block too if ReadBuffer
            // raises. Size 0 is kept as a null item.
            blocks.push_back(block);
            Stream->ReadBuffer(block, size);
        }
    } catch (...) {
        for (void* block : blocks) std::free(block);
        throw;
    }
    return blocks;
}

}  // namespace

void TZvBuffer::DisposeItem(void* Item)
{
    if (OnItemDispose)
        OnItemDispose(this, Item);
    else
        std::free(Item);
}

void TZvBuffer::LoadFromStream(TStream* Stream)
{
    if (!ReadHeader(Stream)) return;
    std::vector<void*> blocks = ReadBlocks(Stream);
    Clear();
    for (void* block : blocks) {
        // A block belongs to the buffer only once Add returns true.
        if (!Add(block)) std::free(block);
    }
}

void TZvBuffer::SaveToStream(TStream* Stream)
{
    const Integer headerLength = kHeaderLength;
    Stream->WriteBuffer(&headerLength, sizeof(headerLength));
    Stream->WriteBuffer(kHeader, kHeaderLength);
    TZvBufferPosition position = nullptr;
    for (First(position); !IsEnd(position); Next(position)) {
        void* item = GetItem(position);
        // Stays 0 without a handler, and then no bytes follow. A 4-byte item takes 8 bytes in the
        // stream.
        Integer size = 0;
        if (OnItemSize) OnItemSize(this, item, size);
        Stream->WriteBuffer(&size, sizeof(size));
        if (size > 0) Stream->WriteBuffer(item, size);
    }
}
