/*
 * Runs two windows, described much like real ones, against a single ini file in a temporary user
 * folder. The main window owns the file storage and the settings dialog refers to it by name, so
 * the main window must be made first and freed last. Closing the windows writes their properties,
 * which are compared with a reference file byte by byte and restored into fresh windows. Further
 * tests paste awkward bytes into a macro and read the options of a synchronized storage from a
 * description.
 */
#include "platform/classes/FormReader.h"
#include "platform/classes/TypeInfo.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/Panels.h"
#include "storage/QxAppIniFileStorage.h"
#include "storage/QxFormStorage.h"
#include "storage/QxWindowHook.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The main window's storage components and the controls whose values it keeps, at fixed bounds.
const char* const MainWindow = R"(object Form1: TForm
  Left = 100
  Top = 50
  Width = 800
  Height = 600
  object QxAppIniFileStorage1: TQxAppIniFileStorage
    StorageOptions.FloatAsString = True
    StorageOptions.BooleanStringTrueValues = 'TRUE, YES, Y'
    StorageOptions.BooleanStringFalseValues = 'FALSE, NO, N'
    AutoFlush = True
    AutoReload = True
    FileName = 'zentavor/Zentavor.ini'
    Location = flUserFolder
  end
  object QxFormStorage1: TQxFormStorage
    AppStorage = QxAppIniFileStorage1
    AppStoragePath = '%FORM_NAME%\'
    StoredProps.Strings = (
      'lblCalX.Caption'
      'lblCalY.Caption'
      'ComboVideoColor.Color'
      'editToolChangeWaitPos.Text'
      'lblProbeVal.Caption')
  end
  object lblCalX: TLabel
    Caption = '0.0100'
  end
  object lblCalY: TLabel
    Caption = '0.0100'
  end
  object ComboVideoColor: TPanel
    Color = clRed
  end
  object editToolChangeWaitPos: TEdit
    Text = '10'
  end
  object lblProbeVal: TLabel
    Caption = '20.0'
  end
end
)";

// The settings dialog: two storages without a store that never act, and the one that keeps the macros.
const char* const SettingsDialog = R"(object FormEinstellung: TForm
  Left = 200
  Top = 100
  Width = 500
  Height = 400
  BorderStyle = bsDialog
  object QxFormStorage1: TQxFormStorage
  end
  object QxFormStorage2: TQxFormStorage
  end
  object QxFormStorage3: TQxFormStorage
    AppStorage = Form1.QxAppIniFileStorage1
    AppStoragePath = '%FORM_NAME%\'
    StoredProps.Strings = (
      'MemoMakro1.Lines'
      'MemoMakro2.Lines'
      'MemoMakro3.Lines'
      'MemoMakro4.Lines')
  end
  object MemoMakro1: TMemo
  end
  object MemoMakro2: TMemo
  end
  object MemoMakro3: TMemo
  end
  object MemoMakro4: TMemo
  end
end
)";

// Reads in binary mode, so line ends are compared as they are. A file that cannot be opened gives
// an empty string, which then fails the comparison with the expected content.
AnsiString FileBytes(const AnsiString& Name)
{
    std::ifstream in(Name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Keeps the forms as plain pointers because the tests free and remake them in a fixed order.
class SettingsFileTest : public UiTest {
protected:
    SettingsFileTest()
    {
        // Location flUserFolder leads to this folder, so it has to be set before a form with a
        // storage is made; otherwise the test would write into the user's real settings.
        setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
        Headless().SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}});
    }
    ~SettingsFileTest() override
    {
        // The dialog goes first, because its form storage uses the file storage that the main
        // window owns.
        Free(settings);
        Free(main);
        unsetenv("XDG_CONFIG_HOME");
    }
    // Builds a plain TForm and fills it from the text, so the components are reached by name
    // through Find and not through members.
    static TForm* Make(const char* Description)
    {
        auto* form = new TForm(nullptr);
        ReadFormDescription(form, Description, "form.txt");
        return form;
    }
    static void Free(TForm*& Form)
    {
        // The pointer is cleared through the reference, so the destructor can call this again
        // after a test has already freed the form.
        if (Form) Form->Free();
        Form = nullptr;
    }
    template <class T>
    static T* Find(TForm* Form, const AnsiString& Name)
    {
        // Gives null both when no component has the name and when it is of another type.
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
    AnsiString SettingsFile() const { return temp.Path("zentavor/Zentavor.ini"); }

    TTempFolder temp;
    TForm* main = nullptr;
    TForm* settings = nullptr;
};

