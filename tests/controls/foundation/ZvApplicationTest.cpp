/*
 * Checks the library's application object, the hand-over of requests between program copies, and
 * the components that allow one instance and set the locale. The application object, the
 * platform's Application and the format settings are global and outlive a test, so tests put back
 * what they change. Window messages and requests from another copy are served by the event loop,
 * which the tests run by hand before they look at the result.
 */
#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvOneInstance.h"
#include "controls/foundation/ZvSysInfo.h"
#include "platform/classes/FormReader.h"
#include "platform/os/SingleInstance.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>

TEST(ZvApplication, Defaults)
{
    TZvApplication* app = ZvApplication();
    // Both calls must give the same object; the tests below rely on sharing it.
    EXPECT_EQ(app, ZvApplication());
    EXPECT_EQ(app->TimerPool()->MinInterval(), 50);
    EXPECT_EQ(app->KeyState(), 1);
    EXPECT_EQ(app->Options, 0x36);
    EXPECT_EQ(app->CheckBoxWidth, 13);
    EXPECT_EQ(app->FirstInstanceWindow, 0u);
    EXPECT_FALSE(app->SecondInstance);
    // The default log lies beside the program and bears its name, with .LOG as the extension.
    EXPECT_EQ(app->LogFile(), GetProgramFolder() + ChangeFileExt(ExtractFileName(GetProgramFileName()), ".LOG"));
    app->SetLogFile("trace");
    // A bare name gets the program folder in front and .LOG behind; under ppFixed, below, the name
    // is taken as it stands.
    EXPECT_EQ(app->LogFile(), GetProgramFolder() + "trace.LOG");
    app->LogPrefix = ppFixed;
    app->SetLogFile("/x/y.txt");
    EXPECT_EQ(app->LogFile(), "/x/y.txt");
    app->LogPrefix = ppProgram;
    app->SetLogFile("");
    int changes = 0;
    app->OnKeyStateChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    // The key state is 1 already, so this call is silent; the steps to 3 and back to 1 make the
    // two expected events.
    app->SetKeyState(1);
    app->SetKeyState(3);
    app->SetKeyState(1);
    // The handler refers to a local variable and must be gone before the test returns, as the
    // object lives on.
    app->OnKeyStateChange = nullptr;
    EXPECT_EQ(changes, 2);
}

// A new global theme mode is told to every form: the library's message to each form and to the controls of a
// shown one, the platform's theme-changed message to its windowed controls, the inner ones first, and then to
// the form. The same mode again tells nobody.
TEST(ZvApplication, ANewThemeModeIsToldToEveryForm)
{
    TZvApplication* app = ZvApplication();
    EXPECT_EQ(app->ThemeMode(), 1);
    TForm shown(nullptr);
    auto* panel = new TCustomControl(&shown);
    panel->SetParent(&shown);
    auto* label = new TGraphicControl(&shown);
    label->SetParent(&shown);
    // Owned by the form but placed on the panel, so it lies one level deeper than the panel and
    // the label.
    auto* inner = new TCustomControl(&shown);
    inner->SetParent(panel);
    TForm hidden(nullptr);
    shown.Show();
    // Gets the messages from showing the form out of the way before the hooks start to listen.
    EventLoop().ProcessMessages();

    std::vector<AnsiString> heard;
    const std::pair<TControl*, const char*> listeners[] = {
        {&shown, "shown"}, {panel, "panel"}, {label, "label"}, {inner, "inner"}, {&hidden, "hidden"}};
    for (const auto& [control, tag] : listeners) {
        control->HookWindowProc(TWindowHook::Bind([&heard, name = tag](TMessage& m) {
            if (m.Msg == TZvApplication::CM_ZvThemeChanged) heard.push_back(AnsiString(name) + " library");
            if (m.Msg == WM_THEMECHANGED) heard.push_back(AnsiString(name) + " platform");
            return false;
        }));
    }
    app->SetThemeMode(1);
    EXPECT_TRUE(heard.empty());
    app->SetThemeMode(0);
    EXPECT_EQ(app->ThemeMode(), 0);
    // The hidden form's turn among the others is left open, so its entry is looked up and taken
    // out before the order is compared.
    const auto hiddenHeard = std::find(heard.begin(), heard.end(), "hidden library");
    ASSERT_NE(hiddenHeard, heard.end());
    heard.erase(hiddenHeard);
    // The label has no window and so hears no platform message; the inner control hears the
    // platform's message but not the library's.
    EXPECT_EQ(heard, (std::vector<AnsiString>{"shown library", "label library", "panel library", "inner platform",
                                              "panel platform", "shown platform"}));
    heard.clear();
    // Puts the mode back to 1 for later tests; seven is the six entries above and the hidden
    // form's one.
    app->SetThemeMode(1);
    EXPECT_EQ(heard.size(), 7u);
}

