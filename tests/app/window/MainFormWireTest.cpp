// The main window against the simulated controller on a pseudo-terminal: what an operator's click puts on the
// wire, byte for byte. The window's clock stands still unless a test moves it, so the status poll adds a "?"
// only where a case lets time pass.

#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/console/ConsoleTexts.h"
#include "app/dialogs/SettingsWindow.h"
#include "controls/styled/StyCombo.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StySpin.h"
#include "controls/styled/StyPageControl.h"
#include "controls/extended/QxXPButtons.h"
#include "instruments/RockerSwitch.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/os/SignalFd.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/MenuModel.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "tests/app/dialogs/WhenIdle.h"
#include "tests/app/window/MainFormWire.h"
#include "tests/app/window/OperatorForm1.h"
#include "tests/serial/SerialTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"
#include "serial/SerLed.h"
#include "serial/SerPort.h"
#include "tests/support/DecimalComma.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace {

TEST_F(MainFormWire, OperatorActionsPutTheirBytesOnTheWire)
{
    TSimulatedControllerOptions slow;
    slow.MoveTimeMs = 300;
    slow.PlannerBlocks = 1;
    // Held in its first move however late the hold comes on a busy machine, so the next row waits for Cont.
    TSimulatedControllerOptions longMoves = slow;
    longMoves.MoveTimeMs = 2000;
    TSimulatedControllerOptions probing;
    probing.ProbeSurfaceZ = -4;
    const auto none = [] {};
    const auto connected = [this] { Connect(); };
    const auto running = [this] {
        Connect();
        Load({"G1 X1 F600", "G1 X2", "G1 X3"});
        FlipStart();
        WaitFor([this] { return controller->State() == "Run" && form->QxStringGrid1->Cells(1, 1) == "ok"; });
        Settle();  // the row that answer released reaches the board before the action is measured
    };
    const auto held = [this, running] {
        running();
        Click("btnHalt");
        WaitFor([this] { return controller->State() == "Hold"; });
    };
    const auto zeroedAndMoved = [this] {
        Connect();
        PollUntil("<Idle");
        Click("btnSetZero");
        Settle();
        Load({"G0 X2.5 Y0 Z-2.25", "G4 P5", "G4 P5"});
        FlipStart();
        PollUntil("MPos:2.500,0.000,-2.250");
    };
    const auto toolChange = [this] {
        Connect();
        form->checkBoxUseToolChange->SetChecked(true);
        form->editToolChangeWaitPos->SetText("20");
        Load({"G0 X1", "T2 M6", "G0 X2"});
    };
    const auto toolHeld = [this, toolChange] {
        toolChange();
        FlipStart();
        Settle();
    };
    const auto spindleHeld = [this, toolChange] {
        toolChange();
        Load({"M3 S1000", "G0 X1", "T2 M6", "G0 X2"});
        FlipStart();
        Settle();
    };
    struct TCase {
        const char* Action;
        TSimulatedControllerOptions Board;
        std::function<void()> Prepare;
        std::function<void()> Act;
        AnsiString Bytes;
        bool BannerZeroing = true;  // compared too
        bool Polls = true;          // compared too
    };
    const TCase cases[] = {
        {"connect", {}, none, [this] { Click("btnComConnect"); }, "\x18\r\r\r\x18\r$X\rG92 X0 Y0 Z0\r"},
        {"start", {}, [this] { Connect(); Load({"G0 X1", "G0 X2", "M30"}); }, [this] { FlipStart(); },
         "G0 X1\rG0 X2\r"},
        {"halt", slow, running, [this] { Click("btnHalt"); }, "!\r"},
        {"cont", longMoves, held, [this] { Click("btnCont"); WaitForTheEnd(); }, "~\rG1 X3\r\r"},
        // Two resets and a reconnection: how many banners come back before the port closes is the board's
        // timing, so the zeroing each banner brings is left out of this comparison. The restore waits for the
        // first report after the reconnect. The unlocks wait for the banners and the replies, serving the loop, so
        // where the polls fall is the timing's too.
        {"not-stop", {}, zeroedAndMoved, [this] { Click("btnStop2"); },
         "!\r\x18\x18\r$X\r\x18\r\r\r\x18\r$X\rG92 X2.500 Y0.000 Z-2.250\r", false, false},
        {"reset", slow, running, [this] { Click("btnSoftReset"); }, "\x18\rG92 X0 Y0 Z0\r"},
        {"probe", probing, [this] { Connect(); form->Console().SetProbeFeedText("F5"); }, [this] { Click("btnManProbe"); },
         "G38.2 Z-15 F5\rG92 Z0\rG91 G1 Z10 F200\rG90\r"},
        {"use probe", {}, [this] { Connect(); form->lblProbeVal->SetCaption("19,5"); },
         [this] { boxes.Answer(IDOK); Click("btnUseProbe"); }, "G90 G0 Z0\rG91 G1 Z-19.5 F200\rG90\r"},
        // The poll goes on during the waits for the banner and the unlock's reply; the zeroing follows the unlock.
        {"alarm reset", {}, connected, [this] { Click("btnSendX"); }, "\x18\r$X\rG92 X0 Y0 Z0\r", true, false},
        {"tool change", {}, toolChange, [this] { FlipStart(); }, "G0 X1\rT2 M6\rM5\rG0 Z20\rG28.1\r"},
        // The spindle starts again only if it ran before the hold.
        {"cont after tool change", {}, toolHeld, [this] { Click("btnCont"); WaitForTheEnd(); },
         "G28\rG90\r~\rG0 X2\r\r"},
        {"cont after tool change, spindle on", {}, spindleHeld, [this] { Click("btnCont"); WaitForTheEnd(); },
         "M3\rG28\rG90\r~\rG0 X2\r\r"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Action);
        StartBoard(c.Board);
        c.Prepare();
        const size_t before = controller->Transcript().Bytes.size();
        c.Act();
        Settle();
        AnsiString bytes = controller->Transcript().Bytes.substr(before);
        if (!c.BannerZeroing) bytes = StringReplace(bytes, "G92 X0 Y0 Z0\r", "", TReplaceFlags{rfReplaceAll});
        if (!c.Polls) bytes = StringReplace(bytes, "?", "", TReplaceFlags{rfReplaceAll});
        EXPECT_EQ(bytes, c.Bytes) << Dialogue();
        delete form;
        form = nullptr;
        Application->ProcessMessages();
        controller.reset();
        boxes.WhileShown = [this](const TScriptedMessageBox::TBox&) { Settle(); };
    }
}

