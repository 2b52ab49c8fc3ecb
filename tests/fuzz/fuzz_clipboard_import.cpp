// The clipboard import: any text either fills the command grid with one row per line (CR LF, lone CR or lone
// LF ending a line, no cell holding a line break) and one empty row after them, or is refused with a box and
// leaves the grid as it was.

#include "platform/rtl/StringList.h"
#include "tests/app/console/ConsoleFakes.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto Check = [](bool condition) {
        if (!condition) std::abort();
    };
    TFakeWindow window;
    TFakeBoard board;
    TGridModel grid;
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(3);
    grid.SetRowCount(2);
    grid.SetCells(0, 0, "G0 X1");
    TConsole console(window, board, grid, DecimalComma());
    window.clipboard.assign(reinterpret_cast<const char*>(data), size);
    console.LoadClipboard();

    if (!window.boxes.empty()) {
        Check(window.boxes.size() == 1 && grid.RowCount() == 2 && grid.Cells(0, 0) == "G0 X1");
        return 0;
    }
    TStringList lines;
    lines.SetText(window.clipboard);
    Check(grid.RowCount() == lines.Count() + 1);
    for (Integer i = 0; i < lines.Count(); ++i) {
        Check(grid.Cells(0, i) == lines[i]);
        Check(grid.Cells(0, i).find_first_of("\r\n") == AnsiString::npos);
    }
    Check(grid.Cells(0, lines.Count()).empty());
    return 0;
}