TEST_F(SettingsFileTest, BothWindowsWriteTheSettingsFileAndFreshOnesRestoreIt)
{
    main = Make(MainWindow);
    // AppStorage names Form1.QxAppIniFileStorage1, so the main window has to exist when this
    // description is read.
    settings = Make(SettingsDialog);
    main->Show();
    settings->Show();
    Pump();
    Find<TLabel>(main, "lblCalX")->SetCaption("0.0125");
    Find<TLabel>(main, "lblCalY")->SetCaption("0.0250");
    Find<TPanel>(main, "ComboVideoColor")->SetColor(clWhite);
    Find<TEdit>(main, "editToolChangeWaitPos")->SetText("2.5");
    Find<TLabel>(main, "lblProbeVal")->SetCaption("19.6");
    Find<TMemo>(settings, "MemoMakro1")->Lines()->SetText("G0 Z5\nG0 X0 Y0\n");
    Find<TMemo>(settings, "MemoMakro3")->Lines()->SetText("M5\n");
    main->Close();
    settings->Close();
    // Checked while both windows still exist, which shows that closing alone wrote the file.
    EXPECT_EQ(FileBytes(SettingsFile()), FileBytes(ZV_STORAGE_DATA "/Zentavor.ini"));

    Free(settings);
    // Freeing the windows destroys the storage as well, and that must leave the file exactly as it
    // was.
    Free(main);
    EXPECT_EQ(FileBytes(SettingsFile()), FileBytes(ZV_STORAGE_DATA "/Zentavor.ini"));

    main = Make(MainWindow);
    settings = Make(SettingsDialog);
    main->Show();
    settings->Show();
    Pump();
    // The edges follow from the described bounds: 100 + 800 = 900 and 50 + 600 = 650.
    EXPECT_EQ(main->BoundsRect(), Rect(100, 50, 900, 650));
    EXPECT_EQ(Find<TLabel>(main, "lblCalX")->Caption(), "0.0125");
    EXPECT_EQ(Find<TLabel>(main, "lblCalY")->Caption(), "0.0250");
    EXPECT_EQ(Find<TPanel>(main, "ComboVideoColor")->Color(), clWhite);
    EXPECT_EQ(Find<TEdit>(main, "editToolChangeWaitPos")->Text(), "2.5");
    EXPECT_EQ(Find<TLabel>(main, "lblProbeVal")->Caption(), "19.6");
    EXPECT_EQ(Find<TMemo>(settings, "MemoMakro1")->Lines()->Text(), "G0 Z5\nG0 X0 Y0\n");
    // The second macro was never filled and must come back without lines, not with one empty line.
    EXPECT_EQ(Find<TMemo>(settings, "MemoMakro2")->Lines()->Count(), 0);
    EXPECT_EQ(Find<TMemo>(settings, "MemoMakro3")->Lines()->Text(), "M5\n");
}

