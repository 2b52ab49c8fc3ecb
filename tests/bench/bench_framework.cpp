// The main window's framework controls: a full repaint of a client panel with 19 group boxes and four
// read-outs must take at most 8 ms, and a read-out's caption change with its paint at most 0.3 ms.

#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Forms.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Builds one form whose panel holds all the controls, paints it once untimed, then times two loops
// over it: whole repaints, and caption changes that go round the four read-outs. Both loops go
// through Milliseconds, which gives a mean per step, and each mean is held against its own limit.
// Either miss makes the exit code a failure.
constexpr int Repaints = 100;
constexpr int Captions = 2000;
constexpr double RepaintLimit = 8;
constexpr double CaptionLimit = 0.3;

// The label belongs to the parent's owner, here the form, so freeing the form frees it too; Parent
// only decides where it is shown.
TZvSimpleLabel* Readout(TWinControl* Parent, Integer Left, Integer Top)
{
    auto* label = new TZvSimpleLabel(Parent->Owner());
    label->SetAutoSize(false);
    label->SetTransparent(false);
    label->SetBounds(Left, Top, 160, 36);
    label->SetColor(clBlack);
    label->Font()->SetName("Courier New");
    label->Font()->SetHeight(-23);
    label->Font()->SetStyle(TFontStyles{fsBold});
    label->Font()->SetColor(clLime);
    label->SetAlignment(agCenterRight);
    label->SetShowAccelChar(false);
    label->SetCaption(" ----- ");
    label->SetParent(Parent);
    return label;
}

// Passes the index to Step and divides the whole time by Count, which must be above zero. A single
// slow step is spread over the rest: 100 steps in 500 ms give 5 ms.
template <class F>
double Milliseconds(int Count, F Step)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Count; ++i) Step(i);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / Count;
}

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetClientWidth(1024);
    form->SetClientHeight(740);
    auto* panel = new TZvSimplePanel(form);
    panel->Bevel()->SetMode(bmCustom);
    panel->SetAlign(alClient);
    panel->SetColor(static_cast<TColor>(12507350));
    panel->SetParent(form);
    for (int i = 0; i < 19; ++i) {
        auto* box = new TZvGroupBox(form);
        // Five boxes to a row, 200 pixels apart across and 140 down: box 18 is in column 3 of row
        // 3, at (604, 424), and ends at 554, above the read-outs that start at 620.
        box->SetBounds((i % 5) * 200 + 4, (i / 5) * 140 + 4, 192, 130);
        box->SetCaption(" Group " + IntToStr(i) + " ");
        // One box has its caption at the left, so the repaint covers both alignments.
        box->SetAlignment(i == 0 ? gcaLeftTop : gcaTopCenter);
        box->CaptionFont()->SetName("Arial");
        box->CaptionFont()->SetHeight(-13);
        box->SetParent(panel);
    }
    TZvSimpleLabel* readouts[4];
    for (int i = 0; i < 4; ++i) readouts[i] = Readout(panel, 820 - (i % 2) * 170, 620 + (i / 2) * 50);
    // The first paint happens here, which keeps its one-time costs out of the figures.
    form->Show();
    form->Update();

    const double repaint = Milliseconds(Repaints, [&](int) {
        // Invalidate only marks the form as needing paint; Update has it painted within the timed
        // step.
        form->Invalidate();
        form->Update();
    });
    // A label never gets the text it already shows: read-out 1 goes from "1.000" to "5.000", so
    // each step is a real change.
    const double caption = Milliseconds(Captions, [&](int i) { readouts[i % 4]->SetCaption(IntToStr(i) + ".000"); });
    const bool repaintOk = repaint <= RepaintLimit;
    const bool captionOk = caption <= CaptionLimit;
    std::printf("repaint of 19 group boxes and 4 read-outs: %.2f ms (limit %.0f ms) %s\n", repaint, RepaintLimit,
                Verdict(repaintOk));
    std::printf("read-out caption change and paint: %.3f ms (limit %.1f ms) %s\n", caption, CaptionLimit,
                Verdict(captionOk));
    form->Free();
    return repaintOk && captionOk ? EXIT_SUCCESS : EXIT_FAILURE;
}
