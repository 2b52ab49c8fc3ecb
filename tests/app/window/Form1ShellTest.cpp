// The main window's shell on a fake board: the one closing sequence (close query, close handler, signal),
// the settings dialog from the menu and the "M" button, the macros kept in the settings file, the
// language menu, and the program started as a second copy.

#include "app/MainForm.h"
#include "app/console/ConsoleTexts.h"
#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/InfoWindow.h"
#include "app/dialogs/SettingsWindow.h"
#include "chart/PlotChart.h"
#include "controls/foundation/ZvApplication.h"
#include "generators/ConverterWindow.h"
#include "generators/JobWindow.h"
#include "generators/PleaseWaitWindow.h"
#include "net/WebData.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/styled/StyPageControl.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/classes/TypeInfo.h"
#include "platform/os/SignalFd.h"
#include "platform/os/SingleInstance.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Timer.h"
#include "platform/ui/models/MenuModel.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "serial/SerComboBox.h"
#include "storage/QxAppIniFileStorage.h"
#include "tests/app/console/ConsoleFakes.h"
#include "tests/app/dialogs/WhenIdle.h"
#include "tests/app/window/QueuedBoard.h"
#include "tests/serial/SerialTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

extern char** environ;

namespace {

class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        unsetenv("ZV_VERSION_URL");
        UseSourceLanguageFiles();
        // Closing a stand-in main window ends nothing here: the main window is another form.
        if (!Application->MainForm()) Application->CreateForm(standIn);
        Create();
    }
    void TearDown() override
    {
        Destroy();
        if (standIn) standIn->Free();
        Application->ProcessMessages();
    }
    void Create()
    {
        Application->CreateForm(form);
        Application->CreateForm(settings);
        form->SetFormEinstellung(settings);
        board.Window = form;
        form->UsePort(board);
    }
    void Destroy()
    {
        board.Window = nullptr;
        settings->Free();
        delete form;
        form = nullptr;
        Application->ProcessMessages();
    }
    void Connect()
    {
        form->btnConnectPortClick(form);
        Application->ProcessMessages();
        board.lines.clear();
        board.written.clear();
    }

    TTempFolder config;
    TScopedEnvironment environment{"XDG_CONFIG_HOME"};
    TScopedEnvironment versionAddress{"ZV_VERSION_URL"};
    TManualClock clock;
    TClockOverride clockInUse{clock};
    TScriptedMessageBox boxes;
    TQueuedBoard board;
    TForm* standIn = nullptr;
    TForm1* form = nullptr;
    TFormEinstellung* settings = nullptr;
};

// The chart starts on -20..100 by -20..60 and shows the work area chosen with the mouse after "Update
// Graphic"; the cross switch starts on and leaves the chart's labels uncovered.
TEST_F(ShellTest, TheChartShowsTheChosenWorkArea)
{
    THeadlessBackend& headless = *HeadlessBackend();
    const auto clickOn = [&](TControl* Control) {
        const TPoint screen = Control->ClientToScreen({5, 5});
        const TBackendRect bounds = headless.WindowBounds(Control->TopLevel()->BackendWindow());
        clock.Advance(1000);
        headless.InjectClick(Control->TopLevel()->BackendWindow(), screen.X - bounds.Left, screen.Y - bounds.Top);
        Application->ProcessMessages();
    };
    const auto area = [this] {
        TPlotChart* chart = form->PlotChart;
        return std::vector<double>{chart->ScaleX(1)->RangeLow(), chart->ScaleX(1)->RangeHigh(),
                                   chart->ScaleY(1)->RangeLow(), chart->ScaleY(1)->RangeHigh()};
    };
    form->Show();
    form->SetActivePage(1);
    Application->ProcessMessages();
    EXPECT_TRUE(settings->RadioButton2->Checked());
    EXPECT_EQ(area(), (std::vector<double>{-20, 100, -20, 60}));
    EXPECT_TRUE(form->ckBoxCross->Checked());
    EXPECT_EQ(form->PlotChart->CrossHair(1)->Mode(), chBoth);
    TRect overlap;
    EXPECT_FALSE(IntersectRect(overlap, form->ckBoxCross->BoundsRect(), form->PlotChart->BoundsRect()));

    std::vector<std::vector<double>> shown;
    WhenIdle([&] {
        for (TRadioButton* choice : {settings->RadioButton3, settings->RadioButton1}) {
            clickOn(choice);
            clickOn(settings->btnSendEinstellValues);
            shown.push_back(area());
        }
        settings->btnCloseSettings->Click();
    });
    form->Einstellungen1Click(form);
    EXPECT_EQ(shown, (std::vector<std::vector<double>>{{0, 300, 0, 200}, {0, 60, 0, 40}}));
}

