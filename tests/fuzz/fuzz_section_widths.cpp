// Stored column width lists ("40,60,80") read back on arbitrary bytes: widths come in order until an
// entry that is no integer, and what was read writes back as the same numbers.
#include "controls/edits/ZvCustomListBoxExt.h"
#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    std::vector<Integer> widths;
    try {
        ReadSectionWidths(text, [&](Integer Index, Integer Width) {
            if (Index != static_cast<Integer>(widths.size())) std::abort();
            widths.push_back(Width);
        });
    } catch (const EConvertError&) {
    }
    std::vector<Integer> again;
    ReadSectionWidths(FormatSectionWidths(widths), [&](Integer, Integer Width) { again.push_back(Width); });
    if (again != widths) std::abort();
    return 0;
}
