/*
 * Checks the wide string helpers: case conversion, UTF-8 and UTF-7 conversion, and the primitives
 * on zero-terminated text. Most cases are tables of fixed inputs with exact results, including
 * malformed input, where both the status and the text decoded so far are compared. Random text
 * then goes through both encodings and back. Characters above 0xFFFF take two WideChar units, a
 * surrogate pair, and many of the edge cases turn on a half that stands alone.
 */
#include "controls/foundation/ZvUnicode.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Folds towards the common form; passing true for the second argument of WideCaseConvert runs the
// table backwards.
WideString Fold(const WideString& s, Byte mask = cfDefaultMask)
{
    WideString r;
    WideCaseConvert(s, false, mask, r);
    return r;
}

}  // namespace

TEST(ZvUnicode, CaseTableFollowsTheData)
{
    // Folding and upper-casing are not inverse to each other. Both K and the Kelvin sign 0x212A
    // fold to k, but k has to go back to K. The micro sign 0x00B5 folds to the Greek mu, yet
    // upper-cases to itself.
    const struct {
        WideChar ch;
        WideChar folded, upper;
    } cases[] = {
        {u'A', u'a', u'A'},          {u'I', u'i', u'I'},  // the common entry of I comes before the Turkic one
        {0x0130, u'i', 0x0130},      {0x0131, 0x0131, u'I'},
        {u'k', u'k', u'K'},          // never the Kelvin sign
        {0x212A, u'k', 0x212A},      {0x00DF, 0x00DF, 0x1E9E},  // full foldings are out of the mask
        {0x00B5, 0x03BC, 0x00B5},    {u'a', u'a', u'A'},  {u'1', u'1', u'1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(Fold(WideString(1, c.ch)), WideString(1, c.folded));
        EXPECT_EQ(WideCaseConvertChar(c.ch, false), c.folded);
        EXPECT_EQ(WideUpper(WideString(1, c.ch)), WideString(1, c.upper));
        EXPECT_EQ(WideCharUpper(c.ch), c.upper);
    }
    EXPECT_EQ(WideUpper(u""), u"");
    // The sharp s becomes its single capital form 0x1E9E, not SS, so the length of the string does
    // not change.
    EXPECT_EQ(WideUpper(u"grüße, µ!"), u"GRÜ\u1E9EE, µ!");
}

TEST(ZvUnicode, FullFoldingsWorkBothWaysUnderTheirMask)
{
    EXPECT_EQ(Fold(u"Maß", cfFull), u"Mass");
    WideString back;
    // Backwards, each "ss" is taken for a folded sharp s, so text that really had "ss" does not
    // come back the same.
    WideCaseConvert(u"Mass", true, cfFull, back);
    EXPECT_EQ(back, u"Maß");
    WideCaseConvert(u"Mas", true, cfFull, back);  // a lone s is no whole folded form
    EXPECT_EQ(back, u"Mas");
}

TEST(ZvUnicode, Utf8Conversions)
{
    // On an error the text decoded before the bad sequence stays in the result, which is why the
    // rows starting with a still give "a". ED A0 80 would decode to 0xD800, half of a surrogate
    // pair. A sequence cut off by the end of the input has a status of its own, apart from an
    // illegal one.
    const struct {
        AnsiString bytes;
        Byte strict;
        WideString text;
    } decode[] = {
        {"abc", cvOK, u"abc"},
        {"\xC3\xA9\xE2\x82\xAC", cvOK, u"é€"},
        {"\xF0\x9F\x98\x80", cvOK, u"\U0001F600"},
        {"a\xC0\x80", cvSourceIllegal, u"a"},      // overlong lead byte
        {"a\xE2\x82", cvSourceExhausted, u"a"},    // cut short
        {"\x80", cvSourceIllegal, u""},
        {"\xED\xA0\x80", cvSourceIllegal, u""},    // a surrogate code point
        {"\xF8\x88\x80\x80\x80", cvSourceIllegal, u""},
    };
    for (const auto& c : decode) {
        SCOPED_TRACE(c.bytes);
        WideString w;
        EXPECT_EQ(UTF8ToWide(c.bytes, w, false, false), c.strict);
        EXPECT_EQ(w, c.text);
    }
    WideString lenient;
    // The third argument lets lone surrogates through, the fourth puts a byte order mark in front
    // of the result.
    EXPECT_EQ(UTF8ToWide("\xED\xA0\x80", lenient, true, true), cvOK);
    EXPECT_EQ(lenient, (WideString{0xFEFF, 0xD800}));

    AnsiString out;
    EXPECT_EQ(WideToUTF8(WideString{u'x', 0xDC00}, out, false, false), cvSourceIllegal);
    EXPECT_EQ(out, "x");
    EXPECT_EQ(WideToUTF8(WideString{u'x', 0xDC00}, out, true, false), cvOK);
    EXPECT_EQ(out, "x\xED\xB0\x80");
    // A high surrogate followed by an ordinary letter is just as illegal as the lone low one
    // above.
    EXPECT_EQ(WideToUTF8(WideString{0xD83D, u'y'}, out, false, false), cvSourceIllegal);
    EXPECT_EQ(WideToUTF8(u"\U0001F600é", out, false, true), cvOK);
    EXPECT_EQ(out, "\xEF\xBB\xBF\xF0\x9F\x98\x80\xC3\xA9");
}

TEST(ZvUnicode, Utf8MarkDecidesBetweenUtf8AndAnsi)
{
    WideString w;
    UTF8BOMToWide("\xC3\xA9", w);  // valid UTF-8 without the mark is still ANSI
    EXPECT_EQ(w, u"Ã©");
    UTF8BOMToWide("\xEF\xBB\xBF\xC3\xA9", w);
    EXPECT_EQ(w, u"é");
    // E9 announces a three-byte sequence, but x cannot continue it. The whole input is then read
    // as ANSI, the three mark bytes included, and they show up as characters.
    UTF8BOMToWide("\xEF\xBB\xBF\xE9xyz", w);  // not UTF-8 after all
    EXPECT_EQ(w, u"ï»¿éxyz");
}

TEST(ZvUnicode, Utf7Conversions)
{
    // Worked through for é, 0x00E9: its 16 bits, filled up to 18, split into 0, 14 and 36, the
    // Base64 letters A, O and k. In the third pair the first of the two hyphens closes the run and
    // the second belongs to the text. A plus sign is written as "+-".
    const struct {
        WideString text;
        AnsiString utf7;
    } pairs[] = {
        {u"A+B", "A+-B"}, {u"é", "+AOk-"}, {u"Hi Mom -☺-!", "Hi Mom -+Jjo--!"}, {u"", ""},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.utf7);
        AnsiString out;
        WideToUTF7(p.text, false, false, out);
        EXPECT_EQ(out, p.utf7);
        WideString back;
        EXPECT_TRUE(UTF7ToWide(p.utf7, false, back));
        EXPECT_EQ(back, p.text);
    }
    AnsiString optional;
    // The second argument has characters encoded that may also stand as they are, such as the
    // exclamation mark.
    WideToUTF7(u"!", true, false, optional);
    EXPECT_EQ(optional, "+ACE-");

    WideString w;
    // The dot ends the run and stays in the text, whereas a closing hyphen is swallowed.
    EXPECT_TRUE(UTF7ToWide("+AOk.x", false, w));  // a byte outside the alphabet ends the run
    EXPECT_EQ(w, u"é.x");
    EXPECT_TRUE(UTF7ToWide("+-", false, w));
    EXPECT_EQ(w, u"+");
    // The second argument demands the byte order mark; text without it is refused.
    EXPECT_FALSE(UTF7ToWide("abc", true, w));
    AnsiString marked;
    WideToUTF7(u"ab", false, true, marked);
    EXPECT_TRUE(UTF7ToWide(marked, true, w));
    EXPECT_EQ(w, u"ab");
    EXPECT_EQ(Base64CharValue('/'), 63);
    EXPECT_EQ(Base64CharValue('-'), -1);
}

