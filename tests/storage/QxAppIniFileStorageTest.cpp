/*
 * Tests the settings storage that keeps its values in an ini file, mostly against real files in
 * the fixture's folder. It covers how names become paths, how backslash paths map to sections and
 * keys, how values are escaped, and when the file is read, written or backed up. Setting the file
 * name already loads the file, so tests that expect load errors bind OnError first. Writes change
 * the document in memory; a flush, which destroying the storage also does unless it is switched
 * off, brings them to disk.
 */
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "StorageTestSupport.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

TEST_F(IniStorageTest, FileNameAndLocationGiveTheFullName)
{
    // flUserFolder is resolved through this variable, so pointing it at the test's folder makes
    // the expected paths known and keeps the user's real settings out of it.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    auto s = std::make_unique<TSpyIniStorage>(nullptr);
    struct Case {
        TFileLocation location;
        AnsiString fileName, expected;
    };
    // A name without an extension, or with a bare dot at its end, gets ".ini". The program's
    // folder takes only the last part of the name, so "x/y.ini" becomes "y.ini" there, while the
    // user folder keeps relative sub-folders. An absolute name is cut down to its last part in the
    // user folder.
    const Case cases[] = {
        {flCustom, Path("plain"), Path("plain.ini")},
        {flCustom, Path("dot."), Path("dot.ini")},
        {flCustom, Path("x/y.cfg"), Path("x/y.cfg")},
        {flExeFile, "x/y.ini", GetProgramFolder() + "y.ini"},
        {flUserFolder, "x/y.ini", folder + "/x/y.ini"},
        {flUserFolder, "zentavor/Zentavor.ini", folder + "/zentavor/Zentavor.ini"},
        {flUserFolder, "/abs/y.ini", folder + "/y.ini"},
    };
    for (const Case& c : cases) {
        s->SetLocation(c.location);
        s->SetFileName(c.fileName);
        EXPECT_EQ(s->GetFullFileName(), c.expected) << c.fileName;
    }
    // Only names are tested here, so the storage must not write a file to the last of these paths
    // when it is destroyed.
    s->SetFlushOnDestroy(false);
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(IniStorageTest, IntegersSectionsAndRemoval)
{
    auto s = MakeStorage();
    Text(*s, "[a]\nempty=\nk=$10\n[a\\sub]\nx=1\n[a\\sub\\deeper]\ny=2\n");
    // The default applies only when the key is missing. A key that is there but empty reads as 0,
    // and "$10" is hexadecimal, hence 16.
    EXPECT_EQ(s->ReadInteger("a\\empty", 5), 0);
    EXPECT_EQ(s->ReadInteger("a\\k"), 16);
    EXPECT_EQ(s->ReadInteger("a\\missing", 5), 5);
    // A path without a backslash names no section, and no default section is set yet, so the write
    // is refused. The same call works once there is one.
    ExpectRaises<EQxAppStorageError>([&] { s->WriteString("nosection", "v"); },
                                     "TQxAppIniFileStorage.ReadValue: Section undefined");
    s->SetDefaultSection("General");
    s->WriteString("nosection", "v");
    EXPECT_EQ(s->ReadString("General\\nosection"), "v");

    s->DeleteValue("a\\sub");  // no key "sub": the sub-section goes, its own sub-sections stay
    TStringList folders;
    s->GetStoredFolders("a", &folders);
    // "sub" no longer has a section of its own, but it is still listed because [a\sub\deeper] lies
    // below it.
    EXPECT_EQ(folders.CommaText(), "sub");
    EXPECT_FALSE(s->ValueStored("a\\sub\\x"));
    EXPECT_TRUE(s->ValueStored("a\\sub\\deeper\\y"));
    // Unlike DeleteValue, this takes the whole branch with everything below it, so only the
    // General section is left in the text.
    s->DeleteSubTree("a");
    EXPECT_EQ(s->GetDocumentText(), "[General]\nnosection=v\n");
}

TEST_F(IniStorageTest, ListingsTellListsFromFolders)
{
    auto s = MakeStorage();
    Text(*s, "[F]\nv=1\n[F\\List]\nCount=2\nItem0=a\nItem1=b\n[F\\Mixed]\nCount=0\nother=1\n[F\\Sub\\Deep]\nz=1\n");
    TStringList list;
    s->GetStoredFolders("F", &list);
    // "Sub" has no section itself; it is known only from [F\Sub\Deep].
    EXPECT_EQ(list.CommaText(), "Sub");  // sections with a count are lists, not folders
    list.Clear();
    s->GetStoredFolders("F", &list, false);
    EXPECT_EQ(list.CommaText(), "List,Mixed,Sub");
    s->GetStoredValues("F\\List", &list);
    // Asked for the values of a list, the storage answers with a single entry with an empty name,
    // not with Count and the items. The three names from before are gone, so this call empties the
    // target first.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "");
    EXPECT_FALSE(s->IsFolder("F\\List"));
    EXPECT_TRUE(s->IsFolder("F\\List", false));
    // Mixed has a count but also another key, which is enough to make it a folder here, although
    // the default listing above leaves it out.
    EXPECT_TRUE(s->IsFolder("F\\Mixed"));
    EXPECT_TRUE(s->IsFolder("F\\Sub"));
    EXPECT_FALSE(s->IsFolder("F\\None"));
    EXPECT_TRUE(s->ListStored("F\\List"));
}

TEST_F(IniStorageTest, EscapedAndQuotedValuesRoundTrip)
{
    auto s = MakeStorage();
    s->IniOptions()->ReplaceCRLF = true;
    s->IniOptions()->PreserveLeadingTrailingBlanks = true;
    struct Case {
        AnsiString value, stored;
    };
    // Values that begin with a blank or a quote are wrapped in a pair of quotes. A value that has
    // quotes already gets a second pair, so that reading can strip one and give back the original.
    const Case cases[] = {
        {"a\r\nb\\c", "a\\nb\\\\c"},
        {"a\nb", "a\\nb"},
        {"x\\ny", "x\\\\ny"},  // a backslash without a line break is escaped as well
        {" lead", "\" lead\""},
        {"\"q\"", "\"\"q\"\""},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        s->WriteString("v\\k", c.value);
        EXPECT_EQ(s->GetDocumentText(), "[v]\nk=" + c.stored + "\n");
        // Both kinds of line break are stored as \n and come back as CR LF, so a value with a bare
        // line feed is the one case that does not return exactly as written.
        EXPECT_EQ(s->ReadString("v\\k"), c.value == "a\nb" ? AnsiString("a\r\nb") : c.value);
    }
    Text(*s, "[old]\nk=C:\\\\dir\n");  // a file written before every value was escaped
    EXPECT_EQ(s->ReadString("old\\k"), "C:\\dir");
}

TEST_F(IniStorageTest, ReloadsOnlyWhenTheFileChanged)
{
    MakeFile(Path("s.ini"), "[a]\nk=1\n");
    auto s = MakeStorage();
    s->AutoReload = true;
    EXPECT_EQ(s->ReadInteger("a\\k"), 1);
    // Each rewrite in this test also makes the file longer, so the change shows in its size even
    // if two writes get the same time stamp.
    MakeFile(Path("s.ini"), "[a]\nk=22\n");
    EXPECT_EQ(s->ReadInteger("a\\k"), 22);
    s->AutoReload = false;
    MakeFile(Path("s.ini"), "[a]\nk=333\n");
    // With AutoReload off the storage answers from memory and does not see the new file until
    // Reload is called.
    EXPECT_EQ(s->ReadInteger("a\\k"), 22);
    s->Reload();
    EXPECT_EQ(s->ReadInteger("a\\k"), 333);
}

TEST_F(IniStorageTest, AFailedFlushReportsOnceAndKeepsTheDocument)
{
    MakeFile(Path("plain"), "not a folder");
    auto s = MakeStorage("plain/sub/s.ini");  // no folder can be made below a regular file
    std::vector<AnsiString> errors;
    s->OnError = TQxAppStorageErrorEvent::Bind([&](TObject*, const AnsiString& m) { errors.push_back(m); });
    s->AutoFlush = true;
    s->BeginUpdate();
    s->WriteString("a\\k", "v");
    s->EndUpdate();
    s->Flush();
    // One report comes from the flush that ends the update and one from the explicit Flush; the
    // write itself adds none.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(s->ReadString("a\\k"), "v");
    EXPECT_EQ(FileBytes(Path("plain")), "not a folder");
    // The path still cannot be written, so a flush on destruction would only try it once more.
    s->SetFlushOnDestroy(false);
}

TEST_F(IniStorageTest, ReplacingTheFileKeepsABackupCopyWhenAsked)
{
    MakeFile(Path("s.ini"), "[a]\nk=old\n");
    auto s = MakeStorage();
    s->FileOptions()->BackupType = afsbtRenameAfter;
    s->FileOptions()->BackupKeepFileAfterFlush = true;
    s->WriteString("a\\k", "new");
    s->Flush();
    EXPECT_EQ(FileBytes(Path("s.ini")), "[a]\nk=new\n");
    // The backup takes its name from the file, with a tilde put before the extension: s.ini
    // becomes s.~ini.
    EXPECT_EQ(FileBytes(Path("s.~ini")), "[a]\nk=old\n");
    // No value has changed since the last flush, yet this one still removes the copy that was kept
    // before.
    s->FileOptions()->BackupKeepFileAfterFlush = false;
    s->Flush();
    EXPECT_FALSE(FileExists(Path("s.~ini")));
}

// A pipe is refused at once, without waiting for a writer.
TEST_F(IniStorageTest, SomethingUnreadableAtThePathLeavesAnEmptyReadOnlyDocument)
{
    const struct {
        const char* what;
        std::function<bool(const AnsiString&)> make;
        AnsiString reason;
    } cases[] = {
        {"a folder", [](const AnsiString& name) { return CreateDir(name); }, ""},
        {"a pipe", [](const AnsiString& name) { return mkfifo(name.c_str(), 0600) == 0; },
         ". It is a pipe (FIFO), not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropping the first two characters, the "a ", turns the label into a file name:
        // "folder.ini" and "pipe.ini".
        const AnsiString name = Path(AnsiString(c.what).substr(2) + ".ini");
        ASSERT_TRUE(c.make(name));
        std::vector<AnsiString> errors;
        auto s = std::make_unique<TSpyIniStorage>(nullptr);
        s->OnError = TQxAppStorageErrorEvent::Bind([&](TObject*, const AnsiString& m) { errors.push_back(m); });
        s->SetLocation(flCustom);
        s->SetFileName(name);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "Cannot open file \"" + name + "\"" + c.reason);
        EXPECT_TRUE(s->IsReadOnly());
        // Writing to the read-only document neither raises nor reports. The flush and the
        // destruction after it stay silent too, so the count of errors remains at one.
        s->WriteString("a\\k", "v");
        s->Flush();
        s.reset();
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(FileGetAttr(name) & faDirectory, c.reason.empty() ? faDirectory : 0);
    }
}

// A binary file at the path is reported once and kept, bytes untouched, beside the new settings file, which
// the next flush writes; a text file, however odd, is read.
TEST_F(IniStorageTest, ABinaryFileIsKeptBesideTheNewSettings)
{
    // The bytes contain zeros, so the string is built with an explicit length; a plain C string
    // would end at the first zero. sizeof also counts the closing zero, hence the minus one.
    const char png[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR";
    const struct {
        AnsiString bytes;
        std::vector<AnsiString> before;  // files already beside it
        AnsiString kept;                 // where the file goes; empty: it is read
    } cases[] = {
        {AnsiString(png, sizeof png - 1), {}, "s.ini.bad"},
        {AnsiString("[a]\nk=1\0\n", 10), {"s.ini.bad"}, "s.ini.bad2"},
        {"\x7F" "ELF\x02\x01", {"s.ini.bad", "s.ini.bad2"}, "s.ini.bad3"},
        {"[a]\tk=\xC4\f\n", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        // All rows use the same names, so what an earlier row left behind has to go first, or the
        // numbering of the kept file would come out wrong.
        for (const char* name : {"s.ini", "s.ini.bad", "s.ini.bad2", "s.ini.bad3"}) DeleteFile(Path(name));
        // The names taken here push the kept file on to the next free one: with s.ini.bad and
        // s.ini.bad2 present it becomes s.ini.bad3. The earlier files must keep their content,
        // which is checked at the end of the row.
        for (const AnsiString& name : c.before) MakeFile(Path(name), "earlier");
        MakeFile(Path("s.ini"), c.bytes);
        std::vector<AnsiString> errors;
        auto s = std::make_unique<TSpyIniStorage>(nullptr);
        s->OnError = TQxAppStorageErrorEvent::Bind([&](TObject*, const AnsiString& m) { errors.push_back(m); });
        s->SetLocation(flCustom);
        s->SetFileName(Path("s.ini"));
        s->WriteString("b\\k", "v");
        s->Flush();
        s.reset();
        // The last row holds a tab, a form feed and a byte above 127 and still counts as text, so
        // nothing is reported or set aside.
        if (c.kept.empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("no settings file"), AnsiString::npos) << errors[0];
        EXPECT_NE(errors[0].find(Path(c.kept)), AnsiString::npos) << errors[0];
        EXPECT_EQ(FileBytes(Path(c.kept)), c.bytes);
        EXPECT_EQ(FileBytes(Path("s.ini")), "[b]\nk=v\n");
        for (const AnsiString& name : c.before) EXPECT_EQ(FileBytes(Path(name)), "earlier");
    }
}

// A value holding a character that no settings file holds costs that value alone: the file is read and kept,
// every other value and list item stays, one report names the values left out, and the next flush writes
// the file without them.
TEST_F(IniStorageTest, AnUnreadableValueIsLeftOutAndNamed)
{
    const AnsiString macros = "[FormEinstellung\\MemoMakro1_Lines]\nItem0=G0 Z5\nItem1=G0 X3\x18\nCount=2\n"
                              "[FormEinstellung\\MemoMakro2_Lines]\nItem0=M5\nCount=1\n";
    // Note contains a zero byte, so its line is given with its length of 9; without it the string
    // would stop after "Note=a" and the bad value would never reach the file.
    MakeFile(Path("s.ini"), "[Form1]\nlblCalX_Caption=0.0125\n" + AnsiString("Note=a\0b\n", 9) + macros);
    std::vector<AnsiString> errors;
    auto s = std::make_unique<TSpyIniStorage>(nullptr);
    s->OnError = TQxAppStorageErrorEvent::Bind([&](TObject*, const AnsiString& m) { errors.push_back(m); });
    s->SetLocation(flCustom);
    s->SetFileName(Path("s.ini"));
    EXPECT_EQ(s->ReadString("Form1\\lblCalX_Caption"), "0.0125");
    EXPECT_FALSE(s->ValueStored("Form1\\Note"));
    TStringList macro1, macro2;
    s->ReadStringList("FormEinstellung\\MemoMakro1_Lines", &macro1);
    s->ReadStringList("FormEinstellung\\MemoMakro2_Lines", &macro2);
    // Count still says 2, so the list keeps its length and the item that was left out reads as an
    // empty line. The items after such a gap would keep their positions.
    EXPECT_EQ(macro1.Text(), "G0 Z5\n\n");
    EXPECT_EQ(macro2.Text(), "M5\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "\"" + Path("s.ini") +
                             "\": left out as unreadable (a control character): [Form1] Note, "
                             "[FormEinstellung\\MemoMakro1_Lines] Item1");
    EXPECT_FALSE(FileExists(Path("s.ini.bad")));
    s->Flush();
    s.reset();
    // The flush drops just the two named entries. Count=2 stays as it was, although Item1 is no
    // longer there.
    EXPECT_EQ(FileBytes(Path("s.ini")),
              "[Form1]\nlblCalX_Caption=0.0125\n[FormEinstellung\\MemoMakro1_Lines]\nItem0=G0 Z5\nCount=2\n"
              "[FormEinstellung\\MemoMakro2_Lines]\nItem0=M5\nCount=1\n");
    EXPECT_EQ(errors.size(), 1u);
}

// A settings file up to the bound is read; one byte more and it is set aside unread, bytes untouched, with one
// error, and the storage goes on empty and writes its new file beside it.
TEST_F(IniStorageTest, AFileOverTheSizeBoundIsKeptAsideUnread)
{
    const Int64 bound = TQxCustomAppMemoryFileStorage::MaxFileSize;
    const AnsiString head = "[a]\nk=1\n[pad]\np=";
    // Runs once exactly at the bound and once a single byte above it, so a comparison that is off
    // by one fails in one of the two rounds.
    for (const Int64 size : {bound, bound + 1}) {
        SCOPED_TRACE(size);
        const bool over = size > bound;
        for (const char* name : {"s.ini", "s.ini.bad"}) DeleteFile(Path(name));
        // The padding brings the file to exactly the wanted size: the head, then size - head - 1
        // characters, then the line break as the last byte.
        const AnsiString bytes = head + AnsiString(size_t(size) - head.size() - 1, 'x') + "\n";
        MakeFile(Path("s.ini"), bytes);
        std::vector<AnsiString> errors;
        auto s = std::make_unique<TSpyIniStorage>(nullptr);
        s->OnError = TQxAppStorageErrorEvent::Bind([&](TObject*, const AnsiString& m) { errors.push_back(m); });
        s->SetLocation(flCustom);
        s->SetFileName(Path("s.ini"));
        // 1 means the file was read. Over the bound nothing is taken from it, so the default of 0
        // comes back.
        EXPECT_EQ(s->ReadInteger("a\\k", 0), over ? 0 : 1);
        s->WriteString("b\\k", "v");
        // There is no Flush here: destroying the storage writes the new file, so the checks on
        // disk have to come after this.
        s.reset();
        if (!over) {
            EXPECT_TRUE(errors.empty());
            EXPECT_FALSE(FileExists(Path("s.ini.bad")));
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "\"" + Path("s.ini") + "\" is too large for a settings file (" + IntToStr(size) +
                                 " bytes, at most " + IntToStr(bound) + "); it is kept as \"" + Path("s.ini.bad") + "\"");
        // Compared as a plain condition, because EXPECT_EQ would print both contents in full on a
        // failure, and they are as long as the bound allows.
        EXPECT_TRUE(FileBytes(Path("s.ini.bad")) == bytes);
        EXPECT_EQ(FileBytes(Path("s.ini")), "[b]\nk=v\n");
    }
}

}  // namespace
