// Switches from English to German. First the main window alone, as its language controller makes it: the
// manager loads the German files and the controller translates Form1 (goal 20 ms). Then the program's seven
// windows, made in the program's order, through the main window's language menu: the manager's change
// event reaches the master controller, which translates every window (goal 100 ms). Prints the medians
// against their goals (the way back to English, untimed, comes between the rounds).
//
// Then big German files through the main window's controller: one with N lines in its "messages" section,
// one whose line gives the window's hint N bytes, which the manager refuses as longer than any text a window
// shows. Each at twice the size of the other: loading and translating (or refusing) the larger must stay
// within its limit and take at most 3 times the processor time and peak memory of the smaller (linear costs
// give 2, quadratic ones 4).

#include "app/ProgramWindows.h"
#include "i18n/LanguageController.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Files.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/ProcessUsage.h"
#include "tests/bench/Verdict.h"
#include "tests/support/SourceLanguageFiles.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 21;
constexpr double Form1GoalMs = 20.0;
constexpr double WindowsGoalMs = 100.0;

// The median time of German, each round followed by English; false in Clean when a switch failed.
double MedianSwitchMs(const std::function<void(const char*)>& Switch, bool& Clean)
{
    std::vector<double> switches;
    for (int i = 0; i < Runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Switch("de");
        switches.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        Clean &= LanguageManager()->LastError().empty() && LanguageManager()->LanguageCode() == "de";
        Switch("en");
    }
    std::sort(switches.begin(), switches.end());
    return switches[switches.size() / 2];
}

bool Report(const char* What, double MedianMs, double GoalMs, bool Clean)
{
    if (!Clean) std::printf("%s: the switch to German reported an error\n", What);
    std::printf("%s: median %.2f ms (goal %.0f ms) %s\n", What, MedianMs, GoalMs, Verdict(MedianMs <= GoalMs));
    return Clean && MedianMs <= GoalMs;
}

AnsiString FileBytes(const AnsiString& Path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(Path, std::ios::binary).rdbuf();
    return bytes.str();
}

// A figure of /proc/self/status in kB ("VmHWM", the peak, or "VmRSS").
double StatusKB(const std::string& Field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(Field + ":")) return std::stod(line.substr(Field.size() + 1));
    return 0;
}

// Starts a new peak at the present memory; false where the system does not allow it.
bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

struct TBigFile {
    const char* What;
    size_t Small, Large;  // lines or bytes
    double LimitSeconds;  // for the larger
    bool Refused;         // a line longer than any window shows refuses the file, in the same time and memory
    std::function<AnsiString(size_t)> Section;
};

struct TLoad {
    double Seconds = 0;
    double PeakGrowthMB = 0;
    double FileMB = 0;
    bool Refused = false;  // the switch reported an error
};

// German from German plus Extra, loaded and the windows translated; back to English untimed.
TLoad LoadGerman(TplsController* Controller, const AnsiString& Folder, const AnsiString& German,
                 const AnsiString& Extra)
{
    {
        std::ofstream file(Folder + "Zentavor.de.lng", std::ios::binary);
        file << German << Extra;
    }
    TLoad load;
    load.FileMB = static_cast<double>(German.size() + Extra.size()) / (1024.0 * 1024.0);
    const bool reset = ResetPeakMemory();
    const double before = reset ? StatusKB("VmRSS") : StatusKB("VmHWM");
    const double cpuBefore = CpuSeconds(ProcessUsage());
    Controller->SetLanguageCode("de");
    load.Seconds = CpuSeconds(ProcessUsage()) - cpuBefore;
    load.PeakGrowthMB = std::max(0.0, StatusKB("VmHWM") - before) / 1024.0;
    load.Refused = !LanguageManager()->LastError().empty() || LanguageManager()->LanguageCode() != "de";
    Controller->SetLanguageCode("en");
    return load;
}

bool BigFiles(TplsController* Controller)
{
    const AnsiString folder = GetTempFolder() + "zv-bench-languages-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ZV_SOURCE_DIR "/Langs/Zentavor.en.lng", folder + "Zentavor.en.lng");
    const AnsiString german = FileBytes(ZV_SOURCE_DIR "/Langs/Zentavor.de.lng");
    LanguageManager()->SetFolder(folder);
    Controller->SetLanguageCode("en");
    const TBigFile files[] = {
        {"messages lines", 50000, 100000, 0.5, false,
         [](size_t Lines) {
             AnsiString text = "\n[messages]\n";
             for (size_t i = 0; i < Lines / 2; ++i)
                 text += "Message " + std::to_string(i) + "\nMeldung " + std::to_string(i) + "\n";
             return text;
         }},
        {"bytes in one line", 10 << 20, 20 << 20, 1.0, true,
         [](size_t Bytes) { return "\n[TForm1]\nself.Hint=" + AnsiString(Bytes, 'x') + "\n"; }},
    };
    bool met = true;
    for (const TBigFile& file : files) {
        const TLoad small = LoadGerman(Controller, folder, german, file.Section(file.Small));
        const TLoad large = LoadGerman(Controller, folder, german, file.Section(file.Large));
        const double ratio = large.Seconds / std::max(small.Seconds, 1e-3);
        const double memoryRatio = large.PeakGrowthMB / std::max(small.PeakGrowthMB, 1.0);
        const bool clean = small.Refused == file.Refused && large.Refused == file.Refused;
        const bool fast = large.Seconds <= file.LimitSeconds && ratio <= 3;
        const bool lean = memoryRatio <= 3;
        if (!clean)
            std::printf("German with %zu %s: the switch %s\n", file.Large, file.What,
                        file.Refused ? "took the file" : "reported an error");
        std::printf("German with %zu %s: %.3f s processor (%zu: %.3f s, ratio %.2f; limits %.1f s, 3) %s\n", file.Large,
                    file.What, large.Seconds, file.Small, small.Seconds, ratio, file.LimitSeconds, Verdict(fast));
        std::printf(
            "German with %zu %s: peak memory +%.1f MB for %.1f MB of file (%zu: +%.1f MB, ratio %.2f; "
            "limit 3) %s\n",
            file.Large, file.What, large.PeakGrowthMB, large.FileMB, file.Small, small.PeakGrowthMB, memoryRatio,
            Verdict(lean));
        met = met && clean && fast && lean;
    }
    std::filesystem::remove_all(folder);
    UseSourceLanguageFiles();
    return met;
}

}  // namespace

int main()
{
    TForm1* form = HeadlessForm1();
    auto* controller = dynamic_cast<TplsController*>(form->FindComponent("plsController1"));
    bool form1Clean = true;
    const double form1 =
        MedianSwitchMs([controller](const char* Code) { controller->SetLanguageCode(Code); }, form1Clean);
    const bool bigFilesMet = BigFiles(controller);
    form->Free();

    bool windowsClean = true;
    double windows = 0;
    {
        TProgramWindows program;
        program.Create();
        program.Form1->Show();
        windows = MedianSwitchMs([&program](const char* Code) { program.Form1->SetLanguage(Code); }, windowsClean);
        // The last window made is reached as well.
        program.Form1->SetLanguage("de");
        windowsClean &= GetStrProp(program.FormJob->FindComponent("btnExitJobFormNoProcess"), "Caption") == "Beenden";
        program.Free();
    }

    const bool form1Met =
        Report("Form1 English to German (files loaded, window translated)", form1, Form1GoalMs, form1Clean);
    const bool windowsMet =
        Report("seven windows English to German through the language menu", windows, WindowsGoalMs, windowsClean);
    return form1Met && windowsMet && bigFilesMet ? 0 : 1;
}
