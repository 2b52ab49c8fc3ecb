// The settings dialog on the console's fakes: its two modes, a macro run from its button, the refused
// title-bar close while a macro runs, the probe run, and its range and probe values.

#include "app/console/ConsoleTexts.h"
#include "app/dialogs/DialogTexts.h"
#include "app/dialogs/SettingsWindow.h"
#include "chart/PlotChart.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyPageControl.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "tests/app/dialogs/MacroFixture.h"
#include "tests/app/dialogs/WhenIdle.h"
#include "tests/support/SourceLanguageFiles.h"

namespace {

class SettingsWindowTest : public MacroFixture {
protected:
    SettingsWindowTest() : savedSettings(FormatSettings())
    {
        UseSourceLanguageFiles();
        FormatSettings() = DecimalComma();
        main = new TForm(Application);
        chart = new TPlotChart(main);
        chart->SetParent(main);
        probeVal = new TLabel(main);
        probeVal->SetParent(main);
        probeVal->SetCaption("1,250");
        Application->CreateForm(dialog);
        dialog->SetConsole(&console, &window);
        dialog->SetPlotChart(chart);
        dialog->SetlblProbeVal(probeVal);
        // The board answers when messages are served.
        window.OnServe = [this] {
            PollWhenDue();
            Serve();
            if (OnServe) OnServe();
        };
    }
    ~SettingsWindowTest() override
    {
        dialog->Free();
        main->Free();
        FormatSettings() = savedSettings;
    }
    // Shows the dialog in macro mode; Action runs inside its modal loop.
    template <class F>
    void InMacroMode(F Action)
    {
        WhenIdle(Action);
        dialog->ShowMacroMode();
    }
    void SetMacro(TMemo* Memo, const std::vector<AnsiString>& Lines)
    {
        Memo->Lines()->Clear();
        for (const AnsiString& line : Lines) Memo->Lines()->Add(line);
    }

    TFormatSettings savedSettings;
    TForm* main = nullptr;
    TPlotChart* chart = nullptr;
    TLabel* probeVal = nullptr;
    TFormEinstellung* dialog = nullptr;
    std::function<void()> OnServe;
};

// Macro mode shows only the macro tab, its only usable tab; the run from its button writes each line after the last one's reply
// and Idle, and the dialog ends with its buttons back. The menu then finds all three tabs usable.
TEST_F(SettingsWindowTest, MacroModeRunsTheActiveMacroThenMenuModeHasEveryTab)
{
    ConnectedAndIdle();
    SetMacro(dialog->MemoMakro2, {"Park", "G0 Z5", "G0 X0,5 Y0"});
    dialog->PageControlMakro->SetActivePageIndex(1);
    bool graphUsable = true;
    TStyTabSheet* shown = nullptr;
    InMacroMode([&] {
        graphUsable = dialog->TabGraph->Enabled() || dialog->TabProbe->Enabled() || dialog->TabGraph->TabEnable() ||
                      dialog->TabProbe->TabEnable();
        shown = dialog->PageControlEinstellung->ActivePage();
        EXPECT_TRUE(dialog->btnRunMakro->Visible());
        dialog->btnRunMakro->Click();
    });
    EXPECT_FALSE(graphUsable);
    EXPECT_EQ(shown, dialog->TabMakro);
    EXPECT_EQ(Sent(), "G0 Z5\rG0 X0.5 Y0\r");
    EXPECT_FALSE(dialog->Visible());
    EXPECT_EQ(dialog->btnRunMakro->Caption(), dialogtexts::RunMacro);
    EXPECT_FALSE(dialog->btnMacroStop->Visible());
    EXPECT_TRUE(dialog->btnCloseSettings->Enabled());

    bool allUsable = false;
    WhenIdle([&] {
        allUsable = dialog->TabGraph->Enabled() && dialog->TabProbe->Enabled() && dialog->TabMakro->Enabled() &&
                    dialog->TabGraph->TabEnable() && dialog->TabProbe->TabEnable();
        EXPECT_FALSE(dialog->btnRunMakro->Visible());
        dialog->btnCloseSettings->Click();
    });
    dialog->ShowMenuMode();
    EXPECT_TRUE(allUsable);
    EXPECT_FALSE(dialog->Visible());
}

// While a line waits the dialog refuses to close; Not-Stop ends the run before the next line.
TEST_F(SettingsWindowTest, RefusesToCloseWhileAMacroRunsAndNotStopEndsIt)
{
    ConnectedAndIdle();
    board.report = "<Run,MPos:0.000,0.000,5.000,WPos:0.000,0.000,5.000>";
    SetMacro(dialog->MemoMakro1, {"Park", "G0 Z5", "G0 X1"});
    bool refused = false;
    OnServe = [&] {
        if (window.clock.Milliseconds() < 500 || console.MacroAbort()) return;
        refused = !dialog->CloseQuery();
        EXPECT_TRUE(dialog->btnMacroStop->Visible());
        EXPECT_FALSE(dialog->btnCloseSettings->Enabled());
        dialog->btnMacroStop->Click();
    };
    InMacroMode([&] { dialog->btnRunMakro->Click(); });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Sent().starts_with("G0 Z5\r!\r\n\x18")) << Sent();
    EXPECT_EQ(Sent().find("G0 X1"), AnsiString::npos);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(dialog->CloseQuery());
}