// The close query sends the feed hold and closes the port; the close handler after it finds nothing to do.
TEST_F(ShellTest, ClosingSendsOneFeedHoldAndClosesThePort)
{
    Connect();
    const size_t boxesBefore = boxes.Boxes().size();
    bool canClose = false;
    form->FormCloseQuery(form, canClose);
    TCloseAction action = caHide;
    form->FormClose(form, action);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(board.written, "!\r");
    EXPECT_FALSE(board.open);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
}

// The feed hold is echoed on the monitor, as every command line of the window is.
TEST_F(ShellTest, ClosingEchoesItsFeedHold)
{
    Connect();
    form->SetActivePage(0);
    form->RichEdit1->Clear();
    form->Close();
    EXPECT_EQ(board.written, "!\r");
    EXPECT_EQ(form->RichEdit1->Text().substr(0, 2), "!\n");  // then the board's reply
}

// The display went away: the feed hold goes out and the port closes as at a close, the settings are
// written, and no box shows (nothing can); a save that fails is handed back instead.
TEST_F(ShellTest, ALostDisplayHoldsTheMachineAndSavesTheSettings)
{
    Connect();
    form->Show();
    Application->ProcessMessages();
    const AnsiString file = config.Path("zentavor/Zentavor.ini");
    std::filesystem::remove(file);
    const size_t boxesBefore = boxes.Boxes().size();
    EXPECT_EQ(form->DisplayLost(), "");
    EXPECT_EQ(board.written, "!\r");
    EXPECT_FALSE(board.open);
    EXPECT_FALSE(form->Timer1->Enabled());
    std::ifstream saved(file);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Form1]"), std::string::npos) << text;
    EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
    Destroy();

    std::filesystem::remove_all(config.Path("zentavor"));
    Create();
    std::ofstream(config.Path("zentavor")) << "a file where the settings folder belongs";
    EXPECT_NE(form->DisplayLost(), "");
    EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
    Destroy();
    std::filesystem::remove(config.Path("zentavor"));
    Create();
}

// The port box's click is the window's handler; the clipboard import empties the converter window's memos, its
// scratch space, before it reads the clipboard.
TEST_F(ShellTest, PortBoxClickAndClipboardImportScratch)
{
    EXPECT_TRUE(form->SerComboBox1->OnClick == TNotifyEvent(form, &TForm1::SerComboBox1Click));
    TFormExcellon* converter = nullptr;
    Application->CreateForm(converter);
    form->SetFormExcellon(converter);
    for (TMemo* memo : {converter->Memo1, converter->Memo2}) memo->Lines()->Add("left over");
    Backend().SetClipboardText("G0 X1\nG0 X2\n");
    form->LoadClipboardClick(form);
    EXPECT_EQ(converter->Memo1->Lines()->Count(), 0);
    EXPECT_EQ(converter->Memo2->Lines()->Count(), 0);
    EXPECT_EQ(form->QxStringGrid1->Cells(0, 1), "G0 X2");
    form->SetFormExcellon(nullptr);
    converter->Free();
}

TEST_F(ShellTest, ASignalClosesTheWindowLikeItsCloseButton)
{
    Connect();
    TSignalFd signals({SIGHUP});
    form->CloseOnSignals(&signals);
    form->Show();
    raise(SIGHUP);
    for (int i = 0; i < 10 && form->Visible(); ++i) Application->ProcessMessages();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(board.written, "!\r");
    EXPECT_FALSE(board.open);
    form->CloseOnSignals(nullptr);
}