// Typed key by key into Feed and Spindle under a decimal comma and a decimal point: an integer field refuses
// the decimals (the mark and the digits after it) and a minus below a minimum of 0 or 1, so what goes out is
// the number the field shows.
TEST_F(MainFormWire, TypedNumbersGoOutAsTheFieldsShowThem)
{
    struct TCase {
        const char* Field;
        const char* Button;
        const char* Typed;
        const char* Bytes;
    };
    const TCase cases[] = {
        {"editFeed", "btnSetFeed", "150,5", "F150\r"},        {"editFeed", "btnSetFeed", "150.5", "F150\r"},
        {"editFeed", "btnSetFeed", "-1,5", "F1\r"},           {"EditSpindel", "QxXPButton1", "150,5", "S150\r"},
        {"EditSpindel", "QxXPButton1", "9000.7", "S9000\r"},  {"EditSpindel", "QxXPButton1", "12000,5", "S12000\r"},
        {"EditSpindel", "QxXPButton1", "-1,5", "S1\r"},
    };
    const TFormatSettings saved = FormatSettings();
    for (const bool comma : {true, false}) {
        FormatSettings() = comma ? DecimalComma() : TFormatSettings::Invariant();
        StartBoard({});
        Connect();
        for (const TCase& c : cases) {
            SCOPED_TRACE(AnsiString(c.Typed) + " into " + c.Field + (comma ? " under a comma" : " under a point"));
            auto* field = dynamic_cast<TStySpinEdit*>(form->FindComponent(c.Field));
            ASSERT_NE(field, nullptr);
            field->SetFocus();
            field->SelectAll();
            HeadlessBackend()->InjectText(c.Typed);
            Application->ProcessMessages();
            const size_t before = controller->Transcript().Bytes.size();
            Click(c.Button);
            Settle();
            EXPECT_EQ(controller->Transcript().Bytes.substr(before), c.Bytes) << Dialogue();
            EXPECT_EQ(AnsiString(c.Bytes).substr(1, field->Text().size()), field->Text());
        }
        delete form;
        form = nullptr;
        Application->ProcessMessages();
        controller.reset();
    }
    FormatSettings() = saved;
}

