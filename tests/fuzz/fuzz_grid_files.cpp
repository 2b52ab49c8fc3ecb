// Command files and binary cell files, read and written on memory streams: any bytes read without a fault,
// and cells without line breaks or NULs written and read back unchanged in both formats.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/models/GridModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Shape(TGridModel& grid, Integer cols, Integer rows)
{
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
}

// Up to 4 x 4 cells cut from the bytes, without CR, LF, NUL and 0x01.
void FillFrom(TGridModel& grid, const AnsiString& bytes)
{
    const Integer cols = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 4;
    const Integer rows = bytes.size() < 2 ? 1 : 1 + static_cast<unsigned char>(bytes[1]) % 4;
    Shape(grid, cols, rows);
    size_t p = 2;
    for (Integer r = 0; r < rows; ++r) {
        for (Integer c = 0; c < cols && p < bytes.size(); ++c) {
            const size_t length = static_cast<unsigned char>(bytes[p++]) % 8;
            AnsiString cell = bytes.substr(std::min(p, bytes.size()), length);
            p += length;
            std::erase_if(cell, [](char b) { return b == '\r' || b == '\n' || b == '\0' || b == '\x01'; });
            grid.SetCells(c, r, cell);
        }
    }
}

bool SameCells(const TGridModel& a, const TGridModel& b)
{
    if (a.RowCount() != b.RowCount() || a.ColCount() != b.ColCount()) return false;
    for (Integer r = 0; r < a.RowCount(); ++r) {
        for (Integer c = 0; c < a.ColCount(); ++c) {
            if (a.Cells(c, r) != b.Cells(c, r)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString bytes(reinterpret_cast<const char*>(data), size);

    TGridModel text;
    try {
        TStringStream file(bytes);
        text.LoadFromCSV(&file, ';', '"', true);
    } catch (const EReadError&) {
        if (bytes.find('\0') == AnsiString::npos) std::abort();  // only a NUL is refused
    }
    TGridModel cells;
    TStringStream stream(bytes);
    cells.LoadFromStream(&stream);

    TGridModel grid;
    FillFrom(grid, bytes);
    TStringStream csv;
    grid.SaveToCSV(&csv, ';', '"');
    csv.SetPosition(0);
    TGridModel back;
    Shape(back, 1, 1);
    back.LoadFromCSV(&csv, ';', '"', true);
    if (!SameCells(grid, back)) std::abort();

    TStringStream binary;
    grid.SaveToStream(&binary);
    binary.SetPosition(0);
    TGridModel binaryBack;
    Shape(binaryBack, 1, 1);
    binaryBack.LoadFromStream(&binary);
    if (!SameCells(grid, binaryBack)) std::abort();
    return 0;
}
