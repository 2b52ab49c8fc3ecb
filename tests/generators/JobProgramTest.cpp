/*
 * Checks the G-code text made from job rows, for a single job and for a whole list. Helpers build
 * rows with decimal commas and the lines expected from them, and Framed adds the start and end
 * lines that surround a program. A conversion yields either lines or a refusal text, so the tests
 * compare the lines where a job can be cut and look for row and column where it cannot.
 */
#include "generators/JobProgram.h"

#include "tests/generators/GeneratorsTest.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A row as the builder fills it: "-" in the fields the kind does not use; secure height "5,0", drill feed
// "100,0", work feed "300,0".
TJobRow Job(const char* kind, const std::map<TJobColumn, AnsiString>& cells)
{
    // The order matters: dashes first, then the common values, then the given cells, so a case can
    // override a default, such as a drill feed of "-".
    TJobRow row;
    row.fill("-");
    row[jcJob] = kind;
    row[jcZsh] = "5,0";
    row[jcFDrill] = "100,0";
    // Wrapping kind in AnsiString compares the text; two bare char pointers would compare
    // addresses.
    if (AnsiString(kind) != "Drill H") row[jcFWork] = "300,0";
    for (const auto& [column, text] : cells) row[column] = text;
    return row;
}

// A hole at 10, 20 where just depth and increment vary, so the cases differ in their depth steps
// alone.
TJobRow DrillAt10And20(const char* depth, const char* increment)
{
    return Job("Drill H", {{jcX1, "10,000"}, {jcY1, "20,000"}, {jcZd, depth}, {jcZinc, increment}});
}

// The tool diameter of 2 moves each side by its radius of 1: inside, X 0 to 20 becomes 1 to 19 and
// Y 0 to 10 becomes 1 to 9; outside gives -1 to 21 and -1 to 11. Increment 0 makes it a single
// pass.
TJobRow Rectangle(const char* position)
{
    return Job("Rec", {{jcX1, "0,000"}, {jcY1, "0,000"}, {jcX2, "20,000"}, {jcY2, "10,000"}, {jcZd, "3"},
                       {jcZinc, "0"}, {jcDia, "2"}, {jcPos, position}});
}

// Body is taken by value, so the frame goes into a copy and the caller's list stays bare.
TLines Framed(TLines Body)
{
    Body.insert(Body.begin(), {"G90", "M3"});
    Body.insert(Body.end(), {"M5", "M30"});
    return Body;
}

// One pass to depth 3: plunge at the drill feed, switch to the work feed, then visit the corners
// and end on the first one so the outline closes.
TLines RectangleLines(const char* x1, const char* y1, const char* x2, const char* y2)
{
    const auto p = [](const char* x, const char* y) { return AnsiString("X") + x + " Y" + y; };
    return {"G0 Z5.0",         "G0 " + p(x1, y1), "G0 Z0.8",         "F100.0",          "G1 Z-3",
            "F300.0",          "G1 " + p(x2, y1), "G1 " + p(x2, y2), "G1 " + p(x1, y2), "G1 " + p(x1, y1),
            "G0 Z5.0"};
}

}  // namespace