// The drill depth of the converter and a coordinate of the job builder typed key by key under a decimal comma
// and a decimal point: their programs go to the grid and from there on the wire with a point, the minus kept.
TEST_F(MainFormWire, TypedDepthAndJobFieldReachTheWire)
{
    const auto typeInto = [](TWinControl* Field, const char* Typed) {
        for (const char c : AnsiString(Typed)) Field->Perform(WM_CHAR, static_cast<Byte>(c));
    };
    struct TCase {
        const char* Typed;
        const char* Depth;  // the converter's plunge
        const char* Move;   // the job's move to its start point
    };
    const TCase cases[] = {{"-1,5", "G01 Z-1.50\r", "G0 X-1.5 Y20.000\r"},
                           {"-1.5", "G01 Z-1.50\r", "G0 X-1.5 Y20.000\r"},
                           {"150.5", nullptr, "G0 X150.5 Y20.000\r"},
                           {"150,5", nullptr, "G0 X150.5 Y20.000\r"}};
    const TFormatSettings saved = FormatSettings();
    for (const bool comma : {true, false}) {
        FormatSettings() = comma ? DecimalComma() : TFormatSettings::Invariant();
        controller = std::make_unique<TSimulatedController>();
        controller->Start();
        TProgramWindows windows;
        windows.Create();
        form = windows.Form1;
        ChoosePort(form, controller->SlavePath());
        form->Show();
        Connect();
        const auto run = [&] {
            const size_t before = controller->Transcript().Bytes.size();
            FlipStart();
            WaitForTheEnd();
            Settle();
            return controller->Transcript().Bytes.substr(before);
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(AnsiString(c.Typed) + (comma ? " under a comma" : " under a point"));
            if (c.Depth) {
                TFormExcellon* converter = windows.FormExcellon;
                converter->Prepare(cmDrill);
                converter->Memo1->Lines()->SetText("M48\r\nT1C0.8\r\n%\r\nT1\r\nX10.0Y5.0\r\nM30\r\n");
                converter->editBohrtiefe->SelectAll();
                typeInto(converter->editBohrtiefe, c.Typed);
                converter->btnProcessexcellonClick(nullptr);
                converter->btnUseProcessedDataClick(nullptr);
                const AnsiString bytes = run();
                EXPECT_NE(bytes.find(AnsiString("\r") + c.Depth), AnsiString::npos) << Dialogue();
            }
            TFormJob* jobs = windows.FormJob;
            ASSERT_TRUE(jobs->OpenJobBuilder(false));
            jobs->btnClearGridClick(nullptr);
            jobs->ComboBoxJob->SetItemIndex(0);  // drill a hole
            jobs->ComboBoxJobChange(nullptr);
            jobs->editStartPointY1->SetText("20");
            jobs->editDepth->SetText("1");
            jobs->editZustellung->SetText("1");
            jobs->editStartPointX1->SelectAll();
            typeInto(jobs->editStartPointX1, c.Typed);
            jobs->btnAddJobToListClick(nullptr);
            jobs->JobGrid->SetRow(1);
            jobs->btnProcessSelectedJobClick(nullptr);
            jobs->btnUseGCodeClick(nullptr);
            const AnsiString bytes = run();
            EXPECT_NE(bytes.find(AnsiString("\r") + c.Move), AnsiString::npos) << Dialogue();
            EXPECT_NE(bytes.find("\rF100.0 G1 Z-1\r"), AnsiString::npos) << Dialogue();
        }
        windows.Free();
        form = nullptr;
        Application->ProcessMessages();
        controller.reset();
    }
    FormatSettings() = saved;
}

