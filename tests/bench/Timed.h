#pragma once
// One timed step of a benchmark: its wall-clock and processor time printed against its limit; the processor
// time decides, as it is less disturbed when other work shares the machine.

#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <functional>

inline bool Timed(const char* What, double Limit, const std::function<void()>& Step)
{
    const double cpuBefore = CpuSeconds(ProcessUsage());
    const auto start = std::chrono::steady_clock::now();
    Step();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = CpuSeconds(ProcessUsage()) - cpuBefore;
    const bool ok = cpu <= Limit;
    std::printf("%-40s %7.3f s processor, %7.3f s wall (limit %.3f s) %s\n", What, cpu, wall, Limit,
                Verdict(ok));
    return ok;
}
