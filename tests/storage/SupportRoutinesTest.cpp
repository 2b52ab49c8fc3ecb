/*
 * Pins the behaviour of the storage helper routines by comparing their results with literal
 * values: Base64, macro expansion, file and path queries, string and code page functions, error
 * texts, version classification and published method tables. The tests share no objects and can
 * run in any order. Those that expand macros put a scripted message box in place first, so that
 * messages are counted instead of shown. Some expectations rest on the surroundings: the test
 * program must carry a version record naming Zentavor, /etc/hostname must exist without one, and
 * libm.so.6 must load.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/EventLoop.h"
#include "storage/QuFileUtils.h"
#include "storage/QuFileVersionInfo.h"
#include "storage/QuMime.h"
#include "storage/QuStrings.h"
#include "storage/QuSysInfo.h"
#include "storage/QxTranslateString.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/ScriptedMessageBox.h"
#include "storage/QuErrors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <dlfcn.h>

namespace {

TEST(Mime, EncodesInLinesAndDecodesPastForeignCharacters)
{
    // RFC 4648 test vectors.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    // The lengths 0 to 6 run through every remainder modulo 3, so no padding, two '=' and one '='
    // all occur. The texts are shorter than a line, so MimeEncodeText adds no break and has to
    // agree with Base64Text.
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(Base64Text(plain), coded);
        EXPECT_EQ(MimeEncodeText(plain), coded);
        EXPECT_EQ(MimeDecodeText(coded), plain);
    }
    // 57 bytes are 19 groups of three and give 19 * 4 = 76 characters, exactly one full line; no
    // line break may follow it.
    const AnsiString line(57, 'x');
    EXPECT_EQ(MimeEncodeText(line).size(), 76u);
    // Two more bytes open a second line: 76 characters, two for the break and four for "eXo=" make
    // 82. MimeEncodedLength(59) has to count the break as well, or a buffer sized by it would be
    // too small.
    const AnsiString longer = MimeEncodeText(line + "yz");
    EXPECT_EQ(longer.substr(76, 2), "\r\n");
    EXPECT_EQ(longer.size(), static_cast<size_t>(MimeEncodedLength(59)));
    EXPECT_EQ(longer.substr(78), "eXo=");
    EXPECT_EQ(MimeDecodeText(longer), line + "yz");
    // The line break, the blank and the '!' are skipped even inside a group of four, which leaves
    // "Zm9vYmFy".
    EXPECT_EQ(MimeDecodeText("Zm9v\r\n Ym!Fy"), "foobar");
    EXPECT_EQ(MimeDecodeText("Zm9vY"), "foo");  // a lone last character is dropped
    EXPECT_EQ(MimeEncodedLength(0), 0);
    // Only a length goes in, so padding cannot be considered: four characters count as three bytes
    // although "Zg==" decodes to one.
    EXPECT_EQ(MimeDecodedLength(4), 3);
}

TEST(Macros, ExpandKnownNamesAndKeepUnknownOnes)
{
    TScriptedMessageBox boxes;
    TQxTranslateString t(nullptr);
    struct Case {
        AnsiString text, expected;
    };
    // An unknown name loses its left delimiter only, and the scan goes on at the right one, which
    // may open the next macro: "%FOO%BAR" becomes "FOO" and then the unclosed "%BAR". A doubled
    // delimiter gives a single one. Names are matched without regard to case or to blanks and tabs
    // around them.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"abc%DATE", "abc%DATE"},
        {"%%", "%"},
        {"a%%b", "a%b"},
        {"%FOO%BAR", "FOO%BAR"},
        {"%appl_name%.ini", "Zentavor.ini"},
        {"% productVersion\t%", "1.0.0.0"},
        {"[%COMPANY_NAME%]", "[]"},
        {"%FORMNAME%", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(t.ExpandMacros(c.text), c.expected) << c.text;
    // The '%' that ends the unknown FOO also opens DATE, so the result is three letters and a
    // ten-character date. Only the length is compared because the date changes daily.
    EXPECT_EQ(t.ExpandMacros("%FOO%DATE%").substr(0, 3), "FOO");
    EXPECT_EQ(t.ExpandMacros("%FOO%DATE%").size(), 3 + AnsiString("dd_mm_yyyy").size());

    // The handler sees the name in upper case, as "%foo%" arrives as "FOO". It can supply a value
    // for an unknown name, and by clearing handled it makes a known one count as unknown: DATE
    // then loses its left '%' and keeps the right one.
    t.OnProcessCommand = TProcessCommandEvent::Bind([](TQxTranslateString*, const AnsiString& name, AnsiString& value,
                                                       bool& handled) {
        if (name == "FOO") value = "foo", handled = true;
        if (name == "DATE") handled = false;
    });
    EXPECT_EQ(t.ExpandMacros("%foo%-%DATE%"), "foo-DATE%");
    // The first pass has an empty left delimiter and "%" on the right, the second pass the
    // reverse.
    for (const char* left : {"", "%"}) {
        t.LeftDelimiter = left;
        t.RightDelimiter = *left ? "" : "%";
        EXPECT_EQ(t.ExpandMacros("a%b%c"), "a%b%c");  // an empty delimiter leaves the text alone
    }
    EXPECT_TRUE(boxes.Boxes().empty());  // the versions come silently
}

// A translator whose version record is read from a file without one.
class TNoVersionTranslator : public TQxTranslateString {
public:
    using TQxTranslateString::TQxTranslateString;

protected:
    // The file is there but holds no version record, so the lookup fails on the record and not on
    // a missing file.
    AnsiString VersionFileName() const override { return "/etc/hostname"; }
};

TEST(Macros, WithoutAVersionRecordTheDefaultsComeOnceEachWithAMessage)
{
    TScriptedMessageBox boxes;
    TNoVersionTranslator t(nullptr);
    const AnsiString text = "%APPL_NAME%|%COMPANY_NAME%|%FILEVERSION%|%PRODUCTVERSION%";
    EXPECT_EQ(t.ExpandMacros(text), "MyQxApplication|MyCompany|0.0.0.0|0.0.0.0");
    // One box for each macro, in the order of the text, so index 1 belongs to COMPANY_NAME. The
    // second expansion below must leave the count at four.
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[1].Text, "The Default Root Value \"COMPANY_NAME\" has been replaced with \"MyCompany\".\r\n"
                                     "Please change the value in the FileVersionInfo Project Properties.");
    EXPECT_EQ(t.ExpandMacros(text), "MyQxApplication|MyCompany|0.0.0.0|0.0.0.0");
    EXPECT_EQ(boxes.Boxes().size(), 4u) << "kept like a value read";
}

TEST(FileRoutines, NamesAndFolders)
{
    // The delimiter is added only where it is missing. An empty path becomes "/", the root,
    // whereas JoinFilePaths("", "b") stays relative.
    EXPECT_EQ(AddPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(AddPathDelimiter(""), "/");
    EXPECT_TRUE(IsAbsolutePathName("/x"));
    EXPECT_FALSE(IsAbsolutePathName("x/y"));
    // The '~' goes between the dot and the extension; a name without an extension gets a dot as
    // well.
    EXPECT_EQ(BackupFileName("settings"), "settings.~");
    EXPECT_EQ(BackupFileName("/a/Zentavor.ini"), "/a/Zentavor.~ini");
    // The present extension is compared without regard to case and kept as written. The wanted one
    // may come with or without its dot, and a bare dot at the end is completed, not doubled.
    EXPECT_EQ(EnsureExtension("a.INI", "ini"), "a.INI");
    EXPECT_EQ(EnsureExtension("a.", ".ini"), "a.ini");
    ExpectRaises<EQuFileUtilsError>([] { CreateFolderChain(""); }, "Unable to create directory");
    // A folder counts as a missing file here, while an existing file without a record gives the
    // other message.
    ExpectRaises<EQuFileVersionInfoError>([] { TQuFileVersionInfo("/"); }, "The file / does not exist");
    ExpectRaises<EQuFileVersionInfoError>([] { TQuFileVersionInfo("/etc/hostname"); },
                                          "File contains no version information");
    EXPECT_EQ(TQuFileVersionInfo(GetProgramFileName()).StringValue("ProductName"), "Zentavor");
}

TEST(StringRoutines, HexWordsAndCase)
{
    unsigned char bytes[4] = {};
    // With an odd number of digits the first one stands alone: "abc" is read as 0A BC, and the
    // result is the number of bytes written. XorHexDecode pairs from the left instead and drops
    // the last digit.
    EXPECT_EQ(HexToBytes("abc", bytes, 4), 2);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xBC);
    EXPECT_EQ(BytesToHex(bytes, 2), "0ABC");
    EXPECT_THROW(HexToBytes("zz", bytes, 4), EConvertError);
    // A run of delimiters counts as one and leading ones are skipped, so the words are 10, 20 and
    // 30. A word number past the end gives an empty text.
    EXPECT_EQ(ExtractWordN(3, " ,10,, 20 30", " ,"), "30");
    EXPECT_EQ(ExtractWordN(4, "10,20", " ,"), "");
    EXPECT_EQ(AsciiUpperCase("gr\xC3\xBCn"), "GR\xC3\xBCN");
    EXPECT_EQ(ReplaceTextIgnoreCase("aXbxc", "x", "-"), "a-b-c");
    EXPECT_EQ(BufferToText("abc", 2), "abc") << "up to and including index 2";
    EXPECT_EQ(BufferToText("abc", 0), "a");
    EXPECT_EQ(BufferToText("abc", -1), "");
    // The second argument is a last index, so the length is one more; for the largest 32-bit
    // integer that sum no longer fits, and the result has to be empty.
    EXPECT_EQ(BufferToText("abc", 2147483647), "");
}

TEST(StringRoutines, TheCodePagesTablesComeFromTheUnicodeTables)
{
    const TQuCharTables& t = CharTables();
    // The bytes are characters of Windows-1252, where 0x80 to 0x9F hold letters and signs such as
    // š and €. A letter without a counterpart in the page maps to itself in all three case tables
    // but keeps its letter type.
    const struct {
        unsigned char byte;
        char lower, upper, toggle;
        Word types;
    } cases[] = {
        {'a', 'a', 'A', 'A', C1_LOWER | C1_ALPHA | C1_XDIGIT},
        {'Q', 'q', 'Q', 'q', C1_UPPER | C1_ALPHA},
        {'7', '7', '7', '7', C1_DIGIT | C1_XDIGIT},
        {0xE4, '\xE4', '\xC4', '\xC4', C1_LOWER | C1_ALPHA},  // ä
        {0xD6, '\xF6', '\xD6', '\xF6', C1_UPPER | C1_ALPHA},  // Ö
        {0x9A, '\x9A', '\x8A', '\x8A', C1_LOWER | C1_ALPHA},  // š
        {0xFF, '\xFF', '\x9F', '\x9F', C1_LOWER | C1_ALPHA},  // ÿ and Ÿ
        {0xDF, '\xDF', '\xDF', '\xDF', C1_LOWER | C1_ALPHA},  // ß has no one-character upper case
        {0xB5, '\xB5', '\xB5', '\xB5', C1_LOWER | C1_ALPHA},  // µ: its upper case is not in the page
        {' ', ' ', ' ', ' ', C1_SPACE | C1_BLANK},
        {0x80, '\x80', '\x80', '\x80', C1_PUNCT},  // €
    };
    for (const auto& c : cases) {
        // The cast makes a failure report the byte as a number instead of a raw character.
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(t.LowerCase[c.byte], c.lower);
        EXPECT_EQ(t.UpperCase[c.byte], c.upper);
        EXPECT_EQ(t.ToggleCase[c.byte], c.toggle);
        EXPECT_EQ(t.Types[c.byte], c.types);
    }
    EXPECT_TRUE(IsDigitChar('0'));
    EXPECT_FALSE(IsDigitChar('\xB2')) << "superscript two is no decimal digit";
    EXPECT_FALSE(IsDigitChar('x'));

    EXPECT_EQ(UpperText("gr\xC3\xBCn \xC3\x9F"), "GR\xC3\x9CN \xC3\x9F") << "UTF-8 letters keep their length";
    // 0xE4 would open a three-byte UTF-8 sequence, but '!' cannot continue one, so the byte is
    // taken as ä of the code page and becomes 0xC4.
    EXPECT_EQ(UpperText("\xE4!"), "\xC4!") << "a byte of no UTF-8 is a code page character";
    // The literals are split because a hex escape takes in all hex digits that follow: "\x9C"
    // directly before "BER" would swallow the B and the E.
    EXPECT_EQ(LowerText("\xC3\x9C" "BER"), "\xC3\xBC" "ber");
    EXPECT_EQ(ToggleText("aB\xC3\xBC"), "Ab\xC3\x9C");
    // Positions are bytes counted from 1: g, r, then ü at 3, found although the sought letter is
    // upper case.
    EXPECT_EQ(PosText("\xC3\x9C", "gr\xC3\xBCn"), 3);
}

TEST(StringRoutines, KeyedHexEncoding)
{
    // Each byte is combined by XOR with the key character at the same position, starting over at
    // the key's end: for "ab" and "abc" the third pair is 'c' ^ 'a' = 0x63 ^ 0x61 = 02.
    const struct {
        const char* key;
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "Ab", "4162"},
        {"k", "pw", "1b1c"},         // 'p' ^ 'k', 'w' ^ 'k'
        {"ab", "abc", "000002"},     // the key repeats
        {"", "\xC3\xBC", "c3bc"},  // UTF-8 bytes as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XorHexEncode(c.key, c.text), c.hex) << c.text;
        EXPECT_EQ(XorHexDecode(c.key, c.hex), c.text) << c.hex;
        // Encoding writes lower case digits, decoding takes both cases.
        EXPECT_EQ(XorHexDecode(c.key, UpperCase(c.hex)), c.text) << c.hex;
    }
    EXPECT_EQ(XorHexDecode("", "x1"), "\x01");  // a first digit that is none counts as 0
    EXPECT_EQ(XorHexDecode("", "4x41"), " A");    // a second digit that is none gives a blank
    EXPECT_EQ(XorHexDecode("", "414"), "A");      // a lone last digit is dropped
}

}  // namespace

TEST(FileRoutines, JoinsStripsAndTellsNetworkNames)
{
    // One delimiter stands between the parts whichever side brings it, and an empty part adds
    // none.
    EXPECT_EQ(JoinFilePaths("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinFilePaths("/a", "b"), "/a/b");
    EXPECT_EQ(JoinFilePaths("/a/", "b"), "/a/b");
    EXPECT_EQ(JoinFilePaths("", "b"), "b");
    EXPECT_EQ(JoinFilePaths("/a", ""), "/a");
    EXPECT_EQ(StripPathDelimiter("/a/"), "/a");
    EXPECT_EQ(StripPathDelimiter("/a"), "/a");
    // A network name needs two leading slashes, a server and a share. The server may contain '-',
    // '.' and '_' but no blank and may not be digits alone; a colon in the share is refused.
    const struct {
        const char* path;
        bool unc;
    } names[] = {{"//server1/share", true}, {"//server-1.x_y/share/dir", true}, {"//123/share", false},
                 {"//server/", false},      {"//server/sh:are", false},        {"/server/share", false},
                 {"//ser ver/share", false}};
    for (const auto& n : names) EXPECT_EQ(IsUncPathName(n.path), n.unc) << n.path;

    EXPECT_EQ(SystemTempPath(), GetTempFolder());
    EXPECT_TRUE(IsExistingFile(GetProgramFileName()));
    EXPECT_FALSE(IsExistingFile(""));
    EXPECT_FALSE(IsExistingFile("/"));
    EXPECT_TRUE(IsExistingDirectory("/"));
    EXPECT_FALSE(IsExistingDirectory(GetProgramFileName()));
    EXPECT_EQ(FileModifiedTime("/no/such/file"), 0);
    EXPECT_EQ(FileModifiedTime(GetProgramFileName()), FileAge(GetProgramFileName()));
    // A null module handle stands for the running program.
    EXPECT_EQ(ModuleFileName(nullptr), GetProgramFileName());
}

TEST(StringRoutines, PiecesPrefixesAndSearches)
{
    EXPECT_EQ(LeftText("abcdef", 2), "ab");
    EXPECT_EQ(TextFrom("abcdef", 5), "ef");
    EXPECT_EQ(EnsurePrefix("ab", "abc"), "abc");
    EXPECT_EQ(EnsurePrefix("x", "abc"), "xabc");
    EXPECT_EQ(RemovePrefix("ab", "abc"), "c");
    EXPECT_EQ(RemovePrefix("x", "abc"), "abc");
    EXPECT_EQ(EnsureSuffix("/", "a/"), "a/");
    EXPECT_EQ(EnsureSuffix("/", "a"), "a/");
    EXPECT_EQ(UpperText("aBc"), "ABC");
    EXPECT_EQ(PosText("BC", "abcbc"), 2);
    // The search starts at the given position, but the result counts from the start of the text:
    // from position 3 the remainder is "cBC", and the match is at 4.
    EXPECT_EQ(FindTextFrom("bc", "abcBC", 3), 4);
    EXPECT_EQ(FindTextFrom("", "abc", 1), 0);
    EXPECT_EQ(FindCharFrom("abcabc", 'a', 2), 4);
    EXPECT_EQ(FindCharFrom("abc", 'a', 4), 0);
    // The explicit length 5 keeps the NUL inside the text; without it the constructor would stop
    // there and nothing would be left to cut.
    EXPECT_EQ(CutAtNul(AnsiString("ab\0cd", 5)), "ab");
    // Positions 1 and 2 are blanks, "ab" is at 3, two commas and a blank follow, so the second
    // word starts at 8. Zero means there is no such word.
    EXPECT_EQ(WordStart(2, "  ab,, cd", " ,"), 8);
    EXPECT_EQ(WordStart(3, "  ab,, cd", " ,"), 0);
    EXPECT_EQ(ExtractWordN(2, "  ab,, cd", " ,"), "cd");

    TStringList list;
    SplitText("a,,b,", ",", &list, false);
    EXPECT_EQ(list.CommaText(), "a,b");
    // The flag keeps the empty piece between the commas, but the delimiter at the end opens no
    // fourth piece. The count of 3 also shows that the two entries of the call before were
    // replaced.
    SplitText("a,,b,", ",", &list, true);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], "");

    EXPECT_EQ(ReplaceText("aXbxc", "x", "-", rfReplaceAllFlag | rfIgnoreCaseFlag), "a-b-c");
    EXPECT_EQ(ReplaceText("aXbxc", "x", "-", rfReplaceAllFlag), "aXb-c");
    EXPECT_EQ(ReplaceText("axbxc", "x", "-", 0), "a-bxc");
    // An empty search text is accepted only when the text itself is empty; otherwise it raises.
    EXPECT_EQ(ReplaceText("", "", "r", 0), "r");
    ExpectRaises<EQuStringError>([] { ReplaceText("s", "", "r", 0); }, "Search string cannot be blank");

    EXPECT_TRUE(IsHexDigitChar('f'));
    EXPECT_FALSE(IsHexDigitChar('g'));
    // Eight words of 32 bits cover all 256 characters. 'A' is 65, so it lies in word 65 / 32 = 2
    // at bit 1, which gives the value 2.
    Cardinal bits[8] = {};
    SetBitInArray(bits, 'A');
    SetBitInArray(bits, 255);
    EXPECT_TRUE(CharInCharSet('A', bits));
    EXPECT_TRUE(TestBitInArray(bits, 255));
    EXPECT_FALSE(CharInCharSet('B', bits));
    EXPECT_EQ(bits[2], 2u);
    EXPECT_EQ(Utf8TextToAnsi("\xC3\xBC"), "\xFC");
    AnsiString target = "abcdef";
    // Offsets count from 0 here. Five characters are asked for, but from offset 1 the source has
    // two left and the target has room for two, so its length stays 6.
    CopyCharsInto("XYZ", 1, target, 4, 5);
    EXPECT_EQ(target, "abcdYZ");
}

TEST(SystemInfo, TheMachineAndSmallHelpers)
{
    TQuSystemInfo info;
    EXPECT_TRUE(NativeSystemInfo(info));
    EXPECT_GE(info.PageSize, 4096u);
    EXPECT_EQ(info.AllocationGranularity % info.PageSize, 0u);
    EXPECT_GE(info.NumberOfProcessors, 1u);
#if defined(__x86_64__)
    EXPECT_EQ(info.ProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
#endif
    Byte bytes[4] = {1, 2, 3, 4};
    ZeroFill(bytes, 2);
    // A negative count must do nothing, so the 3 survives.
    ZeroFill(bytes + 2, -1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 3);
    void* library = dlopen("libm.so.6", RTLD_NOW);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(ModuleFileName(library), GetProgramFileName());
    // The handle is passed by reference and set to null, which makes the second call harmless.
    FreeLibraryHandle(library);
    EXPECT_EQ(library, nullptr);
    FreeLibraryHandle(library);  // nothing to free
}

TEST(SystemInfo, GuidsAndWindowLongValues)
{
    const TGUID a = StringToGUID("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    TGUID b = a;
    EXPECT_TRUE(GUIDsEqual(a, b));
    // Only one bit of the last byte differs, so the comparison has to reach the end of the
    // structure.
    b.D4[7] ^= 1;
    EXPECT_FALSE(GUIDsEqual(a, b));

    const HWND window = AllocateHWnd(TWndMethod());
    // The Win32 call returns the previous value, and 0 also stands for failure. A first write over
    // 0 must still be reported as success.
    EXPECT_TRUE(SetWindowLongValue(window, GWL_USERDATA, 42));
    EXPECT_EQ(GetWindowLong(window, GWL_USERDATA), 42);
    DeallocateHWnd(window);
    EXPECT_FALSE(SetWindowLongValue(window, GWL_USERDATA, 43));  // no such window any more
    EXPECT_EQ(GetWindowLong(window, GWL_USERDATA), 0);
}

TEST(SystemInfo, WindowsVersionsByWhatTheSystemReports)
{
    constexpr Cardinal w9x = VER_PLATFORM_WIN32_WINDOWS, nt = VER_PLATFORM_WIN32_NT;
    constexpr Byte server = 3;
    // The service pack letter is trimmed before it is compared. 0x0004005A, whose halves are 4 and
    // 90, turns a reported 4.10 into wvWinME. For 5.2 the last flag decides first, then the
    // workstation type with the AMD64 processor separates wvWinXP64 from wvWin2003.
    const struct {
        TQuOsVersionFacts facts;
        TQuWindowsVersion expected;
    } cases[] = {
        {{w9x, 4, 0, " B ", 0, 0, 0, false}, wvWin95OSR2},
        {{w9x, 4, 0, "", 0, 0, 0, false}, wvWin95},
        {{w9x, 4, 10, "A", 0, 0, 0, false}, wvWin98SE},
        {{w9x, 4, 10, "", 0, 0, 0, false}, wvWin98},
        {{w9x, 4, 10, "", 0, 0, 0x0004005A, false}, wvWinME},
        {{w9x, 4, 90, "", 0, 0, 0, false}, wvWinME},
        {{nt, 3, 51, "", 0, 0, 0, false}, wvWinNT351},
        {{nt, 5, 2, "", VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, 0, false}, wvWinXP64},
        {{nt, 5, 2, "", server, PROCESSOR_ARCHITECTURE_AMD64, 0, false}, wvWin2003},
        {{nt, 5, 2, "", VER_NT_WORKSTATION, PROCESSOR_ARCHITECTURE_AMD64, 0, true}, wvWin2003R2},
        {{nt, 6, 1, "", VER_NT_WORKSTATION, 0, 0, false}, wvWin7},
        {{nt, 6, 1, "", server, 0, 0, false}, wvWinServer2008R2},
        {{nt, 6, 3, "", VER_NT_WORKSTATION, 0, 0, false}, wvUnknown},
        {{0, 6, 1, "", VER_NT_WORKSTATION, 0, 0, false}, wvUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyWindowsVersion(c.facts), c.expected) << c.facts.Major << "." << c.facts.Minor;
    EXPECT_EQ(RunningWindowsVersion(), wvUnknown);
}

TEST(SupportErrors, ASystemErrorCarriesTheCodeAndTextBeforeTheMessage)
{
    // The constructor picks up errno, so nothing may run between this line and it. EQuMutexError
    // is given its code instead.
    errno = ENOENT;
    const EQuWin32Error error("Opening the file");
    EXPECT_EQ(error.LastError(), Cardinal(ENOENT));
    EXPECT_EQ(error.LastErrorMsg(), SysErrorMessage(ENOENT));
    EXPECT_EQ(error.Message(), "Win32 error: " + SysErrorMessage(ENOENT) + " (2)\nOpening the file");
    const EQuMutexError mutex(EACCES, "Failed to create mutex");
    EXPECT_EQ(mutex.Message(), "Win32 error: " + SysErrorMessage(EACCES) + " (13)\nFailed to create mutex");
    EXPECT_EQ(AnsiReplacementChar(), '?');
    EXPECT_THROW(throw EQuInternalError("x"), EQuError);
}

TEST(SystemInfo, VersionFlagsAndTheStartUpFacts)
{
    // The flags nest: NT 3.51 also sets those for 3.5 and 3, but not the one for 3.1.
    const TQuVersionFlags nt351 = VersionFlags(wvWinNT351);
    EXPECT_TRUE(nt351.IsWinNT351 && nt351.IsWinNT35 && nt351.IsWinNT3);
    EXPECT_FALSE(nt351.IsWinNT31);
    const TQuVersionFlags nt4 = VersionFlags(wvWinNT4);
    EXPECT_TRUE(nt4.IsWinNT4);
    EXPECT_FALSE(nt4.IsWinNT3);
    EXPECT_TRUE(VersionFlags(wvWin7).IsWin7);

    const TQuStartupFacts& facts = StartupFacts();
    TQuSystemInfo info;
    NativeSystemInfo(info);
    EXPECT_EQ(facts.ProcessorCount, info.NumberOfProcessors);
    EXPECT_EQ(facts.PageSize, info.PageSize);
    EXPECT_EQ(facts.AllocationGranularity, info.AllocationGranularity);
    EXPECT_FALSE(facts.IsWinNT);
    EXPECT_FALSE(facts.Versions.IsWinNT3) << "no NT 3.x here";
    EXPECT_FALSE(facts.Versions.IsWin7);
}

TEST(SystemInfo, TheUnicodeComparisonChosenAtStartUp)
{
    // Ł and Ź are not in Windows-1252, so equality needs case folding on the Unicode characters
    // themselves.
    const WideString upper = u"\u00C4PFEL \u0141\u00D3D\u0179", lower = u"\u00E4pfel \u0142\u00F3d\u017A";
    EXPECT_EQ(CompareUnicodeText(upper, lower), 0);
    EXPECT_EQ(CompareUnicodeText(u"abc", u"ABD"), -1);
    EXPECT_EQ(CompareUnicodeText(u"b", u"A"), 1);
    EXPECT_EQ(ChooseCompareText(true), &WideCompareTextIgnoringCase);
    // The ANSI comparison loses what the code page lacks: Ł and ł both become "?".
    EXPECT_EQ(AnsiCompareTextIgnoringCase(u"\u0141x", u"\u00E4x"), -1);
    EXPECT_EQ(AnsiCompareTextIgnoringCase(u"\u00C4PFEL", u"\u00E4pfel"), 0);
    EXPECT_EQ(ChooseCompareText(false)(u"a", u"B"), -1);
}

// The handlers are empty because only their registered names are looked at.
class THandlers : public TComponent {
public:
    using TComponent::TComponent;
    void FormShow(TObject*) {}
    void ButtonClick(TObject*) {}
    static const TPublished<THandlers> Published;
};
const TPublished<THandlers> THandlers::Published =
    TPublished<THandlers>().Method("FormShow", &THandlers::FormShow).Method("ButtonClick", &THandlers::ButtonClick);

TEST(SystemInfo, TheMethodTableOfAClassIsItsPublishedHandlers)
{
    // No class and a class without published methods both give 0. The names come back in the order
    // of registration.
    EXPECT_EQ(GetMethodCount(nullptr), 0);
    EXPECT_EQ(GetMethodCount(ClassOf<THandlers>()), 2);
    EXPECT_EQ(GetMethodNames(ClassOf<THandlers>()), (std::vector<AnsiString>{"FormShow", "ButtonClick"}));
    EXPECT_EQ(GetMethodCount(ClassOf<TQxTranslateString>()), 0);
}
