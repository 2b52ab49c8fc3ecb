/*
 * Checks a text model that keeps runs of equally formatted text per line and cuts the lines into
 * rows by measured width. Append adds text in a given colour and size, and Runs turns the stored
 * attribute indexes back into colours for comparison. TWrapFixture supplies the measuring callback
 * and counts its use, so the wrapping tests can check both where rows are cut and how little is
 * measured after a change. Positions count characters with each line break as one, whatever form
 * it had on input.
 */
#include "platform/ui/models/RichTextModel.h"

#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

// The lowest byte holds red, so 0x0000FF is red, not blue.
constexpr TColor Green = 0x008000;
constexpr TColor Black = 0x000000;
constexpr TColor Red = 0x0000FF;

// The monitor's way of adding coloured text: caret to the end, attributes, then the text.
void Append(TRichTextModel& rich, const AnsiString& text, TColor color, Integer size = 8)
{
    // The caret has to move first: moving it drops attributes set for the next insertion, and the
    // text would then take those of its surroundings.
    rich.SetSelStart(rich.TextLength());
    TTextAttributes attributes;
    attributes.Color = color;
    attributes.Size = size;
    attributes.Name = "Arial";
    rich.SetSelAttributes(attributes);
    rich.SetSelText(text);
}

// Leaves out the other attributes, so comparisons of runs look at text and colour alone.
struct TRunView {
    AnsiString text;
    TColor color;
    bool operator==(const TRunView&) const = default;
};

std::vector<TRunView> Runs(const TRichTextModel& rich, Integer line)
{
    std::vector<TRunView> result;
    // A run holds an index into the model's attributes, not the attributes themselves, hence the
    // lookup.
    for (const TTextRun& run : rich.LineRuns(line)) {
        result.push_back({UTF8Encode(run.Text), rich.Attributes(run.Attributes).Color});
    }
    return result;
}

// GoogleTest finds this by argument lookup and uses it to print runs when a comparison fails.
void PrintTo(const TRunView& run, std::ostream* os)
{
    *os << run.text << "/" << std::hex << run.color;
}

// Wraps at 10 pixels, a character of size 8 taking one pixel and of size 16 two; counts the measuring.
struct TWrapFixture {
    explicit TWrapFixture(Integer width = 10)
    {
        rich.SetWrapWidth(width);
        // The callback holds a pointer to this fixture, so the fixture has to stay where it was
        // constructed.
        rich.SetMeasure([this](std::u16string_view text, Integer attributes) {
            ++measured;
            measuredChars += static_cast<Int64>(text.size());
            // Five characters of size 16 make 10 pixels and so just fill a row of the default
            // width; size 24 takes three pixels each.
            return static_cast<Integer>(text.size()) * rich.Attributes(attributes).Size / 8;
        });
    }
    std::vector<AnsiString> Rows() const
    {
        std::vector<AnsiString> rows;
        for (Integer row = 0; row < rich.RowCount(); ++row) {
            AnsiString text;
            for (const TRunPiece& piece : rich.RowRuns(row)) text += UTF8Encode(WideString(piece.Text));
            // The row length must agree with the joined pieces in UTF-16 units, so the text is
            // decoded again before counting.
            EXPECT_EQ(UTF8Decode(text).size(), static_cast<size_t>(rich.RowLength(row))) << row;
            rows.push_back(text);
        }
        return rows;
    }
    TRichTextModel rich;
    int measured = 0;
    Int64 measuredChars = 0;
};

}  // namespace

TEST(RichTextModel, AppendedLinesKeepTheirColoursAndSameColouredPiecesJoin)
{
    TRichTextModel rich;
    Append(rich, "G92 X0 Y0 Z0\r\n", Green);
    Append(rich, "ok\r", Black);
    Append(rich, "\n", Black);
    Append(rich, "Grbl ", Black);
    Append(rich, "1.1h", Black);
    Append(rich, " ['$' for help]", Red);
    EXPECT_EQ(rich.Text(), "G92 X0 Y0 Z0\nok\n\nGrbl 1.1h ['$' for help]");
    EXPECT_EQ(rich.Lines()->Count(), 4);
    EXPECT_EQ(Runs(rich, 0), (std::vector<TRunView>{{"G92 X0 Y0 Z0", Green}}));
    EXPECT_EQ(Runs(rich, 2), std::vector<TRunView>{});
    // The two black pieces have equal attributes and become one run; the red one stays apart.
    EXPECT_EQ(Runs(rich, 3), (std::vector<TRunView>{{"Grbl 1.1h", Black}, {" ['$' for help]", Red}}));
    EXPECT_EQ(rich.Attributes(rich.LineRuns(3)[0].Attributes).Name, "Arial");
    EXPECT_EQ(rich.SelStart(), rich.TextLength());
}