// A step never passes the depth: depth 3 with increment 2 cuts at 2 and then at 3, not 4.
// Increment 0, or one larger than the depth, gives a single cut. Between steps the tool lifts to
// Z1.0, and a line also travels back to its start before the next plunge.
TEST(JobProgram, EachKindCutsInDepthStepsThatStopAtTheDepth)
{
    // Drill and line moves keep the digits of the cell and change just the comma, so "0" stays X0
    // and "10,000" becomes X10.000. Depths go through single precision, which is why 0,3 prints as
    // 0.300000011920929. The inside circle has radius 5 - 1 = 4, so it runs from X6 to X14 and
    // back as two half circles.
    const struct {
        const char* name;
        TJobRow job;
        TLines expected;
    } cases[] = {
        {"drill, increment 1", DrillAt10And20("3", "1"),
         Framed({"G0 Z5.0", "G0 X10.000 Y20.000", "G0 Z0.8", "F100.0 G1 Z-1", "G0 Z1.0", "F100.0 G1 Z-2", "G0 Z1.0",
                 "F100.0 G1 Z-3", "G0 Z5.0"})},
        {"drill, increment 2", DrillAt10And20("3", "2"),
         Framed({"G0 Z5.0", "G0 X10.000 Y20.000", "G0 Z0.8", "F100.0 G1 Z-2", "G0 Z1.0", "F100.0 G1 Z-3", "G0 Z5.0"})},
        {"drill, increment 0", DrillAt10And20("3", "0"),
         Framed({"G0 Z5.0", "G0 X10.000 Y20.000", "G0 Z0.8", "F100.0 G1 Z-3", "G0 Z5.0"})},
        {"drill, increment 5", DrillAt10And20("3", "5"),
         Framed({"G0 Z5.0", "G0 X10.000 Y20.000", "G0 Z0.8", "F100.0 G1 Z-3", "G0 Z5.0"})},
        {"drill, single-precision depth", DrillAt10And20("0,3", "0"),
         Framed({"G0 Z5.0", "G0 X10.000 Y20.000", "G0 Z0.8", "F100.0 G1 Z-0.300000011920929", "G0 Z5.0"})},
        {"point and comma alike",
         Job("Drill H", {{jcX1, "2.5"}, {jcY1, "2,5"}, {jcZd, "2.5"}, {jcZinc, "2,5"}, {jcFDrill, "100.0"}}),
         Framed({"G0 Z5.0", "G0 X2.5 Y2.5", "G0 Z0.8", "F100.0 G1 Z-2.5", "G0 Z5.0"})},
        {"line", Job("Line", {{jcX1, "0"}, {jcY1, "0"}, {jcX2, "5,5"}, {jcY2, "0"}, {jcZd, "2"}, {jcZinc, "1"}}),
         Framed({"G0 Z5.0", "G0 X0 Y0", "G0 Z0.8", "F100.0", "G1 Z-1", "F300.0", "G1 X5.5 Y0", "G0 Z1.0", "G0 X0 Y0",
                 "F100.0", "G1 Z-2", "F300.0", "G1 X5.5 Y0", "G0 Z5.0"})},
        {"rectangle, middle", Rectangle("Middle"), Framed(RectangleLines("0.000", "0.000", "20.000", "10.000"))},
        {"rectangle, inside", Rectangle("Inside"), Framed(RectangleLines("1.000", "1.000", "19.000", "9.000"))},
        {"rectangle, outside", Rectangle("Outside"), Framed(RectangleLines("-1.000", "-1.000", "21.000", "11.000"))},
        {"circle, inside",
         Job("Circle", {{jcX1, "10"}, {jcY1, "10,000"}, {jcR, "5"}, {jcZd, "1"}, {jcZinc, "0"}, {jcDia, "2"},
                        {jcPos, "Inside"}}),
         Framed({"G0 Z5.0", "G0 X6.000 Y10.000", "G0 Z0.8", "F100.0", "G1 Z-1", "F300.0", "G2 X14.000 Y10.000 I4.000",
                 "G2 X6.000 Y10.000 I-4.000", "G0 Z5.0"})},
        {"line of holes", Job("LineOf H", {}), Framed({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TConversion result = SelectedJobProgram(c.job, 1);
        // Checked ahead of the lines so that an unexpected refusal shows its reason.
        EXPECT_EQ(result.Refusal, "");
        EXPECT_EQ(result.Lines, c.expected);
    }
}

TEST(JobProgram, ProcessingAllPutsOneFrameAroundEveryJob)
{
    // The line of holes sits between two cutting jobs to show that it adds nothing and does not
    // stop the job after it.
    const TConversion result = AllJobsProgram({DrillAt10And20("3", "0"), Job("LineOf H", {}), Rectangle("Inside")});
    TLines expected = {"G0 Z5.0", "G0 X10.000 Y20.000", "G0 Z0.8", "F100.0 G1 Z-3", "G0 Z5.0"};
    const TLines rectangle = RectangleLines("1.000", "1.000", "19.000", "9.000");
    expected.insert(expected.end(), rectangle.begin(), rectangle.end());
    // Each job keeps its own lift to Z5.0, so that line appears twice in a row where the two jobs
    // meet.
    EXPECT_EQ(result.Lines, Framed(expected));
}

// A job that would loop for ever, cut where it should not or send a cell that is no number is refused,
// naming row and column; processing all refuses the whole program.
TEST(JobProgram, RefusesJobsItCannotCutRightNamingRowAndColumn)
{
    // An increment of 0,0001 would need 30000 passes for depth 3. The inside circle would have
    // radius 1 - 1.5 = -0.5, and the inside rectangle is 1.5 wide for a tool of 2.
    const struct {
        TJobRow job;
        const char* named;
    } cases[] = {
        {DrillAt10And20("3", "-1"), "column \"Z inc\""},
        {DrillAt10And20("-3", "1"), "column \"Z d\""},
        {DrillAt10And20("3", "0,0001"), "column \"Z inc\""},
        {DrillAt10And20("3", "1e-30"), "column \"Z inc\""},
        {Job("Drill H", {{jcX1, "1"}, {jcY1, "1"}, {jcZd, "1"}, {jcZinc, "0"}, {jcFDrill, "-"}}), "column \"FDrill\""},
        {Job("Drill H", {{jcX1, ""}, {jcY1, "1"}, {jcZd, "1"}, {jcZinc, "0"}}), "column \"X1\""},
        {Job("Circle", {{jcX1, "1"}, {jcY1, "1"}, {jcR, "1"}, {jcZd, "1"}, {jcZinc, "0"}, {jcDia, "3"},
                        {jcPos, "Inside"}}),
         "column \"R\""},
        {Job("Rec", {{jcX1, "0"}, {jcY1, "0"}, {jcX2, "1,5"}, {jcY2, "10"}, {jcZd, "1"}, {jcZinc, "0"}, {jcDia, "2"},
                     {jcPos, "Inside"}}),
         "column \"Dia\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // The second argument is the row number the refusal has to name.
        const TConversion selected = SelectedJobProgram(c.job, 4);
        EXPECT_TRUE(selected.Lines.empty());
        EXPECT_NE(selected.Refusal.find(std::string("Row 4, ") + c.named), std::string::npos) << selected.Refusal;
        // The first job is fine and the second is not: the refusal must count rows from one, and
        // the good job's lines must not come out either.
        const TConversion all = AllJobsProgram({DrillAt10And20("3", "1"), c.job});
        EXPECT_TRUE(all.Lines.empty());
        EXPECT_NE(all.Refusal.find(std::string("Row 2, ") + c.named), std::string::npos) << all.Refusal;
    }
}
