/*
 * Runs DecodeLines and EncodeText over a table of byte strings and compares them with UTF8Decode,
 * NormalizeLineBreaks and UTF8Encode, so the expected values come from the library and not from
 * literals.
 */
#include "platform/ui/models/TextCoding.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/models/TextLines.h"

#include <gtest/gtest.h>

// The one-pass conversions give what the library's conversions give, ill-formed bytes and line breaks included.
TEST(TextCoding, MatchesTheLibraryConversions)
{
    const AnsiString cases[] = {
        "",
        "plain ascii",
        "a\r\nb\rc\nd\r",
        "\r\r\n\n",
        "Gr\xC3\xBC\xC3\x9F\x65\r\n\xE2\x82\xAC 5",
        "\xF0\x9F\x98\x80\r\xF0\x9F\x98\x80",
        "bad \xC3 tail \xFF\xFE\r\n\xE2\x82 cut \xED\xA0\x80 surrogate \xF0\x9F",
        "\x80",
    };
    for (const AnsiString& text : cases) {
        const WideString decoded = DecodeLines(text);
        EXPECT_EQ(decoded, NormalizeLineBreaks(UTF8Decode(text))) << text;
        EXPECT_EQ(EncodeText(decoded), UTF8Encode(decoded)) << text;
    }
    // Unpaired surrogates, one high and one low, are put straight into the wide string to test the
    // encoder on its own.
    const WideString lone = u"x\xD800y\xDC00z";
    EXPECT_EQ(EncodeText(lone), UTF8Encode(lone));
}
