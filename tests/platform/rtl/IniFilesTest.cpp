/*
 * Checks the two INI file classes against real files in a temporary folder. TMemIniFile works on a
 * copy in memory that reaches the disk only through UpdateFile, while TIniFile writes each change
 * at once and sees what others have written. The tests place and read the file's bytes directly,
 * past both classes, so that comments, line breaks and byte order marks are compared too. Later
 * tests cover typed values, which are stored as text and fall back to the caller's default when
 * that text does not convert.
 */
#include "platform/rtl/IniFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iterator>

namespace {

using Lines = std::vector<AnsiString>;

class IniFiles : public TempFolderTest {
protected:
    AnsiString IniPath() const { return Path("settings.ini"); }
    void Put(const AnsiString& bytes) const { MakeFile(IniPath(), bytes); }
    AnsiString Get() const { return FileBytes(IniPath()); }
    bool Exists() const { return std::filesystem::exists(IniPath()); }
};

// Turns the list into a vector so that one comparison checks both the count and the order of the
// strings.
Lines ToLines(const TStringList& list)
{
    Lines lines;
    for (Integer i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

// Makes writing a file longer than a few bytes fail for as long as it lives.
class TFileSizeLimit {
public:
    TFileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write fails with an error code instead, and that is the path under test.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        // Only the soft limit is lowered, since an unprivileged process cannot raise its hard
        // limit again. The limit holds for the whole process, so nothing else should write longer
        // files meanwhile.
        small.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit()
    {
        // The limit goes back first; in the other order a long write in between could meet the
        // default signal action.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// Combines a byte order mark, a comment, CRLF breaks, blanks around a value and a backslash in a
// section name, all of which must survive an update.
const char* const settingsFile =
    "\xEF\xBB\xBF; Zentavor\r\n"
    "[Form1]\r\n"
    "FormVersion=0\r\n"
    "  lblCalX_Caption = 1.25 mm  \r\n"
    "\r\n"
    "[FormEinstellung\\MemoMakro1_Lines]\r\n"
    "Item0=G0 X0 Y0\r\n"
    "Count=1\r\n";

TEST_F(IniFiles, MemIniFileWritesOnlyOnUpdateFileAndKeepsTheRestOfTheFile)
{
    Put(settingsFile);
    {
        TMemIniFile ini(IniPath());
        EXPECT_EQ(ini.ReadString("form1", "LBLCALX_CAPTION", ""), "1.25 mm");
        // Nothing has changed yet, so this call must leave every byte of the file as it was.
        ini.UpdateFile();
        EXPECT_EQ(Get(), settingsFile);

        ini.WriteString("Form1", "lblCalX_Caption", "2.5 mm");
        EXPECT_EQ(Get(), settingsFile);
        ini.UpdateFile();
        EXPECT_EQ(Get(),
                  "\xEF\xBB\xBF; Zentavor\r\n[Form1]\r\nFormVersion=0\r\n  lblCalX_Caption = 2.5 mm  \r\n\r\n"
                  "[FormEinstellung\\MemoMakro1_Lines]\r\nItem0=G0 X0 Y0\r\nCount=1\r\n");
        // This change stays in memory; the object is destroyed at the end of the block, before the
        // file is looked at again.
        ini.WriteString("Form1", "FormVersion", "1");
    }
    EXPECT_NE(Get().find("FormVersion=0"), AnsiString::npos);  // freed without UpdateFile: nothing written
}

TEST_F(IniFiles, MissingFileIsAnEmptyDocumentThatUpdateFileCreates)
{
    // A missing file is no error: reads give their defaults, and the file appears with the first
    // UpdateFile.
    TMemIniFile ini(IniPath());
    EXPECT_FALSE(ini.SectionExists("Form1"));
    EXPECT_EQ(ini.ReadString("Form1", "x", "default"), "default");
    ini.WriteInteger("Form1", "ShowCmd", 1);
    ini.WriteString("FormEinstellung", "NormPos", "1,2,3,4");
    EXPECT_FALSE(Exists());
    ini.UpdateFile();
    // With no earlier text to follow, the breaks are plain "\n", and a blank line separates the
    // two sections.
    EXPECT_EQ(Get(), "[Form1]\nShowCmd=1\n\n[FormEinstellung]\nNormPos=1,2,3,4\n");
}

TEST_F(IniFiles, FailedWriteLeavesTheOldFile)
{
    const AnsiString original = "[A]\nx=1\n";
    Put(original);
    TMemIniFile mem(IniPath());
    TIniFile direct(IniPath());
    // This alters only the memory copy, so it can be done before the limit applies.
    mem.WriteString("A", "long", "a value that makes the file longer than the limit");
    {
        // The file is exactly 8 bytes long, as is the limit, so both longer texts fail to be
        // written. The block ends the limit before the checks.
        TFileSizeLimit limit;
        EXPECT_THROW(mem.UpdateFile(), EStreamError);
        EXPECT_THROW(direct.WriteString("A", "x", "a value that makes the file longer"), EStreamError);
    }
    EXPECT_EQ(Get(), original);
    // The value that could not be written must not show up in the object either.
    EXPECT_EQ(direct.ReadString("A", "x", ""), "1");
    // The folder may hold one entry, the INI file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no temporary file left
}

TEST_F(IniFiles, IniFileWritesThroughAndSeesOtherWriters)
{
    TIniFile first(IniPath());
    first.DeleteKey("A", "x");
    first.EraseSection("A");
    EXPECT_FALSE(Exists());  // nothing changed, nothing written

    first.WriteString("A", "x", "1");
    EXPECT_EQ(Get(), "[A]\nx=1\n");
    TIniFile second(IniPath());
    second.WriteString("A", "y", "2");
    // The first object did not make this change, so it has to look at the file again to see it.
    EXPECT_EQ(first.ReadString("A", "y", ""), "2");
    // The write must build on the current file: if it used what the first object last wrote, "y=2"
    // would be lost.
    first.WriteString("B", "z", "3");
    EXPECT_EQ(Get(), "[A]\nx=1\ny=2\n\n[B]\nz=3\n");

    Put("; edited by hand\r\n[A]\r\nx=9\r\n");
    EXPECT_EQ(first.ReadString("A", "x", ""), "9");
    // The deletion goes into the text edited by hand and keeps its comment and CRLF breaks.
    first.DeleteKey("A", "x");
    EXPECT_EQ(Get(), "; edited by hand\r\n[A]\r\n");
}

TEST_F(IniFiles, SectionListsReplaceTheListContent)
{
    Put("[messages]\nPort Not Open\n; comment\nPort nicht offen\n\n[Constants]\n"
        "  @SOK = OK \nFOO=bar\n[MESSAGES]\nx = y\n");
    TMemIniFile ini(IniPath());
    TStringList list;
    // Each list call must replace what is there; otherwise this entry would show up in the
    // results.
    list.Add("stale");
    ini.ReadSections(&list);
    EXPECT_EQ(ToLines(list), (Lines{"messages", "Constants"}));
    ini.ReadSection("constants", &list);
    EXPECT_EQ(ToLines(list), (Lines{"@SOK", "FOO"}));
    ini.ReadSectionValues("Messages", &list);
    // Both parts of the section are joined, lines without an equals sign are kept and the comment
    // is left out. "x = y" turns into "x=y", the form in which Values finds it.
    EXPECT_EQ(ToLines(list), (Lines{"Port Not Open", "Port nicht offen", "x=y"}));
    EXPECT_EQ(list.Values("x"), "y");
    // An unknown section must still empty the list.
    ini.ReadSectionValues("missing", &list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(ini.ValueExists("CONSTANTS", "@sok"));
    EXPECT_FALSE(ini.ValueExists("Constants", "SOK"));
}

TEST_F(IniFiles, StringsRenameClearAndCaseSensitivity)
{
    Put("[A]\r\n; note\r\nKey=1\r\n");
    TMemIniFile ini(IniPath());
    TStringList list;
    // Unlike the section lists, this gives the raw lines with headers and comments.
    ini.GetStrings(&list);
    EXPECT_EQ(ToLines(list), (Lines{"[A]", "; note", "Key=1"}));

    list.SetText("[B]\nk=2\n");
    ini.SetStrings(&list);
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadInteger("b", "K", 0), 2);

    ini.SetCaseSensitive(true);
    EXPECT_FALSE(ini.ValueExists("B", "K"));
    ini.SetCaseSensitive(false);

    const AnsiString other = folder + "/other.ini";
    // With false only the file name changes and the content in memory stays, so the next
    // UpdateFile writes it to the new file and leaves the old one alone.
    ini.Rename(other, false);
    EXPECT_EQ(ini.FileName(), other);
    EXPECT_TRUE(ini.ValueExists("B", "k"));
    ini.UpdateFile();
    EXPECT_EQ(Get(), "[A]\r\n; note\r\nKey=1\r\n");
    // With true the content is read from the named file and replaces what was in memory.
    ini.Rename(IniPath(), true);
    EXPECT_EQ(ini.ReadString("A", "Key", ""), "1");

    // Clear affects only memory. Without an UpdateFile the other file keeps its section, as the
    // Rename below shows by reading it back.
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists("A"));
    ini.Rename(other, true);
    EXPECT_EQ(ini.ReadString("B", "k", ""), "2");
}

TEST_F(IniFiles, IntegersAndBooleans)
{
    Put("[N]\ndec=42\nneg=-7\ndollar=$1F\nzerox=0x1f\ntext=abc\nmixed=12abc\nempty=\nzero=0\n");
    TMemIniFile ini(IniPath());
    // A dollar sign or 0x marks hexadecimal: 1F is 1 * 16 + 15 = 31. "12abc" gives the default,
    // not 12, because the whole text has to convert. For booleans any nonzero number is true, and
    // text that is no number gives the default.
    struct Case {
        const char* key;
        Integer integer;  // read with the default -1
        bool withTrue, withFalse;
    } cases[] = {
        {"dec", 42, true, true},    {"neg", -7, true, true},   {"dollar", 31, true, true},
        {"zerox", 31, true, true},  {"text", -1, true, false}, {"mixed", -1, true, false},
        {"empty", -1, true, false}, {"zero", 0, false, false}, {"missing", -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInteger("N", c.key, -1), c.integer);
        EXPECT_EQ(ini.ReadBool("N", c.key, true), c.withTrue);
        EXPECT_EQ(ini.ReadBool("N", c.key, false), c.withFalse);
    }
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    ini.WriteInteger("W", "i", -2147483647 - 1);
    ini.WriteBool("W", "t", true);
    ini.WriteBool("W", "f", false);
    EXPECT_EQ(ini.ReadString("W", "i", ""), "-2147483648");
    EXPECT_EQ(ini.ReadString("W", "t", ""), "1");
    EXPECT_EQ(ini.ReadString("W", "f", ""), "0");
}

TEST_F(IniFiles, FloatsAndDatesFollowTheFormatSettings)
{
    TFormatSettings point = TFormatSettings::Invariant();
    TFormatSettings comma = point;
    comma.DecimalSeparator = ',';
    comma.DateSeparator = '.';
    comma.ShortDateFormat = "dd.mm.yyyy";

    TMemIniFile ini(IniPath());
    ini.WriteFloat("F", "a", 2.25, comma);
    EXPECT_EQ(ini.ReadString("F", "a", ""), "2,25");
    EXPECT_EQ(ini.ReadFloat("F", "a", -1, comma), 2.25);
    // The separator must match the settings: "2,25" read with a decimal point gives the default
    // and is not cut off to 2.
    EXPECT_EQ(ini.ReadFloat("F", "a", -1, point), -1);
    ini.WriteFloat("F", "b", 2.25, point);
    EXPECT_EQ(ini.ReadString("F", "b", ""), "2.25");
    EXPECT_EQ(ini.ReadFloat("F", "b", -1, point), 2.25);
    EXPECT_EQ(ini.ReadFloat("F", "b", -1, comma), -1);
    ini.WriteString("F", "bad", "1.5x");
    EXPECT_EQ(ini.ReadFloat("F", "bad", -1, point), -1);
    EXPECT_EQ(ini.ReadFloat("F", "missing", 0.5, point), 0.5);

    // Whole days and the fraction of a day add up to one number: 0.5 + 1/48 is 12 hours and 30
    // minutes, and 45284 is 24.12.2023.
    const TDateTime christmasEve = 45284.0, halfPastSix = 0.5 + 1.0 / 48, both = christmasEve + halfPastSix;
    ini.WriteDate("D", "date", christmasEve, comma);
    EXPECT_EQ(ini.ReadString("D", "date", ""), "24.12.2023");
    EXPECT_EQ(ini.ReadDate("D", "date", -1, comma), christmasEve);
    ini.WriteTime("D", "time", halfPastSix, comma);
    // The fraction has no exact binary form and passes through text, so a small error is allowed:
    // 1e-9 of a day is about 0.09 milliseconds.
    EXPECT_NEAR(ini.ReadTime("D", "time", -1, comma), halfPastSix, 1e-9);
    ini.WriteDateTime("D", "both", both, comma);
    EXPECT_NEAR(ini.ReadDateTime("D", "both", -1, comma), both, 1e-9);
    // "bad" still holds "1.5x" from above, which is neither a date nor a time.
    for (const char* key : {"bad", "missing"}) {
        EXPECT_EQ(ini.ReadDate("F", key, -1, comma), -1);
        EXPECT_EQ(ini.ReadTime("F", key, -1, comma), -1);
        EXPECT_EQ(ini.ReadDateTime("F", key, -1, comma), -1);
    }
}

TEST_F(IniFiles, BinaryStreamsAsHexadecimal)
{
    TMemIniFile ini(IniPath());
    // The length is given because the first byte is zero, which would end a plain literal at once.
    TStringStream source(AnsiString("\x00\xFF\x10\xAB", 4));
    // Writing starts at the current position, so only the last two bytes are stored, as "10AB",
    // and the stream ends up at its end.
    source.SetPosition(2);
    ini.WriteBinaryStream("B", "data", &source);
    EXPECT_EQ(ini.ReadString("B", "data", ""), "10AB");
    EXPECT_EQ(source.Position(), 4);

    ini.WriteString("B", "lower", "0aff");
    struct Case {
        const char* key;
        Integer count;
        const char* bytes;
    } cases[] = {
        {"data", 2, "xy\x10\xAB"}, {"lower", 2, "xy\x0A\xFF"}, {"missing", 0, "xy"},
        {"odd", 0, "xy"},          {"notHex", 0, "xy"},
    };
    // Three digits leave half a byte over and G is no hexadecimal digit; either way the whole
    // value is rejected.
    ini.WriteString("B", "odd", "ABC");
    ini.WriteString("B", "notHex", "1G");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TStringStream target("xy");
        // Starting behind "xy" shows that the bytes are written at the current position, and that
        // a missing or malformed value adds nothing: the count is 0 and the stream still holds
        // "xy".
        target.SetPosition(2);
        EXPECT_EQ(ini.ReadBinaryStream("B", c.key, &target), c.count);
        EXPECT_EQ(target.DataString(), c.bytes);
    }
}

}  // namespace