// A click that waits while a line is dispatched is served after the dispatch, not inside it: the macro
// dialog it opens and the emergency stop's reconnect hear the board's later lines.
TEST_F(ShellTest, AClickPendingWhileALineIsDispatchedHearsTheLaterLines)
{
    THeadlessBackend& headless = *HeadlessBackend();
    form->Show();
    Connect();
    // The click waits behind the reply to a status poll: the loop serves the reply first.
    const auto clickBehindALine = [&](TControl* Button) {
        const TPoint screen = Button->ClientToScreen({5, 5});
        const TBackendRect bounds = headless.WindowBounds(form->BackendWindow());
        clock.Advance(1000);
        headless.InjectClick(form->BackendWindow(), screen.X - bounds.Left, screen.Y - bounds.Top);
        form->Console().WriteDirect("?");
        Application->ProcessMessages();
    };
    bool opened = false;
    bool answered = false;
    WhenIdle([&] {
        opened = true;
        const UInt64 ticket = form->Console().WriteDirect("G0 X1\r");
        for (int i = 0; i < 3 && !answered; ++i) {
            Application->ProcessMessages();
            answered = form->Console().ReplySettled(ticket);
        }
        settings->btnCloseSettings->Click();
    });
    clickBehindALine(form->btnMakroAufrufen);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(answered) << "the macro dialog heard no reply";

    const size_t boxesBefore = boxes.Boxes().size();
    clickBehindALine(form->btnStop2);
    EXPECT_TRUE(form->Console().PortOpen());
    for (size_t i = boxesBefore; i < boxes.Boxes().size(); ++i)
        EXPECT_NE(boxes.Boxes()[i].Text, consoletexts::WrongPort);
}

// "M" needs a connection and opens on the macro tab; the menu shows every tab.
TEST_F(ShellTest, SettingsFromTheMenuAndTheMacroButton)
{
    bool shown = false;
    WhenIdle([&] { shown = true; settings->btnCloseSettings->Click(); });
    form->btnMakroAufrufenClick(form);
    EXPECT_FALSE(shown);
    form->Einstellungen1Click(form);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(settings->TabGraph->Enabled());

    Connect();
    TStyTabSheet* page = nullptr;
    WhenIdle([&] {
        page = settings->PageControlEinstellung->ActivePage();
        settings->btnCloseSettings->Click();
    });
    form->btnMakroAufrufenClick(form);
    EXPECT_EQ(page, settings->TabMakro);
}

// The four macros live in the settings file and come back in the next run of the program.
TEST_F(ShellTest, MacrosAreKeptInTheSettingsFile)
{
    const std::vector<AnsiString> macro = {"Mix", "", "G0 X0,5", ";", "=", "\xC3\xBC"};
    WhenIdle([&] {
        for (const AnsiString& line : macro) settings->MemoMakro3->Lines()->Add(line);
        settings->btnCloseSettings->Click();
    });
    form->Einstellungen1Click(form);
    Destroy();
    Create();
    WhenIdle([&] { settings->btnCloseSettings->Click(); });
    form->Einstellungen1Click(form);
    std::vector<AnsiString> restored;
    for (Integer i = 0; i < settings->MemoMakro3->Lines()->Count(); ++i) {
        restored.push_back(settings->MemoMakro3->Lines()->Strings(i));
    }
    EXPECT_EQ(restored, macro);
}

