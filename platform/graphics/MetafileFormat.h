#pragma once
// The two metafile file formats: placeable 16-bit metafiles (a 22-byte header with the bounding box, then
// records of 16-bit words) and enhanced metafiles (32-bit records, the first the header). Reading checks the
// header and that every record lies within the file; it keeps where each record's parameters are.

#include "platform/graphics/Geometry.h"
#include "platform/rtl/Types.h"

#include <span>
#include <vector>

namespace metafile {

inline constexpr const char* SInvalidMetafile = "Metafile is not valid: %s";

enum class TFormat { Placeable, Enhanced };

struct TRecord {
    Cardinal Type = 0;
    size_t Offset = 0;  // of the parameters, after the record's size and type
    size_t Size = 0;    // of the parameters
};

struct TLayout {
    TFormat Format = TFormat::Placeable;
    size_t Length = 0;  // the bytes the metafile spans
    // The picture's extent in the records' coordinates: the bounding box in logical units, or the enhanced
    // header's frame in the reference device's pixels.
    TRect Frame;
    Integer Width = 0;  // pixels at 96 per inch (placeable) or of the bounds (enhanced)
    Integer Height = 0;
    Integer Handles = 0;  // entries of the object table
    std::vector<TRecord> Records;
};

// Whether the first bytes are a placeable or an enhanced metafile's.
bool IsMetafile(std::span<const Byte> head);
// Reads the metafile at the start of Bytes (which may go on past it); raises EInvalidGraphic.
TLayout ReadLayout(std::span<const Byte> Bytes);

}  // namespace metafile
