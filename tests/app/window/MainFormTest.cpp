// The main window on a fake board: its controls reach the console and the console's requests reach its
// controls.

#include "app/MainForm.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvGroupBox.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StySpin.h"
#include "instruments/RockerSwitch.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "tests/app/console/ConsoleFakes.h"
#include "tests/app/window/QueuedBoard.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class MainFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        UseSourceLanguageFiles();
        // Closing the program's main form ends the application for good; the window under test closes as a
        // second form does, so the tests after these still run in a living application.
        if (!Application->MainForm()) Application->CreateForm(mainForm);
        Create();
    }
    void TearDown() override
    {
        Destroy();
        delete mainForm;
    }
    void Create()
    {
        Application->CreateForm(form);
        board.Window = form;
        form->UsePort(board);
    }
    void Destroy()
    {
        board.Window = nullptr;
        delete form;
        form = nullptr;
        Application->ProcessMessages();
    }
    void Click(const char* Name)
    {
        auto* control = dynamic_cast<TControl*>(form->FindComponent(Name));
        ASSERT_NE(control, nullptr) << Name;
        ASSERT_TRUE(control->OnClick) << Name;
        control->OnClick(control);
    }
    void Connect()
    {
        Click("btnComConnect");
        Application->ProcessMessages();
        board.lines.clear();
        board.written.clear();
    }
    std::vector<AnsiString> Column(Integer Col)
    {
        std::vector<AnsiString> cells;
        for (Integer r = 0; r < form->QxStringGrid1->RowCount(); ++r) cells.push_back(form->QxStringGrid1->Cells(Col, r));
        return cells;
    }

    TTempFolder config;
    TScopedEnvironment environment{"XDG_CONFIG_HOME"};
    TManualClock clock;
    TClockOverride clockInUse{clock};
    TScriptedMessageBox boxes;
    TQueuedBoard board;
    TForm1* form = nullptr;
    TForm* mainForm = nullptr;  // the application's main form while the window under test lives
};

// The window's description starts its controls as the console's first state shows them.
TEST_F(MainFormTest, ControlsStartAsTheConsoleStateShowsThem)
{
    using C = TConsoleControl;
    const std::map<C, std::vector<const char*>> names = {
        {C::ComConnect, {"btnComConnect"}},
        {C::PortBoxes, {"SerComboBox1", "SerComboBox2"}},
        {C::GroupMonitor, {"GroupBoxMonitor"}},
        {C::GroupManual, {"GroupBoxManualProcessing"}},
        {C::GroupGCode, {"GroupBoxGCode"}},
        {C::Halt, {"btnHalt"}},
        {C::Cont, {"btnCont"}},
        {C::Halt2, {"btnHalt2"}},
        {C::Cont2, {"btnCont2"}},
        {C::GoHome, {"btnGoHome"}},
        {C::RecoverZeroPos, {"btnRecoverZeroPos"}},
        {C::UseProbe, {"btnUseProbe"}},
    };
    for (const auto& [control, enabled] : EnabledControls(TConsoleState{})) {
        for (const char* name : names.at(control)) {
            const auto* part = dynamic_cast<const TControl*>(form->FindComponent(name));
            ASSERT_NE(part, nullptr) << name;
            EXPECT_EQ(part->Enabled(), enabled) << name;
        }
    }
}

// The console's boxes reach the user with the flags of their kind; Cancel refuses the probe.
TEST_F(MainFormTest, ConsoleBoxesShowTheirKind)
{
    Connect();
    Click("btnManProbe");
    form->Console().SetProbeFeedText("F5");
    boxes.Answer(IDCANCEL);
    Click("btnManProbe");
    Application->ProcessMessages();
    EXPECT_TRUE(board.lines.empty());
    std::vector<Integer> flags;
    for (const auto& box : boxes.Boxes()) flags.push_back(box.Flags);
    EXPECT_EQ(flags, (std::vector<Integer>{MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONWARNING,
                                           MB_OKCANCEL | MB_ICONQUESTION}));
}

