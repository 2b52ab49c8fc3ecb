/*
 * Feeds the line splitter short texts and compares every line it hands back, together with the
 * break that ended it, against a table. The line count must agree with the number of callbacks,
 * and wide text must split by the same rules.
 */
#include "platform/rtl/LineSplit.h"

#include <string>
#include <vector>

TEST(LineSplit, CutsAtEachBreakKindAndReportsIt)
{
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;  // each line followed by its break in brackets
    };
    // A break ends a line and opens no new one, so "a\n" is one line. In "a\r\r\nb" the first CR
    // stands alone because no LF follows it, while the second pairs with the LF.
    const Case cases[] = {
        {"", {}},
        {"a", {"a[]"}},
        {"a\n", {"a[\n]"}},
        {"a\r\nb\rc\nd", {"a[\r\n]", "b[\r]", "c[\n]", "d[]"}},
        {"\n\r", {"[\n]", "[\r]"}},
        {"a\r\r\nb", {"a[\r]", "[\r\n]", "b[]"}},
        {"\r\n\r\n", {"[\r\n]", "[\r\n]"}},
        {"a\rb\r", {"a[\r]", "b[\r]"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        ForEachTextLineWithBreak(c.text, [&](std::string_view line, std::string_view lineBreak) {
            lines.push_back(std::string(line) + "[" + std::string(lineBreak) + "]");
        });
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(CountTextLines(c.text), c.lines.size()) << c.text;
    }
}

TEST(LineSplit, WideTextAndNullCharactersAreOrdinaryCharacters)
{
    std::vector<std::u16string> lines;
    // The length 6 keeps the null character inside the view; without it the view would end after
    // "x".
    ForEachTextLine(std::u16string_view(u"x\0y\r\nz", 6), [&](std::u16string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, (std::vector<std::u16string>{std::u16string(u"x\0y", 3), u"z"}));
}
