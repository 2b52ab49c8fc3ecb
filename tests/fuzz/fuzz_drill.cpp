// Drill files under random fields, conventions and tool-change setting: a refusal without lines, or a
// program framed as always whose every line the controller can take, each line either composed (no "--") or
// a coordinate or tool line of the file.

#include "generators/DrillConverter.h"

#include "tests/fuzz/FuzzConversion.h"

#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TDrillSettings settings;
    settings.Format = DrawConvention(input);
    for (TNumberField* field : {&settings.Depth, &settings.SecureHeight, &settings.Feed})
        if (input.ConsumeBool()) DrawField(input, *field);
    settings.UseToolChange = input.ConsumeBool();
    const std::string text = input.ConsumeRemainingBytesAsString();

    const TConversion result = ConvertDrillFile(text, settings);
    if (Refused(result)) return 0;
    Check(result.Lines.size() >= 6);
    Check(result.Lines[0] == "G90" && result.Lines[2] == "M3");
    Check(result.Lines.back() == "M30" && result.Lines[result.Lines.size() - 2] == "M5");
    std::set<std::string> copyable;
    ZvSplitLines(std::string_view(text), [&](std::string_view line) { copyable.emplace(line); });
    for (const AnsiString& line : result.Lines) {
        CheckSendable(line);
        Check(line.find("--") == AnsiString::npos || copyable.count(line) > 0);
    }
    return 0;
}
