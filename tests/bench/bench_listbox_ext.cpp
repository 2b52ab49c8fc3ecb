// A multi-column list box of 10,000 three-column items (built-in font): one scroll step repaints a page of
// 30 rows in at most 15 ms (median). Exits non-zero on a miss.

#include "controls/edits/ZvListBoxExt.h"
#include "controls/framework/ZvSBar.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Numbers.h"
#include "tests/bench/HeadlessBench.h"
#include "tests/bench/Verdict.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Items = 10000;
constexpr int Rows = 30;
constexpr int Steps = 100;
constexpr double LimitMilliseconds = 15;

}  // namespace

int main()
{
    UseBuiltinFontOnly(true);
    TForm* form = HeadlessForm(400, 600);
    auto* list = new TZvListBoxExt(form);
    list->SetParent(form);
    list->SetItemHeight(16);
    list->SetGridLines(glBoth);
    list->SetAlternateColors(true);
    list->HeaderSections()->Items(0)->SetWidth(100);
    list->HeaderSections()->Add()->SetWidth(120);
    list->HeaderSections()->Add()->SetWidth(120);
    for (int i = 0; i < Items; ++i) {
        // The two semicolons split an item into the three columns set up above. Item 405 reads
        // "Job 405;X405 Y405;F805", its last number being 800 + 405 % 400.
        const AnsiString n = IntToStr(i);
        list->Items()->Add("Job " + n + ";X" + n + " Y" + n + ";F" + IntToStr(800 + i % 400));
    }
    // The 16 must stay equal to the item height set above: 30 rows take 480 pixels, with the
    // header's height and 4 pixels added on top.
    list->SetBounds(0, 0, 380, Rows * 16 + list->HeaderHeight() + 4);
    form->Show();
    form->Update();

    TZvScrollBar* bar = list->VertBar();
    std::vector<double> times;
    for (int i = 0; i < Steps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Two steps down, then two up: from the top the list goes to rows 1, 2, 1, 0, so no step
        // runs into an end and leaves nothing to repaint.
        i % 4 < 2 ? bar->LineDown() : bar->LineUp();
        form->Update();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    // Time alone could pass with a hidden scroll bar or a page of fewer than 30 rows, so both are
    // checked too.
    const bool met = median <= LimitMilliseconds && bar->Visible() && list->ListBox()->PageRows() >= Rows;
    std::printf("scroll step of a %d-item three-column list box repainting %d rows: %.2f ms (limit %.0f ms) %s\n",
                Items, list->ListBox()->PageRows(), median, LimitMilliseconds, Verdict(met));
    form->Free();
    return met ? 0 : 1;
}
