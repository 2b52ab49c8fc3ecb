/*
 * Checks how the console moves programs between disk, clipboard and its three-column grid, and
 * what reaches the board when such a program runs. A test puts a path in window.dialogName, which
 * answers the file dialog, calls LoadFile or SaveFile, and compares column 0 (commands), column 2
 * (replies) and window.boxes. To run a loaded program it connects, takes away window.OnServe so
 * that replies stay with the board, starts the run, and then lets Serve deliver them. An empty
 * dialogName means that the dialog was cancelled.
 */
#include "app/console/ConsoleTexts.h"
#include "tests/app/console/ConsoleFixture.h"
#include "tests/support/TempFolder.h"

#include "platform/rtl/Files.h"
#include "platform/ui/models/GridModel.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace ct = consoletexts;

class ConsoleFiles : public ConsoleFixture {
protected:
    // Returns the full path, ready for dialogName. Binary mode keeps CR LF and NUL bytes as given,
    // and the temporary stream closes at the end of its statement, so the file is complete before
    // the console opens it.
    AnsiString Write(const AnsiString& Name, const AnsiString& Bytes)
    {
        const AnsiString path = folder.Path(Name);
        std::ofstream(path, std::ios::binary) << Bytes;
        return path;
    }
    // Gives the raw bytes, line ends included, so a comparison also checks CR LF. A file that
    // cannot be opened reads as an empty string.
    AnsiString Read(const AnsiString& Path)
    {
        std::ifstream in(Path, std::ios::binary);
        return AnsiString(std::istreambuf_iterator<char>(in), {});
    }

    TTempFolder folder;
};

TEST_F(ConsoleFiles, LineEndsAndCommentsLoadAsEqualRowsOneReplyEach)
{
    const std::vector<AnsiString> commands{"G1 X1", "\"a;b\"", "G0 X2"};
    for (const char* end : {"\n", "\r\n"}) {
        // One side is an AnsiString so that the text is compared and not two literal addresses.
        SCOPED_TRACE(end == AnsiString("\n") ? "LF" : "CR LF");
        // Three rows: a bare row with a comment, a quoted row that loads without its quotes, and a
        // last row whose line end must not add a fourth, empty one.
        window.dialogName = Write("p.nc", AnsiString("G1 X1;comment") + end + "\"a;b\"" + end + "G0 X2" + end);
        console.LoadFile();
        EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G1 X1;comment", "a;b", "G0 X2"}));
        EXPECT_EQ(Column(1), (std::vector<AnsiString>{"", "", ""}));
        EXPECT_EQ(window.lineCount, "Command       Lines = 3");
        EXPECT_EQ(grid.ColCount(), 3);

        Connect();
        window.OnServe = nullptr;
        console.StartClick(false);
        Serve();
        // A row is sent up to its semicolon even if the cell was quoted in the file, so "a;b" goes
        // out as "a". One empty line follows the last row.
        EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G1 X1", "a", "G0 X2", ""}));
        EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "ok", "ok"}));
        // ConnectClick closes an open link, and the console needs its replies served again while
        // it does so. The next pass can then connect afresh.
        window.OnServe = [this] { Serve(); };
        console.ConnectClick();
    }
}