// A settings file that its user may not read (mode 000): the window comes up, one box in front of it says the
// file could not be read, and the settings are left alone. Root reads any file, so a child process drops to an
// unprivileged user first.
TEST_F(ShellTest, AnUnreadableSettingsFileGivesOneBoxAndTheWindow)
{
    Destroy();
    const AnsiString file = config.Path("zentavor/Zentavor.ini");
    std::filesystem::create_directories(config.Path("zentavor"));
    std::ofstream(file) << "[VersionCheck]\nURL=http://127.0.0.1/v\nWebSite=https://example.org/zv\n";
    chmod(file.c_str(), 0);
    for (const AnsiString& folder : {config.Path(), config.Path("zentavor")}) chmod(folder.c_str(), 0755);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const bool dropped = getuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
        bool shown = false;
        bool boxBehindWindow = false;
        boxes.WhileShown = [&](const TScriptedMessageBox::TBox&) { boxBehindWindow = !form || !form->Visible(); };
        try {
            Create();
            form->Show();
            Application->ProcessMessages();
            shown = form->Visible();
            form->Close();
        } catch (...) {
        }
        const bool oneBox = boxes.Boxes().size() == 1 && Pos("Zentavor.ini", boxes.Boxes()[0].Text) > 0 &&
                            Pos("Settings could not be read", boxes.Boxes()[0].Text) == 1 && !boxBehindWindow;
        const bool noAddress = !form || (!form->VisitWebSite1->Enabled() && !form->CheckfornewVersion1->Enabled());
        _exit(dropped && access(file.c_str(), R_OK) != 0 ? (shown ? 0 : 2) + (oneBox ? 0 : 4) + (noAddress ? 0 : 8)
                                                          : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: not unprivileged, 2: no window, 4: not one box saying so after the window, 8: addresses read";
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0u);
    EXPECT_EQ(info.st_uid, getuid());
    chmod(file.c_str(), 0644);
    Create();
}

// Saves that fail during the session are told in one box; those at close are told again.
TEST_F(ShellTest, FailedSavesAtCloseAreToldAgain)
{
    Destroy();
    std::filesystem::remove_all(config.Path("zentavor"));
    std::ofstream(config.Path("zentavor")) << "a file where the settings folder belongs";
    Create();
    form->Show();
    Application->ProcessMessages();
    for (const char* value : {"1", "2"}) form->QxAppIniFileStorage1->WriteString("Test\\Value", value);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].Text.find("Settings could not be saved"), AnsiString::npos);
    form->Close();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Text, boxes.Boxes()[0].Text);
    Destroy();
    std::filesystem::remove(config.Path("zentavor"));
    Create();
}

