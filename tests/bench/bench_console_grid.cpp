// Fills the command grid as the console does: File > Load of a command file of 1,000,000 lines, and the
// clipboard import of 100,000 lines, each into a grid that already holds a program, and the clearing of the
// responses that every start does. Prints each time against
// its limit; exits non-zero on a miss.

#include "app/console/Console.h"
#include "controls/extended/QxStringGrid.h"
#include "platform/rtl/Files.h"
#include "tests/app/console/ConsoleFakes.h"
#include "tests/bench/Timed.h"

#include <string>

namespace {

constexpr Integer FileLines = 1000000;
constexpr Integer ClipboardLines = 100000;
constexpr double LimitSeconds = 0.5;

std::string Program(Integer Lines, const char* End)
{
    std::string text;
    text.reserve(static_cast<size_t>(Lines) * 28);
    for (Integer i = 0; i < Lines; ++i) {
        text += "G1 X" + std::to_string(i % 150) + ".125 Y-" + std::to_string(i / 7 % 40) + ".5 F900";
        text += End;
    }
    return text;
}

}  // namespace

int main()
{
    const AnsiString folder = GetTempFolder() + "zv-bench-console-grid-" + std::to_string(getpid()) + "/";
    ForceDirectories(folder);
    const AnsiString source = folder + "program.nc";
    WriteFileAtomically(source, Program(FileLines, "\r\n"));

    TQxStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(1);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    TFakeWindow window;
    TFakeBoard board;
    TConsole console(window, board, *grid.Model(), DecimalComma());

    bool ok = true;
    window.dialogName = source;
    ok &= Timed("Load of 1,000,000 lines", LimitSeconds, [&] { console.LoadFile(); });
    const bool loaded = grid.RowCount() == FileLines && grid.Cells(0, FileLines - 1).starts_with("G1 X");
    ok &= Timed("Clr Resp. of 1,000,000 rows", LimitSeconds, [&] { console.ClearResponses(); });
    window.clipboard = Program(ClipboardLines, "\n");
    ok &= Timed("clipboard import of 100,000 lines", LimitSeconds, [&] { console.LoadClipboard(); });
    const bool imported = grid.RowCount() == ClipboardLines + 1 && grid.Cells(0, ClipboardLines).empty();

    DeleteFile(source);
    RemoveDir(folder);
    if (!loaded || !imported) std::printf("the grid does not hold the program\n");
    return ok && loaded && imported ? 0 : 1;
}
