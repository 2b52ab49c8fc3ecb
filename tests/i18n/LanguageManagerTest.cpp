/*
 * Checks the state of a language manager after SetLanguageCode: its error text, code, name, active
 * files, reading direction and lists of texts. Tests write files to the temporary folder, set the
 * code and read the result; a rewritten file takes effect when the code is set again. Texts are
 * looked up by section and key in upper case, joined by a dot. The fixture counts the announced
 * changes, which shows whether a change went through or was held back by an error.
 */
#include "i18n/LanguageFiles.h"
#include "tests/i18n/I18nTest.h"

#include <sys/stat.h>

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
    // A missing language or a language file that fails leaves this count as it is; a refused user
    // file does not hold the change back.
    int changes = 0;
};

TEST_F(LanguageChange, WithoutAnyFileTheLanguageIsNotFound)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Haupt\n");
    // German is loaded first, so that the failed change below has a code and texts to clear.
    manager.SetLanguageCode("de");
    ASSERT_EQ(changes, 1);
    manager.SetLanguageCode("xx");
    EXPECT_EQ(manager.LastError(), "Language not found (xx)");
    // The manager does not fall back to German: the code is empty and so are the texts.
    EXPECT_EQ(manager.LanguageCode(), "");
    EXPECT_EQ(manager.Properties()->Count(), 0);
    EXPECT_EQ(changes, 1);
}

// Listed files are files of the language: it is found, with nothing loaded and nothing to report.
TEST_F(LanguageChange, ListedFilesAloneAreListedAndRaiseNothing)
{
    // A .lngz file is listed but not read, so its section gives no property and the empty one
    // beside it is no error.
    Write("a.xx.lngz", "[TForm1]\nself.Caption=X\n");
    Write("b.xx.lngz", "");
    manager.SetLanguageCode("xx");
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(manager.LanguageCode(), "xx");
    EXPECT_EQ(manager.Properties()->Count(), 0);
    ASSERT_EQ(manager.ActiveFiles()->Count(), 2);
    EXPECT_EQ(Name(manager.ActiveFiles()->Strings(0)), "a.xx.lngz");
    EXPECT_EQ(Name(manager.ActiveFiles()->Strings(1)), "b.xx.lngz");
    EXPECT_EQ(changes, 1);
}

// A file that is no language file (binary, empty, or text without a section) is reported by name and not
// taken; no language is offered for it.
TEST_F(LanguageChange, AFileThatIsNoLanguageFileIsReported)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Haupt\n");
    manager.SetLanguageCode("de");
    ASSERT_EQ(changes, 1);
    // Holds a section line after the zeros, and is still refused because of its binary start; the
    // length is passed on so that the zeros do not end the string.
    const char png[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR[TForm1]\nx=1\n";
    const AnsiString binary(png, sizeof png - 1);
    const char* texts[] = {"", "just some text\nx=1\n", "\x7F\x45LF\x02\x01\x01"};
    std::vector<AnsiString> files(std::begin(texts), std::end(texts));
    files.push_back(binary);
    for (const AnsiString& bytes : files) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        Write("z.xx.lng", bytes);
        manager.SetLanguageCode("xx");
        EXPECT_EQ(manager.LastError(), folder.Path("z.xx.lng") + " is no language file");
        // The German texts loaded before are gone, although the new language brought none.
        EXPECT_EQ(manager.Properties()->Count(), 0);
        EXPECT_EQ(manager.ActiveFiles()->Count(), 0);
        EXPECT_EQ(changes, 1);
        TStringList available;
        // The list of languages is built apart from the change: it leaves the bad file out and
        // still offers German.
        manager.GetAvailableLanguages(&available);
        EXPECT_EQ(available.Text(), "de=Deutsch\n");
    }
}

