/*
 * Checks that GUIDs survive the way to text and back, that malformed text is refused with the text
 * quoted in the message, and that created GUIDs are distinct and carry the right version and
 * variant bits.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Guid.h"

#include <gtest/gtest.h>

#include <set>

TEST(GuidTest, TextRoundTripsAndBytesLieInMemoryOrder)
{
    // The first group is given in lower case and must come back in upper case.
    const TGUID guid = StringToGUID("{62a7a17d-1E21-427E-861D-C92FBB9B09A6}");
    EXPECT_EQ(guid.D1, 0x62A7A17Du);
    EXPECT_EQ(guid.D2, 0x1E21);
    EXPECT_EQ(guid.D3, 0x427E);
    EXPECT_EQ(GUIDToString(guid), "{62A7A17D-1E21-427E-861D-C92FBB9B09A6}");
    const std::array<Byte, 16> bytes = GUIDBytes(guid);
    // The first three groups are stored low byte first: 62A7A17D begins with 7D, and 1E21, at
    // offset 4, with 21. The rest keeps the order of the text, so A6 comes last.
    EXPECT_EQ(bytes[0], 0x7D);
    EXPECT_EQ(bytes[4], 0x21);
    EXPECT_EQ(bytes[15], 0xA6);
    EXPECT_EQ(StringToGUID(GUIDToString(guid)), guid);
    EXPECT_FALSE(guid == TGUID{});
}

TEST(GuidTest, BadTextRaisesConvertError)
{
    // The rows include missing braces, a digit too few, a missing dash, the non-hex letter G,
    // trailing text and round brackets.
    for (const char* text : {"", "62A7A17D-1E21-427E-861D-C92FBB9B09A6", "{62A7A17D-1E21-427E-861D-C92FBB9B09A}",
                             "{62A7A17D-1E21-427E-861DC92FBB9B09A6}", "{62A7A17D-1E21-427E-861D-C92FBB9B09AG}",
                             "{62A7A17D-1E21-427E-861D-C92FBB9B09A6}x", "(62A7A17D-1E21-427E-861D-C92FBB9B09A6)"}) {
        SCOPED_TRACE(text);
        try {
            StringToGUID(text);
            ADD_FAILURE();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), AnsiString("'") + text + "' is not a valid GUID value");
        }
    }
}

TEST(GuidTest, CreatedGuidsAreDistinctVersionFour)
{
    std::set<AnsiString> seen;
    for (int i = 0; i < 1000; ++i) {
        const TGUID guid = CreateGUID();
        EXPECT_EQ(guid.D3 >> 12, 4);
        // The mask keeps the top two bits, which must be 10 for the standard variant; the lower
        // six are random.
        EXPECT_EQ(guid.D4[0] & 0xC0, 0x80);
        seen.insert(GUIDToString(guid));
    }
    EXPECT_EQ(seen.size(), 1000u);
}
