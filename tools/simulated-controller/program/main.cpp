// Runs a simulated controller board on a pseudo-terminal until SIGINT or SIGTERM. Prints the device of its
// port and announces the port in the user's folder of simulated ports, so that the program lists it.

#include "platform/os/PortList.h"
#include "platform/rtl/Exceptions.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// The defaults named here are plain text: ParseArguments leaves a field alone when its option is
// not given, so they must be kept in step with the initial values in TSimulatedControllerOptions.
const char* const kUsage =
    "usage: zentavor-simulated-controller [options]\n"
    "  --name NAME        name under which the port is listed (default: sim-<terminal number>)\n"
    "  --reply-delay MS   time the board takes to answer a line (default 0)\n"
    "  --move-time MS     time one motion block takes (default 0)\n"
    "  --planner N        motion blocks the planner holds (default 18)\n"
    "  --report-buffer    status reports carry Buf: and RX: ($10=15)\n"
    "  --locked           homing enabled ($22=1) is stored: power up in the alarm lock\n"
    "  --no-report-homing no status report during a homing cycle\n"
    "  --probe-surface Z  machine Z where G38.2 touches (default: it never does)\n"
    "  --restart-on-open  restart when the port is opened after DTR dropped\n"
    "  --boot-delay MS    time the board takes to boot before its banner (default 0)\n"
    "  --reset-time MS    time a soft reset takes; what the board is sent meanwhile is lost (default 0)\n"
    "  --help             this text\n";

// What the command line asks for. An empty Name means none was given, and main then derives one
// from the terminal's path.
struct TArguments {
    TSimulatedControllerOptions Options;
    AnsiString Name;
};

// Finds the field that an option without a value sets. Null tells ParseArguments that the option
// is no such switch and has to be followed by a value.
bool* Switch(TSimulatedControllerOptions& options, const std::string& option)
{
    return option == "--report-buffer"      ? &options.ReportBuffer
           : option == "--locked"           ? &options.LockedAtStart
           : option == "--no-report-homing" ? &options.NoReportWhileHoming
           : option == "--restart-on-open"  ? &options.RestartOnOpen
                                            : nullptr;
}

// The same lookup for options that take a whole number. Null here means the option is unknown, as
// this is the last table ParseArguments asks.
Integer* Count(TSimulatedControllerOptions& options, const std::string& option)
{
    return option == "--reply-delay"  ? &options.ReplyDelayMs
           : option == "--move-time"  ? &options.MoveTimeMs
           : option == "--planner"    ? &options.PlannerBlocks
           : option == "--boot-delay" ? &options.BootDelayMs
           : option == "--reset-time" ? &options.ResetTimeMs
                                      : nullptr;
}

// The whole text as a number; false when it is not one.
template <typename T>
bool ParseNumber(const std::string& text, T& number)
{
    // Receives how many characters the conversion used. It stops at the first one that does not
    // fit, so "12ms" gives 12 with used at 2 of 4, and the comparison below refuses it.
    size_t used = 0;
    try {
        if constexpr (std::is_integral_v<T>)
            number = std::stoi(text, &used);
        else
            number = std::stod(text, &used);
    } catch (const std::exception&) {
        // Empty text, text without a number and a number out of range all end here, because the
        // conversion throws for them.
        return false;
    }
    return used == text.size();
}

// Applies the options from left to right, so a repeated one takes its last value. After false,
// arguments may be partly filled and should not be used.
bool ParseArguments(int argc, char** argv, TArguments& arguments)
{
    auto& options = arguments.Options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (bool* flag = Switch(options, option)) {
            *flag = true;
            continue;
        }
        // A last option that is no switch has no value to read. This also refuses --help when it
        // follows other options, since main handles it only on its own.
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (option == "--name") {
            // Refusing a slash and a leading dot, which covers "." and "..", leaves a name that
            // can stand as a single visible entry in a folder.
            if (value.empty() || value.find('/') != std::string::npos || value.front() == '.') return false;
            arguments.Name = value;
        } else if (option == "--probe-surface") {
            double z = 0;
            if (!ParseNumber(value, z)) return false;
            options.ProbeSurfaceZ = z;
        } else {
            Integer* number = Count(options, option);
            // The null test comes first because ParseNumber writes through the pointer. Zero
            // passes, negative numbers do not.
            if (!number || !ParseNumber(value, *number) || *number < 0) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    TArguments arguments;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!ParseArguments(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        // Exit codes: 2 for bad arguments, 1 for an exception from the controller, 0 after a stop
        // by signal or --help.
        return 2;
    }
    // Blocked before the board's thread starts, so that only sigwait below takes them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this has to precede Start. A
    // signal that comes before sigwait stays pending and is taken there, so the port is still
    // withdrawn.
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    try {
        TSimulatedController controller(arguments.Options);
        controller.Start();
        const AnsiString& path = controller.SlavePath();
        // A path of /dev/pts/5 gives the name sim-5.
        const AnsiString name = arguments.Name.empty() ? "sim-" + path.substr(path.rfind('/') + 1) : arguments.Name;
        bool announced = true;
        try {
            AnnounceSimulatedPort(name, path);
        } catch (const Exception& e) {
            // A failed announcement does not end the run: the board can still be reached by the
            // printed path. The flag keeps the shutdown from withdrawing a port that was not
            // listed.
            announced = false;
            std::fprintf(stderr, "The port is not listed: %s\n", e.what());
        }
        std::printf("%s\n", path.c_str());
        // Output to a pipe is buffered, so without the flush a script waiting for the path would
        // get nothing while sigwait blocks. Standard output carries just the path; notices go to
        // stderr.
        std::fflush(stdout);
        if (announced) std::fprintf(stderr, "Listed as %s. Stop with Ctrl-C.\n", name.c_str());

        int signal = 0;
        sigwait(&endSignals, &signal);
        // Withdrawn before the board stops, so that the list does not offer a port that no longer
        // answers.
        if (announced) WithdrawSimulatedPort(name);
        controller.Stop();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
