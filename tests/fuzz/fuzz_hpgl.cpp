// Plotter files under random fields, conventions and laser setting: a refusal without lines, or a program
// whose every line the controller can take, with no "--", and no Z line that could run while the controller
// is in G91 (the mode is unknown at the start).

#include "generators/PlotterConverter.h"

#include "tests/fuzz/FuzzConversion.h"

namespace {

bool StartsWith(const AnsiString& Line, const char* Prefix)
{
    return Line.rfind(Prefix, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TPlotterSettings settings;
    settings.Format = DrawConvention(input);
    for (TNumberField* field :
         {&settings.Depth, &settings.SecureHeight, &settings.Feed, &settings.FeedDown, &settings.Scale})
        if (input.ConsumeBool()) DrawField(input, *field);
    settings.LaserCut = input.ConsumeBool();
    const std::string text = input.ConsumeRemainingBytesAsString();

    const TConversion result = ConvertPlotterFile(text, settings);
    if (Refused(result)) return 0;
    Check(result.Lines.size() >= 3 && result.Lines.back() == "M30");
    bool absolute = false;
    for (const AnsiString& line : result.Lines) {
        CheckSendable(line);
        Check(line.find("--") == AnsiString::npos);
        if (StartsWith(line, "G90")) absolute = true;
        if (StartsWith(line, "G91")) absolute = false;
        if (line.find('Z') != AnsiString::npos) Check(absolute);
    }
    return 0;
}