TEST_F(SettingsWindowTest, ProbeRunWritesTheCycleButNotDuringARun)
{
    ConnectedAndIdle();
    // A run whose row waits for its reply until the board is served.
    SetRows({"G0 X1"});
    console.StartClick(false);
    ASSERT_TRUE(console.FileRunActive());
    dialog->btnSetProbeFeed->Click();
    EXPECT_FALSE(dialog->btnStartProbing->Enabled());
    Serve();
    ASSERT_FALSE(console.FileRunActive());
    Forget();

    dialog->rbF5->SetChecked(true);
    dialog->btnSetProbeFeed->Click();
    EXPECT_EQ(console.ProbeFeedText(), "F5");
    EXPECT_EQ(dialog->editProbeFeed->Text(), "F5");
    ASSERT_TRUE(dialog->btnStartProbing->Enabled());
    dialog->btnStartProbing->Click();
    EXPECT_EQ(Sent(), "G38.2 Z-15 F5\rG92 Z0\rG91 G1 Z10 F100\rG90\r");
}

// Start Probing without an open port says so and sends nothing. The cycle it writes takes back the UP that
// the main window's probe offered and does not offer it again; a cycle the board refuses shows why.
TEST_F(SettingsWindowTest, StartProbingNeedsThePortAndNeverOffersUseProbe)
{
    dialog->btnSetProbeFeed->Click();
    dialog->btnStartProbing->Click();
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, consoletexts::ConnectionError);
    EXPECT_TRUE(board.written.empty());

    ConnectedAndIdle();
    console.SetProbeFeedText("F5");
    console.Probe();
    ASSERT_TRUE(window.IsEnabled(TConsoleControl::UseProbe));
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        if (refused) board.answers["G92 Z0"] = "error: Alarm lock\r";
        Forget();
        dialog->btnStartProbing->Click();
        Serve();
        EXPECT_EQ(Sent(), "G38.2 Z-15 F5\rG92 Z0\rG91 G1 Z10 F100\rG90\r");
        EXPECT_FALSE(window.IsEnabled(TConsoleControl::UseProbe));
        EXPECT_EQ(window.boxes.size(), refused ? 1U : 0U);
    }
}

// The range buttons fill the edits; "Update Graphic" sets the chart, and the next show reads it back.
TEST_F(SettingsWindowTest, RangesAndProbeHeight)
{
    struct Case {
        TControl* button;
        TRangeTexts texts;
    } cases[] = {{dialog->RadioButton1, {"0,00", "60,00", "0,00", "40,00"}},
                 {dialog->RadioButton4, {"0,00", "900,00", "0,00", "600,00"}},
                 {dialog->QxXPButton1, {"-20,00", "100,00", "-20,00", "60,00"}}};
    for (const Case& c : cases) {
        c.button->OnClick(c.button);
        EXPECT_EQ((TRangeTexts{dialog->editEinstXmin->Text(), dialog->editEinstXmax->Text(),
                               dialog->editEinstYmin->Text(), dialog->editEinstYmax->Text()}),
                  c.texts);
    }
    dialog->btnSendEinstellValues->Click();
    EXPECT_EQ(chart->ScaleX(1)->RangeLow(), -20);
    EXPECT_EQ(chart->ScaleX(1)->RangeHigh(), 100);
    EXPECT_EQ(chart->ScaleY(1)->RangeHigh(), 60);

    dialog->RadioButton2->Click();
    dialog->FormShow(dialog);
    EXPECT_EQ(dialog->editEinstXmax->FloatValue(), 100);
    EXPECT_EQ(dialog->editProbeHeight->Text(), "1,250");

    dialog->editProbeHeight->SetText("-2,5");
    dialog->btnProbeOK->Click();
    EXPECT_EQ(dialog->editProbeHeight->Text(), "2,500");
    EXPECT_EQ(probeVal->Caption(), "2,500");
}

}  // namespace
