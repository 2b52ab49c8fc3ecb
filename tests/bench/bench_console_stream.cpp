// Streams 100,000 rows through the console's handlers and the serial component to a simulated controller on a
// pseudo-terminal that answers at once, with the status poll on, as a run does (a window without pixels in
// place of the main window). Every 10,000 rows the run waits while a bare loop of write and read streams on a
// terminal pair of its own, so that a busy machine slows both alike. Prints the console's and the bare loop's
// median rates and their ratio, the processor time of the last rounds of 10,000 rows against the first ones,
// and how late a 10 ms timer fired at worst, against their goals.

#include "app/console/SerialConsolePort.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Timer.h"
#include "serial/SerDataPacket.h"
#include "serial/SerPort.h"
#include "tests/app/console/ConsoleFakes.h"
#include "tests/bench/BarePtyLoop.h"
#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr Integer Rows = 100000;
constexpr Integer Segment = 10000;
constexpr int BareLines = 2000;
constexpr double RatioGoal = 0.5;
constexpr double GrowthGoal = 1.25;
constexpr double LatenessGoalMs = 50;

using TSteady = std::chrono::steady_clock;

double Seconds(TSteady::duration Span)
{
    return std::chrono::duration<double>(Span).count();
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// The window with real waits and a real poll timer.
class TStreamWindow : public TFakeWindow {
public:
    TStreamWindow()
    {
        poll.SetEnabled(false);
        poll.SetInterval(150);
    }
    void ProcessMessages() override { EventLoop().ProcessMessages(); }
    void Sleep(Integer Milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }
    void SetPollTimer(bool Enabled) override { poll.SetEnabled(Enabled); }
    Integer MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags) override
    {
        const auto until = TSteady::now() + std::chrono::milliseconds(100);
        while (TSteady::now() < until) EventLoop().ProcessMessages();
        return TFakeWindow::MessageBox(Text, Caption, Flags);
    }

    TTimer poll{nullptr};
};

// How late a 10 ms timer fires, at worst, while the loop is served.
class TLateness {
public:
    TLateness()
    {
        timer_.SetInterval(10);
        timer_.SetOnTimer(TNotifyEvent::Bind([this](TObject*) { Tick(); }));
    }
    void Restart() { last_ = TSteady::now(); }
    double WorstMs() const { return worst_; }

private:
    void Tick()
    {
        const auto now = TSteady::now();
        worst_ = std::max(worst_, std::chrono::duration<double, std::milli>(now - last_).count() - 10);
        last_ = now;
    }
    TTimer timer_{nullptr};
    TSteady::time_point last_ = TSteady::now();
    double worst_ = 0;
};

}  // namespace

int main()
{
    TSimulatedController controller;
    controller.Start();
    TSerPort port(nullptr);
    TSerDataPacket packets(nullptr);
    TSerialConsolePort line(port, packets);
    TGridModel grid;
    TStreamWindow window;
    TConsole console(window, line, grid, TFormatSettings::Invariant());
    port.SetBaudRate(br115200);
    port.SetTriggersOnRxChar(false);
    packets.SetSerPort(&port);
    packets.OnPacket = TSerStrEvent::Bind([&](TObject*, const AnsiString& text) { console.Receive(text); });
    window.poll.SetOnTimer(TNotifyEvent::Bind([&](TObject*) { console.PollTimer(); }));
    window.portName = controller.SlavePath();
    console.ConnectClick();
    if (!port.Connected()) {
        std::printf("the console did not connect\n");
        return 1;
    }

    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(3);
    grid.SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r) grid.SetCells(0, r, "G90");

    TBareLink bare;
    const AnsiString bareLine = "G90\r";
    std::vector<double> segments, segmentCpu, bareRates;
    TLateness lateness;
    console.StartClick(false);
    Integer next = Segment;
    auto segmentStart = TSteady::now();
    double cpuStart = CpuSeconds(ProcessUsage());
    while (console.FileRunActive) {
        EventLoop().HandleMessage();
        if (console.CurrentRow < next && console.FileRunActive) continue;
        segments.push_back(Seconds(TSteady::now() - segmentStart));
        segmentCpu.push_back(CpuSeconds(ProcessUsage()) - cpuStart);
        next += Segment;
        const auto bareStart = TSteady::now();
        for (int i = 0; i < BareLines; ++i) {
            if (!bare.RoundTrip(bareLine)) {
                std::printf("the bare loop got no reply\n");
                return 1;
            }
        }
        bareRates.push_back(BareLines / Seconds(TSteady::now() - bareStart));
        segmentStart = TSteady::now();
        cpuStart = CpuSeconds(ProcessUsage());
        lateness.Restart();
    }
    bool answered = true;
    for (Integer r = 0; r < Rows; ++r) answered &= grid.Cells(2, r) == "ok\r";
    if (segments.size() < 6 || !answered) {
        std::printf("the run did not complete: %zu segments\n", segments.size());
        return 1;
    }

    std::vector<double> rates;
    for (const double seconds : segments) rates.push_back(Segment / seconds);
    const double consoleRate = Median(rates);
    const double bareRate = Median(bareRates);
    const double ratio = consoleRate / bareRate;
    // The first and the last three rounds, each by its median: one round alone is at the mercy of the machine.
    const std::vector<double> first(segmentCpu.begin(), segmentCpu.begin() + 3);
    const std::vector<double> last(segmentCpu.end() - 3, segmentCpu.end());
    const double growth = Median(last) / Median(first);
    const bool ratioMet = ratio >= RatioGoal, growthMet = growth <= GrowthGoal;
    const bool latenessMet = lateness.WorstMs() <= LatenessGoalMs;
    std::printf("console streaming %d rows, poll on, board answering at once:\n", Rows);
    std::printf("  bare write and read:    %10.0f lines/s (median of %zu rounds of %d)\n", bareRate, bareRates.size(),
                BareLines);
    std::printf("  through the console:    %10.0f lines/s (median of %zu rounds of %d)\n", consoleRate,
                rates.size(), Segment);
    std::printf("  ratio:                  %10.2f (goal %.2f) %s\n", ratio, RatioGoal, Verdict(ratioMet));
    std::printf("  last rounds cost        %10.2f x the first rounds' processor time (goal %.2f) %s\n", growth,
                GrowthGoal,
                Verdict(growthMet));
    std::printf("  10 ms timer late by     %10.1f ms at worst (goal %.0f ms) %s\n", lateness.WorstMs(),
                LatenessGoalMs, Verdict(latenessMet));
    return ratioMet && growthMet && latenessMet ? 0 : 1;
}