TEST_F(LanguageChange, EncodingsAndEscapes)
{
    Write("a.de.lng", AnsiString(Bom) + "[TForm1]\nbom=\xC3\x84rger\n");
    Write("b.de.lng", "[TForm1]\nutf8=\xC3\x84rger\nlines=Line1\\nLine2\\tTab\n");
    // The byte C4 followed by r is not valid UTF-8, so this file is read as ANSI and its value
    // converted to the same UTF-8 text as the others.
    Write("c.de.lng", "[TForm1]\nansi=\xC4rger\n");
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(Property("TFORM1.BOM"), "\xC3\x84rger");
    EXPECT_EQ(Property("TFORM1.UTF8"), "\xC3\x84rger");
    EXPECT_EQ(Property("TFORM1.ANSI"), "\xC3\x84rger");
    // The two characters \n in a file become CR LF, and \t becomes a tab.
    EXPECT_EQ(Property("TFORM1.LINES"), "Line1\r\nLine2\tTab");
    EXPECT_EQ(manager.ActiveFiles()->Count(), 3);
}


// Lines are trimmed; a value in double quotes keeps the blanks inside them.
TEST_F(LanguageChange, QuotedValuesKeepTheirBlanks)
{
    // Quotes are taken off just when the value both starts and ends with one of its own: a single
    // quote, or quotes around a part of the value, stay. Escapes inside the quotes are still
    // resolved.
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
        // The same line goes into a window section and into the constants, so both kinds of text
        // are held to the same rules.
        WriteLanguage("a.de.lng", "Deutsch",
                      AnsiString("[TForm1]\n") + c.line + "\n[constants]\n" + c.line + "\n");
        manager.SetLanguageCode("de");
        EXPECT_EQ(Property("TFORM1.V"), c.value) << c.line;
        EXPECT_EQ(manager.Constants()->ValueAt(0), c.value) << c.line;
    }
}
// The language files keep every line, a key given twice twice, in the order given (sections in name
// order); a user file replaces every value of a key that is there and adds the others.
TEST_F(LanguageChange, LanguageFilesKeepEveryLineAndUserFilesReplace)
{
    // Section names ignore case, so both dup lines land under TFORM1. Constants whose key starts
    // with @ go to the resource strings, and the messages section holds pairs of lines, the
    // original and then its translation.
    WriteLanguage("a.de.lng", "Deutsch",
                  "[TForm1]\nbtn.Caption=first\ndup=one\n[TDialog]\nx=1\n[tform1]\ndup=two\n"
                  "[constants]\nGreeting=Hallo\n@Res=eins\ngreeting=Servus\n"
                  "[messages]\nOpen\nÖffnen\nopen\nAufmachen\nClose\nSchließen\n");
    WriteLanguage("b.de.lng", "Other name", "[TDialog]\nx=2\n[TForm1]\nother=b\n[constants]\n@RES=zwei\n");
    // Within the user file the last value of a key wins, so NEW=2 replaces new=1.
    Write("a.de.lngu", "[TForm1]\nbtn.Caption=Start\nnew=1\nNEW=2\n[TDialog]\nX=3\n[constants]\n@res=drei\n"
                       "[messages]\nOPEN\nAuf\nQuit\nEnde\n");
    manager.SetLanguageCode("de");
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(manager.LanguageName(), "Deutsch") << "the first file names the language";
    const auto entries = [](TLanguageTexts* Texts) {
        AnsiString text;
        for (Integer i = 0; i < Texts->Count(); ++i) text += Texts->Strings(i) + "=" + Texts->ValueAt(i) + "\n";
        return text;
    };
    // X=3 replaces the values from both files and the key stays there twice; dup, which the user
    // file does not name, keeps both of its values.
    EXPECT_EQ(entries(manager.Properties()),
              "TDIALOG.X=3\nTDIALOG.X=3\nTFORM1.BTN.CAPTION=Start\nTFORM1.DUP=one\nTFORM1.DUP=two\nTFORM1.NEW=2\n"
              "TFORM1.OTHER=b\n");
    EXPECT_EQ(entries(manager.Constants()), "GREETING=Hallo\nGREETING=Servus\n");
    EXPECT_EQ(entries(manager.ResourceStrings()), "@RES=drei\n@RES=drei\n");
    // Messages keep their spelling and file order. OPEN matches Open and open, so both get the
    // translation Auf while the originals stay as written; Quit is new and goes to the end.
    EXPECT_EQ(manager.MessageOriginals()->Text(), "Open\nopen\nClose\nQuit\n");
    EXPECT_EQ(manager.MessageTranslations()->Text(), "Auf\nAuf\nSchließen\nEnde\n");
}

