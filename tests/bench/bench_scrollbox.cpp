// A scroll box with 500 child panels: a line step (children moved, box repainted) must take at most 5 ms.

#include "controls/framework/ZvCustomScrollBoxExt.h"
#include "controls/framework/ZvPanels.h"
#include "controls/framework/ZvSBar.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Children = 500;
constexpr int Steps = 200;
constexpr double StepLimit = 5;

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetClientWidth(640);
    form->SetClientHeight(480);
    auto* box = new TZvCustomScrollBoxExt(form);
    box->SetAlign(alClient);
    box->SetParent(form);
    for (int i = 0; i < Children; ++i) {
        auto* panel = new TZvSimplePanel(form);
        // The 500 panels form 25 rows of 20. The last row ends at 24 * 40 + 36 = 996 pixels, well
        // below the 480-pixel client height, so there is something to scroll vertically.
        panel->SetBounds((i % 20) * 60, (i / 20) * 40, 56, 36);
        panel->SetParent(box);
    }
    form->Show();
    form->Update();

    TZvScrollBar* bar = box->VertBar();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Steps; ++i) {
        // Down and up alternate, so the box stays near its top however many steps are run, and an
        // even count ends where it began.
        if (i % 2 == 0) {
            bar->LineDown();
        } else {
            bar->LineUp();
        }
        // Repainting inside the loop makes every step pay for its own paint instead of letting
        // several merge into one.
        form->Update();
    }
    // This is the mean over all steps, not a median, so a single slow step raises it.
    const double step =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / Steps;
    // A bar that is not visible fails the run, whatever the time.
    const bool ok = step <= StepLimit && bar->Visible();
    std::printf("line step of a scroll box with %d child panels: %.2f ms (limit %.0f ms) %s\n", Children, step,
                StepLimit, Verdict(ok));
    form->Free();
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
