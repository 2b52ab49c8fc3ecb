// Appends 100,000 coloured lines to a rich-text model the way the monitor echoes traffic (caret to the end,
// attributes, text) and prints the time taken and the process's peak memory.

#include "platform/ui/models/RichTextModel.h"

#include "tests/bench/ProcessUsage.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int LineCount = 100000;
constexpr double TimeLimitSeconds = 1.0;

}  // namespace

int main()
{
    const rusage before = ProcessUsage();
    const auto start = std::chrono::steady_clock::now();

    TRichTextModel rich;
    TTextAttributes attributes;
    attributes.Size = 8;
    attributes.Name = "Arial";
    for (int i = 0; i < LineCount; ++i) {
        const bool sent = i % 2 == 0;
        attributes.Color = sent ? 0x008000 : 0x000000;
        rich.SetSelStart(rich.TextLength());
        rich.SetSelAttributes(attributes);
        rich.SetSelText(sent ? "G1 X" + std::to_string(i % 300) + ".125 Y-4.500 F800\r\n" : AnsiString("ok\r\n"));
    }

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const rusage after = ProcessUsage();
    const bool ok = rich.Lines()->Count() == LineCount && elapsed.count() <= TimeLimitSeconds;
    std::printf(
        "TRichTextModel append, %d coloured lines: %.3f s (limit %.1f s; %.3f s of processor time), "
        "peak memory %.1f MB (%.1f MB before appending) %s\n",
        LineCount, elapsed.count(), TimeLimitSeconds, CpuSeconds(after) - CpuSeconds(before), PeakMemoryMB(after),
        PeakMemoryMB(before), ok ? "ok" : "OVER LIMIT");
    return 0;
}
