// The main window connected to a slow simulated controller, for the test that has another program destroy its
// settings dialog twice. Says "modal" on its standard output each time the dialog is to be destroyed: first
// once it shows from the menu, then while the second row of an eight-row macro run from it waits on the board.
// After each loss it writes one line per finding: how the dialog's loop ended, whether the main window is
// enabled again, the line that a click on its X+ button sent to the board and whether the dialog showed again
// from the menu; then that the macro stopped with the row in flight, the board got the stop, and the main
// window's Not-Stop reaches the board. Ends with 0 when every finding is as it should be.
// Usage: form1_modal_gone

#include "app/dialogs/SettingsWindow.h"
#include "controls/extended/QxXPButtons.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Timer.h"
#include "platform/ui/stdctrls/Memo.h"
#include "tests/app/window/OperatorForm1.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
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

bool Heard(TSimulatedController& Board, const AnsiString& Line)
{
    const std::vector<AnsiString> lines = Board.ReceivedLines();
    return std::find(lines.begin(), lines.end(), Line) != lines.end();
}

// The bytes the board received after "G0 X2" and its line end.
AnsiString AfterX2(TSimulatedController& Board)
{
    const AnsiString bytes = Board.Transcript().Bytes;
    const size_t x2 = bytes.find("G0 X2\r");
    return x2 == AnsiString::npos ? AnsiString() : bytes.substr(x2 + 6);
}

// A feed hold and a reset after the first Skip bytes.
bool Stopped(const AnsiString& Bytes, size_t Skip = 0)
{
    const size_t hold = Bytes.find('!', Skip);
    return hold != AnsiString::npos && Bytes.find('\x18', hold) != AnsiString::npos;
}

class TModalGone {
public:
    TModalGone(TForm1* Form, TFormEinstellung* Settings, TSimulatedController& Board)
        : form_(Form), settings_(Settings), board_(Board)
    {
        // Each showing of the dialog runs the next call once its loop serves.
        const TNotifyEvent formShow = settings_->OnShow;
        settings_->OnShow = TNotifyEvent::Bind([this, formShow](TObject* Sender) {
            formShow(Sender);
            EventLoop().Queue(whenShown_, nullptr, true);
        });
    }

    // The dialog from the menu, destroyed once it shows.
    bool FromTheMenu()
    {
        whenShown_ = SayModal;
        form_->Einstellungen1Click(nullptr);
        bool good =
            Report(settings_->ModalResult() == mrCancel && !settings_->Visible(), "the dialog's loop ended as Cancel");
        good &= MainWindowEnabled();

        const size_t before = board_.ReceivedLines().size();
        Click(static_cast<TControl*>(form_->FindComponent("btnManXplus")));
        const bool jogged = ServeUntil([&] {
            const std::vector<AnsiString> lines = board_.ReceivedLines();
            return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(),
                               [](const AnsiString& Line) { return Line.rfind("G91 G1 X", 0) == 0; });
        });
        good &= Report(jogged, "the X+ button moved the machine");

        bool shown = false;
        whenShown_ = [&] {
            shown = settings_->Showing();
            settings_->btnCloseSettingsClick(nullptr);
        };
        form_->Einstellungen1Click(nullptr);
        return good & Report(shown, "the dialog showed again");
    }

    // An eight-row macro from the "M" button, its dialog destroyed while "G0 X2" waits on the board.
    bool WhileAMacroRuns()
    {
        settings_->MemoMakro1->Lines()->Clear();
        settings_->MemoMakro1->Lines()->Add("Eight rows");
        for (int x = 1; x <= 8; ++x) settings_->MemoMakro1->Lines()->Add("G0 X" + std::to_string(x));
        TTimer watch(nullptr);
        watch.SetInterval(10);
        watch.SetOnTimer(TNotifyEvent::Bind([&](TObject*) {
            if (!Heard(board_, "G0 X2")) return;
            watch.SetEnabled(false);
            SayModal();
        }));
        whenShown_ = [this] { settings_->btnRunMakro->Click(); };
        form_->btnMakroAufrufenClick(nullptr);
        watch.SetEnabled(false);
        bool good = Report(!settings_->Visible() && Heard(board_, "G0 X2"), "the macro's dialog is gone");
        good &= Report(Stopped(AfterX2(board_)), "the board got the stop after G0 X2");
        good &= MainWindowEnabled();

        const size_t before = AfterX2(board_).size();
        Click(form_->btnStop2);
        good &= Report(ServeUntil([&] { return Stopped(AfterX2(board_), before); }),
                       "the main window's Not-Stop reached the board");
        bool further = false;
        for (int x = 3; x <= 8; ++x) further |= Heard(board_, "G0 X" + std::to_string(x));
        return good & Report(!further, "no macro row went out after G0 X2");
    }

private:
    static void SayModal()
    {
        std::printf("modal\n");
        std::fflush(stdout);
    }
    bool MainWindowEnabled()
    {
        return Report(Desktop().Backend().WindowEnabled(form_->BackendWindow()), "the main window is enabled");
    }

    TForm1* form_;
    TFormEinstellung* settings_;
    TSimulatedController& board_;
    std::function<void()> whenShown_;
};

}  // namespace

int main()
{
    Application->Initialize();
    Backend();
    // Each move takes long enough for the dialog to be found and destroyed while it waits.
    TSimulatedControllerOptions slow;
    slow.MoveTimeMs = 1500;
    TSimulatedController board(slow);
    board.Start();
    TForm1* form = MakeForm1();
    TFormEinstellung* settings = nullptr;
    Application->CreateForm(settings);
    form->SetFormEinstellung(settings);
    form->Show();
    ChoosePort(form, board.SlavePath());
    form->btnConnectPortClick(nullptr);
    if (!ServeUntil([&] { return !board.ReceivedLines().empty(); })) std::fprintf(stderr, "the board heard nothing\n");

    bool good = false;
    {
        TModalGone gone(form, settings, board);
        good = gone.FromTheMenu();
        good &= gone.WhileAMacroRuns();
    }
    if (form->Console().PortOpen()) form->btnConnectPortClick(nullptr);
    settings->Free();
    form->Free();
    board.Stop();
    return good ? 0 : 1;
}