TEST(RichTextModel, ManyAppendsGiveOneRunPerLineAndTrackPositions)
{
    TRichTextModel rich;
    for (int i = 0; i < 1000; ++i) Append(rich, "line " + std::to_string(i) + "\r\n", i % 2 ? Black : Green);
    EXPECT_EQ(rich.Lines()->Count(), 1000);
    // The physical count includes the empty line behind the last break, which Lines leaves out.
    EXPECT_EQ(rich.PhysicalLineCount(), 1001);
    for (Integer line : {0, 1, 500, 999}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Runs(rich, line),
                  (std::vector<TRunView>{{"line " + std::to_string(line), line % 2 ? Black : Green}}));
        EXPECT_EQ(rich.Lines()->Strings(line), "line " + std::to_string(line));
    }
    EXPECT_EQ(rich.LineStart(10), 10 * 7);
    // With its break a line takes 7 characters for numbers 0 to 9, 8 for 10 to 99 and 9 for 100 to
    // 999.
    EXPECT_EQ(rich.TextLength(), 10 * 7 + 90 * 8 + 900 * 9);
}

TEST(RichTextModel, ReplacingASelectionAcrossLinesKeepsTheRunsAroundIt)
{
    TRichTextModel rich;
    Append(rich, "abc\n", Green);
    Append(rich, "def\n", Red);
    Append(rich, "ghi", Black);
    rich.SetSelStart(2);
    rich.SetSelLength(7);  // "c\ndef\ng"
    EXPECT_EQ(rich.SelText(), "c\ndef\ng");
    EXPECT_EQ(rich.SelAttributes().Color, Green);
    // The new text takes the attributes of the first selected character, here the green c. So Y is
    // green although red and black text was replaced too.
    rich.SetSelText("X\nY");
    EXPECT_EQ(rich.Text(), "abX\nYhi");
    EXPECT_EQ(Runs(rich, 0), (std::vector<TRunView>{{"abX", Green}}));
    EXPECT_EQ(Runs(rich, 1), (std::vector<TRunView>{{"Y", Green}, {"hi", Black}}));
    EXPECT_EQ(rich.LineStart(1), 4);
    EXPECT_EQ(rich.SelStart(), 5);
}

TEST(RichTextModel, SelAttributesChangeOnlyTheSelectedPartAndOnlyTheMaskedAttributes)
{
    TRichTextModel rich;
    Append(rich, "G0 X1 Y2", Black);
    rich.SetSelStart(3);
    rich.SetSelLength(2);
    TTextAttributes bold;
    bold.Color = Red;
    bold.Size = 20;
    // The mask lets only the colour through, so the size of 20 is ignored and X1 stays at 8.
    rich.SetSelAttributes(bold, tamColor);
    EXPECT_EQ(Runs(rich, 0), (std::vector<TRunView>{{"G0 ", Black}, {"X1", Red}, {" Y2", Black}}));
    EXPECT_EQ(rich.Attributes(rich.LineRuns(0)[1].Attributes).Size, 8);
    // Without a mask all attributes are set. X1 is still selected and now matches its neighbours,
    // so the three runs join into one.
    rich.SetSelAttributes(rich.Attributes(rich.LineRuns(0)[0].Attributes));
    EXPECT_EQ(rich.LineRuns(0).size(), 1u);
}

