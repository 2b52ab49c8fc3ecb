/*
 * Pins down the small text, rectangle, path and memory helpers by calling them with fixed input
 * and comparing the results. Each test stands alone, and most checks sit at the edges: empty or
 * null text, positions outside a string, numbers that overflow, and memory that is not there.
 * String positions count from 1, whereas field indexes count from 0.
 */
#include "controls/foundation/ZvProcs.h"
#include "controls/foundation/ZvStrings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

TEST(ZvStrings, FieldsAndPieces)
{
    const struct {
        Integer index;
        AnsiString field;
    } fields[] = {{0, "a"}, {1, ""}, {2, "c"}, {3, "d"}, {4, ""}};
    // Two delimiters in a row enclose an empty field that counts, and an index past the last field
    // gives an empty string as well.
    for (const auto& f : fields) EXPECT_EQ(ExtractField("a;;c;d", ';', f.index), f.field) << f.index;
    EXPECT_EQ(ExtractField("abc", ';', 0), "abc");

    TStringList list;
    SplitToList("a,,b,", ',', &list);
    // The trailing comma adds no empty item, so there are three items and not four.
    EXPECT_EQ(list.CommaText(), "a,,b");
    SplitToList("", ',', &list);  // nothing happens
    EXPECT_EQ(list.Count(), 3);

    EXPECT_EQ(CountChar("a.b.c", '.'), 2);
    EXPECT_TRUE(IsBlank("   "));
    EXPECT_FALSE(IsBlank(" x "));
    EXPECT_EQ(MakeCharString(-1, 'x'), "");
    EXPECT_EQ(CutAtLastChar("a/b/c", '/'), "a/b");
    EXPECT_EQ(CutAtLastChar("abc", '/'), "abc");
    EXPECT_EQ(AddBackslash("Software\\Zv"), "Software\\Zv\\");
    EXPECT_EQ(AddBackslash("  "), "  \\");
    EXPECT_EQ(RemoveBackslash("a\\"), "a");
    EXPECT_EQ(RemoveBackslash(""), "");
    // The search begins at position 2, so the match at 1 is skipped and the one at 4 is reported;
    // 0 means not found.
    EXPECT_EQ(StrPosFrom("ab", "abcab", 2), 4);
    EXPECT_EQ(StrPosFrom("x", "abc", 1), 0);
    EXPECT_TRUE(StrAtPos("abcd", 2, "bc"));
    EXPECT_FALSE(StrAtPos("abcd", 5, "d"));
    // A null prefix matches, but a null text does not have the prefix "a".
    EXPECT_TRUE(PCharHasPrefix("abc", nullptr));
    EXPECT_FALSE(PCharHasPrefix(nullptr, "a"));
    EXPECT_TRUE(PCharHasPrefix("abc", "ab"));
}

TEST(ZvStrings, HexNumbers)
{
    const struct {
        AnsiString text;
        // The sign may follow the dollar, and blanks around the number are ignored. Nine digits
        // overflow without an error: 0x100000000 loses its top bit and leaves 0.
        Integer value;
    } good[] = {{"$-1F", -31}, {"ff", 255}, {" +7fffffff ", 0x7FFFFFFF}, {"100000000", 0}, {"$Ab", 0xAB}};
    for (const auto& g : good) EXPECT_EQ(HexToInt(g.text), g.value) << g.text;
    ExpectRaises<EConvertError>([] { HexToInt("1G"); }, "''1G'' is not a valid integer value");
    ExpectRaises<EConvertError>([] { HexToInt("$"); }, "''$'' is not a valid integer value");
    // A sign without digits is no number, so the default is returned.
    EXPECT_EQ(HexToIntDef("-", 9), 9);
}

TEST(ZvStrings, KeyEncodingAndArmour)
{
    EXPECT_EQ(EncodeWithKey("", 48213), "");
    const AnsiString raw = "line\r\nnext \x01\xFF";
    const AnsiString encoded = EncodeWithKey(raw, 48213);
    EXPECT_EQ(encoded.size(), raw.size());
    EXPECT_NE(encoded, raw);
    EXPECT_EQ(DecodeWithKey(encoded, 48213), raw);
    // The length comes first, then each 6 bits become one character counted from '0'. The bytes 61
    // 62 63 split into 24, 22, 9 and 35, which gives H, F, 9 and S.
    EXPECT_EQ(ArmourText("abc"), "3:HF9S");
    EXPECT_EQ(ArmourText(""), "0:8200");
    for (const AnsiString& s : {AnsiString(""), AnsiString("a"), AnsiString(" ab "), raw}) {
        const AnsiString armoured = ArmourText(s);
        // Six bits reach at most 63, and '0' + 63 is 'o', so armoured text holds no blanks or line
        // breaks.
        for (char c : armoured.substr(armoured.find(':') + 1)) EXPECT_TRUE(c >= '0' && c <= 'o') << armoured;
        EXPECT_EQ(UnarmourText(armoured), s);
    }
}