TEST_F(LanguageChange, SettingTheCurrentCodeAgainReloads)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Eins\n");
    manager.SetLanguageCode("de");
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Zwei\n");
    // The manager itself does not skip the current code, as a controller does; it reads the files
    // again and announces a second change.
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
    const AnsiString pipe = folder.Path("d.de.lng");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);  // refused at once, without waiting for a writer
    manager.SetLanguageCode("de");
    // The error text can hold several reports here, so each one is searched for and not compared
    // as a whole.
    EXPECT_NE(manager.LastError().find("Cannot open file \"" + pipe + "\". It is a pipe (FIFO), not a regular file"),
              AnsiString::npos)
        << manager.LastError();
    // Root may read a file without permissions, so c.de.lng fails just for other users.
    if (geteuid() != 0) {
        EXPECT_NE(manager.LastError().find("c.de.lng"), AnsiString::npos) << manager.LastError();
        // One failed language file is enough to hold back the announcement, even though the code
        // is set and the texts of a.de.lng are loaded.
        EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(manager.LanguageCode(), "de");
    EXPECT_EQ(Property("TFORM1.SELF.CAPTION"), "Haupt");
    // The folder and the pipe do not count: a.de.lng is active, and for root c.de.lng as well.
    EXPECT_EQ(manager.ActiveFiles()->Count(), geteuid() != 0 ? 1 : 2);
}

