#include "platform/ui/models/RichTextModel.h"

#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

constexpr TColor Green = 0x008000;
constexpr TColor Black = 0x000000;
constexpr TColor Red = 0x0000FF;

// The monitor's way of adding coloured text: caret to the end, attributes, then the text.
void Append(TRichTextModel& rich, const AnsiString& text, TColor color)
{
    rich.SetSelStart(rich.TextLength());
    TTextAttributes attributes;
    attributes.Color = color;
    attributes.Size = 8;
    attributes.Name = "Arial";
    rich.SetSelAttributes(attributes);
    rich.SetSelText(text);
}

struct TRunView {
    AnsiString text;
    TColor color;
    bool operator==(const TRunView&) const = default;
};

std::vector<TRunView> Runs(const TRichTextModel& rich, Integer line)
{
    std::vector<TRunView> result;
    for (const TTextRun& run : rich.LineRuns(line)) {
        result.push_back({UTF8Encode(run.Text), rich.Attributes(run.Attributes).Color});
    }
    return result;
}

void PrintTo(const TRunView& run, std::ostream* os)
{
    *os << run.text << "/" << std::hex << run.color;
}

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
    EXPECT_EQ(Runs(rich, 3), (std::vector<TRunView>{{"Grbl 1.1h", Black}, {" ['$' for help]", Red}}));
    EXPECT_EQ(rich.Attributes(rich.LineRuns(3)[0].Attributes).Name, "Arial");
    EXPECT_EQ(rich.SelStart(), rich.TextLength());
}

TEST(RichTextModel, ManyAppendsGiveOneRunPerLineAndTrackPositions)
{
    TRichTextModel rich;
    for (int i = 0; i < 1000; ++i) Append(rich, "line " + std::to_string(i) + "\r\n", i % 2 ? Black : Green);
    EXPECT_EQ(rich.Lines()->Count(), 1000);
    EXPECT_EQ(rich.PhysicalLineCount(), 1001);
    for (Integer line : {0, 1, 500, 999}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Runs(rich, line),
                  (std::vector<TRunView>{{"line " + std::to_string(line), line % 2 ? Black : Green}}));
        EXPECT_EQ(rich.Lines()->Strings(line), "line " + std::to_string(line));
    }
    EXPECT_EQ(rich.LineStart(10), 10 * 7);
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
    rich.SetSelAttributes(bold, tamColor);
    EXPECT_EQ(Runs(rich, 0), (std::vector<TRunView>{{"G0 ", Black}, {"X1", Red}, {" Y2", Black}}));
    EXPECT_EQ(rich.Attributes(rich.LineRuns(0)[1].Attributes).Size, 8);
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
    rich.SetSelAttributes(green);
    rich.SetSelStart(1);  // moving forgets them
    EXPECT_EQ(rich.SelAttributes().Color, Red);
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
    rich.Lines()->Delete(0);
    EXPECT_EQ(rich.Text(), "Check Port ... \ntail");
    int changes = 0;
    rich.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    rich.Clear();
    EXPECT_EQ(rich.Lines()->Count(), 0);
    EXPECT_EQ(rich.TextLength(), 0);
    EXPECT_EQ(changes, 1);
}