// Settings on a file system mounted read-only cannot be saved: the close says so in one box. A child process
// mounts one of its own over the settings folder (it needs the right to; without it the test is skipped).
TEST_F(ShellTest, SettingsOnAReadOnlyFileSystemAreToldAtClose)
{
    Destroy();
    const AnsiString folder = config.Path("zentavor");
    std::filesystem::create_directories(folder);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount("zv", folder.c_str(), "tmpfs", 0, nullptr) == 0;
        if (!mounted) _exit(1);
        std::ofstream(folder + "/Zentavor.ini") << "[Form1]\nFormVersion=0\n";
        if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(1);
        size_t before = 0;
        try {
            Create();
            form->Show();
            Application->ProcessMessages();
            before = boxes.Boxes().size();
            form->Close();
        } catch (...) {
        }
        const bool oneBox = boxes.Boxes().size() == before + 1 &&
                            Pos("Settings could not be saved", boxes.Boxes().back().Text) == 1;
        _exit(oneBox ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 1) {
        Create();
        GTEST_SKIP() << "no right to mount a file system";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not one box saying the settings could not be saved";
    Create();
}

// The version check: the text between the page's markers, plain and short; a failed fetch says so; the
// answer comes while the loop goes on; without an address the item is disabled.
class VersionCheckTest : public ShellTest {
protected:
    void Check(const AnsiString& URL)
    {
        setenv("ZV_VERSION_URL", URL.c_str(), 1);
        before = boxes.Boxes().size();
        form->CheckfornewVersion1Click(form);
    }
    // Serves the loop, fake time standing still, until a box is shown.
    bool AwaitBox()
    {
        for (int i = 0; i < 4000 && boxes.Boxes().size() == before; ++i) EventLoop().HandleMessage();
        return boxes.Boxes().size() == before + 1;
    }
    // Lets fake time pass in steps of 50 ms while the loop serves.
    void Pass(UInt64 Ms)
    {
        for (UInt64 passed = 0; passed < Ms; passed += 50) {
            clock.Advance(50);
            Application->ProcessMessages();
        }
    }

    TLoopbackHttpServer server;
    size_t before = 0;
};

TEST_F(VersionCheckTest, ShowsThePagesTextOrThatTheServerWasNotFound)
{
    const AnsiString page = "<html><div id=\"wb_cncText1\"><span><strong>";
    server.Reply("/new", {200, {}, page + "Version 2.0\r\n is out</strong></span></div></html>"});
    server.Reply("/long", {200, {}, page + AnsiString(1 << 20, 'x') + "</strong>"});
    struct Case {
        AnsiString url;
        AnsiString text;
    } cases[] = {{server.URL("/new"), "Version 2.0 is out"},
                 {server.URL("/long"), AnsiString(200, 'x')},
                 {server.URL("/missing"), "Server nicht gefunden "},
                 {"http://127.0.0.1:1/", "Server nicht gefunden "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Check(c.url);
        EXPECT_EQ(boxes.Boxes().size(), before);  // never at once
        ASSERT_TRUE(AwaitBox());
        EXPECT_EQ(boxes.Boxes().back().Text, c.text);
        EXPECT_EQ(boxes.Boxes().back().Caption, " Version Info ");
        EXPECT_FALSE(form->WebData1->Running());
    }
}

// A slow answer: the window paints and polls meanwhile, a second click asks nothing more.
TEST_F(VersionCheckTest, TheWindowGoesOnWhileTheAnswerIsSlow)
{
    Connect();
    const AnsiString page = "<div id=\"wb_cncText1\"><strong>2.0</strong>";
    server.Reply("/slow", {.Body = page, .FirstPart = 10});
    int paints = 0;
    // What the window shows is its client panel.
    auto* face = dynamic_cast<TControl*>(form->FindComponent("ZvSimplePanel1"));
    face->HookWindowProc(TWindowHook::Bind([&](TMessage& m) {
        if (m.Msg == WM_PAINT) ++paints;
        return false;
    }));
    form->Show();
    Check(server.URL("/slow"));
    Pass(2500);
    form->CheckfornewVersion1Click(form);
    face->Invalidate();
    Pass(2500);
    EXPECT_GT(paints, 0);
    EXPECT_GE(std::count(board.written.begin(), board.written.end(), '?'), 30);
    EXPECT_EQ(boxes.Boxes().size(), before);
    server.Release();
    ASSERT_TRUE(AwaitBox());
    EXPECT_EQ(boxes.Boxes().back().Text, "2.0");
    EXPECT_EQ(server.Requests().size(), 1u);
}

// No answer in 15 s ends the check as a failed one; closing the window drops a check that runs.
TEST_F(VersionCheckTest, TimesOutAfterFifteenSecondsAndEndsWithTheWindow)
{
    server.Reply("/silent", {.Silent = true});
    Check(server.URL("/silent"));
    Pass(14900);
    EXPECT_EQ(boxes.Boxes().size(), before);
    Pass(150);
    ASSERT_EQ(boxes.Boxes().size(), before + 1);
    EXPECT_EQ(boxes.Boxes().back().Text, "Server nicht gefunden ");
    EXPECT_FALSE(form->WebData1->Running());
    server.Release();

    Check(server.URL("/silent"));
    ASSERT_TRUE(form->WebData1->Running());
    form->Close();
    EXPECT_FALSE(form->WebData1->Running());
    Pass(20000);
    EXPECT_EQ(boxes.Boxes().size(), before);
    server.Release();
}

TEST_F(VersionCheckTest, NoAddressNoCheck)
{
    EXPECT_FALSE(form->CheckfornewVersion1->Enabled());
    before = boxes.Boxes().size();
    form->CheckfornewVersion1Click(form);
    Pass(100);
    EXPECT_FALSE(form->WebData1->Running());
    EXPECT_EQ(boxes.Boxes().size(), before);
    EXPECT_TRUE(server.Requests().empty());
}

// "Visit Web Site" and the info window's link open the address the settings file names through the
// opener first in PATH; without an opener a notice says so; without an address the item is disabled.
TEST_F(ShellTest, WebSiteLinksOpenTheConfiguredAddress)
{
    EXPECT_FALSE(form->VisitWebSite1->Enabled());
    Destroy();
    std::filesystem::create_directories(config.Path("zentavor"));
    std::ofstream(config.Path("zentavor/Zentavor.ini")) << "[VersionCheck]\nWebSite=https://example.org/zv\n";
    Create();
    ASSERT_TRUE(form->VisitWebSite1->Enabled());
    TFormInfo* info = nullptr;
    Application->CreateForm(info);
    form->SetFormInfo(info);
    form->SetVersion("1.0");
    const std::function<void()> links[] = {[&] { form->VisitWebSite1Click(form); },
                                           [&] { info->LabelWebsiteOpenClick(info); }};
    for (const auto& click : links) {
        const size_t before = boxes.Boxes().size();
        {
            TFakeOpener opener;
            click();
            EXPECT_EQ(opener.Calls(1), std::vector<AnsiString>{"1|https://example.org/zv"});
        }
        TTempFolder noOpener;
        TScopedEnvironment path{"PATH"};
        setenv("PATH", noOpener.Path().c_str(), 1);
        click();
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_EQ(boxes.Boxes().back().Text, "  Website could not opened  ");
    }
    info->Free();
}

AnsiString FileBytes(const AnsiString& Name)
{
    std::ifstream in(Name, std::ios::binary);
    return AnsiString(std::istreambuf_iterator<char>(in), {});
}

AnsiString Golden(const char* Name)
{
    return FileBytes(AnsiString(ZV_SOURCE_DIR "/tests/app/window/data/") + Name);
}

// The settings file of both windows (placements, four macros with an empty line, a decimal comma, ";", "="
// and a non-ASCII letter, calibration, probe height, colour): a start and close without change writes it
// back byte for byte; moving the dialog and editing a macro gives the second file; a new start restores both.
TEST_F(ShellTest, SettingsFileComesBackByteForByte)
{
    HeadlessBackend()->SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}});
    const AnsiString file = config.Path("zentavor/Zentavor.ini");
    const auto run = [&](const std::function<void()>& InDialog) {
        Create();
        form->Show();
        Application->ProcessMessages();
        if (InDialog) {
            WhenIdle([&] {
                InDialog();
                settings->btnCloseSettings->Click();
            });
            form->Einstellungen1Click(form);
        }
        form->Close();
        Destroy();
    };
    Destroy();
    std::filesystem::create_directories(config.Path("zentavor"));
    std::ofstream(file, std::ios::binary) << Golden("Settings.ini");
    run(nullptr);
    EXPECT_EQ(FileBytes(file), Golden("Settings.ini"));

    run([&] {
        settings->SetBounds(300, 220, settings->Width(), settings->Height());
        settings->MemoMakro3->Lines()->Add("Up");
        settings->MemoMakro3->Lines()->Add("G0 Z10");
    });
    EXPECT_EQ(FileBytes(file), Golden("SettingsMoved.ini"));

    TRect placement{};
    AnsiString macros;
    run([&] {
        placement = settings->BoundsRect();
        for (TMemo* memo : {settings->MemoMakro1, settings->MemoMakro2, settings->MemoMakro3, settings->MemoMakro4})
            macros += memo->Lines()->Text() + "|";
    });
    EXPECT_EQ(placement.Left, 300);
    EXPECT_EQ(placement.Top, 220);
    EXPECT_EQ(macros, "Park\nG0 Z5\nG0 X0,5 Y0\n|Mix\n\n; comment\nG0 Z=1\n\xC3\xBC\n|Up\nG0 Z10\n|Home\n$H\n|");
    Create();
}