// A line longer than a window can show refuses its file, named with the line; the bound counts characters,
// not bytes, and holds for every kind of line (a value, a section name, a comment).
TEST_F(LanguageChange, ALineTooLongRefusesItsFile)
{
    // With the two characters of a= in front, each text makes a line of exactly 4000 characters;
    // the umlauts take 7998 bytes for it and must still pass.
    const AnsiString most(MaxLanguageLine - 2, 'x'), umlauts = [] {
        AnsiString text;
        for (size_t i = 0; i < MaxLanguageLine - 2; ++i) text += "\xC3\xA4";
        return text;
    }();
    struct Case {
        AnsiString Line;
        bool Refused;
    };
    // The section and comment cases are one character over, at 4001. The last case gives a file of
    // 1048561 bytes, 15 below the size limit, so it must fail for its line and not for its size.
    const Case cases[] = {
        {"a=" + most, false},          {"a=" + umlauts, false},      {"a=" + most + "x", true},
        {"a=" + umlauts + "x", true},  {"[" + most + "]]", true},    {";" + most + "xx", true},
        {"a=" + AnsiString(MaxLanguageFileSize - 100, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line.substr(0, 12) + "... of " + std::to_string(c.Line.size()) + " bytes");
        WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Haupt\n" + c.Line + "\nb=2\n");
        manager.SetLanguageCode("de");
        if (c.Refused) {
            // Two header lines, the section and the caption come first, which makes the tested
            // line the fifth.
            EXPECT_EQ(manager.LastError(), folder.Path("a.de.lng") + ", line 5: the line is longer than 4000 characters");
            // The file is refused as a whole, so the good caption before the long line is not
            // taken either.
            EXPECT_EQ(Property("TFORM1.SELF.CAPTION"), "-");
        } else {
            EXPECT_EQ(manager.LastError(), "");
            EXPECT_EQ(Property("TFORM1.A"), c.Line.substr(2));
        }
    }
}

// A user file that is refused leaves the language files in force: the language changes, the user file's
// values are not taken and it is reported by name. One that reads applies over them as ever.
// A file larger than any language file is refused, named; one at the limit reads.
TEST_F(LanguageChange, AFileTooLargeIsRefused)
{
    const AnsiString head = "[TForm1]\nself.Caption=Haupt\n";
    WriteLanguage("a.de.lng", "Deutsch", head);
    // Measured on the written file, because WriteLanguage adds the mark and the header to the
    // given sections.
    const auto headSize = static_cast<Int64>(std::filesystem::file_size(folder.Path("a.de.lng")));
    for (const Int64 size : {MaxLanguageFileSize, MaxLanguageFileSize + 1}) {
        SCOPED_TRACE(size);
        // The filling is made of comment lines of 100 bytes, far below the line limit, and then
        // cut to the exact size, so that size alone decides.
        AnsiString comments;
        while (static_cast<Int64>(comments.size()) < size - headSize) comments += ";" + AnsiString(98, 'c') + "\n";
        comments.resize(static_cast<size_t>(size - headSize));
        WriteLanguage("a.de.lng", "Deutsch", head + comments);
        manager.SetLanguageCode("de");
        if (size > MaxLanguageFileSize) {
            EXPECT_EQ(manager.LastError(), folder.Path("a.de.lng") + ": The file holds 1048577 bytes, more than a "
                                                                     "language file takes (1048576 bytes)");
            EXPECT_EQ(Property("TFORM1.SELF.CAPTION"), "-");
        } else {
            EXPECT_EQ(manager.LastError(), "");
            EXPECT_EQ(Property("TFORM1.SELF.CAPTION"), "Haupt");
        }
    }
}

TEST_F(LanguageChange, ABrokenUserFileLeavesTheLanguageFilesInForce)
{
    WriteLanguage("a.de.lng", "Deutsch", "[TForm1]\nself.Caption=Haupt\nbtn.Caption=Start\n");
    Write("a.de.lngu", "[TForm1]\nbtn.Caption=Los\nself.Caption=" + AnsiString(MaxLanguageLine, 'x') + "\n");
    manager.SetLanguageCode("de");
    // Unlike a failed language file, a refused user file still lets the change be announced.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager.LanguageCode(), "de");
    EXPECT_EQ(Property("TFORM1.SELF.CAPTION"), "Haupt");
    EXPECT_EQ(Property("TFORM1.BTN.CAPTION"), "Start");
    EXPECT_EQ(manager.LastError(), folder.Path("a.de.lngu") + ", line 3: the line is longer than 4000 characters");
    ASSERT_EQ(manager.ActiveFiles()->Count(), 1);
    EXPECT_EQ(Name(manager.ActiveFiles()->Strings(0)), "a.de.lng");

    Write("a.de.lngu", "\x7F" "ELF\x02\x01\x01");
    manager.SetLanguageCode("de");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(manager.LastError(), folder.Path("a.de.lngu") + " is no language file");
    Write("a.de.lngu", "[TForm1]\nbtn.Caption=Los\n");
    manager.SetLanguageCode("de");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(manager.LastError(), "");
    EXPECT_EQ(Property("TFORM1.BTN.CAPTION"), "Los");
}

TEST_F(LanguageChange, RightToLeftFromAnyFile)
{
    WriteLanguage("a.ar.lng", "Arabic", "");
    // The direction is set in the second file alone, and one file is enough.
    Write("b.ar.lng", "[precision language file]\nrtl=1\n");
    manager.SetLanguageCode("ar");
    EXPECT_EQ(manager.BiDiMode(), bdRightToLeft);
    WriteLanguage("a.de.lng", "Deutsch", "");
    manager.SetLanguageCode("de");
    // A language that says nothing about its direction goes back to left to right.
    EXPECT_EQ(manager.BiDiMode(), bdLeftToRight);
}

}  // namespace