// A program that relies on the power-up G90: after each manual operation that moves in G91 the board is back
// in G90, so the rows "G0 X5 Y5" and "G0 X2 Y2" end at X2 Y2 (not at X7 Y7 after the jog).
TEST_F(MainFormWire, ManualOperationsLeaveTheBoardInTheDistanceModeTheyFound)
{
    TSimulatedControllerOptions probing;
    probing.ProbeSurfaceZ = -4;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"jog", [this] { Click("btnManXplus"); }},
        {"keyboard jog",
         [this] {
             form->checkBoxKeybEnable->SetChecked(true);
             Click("checkBoxKeybEnable");
             Word key = VK_RIGHT;
             form->OnKeyDown(form, key, {});
             form->checkBoxKeybEnable->SetChecked(false);
             Click("checkBoxKeybEnable");
         }},
        {"probe",
         [this] {
             form->Console().SetProbeFeedText("F5");
             Click("btnManProbe");
         }},
        {"camera offset",
         [this] {
             form->lblCalX->SetCaption("1,5");
             form->lblCalY->SetCaption("-2");
             boxes.Answer(IDOK);
             form->btnCalUseClick(nullptr);
         }},
        {"probe height",
         [this] {
             form->lblProbeVal->SetCaption("1,5");
             boxes.Answer(IDOK);
             Click("btnUseProbe");
         }},
    };
    for (const auto& [name, operate] : operations) {
        SCOPED_TRACE(name);
        StartBoard(probing);
        Connect();
        form->editManualmm->SetFloatValue(1);
        Click("btnSetFeed");
        operate();
        Settle();
        Load({"G0 X5 Y5", "G0 X2 Y2"});
        FlipStart();
        WaitForTheEnd();
        PollUntil("<Idle");
        const TAxes work = controller->WorkPosition();
        EXPECT_NEAR(work[0], 2, 1e-3) << Dialogue();
        EXPECT_NEAR(work[1], 2, 1e-3) << Dialogue();
        delete form;
        form = nullptr;
        Application->ProcessMessages();
        controller.reset();
    }
}