// A G-code file keeps its comments through a run and a save; what the program saved reads back cell for cell.
TEST_F(ConsoleFiles, CommentsSurviveRunAndSave)
{
    struct Case {
        const char* Line;     // in the loaded file
        const char* Command;  // column 0
        const char* Sent;     // to the controller
        const char* Saved;    // the line of the saved file
    };
    // A sent line ends before the first semicolon outside parentheses, without the blanks before
    // it: "G1 X1 (a;b) Y2 ; c" goes out as "G1 X1 (a;b) Y2". A saved row is three cells joined by
    // semicolons, hence the closing ";;". A cell holding a semicolon or a quote is quoted and its
    // inner quotes are doubled. "G0 X2;;" already has the saved form and loads as the bare
    // command, while "G1 X1;a;b" stays whole as a comment.
    const Case cases[] = {
        {"S8000 M3 ; spindle on", "S8000 M3 ; spindle on", "S8000 M3", "\"S8000 M3 ; spindle on\";;"},
        {"G1 X1;", "G1 X1;", "G1 X1", "\"G1 X1;\";;"},
        {"; only a comment", "; only a comment", "", "\"; only a comment\";;"},
        {"G1 X1 (a;b) Y2 ; c", "G1 X1 (a;b) Y2 ; c", "G1 X1 (a;b) Y2", "\"G1 X1 (a;b) Y2 ; c\";;"},
        {"G1 X1;a;b", "G1 X1;a;b", "G1 X1", "\"G1 X1;a;b\";;"},
        {"G0 X2;;", "G0 X2", "G0 X2", "G0 X2;;"},
        {"(say \"hi\")", "(say \"hi\")", "(say \"hi\")", "\"(say \"\"hi\"\")\";;"},
        {"", "", "", ";;"},
    };
    AnsiString file;
    AnsiString saved;
    std::vector<AnsiString> commands;
    std::vector<AnsiString> sent;
    for (const Case& c : cases) {
        file += AnsiString(c.Line) + "\r\n";
        saved += AnsiString(c.Saved) + "\r\n";
        commands.emplace_back(c.Command);
        sent.emplace_back(c.Sent);
    }
    // The run sends one empty line after the last row. The last case is an empty row itself, so
    // the board sees two empty lines at the end.
    sent.emplace_back("");
    window.dialogName = Write("c.nc", file);
    console.LoadFile();
    EXPECT_EQ(Column(0), commands);

    Connect();
    window.OnServe = nullptr;
    console.StartClick(false);
    Serve();
    EXPECT_EQ(board.lines, sent);
    EXPECT_EQ(Column(0), commands);

    window.dialogName = folder.Path("out.qvx");
    console.SaveFile();
    EXPECT_EQ(Read(window.dialogName), saved);
    window.dialogName = folder.Path("out.qvx");
    console.LoadFile();
    EXPECT_EQ(Column(0), commands);
    // No part of a comment may have been split off into the second column.
    EXPECT_EQ(Column(1), std::vector<AnsiString>(commands.size()));
}

TEST_F(ConsoleFiles, SaveWritesCommandsOnlyAndQuotesTheSeparator)
{
    SetRows({"G1 X1", "a;b"});
    // Both other columns are filled, so the bare ";;" in the file shows that neither is saved, and
    // the empty column 2 afterwards shows that saving clears the replies.
    grid.SetCells(1, 0, "ok");
    grid.SetCells(2, 0, "ok\r");
    window.dialogName = folder.Path("out.qvx");
    console.SaveFile();
    EXPECT_EQ(Read(window.dialogName), "G1 X1;;\r\n\"a;b\";;\r\n");
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"", ""}));
}

// A folder this process cannot write in, even as root, and the system's reason.
std::pair<AnsiString, AnsiString> UnwritableFolder(const TTempFolder& Folder)
{
    // Permission bits do not hold root back, so root gets /sys, where the kernel refuses new
    // files. Other users get a folder of their own with mode 0500, which they can enter and list
    // but not write in.
    const AnsiString folder = geteuid() == 0 ? AnsiString("/sys") : Folder.Path("locked");
    if (geteuid() != 0) mkdir(folder.c_str(), 0500);
    const AnsiString probe = folder + "/probe";
    // The reason is taken from a real attempt, since it differs between the two folders. O_EXCL
    // makes the open fail on an existing file, so the unlink below can remove nothing but the
    // probe itself.
    const int handle = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // Copied at once, because a later call may overwrite errno.
    const int error = errno;
    if (handle >= 0) {
        close(handle);
        unlink(probe.c_str());
        return {folder, "writable"};
    }
    return {folder, strerror(error)};
}

// The box text that follows ct::FileError. The name comes twice, first on a line of its own and
// then inside the message, which ends with the reason.
AnsiString OpenRefusal(const AnsiString& Name, const AnsiString& Reason)
{
    return "\r\n" + Name + "\r\nCannot open file \"" + Name + "\". " + Reason;
}

// The counterpart of OpenRefusal for saving; it follows ct::SaveError.
AnsiString CreateRefusal(const AnsiString& Name, const AnsiString& Reason)
{
    return "\r\n" + Name + "\r\nCannot create file \"" + Name + "\". " + Reason;
}