TEST(ZvUnicode, RandomTextRoundTrips)
{
    // A fixed seed, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        WideString text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // About a quarter of the characters are ASCII, which makes the UTF-7 text switch in
            // and out of encoded runs often. Lone surrogates would be refused by the strict
            // conversions below, so they are replaced.
            char32_t c = random() % 4 == 0 ? random() % 128 : random() % 0x10FFFF;
            if (c >= 0xD800 && c <= 0xDFFF) c = 'x';
            if (c > 0xFFFF) {
                // Splits the 20 bits left after the subtraction into two halves. U+1F600 leaves
                // 0xF600: the upper ten bits are 0x3D and give 0xD83D, the lower ten are 0x200 and
                // give 0xDE00.
                c -= 0x10000;
                text += static_cast<WideChar>(0xD800 + (c >> 10));
                text += static_cast<WideChar>(0xDC00 + (c & 0x3FF));
            } else {
                text += static_cast<WideChar>(c);
            }
        }
        AnsiString utf8, utf7;
        WideString back8, back7;
        ASSERT_EQ(WideToUTF8(text, utf8, false, false), cvOK);
        ASSERT_EQ(UTF8ToWide(utf8, back8, false, false), cvOK);
        EXPECT_EQ(back8, text);
        // Rounds alternate between encoding the optional characters and leaving them plain; both
        // must decode to the same text.
        WideToUTF7(text, round % 2 == 0, false, utf7);
        ASSERT_TRUE(UTF7ToWide(utf7, false, back7));
        EXPECT_EQ(back7, text);
    }
}

