/*
 * Checks the string helpers: conversion between UTF-8 and UTF-16, editing with positions that
 * start at 1, and case mapping, comparison, replacement and quoting. The tests feed tables of
 * inputs to free functions and compare the results with literals, so they share no state and can
 * run in any order. The editing tests run once for narrow and once for wide strings, building both
 * from the same ASCII text. Many rows sit at the edges: indices outside the text, extreme counts,
 * malformed bytes and characters whose other case has a different length.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// ASCII text as either string type, so one table serves both.
template <class S>
S Text(const char* ascii)
{
    // Converts one char to one character of the target type, which is right for ASCII only. A
    // multi-byte UTF-8 letter would become several wrong characters in a wide string.
    return S(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Carries no state; it exists so that each typed test runs once per string type, with TypeParam as
// that type.
template <class S>
class OneBasedEditing : public testing::Test {
};
using StringTypes = testing::Types<AnsiString, WideString>;
TYPED_TEST_SUITE(OneBasedEditing, StringTypes);

}  // namespace

TEST(Utf8, WellFormedTextRoundTrips)
{
    // The rows cover sequences of one to four bytes. U+1F527 needs the pair D83D DD27 in UTF-16,
    // and the last row holds the highest three-byte character and the highest code point of all.
    // Each row is checked in both directions.
    const struct {
        const char* utf8;
        WideString utf16;
    } cases[] = {
        {"", u""},
        {"G01 X1", u"G01 X1"},
        {"Grüße", u"Grüße"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x94\xA7!", u"\U0001F527!"},  // a surrogate pair
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(UTF8Decode(c.utf8), c.utf16);
        EXPECT_EQ(UTF8Encode(c.utf16), c.utf8);
    }
}

TEST(Utf8, EachIllFormedPartBecomesOneReplacementCharacter)
{
    // Bytes that begin a valid sequence and are then cut off are replaced together: E2 82 before
    // "A" gives one U+FFFD. A byte that cannot continue what came before is replaced by itself.
    // After ED the byte A0 is not allowed, so ED A0 80 gives three. Decoding must go on right
    // after the bad part, or the "A" would be lost.
    const struct {
        const char* bytes;
        WideString expected;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                            // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/': no valid lead
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82"
         "A",
         u"\uFFFDA"},                   // cut-off sequence followed by text
        {"x\xF0\x9F\x94", u"x\uFFFD"},  // cut off at the end
        {"\xFE\xFF", u"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(UTF8Decode(c.bytes), c.expected);
    }
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacementCharacter)
{
    // The units are given as numbers because a string literal may not name a surrogate by its code
    // point.
    EXPECT_EQ(UTF8Encode(WideString{0xD800, u'a'}),
              "\xEF\xBF\xBD"
              "a");
    // A low surrogate followed by a high one is no pair, so each becomes its own EF BF BD, the
    // UTF-8 form of U+FFFD.
    EXPECT_EQ(UTF8Encode(WideString{u'a', 0xDC00, 0xD83D}), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, WideStringArgumentIsCarriedAsUtf8)
{
    // The argument remembers that it came from a wide string, but its text is already UTF-8. Code
    // that reads VString must not decode it a second time because of the type.
    const TVarRec arg(WideString(u"Maß"));
    EXPECT_EQ(arg.VType, TVarRec::vtWideString);
    EXPECT_EQ(arg.VString, "Maß");
}

TYPED_TEST(OneBasedEditing, CopyClampsIndexAndCount)
{
    const auto s = Text<TypeParam>("abcdef");
    // An index below 1 counts as 1 and the count is not shortened for it: {-5, 2} gives "ab". An
    // index past the end or a count of zero or less gives empty text. The rows with INT_MIN and
    // INT_MAX catch arithmetic that overflows when index and count are combined.
    const struct {
        Integer index, count;
        const char* expected;
    } cases[] = {
        {1, 3, "abc"}, {3, 2, "cd"}, {0, 3, "abc"}, {-5, 2, "ab"}, {INT_MIN, 1, "a"}, {5, 99, "ef"},
        {6, 1, "f"},   {7, 1, ""},   {99, 1, ""},   {2, 0, ""},    {2, -1, ""},       {1, INT_MAX, "abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << ", " << c.count);
        EXPECT_EQ(Copy(s, c.index, c.count), Text<TypeParam>(c.expected));
    }
    EXPECT_EQ(Copy(TypeParam(), 1, 1), TypeParam());
}

TYPED_TEST(OneBasedEditing, PosFindsFirstOccurrence)
{
    const auto s = Text<TypeParam>("G1 X1 X2");
    // Positions start at 1, which leaves 0 free to mean not found. An empty search text also gives
    // 0, not a match at the start.
    EXPECT_EQ(Pos(Text<TypeParam>("X"), s), 4);
    EXPECT_EQ(Pos(Text<TypeParam>("G1"), s), 1);
    EXPECT_EQ(Pos(Text<TypeParam>("X2"), s), 7);
    EXPECT_EQ(Pos(Text<TypeParam>("Y"), s), 0);
    EXPECT_EQ(Pos(TypeParam(), s), 0);
    EXPECT_EQ(Pos(Text<TypeParam>("X"), TypeParam()), 0);
}

TYPED_TEST(OneBasedEditing, DeleteIgnoresIndexOutsideText)
{
    // Unlike Copy, Delete does not move a low index up to 1: {0, 2} and {-1, 3} change nothing,
    // even though the second range would reach into the text. A count that is too large is cut at
    // the end, also for INT_MAX, where adding the index would overflow.
    const struct {
        Integer index, count;
        const char* expected;
    } cases[] = {
        {1, 2, "cdef"},    {3, 1, "abdef"},  {5, 99, "abcd"},  {6, INT_MAX, "abcde"}, {0, 2, "abcdef"},
        {-1, 3, "abcdef"}, {7, 1, "abcdef"}, {2, 0, "abcdef"}, {2, -3, "abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << ", " << c.count);
        // Delete edits its argument in place, so every row needs a new string.
        auto s = Text<TypeParam>("abcdef");
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, Text<TypeParam>(c.expected));
    }
}

TYPED_TEST(OneBasedEditing, InsertClampsIndexToText)
{
    // Here the index is clamped at both ends: anything below 1 inserts at the front and anything
    // past the end appends. For three characters, 4 is the first index that appends.
    const struct {
        const char* sub;
        Integer index;
        const char* expected;
    } cases[] = {
        {"XY", 1, "XYabc"}, {"XY", 2, "aXYbc"},       {"XY", 4, "abcXY"}, {"XY", 99, "abcXY"},
        {"XY", 0, "XYabc"}, {"XY", INT_MIN, "XYabc"}, {"", 2, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sub << " at " << c.index);
        auto s = Text<TypeParam>("abc");
        Insert(Text<TypeParam>(c.sub), s, c.index);
        EXPECT_EQ(s, Text<TypeParam>(c.expected));
    }
}

TEST(Strings, TrimRemovesBlanksAndControlCharactersOnly)
{
    // Everything up to the space character is trimmed, including zero bytes, but only at the ends.
    // Where char is signed, bytes above 0x7F are negative, and a plain comparison with a space
    // would strip them and damage UTF-8 letters. The last row passes lengths so that its zero
    // bytes survive.
    const struct {
        AnsiString s, both, left, right;
    } cases[] = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {"\x01 a b \x1F", "a b", "a b \x1F", "\x01 a b"},
        {"\xC3\xA4 ", "\xC3\xA4", "\xC3\xA4 ", "\xC3\xA4"},  // bytes above 0x7F stay
        {AnsiString("\0x\0", 3), "x", AnsiString("x\0", 2), AnsiString("\0x", 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Trim(c.s), c.both);
        EXPECT_EQ(TrimLeft(c.s), c.left);
        EXPECT_EQ(TrimRight(c.s), c.right);
    }
}

TEST(Strings, AsciiCaseLeavesOtherLettersAlone)
{
    // Only the ASCII letters change. The bytes of "ä" and "ß" must pass through untouched, since
    // changing single bytes would break the UTF-8.
    EXPECT_EQ(UpperCase("g1 x-2.5 äß"), "G1 X-2.5 äß");
    EXPECT_EQ(LowerCase("G1 X ÄÖ"), "g1 x ÄÖ");
}

TEST(Strings, UnicodeCaseMapsEachCharacter)
{
    // Each pair must map both ways, in narrow and wide form, so it can only hold characters that
    // have a way back. The stray byte FF stays as it is in the narrow functions; for the wide ones
    // it has already been decoded to U+FFFD on both sides.
    const struct {
        AnsiString lower, upper;
    } pairs[] = {
        {"grüße ä ö ü", "GRÜßE Ä Ö Ü"},  // ß has no single upper-case character
        {"ÿ à é ø þ", "Ÿ À É Ø Þ"},     {"ā ł ő ž", "Ā Ł Ő Ž"},     {"αβγ ωσ", "ΑΒΓ ΩΣ"},
        {"привет ёж", "ПРИВЕТ ЁЖ"},     {"x1 \xFF y", "X1 \xFF Y"},  // a byte that is not UTF-8 stays
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.lower);
        EXPECT_EQ(AnsiUpperCase(p.lower), p.upper);
        EXPECT_EQ(AnsiLowerCase(p.upper), p.lower);
        EXPECT_EQ(WideUpperCase(UTF8Decode(p.lower)), UTF8Decode(p.upper));
        EXPECT_EQ(WideLowerCase(UTF8Decode(p.upper)), UTF8Decode(p.lower));
    }
    // The next three mappings work in one direction only and so cannot be in the table: "ß" does
    // not go back to the capital form, "Σ" becomes "σ" and not "ς", and "I" becomes "i". The
    // dotless "ı" takes two bytes and "I" one, so the result cannot be written over the input byte
    // by byte.
    EXPECT_EQ(AnsiLowerCase("\xE1\xBA\x9E"), "ß");  // capital sharp s
    EXPECT_EQ(AnsiUpperCase("ς"), "Σ");
    EXPECT_EQ(AnsiUpperCase("ı"), "I");  // the mapping may change the length in bytes
}

TEST(Strings, UnicodeCharacterClasses)
{
    // "ß" counts as lower case although it has no single upper-case partner, so the class cannot
    // be worked out by checking whether the case mapping changes a character.
    const struct {
        char32_t code;
        bool letter, digit, upper, lower;
    } cases[] = {
        {U'a', true, false, false, true},   {U'Z', true, false, true, false},  {U'7', false, true, false, false},
        {U'ß', true, false, false, true},   {U'Ä', true, false, true, false},  {U'Ω', true, false, true, false},
        {U'ж', true, false, false, true},   {U'-', false, false, false, false}, {U' ', false, false, false, false},
        {U'€', false, false, false, false},
    };
    for (const auto& c : cases) {
        // Converts the code so that the trace shows it as a plain number.
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        EXPECT_EQ(IsUnicodeLetter(c.code), c.letter);
        EXPECT_EQ(IsUnicodeDigit(c.code), c.digit);
        EXPECT_EQ(IsUnicodeUpper(c.code), c.upper);
        EXPECT_EQ(IsUnicodeLower(c.code), c.lower);
    }
}

TEST(Strings, WideCaseHandlesSurrogates)
{
    // The letter is stored as D801 DC28 and its upper case as D801 DC00. Neither unit has a case
    // of its own, so the pair must be joined before mapping and split again after it.
    EXPECT_EQ(WideUpperCase(u"\U00010428x"), u"\U00010400X");
    // Lone surrogates pass through unchanged here, whereas UTF8Encode replaces them. The "a"
    // between them must still be mapped.
    const WideString lone{0xDC01, u'a', 0xD801};
    EXPECT_EQ(WideUpperCase(lone), (WideString{0xDC01, u'A', 0xD801}));
}

TEST(Strings, ComparisonsGiveSignAndIgnoreCaseAsDocumented)
{
    // The results must be exactly -1, 0 or 1. By bytes "a" is greater than "B", but without case
    // it is less. "z" before "ä" needs bytes compared as unsigned, 7A against C3; as signed values
    // the order would flip.
    const struct {
        AnsiString a, b;
        Integer str, text, ansiText;
    } cases[] = {
        {"abc", "abc", 0, 0, 0},
        {"abc", "ABC", 1, 0, 0},
        {"a", "B", 1, -1, -1},
        {"ab", "abc", -1, -1, -1},
        {"_", "a", -1, 1, -1},  // CompareText compares upper-case letters; '_' lies
                                // above 'Z'
        {"z", "\xC3\xA4", -1, -1, -1},
        {"ÄRGER", "ärger", -1, -1, 0},      // CompareText leaves "Ä" and "ä" apart
        {"ΣΊΣΥΦΟΣ", "σίσυφος", -1, -1, 0},  // final sigma too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        EXPECT_EQ(CompareStr(c.a, c.b), c.str);
        // Swapping the arguments must flip the sign, since sorting relies on both directions
        // agreeing.
        EXPECT_EQ(CompareStr(c.b, c.a), -c.str);
        EXPECT_EQ(CompareText(c.a, c.b), c.text);
        EXPECT_EQ(CompareText(c.b, c.a), -c.text);
        // The yes/no functions must agree with a comparison result of zero, so callers can use
        // either.
        EXPECT_EQ(SameText(c.a, c.b), c.text == 0);
        EXPECT_EQ(AnsiCompareText(c.a, c.b), c.ansiText);
        EXPECT_EQ(AnsiCompareText(c.b, c.a), -c.ansiText);
        EXPECT_EQ(AnsiSameText(c.a, c.b), c.ansiText == 0);
    }
}

TEST(Strings, PrefixTestsIgnoreCaseAsTheComparisonsDo)
{
    // An empty prefix fits any text, even empty text. The Kelvin sign takes three bytes and "k"
    // one, so a match under Unicode case can cover a different number of bytes than the prefix
    // has.
    struct {
        const char* s;
        const char* prefix;
        bool ascii, unicode;
    } const cases[] = {
        {"www.example", "WWW.", true, true},
        {"ab", "abc", false, false},
        {"abc", "", true, true},
        {"", "", true, true},
        {"\xC3\x9C", "\xC3\xBC", false, true},  // "Ü" starts with "ü" only with Unicode case
        {"\xC3\x9C", "\xC3\x9C", true, true},
        {"\xE2\x84\xAA", "k", false, true},  // the Kelvin sign folds to "k"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsText(c.s, c.prefix), c.ascii) << c.s << " / " << c.prefix;
        EXPECT_EQ(AnsiStartsText(c.s, c.prefix), c.unicode) << c.s << " / " << c.prefix;
    }
}

TEST(Strings, StringReplace)
{
    // Without rfReplaceAll only the first match is replaced, and an empty search text changes
    // nothing. Matches do not overlap: in "aaa" the first "aa" is used up and one "a" is left. "ß"
    // does not match "SS", so "STRASSE" stays. In the row with FF bytes the malformed byte matches
    // only itself, while "B" still finds "b".
    const struct {
        AnsiString s, from, to;
        TReplaceFlags flags;
        AnsiString expected;
    } cases[] = {
        {"a.b.c", ".", ",", {}, "a,b.c"},
        {"a.b.c", ".", ",", {rfReplaceAll}, "a,b,c"},
        {"a.b.c", "", ",", {rfReplaceAll}, "a.b.c"},
        {"X1 x2", "x", "Y", {rfReplaceAll}, "X1 Y2"},
        {"X1 x2", "x", "Y", {rfReplaceAll, rfIgnoreCase}, "Y1 Y2"},
        {"X1 x2", "x", "", {rfIgnoreCase}, "1 x2"},
        {"aa", "a", "aa", {rfReplaceAll}, "aaaa"},  // replaced text is not searched again
        {"aaa", "aa", "b", {rfReplaceAll}, "ba"},
        {"STRASSE Straße", "straße", "road", {rfReplaceAll, rfIgnoreCase}, "STRASSE road"},
        {"Fuſs FUSS", "fuss", "x", {rfReplaceAll, rfIgnoreCase}, "x x"},  // "ſ" is longer than "S"
        {"a\xFF"
         "b\xFF",
         "\xFF"
         "B",
         "-",
         {rfIgnoreCase},
         "a-\xFF"},
        {"ab", "abc", "-", {rfReplaceAll, rfIgnoreCase}, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s + " / " + c.from);
        EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected);
    }
    // Flags form a set, so the order in which they are added makes no difference.
    EXPECT_EQ(TReplaceFlags() << rfIgnoreCase << rfReplaceAll, (TReplaceFlags{rfReplaceAll, rfIgnoreCase}));
}

TEST(Strings, QuotingDoublesTheQuoteAndExtractingUndoesIt)
{
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
    // Texts that contain or consist of quotes are where doubling and undoing could disagree; the
    // round trip must return each one exactly.
    for (const AnsiString s : {"", "'", "''x'", "a b", "Grüße"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(AnsiExtractQuotedStr(QuotedStr(s), '\''), s);
    }
}

TEST(Strings, ExtractQuotedStrMovesPastTheClosingQuote)
{
    // The pointer moves past the closing quote and no further: "'it''s' rest" uses 7 characters
    // and leaves the blank. In "'ends''" the last two quotes stand for one quote in the text, so
    // the text ends without a closing one. If the first character is not the quote, the pointer
    // stays where it is.
    const struct {
        const char* text;
        AnsiString expected;
        size_t consumed;
    } cases[] = {
        {"'it''s' rest", "it's", 7},
        {"'' rest", "", 2},
        {"'open", "open", 5},  // no closing quote: up to the end
        {"'ends''", "ends'", 7},
        {"x'a'", "", 0},  // does not start with the quote
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* p = c.text;
        EXPECT_EQ(AnsiExtractQuotedStr(p, '\''), c.expected);
        EXPECT_EQ(static_cast<size_t>(p - c.text), c.consumed);
    }
    // A null pointer counts as empty text.
    const char* none = nullptr;
    EXPECT_EQ(AnsiExtractQuotedStr(none, '\''), "");
    // The overload for AnsiString works with the string's length, so a zero byte between the
    // quotes is kept.
    EXPECT_EQ(AnsiExtractQuotedStr(AnsiString("'a\0b'", 5), '\''), AnsiString("a\0b", 3));
}

TEST(Strings, StringOfCharAndDelimiters)
{
    // A count of zero or less gives empty text and no error.
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', 0), "");
    EXPECT_EQ(StringOfChar('-', -2), "");

    // The first argument is a set of characters, not a text to find: of "/" at 4 and "." at 9 the
    // later one wins. Positions start at 1, so 0 means none was found.
    EXPECT_EQ(LastDelimiter("/.", "dir/name.ext"), 9);
    EXPECT_EQ(LastDelimiter("/", "dir/name.ext"), 4);
    EXPECT_EQ(LastDelimiter("\\", "dir/name.ext"), 0);
    EXPECT_EQ(LastDelimiter("/", ""), 0);
    // The index starts at 1 here too. For a text of three characters, 0 and 4 lie outside and give
    // false.
    EXPECT_TRUE(IsDelimiter("/.", "a/b", 2));
    EXPECT_FALSE(IsDelimiter("/.", "a/b", 1));
    EXPECT_FALSE(IsDelimiter("/.", "a/b", 0));
    EXPECT_FALSE(IsDelimiter("/.", "a/b", 4));
}
