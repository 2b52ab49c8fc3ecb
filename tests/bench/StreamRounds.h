#pragma once
// The measurement of the streaming benchmarks: a run served round by round of 10,000 rows; between rounds a
// bare loop of write and read streams on a terminal pair of its own, so that a busy machine slows both alike.
// Reports the run's and the bare loop's median rates and their ratio, the processor time of the last rounds
// against the first ones, and how late a 10 ms timer fired at worst, against their goals.

#include "platform/ui/EventLoop.h"
#include "platform/ui/Timer.h"
#include "tests/bench/BarePtyLoop.h"
#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace streamrounds {

constexpr Integer Rows = 100000;
constexpr Integer Segment = 10000;
constexpr int BareLines = 2000;
constexpr double RatioGoal = 0.5;
constexpr double GrowthGoal = 1.25;
constexpr double LatenessGoalMs = 50;

using TSteady = std::chrono::steady_clock;

inline double Seconds(TSteady::duration Span)
{
    return std::chrono::duration<double>(Span).count();
}

inline double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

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

struct TFigures {
    std::vector<double> Segments, SegmentCpu, BareRates;
    double WorstLateMs = 0;
    bool BareFailed = false;
};

// Serves the loop while Running holds; after every Segment rows (CurrentRow) a round of the bare loop.
inline TFigures Measure(const std::function<bool()>& Running, const std::function<Integer()>& CurrentRow)
{
    TFigures figures;
    TBareLink bare;
    const AnsiString bareLine = "G90\r";
    TLateness lateness;
    Integer next = Segment;
    auto segmentStart = TSteady::now();
    double cpuStart = CpuSeconds(ProcessUsage());
    while (Running()) {
        EventLoop().HandleMessage();
        if (CurrentRow() < next && Running()) continue;
        figures.Segments.push_back(Seconds(TSteady::now() - segmentStart));
        figures.SegmentCpu.push_back(CpuSeconds(ProcessUsage()) - cpuStart);
        next += Segment;
        const auto bareStart = TSteady::now();
        for (int i = 0; i < BareLines; ++i) {
            if (bare.RoundTrip(bareLine)) continue;
            figures.BareFailed = true;
            return figures;
        }
        figures.BareRates.push_back(BareLines / Seconds(TSteady::now() - bareStart));
        segmentStart = TSteady::now();
        cpuStart = CpuSeconds(ProcessUsage());
        lateness.Restart();
    }
    figures.WorstLateMs = lateness.WorstMs();
    return figures;
}

// Prints the figures of a completed run against the goals; true when all are met.
inline bool Report(const char* Through, const TFigures& Figures)
{
    std::vector<double> rates;
    for (const double seconds : Figures.Segments) rates.push_back(Segment / seconds);
    const double runRate = Median(rates);
    const double bareRate = Median(Figures.BareRates);
    const double ratio = runRate / bareRate;
    // The first and the last three rounds, each by its median: one round alone is at the mercy of the machine.
    const std::vector<double> first(Figures.SegmentCpu.begin(), Figures.SegmentCpu.begin() + 3);
    const std::vector<double> last(Figures.SegmentCpu.end() - 3, Figures.SegmentCpu.end());
    const double growth = Median(last) / Median(first);
    const bool ratioMet = ratio >= RatioGoal, growthMet = growth <= GrowthGoal;
    const bool latenessMet = Figures.WorstLateMs <= LatenessGoalMs;
    std::printf("%s streaming %d rows, poll on, board answering at once:\n", Through, Rows);
    std::printf("  bare write and read:    %10.0f lines/s (median of %zu rounds of %d)\n", bareRate,
                Figures.BareRates.size(), BareLines);
    std::printf("  through the %-10s  %10.0f lines/s (median of %zu rounds of %d)\n", Through, runRate, rates.size(),
                Segment);
    std::printf("  ratio:                  %10.2f (goal %.2f) %s\n", ratio, RatioGoal, Verdict(ratioMet));
    std::printf("  last rounds cost        %10.2f x the first rounds' processor time (goal %.2f) %s\n", growth,
                GrowthGoal, Verdict(growthMet));
    std::printf("  10 ms timer late by     %10.1f ms at worst (goal %.0f ms) %s\n", Figures.WorstLateMs,
                LatenessGoalMs, Verdict(latenessMet));
    return ratioMet && growthMet && latenessMet;
}

}  // namespace streamrounds
