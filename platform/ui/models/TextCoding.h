#pragma once
// Conversions between a control's UTF-8 text and its UTF-16 store in one pass over long texts: runs of ASCII
// are copied directly; the other characters go through the library's UTF-8 conversion, so ill-formed bytes
// give the same result.

#include "platform/rtl/Types.h"

#include <string_view>

// NormalizeLineBreaks(UTF8Decode(Text)): CR LF and lone CR become '\n'.
WideString DecodeLines(std::string_view Text);
// UTF8Encode(Text).
AnsiString EncodeText(std::u16string_view Text);
