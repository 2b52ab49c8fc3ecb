// The program's start: from starting the built program until its main window is painted (it saves that
// window as soon as it is painted, then ends). Prints the median of a few starts against the goal of 1 s.

#include "tests/bench/Verdict.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int Runs = 5;
constexpr double GoalSeconds = 1.0;

// Seconds from the start until the window's picture exists; negative when the program failed.
double TimedStart(const std::string& Picture)
{
    std::filesystem::remove(Picture);
    char program[] = ZV_PROGRAM;
    std::string option = "--screenshot", file = Picture;
    char* argv[] = {program, option.data(), file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) return -1;
    double seconds = -1;
    int status = 0;
    for (;;) {
        if (seconds < 0 && std::filesystem::exists(Picture))
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (waitpid(child, &status, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const bool saved = WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(Picture);
    return saved ? seconds : -1;
}

}  // namespace

int main()
{
    const std::string folder = std::filesystem::current_path().string() + "/zv_bench_start_" + std::to_string(getpid());
    std::filesystem::create_directories(folder + "/runtime");
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
    setenv("ZV_BACKEND", "headless", 1);
    setenv("ZV_VERSION_URL", "", 1);

    std::vector<double> starts;
    bool clean = true;
    for (int i = 0; i < Runs; ++i) {
        const double seconds = TimedStart(folder + "/Form1.png");
        clean &= seconds >= 0;
        starts.push_back(seconds);
    }
    std::filesystem::remove_all(folder);
    std::sort(starts.begin(), starts.end());
    const double median = starts[starts.size() / 2];
    if (!clean) std::printf("the program did not save its painted main window\n");
    const bool met = clean && median <= GoalSeconds;
    std::printf("Start to the first painted main window: median %.3f s (goal %.1f s) %s\n", median, GoalSeconds,
                Verdict(met));
    return met ? 0 : 1;
}
