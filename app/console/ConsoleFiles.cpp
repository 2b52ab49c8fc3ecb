// The command grid: command files, the clipboard import and the grid's editing buttons. None of them acts
// while a run streams the grid.

#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/WireText.h"

#include "platform/os/SystemInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LineSplit.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/models/GridModel.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace ct = consoletexts;

namespace {

// An empty grid of the command grid's shape, to be filled and then taken over in one step.
void Shape(TGridModel& Grid, Integer Rows)
{
    Grid.SetFixedRows(0);
    Grid.SetFixedCols(0);
    Grid.SetColCount(GridColumns);
    Grid.SetRowCount(Rows);
}

// Lines end at CR LF, a lone CR or a lone LF; a final line end adds no line.
std::vector<std::string_view> TextLines(std::string_view Text)
{
    std::vector<std::string_view> lines;
    ForEachTextLine(Text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

// A line that the program wrote holds one cell, or the command and two empty cells (a save empties the
// others); any other line, such as a G-code line with a ";" comment, is the command as it stands.
AnsiString CommandOfLine(const AnsiString& Line)
{
    const std::vector<AnsiString> fields = SplitDelimitedLine(Line, ';', '"', true);
    const bool written = fields.size() == 1 || (fields.size() == 3 && fields[1].empty() && fields[2].empty());
    return written ? fields[0] : Line;
}

// Each line of the file into column 0: a file holding a NUL is refused, so no line splits at that separator.
void ReadCommandFile(const AnsiString& FileName, TGridModel& Grid)
{
    Grid.LoadFromCSV(FileName, '\0', '"', false);
    Grid.SetColCount(GridColumns);
    for (Integer row = 0; row < Grid.RowCount(); ++row) {
        const AnsiString line = Grid.Cells(CommandColumn, row);
        // Only a changed cell is set: the loaded texts stay packed as the reader left them.
        if (AnsiString command = CommandOfLine(line); command != line) Grid.SetCells(CommandColumn, row, command);
    }
}

// The file-error box: the name of the file and why it failed.
AnsiString FileFailure(const char* Text, const AnsiString& FileName, const Exception& Failure)
{
    return Text + ("\r\n" + FileName + "\r\n" + Failure.Message());
}

}  // namespace

AnsiString TConsole::LineCountCaption() const
{
    return ct::LinesPrefix + std::to_string(grid_.RowCount());
}

void TConsole::LoadFile()
{
    if (FileRunActive()) return;
    AnsiString fileName;
    if (!host_.OpenFileDialog(fileName)) return;
    TGridModel fresh;
    Shape(fresh, 1);
    // What replaces the grid is held to the grid's budget, and to half of what the machine holds.
    const auto half = static_cast<Int64>(MemoryStatus().PhysTotal / 2);
    fresh.SetMemoryBudget(half > 0 ? std::min(grid_.MemoryBudget(), half) : grid_.MemoryBudget());
    try {
        const TBusyCursor busy;
        ReadInMemory([&] { ReadCommandFile(fileName, fresh); });
    } catch (const Exception& e) {
        host_.MessageBox(FileFailure(ct::FileError, fileName, e), "", TConsoleBox::Warning);
        return;
    }
    grid_.TakeCells(fresh);
    grid_.SetColCount(GridColumns);
    host_.ResetGridColumns();
    host_.SetLineCount(LineCountCaption());
    ShowState();
}

void TConsole::SaveFile()
{
    if (FileRunActive()) return;
    AnsiString fileName;
    if (!host_.SaveFileDialog(fileName)) return;
    ClearResponses();
    try {
        grid_.SaveToCSV(fileName, ';', '"');
    } catch (const Exception& e) {
        host_.MessageBox(FileFailure(ct::SaveError, fileName, e), ct::ErrorCaption, TConsoleBox::Information);
    }
}

// One row per line of the clipboard's text, and one empty row after them (sent as a lone CR at a run's end).
void TConsole::LoadClipboard()
{
    if (FileRunActive()) return;
    AnsiString text;
    if (!host_.ClipboardText(text) || text.empty()) {
        host_.MessageBox(ct::NoClipboardText, ct::ConnectionErrorCaption, TConsoleBox::Warning);
        return;
    }
    const std::vector<std::string_view> lines = TextLines(text);
    const auto count = static_cast<Integer>(lines.size());
    for (Integer i = 0; i < count; ++i) {
        if (WireText(lines[static_cast<size_t>(i)])) continue;
        host_.MessageBox(ct::Row + RowNumber(i) + ct::Unsendable + ct::ClipboardRefused, ct::ErrorCaption,
                         TConsoleBox::Warning);
        return;
    }
    TGridModel fresh;
    Shape(fresh, count + 1);
    for (Integer i = 0; i < count; ++i) fresh.SetCells(CommandColumn, i, lines[static_cast<size_t>(i)]);
    grid_.TakeCells(fresh);
    host_.ResetGridColumns();
    host_.SetLineCount(LineCountCaption());
}

void TConsole::ClearGrid()
{
    if (FileRunActive()) return;
    host_.ProcessMessages();
    TGridModel fresh;
    Shape(fresh, 1);
    grid_.TakeCells(fresh);
    host_.ResetGridColumns();
    host_.SetLineCount(AnsiString(ct::LinesPrefix) + "#");
}

void TConsole::ClearResponses()
{
    host_.ShowPleaseWait(true);
    host_.ProcessMessages();
    grid_.SetTopRow(1);
    for (Integer row = 0; row < grid_.RowCount(); ++row) {
        grid_.SetCells(SentColumn, row, "");
        grid_.SetCells(ResponseColumn, row, "");
    }
    grid_.SetTopRow(0);
    host_.ProcessMessages();
    host_.ShowPleaseWait(false);
}

void TConsole::InsertRow(Integer Current)
{
    if (FileRunActive()) return;
    grid_.InsertRow(Current + 1);
    host_.SetLineCount(LineCountCaption());
}

void TConsole::DeleteRow(Integer Current)
{
    if (FileRunActive()) return;
    grid_.RemoveRow(Current);
    host_.SetLineCount(LineCountCaption());
}