// Runs each way a load, save or paste can end without success against the same two rows, which
// must stay as they are.
TEST_F(ConsoleFiles, CancelledOrFailedFileActionsKeepTheGrid)
{
    SetRows({"G1 X1", "G1 X2"});
    grid.SetCells(2, 0, "ok\r");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A load
    // that did not check the file type first would hang the test.
    const AnsiString fifo = folder.Path("fifo.nc");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const AnsiString sub = folder.Path("sub.nc");
    std::filesystem::create_directory(sub);
    const AnsiString longRow =
        Write("long.nc", "G1 X1\r\n" + AnsiString(size_t(TGridModel::MaxLineLength) + 1, 'X') + "\r\nG1 X3\r\n");
    const AnsiString huge = Write("huge.nc", "G1 X1\r\n");
    std::filesystem::resize_file(huge, TGridModel::MaxFileSize + 1);  // sparse: nothing is written
    const auto [locked, lockedReason] = UnwritableFolder(folder);
    const AnsiString lockedFile = locked + "/out.qvx";
    struct Case {
        const char* Name;
        AnsiString DialogName;
        std::function<void(TConsole&)> Act;
        // The text of the one box expected, or nullopt where the action must end without a box.
        std::optional<AnsiString> Box;
    };
    // The length is given because a plain literal would end at the NUL: two rows of 7 bytes, then
    // "G1", the NUL, " X3" and CR LF make 7 + 7 + 8 = 22.
    const AnsiString nulFile = Write("nul.nc", AnsiString("G1 X1\r\nG1 X2\r\nG1\0 X3\r\n", 22));
    // A grid's budget that 30 rows of three cells pass: the file is refused before its table is made.
    grid.SetMemoryBudget(1000);
    // The message asks for 1440 bytes, which is 48 for each of the 30 rows or 16 for each cell,
    // against a budget of 1000.
    AnsiString shortRows;
    for (int i = 0; i < 30; ++i) shortRows += "G0\r\n";
    const AnsiString manyRows = Write("many.nc", shortRows);
    const Case cases[] = {
        {"load cancelled", "", [](TConsole& c) { c.LoadFile(); }, std::nullopt},
        {"load refuses a NUL", nulFile, [](TConsole& c) { c.LoadFile(); },
         ct::FileError + ("\r\n" + nulFile + "\r\nLine 3 holds a NUL byte")},
        {"load fails", folder.Path("missing.nc"), [](TConsole& c) { c.LoadFile(); },
         ct::FileError + OpenRefusal(folder.Path("missing.nc"), "No such file or directory")},
        {"load refuses a FIFO at once", fifo, [](TConsole& c) { c.LoadFile(); },
         ct::FileError + OpenRefusal(fifo, "It is a pipe (FIFO), not a regular file")},
        {"load refuses a folder", sub, [](TConsole& c) { c.LoadFile(); },
         ct::FileError + OpenRefusal(sub, "Is a directory")},
        {"load refuses a row too long, counted from 1", longRow, [](TConsole& c) { c.LoadFile(); },
         ct::FileError + ("\r\n" + longRow + "\r\nLine 2 is longer than 65536 bytes")},
        {"load refuses a file too large before reading it", huge, [](TConsole& c) { c.LoadFile(); },
         ct::FileError + ("\r\n" + huge + "\r\nThe file holds 1073741825 bytes, more than a grid takes (1073741824 bytes)")},
        {"load refuses rows beyond the grid's memory budget", manyRows, [](TConsole& c) { c.LoadFile(); },
         ct::FileError + ("\r\n" + manyRows +
                          "\r\nThe file's 30 rows would take 1440 bytes of memory, more than a grid takes (1000 bytes)")},
        {"save cancelled", "", [](TConsole& c) { c.SaveFile(); }, std::nullopt},
        {"save fails", folder.Path("no/such/folder.qvx"), [](TConsole& c) { c.SaveFile(); },
         ct::SaveError + CreateRefusal(folder.Path("no/such/folder.qvx"), "No such file or directory")},
        {"save into a folder without permission", lockedFile, [](TConsole& c) { c.SaveFile(); },
         ct::SaveError + CreateRefusal(lockedFile, lockedReason)},
        {"save refuses a FIFO", fifo, [](TConsole& c) { c.SaveFile(); },
         ct::SaveError + CreateRefusal(fifo, "It is a pipe (FIFO), not a regular file")},
        {"empty clipboard", "", [](TConsole& c) { c.LoadClipboard(); }, ct::NoClipboardText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window.boxes.clear();
        // A marker that no real count can equal, so any rewrite of the line count by a failed
        // action shows.
        window.lineCount = "unchanged";
        window.dialogName = c.DialogName;
        c.Act(console);
        EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G1 X1", "G1 X2"}));
        if (c.Box) {
            ASSERT_EQ(window.boxes.size(), 1U);
            EXPECT_EQ(window.boxes[0].Text, *c.Box);
        } else {
            EXPECT_TRUE(window.boxes.empty());
        }
        EXPECT_EQ(window.lineCount, "unchanged");
    }
    // Only a save that failed after its name was confirmed cleared the responses.
    EXPECT_EQ(grid.Cells(2, 0), "");
    // A refused save must leave no file behind.
    EXPECT_FALSE(FileExists(lockedFile));
}

// A program saved with a UTF-8 byte-order mark loads without it and runs from its first row.
TEST_F(ConsoleFiles, AByteOrderMarkIsDroppedAndTheFirstRowRuns)
{
    // The escape \xBF ends at the G, which is no hex digit, so the text starts with the three
    // bytes of the mark and then "G1 X1".
    window.dialogName = Write("bom.nc", "\xEF\xBB\xBFG1 X1\r\nG0 X2\r\n");
    console.LoadFile();
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G1 X1", "G0 X2"}));

    Connect();
    window.OnServe = nullptr;
    console.StartClick(false);
    Serve();
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G1 X1", "G0 X2", ""}));
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "ok"}));
}

