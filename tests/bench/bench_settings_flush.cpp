// One form-storage save of the main window, Form1 itself (placement and the properties it keeps), into a
// settings file that also holds four macro sections of 100 lines, on the build disk, printed against its goal:
// a median of at most 20 ms, fsync included. Also prints the share of the whole-file replacement (write, fsync, rename).

#include "platform/rtl/Files.h"
#include "platform/ui/stdctrls/Label.h"
#include "storage/QxFormStorage.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/Verdict.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 31;
constexpr double GoalMs = 20.0;

std::string MacroSections()
{
    std::string text;
    for (int macro = 1; macro <= 4; ++macro) {
        text += "[FormEinstellung\\MemoMakro" + std::to_string(macro) + "_Lines]\n";
        for (int line = 0; line < 100; ++line)
            text += "Item" + std::to_string(line) + "=G1 X" + std::to_string(line) + ".500 Y-" +
                    std::to_string(line % 40) + ".250 F800\n";
        text += "Count=100\n\n";
    }
    return text;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class F>
double Milliseconds(F Action)
{
    const auto start = std::chrono::steady_clock::now();
    Action();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    const std::string folder = std::filesystem::current_path().string() + "/zv_bench_settings_" + std::to_string(getpid());
    std::filesystem::create_directories(folder + "/zentavor");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::string settings = folder + "/zentavor/Zentavor.ini";
    WriteFileAtomically(settings, MacroSections());
    TForm1* form = HeadlessForm1();
    auto* storage = dynamic_cast<TQxFormStorage*>(form->FindComponent("QxFormStorage1"));
    std::vector<double> saves, replaces;
    for (int i = 0; i < Runs; ++i) {
        form->lblProbeVal->SetCaption(std::to_string(i));
        saves.push_back(Milliseconds([&] { storage->SaveFormPlacement(); }));
    }
    const AnsiString bytes = MacroSections();
    for (int i = 0; i < Runs; ++i) replaces.push_back(Milliseconds([&] { WriteFileAtomically(settings, bytes); }));
    form->Free();
    std::filesystem::remove_all(folder);

    const double median = Median(saves), replace = Median(replaces);
    std::printf("Form storage save with four 100-line macro sections: median %.2f ms (goal %.0f ms), of which the "
                "whole-file replacement with fsync about %.2f ms (%.0f%%) %s\n",
                median, GoalMs, replace, 100.0 * replace / median, Verdict(median <= GoalMs));
    return median <= GoalMs ? 0 : 1;
}
