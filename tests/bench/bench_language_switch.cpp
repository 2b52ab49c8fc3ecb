// Switches from English to German. First the main window alone, as its language controller makes it: the
// manager loads the German files and the controller translates Form1 (goal 20 ms). Then the program's seven
// windows, made in the program's order, through the main window's language menu: the manager's change
// event reaches the master controller, which translates every window (goal 100 ms). Prints the medians
// against their goals (the way back to English, untimed, comes between the rounds).

#include "app/ProgramWindows.h"
#include "i18n/LanguageController.h"
#include "platform/classes/TypeInfo.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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

}  // namespace

int main()
{
    TForm1* form = HeadlessForm1();
    auto* controller = dynamic_cast<TplsController*>(form->FindComponent("plsController1"));
    bool form1Clean = true;
    const double form1 =
        MedianSwitchMs([controller](const char* Code) { controller->SetLanguageCode(Code); }, form1Clean);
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

    const bool form1Met = Report("Form1 English to German (files loaded, window translated)", form1, Form1GoalMs,
                                 form1Clean);
    const bool windowsMet = Report("seven windows English to German through the language menu", windows,
                                   WindowsGoalMs, windowsClean);
    return form1Met && windowsMet ? 0 : 1;
}
