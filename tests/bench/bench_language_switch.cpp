// The main window's switch from English to German, as the language menu makes it: the manager loads the
// German files and the window's language controller translates Form1. Prints the median of the switch
// against its goal of 20 ms (the way back to English, untimed, comes between the rounds).

#include "i18n/LanguageController.h"
#include "tests/bench/Form1Bench.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 21;
constexpr double GoalMs = 20.0;

}  // namespace

int main()
{
    TForm1* form = HeadlessForm1();
    auto* controller = dynamic_cast<TplsController*>(form->FindComponent("plsController1"));
    std::vector<double> switches;
    bool clean = true;
    for (int i = 0; i < Runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        controller->SetLanguageCode("de");
        switches.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        clean &= LanguageManager()->LastError().empty() && LanguageManager()->LanguageCode() == "de";
        controller->SetLanguageCode("en");
    }
    form->Free();
    std::sort(switches.begin(), switches.end());
    const double median = switches[switches.size() / 2];
    if (!clean) std::printf("the switch to German reported an error\n");
    std::printf("Form1 English to German (files loaded, window translated): median %.2f ms (goal %.0f ms) %s\n",
                median, GoalMs, Verdict(median <= GoalMs));
    return clean && median <= GoalMs ? 0 : 1;
}