TEST(ZvStrings, WideRoutines)
{
    EXPECT_EQ(WideTrim(u"\t a b \r\n"), u"a b");
    EXPECT_EQ(WideLastPos(u"ab", u"abxab"), 4);
    EXPECT_EQ(WideLastPos(u"", u"abxab"), 0);
    WideString w = u"abcdef", part;
    // Takes 3 characters from position 2 out of the string and hands them over in the last
    // argument.
    WideCut(w, 2, 3, part);
    EXPECT_EQ(part, u"bcd");
    EXPECT_EQ(w, u"aef");
    EXPECT_EQ(WideUpCaseChar(u'ä'), u'Ä');
    std::bitset<256> set;
    set.set('x');
    EXPECT_TRUE(CharInSet256(u'x', set));
    // The low byte of 0x178 is 0x78, the code of 'x', so a test that cut the character to one byte
    // would wrongly find it in the set.
    EXPECT_FALSE(CharInSet256(0x178, set));
    EXPECT_TRUE(IsWideAlpha(u'é'));
    EXPECT_TRUE(IsWideAlphaNumeric(u'5'));
    EXPECT_TRUE(IsWideUpper(u'É'));
    EXPECT_TRUE(IsWideLower(u'é'));
}

TEST(ZvProcs, Rectangles)
{
    TRect r;
    InflateRectTo(Rect(10, 10, 20, 20), 2, r);
    EXPECT_EQ(r, Rect(8, 8, 22, 22));
    EXPECT_EQ(AdjustRect(r, 1, 2, 3, 4), Rect(9, 10, 25, 26));
    // A 200 x 100 area has to shrink to a quarter to fit a width of 50, so it becomes 50 x 25 at
    // the target's top-left corner.
    FitRectInto(Rect(0, 0, 200, 100), Rect(5, 5, 55, 105), r);
    EXPECT_EQ(r, Rect(5, 5, 55, 30));
    EXPECT_TRUE(RectInRect(Rect(1, 1, 5, 5), Rect(0, 0, 10, 10)));
    // The right edges coincide at 10, which does not count as inside.
    EXPECT_FALSE(RectInRect(Rect(1, 1, 10, 5), Rect(0, 0, 10, 10)));
    CenterRect(30, 20, 4, r, 10);
    // A height of 4 centred in 10 leaves (10 - 4) / 2 = 3 above it.
    EXPECT_EQ(r, Rect(0, 3, 20, 7));
    r = Rect(0, 0, 10, 20);
    RotatedRectSize(r, 90);
    EXPECT_EQ(r, Rect(0, 0, 20, 10));
    EXPECT_EQ(MaxIntValue({3, 9, -1}), 9);
    EXPECT_EQ(MinFloatValue({3.5, -1.25}), -1.25);
    EXPECT_EQ(SwapLong(0x11223344), 0x44332211u);
    EXPECT_EQ(SignOf(-5), -1);
    EXPECT_EQ(PCharOrNil(""), nullptr);
}

TEST(ZvProcs, FoldersAndLinks)
{
    EXPECT_EQ(PathPrefixFolder(ppFixed, true), "");
    EXPECT_EQ(PathPrefixFolder(ppProgram, true), AppFolder());
    EXPECT_EQ(AppFolder().back(), '/');
    const AnsiString config = PathPrefixFolder(ppWindows, true);
    EXPECT_EQ(config.back(), '/');
    // The second argument decides whether the folder ends with a slash.
    EXPECT_EQ(PathPrefixFolder(ppSystem, false) + "/", config);
    EXPECT_EQ(WindowsDirectoryPath() + "/", config);
    EXPECT_FALSE(OpenURL(u"ftp.example.com", false));  // completed to ftp://, which is refused
    EXPECT_FALSE(OpenURL(u"file:///etc/passwd", false));
}

TEST(ZvProcs, RawMemoryView)
{
    TZvRawMemory view;
    EXPECT_EQ(view.GetLong(3), 0u);
    view.SetByte(0, 1);  // no memory: nothing happens
    Byte block[16] = {};
    view.Memory = block;
    // An element size below 1 is raised to 1.
    view.SetElementSize(0);
    EXPECT_EQ(view.ElementSize(), 1);
    view.SetElementSize(4);
    view.BaseOffset = 1;
    view.SetLong(1, 0xA1B2C3D4);
    // The base offset counts elements, not bytes, so the value lies at (1 + 1) * 4 = 8, with its
    // lowest byte first.
    EXPECT_EQ(block[8], 0xD4);
    EXPECT_EQ(view.GetWord(1), 0xC3D4);
}