TEST(ZvUnicode, NullTerminatedPrimitives)
{
    // A prefix sorts before the longer text, but a difference in the characters decides before the
    // length does.
    EXPECT_EQ(WideCompare(u"ab", u"abc"), -1);
    EXPECT_EQ(WideCompare(u"b", u"abc"), 1);
    // A null pointer compares as an empty string.
    EXPECT_EQ(WideStrCompare(nullptr, u""), 0);
    EXPECT_LT(WideStrCompare(u"a", u"b"), 0);
    WideChar buffer[16] = {};
    WideStrCopy(buffer, u"abc");
    WideStrCat(buffer, u"de");
    EXPECT_EQ(WideString(buffer), u"abcde");
    EXPECT_EQ(WideStrLen(buffer), 5);
    EXPECT_EQ(WideStrScan(buffer, u'c'), buffer + 2);
    // Searching for 0 finds the terminator itself, not nullptr.
    EXPECT_EQ(WideStrScan(buffer, 0), buffer + 5);
    EXPECT_EQ(WideStrScan(buffer, u'z'), nullptr);
    // Copies at most 2 characters and still terminates the result.
    WideStrLCopy(buffer + 8, u"xyz", 2);
    EXPECT_EQ(WideString(buffer + 8), u"xy");
    // Source and target overlap by four characters; a plain forward copy would spread the first a
    // over the whole range. The move also overwrites the old terminator, so the check below gives
    // the length explicitly.
    WideMove(buffer, buffer + 1, 5);  // overlapping
    EXPECT_EQ(WideString(buffer, 6), u"aabcde");
    const WideChar* path = u"a/b/c";
    EXPECT_EQ(WideStrRScan(path, u'/'), path + 3);
    EXPECT_EQ(WideStrRScan(path, u'x'), nullptr);
    WideString s;
    // Without a source the string still gets its length, filled with zeros.
    WideFromBuffer(s, nullptr, 2);
    EXPECT_EQ(s, WideString(2, 0));
    WideOfChar(u'-', 3, s);
    EXPECT_EQ(s, u"---");
    WideFromPWideChar(nullptr, s);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(WideLastChar(s), nullptr);
    // A negative count must write nothing, so the first character is still the a from before.
    FillWideChar(buffer, -1, u'q');
    EXPECT_EQ(buffer[0], u'a');
}
