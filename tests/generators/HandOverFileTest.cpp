/*
 * Checks that a program written to a hand-over file comes back into the command grid, and that a
 * failure on either side leaves the earlier state alone. The fixture gives the grid, label and
 * start switch known old values, so each test can tell replaced from untouched. The loading tests
 * put a file in a private temporary folder, pass its name with the targets to the loader, then
 * read the controls and the recorded message boxes.
 */
#include "generators/HandOverFile.h"

#include "controls/extended/QxStringGrid.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

using TLines = std::vector<AnsiString>;

// The main window's parts as the console has them: a three-column grid holding a program with replies,
// the line-count label and a disabled start switch.
class HandOverFile : public UiTest {
protected:
    HandOverFile()
    {
        TForm* form = NewForm();
        grid = Child<TQxStringGrid>(form, 0, 0, 300, 150);
        // With no fixed rows or columns, row 0 is already a program line, which is why Rows()
        // starts counting there.
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->SetColCount(3);
        grid->SetRowCount(2);
        for (Integer r = 0; r < 2; ++r) {
            grid->SetCells(0, r, "old " + std::to_string(r));
            grid->SetCells(1, r, "ok");
            // Filling the reply column too lets a load that forgets to clear it show up in the row
            // comparison.
            grid->SetCells(2, r, "reply");
        }
        label = Child<TLabel>(form, 0, 160, 200, 16);
        label->SetCaption("Command       Lines = 2");
        start = Child<TLabel>(form, 0, 180, 50, 16);
        start->SetEnabled(false);
    }

    // Joins a row's three cells with bars, so "M3||" means a command with empty second and third
    // cells.
    TLines Rows() const
    {
        TLines rows;
        for (Integer r = 0; r < grid->RowCount(); ++r)
            rows.push_back(grid->Cells(0, r) + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r));
        return rows;
    }

    TTempFolder temp;
    TScriptedMessageBox boxes;
    TQxStringGrid* grid = nullptr;
    TLabel* label = nullptr;
    TLabel* start = nullptr;
    TCommandGridTargets targets() const { return {grid, label, start}; }
};

}  // namespace

TEST_F(HandOverFile, IsWrittenWithLineFeedsForThisUserOnly)
{
    const AnsiString name = temp.Path(ConverterHandOverName);
    WriteHandOverFile(name, {"G90", "G1 X1;comment", ""});
    // The empty last string still gets its own line feed, hence two at the end.
    EXPECT_EQ(TestFileBytes(name), "G90\nG1 X1;comment\n\n");
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Writing no lines over the existing file must empty it, not keep the earlier program.
    WriteHandOverFile(name, {});
    EXPECT_EQ(TestFileBytes(name), "");
}

// A folder in the file's place fails every write, even one made as root; the old file elsewhere stays.
TEST_F(HandOverFile, AFailedWriteRaisesAndKeepsTheOldFile)
{
    const AnsiString name = temp.Path(JobHandOverName);
    std::filesystem::create_directory(name);
    EXPECT_THROW(WriteHandOverFile(name, {"G90"}), Exception);
    EXPECT_TRUE(std::filesystem::is_directory(name));
}

TEST_F(HandOverFile, ReplacesTheGridRowsAndEnablesStart)
{
    const AnsiString name = temp.Path(ConverterHandOverName);
    // An unquoted semicolon moves the rest of the line to the second column; quotes keep "a;b"
    // together and are dropped. Four lines against two old rows also make the grid grow.
    WriteHandOverFile(name, {"M3", "G1 X1;comment", "\"a;b\"", "M30"});
    EXPECT_TRUE(LoadHandOverFile(name, targets()));
    EXPECT_EQ(Rows(), (TLines{"M3||", "G1 X1|comment|", "a;b||", "M30||"}));
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->ColWidths(0), 340);
    EXPECT_EQ(grid->ColWidths(1), 50);
    EXPECT_EQ(grid->ColWidths(2), 255);
    EXPECT_EQ(label->Caption(), "Command       Lines = 4");
    EXPECT_TRUE(start->Enabled());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(HandOverFile, AFailedReadShowsABoxAndLeavesGridLabelAndStart)
{
    const AnsiString missing = temp.Path(ConverterHandOverName);
    const AnsiString withNul = temp.Path(JobHandOverName);
    MakeTestFile(withNul, AnsiString("G90\n\0\n", 6));
    const AnsiString fifo = temp.Path("fifo.tmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const AnsiString& name : {missing, withNul, fifo}) {
        SCOPED_TRACE(name);
        const TLines before = Rows();
        EXPECT_FALSE(LoadHandOverFile(name, targets()));
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(label->Caption(), "Command       Lines = 2");
        EXPECT_FALSE(start->Enabled());
    }
    // Each box names the file and why it failed; a pipe is refused at once, without waiting for a writer.
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    // The boxes stand in the order of the loop's names: missing, withNul, fifo.
    EXPECT_EQ(boxes.Boxes()[0].Text,
              "Temp File Read error\r\n" + missing + "\r\nCannot open file \"" + missing + "\". No such file or directory");
    EXPECT_EQ(boxes.Boxes()[1].Text, "Temp File Read error\r\n" + withNul + "\r\nLine 2 holds a NUL byte");
    EXPECT_EQ(boxes.Boxes()[2].Text, "Temp File Read error\r\n" + fifo + "\r\nCannot open file \"" + fifo +
                                         "\". It is a pipe (FIFO), not a regular file");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "");
    EXPECT_TRUE(boxes.Boxes()[0].Flags & MB_ICONERROR);
}
