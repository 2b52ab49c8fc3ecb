#pragma once
// The process's resource figures that the benchmarks print: peak memory and processor time.

#include <sys/resource.h>

#include <fstream>
#include <string>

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

// A figure of /proc/self/status in MB ("VmRSS:", "VmHWM:"); 0 where it is missing.
inline double StatusMemoryMB(const std::string& Field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(Field, 0) == 0) return std::stod(line.substr(Field.size())) / 1024.0;  // kB
    }
    return 0;
}

// Starts the peak of resident memory afresh at what the process holds now, so that one step's peak can be read
// (StatusMemoryMB("VmHWM:")).
inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
