#pragma once
// The process's resource figures that the benchmarks print: peak memory and processor time.

#include <sys/resource.h>

inline rusage ProcessUsage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

inline double PeakMemoryMB(const rusage& usage)
{
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// User and system time: less disturbed than the wall clock when other work shares the machine.
inline double CpuSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
