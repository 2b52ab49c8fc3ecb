// Line-by-line streaming to a simulated controller on a pseudo-terminal, as the console streams a program:
// send a line, wait for its "ok", send the next. Once through the port component (reader thread, hand-over
// to the user-interface loop, packet framing at LF) and once as a bare loop of write and read on the same
// kind of terminal pair. The two take turns over several rounds, so that a busy machine slows both alike;
// the medians of the rounds are compared. Prints both rates, their ratio and the goals.

#include "platform/ui/EventLoop.h"
#include "serial/SerDataPacket.h"
#include "serial/SerPort.h"
#include "tests/bench/BarePtyLoop.h"
#include "tests/bench/Verdict.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int Rounds = 7;
constexpr int LinesPerRound = 3000;
constexpr int WarmUpLines = 300;
constexpr double RateGoal = 10000.0;  // lines per second through the component
constexpr double RatioGoal = 0.5;     // of the bare loop's rate

const AnsiString kLine = "G90\r";

using TClock = std::chrono::steady_clock;

// Sends one line and waits for its "ok"; false when it did not come.
using TRoundTrip = std::function<bool()>;

// Processor time of the whole process (the simulated controller's thread included), in seconds.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

struct TRound {
    double Rate = 0;        // lines per second; 0 when a round trip failed
    double CpuPerLine = 0;  // microseconds of processor time per line
};

TRound Run(const TRoundTrip& roundTrip, int lines)
{
    const auto start = TClock::now();
    const double cpuStart = CpuSeconds();
    for (int i = 0; i < lines; ++i)
        if (!roundTrip()) return {};
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    return {lines / seconds, (CpuSeconds() - cpuStart) * 1e6 / lines};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The port and its packet component as the console uses them.
class TComponentLink : public TObject {
public:
    TComponentLink()
    {
        controller_.Start();
        port_.SetPort(controller_.SlavePath());
        port_.SetBaudRate(br115200);
        packets_.SetSerPort(&port_);
        packets_.SetStopString("\n");
        packets_.OnPacket = TSerStrEvent(this, &TComponentLink::Packet);
        port_.Open();
    }

    bool RoundTrip()
    {
        const int expected = oks_ + 1;
        port_.WriteStr(kLine);
        const auto deadline = TClock::now() + std::chrono::seconds(5);
        while (oks_ < expected) {
            if (TClock::now() > deadline) return false;
            EventLoop().HandleMessage();
        }
        return true;
    }

private:
    void Packet(TObject*, const AnsiString& Line)
    {
        if (Line == "ok\r") ++oks_;
    }

    TSimulatedController controller_;
    TSerPort port_{nullptr};
    TSerDataPacket packets_{nullptr};
    int oks_ = 0;
};

}  // namespace

int main()
{
    TComponentLink component;
    TBareLink bare;
    const TRoundTrip throughComponent = [&] { return component.RoundTrip(); };
    const TRoundTrip bareLoop = [&] { return bare.RoundTrip(kLine); };
    Run(throughComponent, WarmUpLines);
    Run(bareLoop, WarmUpLines);

    std::vector<double> componentRates, bareRates, componentCpu, bareCpu;
    for (int round = 0; round < Rounds; ++round) {
        const TRound c = Run(throughComponent, LinesPerRound);
        const TRound b = Run(bareLoop, LinesPerRound);
        componentRates.push_back(c.Rate);
        componentCpu.push_back(c.CpuPerLine);
        bareRates.push_back(b.Rate);
        bareCpu.push_back(b.CpuPerLine);
    }
    const double componentRate = Median(componentRates);
    const double bareRate = Median(bareRates);
    const double ratio = bareRate > 0 ? componentRate / bareRate : 0;
    std::printf("serial round trip, \"G90\" answered \"ok\", median of %d rounds of %d lines:\n", Rounds,
                LinesPerRound);
    const bool rateMet = componentRate >= RateGoal, ratioMet = ratio >= RatioGoal;
    std::printf("  bare write and read:   %10.0f lines/s, %6.1f us processor time a line\n", bareRate,
                Median(bareCpu));
    std::printf("  through the component: %10.0f lines/s, %6.1f us processor time a line (goal %.0f lines/s) %s\n",
                componentRate, Median(componentCpu), RateGoal, Verdict(rateMet));
    std::printf("  ratio:                 %10.2f (goal %.2f) %s\n", ratio, RatioGoal, Verdict(ratioMet));
    return rateMet && ratioMet ? 0 : 1;
}
