// The typed edits' number rules on arbitrary text, under a decimal point and a decimal comma: the classifier
// never contradicts the reader, and a value written with two decimals reads back.
#include "controls/styled/TypedNumbers.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "tests/support/DecimalComma.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

void Numbers(const AnsiString& text, const TFormatSettings& settings)
{
    const TNumberClass kind = ClassifyNumberText(text, settings);
    const Extended value = TextToFloat(text, settings);
    HexTextToInt(text);
    MixedCase(text);
    LocalizedNumberText(text, settings);
    // A thousand separator typed by mistake never multiplies the value: an ungrouped text reads as 0.
    if (!ThousandsGrouped(text, settings)) Check(value == 0);
    if (kind == ncOther || !std::isfinite(value) || std::fabs(value) > 1e12) return;
    const AnsiString shown = Format("%.2f", {static_cast<double>(value)}, settings);
    Check(ClassifyNumberText(shown, settings) != ncOther);
    Check(std::fabs(TextToFloat(shown, settings) - value) <= 0.005 + std::fabs(value) * 1e-12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    Numbers(text, TFormatSettings::Invariant());
    Numbers(text, DecimalComma());
    return 0;
}