// A flood of lines keeps the monitor within its bound: the newest lines stay, and the end stays in view.
TEST_F(MainFormTest, MonitorKeepsTheNewestLinesWithinItsBound)
{
    form->Show();
    form->SetActivePage(MonitorPage);
    const Integer total = 2 * TForm1::MonitorLineLimit + 7;
    Integer most = 0;
    for (Integer i = 0; i < total; ++i) {
        const AnsiString line = "ok " + std::to_string(i) + ".";
        if (i % 3 == 0) {
            form->AddMonitorLine(line);
        } else {
            form->AppendMonitorText(line + "\r\n", clBlack);
        }
        most = std::max(most, form->RichEdit1->RichText().PhysicalLineCount());
    }
    EXPECT_LE(most, TForm1::MonitorLineLimit);
    const AnsiString text = form->RichEdit1->Text();
    EXPECT_EQ(text.find("ok 0."), AnsiString::npos);
    EXPECT_NE(text.find("ok " + std::to_string(total - 1) + "."), AnsiString::npos);
    EXPECT_NE(text.find("ok " + std::to_string(total - TForm1::MonitorLineLimit / 2) + "."), AnsiString::npos);
    const Integer rows = form->RichEdit1->RichText().RowCount();
    EXPECT_GE(form->RichEdit1->TopLine() + form->RichEdit1->VisibleLineCount(), rows - 1);
}

TEST_F(MainFormTest, ButtonsSendTheirLines)
{
    struct TCase {
        const char* Button;
        std::vector<AnsiString> Lines;
    };
    const TCase cases[] = {
        {"btnManXplus", {"G91 G1 X2.5", "G90"}},
        {"btnManXminus", {"G91 G1 X-2.5", "G90"}},
        {"btnYplus", {"G91 G1 Y2.5", "G90"}},
        {"btnManZminus", {"G91 G1 Z-2.5", "G90"}},
        {"btnSetX0", {"G92 X0"}},
        {"btnSetZ0", {"G92 Z0"}},
        {"btnManDollar", {"$"}},
        {"btnManDollarDollar", {"$$"}},
        {"btnSendH", {"$H"}},
        {"btnCodeTest", {"$C"}},
        {"btnMotorRechts", {"M3"}},
        {"btnMotorLinks", {"M4"}},
        {"btnMotorStop", {"M5"}},
        {"btnSetFeed", {"F100"}},
        {"QxXPButton1", {"S5000"}},
        {"btnIncSteps10", {}},
        {"btnGridTop", {}},
    };
    Connect();
    ASSERT_TRUE(board.open);
    form->editManualmm->SetFloatValue(2.5);
    for (const TCase& c : cases) {
        board.lines.clear();
        Click(c.Button);
        Application->ProcessMessages();
        EXPECT_EQ(board.lines, c.Lines) << c.Button;
    }
    // The replies reach the monitor page of a window that is not shown without a fault.
    for (const auto& box : boxes.Boxes()) EXPECT_EQ(box.Text.find("Cannot focus"), AnsiString::npos) << box.Text;
}

// What holds or stops a run stays within reach while it runs: the groups a run disables do not hold it, and
// the manual group keeps the second pair.
TEST_F(MainFormTest, HoldAndStopStayUsableDuringARun)
{
    const auto usable = [](const TControl* Control) {
        for (const TControl* c = Control; c; c = c->Parent()) {
            if (!c->Enabled()) return false;
        }
        return true;
    };
    EXPECT_EQ(form->btnHalt2->Parent(), static_cast<TWinControl*>(form->GroupBoxManualProcessing));
    EXPECT_EQ(form->btnCont2->Parent(), static_cast<TWinControl*>(form->GroupBoxManualProcessing));
    Connect();
    form->QxStringGrid1->SetRowCount(2);
    form->QxStringGrid1->SetCells(0, 0, "G0 X1");
    form->QxStringGrid1->SetCells(0, 1, "G0 X2");
    form->btnStart->SetChecked(false);
    form->btnStartProcessClick(form->btnStart);
    ASSERT_TRUE(form->Console().FileRunActive());
    EXPECT_TRUE(usable(form->btnHalt));
    EXPECT_TRUE(usable(form->btnStop2));
    Click("btnHalt");
    EXPECT_TRUE(usable(form->btnCont));
    EXPECT_NE(board.written.find("!\r"), AnsiString::npos);
}

