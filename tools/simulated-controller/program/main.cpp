// Runs a simulated controller board on a pseudo-terminal until SIGINT or SIGTERM. Prints the device of its
// port and announces the port in the user's folder of simulated ports, so that the program lists it.

#include "platform/os/PortList.h"
#include "platform/rtl/Exceptions.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kUsage =
    "usage: zentavor-simulated-controller [options]\n"
    "  --name NAME        name under which the port is listed (default: sim-<terminal number>)\n"
    "  --reply-delay MS   time the board takes to answer a line (default 0)\n"
    "  --move-time MS     time one motion block takes (default 0)\n"
    "  --planner N        motion blocks the planner holds (default 18)\n"
    "  --report-buffer    status reports carry Buf: and RX:\n"
    "  --locked           start and come out of every reset in the alarm lock\n";

struct TArguments {
    TSimulatedControllerOptions Options;
    AnsiString Name;
};

bool ParseArguments(int argc, char** argv, TArguments& arguments)
{
    auto& options = arguments.Options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--report-buffer") {
            options.ReportBuffer = true;
            continue;
        }
        if (option == "--locked") {
            options.LockedAtStart = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (option == "--name") {
            if (value.empty() || value.find('/') != std::string::npos || value.front() == '.') return false;
            arguments.Name = value;
            continue;
        }
        Integer* number = option == "--reply-delay" ? &options.ReplyDelayMs
                          : option == "--move-time" ? &options.MoveTimeMs
                          : option == "--planner"   ? &options.PlannerBlocks
                                                    : nullptr;
        size_t used = 0;
        try {
            if (number) *number = std::stoi(value, &used);
        } catch (const std::exception&) {
            return false;
        }
        if (!number || used != value.size() || *number < 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    TArguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Blocked before the board's thread starts, so that only sigwait below takes them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    try {
        TSimulatedController controller(arguments.Options);
        controller.Start();
        const AnsiString& path = controller.SlavePath();
        const AnsiString name = arguments.Name.empty() ? "sim-" + path.substr(path.rfind('/') + 1) : arguments.Name;
        bool announced = true;
        try {
            AnnounceSimulatedPort(name, path);
        } catch (const Exception& e) {
            announced = false;
            std::fprintf(stderr, "The port is not listed: %s\n", e.what());
        }
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        if (announced) std::fprintf(stderr, "Listed as %s. Stop with Ctrl-C.\n", name.c_str());

        int signal = 0;
        sigwait(&endSignals, &signal);
        if (announced) WithdrawSimulatedPort(name);
        controller.Stop();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
