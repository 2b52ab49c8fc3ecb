#include "tests/i18n/I18nTest.h"

namespace {

class LanguageChange : public I18nTest {
protected:
    LanguageChange()
    {
        manager.OnLanguageChanged = TNotifyEvent::Bind([this](TObject* Sender) {
            EXPECT_EQ(Sender, &manager);
            ++changes;
        });
    }
    int changes = 0;
};

TEST_F(LanguageChange, WithoutFilesTakenTheLanguageIsNotFound)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Haupt\n");
    manager.SetLanguageCode("de");
    ASSERT_EQ(changes, 1);
    for (const char* listed : {"", "a.xx.lngz"}) {
        if (*listed) Write(listed, "[TForm1]\nself.Caption=X\n");
        manager.SetLanguageCode("xx");
        EXPECT_EQ(manager.LastError(), "Language not found (xx)") << listed;
        EXPECT_EQ(manager.LanguageCode(), "") << listed;
        EXPECT_EQ(manager.Properties()->Count(), 0) << listed;
        EXPECT_EQ(changes, 1) << listed;
    }
}

// A file that is no language file (binary, or text without a section) is not taken: the language is not
// found, as when no file is there, and no language is offered for it.
TEST_F(LanguageChange, AFileThatIsNoLanguageFileIsNotFound)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Haupt\n");
    manager.SetLanguageCode("de");
    ASSERT_EQ(changes, 1);
    const char png[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR[TForm1]\nx=1\n";
    const AnsiString binary(png, sizeof png - 1);
    const char* texts[] = {"", "just some text\nx=1\n", "\x7F\x45LF\x02\x01\x01"};
    std::vector<AnsiString> files(std::begin(texts), std::end(texts));
    files.push_back(binary);
    for (const AnsiString& bytes : files) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        Write("z.xx.lng", bytes);
        manager.SetLanguageCode("xx");
        EXPECT_EQ(manager.LastError(), "Language not found (xx)");
        EXPECT_EQ(manager.LanguageCode(), "");
        EXPECT_EQ(changes, 1);
        TStringList available;
        manager.GetAvailableLanguages(&available);
        EXPECT_EQ(available.Text(), "de=Deutsch\n");
    }
}

TEST_F(LanguageChange, EncodingsAndEscapes)
{
    Write("a.de.lng", AnsiString(Bom) + "[TForm1]\nbom=\xC3\x84rger\n");
    Write("b.de.lng", "[TForm1]\nutf8=\xC3\x84rger\nlines=Line1\\nLine2\\tTab\n");
    Write("c.de.lng", "[TForm1]\nansi=\xC4rger\n");
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(Property("TFORM1.BOM"), "\xC3\x84rger");
    EXPECT_EQ(Property("TFORM1.UTF8"), "\xC3\x84rger");
    EXPECT_EQ(Property("TFORM1.ANSI"), "\xC3\x84rger");
    EXPECT_EQ(Property("TFORM1.LINES"), "Line1\r\nLine2\tTab");
    EXPECT_EQ(manager.ActiveFiles()->Count(), 3);
}


// Lines are trimmed; a value in double quotes keeps the blanks inside them.
TEST_F(LanguageChange, QuotedValuesKeepTheirBlanks)
{
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"v= File   ", "File"},
        {"v=\" File   \"", " File   "},
        {"v = \"  Two\\nLines \"  ", "  Two\r\nLines "},
        {"v=\"\"", ""},
        {"v=\"", "\""},
        {"v=say \"hi\"", "say \"hi\""},
        {"v=\"a\" b", "\"a\" b"},
    };
    for (const auto& c : cases) {
        WriteLanguage("a.de.lng", "Deutsch",
                      AnsiString("[TForm1]\n") + c.line + "\n[constants]\n" + c.line + "\n");
        manager.SetLanguageCode("de");
        EXPECT_EQ(Property("TFORM1.V"), c.value) << c.line;
        EXPECT_EQ(manager.Constants()->ValueAt(0), c.value) << c.line;
    }
}
TEST_F(LanguageChange, LaterLinesFilesAndUserFilesWinWhateverTheSectionOrder)
{
    WriteLanguage("a.de.lng", "Deutsch",
                  "[TForm1]\nbtn.Caption=first\ndup=one\n[TDialog]\nx=1\n[tform1]\ndup=two\n"
                  "[constants]\nGreeting=Hallo\n@Res=eins\ngreeting=Servus\n"
                  "[messages]\nOpen\nÖffnen\nopen\nAufmachen\n");
    WriteLanguage("b.de.lng", "Other name", "[TDialog]\nx=2\n[TForm1]\nother=b\n[constants]\n@RES=zwei\n");
    Write("a.de.lngu", "[TForm1]\nbtn.Caption=Start\n");
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(manager.LanguageName(), "Deutsch") << "the first file names the language";
    EXPECT_EQ(Property("TFORM1.BTN.CAPTION"), "Start");
    EXPECT_EQ(Property("TFORM1.DUP"), "two");
    EXPECT_EQ(Property("TDIALOG.X"), "2");
    EXPECT_EQ(Property("TFORM1.OTHER"), "b");
    EXPECT_EQ(manager.Properties()->Count(), 4) << "each key once";
    EXPECT_EQ(manager.Constants()->Text(), "GREETING\n");
    EXPECT_EQ(manager.Constants()->ValueAt(0), "Servus");
    EXPECT_EQ(manager.ResourceStrings()->Text(), "@RES\n");
    EXPECT_EQ(manager.ResourceStrings()->ValueAt(0), "zwei");
    EXPECT_EQ(manager.MessageOriginals()->Text(), "Open\n");
    EXPECT_EQ(manager.MessageTranslations()->Text(), "Aufmachen\n");
}

TEST_F(LanguageChange, SettingTheCurrentCodeAgainReloads)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Eins\n");
    manager.SetLanguageCode("de");
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Zwei\n");
    manager.SetLanguageCode("de");
    EXPECT_EQ(Property("TFORM1.SELF.CAPTION"), "Zwei");
    EXPECT_EQ(changes, 2);
}

TEST_F(LanguageChange, AFileThatCannotBeReadIsReportedAndTheOthersLoad)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Haupt\n");
    std::filesystem::create_directory(folder.Path("b.de.lng"));  // a folder is no file: not found
    Write("c.de.lng", "[TForm1]\n");
    std::filesystem::permissions(folder.Path("c.de.lng"), std::filesystem::perms::none);
    manager.SetLanguageCode("de");
    if (geteuid() != 0) {
        EXPECT_NE(manager.LastError().find("c.de.lng"), AnsiString::npos) << manager.LastError();
        EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(manager.LanguageCode(), "de");
    EXPECT_EQ(Property("TFORM1.SELF.CAPTION"), "Haupt");
    EXPECT_EQ(manager.ActiveFiles()->Count(), geteuid() != 0 ? 1 : 2);
}

TEST_F(LanguageChange, RightToLeftFromAnyFile)
{
    WriteLanguage("a.ar.lng", "Arabic", "");
    Write("b.ar.lng", "[precision language file]\nrtl=1\n");
    manager.SetLanguageCode("ar");
    EXPECT_EQ(manager.BiDiMode(), bdRightToLeft);
    WriteLanguage("a.de.lng", "Deutsch", "");
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.BiDiMode(), bdLeftToRight);
}

}  // namespace