// P offers UP once the board answered the whole cycle "ok". On a board whose probe never touches, or stands
// on the plate already, the alarm is shown and UP stays off, also after the Alarm Reset, whose zeroing made
// the current height Z0.
TEST_F(MainFormWire, UseProbeOnlyAfterAProbeThatTouched)
{
    struct TCase {
        const char* Name;
        std::optional<double> Surface;  // machine Z of the plate
        bool Touches;
    };
    const TCase cases[] = {{"touches", -4, true}, {"never touches", std::nullopt, false}, {"on the plate", 0, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimulatedControllerOptions board;
        board.ProbeSurfaceZ = c.Surface;
        StartBoard(board);
        Connect();
        form->Console().SetProbeFeedText("F5");
        Click("btnManProbe");
        Settle();
        const AnsiString last = boxes.Boxes().back().Text;
        EXPECT_EQ(last.starts_with(consoletexts::ProbeRunning), c.Touches) << Dialogue();
        EXPECT_EQ(last.find("ALARM: Probe fail") != AnsiString::npos, !c.Touches) << Dialogue();
        EXPECT_EQ(form->btnUseProbe->Enabled(), c.Touches) << Dialogue();
        if (!c.Touches) {
            Click("btnSendX");
            Settle();
            EXPECT_EQ(controller->State(), "Idle") << Dialogue();
            EXPECT_FALSE(form->btnUseProbe->Enabled());
        }
        delete form;
        form = nullptr;
        Application->ProcessMessages();
        controller.reset();
    }
}

// "M" during a tool-change hold opens the macro tab; the macro's replies acknowledge no row, and after Cont
// every row reaches the board exactly once and gets its own reply.
TEST_F(MainFormWire, AMacroDuringAToolChangeHoldLeavesTheRunWhole)
{
    StartBoard({});
    TFormEinstellung* settings = nullptr;
    Application->CreateForm(settings);
    form->SetFormEinstellung(settings);
    Connect();
    form->checkBoxUseToolChange->SetChecked(true);
    form->editToolChangeWaitPos->SetText("20");
    const std::vector<AnsiString> rows = {"G0 X1", "T2 M6", "G0 X2", "G0 X3"};
    Load(rows);
    FlipStart();
    Settle();
    EXPECT_TRUE(form->Console().State().ToolChange) << Dialogue();
    for (const char* line : {"Measure", "G0 Z5", "G0 Z10"}) settings->MemoMakro1->Lines()->Add(line);
    settings->PageControlMakro->SetActivePageIndex(0);
    TStyTabSheet* shown = nullptr;
    WhenIdle([&] {
        shown = settings->PageControlEinstellung->ActivePage();
        settings->btnRunMakro->Click();
    });
    Click("btnMakroAufrufen");
    EXPECT_EQ(shown, settings->TabMakro);
    EXPECT_FALSE(settings->Visible());
    Click("btnCont");
    WaitForTheEnd();
    Settle();
    std::map<AnsiString, int> heard;
    for (const TTranscriptLine& line : controller->Transcript().Lines) ++heard[line.Text];
    for (const AnsiString& row : rows) EXPECT_EQ(heard[row], 1) << row << "\n" << Dialogue();
    EXPECT_EQ(heard["G0 Z10"], 1) << Dialogue();
    for (Integer row = 0; row < 4; ++row) EXPECT_FALSE(form->QxStringGrid1->Cells(2, row).empty()) << row;
    form->SetFormEinstellung(nullptr);
    settings->Free();
}

// Once connected the keys go to the command line. During a run Return and Space on the connect button send
// nothing and keep the port open, pressed once, typed as a blank or held; a click still disconnects.
TEST_F(MainFormWire, NoStrayKeyDisconnectsARunningMachine)
{
    TSimulatedControllerOptions slow;
    slow.MoveTimeMs = 300;
    slow.PlannerBlocks = 1;
    StartBoard(slow);
    THeadlessBackend& headless = *HeadlessBackend();
    TQxXPButton* button = form->btnComConnect;
    const auto clickButton = [&] {
        const TPoint screen = button->ClientToScreen({button->Width() / 2, button->Height() / 2});
        const TBackendRect bounds = headless.WindowBounds(form->BackendWindow());
        headless.InjectClick(form->BackendWindow(), screen.X - bounds.Left, screen.Y - bounds.Top);
        Application->ProcessMessages();
        Settle();
    };
    clickButton();
    ASSERT_TRUE(form->Console().PortOpen()) << Dialogue();
    EXPECT_TRUE(form->EditManualInput->Focused());
    std::vector<AnsiString> rows{"G1 X1 F600"};
    for (Integer x = 2; x <= 100; ++x) rows.push_back("G1 X" + std::to_string(x));
    Load(rows);
    FlipStart();
    WaitFor([this] { return form->QxStringGrid1->Cells(1, 1) == "ok"; });
    const std::pair<const char*, std::function<void()>> strokes[] = {
        {"Return", [&] { headless.InjectKey(VK_RETURN); }},
        {"Space", [&] { headless.InjectKey(VK_SPACE); }},
        {"typed blank",
         [&] {
             headless.InjectKeyDown(VK_SPACE);
             headless.InjectText(" ");
             headless.InjectKeyUp(VK_SPACE);
         }},
        {"held Space",
         [&] {
             headless.InjectKeyDown(VK_SPACE);
             for (int i = 0; i < 10; ++i) headless.InjectKeyDown(VK_SPACE, true);
             headless.InjectKeyUp(VK_SPACE);
         }},
    };
    button->SetFocus();
    const Integer resets = controller->SoftResets();
    const size_t boxesBefore = boxes.Boxes().size();
    for (const auto& [name, stroke] : strokes) {
        SCOPED_TRACE(name);
        const size_t before = controller->Transcript().Bytes.size();
        stroke();
        Application->ProcessMessages();
        Settle();
        EXPECT_TRUE(button->Focused());
        EXPECT_TRUE(form->Console().PortOpen());
        EXPECT_TRUE(form->Console().FileRunActive());
        EXPECT_EQ(controller->SoftResets(), resets);
        EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
        const AnsiString after = controller->Transcript().Bytes.substr(before);
        EXPECT_EQ(after.find_first_of("\x18$!"), AnsiString::npos) << after;
    }
    EXPECT_EQ(controller->Transcript().Closes.size(), 0U);
    clickButton();
    EXPECT_FALSE(form->Console().PortOpen());
    EXPECT_EQ(controller->SoftResets(), resets + 1) << Dialogue();
}

// Holding an arrow key for 2 s on a board whose moves take 500 ms: each keyboard jog goes only once the
// board has reported Idle after the one before, so once the key is released the machine moves at most one
// more step.
TEST_F(MainFormWire, ReleasedArrowKeyStopsTheMachineWithinOneStep)
{
    TSimulatedControllerOptions slow;
    slow.MoveTimeMs = 500;
    StartBoard(slow);
    Connect();
    Click("btnSetFeed");
    form->editManualmm->SetFloatValue(1);
    form->checkBoxKeybEnable->SetChecked(true);
    Click("checkBoxKeybEnable");
    form->checkBoxKeybEnable->SetFocus();
    Settle();
    HeadlessBackend()->InjectKeyDown(VK_RIGHT);
    const auto released = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < released) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        clock.Advance(30);  // the poll runs on the window's clock
        HeadlessBackend()->InjectKeyDown(VK_RIGHT, true);
        Application->ProcessMessages();
    }
    HeadlessBackend()->InjectKeyUp(VK_RIGHT);
    Application->ProcessMessages();
    const double atRelease = controller->MachinePosition()[0];
    PollUntil("<Idle");
    Settle();
    const double stopped = controller->MachinePosition()[0];
    EXPECT_GE(stopped, 2) << Dialogue();  // it did move while the key was held
    EXPECT_LE(stopped - atRelease, 1 + 1e-3) << Dialogue();
    std::vector<TTranscriptLine> jogs;
    for (const TTranscriptLine& line : controller->Transcript().Lines) {
        if (line.Text == "G91 G1 X1") jogs.push_back(line);
    }
    EXPECT_EQ(static_cast<double>(jogs.size()), stopped) << Dialogue();
    for (size_t i = 1; i < jogs.size(); ++i) {
        EXPECT_GE(jogs[i].Begin, jogs[i - 1].AnsweredAfter) << "jog " << i << " went before the answer to the one before\n"
                                                            << Dialogue();
    }
    for (const TTranscriptLine& jog : jogs) EXPECT_EQ(jog.Reply, "ok\r\n");
}

