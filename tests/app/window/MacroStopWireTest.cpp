// A macro of eight rows from the settings dialog on a slow simulated controller, stopped while "G0 X2" waits:
// by another program destroying the dialog, which stops as its own Not-Stop does, and by a click on the main
// window's Not-Stop that comes right after the dialog is gone. The stop reaches the board after "G0 X2"; no
// further row of the macro does.

#include "app/dialogs/SettingsWindow.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/styled/StyPageControl.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/stdctrls/Memo.h"
#include "tests/app/dialogs/WhenIdle.h"
#include "tests/app/window/MainFormWire.h"

#include <algorithm>
#include <string>

namespace {

class MacroStopWire : public MainFormWire {
protected:
    void SetUp() override
    {
        MainFormWire::SetUp();
        TSimulatedControllerOptions slow;
        slow.MoveTimeMs = 300;
        StartBoard(slow);
        Application->CreateForm(settings);
        form->SetFormEinstellung(settings);
        Connect();
        settings->MemoMakro1->Lines()->Add("Eight rows");
        for (int x = 1; x <= 8; ++x) settings->MemoMakro1->Lines()->Add("G0 X" + std::to_string(x));
        settings->PageControlMakro->SetActivePageIndex(0);
    }
    void TearDown() override
    {
        clock.OnPass = nullptr;
        form->SetFormEinstellung(nullptr);
        settings->Free();
        MainFormWire::TearDown();
    }

    // Runs the macro from the main window's "M" button; Stop runs once, in the macro's wait, when the board has
    // taken "G0 X2".
    void RunMacroStoppedAtX2(const std::function<void()>& Stop)
    {
        bool stopped = false;
        clock.OnPass = [&] {
            if (stopped || !Heard("G0 X2")) return;
            stopped = true;
            Stop();
        };
        WhenIdle([this] { settings->btnRunMakro->Click(); });
        Click("btnMakroAufrufen");
        clock.OnPass = nullptr;
        Settle();
        EXPECT_TRUE(stopped) << Dialogue();
    }
    bool Heard(const AnsiString& Line)
    {
        const std::vector<AnsiString> lines = controller->ReceivedLines();
        return std::find(lines.begin(), lines.end(), Line) != lines.end();
    }
    // The bytes the board received after "G0 X2" and its line end, without the poll's "?".
    AnsiString AfterX2()
    {
        const AnsiString bytes = controller->Transcript().Bytes;
        const size_t x2 = bytes.find("G0 X2\r");
        AnsiString after;
        if (x2 == AnsiString::npos) return after;
        for (const char c : bytes.substr(x2 + 6)) {
            if (c != '?') after += c;
        }
        return after;
    }
    // How many feed holds the board received after "G0 X2": one per stop.
    std::ptrdiff_t Holds()
    {
        const AnsiString after = AfterX2();
        return std::count(after.begin(), after.end(), '!');
    }
    void ExpectNoRowAfterX2()
    {
        for (int x = 3; x <= 8; ++x) EXPECT_FALSE(Heard("G0 X" + std::to_string(x))) << x << "\n" << Dialogue();
        EXPECT_FALSE(settings->Visible());
    }
    // A click on the main window's Not-Stop, as the backend reports one.
    void InjectNotStopClick()
    {
        TControl* button = form->btnStop2;
        const TPoint at = button->ClientToScreen({button->Width() / 2, button->Height() / 2});
        const TBackendRect frame = HeadlessBackend()->WindowBounds(form->BackendWindow());
        HeadlessBackend()->InjectClick(form->BackendWindow(), at.X - frame.Left, at.Y - frame.Top);
    }

    TFormEinstellung* settings = nullptr;
};

TEST_F(MacroStopWire, ADialogDestroyedWhileARowWaitsStopsAsItsNotStopDoes)
{
    RunMacroStoppedAtX2([this] { HeadlessBackend()->InjectGone(settings->BackendWindow()); });
    // The dialog's form of the stop: the feed hold ended by CR LF, then the reset.
    EXPECT_TRUE(AfterX2().starts_with("!\r\n\x18")) << Dialogue();
    ExpectNoRowAfterX2();

    // The main window takes its Not-Stop again.
    ASSERT_TRUE(HeadlessBackend()->Window(form->BackendWindow())->Enabled);
    const size_t before = AfterX2().size();
    InjectNotStopClick();
    Settle();
    EXPECT_TRUE(AfterX2().substr(before).starts_with("!\r\x18")) << Dialogue();
    EXPECT_EQ(Holds(), 2) << Dialogue();
    ExpectNoRowAfterX2();
}

// The main window's click comes in the same serving as the dialog's loss: its own stop goes out, and ends the
// macro too.
TEST_F(MacroStopWire, TheMainWindowsNotStopTakesTheClickOnceTheDialogIsGoneAndEndsTheMacro)
{
    RunMacroStoppedAtX2([this] {
        HeadlessBackend()->InjectGone(settings->BackendWindow());
        InjectNotStopClick();
    });
    // The main window's form of the stop: the feed hold as a command line, then the reset.
    const AnsiString after = AfterX2();
    EXPECT_TRUE(after.starts_with("!\r\x18")) << Dialogue();
    EXPECT_EQ(Holds(), 1) << Dialogue();
    ExpectNoRowAfterX2();
}

}  // namespace