TEST(ZvApplication, RegistryPathAndPattern)
{
    TZvApplication* app = ZvApplication();
    const AnsiString savedTitle = Application->Title();
    Application->SetTitle("Zentavor");
    app->RegistryCompany = "Maker";
    // The title stands in for whichever part is not given: for the product here, and for the
    // company in the second case.
    EXPECT_EQ(app->RegistryPath(), "Software\\Maker\\Zentavor\\");
    app->RegistryCompany.clear();
    app->RegistryProduct = "Tool";
    EXPECT_EQ(app->RegistryPath(), "Software\\Zentavor\\Tool\\");
    app->RegistryProduct.clear();
    Application->SetTitle(savedTitle);

    TBitmap* pattern = app->PatternBitmap(clRed);
    EXPECT_EQ(pattern->Canvas()->Pixels(1, 0), clRed);
    EXPECT_EQ(pattern->Canvas()->Pixels(1, 1), clWhite);
    // One bitmap is kept and repainted, so a pointer from an earlier call shows the new colour
    // too. In the pixels probed, the colour sits where x + y is odd, white where it is even.
    EXPECT_EQ(app->PatternBitmap(clBlue), pattern);
    EXPECT_EQ(pattern->Canvas()->Pixels(0, 7), clBlue);
}

// Sends Request as another copy does, from another thread, while the event loop serves the socket; whether
// the loop answered it.
static bool SendWhileTheLoopRuns(const AnsiString& Folder, const AnsiString& Request)
{
    // The sender waits for an answer that this thread's event loop has to give; sent from this
    // thread, the request would wait for itself. The references stay valid because the function
    // does not return before the result is ready.
    auto answered = std::async(std::launch::async, [&] {
        return TSingleInstance::SendRequest(Folder, TZvApplication::InstanceName(), Request, 5000);
    });
    while (answered.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) EventLoop().ProcessMessages();
    return answered.get();
}

TEST(ZvApplication, ActivationRequestReachesTheHolder)
{
    ZvApplication();
    TForm* main = nullptr;
    Application->CreateForm(main);
    // Activation is checked on the main form, so the test is pointless if this form did not become
    // it.
    ASSERT_EQ(Application->MainForm(), main);
    main->Show();
    auto* other = new TForm(nullptr);
    main->SetWindowState(wsMinimized);
    EventLoop().ProcessMessages();
    const AnsiString folder = ExcludeTrailingPathDelimiter(GetHandOverFolder());
    // An unknown request is answered too, but must leave the window minimized.
    ASSERT_TRUE(SendWhileTheLoopRuns(folder, "something else"));
    EventLoop().ProcessMessages();
    EXPECT_EQ(main->WindowState(), wsMinimized);
    EXPECT_FALSE(ActivateApplicationWindow()) << "this is the first copy";
    ASSERT_TRUE(SendWhileTheLoopRuns(folder, "activate"));
    EventLoop().ProcessMessages();
    EXPECT_EQ(main->WindowState(), wsNormal);
    EXPECT_EQ(GetForegroundWindow(), main->Handle());
    // A second holder for the same folder and name finds the place taken, even within one process.
    EXPECT_TRUE(TSingleInstance(folder, TZvApplication::InstanceName()).HeldElsewhere());

    other->Show();
    other->SetWindowState(wsMinimized);
    EXPECT_TRUE(ForceForegroundWindow(other->Handle()));
    EXPECT_EQ(other->WindowState(), wsNormal);
    EXPECT_EQ(Screen->ActiveForm(), other);
    EXPECT_FALSE(ForceForegroundWindow(0));
    // Made without an owner, so the test has to delete it.
    delete other;
}

TEST(ZvOneInstance, OnlyOneOnAFormPerProgram)
{
    TComponent component(nullptr);
    // Neither no owner at all nor a component that is not a form will do.
    for (TComponent* owner : {static_cast<TComponent*>(nullptr), &component})
        ExpectRaises<EZvOneInstError>([owner] { TZvOneInstance orphan(owner); },
                                      "Invalid owner (<>TForm) or second instance on a form:\rTZvOneInstance");
    TForm form(nullptr);
    auto* first = new TZvOneInstance(&form);
    EXPECT_TRUE(first->Enabled);
    EXPECT_EQ(first->Mode, oiActivateOnly);
    ExpectRaises<EZvOneInstError>([&] { TZvOneInstance second(&form); },
                                  "TZvOneInstance:\rAlready one TZvOneInstance control in this project!");
    // Called by hand, as no form reader is at work here.
    first->Loaded();  // the first copy: nothing happens
    EXPECT_FALSE(Application->Terminated());
}

TEST(ZvOneInstance, LocalePropertiesAndTheSingleInstanceReadFromADescription)
{
    const TFormatSettings saved = FormatSettings();
    {
        TForm form(nullptr);
        ReadFormDescription(&form, R"(object Form: TForm
  object SysInfo1: TZvSysInfo
    LocaleListSeparator = ';'
    LocaleShortDateFormat = 'dd.MM.yyyy'
  end
  object OneInstance1: TZvOneInstance
    Enabled = False
    Mode = oiDefaultMessage
  end
end
)", "sysinfo.txt");
        // The description has changed the global settings; the month letters arrive in lower case.
        EXPECT_EQ(FormatSettings().ListSeparator, ';');
        EXPECT_EQ(FormatSettings().ShortDateFormat, "dd.mm.yyyy");
        auto* one = dynamic_cast<TZvOneInstance*>(form.FindComponent("OneInstance1"));
        ASSERT_NE(one, nullptr);
        // Both values differ from the defaults seen in the test above, so they must have been
        // read.
        EXPECT_FALSE(one->Enabled);
        EXPECT_EQ(one->Mode, oiDefaultMessage);
    }
    // Put back after the block has destroyed the form.
    FormatSettings() = saved;
}
