#include "i18n/LanguageController.h"
#include "i18n/LanguageFiles.h"
#include "tests/i18n/I18nTest.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

// The program's manager on the temporary folder, with no language and no master, and a user language
// that has no files.
class Controller : public I18nTest {
protected:
    Controller()
    {
        setenv("LANG", "fr_FR.UTF-8", 1);
        global->SetFolder(folder.Path("empty"));
        // The folder must exist before the code is set, because LanguageFolders puts the program's
        // own folders in place of a missing one.
        std::filesystem::create_directory(folder.Path("empty"));
        // No file has this code, so the change fails and empties the code and the texts that an
        // earlier test may have loaded.
        global->SetLanguageCode("none");
        // Without a handler the manager has no master, and the first controller of the test can
        // take that place.
        global->OnLanguageChanged = nullptr;
        global->SetFolder(folder.Path());
    }
    // Runs before the base class frees the windows and the temporary folder, so the manager no
    // longer names that folder when it goes.
    ~Controller() override { global->SetFolder(folder.Path("gone")); }

    // A window with a controller at the end (or two), read from its description.
    template <class T = TStandInForm>
    T* NewControlledWindow(const AnsiString& Class = "TStandInForm", const AnsiString& Extra = "")
    {
        return NewWindow<T>(Class, Extra + "  object plsController1: TplsController\n  end\n");
    }
    static TplsController* ControllerOf(TComponent* Window, const AnsiString& Name = "plsController1")
    {
        // Gives null for an unknown name or another class; callers use the result at once, so the
        // name must be in the description.
        return dynamic_cast<TplsController*>(Window->FindComponent(Name));
    }

    TScopedEnvironment environment{"LC_ALL", "LC_MESSAGES", "LANG"};
    // The manager the controllers share; the inherited member manager is a separate object.
    TLanguageManager* global = LanguageManager();
    TScriptedMessageBox boxes;
};

TEST_F(Controller, WithoutFilesOneBoxAndTheTextsStay)
{
    TStandInForm* window = NewControlledWindow();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // LANG asks for French, which has no file either, yet the one box names the default en.
    EXPECT_EQ(boxes.Boxes()[0].Text, "[Form1 (TStandInForm)] Language not found (en)");
    EXPECT_EQ(boxes.Boxes()[0].Flags, MB_ICONWARNING | MB_OK);
    EXPECT_EQ(window->Caption(), "Built in");
    EXPECT_EQ(global->LanguageCode(), "");
}

TEST_F(Controller, StartsInTheUsersLanguageOrTheDefaultAndTranslatesLaterWindows)
{
    WriteLanguage("a.en.lng", "English", "[TStandInForm]\nself.Caption=Main\n[TStandInDialog]\nself.Caption=Dialog\n");
    WriteLanguage("a.fr.lng", "Français", "[TStandInForm]\nself.Caption=Principal\n");
    TStandInForm* main = NewControlledWindow();
    EXPECT_EQ(global->LanguageCode(), "fr");
    EXPECT_EQ(main->Caption(), "Principal");
    auto* dialog = NewControlledWindow<TStandInDialog>("TStandInDialog");
    EXPECT_EQ(dialog->Caption(), "Built in") << "French has no dialog section";
    // The code is matched without regard to case, and a change made at the dialog's controller
    // reaches the main window too.
    ControllerOf(dialog)->SetLanguageCode("EN");
    EXPECT_EQ(main->Caption(), "Main");
    EXPECT_EQ(dialog->Caption(), "Dialog");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Controller, TheCurrentCodeAgainDoesNothing)
{
    WriteLanguage("a.en.lng", "English", "[TStandInForm]\nself.Caption=Main\n");
    TStandInForm* main = NewControlledWindow();
    ASSERT_EQ(main->Caption(), "Main");
    main->SetCaption("Changed");
    // The controller ignores the code that is already set, so the text put in by hand survives;
    // Retranslate applies the loaded texts again.
    ControllerOf(main)->SetLanguageCode("en");
    EXPECT_EQ(main->Caption(), "Changed");
    ControllerOf(main)->Retranslate();
    EXPECT_EQ(main->Caption(), "Main");
}

TEST_F(Controller, TheMasterReachesOneControllerPerWindowDataModulesFirst)
{
    WriteLanguage("a.en.lng", "English", "");
    std::vector<AnsiString> calls;
    TStandInForm* main = NewControlledWindow();
    TStandInModule module;
    auto* moduleController = new TplsController(&module);
    moduleController->SetName("plsModule");
    // The master stands last of its window: the others are searched from their end.
    auto* dialog = NewWindow<TStandInDialog>("TStandInDialog",
                                             "  object plsFirst: TplsController\n  end\n"
                                             "  object plsLast: TplsController\n  end\n");
    for (TplsController* controller :
         {ControllerOf(main), moduleController, ControllerOf(dialog, "plsFirst"), ControllerOf(dialog, "plsLast")}) {
        // The handlers are set after the windows are read, so calls from their start are not
        // recorded.
        controller->OnLanguageChanged = TNotifyEvent::Bind(
            [&calls](TObject* Sender) { calls.push_back(static_cast<TComponent*>(Sender)->Name()); });
    }
    // English is already loaded, but the manager, unlike a controller, reloads the current code
    // and announces it.
    global->SetLanguageCode("en");
    // The master comes first, then the module, then the dialog; plsFirst gets no call because the
    // search from the end meets plsLast before it.
    EXPECT_EQ(calls, (std::vector<AnsiString>{"plsController1", "plsModule", "plsLast"}));
}

