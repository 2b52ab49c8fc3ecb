// The main window connected to a simulated controller with the settings dialog shown from its menu, for the
// test that has another program destroy the dialog. Says "modal" on its standard output once the dialog
// shows; once the dialog's loop has ended it writes one line per finding: how the loop ended, whether the
// main window is enabled again, the line that a click on its X+ button sent to the board, and whether the
// dialog showed again from the menu. Ends with 0 when every finding is as it should be.
// Usage: form1_modal_gone

#include "app/dialogs/SettingsWindow.h"
#include "platform/ui/Desktop.h"
#include "tests/app/window/OperatorForm1.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Serves the loop until Done holds or ten seconds passed.
bool ServeUntil(const std::function<bool()>& Done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        EventLoop().ProcessMessages();
    }
    return true;
}

// A click of the left button on the middle of the control, as the backend reports one.
void Click(TControl* Control)
{
    TWinControl* top = Control->TopLevel();
    const TBackendRect window = Desktop().Backend().WindowBounds(top->BackendWindow());
    const TPoint at = Control->ClientToScreen({Control->Width() / 2, Control->Height() / 2});
    for (const TBackendEventKind kind :
         {TBackendEventKind::MouseMove, TBackendEventKind::MouseDown, TBackendEventKind::MouseUp}) {
        TBackendEvent event;
        event.Kind = kind;
        event.Window = top->BackendWindow();
        event.X = at.X - window.Left;
        event.Y = at.Y - window.Top;
        event.Modifiers = kind == TBackendEventKind::MouseUp ? 0 : bmLeft;
        Desktop().BackendEvent(event);
    }
}

bool Report(bool Holds, const char* Finding)
{
    std::printf("%s %s\n", Holds ? "ok" : "FAILED", Finding);
    std::fflush(stdout);
    return Holds;
}

}  // namespace

int main()
{
    Application->Initialize();
    Backend();
    TSimulatedController board;
    board.Start();
    TForm1* form = MakeForm1();
    TFormEinstellung* settings = nullptr;
    Application->CreateForm(settings);
    form->SetFormEinstellung(settings);
    form->Show();
    ChoosePort(form, board.SlavePath());
    form->btnConnectPortClick(nullptr);
    if (!ServeUntil([&] { return !board.ReceivedLines().empty(); })) std::fprintf(stderr, "the board heard nothing\n");

    // Each showing of the dialog runs the next call once its loop serves.
    std::function<void()> whenShown = [] {
        std::printf("modal\n");
        std::fflush(stdout);
    };
    const TNotifyEvent formShow = settings->OnShow;
    settings->OnShow = TNotifyEvent::Bind([&](TObject* Sender) {
        formShow(Sender);
        EventLoop().Queue(whenShown, nullptr, true);
    });
    form->Einstellungen1Click(nullptr);
    bool good = Report(settings->ModalResult() == mrCancel && !settings->Visible(), "the dialog's loop ended as Cancel");
    good &= Report(Desktop().Backend().WindowEnabled(form->BackendWindow()), "the main window is enabled");

    const size_t before = board.ReceivedLines().size();
    Click(static_cast<TControl*>(form->FindComponent("btnManXplus")));
    const bool jogged = ServeUntil([&] {
        const std::vector<AnsiString> lines = board.ReceivedLines();
        return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                           [](const AnsiString& Line) { return Line.rfind("G91 G1 X", 0) == 0; });
    });
    good &= Report(jogged, "the X+ button moved the machine");

    bool shown = false;
    whenShown = [&] {
        shown = settings->Showing();
        settings->btnCloseSettingsClick(nullptr);
    };
    form->Einstellungen1Click(nullptr);
    good &= Report(shown, "the dialog showed again");
    form->btnConnectPortClick(nullptr);
    settings->Free();
    form->Free();
    board.Stop();
    return good ? 0 : 1;
}
