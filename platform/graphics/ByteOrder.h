#pragma once
// Little-endian integers in byte buffers, as the picture file formats store them.

#include "platform/rtl/Types.h"

#include <vector>

inline Cardinal Little16(const Byte* p)
{
    return p[0] | p[1] << 8;
}

inline Cardinal Little32(const Byte* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<Cardinal>(p[3]) << 24;
}

inline void Put16(std::vector<Byte>& out, Cardinal v)
{
    out.push_back(static_cast<Byte>(v));
    out.push_back(static_cast<Byte>(v >> 8));
}

inline void Put32(std::vector<Byte>& out, Cardinal v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
