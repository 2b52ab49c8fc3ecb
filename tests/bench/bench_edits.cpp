// The self-drawn edit: a keystroke with its repaint in a 200-pixel edit holding 2,000 characters must take
// at most 1 ms.

#include "controls/edits/ZvCustomEdit.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Keystrokes = 500;
// In milliseconds, compared with the mean over all keystrokes: 250 ms for the 500 gives 0.5. One
// slow keystroke of 10 ms adds only 0.02 to it.
constexpr double KeystrokeLimit = 1;

}  // namespace

int main()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetClientWidth(300);
    form->SetClientHeight(100);
    auto* edit = new TZvCustomEdit(form);
    edit->SetBounds(10, 10, 200, 21);
    edit->SetParent(form);
    WideString text;
    for (int i = 0; i < 2000; ++i) text += static_cast<WideChar>(u'a' + i % 26);
    edit->SetWideText(text);
    form->Show();
    edit->SetFocus();
    // The middle of the text, so typing starts with 1,000 characters on either side of the caret.
    edit->SetCaretPos(1000);
    // Paints what is pending before the clock starts, keeping the first paint out of the result.
    form->Update();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Keystrokes; ++i) {
        WideChar key = static_cast<WideChar>(u'a' + i % 26);
        edit->Perform(WM_CHAR, key);
        // Updating after each key charges every keystroke with its own repaint, instead of leaving
        // one for the end.
        form->Update();
    }
    const double keystroke =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / Keystrokes;
    const bool ok = keystroke <= KeystrokeLimit;
    std::printf("keystroke with repaint in a 200-px edit of 2,000 characters: %.3f ms (limit %.0f ms) %s\n",
                keystroke, KeystrokeLimit, Verdict(ok));
    form->Free();
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