TEST(RichTextModel, InsertionAttributesFollowTheCaretUntilSet)
{
    TRichTextModel rich;
    EXPECT_EQ(rich.SelAttributes(), rich.DefAttributes());
    Append(rich, "red\n", Red);
    rich.SetSelStart(rich.TextLength());
    EXPECT_EQ(rich.SelAttributes().Color, Red);  // the line break carries the text's attributes
    TTextAttributes green;
    green.Color = Green;
    // With nothing selected this applies only to text inserted next at this spot; no existing run
    // changes.
    rich.SetSelAttributes(green);
    rich.SetSelStart(1);  // moving forgets them
    EXPECT_EQ(rich.SelAttributes().Color, Red);
    // Setting the whole text drops earlier formatting and starts again from the default
    // attributes.
    rich.SetText("plain\r\ntext");
    EXPECT_EQ(rich.Lines()->Count(), 2);
    EXPECT_EQ(rich.Attributes(rich.LineRuns(1)[0].Attributes), rich.DefAttributes());
}

TEST(RichTextModel, LinesAddAndClear)
{
    TRichTextModel rich;
    rich.Lines()->Add("Check Port ... ");
    rich.Lines()->Add("Check Port ... ");
    EXPECT_EQ(rich.Text(), "Check Port ... \nCheck Port ... \n");
    EXPECT_EQ(rich.Lines()->Count(), 2);
    Append(rich, "tail", Green);
    // Takes the line out together with its break, so the green tail stays on a line of its own.
    rich.Lines()->Delete(0);
    EXPECT_EQ(rich.Text(), "Check Port ... \ntail");
    int changes = 0;
    rich.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    rich.Clear();
    EXPECT_EQ(rich.Lines()->Count(), 0);
    EXPECT_EQ(rich.TextLength(), 0);
    EXPECT_EQ(changes, 1);
}

TEST(RichTextModel, WordWrapCutsRowsByTheWidthOfEachRun)
{
    struct TPiece {
        AnsiString text;
        Integer size;
    };
    // Width is summed over runs. "ab " takes 3 pixels and "cdef" in size 16 takes 8, which is over
    // 10, so the word moves down whole. "cdefgh" needs 12 even alone and is cut after five
    // characters. The blank at a cut is not counted: "G1 X10 Y20" fills the 10 exactly and its
    // blank hangs over.
    const struct {
        std::vector<TPiece> pieces;
        std::vector<AnsiString> rows;
    } cases[] = {
        {{{"hello world again", 8}}, {"hello ", "world ", "again"}},
        {{{"abcdefghijklmnop", 8}}, {"abcdefghij", "klmnop"}},
        {{{"ab ", 8}, {"cdef", 16}}, {"ab ", "cdef"}},
        {{{"ab ", 8}, {"cdefgh", 16}}, {"ab ", "cdefg", "h"}},
        {{{"G1 X10", 8}, {" Y20 F800", 8}}, {"G1 X10 Y20 ", "F800"}},
        {{{"one\r\n\r\ntwo three four", 8}}, {"one", "", "two three ", "four"}},
        {{{"exactly 10\r\n", 8}}, {"exactly 10", ""}},
        {{{"hello world      ", 8}}, {"hello ", "world      "}},
    };
    for (const auto& c : cases) {
        TWrapFixture wrap;
        AnsiString all;
        for (const TPiece& piece : c.pieces) {
            Append(wrap.rich, piece.text, Black, piece.size);
            all += piece.text;
        }
        SCOPED_TRACE(all);
        EXPECT_EQ(wrap.Rows(), c.rows);
    }
    TWrapFixture wrap;
    Append(wrap.rich, "hello world again", Black);
    wrap.rich.SetWordWrap(false);
    EXPECT_EQ(wrap.Rows(), std::vector<AnsiString>{"hello world again"});
    wrap.rich.SetWordWrap(true);
    // Both setters must discard the rows found before. At 12 pixels "hello world" fits with its
    // 11, so the cut moves behind it.
    wrap.rich.SetWrapWidth(12);
    EXPECT_EQ(wrap.Rows(), (std::vector<AnsiString>{"hello world ", "again"}));
}

