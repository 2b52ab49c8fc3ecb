/*
 * Checks how a mask string becomes positions counted from 1, which characters a position takes,
 * and how whole texts are judged against the mask. The tests share nothing; an optional callback,
 * null in most checks, decides about custom characters.
 */
#include "controls/edits/ZvEditMask.h"
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

TEST(EditMask, PositionsSkipRequiredMarksAndTakeEscapesAsOne)
{
    // The ! takes no position but makes the 9 after it required. Five positions remain, so 6 lies
    // past the end and has kind 0.
    const TZvEditMask mask(u"!99/99");
    EXPECT_EQ(mask.Count(), 5);
    EXPECT_EQ(mask.EmptyText(u'_'), u"__/__");
    EXPECT_TRUE(mask.MaskElementKind(1).Required);
    EXPECT_FALSE(mask.MaskElementKind(2).Required);
    EXPECT_TRUE(mask.IsLiteral(3));
    EXPECT_EQ(mask.MaskElementKind(6).Kind, 0);

    // The last backslash has nothing to escape and stands for itself.
    const TZvEditMask escaped(u"\\a\\9a\\");
    EXPECT_EQ(escaped.EmptyText(u'_'), u"a9_\\");
    EXPECT_EQ(escaped.ClearedChar(3, u'_', true), u'a');
}

TEST(EditMask, EachElementAcceptsItsCharacters)
{
    struct Case {
        const char16_t* Mask;
        const char16_t* Accepted;
        const char16_t* Rejected;
    } cases[] = {
        {u"a", u"xä", u"X1 "},   {u"A", u"XÄ", u"x1"},    {u"b", u"xXß", u"1-"}, {u"c", u"x1", u"-_ "},
        {u"0", u"09", u"a-"},    {u"9", u"19", u"0a"},    {u"1", u"01", u"2"},   {u"8", u"0 9", u"a"},
        {u"#", u"0+-", u"a"},    {u"*", u"9+-", u"0"},    {u"v", u"+-", u"1"},   {u"\\(", u"(", u"9"},
        {u"/", u"/", u"1"},
    };
    for (const Case& c : cases) {
        const TZvEditMask mask(c.Mask);
        for (const WideChar* p = c.Accepted; *p; ++p) EXPECT_TRUE(mask.MaskCharAccepted(1, *p, nullptr)) << UTF8Encode(c.Mask);
        for (const WideChar* p = c.Rejected; *p; ++p) EXPECT_FALSE(mask.MaskCharAccepted(1, *p, nullptr)) << UTF8Encode(c.Mask);
    }
    const TZvEditMask custom(u"9r");
    EXPECT_FALSE(custom.MaskCharAccepted(2, u'x', nullptr));
    EXPECT_TRUE(custom.MaskCharAccepted(2, u'x', [](Integer Position, WideChar Ch) { return Position == 2 && Ch == u'x'; }));
}

TEST(EditMask, MatchingAndRequiredPositions)
{
    const TZvEditMask mask(u"!9!9/99");
    EXPECT_TRUE(mask.Matches(u"12/3_", u'_', nullptr));
    // A short text matches even though the required position 2 is missing.
    EXPECT_TRUE(mask.Matches(u"1", u'_', nullptr));
    EXPECT_FALSE(mask.Matches(u"12/345", u'_', nullptr));
    EXPECT_FALSE(mask.Matches(u"12-34", u'_', nullptr));
    EXPECT_FALSE(mask.Matches(u"02/34", u'_', nullptr));
    // The last argument lets the mask's own # stand where digits and signs are expected.
    EXPECT_TRUE(TZvEditMask(u"#").Matches(u"#", u'_', nullptr, true));

    // 0 means that nothing is missing; otherwise the result is the first required position that is
    // blank or past the end of the text.
    EXPECT_EQ(mask.FirstMissingRequired(u"12/__", nullptr), 0);
    EXPECT_EQ(mask.FirstMissingRequired(u"1_/__", nullptr), 2);
    EXPECT_EQ(mask.FirstMissingRequired(u"_", nullptr), 1);
    EXPECT_EQ(mask.FirstMissingRequired(u"1", nullptr), 2);
}
