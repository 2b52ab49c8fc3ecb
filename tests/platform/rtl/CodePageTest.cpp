/*
 * Checks the conversions between ANSI bytes, UTF-16 and UTF-8 in both directions, and what becomes
 * of text that has no counterpart on the other side.
 */
#include "platform/rtl/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryByteHasACharacterAndComesBack)
{
    AnsiString all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const WideString wide = AnsiToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(WideToAnsi(wide), all);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(CodePage, BytesMapToTheirCharacters)
{
    // 0x81 and 0x9D have no printable character and map to the code point of the same number,
    // which keeps them reversible.
    const struct {
        unsigned char byte;
        char16_t ch;
    } cases[] = {
        {'A', u'A'},  {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, u'€'},   {0x8A, u'Š'}, {0x93, u'“'}, {0x99, u'™'},
        {0x9F, u'Ÿ'}, {0x81, 0x0081}, {0x9D, 0x009D}, {0xA0, 0x00A0}, {0xDF, u'ß'}, {0xE4, u'ä'}, {0xFF, u'ÿ'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        const AnsiString byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(AnsiToWide(byte), WideString(1, c.ch));
        EXPECT_EQ(WideToAnsi(WideString(1, c.ch)), byte);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(WideToAnsi(u"Ā\u0080Ж"), "???");      // U+0080 is no byte: 0x80 is the euro sign
    EXPECT_EQ(WideToAnsi(u"a\U0001F527b"), "a?b");  // one mark for a surrogate pair
    // A lone surrogate costs one mark and does not swallow the letter after it.
    EXPECT_EQ(WideToAnsi(WideString{u'a', 0xD800, u'b', 0xDC00}), "a?b?");
}

TEST(CodePage, Utf8TextConvertsToAndFromAnsiBytes)
{
    // The literal is split because a hex escape would take the following e as another digit.
    EXPECT_EQ(AnsiToUtf8("Gr\xFC\xDF"
                         "e \x80 5"),
              "Grüße € 5");
    EXPECT_EQ(Utf8ToAnsi("Grüße € 5"),
              "Gr\xFC\xDF"
              "e \x80 5");
    EXPECT_EQ(Utf8ToAnsi("x\xC3y"), "x?y");  // ill-formed UTF-8
    EXPECT_EQ(Utf8ToAnsi(""), "");
}