TEST_F(MainFormTest, EnterSendsTheTypedLineAndKeysJogOnlyWithKeyboard)
{
    Connect();
    form->EditManualInput->SetText("G0 X1");
    Word key = VK_RETURN;
    form->EditManualInput->OnKeyDown(form->EditManualInput, key, {});
    Application->ProcessMessages();
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G0 X1"}));
    EXPECT_EQ(form->EditManualInput->Text(), "");

    // A line the board cannot take (a byte it acts on, more than its line buffer holds) stays in the edit
    // after the box, to be mended.
    board.lines.clear();
    AnsiString pasted;
    for (Integer i = 0; pasted.size() < 306; ++i) pasted += "G1 X" + std::to_string(i) + " ";
    for (const AnsiString& line : {AnsiString("G0 X1~"), pasted.substr(0, 306)}) {
        SCOPED_TRACE(line);
        const size_t shown = boxes.Boxes().size();
        form->EditManualInput->SetText(line);
        key = VK_RETURN;
        form->EditManualInput->OnKeyDown(form->EditManualInput, key, {});
        Application->ProcessMessages();
        EXPECT_TRUE(board.lines.empty());
        EXPECT_EQ(boxes.Boxes().size(), shown + 1);
        EXPECT_EQ(form->EditManualInput->Text(), line);
    }

    key = VK_UP;
    form->OnKeyDown(form, key, {});
    Application->ProcessMessages();
    EXPECT_TRUE(board.lines.empty());
    EXPECT_EQ(key, VK_UP);
}

// With keyboard jogging on, the window sees a key first: the manual input is emptied, an arrow or page key
// jogs, the focus goes to the keyboard switch, and the key goes on to the controls. Switching it off empties
// the input as well.
TEST_F(MainFormTest, KeyboardJoggingEmptiesTheInputFocusesTheSwitchAndPassesTheKeyOn)
{
    form->Show();
    Application->ProcessMessages();
    Connect();
    form->editManualmm->SetFloatValue(2.5);
    form->checkBoxKeybEnable->SetChecked(true);
    Click("checkBoxKeybEnable");
    EXPECT_FALSE(form->GroupBoxGCode->Enabled());
    for (const Word pressed : {Word(VK_NEXT), Word(VK_UP), Word('A')}) {
        SCOPED_TRACE(pressed);
        form->EditManualInput->SetFocus();
        form->EditManualInput->SetText("G0 X1");
        board.lines.clear();
        board.report = "<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";
        form->Timer1Timer(nullptr);  // the last jog has ended
        Application->ProcessMessages();
        Word key = pressed;
        form->OnKeyDown(form, key, {});
        Application->ProcessMessages();
        EXPECT_EQ(key, pressed);
        EXPECT_EQ(form->EditManualInput->Text(), "");
        EXPECT_TRUE(form->checkBoxKeybEnable->Focused());
        const std::vector<AnsiString> jog = pressed == VK_NEXT ? std::vector<AnsiString>{"G91 G1 Z-2.5", "G90"}
                                            : pressed == VK_UP ? std::vector<AnsiString>{"G91 G1 Y2.5", "G90"}
                                                               : std::vector<AnsiString>{};
        EXPECT_EQ(board.lines, jog);
    }
    form->EditManualInput->SetText("G0 X1");
    form->checkBoxKeybEnable->SetChecked(false);
    Click("checkBoxKeybEnable");
    EXPECT_EQ(form->EditManualInput->Text(), "");
    EXPECT_TRUE(form->GroupBoxGCode->Enabled());
}