// "Set XYZ Zero" leaves the board's feed at zero with its own line; the Feed field's rate follows it, so the
// jogs after it are answered "ok".
TEST_F(MainFormWire, JogsAfterSetXYZZeroAreAnsweredOk)
{
    StartBoard({});
    Connect();
    PollUntil("<Idle");
    form->editManualmm->SetFloatValue(1);
    const size_t before = controller->Transcript().Lines.size();
    Click("btnSetZero");
    Settle();
    for (const char* button : {"btnManXplus", "btnYminus", "btnManZplus"}) Click(button);
    Settle();
    const TTranscript transcript = controller->Transcript();
    AnsiString lines;
    for (size_t i = before; i < transcript.Lines.size(); ++i)
        lines += transcript.Lines[i].Text + " -> " + transcript.Lines[i].Reply;
    EXPECT_EQ(lines, "G92 X0 Y0 Z0 -> ok\r\nG28.1 -> ok\r\nF0.0 G30.1 -> ok\r\nF100 -> ok\r\n"
                     "G91 G1 X1 -> ok\r\nG90 -> ok\r\nG91 G1 Y-1 -> ok\r\nG90 -> ok\r\nG91 G1 Z1 -> ok\r\nG90 -> ok\r\n");
}

// The speed box applies the user's choice to the port: a connection then runs at 9600. The lamp beside the
// state is lit exactly while the port is open.
TEST_F(MainFormWire, SpeedChoiceReachesThePortAndTheLampShowsTheConnection)
{
    StartBoard({});
    ASSERT_NE(form->SerLed1, nullptr);
    EXPECT_EQ(form->SerLed1->State(), lsOff);
    EXPECT_TRUE(form->SerLed1->Visible());
    const TPoint lampCentre = form->SerLed1->ClientToScreen({12, 12});
    const TBackendRect frame = HeadlessBackend()->WindowBounds(form->BackendWindow());
    const auto lamp = [&] { return HeadlessBackend()->Pixel(form->BackendWindow(), lampCentre.X - frame.Left, lampCentre.Y - frame.Top); };
    const TColor unlit = lamp();

    form->SerComboBox2->SetFocus();
    HeadlessBackend()->InjectText("9600");
    Application->ProcessMessages();
    EXPECT_EQ(form->SerComboBox2->Text(), "9600");
    EXPECT_EQ(form->SerPort1->BaudRate(), br9600);
    Connect();
    ASSERT_TRUE(form->Console().PortOpen());
    const int device = open(controller->SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(device, 0);
    termios settings{};
    EXPECT_EQ(tcgetattr(device, &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B9600));
    close(device);

    EXPECT_EQ(form->SerLed1->State(), lsOn);
    form->Repaint();
    Application->ProcessMessages();
    const TColor lit = lamp();
    EXPECT_NE(lit, unlit);
    EXPECT_GT(GetGValue(lit), GetRValue(lit)) << std::hex << lit;
    EXPECT_GT(GetGValue(lit), GetBValue(lit)) << std::hex << lit;
    Click("btnComConnect");  // disconnect
    Settle();
    EXPECT_FALSE(form->Console().PortOpen());
    EXPECT_EQ(form->SerLed1->State(), lsOff);
}

// Closing while a program runs: the close button, the menu's "Close", SIGTERM and SIGINT each send one feed
// hold after the last row and no status poll after it, close the port and leave a whole settings file, with
// no box. A board whose planner has room answers the row in flight and the line end of the hold while held:
// the run has ended before the hold, so no row follows it.
TEST_F(MainFormWire, ClosingMidRunHoldsTheBoardOnceAndClosesThePort)
{
    // Closing the application's main window would end the loop for every later test.
    TForm* standIn = nullptr;
    if (!Application->MainForm()) Application->CreateForm(standIn);
    TSignalFd signals({SIGTERM, SIGINT});
    TSimulatedControllerOptions slow;
    slow.MoveTimeMs = 300;
    slow.PlannerBlocks = 1;
    TSimulatedControllerOptions answersInHold;
    answersInHold.MoveTimeMs = 300;
    answersInHold.PlannerBlocks = 1000;
    const std::pair<const char*, TSimulatedControllerOptions> boards[] = {{"planner full", slow},
                                                                          {"planner with room", answersInHold}};
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"close button", [this] { form->Close(); }},
        {"menu", [this] { dynamic_cast<TMenuItem*>(form->FindComponent("Beenden1"))->Click(); }},
        {"SIGTERM", [] { raise(SIGTERM); }},
        {"SIGINT", [] { raise(SIGINT); }},
    };
    std::vector<AnsiString> rows{"G1 X1 F600"};
    for (Integer x = 2; x <= 200; ++x) rows.push_back("G1 X" + std::to_string(x));
    for (const auto& [board, options] : boards) {
        for (const auto& [action, close] : actions) {
            SCOPED_TRACE(std::string(board) + ", " + action);
            StartBoard(options);
            form->CloseOnSignals(&signals);
            Connect();
            Load(rows);
            FlipStart();
            WaitFor([this] { return form->QxStringGrid1->Cells(1, 1) == "ok"; });
            ASSERT_TRUE(form->Console().FileRunActive());
            // A poll now, so the next one falls due during the closing sequence's wait after the feed hold.
            clock.Advance(150);
            Application->ProcessMessages();
            clock.Advance(60);
            const size_t boxesBefore = boxes.Boxes().size();
            // The closing's waits as long as on a real clock: the board's answers come in meanwhile.
            clock.RealWaitLimitMs = 100;
            close();
            WaitFor([this] { return !form->Visible(); });
            clock.RealWaitLimitMs = 5;
            Settle();
            EXPECT_FALSE(form->Console().PortOpen());
            WaitFor([this] { return !controller->Transcript().Closes.empty(); });
            const TTranscript transcript = controller->Transcript();
            size_t lastRow = 0;
            for (const TTranscriptLine& line : transcript.Lines) {
                if (!line.Text.empty()) lastRow = line.End;
            }
            const AnsiString afterRows = transcript.Bytes.substr(lastRow);
            EXPECT_EQ(std::count(afterRows.begin(), afterRows.end(), '!'), 1) << Dialogue();
            const size_t hold = afterRows.find('!');
            ASSERT_NE(hold, AnsiString::npos);
            EXPECT_EQ(afterRows.substr(hold), "!\r") << Dialogue();
            EXPECT_EQ(transcript.Closes, std::vector<size_t>{transcript.Bytes.size()})
                << "the hold came before the close";
            EXPECT_TRUE(transcript.OutputDiscards.empty()) << "nothing written was thrown away";
            EXPECT_EQ(boxes.Boxes().size(), boxesBefore) << Dialogue();
            form->CloseOnSignals(nullptr);
            delete form;
            form = nullptr;
            Application->ProcessMessages();
            controller.reset();
            TStringList settings;
            settings.LoadFromFile(config.Path("zentavor/Zentavor.ini"));
            EXPECT_EQ(settings[0], "[Form1]");
            for (const char* key : {"NormPos", "lblCalX_Caption", "ComboVideoColor_Color", "lblProbeVal_Caption"})
                EXPECT_GE(settings.IndexOfName(key), 0) << key << " missing in\n" << settings.Text();
            DeleteFile(config.Path("zentavor/Zentavor.ini"));
        }
    }
    if (standIn) standIn->Free();
}