// A line far wider than a row, one word or many, costs measures of about a row's length per row, not of the
// rest of the line.
TEST(RichTextModel, LongLinesWrapAtTheCostOfTheirRows)
{
    constexpr Integer Length = 20000;
    const AnsiString oneWord(Length, 'x');
    AnsiString words;
    while (words.size() < static_cast<size_t>(Length)) words += "abcd ";
    const struct {
        AnsiString line;
        size_t rows;
        AnsiString firstRow;
    } cases[] = {
        {oneWord, Length / 10, "xxxxxxxxxx"},
        {words, Length / 10, "abcd abcd "},
        {"\xF0\x9F\x98\x80" + AnsiString(12, 'a'), 2, "\xF0\x9F\x98\x80" "aaaaaaaa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        TWrapFixture wrap;
        Append(wrap.rich, c.line, Black);
        const std::vector<AnsiString> rows = wrap.Rows();
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front(), c.firstRow);
        // Measuring the rest of the line for each of the 2000 rows would pass about 20 million
        // characters; the limit for 20000 is 800100. The added 100 gives the short emoji line some
        // room.
        EXPECT_LT(wrap.measuredChars, 40 * static_cast<Int64>(c.line.size()) + 100);
    }
}

TEST(RichTextModel, RowsMapPositionsAndEndStopsBeforeTheWrapBlank)
{
    TWrapFixture wrap;
    Append(wrap.rich, "hello world\nab", Black);  // rows "hello ", "world", "ab"
    // Position 6 is both the end of "hello " and the start of "world"; it belongs to the later
    // row. Position 11 is the end of the line and stays in row 1.
    const struct {
        Integer pos;
        Integer row;
    } positions[] = {{0, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {14, 2}};
    for (const auto& p : positions) EXPECT_EQ(wrap.rich.RowAt(p.pos), p.row) << p.pos;
    const struct {
        Integer row;
        Integer start;
        Integer end;
    } rows[] = {{0, 0, 5}, {1, 6, 11}, {2, 12, 14}};
    for (const auto& r : rows) {
        EXPECT_EQ(wrap.rich.RowStart(r.row), r.start) << r.row;
        EXPECT_EQ(wrap.rich.RowEnd(r.row), r.end) << r.row;
    }
    // Larger text in the first word makes it too wide for a row: its line wraps again.
    wrap.rich.SetSelStart(0);
    wrap.rich.SetSelLength(5);
    TTextAttributes big;
    big.Size = 24;
    wrap.rich.SetSelAttributes(big, tamSize);
    // At 3 pixels a character "hel" takes 9 and a fourth would make 12. "lo" and its small blank
    // take 7, and "world" no longer fits behind them.
    EXPECT_EQ(wrap.Rows(), (std::vector<AnsiString>{"hel", "lo ", "world", "ab"}));
}

TEST(RichTextModel, AppendingWrapsOnlyTheAppendedLines)
{
    TWrapFixture wrap;
    for (int i = 0; i < 200; ++i) {
        Append(wrap.rich, "G1 X" + std::to_string(i) + " Y20 F800\r\n", Green);
        // Asking for the count after each append also brings the wrapping up to date, so the
        // measures counted further down belong to the last append alone.
        ASSERT_EQ(wrap.rich.RowCount(), 2 * (i + 1) + 1);
    }
    // Lines 0 to 199 take rows 0 to 399, "ok" row 400, the empty last line row 401.
    const int before = wrap.measured;
    Append(wrap.rich, "ok\r\n", Black);
    EXPECT_EQ(wrap.rich.RowAt(wrap.rich.TextLength()), 401);
    EXPECT_EQ(wrap.rich.RowStart(400), wrap.rich.LineStart(200));
    // Wrapping all 400 earlier rows again would take far more than ten measures.
    EXPECT_LT(wrap.measured - before, 10);
    // A new width wraps the lines again, only as far as the rows are asked for.
    const int rewrapped = wrap.measured;
    wrap.rich.SetWrapWidth(20);
    // Setting the width measures nothing by itself; the work waits until a row is asked for.
    EXPECT_EQ(wrap.measured, rewrapped);
    // The longest line has 16 characters and fits into 20 pixels, so rows and lines now coincide:
    // 200 lines, "ok" and the empty last one make 202.
    EXPECT_EQ(wrap.rich.RowStart(1), wrap.rich.LineStart(1));
    EXPECT_LT(wrap.measured - rewrapped, 10);
    EXPECT_EQ(wrap.rich.RowCount(), 202);
}