// The start switch under the mouse: at rest a click on its upper half does not switch it and does nothing; one
// on its lower half starts the run; during a run a click on either half stops it at once.
TEST_F(MainFormTest, StartSwitchActsOnlyWhenItSwitchesOrARunIsOn)
{
    form->Show();
    Application->ProcessMessages();
    Connect();
    TTempFolder temp;
    WriteFileAtomically(temp.Path("two.nc"), "G0 X1\nG0 X2\n");
    TScriptedFileDialog chooser;
    chooser.Type({temp.Path("two.nc")});
    form->btnLoadFromFileClick(nullptr);  // the switch is offered once a file is loaded
    TInsRockerSwitch* rocker = form->btnStart;
    ASSERT_TRUE(rocker->Enabled());
    const auto clickAt = [&](bool Upper) {
        const TPoint p = rocker->ClientToScreen({rocker->Width() / 2, Upper ? rocker->Height() / 4 : rocker->Height() * 3 / 4});
        const TBackendRect frame = HeadlessBackend()->WindowBounds(form->BackendWindow());
        clock.Advance(1000);  // no double click with the one before
        HeadlessBackend()->InjectClick(form->BackendWindow(), p.X - frame.Left, p.Y - frame.Top);
        Application->ProcessMessages();
    };
    const auto sent = [&] {  // without the poll's "?"
        AnsiString bytes = board.written;
        std::erase(bytes, '?');
        return bytes;
    };
    const size_t boxesBefore = boxes.Boxes().size();
    clickAt(true);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
    EXPECT_TRUE(rocker->Checked());
    for (const bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper half" : "lower half");
        board.dropReplies = 1;  // the first row stays in flight
        board.written.clear();
        clickAt(false);
        ASSERT_TRUE(form->Console().FileRunActive()) << sent();
        EXPECT_EQ(sent(), "G0 X1\r");
        clickAt(upper);
        EXPECT_FALSE(form->Console().FileRunActive());
        EXPECT_TRUE(sent().starts_with("G0 X1\r!\r\x18")) << sent();
        EXPECT_TRUE(rocker->Checked());
    }
}

// The command cells are edited in place: a click on the current cell and typing, F2, a double click; the
// run sends what was typed.
TEST_F(MainFormTest, EditedCellsAreWhatARunSends)
{
    THeadlessBackend& headless = *HeadlessBackend();
    TQxStringGrid* grid = form->QxStringGrid1;
    const auto inWindow = [&](Integer Row) {
        const TRect cell = grid->CellRect(0, Row);
        const TPoint screen = grid->ClientToScreen({cell.Left + 5, cell.Top + 5});
        const TBackendRect bounds = headless.WindowBounds(form->BackendWindow());
        return TPoint{screen.X - bounds.Left, screen.Y - bounds.Top};
    };
    const auto click = [&](Integer Row) {
        clock.Advance(1000);  // no double click with the one before
        const TPoint p = inWindow(Row);
        headless.InjectClick(form->BackendWindow(), p.X, p.Y);
        Application->ProcessMessages();
    };
    const auto doubleClick = [&](Integer Row) {
        click(Row);
        const TPoint p = inWindow(Row);
        headless.InjectClick(form->BackendWindow(), p.X, p.Y);
        Application->ProcessMessages();
    };
    const auto type = [&](const AnsiString& Text) {
        headless.InjectText(Text);
        headless.InjectKey(VK_RETURN);
        Application->ProcessMessages();
    };
    form->Show();
    Application->ProcessMessages();
    Connect();
    form->QxStringGrid1->SetRowCount(3);
    form->QxStringGrid1->SetCells(0, 0, "G0 X1");
    form->QxStringGrid1->SetCells(0, 1, "G0 X2");
    click(0);
    Click("btnGridZeileEinfuegen");  // a blank row below the first
    click(1);
    EXPECT_TRUE(grid->EditorMode());  // the editor is always shown
    type("M3 S1000");  // typing on a cell replaces its text
    click(2);
    headless.InjectKey(VK_F2);
    headless.InjectKey(VK_END);
    type("0");
    click(3);
    click(3);  // on the current cell
    ASSERT_TRUE(grid->EditorMode());
    type("M5");
    doubleClick(0);
    ASSERT_TRUE(grid->EditorMode());
    headless.InjectKey('A', bmCtrl);
    type("G0 X3");
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G0 X3", "M3 S1000", "G0 X20", "M5"}));

    form->btnStart->SetChecked(false);
    form->btnStartProcessClick(form->btnStart);
    for (Integer i = 0; i < 10 && form->Console().FileRunActive(); ++i) Application->ProcessMessages();
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G0 X3", "M3 S1000", "G0 X20", "M5", ""}));
}

