/*
 * Runs the settings store against its three kinds of target: an INI file, the registry, which is
 * itself kept in a text file, and an INI held in memory. The fixture points the configuration
 * folder at a temporary one, so that nothing touches the user's own settings. Values go in through
 * the store and are mostly read back by a separate TMemIniFile or as raw bytes, which shows the
 * section names and text that really reached the disk.
 */
#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvIniCtrl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The configuration folder moved into the test's own folder.
class ZvIniCtrlTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The old value is copied before setenv runs, because the pointer from getenv may not stay
        // valid after the variable changes.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // An empty saved value means there was nothing to restore, so the variable is removed
        // instead of being set to an empty string.
        if (saved_.empty()) {
            unsetenv("XDG_CONFIG_HOME");
        } else {
            setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        }
    }
    AnsiString ConfigFile(const AnsiString& name) const { return folder + "/zentavor/" + name; }

private:
    AnsiString saved_;
};

}  // namespace

TEST_F(ZvIniCtrlTest, SectionsOfTheIniTarget)
{
    TZvIniCtrl store(nullptr);
    store.SetTarget(itIniFile);
    store.SetIniFile("Store");
    EXPECT_EQ(store.IniFile(), "Store.INI");
    EXPECT_EQ(store.IniPath(), ConfigFile("Store.INI"));
    store.WriteString("", "A", "1");  // the first empty section is "Common"
    store.WriteString("", "B", "2");  // then the last one used
    store.WriteString("Win", "C", "3");
    store.Common = false;
    // With Common off, the user name is appended to the section, so "Win" becomes "Win.U" in the
    // file.
    store.User = "U";
    store.WriteString("Win", "D", "4");
    // Shared sections must be on again here, or the reads from "Win" further down would look in
    // "Win.U".
    store.Common = true;
    // Opened while the store is still alive, so the values must already be on disk without any
    // explicit flush.
    TMemIniFile file(ConfigFile("Store.INI"));
    EXPECT_EQ(file.ReadString("Common", "A", ""), "1");
    EXPECT_EQ(file.ReadString("Common", "B", ""), "2");
    EXPECT_EQ(file.ReadString("Win", "C", ""), "3");
    EXPECT_EQ(file.ReadString("Win.U", "D", ""), "4");
    EXPECT_EQ(store.ReadInteger("Win", "C", 0), 3);
    store.WriteString("Win", "F", "abc");
    // A value that exists but is not a number raises; the default is used just for a missing key,
    // as the next check shows.
    EXPECT_THROW(store.ReadFloat("Win", "F", 2.5), EConvertError);
    EXPECT_EQ(store.ReadFloat("Win", "Missing", 2.5), 2.5);
    store.DeleteKey("Win", "C");
    EXPECT_EQ(store.ReadString("Win", "C", "gone"), "gone");
    store.EraseSection("Common");
    TStringList values;
    store.ReadSectionValues("Common", &values);
    EXPECT_EQ(values.Count(), 0);
}

// Without a file name the program's own path with ".INI" stands: as it is when fixed, else its name in the
// prefix's folder.
TEST_F(ZvIniCtrlTest, EmptyIniFileIsTheProgramsOwnPath)
{
    const AnsiString own = ChangeFileExt(GetProgramFileName(), ".INI");
    // The fixed case expects an absolute path, so the test stops here if the program's name is not
    // one.
    ASSERT_EQ(own.front(), '/');
    TZvIniCtrl fixed(nullptr);
    fixed.IniPrefix = ppFixed;
    EXPECT_EQ(fixed.IniPath(), own);
    TZvIniCtrl configured(nullptr);
    EXPECT_EQ(configured.IniPath(), ConfigFile(ExtractFileName(own)));
}

TEST_F(ZvIniCtrlTest, RegistryTargetUsesTheRegistryFile)
{
    TZvIniCtrl store(nullptr);  // itAuto works as the registry
    store.Common = false;
    store.User = "U";
    store.RegPath = "Software\\Zentavor";
    EXPECT_EQ(store.RegistryPath(), "Software\\Zentavor\\");
    store.WriteString("S", "V", "x");
    // "#ROOT" addresses the key of the registry path itself, while other section names become
    // subkeys below it.
    store.WriteString("#ROOT", "Top", "y");
    TMemIniFile file(ConfigFile("Registry.ini"));
    EXPECT_EQ(file.ReadString("HKEY_CURRENT_USER\\Software\\Zentavor\\S", "V", ""), "x");  // no user suffix
    EXPECT_EQ(file.ReadString("HKEY_CURRENT_USER\\Software\\Zentavor", "Top", ""), "y");
    // An empty path falls back to the one the application supplies.
    store.RegPath.clear();
    EXPECT_EQ(store.RegistryPath(), ZvApplication()->RegistryPath());
}