// A settings file far larger than the program writes is not read: one box in front of the window says so and
// where the file is kept, bytes untouched; the window goes on with its designed values and a new file.
TEST_F(ShellTest, ASettingsFileOverTheSizeBoundGivesOneBoxAndDefaults)
{
    Destroy();
    const AnsiString file = config.Path("zentavor/Zentavor.ini");
    std::filesystem::create_directories(config.Path("zentavor"));
    const AnsiString bytes = "[Form1]\nlblProbeVal_Caption=19.6\n[Pad]\np=" +
                             AnsiString(size_t(TQxCustomAppMemoryFileStorage::MaxFileSize), 'x') + "\n";
    std::ofstream(file, std::ios::binary) << bytes;
    bool boxBehindWindow = false;
    boxes.WhileShown = [&](const TScriptedMessageBox::TBox&) { boxBehindWindow = !form || !form->Visible(); };
    Create();
    form->Show();
    Application->ProcessMessages();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const AnsiString text = boxes.Boxes()[0].Text;
    EXPECT_EQ(Pos("Settings could not be read", text), 1) << text;
    EXPECT_GT(Pos("is too large for a settings file", text), 0) << text;
    EXPECT_GT(Pos("it is kept as \"" + file + ".bad\"", text), 0) << text;
    EXPECT_FALSE(boxBehindWindow);
    EXPECT_EQ(form->lblProbeVal->Caption(), " ");
    form->Close();
    Destroy();
    EXPECT_TRUE(FileBytes(file + ".bad") == bytes);
    const AnsiString written = FileBytes(file);
    EXPECT_TRUE(written.size() < 1000 && Pos("19.6", written) == 0) << written.substr(0, 300);
    Create();
}

