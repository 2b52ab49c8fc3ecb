// Fills the line lists of a shown memo, list box and combo box on the headless backend the ways a program
// does (single Add calls as a console logs, appending to a long log, Assign, AddStrings, Text, LoadFromFile)
// and prints each time against its limit. The memo's last step checks that appending to 1,000,000 lines
// costs no more per line than appending to an empty memo; its bulk fills of 1,000,000 lines show that they
// take time in proportion to the lines.

#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/ComboBox.h"
#include "platform/ui/stdctrls/ListBox.h"
#include "platform/ui/stdctrls/Memo.h"

#include "tests/bench/HeadlessBench.h"
#include "tests/bench/Verdict.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int ManyLines = 1000000;
constexpr int SomeLines = 100000;
constexpr double AddLimitSeconds = 1.0;   // 1,000,000 single Add calls
constexpr double BulkLimitSeconds = 0.2;  // 100,000 lines in one call
constexpr double ManyBulkLimitSeconds = 10 * BulkLimitSeconds;  // 1,000,000 lines in one call
// Appending to a long text may cost this much more per line than to an empty one (allows for noise).
constexpr double GrowthLimit = 1.5;

AnsiString LineText(int i)
{
    return "G1 X" + std::to_string(i % 300) + ".125 Y-" + std::to_string(i % 97) + ".500 F800";
}

bool Report(const char* What, double Seconds, double Limit)
{
    const bool ok = Seconds <= Limit;
    std::printf("%-58s %7.3f s (limit %.2f s) %s\n", What, Seconds, Limit, Verdict(ok));
    return ok;
}

void AddLines(TStrings* Lines, int From, int Count)
{
    for (int i = From; i < From + Count; ++i) Lines->Add(LineText(i));
}

std::string Thousands(int N)
{
    return N >= 1000000 ? std::to_string(N / 1000000) + ",000,000" : std::to_string(N / 1000) + ",000";
}

std::string TempFileName()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/zv_bench_text_lines_" + std::to_string(getpid()) + ".txt";
}

// Assign, AddStrings, Text and LoadFromFile of Lines lines into Lines, and Add inside BeginUpdate.
bool BulkFills(const char* Control, TStrings* Lines, int LineCount, double Limit)
{
    TStringList source;
    AddLines(&source, 0, LineCount);
    const std::string file = TempFileName();
    source.SaveToFile(file);
    const AnsiString text = source.Text();
    const std::pair<const char*, std::function<void()>> fills[] = {
        {"Assign", [&] { Lines->Assign(&source); }},
        {"AddStrings", [&] { Lines->AddStrings(&source); }},
        {"Text", [&] { Lines->SetText(text); }},
        {"LoadFromFile", [&] { Lines->LoadFromFile(file); }},
        {"Add inside BeginUpdate",
         [&] {
             Lines->BeginUpdate();
             AddLines(Lines, 0, LineCount);
             Lines->EndUpdate();
         }},
    };
    bool ok = true;
    for (const auto& [name, fill] : fills) {
        Lines->Clear();
        const double seconds = Seconds(fill);
        const std::string what = std::string(Control) + ": " + name + " of " + Thousands(LineCount) + " lines";
        ok = Report(what.c_str(), seconds, Limit) && Lines->Count() == LineCount && ok;
    }
    unlink(file.c_str());
    return ok;
}

bool SingleAdds(const char* Control, TStrings* Lines)
{
    Lines->Clear();
    const double seconds = Seconds([&] { AddLines(Lines, 0, ManyLines); });
    const std::string what = std::string(Control) + ": 1,000,000 single Add calls";
    return Report(what.c_str(), seconds, AddLimitSeconds) && Lines->Count() == ManyLines;
}

// 100,000 appends to an empty memo, then to one of 1,000,000 lines, with a repaint every 1,000 lines as a
// running console would see it. Each 100,000 is timed in ten slices and the median slice counts, so that a
// moment of a busy machine does not decide.
bool Growth(TStrings* Lines)
{
    constexpr int Slices = 10;
    constexpr int SliceLines = SomeLines / Slices;
    const auto append = [&](int From) {
        std::vector<double> slices;
        for (int slice = 0; slice < Slices; ++slice) {
            const int first = From + slice * SliceLines;
            slices.push_back(Seconds([&] {
                for (int i = first; i < first + SliceLines; ++i) {
                    Lines->Add(LineText(i));
                    if (i % 1000 == 0) Application->ProcessMessages();
                }
            }));
        }
        std::nth_element(slices.begin(), slices.begin() + Slices / 2, slices.end());
        return slices[Slices / 2] * Slices;
    };
    Lines->Clear();
    const double first = append(0);
    AddLines(Lines, SomeLines, ManyLines - SomeLines);
    Application->ProcessMessages();
    const double last = append(ManyLines);
    const double ratio = last / first;
    const bool ok = ratio <= GrowthLimit && Lines->Count() == ManyLines + SomeLines;
    std::printf("TMemo: 100,000 appends to 1,000,000 lines cost %.3f s, to none %.3f s: %.2f times "
                "(limit %.2f) %s\n",
                last, first, ratio, GrowthLimit, Verdict(ok));
    return ok;
}

}  // namespace

int main()
{
    TForm* form = HeadlessForm(320, 500);
    auto* memo = Place<TMemo>(form, 0, 300, 300);
    memo->SetScrollBars(ssVertical);
    auto* list = Place<TListBox>(form, 300, 300, 150);
    auto* combo = Place<TComboBox>(form, 460, 300, 21);
    form->Show();
    Application->ProcessMessages();

    bool ok = SingleAdds("TMemo", memo->Lines());
    ok = Growth(memo->Lines()) && ok;
    ok = BulkFills("TMemo", memo->Lines(), SomeLines, BulkLimitSeconds) && ok;
    ok = BulkFills("TMemo", memo->Lines(), ManyLines, ManyBulkLimitSeconds) && ok;
    ok = SingleAdds("TListBox", list->Items()) && ok;
    ok = BulkFills("TListBox", list->Items(), SomeLines, BulkLimitSeconds) && ok;
    ok = SingleAdds("TComboBox", combo->Items()) && ok;
    ok = BulkFills("TComboBox", combo->Items(), SomeLines, BulkLimitSeconds) && ok;
    form->Free();
    return ok ? 0 : 1;
}
