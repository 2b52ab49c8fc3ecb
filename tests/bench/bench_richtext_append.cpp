// Appends 100,000 coloured lines the way the monitor echoes traffic (caret to the end, colour, text): once to
// the rich-text model alone and once to a shown rich edit on the headless backend, which wraps the lines and
// keeps the caret in view; prints the time taken and the process's peak memory for each.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"
#include "platform/ui/models/RichTextModel.h"
#include "platform/ui/stdctrls/RichEdit.h"

#include "tests/bench/MonitorEdit.h"
#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int LineCount = 100000;
constexpr double TimeLimitSeconds = 1.0;

// The text and colour of line i: a sent command in green or the controller's "ok" in black.
AnsiString LineText(int i)
{
    return i % 2 == 0 ? "G1 X" + std::to_string(i % 300) + ".125 Y-4.500 F800\r\n" : AnsiString("ok\r\n");
}

TColor LineColor(int i)
{
    return i % 2 == 0 ? TColor(0x008000) : TColor(0x000000);
}

// Runs Append(i) for every line and prints the figures; true when within the limit.
bool Measure(const char* What, const std::function<void(int)>& Append, const std::function<Integer()>& Lines)
{
    const rusage before = ProcessUsage();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < LineCount; ++i) Append(i);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const rusage after = ProcessUsage();
    const bool ok = Lines() == LineCount && elapsed.count() <= TimeLimitSeconds;
    std::printf("%s append, %d coloured lines: %.3f s (limit %.1f s; %.3f s of processor time), "
                "peak memory %.1f MB (%.1f MB before appending) %s\n",
                What, LineCount, elapsed.count(), TimeLimitSeconds, CpuSeconds(after) - CpuSeconds(before),
                PeakMemoryMB(after), PeakMemoryMB(before), Verdict(ok));
    return ok;
}

bool AppendToModel()
{
    TRichTextModel rich;
    TTextAttributes attributes;
    attributes.Size = 8;
    attributes.Name = "Arial";
    return Measure(
        "TRichTextModel",
        [&](int i) {
            attributes.Color = LineColor(i);
            rich.SetSelStart(rich.TextLength());
            rich.SetSelAttributes(attributes);
            rich.SetSelText(LineText(i));
        },
        [&] { return rich.Lines()->Count(); });
}

// A monitor-sized rich edit, narrow enough that the longer lines wrap.
bool AppendToControl()
{
    TForm* form = nullptr;
    TRichEdit* edit = ShownMonitorEdit(form, 180);
    const bool ok = Measure(
        "TRichEdit",
        [&](int i) {
            edit->SetSelStart(edit->RichText().TextLength());
            edit->SelAttributes()->SetColor(LineColor(i));
            edit->SetSelText(LineText(i));
        },
        [&] { return edit->Lines()->Count(); });
    form->Free();
    return ok;
}

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    const bool model = AppendToModel();
    const bool control = AppendToControl();
    return model && control ? 0 : 1;
}