// Whatever byte, or ill-formed UTF-8, is pasted into Macro 1, the file the windows save reads back whole:
// Macro 1 as it was shown, every other macro and setting as it was, and no file set aside.
TEST_F(SettingsFileTest, APastedMacroNeverCostsTheOtherSettings)
{
    std::vector<AnsiString> inserts;
    // Built by length and character, so the zero byte is also kept as a string of one byte. With
    // the five sequences below this makes 261 inserts.
    for (int byte = 0; byte < 0x100; ++byte) inserts.emplace_back(1, static_cast<char>(byte));
    for (const char* illFormed : {"\xC0\x80", "\xC0\x98", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
        inserts.emplace_back(illFormed);
    main = Make(MainWindow);
    settings = Make(SettingsDialog);
    main->Show();
    settings->Show();
    Pump();
    auto* storage = Find<TQxAppIniFileStorage>(main, "QxAppIniFileStorage1");
    auto* mainStorage = Find<TQxFormStorage>(main, "QxFormStorage1");
    auto* macroStorage = Find<TQxFormStorage>(settings, "QxFormStorage3");
    auto* calX = Find<TLabel>(main, "lblCalX");
    auto* waitPos = Find<TEdit>(main, "editToolChangeWaitPos");
    auto* macro1 = Find<TMemo>(settings, "MemoMakro1");
    const std::vector<TMemo*> others = {Find<TMemo>(settings, "MemoMakro2"), Find<TMemo>(settings, "MemoMakro3"),
                                        Find<TMemo>(settings, "MemoMakro4")};
    // Gives every setting besides Macro 1 a known text, first to be saved and later as a different
    // one that restoring has to replace.
    auto setEverything = [&](const AnsiString& Text) {
        calX->SetCaption(Text);
        waitPos->SetText(Text);
        for (TMemo* memo : others) memo->Lines()->SetText(Text + "\nG0 X0\n");
    };
    // The key press below goes to the focused control, so Macro 1 needs the focus before the loop
    // starts.
    macro1->SetFocus();
    for (const AnsiString& insert : inserts) {
        SCOPED_TRACE(::testing::PrintToString(insert));
        setEverything("0.0125");
        macro1->SetText("");
        // The insert sits in the middle with text on both sides, so a loss before or after it can
        // be noticed.
        Backend().SetClipboardText("G0 X3" + insert + "Y1\nM5");
        Key('V', bmCtrl);
        // The memo may change what is pasted, so the text it holds afterwards is the measure, not
        // the clipboard text.
        const AnsiString pasted = macro1->Lines()->Text();
        storage->BeginUpdate();  // one write of the file, as when the program closes
        mainStorage->SaveFormPlacement();
        macroStorage->SaveFormPlacement();
        storage->EndUpdate();

        // Overwrites all values after the save, so a restore that did nothing could not pass.
        setEverything("");
        macro1->SetText("");
        storage->Reload();  // as at the next start
        storage->BeginUpdate();
        mainStorage->RestoreFormPlacement();
        macroStorage->RestoreFormPlacement();
        storage->EndUpdate();
        EXPECT_EQ(macro1->Lines()->Text(), pasted);
        // Guards the comparison above: had the paste stopped at the insert, both sides would be
        // equally short and still match.
        EXPECT_NE(pasted.find("M5"), AnsiString::npos) << pasted;
        for (TMemo* memo : others) EXPECT_EQ(memo->Lines()->Text(), "0.0125\nG0 X0\n");
        EXPECT_EQ(calX->Caption(), "0.0125");
        EXPECT_EQ(waitPos->Text(), "0.0125");
        EXPECT_FALSE(FileExists(SettingsFile() + ".bad"));
    }
}

// The options are checked both directly and by property name, since a description reaches them by
// name.
TEST_F(SettingsFileTest, ADescriptionAsksForASynchronizedFile)
{
    main = Make(R"(object Main: TForm
  object Storage1: TQxAppIniFileStorage
    StorageOptions.UseTranslateStringEngineDateTimeFormats = True
    FileName = 'shared.ini'
    FlushOnDestroy = False
    Location = flUserFolder
    SynchronizeFlushReload = True
  end
  object Hook1: TQxWindowHook
    IsForm = True
  end
end
)");
    auto* storage = Find<TQxAppIniFileStorage>(main, "Storage1");
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->SynchronizeFlushReload);
    EXPECT_EQ(GetPropValue(storage, "SynchronizeFlushReload"), "True");
    EXPECT_FALSE(storage->FlushOnDestroy());
    EXPECT_TRUE(storage->StorageOptions()->UseTranslateStringEngineDateTimeFormats);
    EXPECT_EQ(storage->StorageOptions()->ClassType(), ClassOf<TQxAppIniStorageOptions>());
    auto* hook = Find<TQxWindowHook>(main, "Hook1");
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->Control(), main) << "IsForm: the owning form";
    storage->WriteString("Main\\Key", "value");
    // The description turns FlushOnDestroy off and does not ask for AutoFlush, so the test flushes
    // explicitly before it looks into the file.
    storage->Flush();
    EXPECT_NE(FileBytes(temp.Path("shared.ini")).find("Key=value"), AnsiString::npos);
    // An id without a cursor of its own would give the default one, so being different from it
    // proves the registration.
    for (const TCursor id : {368, 369, 370, 371})  // a storage made registers the drag cursors
        EXPECT_NE(Screen->Cursors(id), Screen->Cursors(crDefault)) << id;
}

}  // namespace