TEST_F(Controller, OneReportPerChange)
{
    WriteLanguage("a.en.lng", "English", "[TStandInForm]\nButton1.Name=x\n");
    WriteLanguage("a.de.lng", "Deutsch", "[TStandInForm]\nButton1.Name=y\nButton1.Caption=Verbinden\n");
    TStandInForm* main = NewControlledWindow();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // A search from position 0 that must also match at 0 compares just the start of the text,
    // which leaves the details of the report open.
    EXPECT_EQ(boxes.Boxes()[0].Text.rfind("English (en): [Form1 (TStandInForm)] \r\n\r\nTLanguageManager (", 0), 0u)
        << boxes.Boxes()[0].Text;
    ControllerOf(main)->SetLanguageCode("de");
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    // The key that would rename the button is reported and not applied, so the old name still
    // finds it.
    EXPECT_NE(main->FindComponent("Button1"), nullptr);
    int errors = 0;
    ControllerOf(main)->OnError = TNotifyEvent::Bind([&errors](TObject*) { ++errors; });
    // With OnError set, the failure goes to the handler and no further box appears.
    ControllerOf(main)->SetLanguageCode("xx");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

// German that cannot be read is shown as every language error is, and the window keeps its texts.
TEST_F(Controller, AGermanFileThatIsNoLanguageFileIsShown)
{
    WriteLanguage("a.en.lng", "English", "[TStandInForm]\nself.Caption=Main\n");
    TStandInForm* main = NewControlledWindow();
    // The literal is split because the hex escape would otherwise take the E as another digit; the
    // explicit length below keeps the inner zeros.
    const char elf[] = "\x7F" "ELF\x02\x01\x01\0\0\0[TStandInForm]\nself.Caption=X\n";
    for (const AnsiString& bytes : {AnsiString(), AnsiString(elf, sizeof elf - 1)}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        // Each round starts from English, so that the change to German is not skipped as the
        // current code.
        ControllerOf(main)->SetLanguageCode("en");
        Write("a.de.lng", bytes);
        const size_t before = boxes.Boxes().size();
        ControllerOf(main)->SetLanguageCode("de");
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        // No language name could be read from the file, so the text starts with the blank before
        // the code.
        EXPECT_EQ(boxes.Boxes().back().Text,
                  " (de): [Form1 (TStandInForm)] " + folder.Path("a.de.lng") + " is no language file");
        EXPECT_EQ(boxes.Boxes().back().Flags, MB_ICONWARNING | MB_OK);
        EXPECT_EQ(main->Caption(), "Main");
    }
}

// A user file that is refused does not cancel German: the window shows the language file's texts, and one
// box names the refused file and its line.
TEST_F(Controller, AGermanUserFileThatIsRefusedIsShownAndGermanApplies)
{
    WriteLanguage("a.en.lng", "English", "[TStandInForm]\nself.Caption=Main\n");
    WriteLanguage("a.de.lng", "Deutsch", "[TStandInForm]\nself.Caption=Haupt\n");
    Write("a.de.lngu", "[TStandInForm]\nself.Caption=" + AnsiString(MaxLanguageLine, 'x') + "\n");
    TStandInForm* main = NewControlledWindow();
    ControllerOf(main)->SetLanguageCode("en");
    const size_t before = boxes.Boxes().size();
    ControllerOf(main)->SetLanguageCode("de");
    EXPECT_EQ(main->Caption(), "Haupt");
    ASSERT_EQ(boxes.Boxes().size(), before + 1);
    EXPECT_EQ(boxes.Boxes().back().Text, "Deutsch (de): [Form1 (TStandInForm)] " + folder.Path("a.de.lngu") +
                                             ", line 2: the line is longer than 4000 characters");
}

TEST_F(Controller, AFreedMasterLeavesTheManagerToTheNextController)
{
    WriteLanguage("a.en.lng", "English", "[TStandInForm]\nself.Caption=Main\n");
    WriteLanguage("a.de.lng", "Deutsch", "[TStandInForm]\nself.Caption=Haupt\n");
    // Not made by NewWindow, which would free the window a second time at the end of the test.
    auto* first = new TStandInForm(Application);
    ReadFormDescription(first, StandInDescription("TStandInForm", "  object plsController1: TplsController\n  end\n"),
                        "form.txt");
    first->Free();
    // The freed master has taken its handler off the manager; left there, it would lead into a
    // deleted object.
    EXPECT_FALSE(global->OnLanguageChanged);
    TStandInForm* second = NewControlledWindow();
    EXPECT_EQ(second->Caption(), "Main");
    ControllerOf(second)->SetLanguageCode("de");
    EXPECT_EQ(second->Caption(), "Haupt");
}

}  // namespace
