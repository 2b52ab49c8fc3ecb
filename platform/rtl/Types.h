#pragma once
// The run-time library's basic types.

#include <cstdint>
#include <string>

using AnsiString = std::string;      // UTF-8 text; serial traffic and grid files stay raw bytes
using WideString = std::u16string;   // UTF-16, as the class library counts characters
using WideChar = char16_t;

using Integer = int32_t;
using Cardinal = uint32_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using Word = uint16_t;
using Byte = uint8_t;
using SmallInt = int16_t;
using ShortInt = int8_t;
using LongWord = uint32_t;
using Single = float;
using Double = double;
using Extended = long double;
using TDateTime = double;             // days since 1899-12-30