// A file whose size reads 0 but which holds data loads to its end.
TEST_F(ConsoleFiles, AProcFileLoadsWhole)
{
    // The kernel makes this text while it is read and reports a size of 0, so a loader that
    // trusted the size would see an empty file.
    window.dialogName = "/proc/self/status";
    console.LoadFile();
    EXPECT_TRUE(window.boxes.empty());
    ASSERT_GT(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(0, 0).substr(0, 5), "Name:");
    // The number of lines depends on the kernel, so it is taken from the grid and not written down
    // here.
    EXPECT_EQ(window.lineCount, "Command       Lines = " + std::to_string(grid.RowCount()));
}

TEST_F(ConsoleFiles, ClipboardLinesBecomeRowsPlusAnEmptyOne)
{
    // More rows than the paste brings, with a reply in the last one, so that leftovers would show
    // once the grid grows again.
    SetRows({"old", "old", "old", "old", "old", "old"});
    grid.SetCells(2, 5, "stale");
    // CR LF, a lone CR and a lone LF each end a row. Unlike in a file, the end of the last line
    // opens one more, empty row.
    window.clipboard = "G0 X1\r\nG0 X2\rG0 X3\n";
    console.LoadClipboard();
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G0 X1", "G0 X2", "G0 X3", ""}));
    EXPECT_EQ(window.lineCount, "Command       Lines = 4");
    // Nothing of the old grid comes back when rows are added.
    grid.SetRowCount(6);
    EXPECT_EQ(grid.Cells(2, 5), "");
    EXPECT_EQ(grid.Cells(0, 4), "");
}

// A comment the board would act on is left out when the row is sent; a bare real-time byte refuses the text.
TEST_F(ConsoleFiles, ClipboardLineWithABareRealTimeByteIsRefused)
{
    SetRows({"G1 X1"});
    // The "!" stands inside a comment and passes; the bare "~" in the second line refuses the
    // whole text, so the first line is not taken either.
    window.clipboard = "G0 X1 (Achtung!)\nG0 X2 ~\n";
    console.LoadClipboard();
    EXPECT_EQ(Column(0), std::vector<AnsiString>{"G1 X1"});
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, AnsiString(ct::Row) + "2" + ct::Unsendable + ct::ClipboardRefused);

    // Here the "?" follows a semicolon and is part of a comment. The grid keeps both comments, as
    // they are left out only on sending.
    window.clipboard = "G0 X1 (Achtung!)\nG0 X2 ; ?\n";
    console.LoadClipboard();
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G0 X1 (Achtung!)", "G0 X2 ; ?", ""}));
}

TEST_F(ConsoleFiles, GridButtons)
{
    SetRows({"A", "B"});
    // The new row goes below the given one: inserting at row 0 leaves "A" first.
    console.InsertRow(0);
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"A", "", "B"}));
    EXPECT_EQ(window.lineCount, "Command       Lines = 3");
    console.DeleteRow(0);
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"", "B"}));
    // A cleared grid keeps one empty row, and the count shows "#" in place of a number.
    console.ClearGrid();
    EXPECT_EQ(Column(0), std::vector<AnsiString>{""});
    EXPECT_EQ(window.lineCount, "Command       Lines = #");
}

}  // namespace