// A run ended without the window's closing sequence: the display went away, or the board fell silent. The
// feed hold is written and reaches the board before the port closes, so a board that only lost its replies
// does not carry on with the moves it has taken.
TEST_F(MainFormWire, FeedHoldReachesTheBoardBeforeThePortCloses)
{
    TSimulatedControllerOptions slow;
    slow.MoveTimeMs = 300;
    slow.PlannerBlocks = 1;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"display lost", [this] { EXPECT_EQ(form->DisplayLost(), ""); }},
        {"board silent",
         [this] {
             controller->SetSilent(true);
             WaitFor([this] {
                 clock.Advance(150);
                 Application->ProcessMessages();
                 return !form->Console().PortOpen();
             });
         }},
    };
    for (const auto& [action, end] : cases) {
        SCOPED_TRACE(action);
        StartBoard(slow);
        Connect();
        Load({"G1 X1 F600", "G1 X2", "G1 X3", "G1 X4", "G1 X5", "G1 X6"});
        FlipStart();
        WaitFor([this] { return form->QxStringGrid1->Cells(1, 1) == "ok"; });
        const size_t before = controller->Transcript().Bytes.size();
        end();
        EXPECT_FALSE(form->Console().PortOpen());
        WaitFor([this] { return !controller->Transcript().Closes.empty(); });
        const TTranscript transcript = controller->Transcript();
        ASSERT_EQ(transcript.Closes.size(), 1U);
        const AnsiString beforeClose = transcript.Bytes.substr(before, transcript.Closes[0] - before);
        EXPECT_TRUE(beforeClose.ends_with("!\r")) << Dialogue();
        EXPECT_EQ(transcript.Closes[0], transcript.Bytes.size());
        EXPECT_TRUE(transcript.OutputDiscards.empty()) << "nothing written was thrown away";
        delete form;
        form = nullptr;
        Application->ProcessMessages();
        controller.reset();
    }
}

}  // namespace
