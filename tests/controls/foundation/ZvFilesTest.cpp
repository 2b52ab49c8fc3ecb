/*
 * Checks the recognition and writing of byte order marks on in-memory streams, then the open modes
 * and error messages of the file stream in a temporary folder. The mark test goes through a table
 * of byte strings and watches both the reported size and the stream position. The file test
 * depends on scopes: a stream holds its lock until its block ends, and the next block needs it
 * released.
 */
#include "controls/foundation/ZvFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

TEST(ZvFiles, DetectTextMark)
{
    const struct {
        // Strings with zero bytes need an explicit length, since a plain literal would end at the
        // first zero. FF FE begins both the UTF-32LE and the UTF-16LE mark, so the longer one has
        // to be ruled out first.
        AnsiString bytes;
        Byte kind;
        Integer size;
        Int64 after;  // position afterwards, without KeepMark
    } cases[] = {
        {AnsiString("\x00\x00\xFE\xFF", 4), tmUTF32BE, 4, 4}, {AnsiString("\xFF\xFE\x00\x00", 4), tmUTF32LE, 4, 4},
        {"\xFE\xFF" "ab", tmUTF16BE, 2, 2},                      {AnsiString("\xFF\xFE\x41\x00", 4), tmUTF16LE, 2, 2},
        {"\xFF\xFE", tmUTF16LE, 2, 2},                        {"\xEF\xBB\xBF" "x", tmUTF8, 3, 3},
        {"+/v8", tmUTF7, 3, 0},                               {"abcd", tmNone, 0, 0},
        {"\xEF\xBB", tmNone, 0, 0},                           {"", tmNone, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // Two bytes in front make the mark start at position 2, which shows that detection works
        // from the current position and not from the start of the stream.
        TStringStream s("zz" + c.bytes);
        s.SetPosition(2);
        // Starting from -1 proves that size is written even when no mark is found.
        Integer size = -1;
        EXPECT_EQ(DetectTextMark(&s, size, false), c.kind);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(s.Position(), 2 + c.after);
        s.SetPosition(2);
        DetectTextMark(&s, size, true);
        EXPECT_EQ(s.Position(), 2);
    }
    Integer size = 5;
    EXPECT_EQ(DetectTextMark(nullptr, size, false), tmNone);
    TStringStream out;
    // Eight kinds are written but only five marks come out, 4 + 4 + 2 + 2 + 3 = 15 bytes; the
    // remaining kinds add nothing.
    for (Byte kind = 0; kind <= 7; ++kind) WriteTextMark(&out, kind);
    EXPECT_EQ(out.DataString(), AnsiString("\x00\x00\xFE\xFF\xFF\xFE\x00\x00\xFE\xFF\xFF\xFE\xEF\xBB\xBF", 15));
}

using ZvFileStreamTest = TempFolderTest;

TEST_F(ZvFileStreamTest, CreatesOpensAndShares)
{
    const WideString name = UTF8Decode(Path("wïde.txt"));
    {
        TZvFileStream created(name, TZvFileStream::fmZvCreate);
        created.WriteBuffer("abc", 3);
        EXPECT_THROW(TZvFileStream(name, 0x0020), EFOpenError);  // the creator shares nothing
    }
    {
        TZvFileStream reader(name, 0x0020);  // read, others may read
        TZvFileStream second(name, 0x0020);
        char buffer[3];
        reader.ReadBuffer(buffer, 3);
        EXPECT_EQ(AnsiString(buffer, 3), "abc");
        EXPECT_THROW(TZvFileStream(name, 0x0032), EFOpenError);  // deny read is exclusive
    }
    TZvFileStream shared(name, 0x0040);
    TZvFileStream again(name, 0x0042);
    ExpectRaises<EFOpenError>([&] { TZvFileStream(name + u"x", 0); }, "Cannot open file " + Path("wïde.txtx"));
    // The folder "no" does not exist, so creating fails, and with a different exception class than
    // opening.
    ExpectRaises<EFCreateError>([&] { TZvFileStream(UTF8Decode(Path("no/such")), 0xFFFF); },
                                "Cannot create file " + Path("no/such"));
    EXPECT_THROW(TZvFileStream(name, 0x0003), EFOpenError);
}