// The registry store reads through a key opened for reading only, which refuses every change.
TEST_F(ZvIniCtrlTest, RegistryKeyOpenedForReadingRefusesChanges)
{
    // This writable temporary is destroyed at the end of the statement, so the value is stored
    // before the second object opens the same key. The path is accepted with or without the
    // closing backslash.
    TZvRegIniFile(rpLocalMachine, "Software\\Zentavor\\", false).WriteString("S", "V", "x");
    TZvRegIniFile key(rpLocalMachine, "Software\\Zentavor", true);
    EXPECT_EQ(key.ReadString("S", "V", ""), "x");
    EXPECT_THROW(key.WriteString("S", "V", "y"), EIniFileException);
    EXPECT_THROW(key.DeleteKey("S", "V"), EIniFileException);
    EXPECT_THROW(key.EraseSection("S"), EIniFileException);
    // The file is read afresh to show that none of the three refused calls changed the stored
    // value.
    TMemIniFile file(ConfigFile("Registry.ini"));
    EXPECT_EQ(file.ReadString("HKEY_LOCAL_MACHINE\\Software\\Zentavor\\S", "V", ""), "x");
}

TEST_F(ZvIniCtrlTest, MemoryTargetIsNeverWrittenBack)
{
    MakeFile(GetUserConfigFolder() + "Mem.INI", "[Common]\nA=file\n");
    TZvIniCtrl store(nullptr);
    store.SetIniFile("Mem.INI");
    // Switching to the memory target loads the named file, so the file has to exist and the name
    // has to be set before this line.
    store.SetTarget(itMemIniFile);
    ASSERT_NE(store.MemoryIni(), nullptr);
    EXPECT_EQ(store.ReadString("Common", "A", ""), "file");
    store.WriteString("Common", "A", "memory");
    EXPECT_EQ(store.ReadString("Common", "A", ""), "memory");
    store.ClearMemoryIni();
    EXPECT_EQ(store.ReadString("Common", "A", "none"), "none");
    // Leaving the memory target drops the memory store together with its contents, and the file
    // keeps its original bytes.
    store.SetTarget(itIniFile);
    EXPECT_EQ(store.MemoryIni(), nullptr);
    EXPECT_EQ(FileBytes(ConfigFile("Mem.INI")), "[Common]\nA=file\n");
}

TEST_F(ZvIniCtrlTest, MemoryStoreGivesSectionsBinaryValuesAndItsLines)
{
    TZvIniCtrl store(nullptr);
    store.SetIniFile("Lines.INI");
    store.SetTarget(itMemIniFile);
    TStringList lines;
    lines.SetText("[One]\nA=1\n[Two]\nB=2\n");
    // Replaces the content of the memory store with these lines, as if they had been read from a
    // file.
    store.MemoryIni()->SetStrings(&lines);
    EXPECT_EQ(store.ReadInteger("Two", "B", 0), 2);
    TStringList sections;
    store.MemoryIni()->ReadSections(&sections);
    EXPECT_EQ(sections.Text(), "One\nTwo\n");
    // The explicit length makes this exactly two bytes, 01 and FF, which are stored as the hex
    // digits "01FF".
    TStringStream bytes(AnsiString("\x01\xFF", 2));
    store.MemoryIni()->WriteBinaryStream("One", "Blob", &bytes);
    TMemoryStream back;
    EXPECT_EQ(store.MemoryIni()->ReadBinaryStream("One", "Blob", &back), 2);
    TStringList after;
    store.MemoryIni()->GetStrings(&after);
    // The new key goes to the end of its own section, so it is the third line, ahead of "[Two]".
    EXPECT_EQ(after.Strings(2), "Blob=01FF");
}

TEST_F(ZvIniCtrlTest, EncodedValuesSurviveTheTextFile)
{
    for (TZvIniCryptMode mode : {icmKey, icmTextKey}) {
        TZvIniCtrl store(nullptr);
        store.SetTarget(itIniFile);
        store.SetIniFile("Enc");
        store.Encoded = true;
        store.CryptMode = mode;
        // Outer blanks and a line break are what a plain key=value line could not carry unchanged.
        const AnsiString value = " two\r\nlines ";
        store.WriteString("S", "K", value);
        EXPECT_EQ(store.ReadString("S", "K", ""), value);
        EXPECT_EQ(store.ReadString("S", "Missing", "default"), "default");
        // With decoding off the store returns the text as it stands in the file, which must fit on
        // one line.
        store.Encoded = false;
        EXPECT_EQ(store.ReadString("S", "K", "").find_first_of("\r\n"), AnsiString::npos);
    }
    TZvIniCtrl custom(nullptr);
    custom.SetTarget(itMemIniFile);
    custom.Encoded = true;
    custom.CryptMode = icmCustom;
    custom.OnEncodeString = TZvIniCryptEvent::Bind([](TObject*, AnsiString& v) { v = "<" + v + ">"; });
    custom.WriteString("S", "K", "v");
    // Reading through the memory store directly bypasses the decoding step and shows what the
    // handler produced.
    EXPECT_EQ(custom.MemoryIni()->ReadString("S", "K", ""), "<v>");
    EXPECT_EQ(custom.ReadString("S", "K", ""), "<v>");  // no decoder: unchanged
}

TEST_F(ZvIniCtrlTest, EntryLimits)
{
    TZvIniCtrl store(nullptr);
    store.SetMaxEntries(40);
    // Turning the letter counter on cuts a limit of 40 down to 26, and a larger limit set
    // afterwards is cut as well.
    store.SetAlphaCounter(true);
    EXPECT_EQ(store.MaxEntries(), 26);
    store.SetMaxEntries(30);
    EXPECT_EQ(store.MaxEntries(), 26);
    store.SetNetUser(true);
    EXPECT_EQ(store.User, store.GetNetUserName());
}