TEST_F(MainFormTest, LoadAndSaveGoThroughTheDialogs)
{
    TTempFolder temp;
    const AnsiString input = temp.Path("in.nc");
    const AnsiString output = temp.Path("out.qvx");
    WriteFileAtomically(input, "G1 X1;first\nG1 X2\n");
    TScriptedFileDialog chooser;
    chooser.Type({input});
    form->btnLoadFromFileClick(nullptr);
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G1 X1;first", "G1 X2"}));
    EXPECT_EQ(form->Label6->Caption(), "Command       Lines = 2");

    chooser.Cancel();
    form->btnLoadFromFileClick(nullptr);
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G1 X1;first", "G1 X2"}));

    chooser.Type({output});
    form->Speichernunter1Click(nullptr);
    EXPECT_TRUE(FileExists(output));
}

TEST_F(MainFormTest, CaptionNamesTheProgramAndItsVersion)
{
    EXPECT_EQ(form->Caption(), "Zentavor 1.0.0.0");
}

TEST_F(MainFormTest, ToolChangeSwitchShowsTheWaitPosition)
{
    EXPECT_FALSE(form->editToolChangeWaitPos->Visible());
    form->checkBoxUseToolChange->SetChecked(true);
    Click("checkBoxUseToolChange");
    EXPECT_EQ(form->editToolChangeWaitPos->Visible(), form->checkBoxUseToolChange->Checked());
}

TEST_F(MainFormTest, SettingsComeBackInANewWindow)
{
    form->Show();
    Application->ProcessMessages();
    form->editToolChangeWaitPos->SetText("35");
    form->lblProbeVal->SetCaption("19,5");
    form->Close();
    Destroy();
    Create();
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(form->editToolChangeWaitPos->Text(), "35");
    EXPECT_EQ(form->lblProbeVal->Caption(), "19,5");
    EXPECT_TRUE(FileExists(config.Path("zentavor/Zentavor.ini")));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Closed at a placement of its own, the window writes the section of the settings file that the fixture
// holds (lines of windows not on this one may come between), and a new window comes back there.
TEST_F(MainFormTest, PlacementComesBackInANewWindow)
{
    HeadlessBackend()->SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}});
    form->Show();
    Application->ProcessMessages();
    form->SetBounds(100, 50, 1200, 780);
    form->editToolChangeWaitPos->SetText("35");
    form->lblProbeVal->SetCaption("19,5");
    form->Close();
    Destroy();

    TStringList written, golden;
    written.LoadFromFile(config.Path("zentavor/Zentavor.ini"));
    golden.LoadFromFile(ZV_SOURCE_DIR "/tests/storage/data/Form1.ini");
    Integer next = 0;
    for (Integer i = 0; i < golden.Count(); ++i) {
        while (next < written.Count() && written[next] != golden[i]) ++next;
        ASSERT_LT(next, written.Count()) << golden[i] << " missing in\n" << written.Text();
    }

    Create();
    form->Show();
    Application->ProcessMessages();
    EXPECT_EQ(form->BoundsRect(), (TRect{100, 50, 1300, 830}));
    EXPECT_EQ(form->editToolChangeWaitPos->Text(), "35");
    EXPECT_EQ(form->lblProbeVal->Caption(), "19,5");
}

}  // namespace
