// Job rows of random cells (numbers with either separator, "-", or any bytes) under every kind and tool
// position, alone and with "Process All": the generation ends, with a refusal without lines, or with a
// framed program whose every line the controller can take and holds no "--".

#include "generators/JobProgram.h"

#include "tests/fuzz/FuzzConversion.h"

namespace {

AnsiString DrawCell(FuzzedDataProvider& Input)
{
    switch (Input.ConsumeIntegralInRange(0, 3)) {
        case 0: return "-";
        case 1: return std::to_string(Input.ConsumeIntegralInRange(-50, 500));
        case 2: {
            const AnsiString whole = std::to_string(Input.ConsumeIntegralInRange(-50, 500));
            return whole + (Input.ConsumeBool() ? "," : ".") + std::to_string(Input.ConsumeIntegralInRange(0, 999));
        }
        default: return Input.ConsumeRandomLengthString(10);
    }
}

TJobRow DrawRow(FuzzedDataProvider& Input)
{
    static const char* const kinds[] = {"Drill H", "LineOf H", "Line", "Rec", "Circle"};
    static const char* const positions[] = {"Middle", "Inside", "Outside"};
    TJobRow row;
    for (AnsiString& cell : row) cell = DrawCell(Input);
    row[jcJob] = kinds[Input.ConsumeIntegralInRange(0, 4)];
    row[jcPos] = positions[Input.ConsumeIntegralInRange(0, 2)];
    return row;
}

void CheckProgram(const TConversion& Result)
{
    if (Refused(Result)) return;
    const auto& lines = Result.Lines;
    Check(lines.size() >= 4 && lines[0] == "G90" && lines[1] == "M3");
    Check(lines[lines.size() - 2] == "M5" && lines.back() == "M30");
    for (const AnsiString& line : lines) {
        CheckSendable(line);
        Check(line.find("--") == AnsiString::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const TJobRow first = DrawRow(input);
    const TJobRow second = DrawRow(input);
    CheckProgram(SelectedJobProgram(first, 1));
    CheckProgram(AllJobsProgram({first, second}));
    return 0;
}
