#pragma once
// Whole-stream reads for the picture formats that decode from memory.

#include "platform/rtl/Types.h"

#include <vector>

class TStream;

// The bytes from the stream's position to its end; the position ends at the end.
std::vector<Byte> ReadToEnd(TStream& Stream);
