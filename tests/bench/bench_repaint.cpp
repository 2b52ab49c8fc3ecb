// A full repaint of a 1280 x 800 window holding 200 simple controls (half windowed, half graphic, each
// filling itself and drawing a frame) must take at most 10 ms.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Repaints = 100;
constexpr double LimitMilliseconds = 10;

// The fill comes first because it covers the whole rectangle and would wipe out the frame. The
// brush is left black, which is harmless here since each call sets its fill colour anew.
void PaintBox(TCanvas* canvas, const TRect& r, TColor fill)
{
    canvas->Brush()->SetColor(fill);
    canvas->FillRect(r);
    canvas->Brush()->SetColor(clBlack);
    canvas->FrameRect(r);
}

class TBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override { PaintBox(Canvas(), ClientRect(), clSkyBlue); }
};

class TMark : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override { PaintBox(Canvas(), ClientRect(), clCream); }
};

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    auto* form = new TForm(Application);
    form->SetClientWidth(1280);
    form->SetClientHeight(800);
    for (int i = 0; i < 200; ++i) {
        // A grid of 20 columns by 10 rows with a pitch of 64 x 80 fills the 1280 x 800 client
        // area. Control 199 sits in column 19, row 9, from (1218, 722) to (1278, 798), so no two
        // controls overlap.
        const TRect cell = Bounds((i % 20) * 64 + 2, (i / 20) * 80 + 2, 60, 76);
        // Odd numbers become TMark, even ones TBox. The cast gives both branches the common type
        // TControl*, without which the conditional would not compile.
        TControl* control = i % 2 ? static_cast<TControl*>(new TMark(form)) : new TBox(form);
        control->SetBoundsRect(cell);
        control->SetParent(form);
    }
    form->Show();
    // The first paint happens here, ahead of the timer.
    form->Update();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Repaints; ++i) {
        // Update paints only what is marked as invalid, so each round has to invalidate the form
        // again.
        form->Invalidate();
        form->Update();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / Repaints;
    const bool ok = ms <= LimitMilliseconds;
    std::printf("full repaint of 1280x800 with 200 controls: %.2f ms (limit %.0f ms) %s\n", ms, LimitMilliseconds,
                Verdict(ok));
    form->Free();
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