// The job builder is built but not offered: its menu item is disabled and its handler opens nothing.
TEST_F(ShellTest, JobBuilderIsNotReachableFromTheMenu)
{
    TFormJob* jobs = nullptr;
    Application->CreateForm(jobs);
    auto* item = dynamic_cast<TMenuItem*>(form->FindComponent("Job1"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Enabled());
    form->Job1Click(form);
    EXPECT_FALSE(jobs->Visible());
    jobs->Free();
}

using TCaptions = std::map<AnsiString, AnsiString>;

TCaptions Captions(TComponent* Window)
{
    TCaptions captions;
    auto add = [&](TComponent* c, const AnsiString& key) {
        if (GetPropInfo(c, "Caption")) captions[key] = GetStrProp(c, "Caption");
    };
    add(Window, Window->Name());
    for (Integer i = 0; i < Window->ComponentCount(); ++i) {
        TComponent* c = Window->Components(i);
        add(c, Window->Name() + "." + c->Name());
    }
    return captions;
}

// The seven windows, with the captions of their padded pages, group boxes and menus as the descriptions
// give them: the change event reaches every window's controller.
TEST_F(ShellTest, GermanThenEnglishRestoresEveryCaption)
{
    TFormInfo* info = nullptr;
    TFormHilfe* help = nullptr;
    TFormExcellon* converter = nullptr;
    TFormPleaseWait* wait = nullptr;
    TFormJob* jobs = nullptr;
    Application->CreateForm(info);
    Application->CreateForm(help);
    Application->CreateForm(converter);
    Application->CreateForm(wait);
    Application->CreateForm(jobs);
    TComponent* const windows[] = {form, info, help, settings, converter, wait, jobs};
    std::vector<TCaptions> english;
    for (TComponent* w : windows) english.push_back(Captions(w));

    form->German1Click(form);
    EXPECT_EQ(settings->btnCloseSettings->Caption(), "Schlie\xC3\x9F" "en");
    for (size_t i = 0; i < std::size(windows); ++i) EXPECT_NE(Captions(windows[i]), english[i]) << i;
    form->English1Click(form);
    for (size_t i = 0; i < std::size(windows); ++i) EXPECT_EQ(Captions(windows[i]), english[i]) << i;
    EXPECT_EQ(english[0].at("Form1.File1"), " File   ");
    EXPECT_EQ(english[3].at("FormEinstellung.TabGraph"), "  Graphic  ");
    for (TForm* w : std::initializer_list<TForm*>{jobs, wait, converter, help, info}) w->Free();
}

// Runs the program with its arguments to its end; its exit code, or -1 when it did not end normally. The
// time limit only guards against a copy that hangs: a sanitized start on a busy machine takes its time.
// While it runs, Waiting is called every few milliseconds (a first copy serves its loop there); what it
// writes to its error output goes to ErrorFile when one is named.
int RunToEnd(std::vector<std::string> Arguments, int LimitSeconds, const std::function<void()>& Waiting = {},
             const std::string& ErrorFile = {})
{
    std::vector<char*> argv;
    for (std::string& argument : Arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!ErrorFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LimitSeconds);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        if (Waiting) Waiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program started while another copy holds its lock asks that copy to come to the front and ends at
// once: exit code 0 once the first copy has answered, the settings file's bytes and time untouched, and no
// window shown: the screenshot it is asked for, taken once the main window has painted, is never saved.
// A first copy that does not answer (stopped, its loop not served) leaves the request queued: the second
// copy then says so in one line and ends with exit code 1, again without a window or a settings write.
TEST(SingleInstance, ASecondCopyActivatesTheFirstAndEnds)
{
    TTempFolder runtime, config;
    TScopedEnvironment runtimeDir{"XDG_RUNTIME_DIR"}, configDir{"XDG_CONFIG_HOME"}, backend{"ZV_BACKEND"};
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("ZV_BACKEND", "headless", 1);
    const std::filesystem::path ini = std::filesystem::path(config.Path()) / "zentavor" / "Zentavor.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Form1]\nLeft=10\n";
    const auto written = std::filesystem::last_write_time(ini);
    TSingleInstance first(ExcludeTrailingPathDelimiter(GetHandOverFolder()), "ZENTAVOR");
    ASSERT_TRUE(first.Holder());

    const std::string shot = config.Path() + "/shot.png", errors = config.Path() + "/errors.txt";
    std::vector<AnsiString> requests;
    const auto serve = [&] {
        for (AnsiString& request : first.ReadRequests()) requests.push_back(std::move(request));
    };
    EXPECT_EQ(RunToEnd({ZV_PROGRAM, "--screenshot", shot}, 20, serve), 0);
    EXPECT_EQ(requests, std::vector<AnsiString>{"activate"});
    EXPECT_EQ(RunToEnd({ZV_PROGRAM, "--screenshot", shot}, 20, {}, errors), 1);
    EXPECT_EQ(first.ReadRequests(), std::vector<AnsiString>{"activate"});
    std::ifstream error(errors);
    EXPECT_EQ(AnsiString(std::istreambuf_iterator<char>(error), {}),
              "zentavor: another copy runs but does not answer (is it stopped?); this one ends\n");
    EXPECT_FALSE(FileExists(shot));
    std::ifstream in(ini);
    EXPECT_EQ(AnsiString(std::istreambuf_iterator<char>(in), {}), "[Form1]\nLeft=10\n");
    EXPECT_EQ(std::filesystem::last_write_time(ini), written);
}

// The first copy, run by the test below under the program's name: its main window minimised, the program
// started as a second copy brings it back, restored and active.
TEST(SingleInstance, DISABLED_FirstCopy)
{
    UseSourceLanguageFiles();
    TScriptedMessageBox boxes;
    TForm1* form = nullptr;
    Application->CreateForm(form);
    ASSERT_FALSE(ZvApplication()->SecondInstance);
    form->Show();
    Application->ProcessMessages();
    Application->Minimize();
    ASSERT_EQ(form->WindowState(), wsMinimized);
    TScopedEnvironment backend{"ZV_BACKEND"};
    setenv("ZV_BACKEND", "headless", 1);
    EXPECT_EQ(RunToEnd({ZV_PROGRAM}, 20, [] { Application->ProcessMessages(); }), 0);
    EXPECT_TRUE(PumpUntil([&] { return form->WindowState() == wsNormal && Screen->ActiveForm() == form; }));
    if (!HasFailure()) std::ofstream(GetHandOverFolder() + "first-copy-restored");
    delete form;
}

TEST(SingleInstance, ASecondCopyRestoresTheFirstsMinimisedWindow)
{
    TTempFolder runtime, config;
    TScopedEnvironment runtimeDir{"XDG_RUNTIME_DIR"}, configDir{"XDG_CONFIG_HOME"};
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // This test program under the program's name: a hard link keeps that name as the running program's.
    const std::filesystem::path folder = GetProgramFolder() + "first-copy-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "zentavor";
    std::filesystem::create_hard_link(GetProgramFileName().c_str(), program);
    EXPECT_EQ(RunToEnd({program, "--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstance.DISABLED_FirstCopy"}, 60), 0);
    EXPECT_TRUE(FileExists(GetHandOverFolder() + "first-copy-restored"));
    std::filesystem::remove_all(folder);
}

}  // namespace
