/*
 * Checks TIniDocument as an editor of INI text that changes no more bytes than an edit needs. A
 * table of round trips parses an input, applies one edit and compares the whole text, so lost
 * comments, blanks or line breaks show up. The other tests cover lookup, case sensitivity,
 * listing, and writes that must be refused because the text would not read back as written.
 * Parsing happens in the constructor or in SetLines, and Text gives the result at any time.
 */
#include "platform/rtl/IniDocument.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using Lines = std::vector<AnsiString>;
using Edit = std::function<void(TIniDocument&)>;

// Builds an edit for the table that runs later. The lambda copies the pointers, not the
// characters, so the arguments must outlive it, as string literals do.
Edit Write(const char* section, const char* key, const char* value)
{
    return [=](TIniDocument& d) { d.Write(section, key, value); };
}

// A null edit means that the input is only parsed and given out again.
struct RoundTrip {
    const char* name;
    const char* input;
    Edit edit;
    const char* expected;
};

// The rows fix where new text goes and what it looks like. A new key follows the last entry of the
// section's last part, ahead of blank lines and comments that come after it. New lines use the
// first line break found in the text: "[A]\nx=1\r\n" gets a new section with "\n" while the old
// "\r\n" stays. A lone CR is a line break too. Changing a value replaces the characters between
// its outer blanks, so "  x = 1  " becomes "  x = 22  ".
const RoundTrip roundTrips[] = {
    {"untouched file keeps every byte", "\xEF\xBB\xBF; head\r\n[A]\r\n  x = 1  \r\n\r\n\t[ B ]\nno equals\ry=2",
     nullptr, "\xEF\xBB\xBF; head\r\n[A]\r\n  x = 1  \r\n\r\n\t[ B ]\nno equals\ry=2"},
    {"changed value keeps the rest of its line", "[A]\r\n  x = 1  \r\n", Write("A", "x", "22"),
     "[A]\r\n  x = 22  \r\n"},
    {"semicolon inside a value is no comment", "[A]\nx=1 ; one\n", Write("A", "x", "2"), "[A]\nx=2\n"},
    {"empty value is filled after the blanks", "[A]\nx = \n", Write("A", "x", "5"), "[A]\nx = 5\n"},
    {"value written verbatim", "[A]\nx=1\n", Write("A", "x", " a=b;c "), "[A]\nx= a=b;c \n"},
    {"case-insensitive update keeps the file's spelling", "[Sect]\nKEY=1\n", Write("sect", " key ", "2"),
     "[Sect]\nKEY=2\n"},
    {"first of duplicate keys is changed", "[A]\nx=1\nx=2\n", Write("A", "X", "3"), "[A]\nx=3\nx=2\n"},
    {"new key after the section's last entry", "[A]\nx=1\n\n; about B\n[B]\n", Write("A", "y", "2"),
     "[A]\nx=1\ny=2\n\n; about B\n[B]\n"},
    {"new key in a section without entries", "[A]\n; note\n[B]\n", Write("A", "k", "v"), "[A]\nk=v\n; note\n[B]\n"},
    {"new key goes to the section's last part", "[A]\nx=1\n[B]\n[a]\ny=2\n[C]\n", Write("A", "z", "3"),
     "[A]\nx=1\n[B]\n[a]\ny=2\nz=3\n[C]\n"},
    {"new section at the end with the file's breaks", "[A]\r\nx=1", Write("C", "z", "3"),
     "[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n"},
    {"new section after a blank last line", "[A]\nx=1\n\n", Write("C", "z", "3"), "[A]\nx=1\n\n[C]\nz=3\n"},
    {"empty document", "", Write("S", "k", "v"), "[S]\nk=v\n"},
    {"lone CR style", "[A]\rx=1\r", Write("A", "y", "2"), "[A]\rx=1\ry=2\r"},
    {"first line break sets the style", "[A]\nx=1\r\n", Write("B", "k", "v"), "[A]\nx=1\r\n\n[B]\nk=v\n"},
    {"new key after a last line without break", "[A]\nx=1", Write("A", "y", "2"), "[A]\nx=1\ny=2\n"},
    {"keys before any section are kept", "x=1\n", Write("A", "x", "2"), "x=1\n\n[A]\nx=2\n"},
    {"delete removes every occurrence", "[A]\nx=1\ny=2\nX=3\n[B]\nx=4\n",
     [](TIniDocument& d) { EXPECT_TRUE(d.DeleteKey("a", "x")); }, "[A]\ny=2\n[B]\nx=4\n"},
    {"erase removes every part with its comments", "; top\n[A]\nx=1\n; a\n[B]\ny=2\n[a]\nz=3\n",
     [](TIniDocument& d) { EXPECT_TRUE(d.EraseSection("A")); }, "; top\n[B]\ny=2\n"},
    {"missing key or section changes nothing", "[A]\r\nx=1",
     [](TIniDocument& d) {
         // An unknown key in a known section and an unknown section both return false, and the
         // missing final line break must not be added.
         EXPECT_FALSE(d.DeleteKey("A", "nope"));
         EXPECT_FALSE(d.DeleteKey("Z", "x"));
         EXPECT_FALSE(d.EraseSection("Z"));
     },
     "[A]\r\nx=1"},
};

class IniDocumentRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(IniDocumentRoundTrip, WritesExpectedBytes)
{
    const RoundTrip& c = GetParam();
    TIniDocument document(c.input);
    // Calling an empty std::function would throw, so rows without an edit skip this step.
    if (c.edit) c.edit(document);
    EXPECT_EQ(document.Text(), c.expected);
    // Parsing the result once more must give the same bytes, which shows that an edit leaves text
    // the parser takes in whole.
    EXPECT_EQ(TIniDocument(document.Text()).Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(IniDocument, IniDocumentRoundTrip, testing::ValuesIn(roundTrips), [](const auto& info) {
    AnsiString name;
    // Test names may hold only letters, digits and underscores, so "lone CR style" becomes
    // "lone_CR_style". The names must still differ after this. The cast is needed because isalnum
    // is undefined for negative char values.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(IniDocument, LookupRules)
{
    // [Main] and [MAIN] differ only in case and form one section in two parts, with [other]
    // between them. The commented Beta does not count, so a lookup of Beta in Main has to go on to
    // the second part.
    const TIniDocument d(
        "k0=before any section\n"
        "[Main]\n"
        "  Alpha =  one  \n"
        "alpha=second occurrence\n"
        "; Beta=commented\n"
        "just text\n"
        "=no name\n"
        "Umlaut=\xC3\xA4\n"
        "[other]\n"
        "Beta=x\n"
        "[MAIN]\n"
        "Beta=from the second part\n"
        "[Empty]\n");
    struct Case {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"Main", "Alpha", true, "one"},
        {" main ", "ALPHA ", true, "one"},
        {"main", "Beta", true, "from the second part"},
        {"other", "beta", true, "x"},
        {"Main", "Umlaut", true, "\xC3\xA4"},
        {"Main", "just text", false, ""},
        {"Main", "", false, ""},
        {"", "k0", false, ""},
        {"Empty", "x", false, ""},
        {"Missing", "Alpha", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AnsiString(c.section) + "/" + c.key);
        // A failed Read must leave the caller's variable as it was; the marker text would reveal a
        // write.
        AnsiString value = "untouched";
        EXPECT_EQ(d.Read(c.section, c.key, value), c.found);
        EXPECT_EQ(d.ValueExists(c.section, c.key), c.found);
        EXPECT_EQ(value, c.found ? c.value : "untouched");
    }
    EXPECT_TRUE(d.SectionExists("empty"));
    EXPECT_FALSE(d.SectionExists("k0"));
    // A section in several parts is listed once, at its first place and in its first spelling.
    EXPECT_EQ(d.SectionNames(), (Lines{"Main", "other", "Empty"}));
    // Key names leave out the repeated "alpha" and the lines without a key, whereas SectionLines
    // below keeps all of these, drops comments and removes the blanks around the equals sign.
    EXPECT_EQ(d.KeyNames("main"), (Lines{"Alpha", "Umlaut", "Beta"}));
    EXPECT_EQ(d.SectionLines("Main"), (Lines{"Alpha=one", "alpha=second occurrence", "just text", "=no name",
                                             "Umlaut=\xC3\xA4", "Beta=from the second part"}));
    EXPECT_TRUE(d.SectionLines("Empty").empty());
}

TEST(IniDocument, CaseSensitiveLookup)
{
    TIniDocument d("[A]\nKey=1\n");
    d.SetCaseSensitive(true);
    AnsiString value;
    EXPECT_FALSE(d.Read("a", "Key", value));
    EXPECT_FALSE(d.Read("A", "key", value));
    // With case sensitivity on, "key" is no match for "Key", so a second entry is added instead of
    // changing the first.
    d.Write("A", "key", "2");
    EXPECT_EQ(d.Text(), "[A]\nKey=1\nkey=2\n");
    d.SetCaseSensitive(false);
    // Both entries match again once case is ignored, and the first one wins: 1, not 2.
    EXPECT_TRUE(d.Read("a", "KEY", value));
    EXPECT_EQ(value, "1");
}

TEST(IniDocument, WritesThatWouldNotReadBackAreRefused)
{
    // The line "[b=1" lacks a closing bracket and so is an entry, not a header. Writing "1]" to it
    // would give "[b=1]", which reads as a section header; a new key "[k" with the value "]" has
    // the same effect.
    const char* original = "[A]\n[b=1\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A\nB", "k", "v"}, {"A", "k\r", "v"}, {"A", "k", "line\r\nbreak"}, {"A", "k", "cr\ronly"},
        {"A", "", "v"},     {"A", "  ", "v"},  {"A", "a=b", "v"},           {"A", ";k", "v"},
        {"A", "[b", "1]"},  {"A", "[k", "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AnsiString(c.section) + "/" + c.key + "/" + c.value);
        // A fresh document for each row keeps the rows independent.
        TIniDocument d(original);
        EXPECT_THROW(d.Write(c.section, c.key, c.value), EIniFileException);
        // The refusal must come before any change is made to the document.
        EXPECT_EQ(d.Text(), original);
    }
}

// Every byte that IsIniText refuses is refused in a section, key or value; the rest of the bytes are written
// and read back (a value's blanks at its ends aside).
TEST(IniDocument, WritesNoByteThatIsNoIniText)
{
    const AnsiString original = "[A]\nk=1\n";
    // The counter is an int because an unsigned char would wrap at 255 and the loop would not end.
    for (int byte = 0; byte < 0x100; ++byte) {
        const AnsiString c(1, static_cast<char>(byte));
        SCOPED_TRACE(byte);
        // Line breaks are named separately: whatever IsIniText says of them, inside a section, key
        // or value they would split the line.
        const bool refused = !IsIniText(c) || c == "\r" || c == "\n";
        TIniDocument d(original);
        // The byte sits in the middle of each text, where trimming at the ends cannot remove it.
        // The three writes share one document, so accepted ones add up.
        for (const auto& [section, key, value] : {std::tuple{"A" + c + "B", AnsiString("k"), AnsiString("v")},
                                                  std::tuple{AnsiString("A"), "k" + c + "j", AnsiString("v")},
                                                  std::tuple{AnsiString("A"), AnsiString("k"), "G0 X3" + c + "Y1"}}) {
            if (refused) {
                EXPECT_THROW(d.Write(section, key, value), EIniFileException);
                EXPECT_EQ(d.Text(), original);
                continue;
            }
            // The size test singles out the tuple with the three-character key; the other two use
            // the key "k" and are still checked with this byte.
            if (byte == '=' && key.size() > 1) continue;  // a "=" ends the key: refused for its own reason
            d.Write(section, key, value);
            AnsiString read;
            // Reading through a second document proves that the written text holds the value, not
            // just the state of the first one.
            EXPECT_TRUE(TIniDocument(d.Text()).Read(section, key, read));
            EXPECT_EQ(read, value);
        }
    }
}

// Reading leaves out each entry whose value holds a byte that IsIniText refuses and names it with its section;
// the same byte in a header, a key or a line that is no entry stays, so the text stays no INI text.
TEST(IniDocument, DropsTheValuesThatAreNoIniText)
{
    // The second input gives its length of 24 because it holds a zero byte, at which a plain
    // literal would end. Its tab and form feed are accepted, so that entry stays. An entry ahead
    // of the first section is not dropped either.
    const struct {
        AnsiString input;
        std::vector<TIniValueName> dropped;
        AnsiString kept;
    } cases[] = {
        {"[A]\nx=1\ny=G0 X3\x18\n[B]\nz=\x01\nw=2\n", {{"A", "y"}, {"B", "z"}}, "[A]\nx=1\n[B]\nw=2\n"},
        {AnsiString("[ A ]\r\n k = a\0b\r\nx=\t1\f\r\n", 24), {{"A", "k"}}, "[ A ]\r\nx=\t1\f\r\n"},
        {"[A\x02]\nx=\x02\n", {}, "[A\x02]\nx=\x02\n"},
        {"[A]\nk\x1B=1\n", {}, "[A]\nk\x1B=1\n"},
        {"[A]\n\x1B no entry\n", {}, "[A]\n\x1B no entry\n"},
        {"x=\x03\n[A]\n", {}, "x=\x03\n[A]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        TIniDocument d(c.input);
        // The names come in file order and without the blanks of the header: "[ A ]" is reported
        // as "A".
        EXPECT_EQ(d.DropUnreadableValues(), c.dropped);
        EXPECT_EQ(d.Text(), c.kept);
    }
}

TEST(IniDocument, LinesAreTheRawTextAndSetLinesKeepsTheFileStyle)
{
    TIniDocument d("\xEF\xBB\xBF[A]\r\n; c\r\n x = 1\r\n");
    EXPECT_TRUE(d.HasByteOrderMark());
    // Lines come without their breaks and without the byte order mark, but keep their leading
    // blanks.
    EXPECT_EQ(d.Lines(), (Lines{"[A]", "; c", " x = 1"}));
    // Any mix of breaks is accepted here. The lines are joined with the CRLF of the first text,
    // the last one gets a break as well, and the byte order mark stays.
    d.SetLines("[B]\ny=2\rz=3");
    EXPECT_EQ(d.Text(), "\xEF\xBB\xBF[B]\r\ny=2\r\nz=3\r\n");
    AnsiString value;
    EXPECT_TRUE(d.Read("B", "z", value));
    EXPECT_EQ(value, "3");
    d.Clear();
    EXPECT_EQ(d.Text(), "\xEF\xBB\xBF");
    // Clear removed the lines but not the style: the new section is again written with CRLF behind
    // the byte order mark.
    d.Write("N", "k", "v");
    EXPECT_EQ(d.Text(), "\xEF\xBB\xBF[N]\r\nk=v\r\n");
}

}  // namespace
