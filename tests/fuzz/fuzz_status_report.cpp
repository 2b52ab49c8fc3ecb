// Status reports and other received lines: the fields are cut without reading past the line, every text
// that does not convert raises EConvertError, and a restore line is made only of converted numbers.

#include "app/console/CommandTexts.h"
#include "app/console/StatusReport.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

TFormatSettings Comma()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString line(reinterpret_cast<const char*>(data), size);
    const TFormatSettings settings = Comma();
    (void)KindOfLine(line);
    for (const auto& texts : {WorkPositionTexts(line), MachinePositionTexts(line)}) {
        if (!texts) continue;
        for (const AnsiString& text : *texts) {
            Check(text.size() <= line.size());
            try {
                (void)ShownNumberValue(ShownNumber(text, settings), settings);
            } catch (const EConvertError&) {
            }
        }
    }
    const TAxisTexts zero{"1.000", "-2.500", "0"};
    if (const auto restore = RestoreLine(line, zero, settings)) {
        Check(restore->starts_with("G92 X"));
        Check(restore->find(',') == AnsiString::npos);
    }
    return 0;
}
