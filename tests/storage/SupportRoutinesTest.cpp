#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "storage/QuFileUtils.h"
#include "storage/QuFileVersionInfo.h"
#include "storage/QuMime.h"
#include "storage/QuStrings.h"
#include "storage/QxTranslateString.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/ScriptedMessageBox.h"
#include "storage/QuErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(Mime, EncodesInLinesAndDecodesPastForeignCharacters)
{
    // RFC 4648 test vectors.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(Base64Text(plain), coded);
        EXPECT_EQ(MimeEncodeText(plain), coded);
        EXPECT_EQ(MimeDecodeText(coded), plain);
    }
    const AnsiString line(57, 'x');
    EXPECT_EQ(MimeEncodeText(line).size(), 76u);
    const AnsiString longer = MimeEncodeText(line + "yz");
    EXPECT_EQ(longer.substr(76, 2), "\r\n");
    EXPECT_EQ(longer.size(), static_cast<size_t>(MimeEncodedLength(59)));
    EXPECT_EQ(longer.substr(78), "eXo=");
    EXPECT_EQ(MimeDecodeText(longer), line + "yz");
    EXPECT_EQ(MimeDecodeText("Zm9v\r\n Ym!Fy"), "foobar");
    EXPECT_EQ(MimeDecodeText("Zm9vY"), "foo");  // a lone last character is dropped
    EXPECT_EQ(MimeEncodedLength(0), 0);
    EXPECT_EQ(MimeDecodedLength(4), 3);
}

TEST(Macros, ExpandKnownNamesAndKeepUnknownOnes)
{
    TScriptedMessageBox boxes;
    TQxTranslateString t(nullptr);
    struct Case {
        AnsiString text, expected;
    };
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
    EXPECT_EQ(t.ExpandMacros("%FOO%DATE%").substr(0, 3), "FOO");
    EXPECT_EQ(t.ExpandMacros("%FOO%DATE%").size(), 3 + AnsiString("dd_mm_yyyy").size());

    t.OnProcessCommand = TProcessCommandEvent::Bind([](TQxTranslateString*, const AnsiString& name, AnsiString& value,
                                                       bool& handled) {
        if (name == "FOO") value = "foo", handled = true;
        if (name == "DATE") handled = false;
    });
    EXPECT_EQ(t.ExpandMacros("%foo%-%DATE%"), "foo-DATE%");
    for (const char* left : {"", "%"}) {
        t.LeftDelimiter = left;
        t.RightDelimiter = *left ? "" : "%";
        EXPECT_EQ(t.ExpandMacros("a%b%c"), "a%b%c");  // an empty delimiter leaves the text alone
    }
    EXPECT_TRUE(boxes.Boxes().empty());  // the versions come silently
}

TEST(FileRoutines, NamesAndFolders)
{
    EXPECT_EQ(AddPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(AddPathDelimiter(""), "/");
    EXPECT_TRUE(IsAbsolutePathName("/x"));
    EXPECT_FALSE(IsAbsolutePathName("x/y"));
    EXPECT_EQ(BackupFileName("settings"), "settings.~");
    EXPECT_EQ(BackupFileName("/a/Zentavor.ini"), "/a/Zentavor.~ini");
    EXPECT_EQ(EnsureExtension("a.INI", "ini"), "a.INI");
    EXPECT_EQ(EnsureExtension("a.", ".ini"), "a.ini");
    ExpectRaises<EQuFileUtilsError>([] { CreateFolderChain(""); }, "Unable to create directory");
    ExpectRaises<EQuFileVersionInfoError>([] { TQuFileVersionInfo("/"); }, "The file / does not exist");
    ExpectRaises<EQuFileVersionInfoError>([] { TQuFileVersionInfo("/etc/hostname"); },
                                          "File contains no version information");
    EXPECT_EQ(TQuFileVersionInfo(GetProgramFileName()).StringValue("ProductName"), "Zentavor");
}

TEST(StringRoutines, HexWordsAndCase)
{
    unsigned char bytes[4] = {};
    EXPECT_EQ(HexToBytes("abc", bytes, 4), 2);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[1], 0xBC);
    EXPECT_EQ(BytesToHex(bytes, 2), "0ABC");
    EXPECT_THROW(HexToBytes("zz", bytes, 4), EConvertError);
    EXPECT_EQ(ExtractWordN(3, " ,10,, 20 30", " ,"), "30");
    EXPECT_EQ(ExtractWordN(4, "10,20", " ,"), "");
    EXPECT_EQ(AsciiUpperCase("gr\xC3\xBCn"), "GR\xC3\xBCN");
    EXPECT_EQ(ReplaceTextIgnoreCase("aXbxc", "x", "-"), "a-b-c");
    EXPECT_EQ(BufferToText("abc", 2), "ab");
}

TEST(StringRoutines, KeyedHexEncoding)
{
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
        EXPECT_EQ(XorHexDecode(c.key, UpperCase(c.hex)), c.text) << c.hex;
    }
    EXPECT_EQ(XorHexDecode("", "x1"), "\x01");  // a first digit that is none counts as 0
    EXPECT_EQ(XorHexDecode("", "4x41"), " A");    // a second digit that is none gives a blank
    EXPECT_EQ(XorHexDecode("", "414"), "A");      // a lone last digit is dropped
}

}  // namespace
