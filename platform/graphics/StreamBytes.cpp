/*
 * Collects the remaining bytes of a stream in blocks until a read returns zero or less.
 */
#include "platform/graphics/StreamBytes.h"

#include "platform/rtl/Streams.h"

std::vector<Byte> ReadToEnd(TStream& Stream)
{
    std::vector<Byte> bytes;
    Byte buffer[65536];
    for (;;) {
        const Int64 got = Stream.Read(buffer, sizeof buffer);
        if (got <= 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}
