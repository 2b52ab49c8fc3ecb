// A flood of lines outside a run, sent by a simulated controller as fast as its line carries them, through the
// main window's own handlers with the monitor page shown: spurious "ok" lines (10,000, 20,000 and 40,000), then
// 10 MB of random bytes. Each must cost time in proportion to its size; a click on the second Halt during the
// random bytes must be answered at once. Prints the times against their goals.

#include "controls/extended/QxXPButtons.h"
#include "platform/rtl/Delegate.h"
#include "serial/SerTypes.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr Integer OkCounts[] = {10000, 20000, 40000};
constexpr Integer OkChunk = 500;
constexpr size_t RandomBytes = 10 * 1024 * 1024;
constexpr size_t RandomChunk = 64 * 1024;
// Twice the lines may take at most this much more than twice the time.
constexpr double LinearSlack = 1.3;
constexpr double RandomGoalSeconds = 30;
constexpr double HaltGoalMs = 100;

// Sends the text, then a marker line, and serves until the console has read the marker; the seconds taken.
std::optional<double> Flood(TSimulatedController& Controller, TConsole& Console, const std::vector<AnsiString>& Chunks)
{
    static Integer markers = 0;
    const auto started = TClock::now();
    for (const AnsiString& chunk : Chunks) {
        const AnsiString marker = "[flood " + std::to_string(++markers) + "]";
        Controller.SendRaw(chunk + "\r\n" + marker + "\r\n");
        if (!ServeUntil([&] { return Console.LastReplyLine() == marker; }, 120)) return std::nullopt;
    }
    return std::chrono::duration<double>(TClock::now() - started).count();
}

std::vector<AnsiString> OkChunks(Integer Count)
{
    AnsiString chunk;
    for (Integer i = 0; i < OkChunk; ++i) chunk += "ok\r\n";
    return std::vector<AnsiString>(static_cast<size_t>(Count / OkChunk), chunk);
}

std::vector<AnsiString> RandomChunks()
{
    std::mt19937 random(41);
    std::vector<AnsiString> chunks;
    for (size_t sent = 0; sent < RandomBytes; sent += RandomChunk) {
        AnsiString chunk(RandomChunk, '\0');
        for (char& c : chunk) c = static_cast<char>(random() & 0xFF);
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

// A click on the control through the backend, as the operator's mouse gives it.
void Click(TControl* Control)
{
    const TPoint screen = Control->ClientToScreen({4, 4});
    const TBackendWindow window = Control->TopLevel()->BackendWindow();
    const TBackendRect bounds = HeadlessBackend()->WindowBounds(window);
    HeadlessBackend()->InjectClick(window, screen.X - bounds.Left, screen.Y - bounds.Top);
}

}  // namespace

int main()
{
    TSimulatedController controller;
    controller.Start();
    TForm1* form = ConnectedForm1(controller);
    if (!form) return 1;
    TConsole& console = form->Console();
    bool met = true;

    // Only the flood speaks while it runs: the board's answers to the poll would come between the markers.
    controller.SetSilent(true);
    std::vector<double> seconds;
    for (const Integer count : OkCounts) {
        const auto took = Flood(controller, console, OkChunks(count));
        if (!took) {
            std::printf("the \"ok\" lines were not all heard\n");
            return 1;
        }
        seconds.push_back(*took);
        std::printf("%d spurious \"ok\" in %.2f s, %.1f us a line\n", count, *took, *took * 1e6 / count);
    }
    for (size_t i = 1; i < seconds.size(); ++i) {
        const double ratio = seconds[i] / seconds[i - 1];
        const bool linear = ratio < 2 * LinearSlack;
        met = met && linear;
        std::printf("%d lines took %.2f times as long as %d, goal under %.1f: %s\n", OkCounts[i], ratio, OkCounts[i - 1],
                    2 * LinearSlack, Verdict(linear));
    }

    // The second Halt is offered outside a run; its feed hold is the one byte that matters here.
    std::optional<TClock::time_point> clicked;
    std::optional<TClock::time_point> held;
    TSerLink watch;
    watch.SentBuffer = TRxBufEvent::Bind([&](TObject*, const void* Buffer, Integer Count) {
        if (clicked && !held && AnsiString(static_cast<const char*>(Buffer), static_cast<size_t>(Count)).find('!') != AnsiString::npos)
            held = TClock::now();
    });
    form->SerPort1->AttachLink(&watch);
    std::vector<AnsiString> chunks = RandomChunks();
    std::vector<AnsiString> first(chunks.begin(), chunks.begin() + static_cast<ptrdiff_t>(chunks.size() / 2));
    std::vector<AnsiString> second(chunks.begin() + static_cast<ptrdiff_t>(chunks.size() / 2), chunks.end());
    auto half = Flood(controller, console, first);
    const AnsiString hold = "[hold]";
    controller.SendRaw(second.front());
    controller.SendRaw("\r\n" + hold + "\r\n");
    clicked = TClock::now();
    Click(form->btnHalt2);
    const bool answered = ServeUntil([&] { return held.has_value(); });
    auto rest = Flood(controller, console, std::vector<AnsiString>(second.begin() + 1, second.end()));
    form->SerPort1->DetachLink(&watch);
    if (!half || !rest || !answered) {
        std::printf("the random bytes were not all heard, or the Halt was not answered\n");
        return 1;
    }
    // The second half comes after the first: in proportion, it takes no longer a byte.
    const double perByteRatio = (*rest / static_cast<double>(second.size() - 1)) / (*half / static_cast<double>(first.size()));
    const bool randomLinear = perByteRatio < LinearSlack;
    std::printf("the second %zu MB took %.2f times as long a byte as the first, goal under %.1f: %s\n", RandomBytes >> 21, perByteRatio,
                LinearSlack, Verdict(randomLinear));
    const double randomSeconds = *half + *rest;
    const bool randomMet = randomSeconds < RandomGoalSeconds && form->SerPort1->Connected();
    std::printf("%zu MB of random bytes in %.1f s, goal under %.0f s: %s\n", RandomBytes >> 20, randomSeconds,
                RandomGoalSeconds, Verdict(randomMet));
    const double haltMs = std::chrono::duration<double, std::milli>(*held - *clicked).count();
    const bool haltMet = haltMs < HaltGoalMs;
    std::printf("the second Halt answered after %.0f ms, goal under %.0f ms: %s\n", haltMs, HaltGoalMs, Verdict(haltMet));
    met = met && randomLinear && randomMet && haltMet;
    controller.SetSilent(false);
    form->Free();
    return met ? 0 : 1;
}
