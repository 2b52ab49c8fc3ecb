// The main window's language menu sets the language through the manager; a language that does not load is
// shown in the window controller's warning box, and the window keeps its texts.

#include "app/MainForm.h"
#include "platform/classes/TypeInfo.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/SourceLanguageFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class MenuLanguageError : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the form is made, so that the settings it looks up there come from the
        // temporary folder and not from the user's own.
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        Write("a.en.lng", "\xEF\xBB\xBF[precision language file]\nlanguagename=English\n[TForm1]\nbtnComConnect.Caption=Main\n");
        LanguageManager()->SetFolder(langs.Path());
        // English is loaded before the form exists, so its caption is already translated when the
        // test begins.
        LanguageManager()->SetLanguageCode("en");
        Application->CreateForm(form);
    }
    void TearDown() override
    {
        delete form;
        Application->ProcessMessages();
        // The program's manager outlives this test, so it is led back to the source tree before
        // the temporary folder goes.
        UseSourceLanguageFiles();
    }
    AnsiString Caption() const { return GetStrProp(form->FindComponent("btnComConnect"), "Caption"); }
    void Write(const AnsiString& Name, const AnsiString& Bytes) const
    {
        std::ofstream(langs.Path(Name), std::ios::binary) << Bytes;
    }

    TTempFolder config, langs;
    TScopedEnvironment environment{"XDG_CONFIG_HOME"};
    TScriptedMessageBox boxes;
    TForm1* form = nullptr;
};

TEST_F(MenuLanguageError, GermanThatIsNoLanguageFileIsShown)
{
    ASSERT_EQ(Caption(), "Main");
    const char binary[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR";
    for (const AnsiString& bytes : {AnsiString(), AnsiString(binary, sizeof binary - 1)}) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        Write("a.de.lng", bytes);
        const size_t before = boxes.Boxes().size();
        // The menu's handler is called directly, with no menu opened, and has to end in the
        // controller's box.
        form->German1Click(form);
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_EQ(boxes.Boxes().back().Text, " (de): [Form1 (TForm1)] " + langs.Path("a.de.lng") + " is no language file");
        EXPECT_EQ(boxes.Boxes().back().Flags, MB_ICONWARNING | MB_OK);
        EXPECT_EQ(Caption(), "Main");
        // Goes back to English for the next round; this change succeeds, so it must not add a box.
        form->English1Click(form);
        EXPECT_EQ(boxes.Boxes().size(), before + 1);
        EXPECT_EQ(Caption(), "Main");
    }
}

}  // namespace
