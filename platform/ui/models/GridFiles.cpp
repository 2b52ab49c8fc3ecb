// The grid's text and byte file formats.
//
// Loading is all or nothing: the whole file is read and split into new cells, with every progress event,
// before the first change to the grid; a read error, a lack of memory or a raising handler leaves the grid
// as it was. The text is read in pieces, twice, each time no further than the size checked at the start: once
// to count and check its lines and fields, once to fill a table of exactly that size, so that no copy of the
// whole file is held beside the cells and a grid past the memory budget is refused before it is made. Saving
// builds the whole file first and replaces the old one in one step.

#include "platform/rtl/Files.h"
#include "platform/rtl/LineSplit.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/models/GridModel.h"

#include <algorithm>
#include <functional>

namespace {

constexpr Int64 BlockSize = 4096;

// The longest text a cell holds inside itself; a longer one takes its bytes besides.
constexpr size_t InlineText = sizeof(TCellText) - 1;

// How far a reader reads from the stream's position: the size checked at the start, so that a file growing
// meanwhile adds nothing; a stream whose size reads 0 although it holds data (as files under /proc do) up to
// MaxFileSize. A stream larger than a grid takes is refused before anything is read.
Int64 ReadLimit(TStream* Stream)
{
    const Int64 size = Stream->Size() - Stream->Position();
    CheckReadSize(size, TGridModel::MaxFileSize, "a grid");
    return size > 0 ? size : TGridModel::MaxFileSize;
}

// Moves the stream past a UTF-8 byte-order mark at its position; returns the bytes it skipped.
Int64 SkipByteOrderMark(TStream* Stream, Int64 Limit)
{
    const Int64 start = Stream->Position();
    char head[3] = {};
    TBoundedRead reader(*Stream, Limit);
    if (reader.Read(head, 3) == 3 && std::string_view(head, 3) == Utf8ByteOrderMark) return 3;
    if (Stream->Seek(start, soBeginning) != start) throw EReadError(rtlconsts::SReadError);
    return 0;
}

// The field after its opening quote, up to the first quote that is not doubled, doubled quotes made single;
// without a closing quote, the rest without its last character. Scratch holds the text when it differs from
// a part of the field.
std::string_view Unquote(std::string_view Field, char QuoteChar, AnsiString& Scratch)
{
    const std::string_view rest = Field.substr(1);
    const size_t first = rest.find(QuoteChar);
    if (first == std::string_view::npos) return rest.substr(0, rest.empty() ? 0 : rest.size() - 1);
    if (first + 1 >= rest.size() || rest[first + 1] != QuoteChar) return rest.substr(0, first);
    Scratch.assign(rest.substr(0, first));
    for (size_t i = first; i < rest.size(); ++i) {
        if (rest[i] != QuoteChar) {
            Scratch += rest[i];
        } else if (i + 1 < rest.size() && rest[i + 1] == QuoteChar) {
            Scratch += QuoteChar;
            ++i;
        } else {
            return Scratch;
        }
    }
    return rest.substr(0, rest.size() - 1);
}

// Calls Visit(field) for each field of a line. A field runs to the next Separator outside quotes, so it is
// always a part of the line, quotes included; the quote count runs over the whole line.
template <class Visit>
void ForEachField(std::string_view Line, char Separator, char QuoteChar, bool StripQuotes, Visit VisitField)
{
    AnsiString scratch;
    const auto finish = [&](std::string_view field) {
        if (StripQuotes && !field.empty() && field[0] == QuoteChar) {
            VisitField(Unquote(field, QuoteChar, scratch));
        } else {
            VisitField(field);
        }
    };
    bool inQuotes = false;
    unsigned quotes = 0;
    size_t start = 0;
    for (size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        if (c == QuoteChar) inQuotes = (++quotes % 2) == 1;
        if (!inQuotes && c == Separator) {
            finish(Line.substr(start, i - start));
            start = i + 1;
        }
    }
    finish(Line.substr(start));
}

bool IsLineBreakOrNul(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

// A cell holding the separator or the quote is quoted, with its quotes doubled; line breaks and NULs, which
// would split the row or end the file, are written as blanks.
void AppendCsvCell(AnsiString& Line, std::string_view Cell, char Separator, char QuoteChar)
{
    // The file's first cell is quoted when it starts with a byte-order mark, which the reader would drop.
    const bool quoted = Cell.find(Separator) != std::string_view::npos || Cell.find(QuoteChar) != std::string_view::npos ||
                        (Line.empty() && Cell.starts_with(Utf8ByteOrderMark));
    if (quoted) Line += QuoteChar;
    for (char c : Cell) {
        Line += IsLineBreakOrNul(c) ? ' ' : c;
        if (quoted && c == QuoteChar) Line += c;
    }
    if (quoted) Line += QuoteChar;
}

// Progress values are the low 32 bits of stream sizes and positions.
Integer Low32(Int64 Value)
{
    return static_cast<Integer>(static_cast<uint32_t>(Value));
}

[[noreturn]] void RefuseLongLine(Int64 Line)
{
    throw EReadError("Line " + IntToStr(Line) + " is longer than " + IntToStr(TGridModel::MaxLineLength) + " bytes");
}

[[noreturn]] void RefuseChangedFile()
{
    throw EReadError("The file changed while it was read");
}

// What the counting pass finds: the lines, the most fields of a line, and the bytes of the fields too long to
// stay inside their cells.
struct TCsvCount {
    Int64 Lines = 0;
    Integer Fields = 0;
    Int64 OutsideBytes = 0;
};

// Counts Size bytes from the stream's position on. A NUL, which would have ended the text there, and a line too
// long for any command are refused (rather than loading half a program), naming the line from 1.
TCsvCount CountCsvLines(TStream* Stream, Int64 Size, char Separator, char QuoteChar)
{
    TCsvCount count;
    const auto maxLine = static_cast<size_t>(TGridModel::MaxLineLength);
    const auto countField = [&](std::string_view field) {
        if (field.size() > InlineText) count.OutsideBytes += static_cast<Int64>(field.size());
    };
    TBoundedRead reader(*Stream, Size);
    ForEachStreamPiece(
        reader, maxLine,
        [&](std::string_view piece) {
            const size_t nul = piece.find('\0');
            if (nul != std::string_view::npos)
                throw EReadError("Line %d holds a NUL byte",
                                 {static_cast<Integer>(count.Lines + Int64(CountTextLines(piece.substr(0, nul + 1))))});
            ForEachTextLine(piece, [&](std::string_view line) {
                if (line.size() > maxLine) RefuseLongLine(count.Lines + 1);
                ++count.Lines;
                Integer fields = 0;
                if (line.find(Separator) == std::string_view::npos) {
                    fields = 1;
                    countField(line);
                } else {
                    ForEachField(line, Separator, QuoteChar, false, [&](std::string_view field) {
                        ++fields;
                        countField(field);
                    });
                }
                count.Fields = std::max(count.Fields, fields);
            });
        },
        [&] { RefuseLongLine(count.Lines + 1); });
    return count;
}

// Refuses a file whose table of Cols columns would take more than Budget bytes, before it is made.
void CheckGridMemory(const TCsvCount& Count, Integer Cols, Int64 Budget)
{
    const Int64 bytes = Count.Lines * Cols * Int64(sizeof(TCellText)) + Count.OutsideBytes;
    if (bytes > Budget)
        throw EReadError("The file's " + IntToStr(Count.Lines) + " rows would take " + IntToStr(bytes) +
                         " bytes of memory, more than a grid takes (" + IntToStr(Budget) + " bytes)");
}

// Reads and splits the file into Cells, one row per line, with the progress events, and returns the line
// count; FieldCounts (when given) gets each line's field count, Widest the largest (at least MinCols). Cells
// is made once, as wide as the widest line, at least MinCols and GuessCols. A UTF-8 byte-order mark before
// the first line is dropped.
Integer ReadCsvCells(TStream* Stream, char Separator, char QuoteChar, bool StripQuotes, Integer MinCols,
                     Integer GuessCols, Int64 Budget, const std::function<void(Integer, Integer)>& Progress,
                     TCellStore<TCellText>& Cells, std::vector<Integer>* FieldCounts, Integer& Widest)
{
    Int64 size = ReadLimit(Stream);
    size -= SkipByteOrderMark(Stream, size);
    const Int64 start = Stream->Position();
    const TCsvCount counted = CountCsvLines(Stream, size, Separator, QuoteChar);
    const Integer cols = std::max({MinCols, GuessCols, counted.Fields});
    CheckGridMemory(counted, cols, Budget);
    if (Stream->Seek(start, soBeginning) != start) throw EReadError(rtlconsts::SReadError);
    // A file within MaxFileSize has fewer lines than Integer counts.
    const auto count = static_cast<Integer>(counted.Lines);
    Cells.Extend(cols, count);
    if (FieldCounts) FieldCounts->assign(static_cast<size_t>(count), 0);
    Widest = MinCols;
    Progress(0, count);
    TCellArena arena;
    Integer i = 0;
    const auto readLine = [&](std::string_view line) {
        if (i >= count) RefuseChangedFile();
        Integer j = 0;
        ForEachField(line, Separator, QuoteChar, StripQuotes, [&](std::string_view field) {
            if (j >= cols) RefuseChangedFile();
            Cells.At(j++, i).Assign(field, arena);
        });
        if (FieldCounts) (*FieldCounts)[static_cast<size_t>(i)] = j;
        Widest = std::max(Widest, j);
        Progress(i, count);
        ++i;
    };
    TBoundedRead reader(*Stream, size);
    ForEachStreamPiece(reader, [&](std::string_view piece) { ForEachTextLine(piece, readLine); });
    Progress(i, i);
    return i;
}

}  // namespace

std::vector<AnsiString> SplitDelimitedLine(std::string_view Line, char Separator, char QuoteChar, bool StripQuotes)
{
    std::vector<AnsiString> fields;
    ForEachField(Line, Separator, QuoteChar, StripQuotes, [&](std::string_view field) { fields.emplace_back(field); });
    return fields;
}

void TGridModel::LoadFromCSV(const AnsiString& FileName, char Separator, char QuoteChar, bool StripQuotes)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromCSV(&stream, Separator, QuoteChar, StripQuotes);
}

void TGridModel::LoadFromCSV(TStream* Stream, char Separator, char QuoteChar, bool StripQuotes)
{
    ReadInMemory([&] { ReadCSV(Stream, Separator, QuoteChar, StripQuotes); });
}

void TGridModel::ReadCSV(TStream* Stream, char Separator, char QuoteChar, bool StripQuotes)
{
    TCellStore<TCellText> fresh;
    // The lines' field counts are kept only where old text may stay beyond them.
    const bool keepOld = !StoredColsEmpty(0);
    std::vector<Integer> fieldCounts;
    Integer widest = 0;
    const Integer count = ReadCsvCells(
        Stream, Separator, QuoteChar, StripQuotes, fixedCols_ + 1, colCount_, memoryBudget_,
        [this](Integer progression, Integer total) { Progress(OnLoadProgress, progression, total); }, fresh,
        keepOld ? &fieldCounts : nullptr, widest);
    const Integer rows = std::max(count, 1);

    // Cells beyond a line's fields keep their text: they move over into the new table, which then replaces
    // the old one.
    fresh.Extend(std::max(widest, cells_.Cols()), std::max(rows, cells_.Rows()));
    if (objects_.Cols() > 0) objects_.Extend(widest, rows);
    for (Integer r = 0; keepOld && r < cells_.Rows(); ++r) {
        const Integer from = r < count ? fieldCounts[static_cast<size_t>(r)] : 0;
        for (Integer c = from; c < cells_.Cols(); ++c) {
            if (!cells_.At(c, r).Empty()) fresh.At(c, r) = std::move(cells_.At(c, r));
        }
    }
    cells_ = std::move(fresh);
    SetCounts(widest, rows);
    Changed();
}

void TGridModel::SaveToCSV(const AnsiString& FileName, char Separator, char QuoteChar)
{
    WriteFileAtomically(FileName, CsvText(Separator, QuoteChar));
}

void TGridModel::SaveToCSV(TStream* Stream, char Separator, char QuoteChar)
{
    const AnsiString text = CsvText(Separator, QuoteChar);
    Stream->WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

AnsiString TGridModel::CsvText(char Separator, char QuoteChar)
{
    Progress(OnSaveProgress, 0, rowCount_);
    // Room for the whole text at once, quotes aside: a growing string would hold two copies at a time.
    size_t size = 0;
    for (Integer r = 0; r < rowCount_; ++r) {
        for (Integer c = 0; c < colCount_; ++c) size += cells_.At(c, r).View().size() + 1;
        size += 2;
    }
    AnsiString text;
    text.reserve(size + size / 64);
    for (Integer r = 0; r < rowCount_; ++r) {
        Progress(OnSaveProgress, r, rowCount_);
        for (Integer c = 0; c < colCount_; ++c) {
            if (c > 0) text += Separator;
            AppendCsvCell(text, cells_.At(c, r).View(), Separator, QuoteChar);
        }
        text += "\r\n";
    }
    Progress(OnSaveProgress, rowCount_, rowCount_);
    return text;
}

void TGridModel::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

// The cells of the complete records (each ends with 0x01; 0x00 ends the other cells of a record) go into a
// new table, which then replaces the old one whole: no cell keeps text from before.
void TGridModel::LoadFromStream(TStream* Stream)
{
    ReadInMemory([&] { ReadCells(Stream); });
}

void TGridModel::ReadCells(TStream* Stream)
{
    TBoundedRead reader(*Stream, ReadLimit(Stream));
    const Int64 size = Stream->Size();
    Progress(OnLoadProgress, 0, Low32(size));
    TCellStore<TCellText> fresh;
    Integer widest = colCount_;
    Integer records = 0;
    Integer col = 0;
    AnsiString cell;
    std::vector<std::pair<Integer, AnsiString>> pending;  // the cells of the record being read
    // The table is dense: a few bytes of separators could otherwise ask for rows x columns beyond memory.
    const auto checkSize = [](Int64 cols, Int64 rows) {
        if (cols * rows > MaxFileCells) throw EReadError("The file holds more than %d cells", {Integer(MaxFileCells)});
    };
    const auto endCell = [&] {
        checkSize(col + 1, 1);
        pending.emplace_back(col++, std::move(cell));
        cell.clear();
        if (cell.capacity() > BlockSize) cell.shrink_to_fit();
    };
    const auto endRecord = [&] {
        widest = std::max(widest, col);
        checkSize(widest, records + 1);
        fresh.Extend(widest, records + 1);
        for (auto& [c, text] : pending) fresh.At(c, records).Assign(text);
        pending.clear();
        ++records;
        col = 0;
    };
    char block[BlockSize];
    for (Int64 n; (n = reader.Read(block, BlockSize)) > 0;) {
        const Int64 position = Stream->Position();
        Progress(OnLoadProgress, Low32(position), Low32(std::max(size, position)));
        for (Int64 k = 0; k < n; ++k) {
            const char b = block[k];
            if (b == '\0') {
                endCell();
            } else if (b == '\x01') {
                endCell();
                endRecord();
            } else {
                cell += b;
            }
        }
    }
    const Int64 end = std::max(size, Stream->Position());
    Progress(OnLoadProgress, Low32(end), Low32(end));

    const Integer rows = std::max(records, fixedRows_ + 1);
    fresh.Extend(widest, rows);
    if (objects_.Cols() > 0) objects_.Extend(widest, rows);
    cells_ = std::move(fresh);
    SetCounts(widest, rows);
    Changed();
}

void TGridModel::SaveToFile(const AnsiString& FileName)
{
    TStringStream stream;
    SaveToStream(&stream);
    WriteFileAtomically(FileName, stream.DataString());
}

void TGridModel::SaveToStream(TStream* Stream)
{
    constexpr size_t FlushSize = 64 * 1024;
    const auto total = static_cast<Integer>(static_cast<Int64>(rowCount_) * colCount_);
    Progress(OnSaveProgress, 0, total);
    AnsiString buffer;
    const auto flush = [&] {
        Stream->WriteBuffer(buffer.data(), static_cast<Int64>(buffer.size()));
        buffer.clear();
    };
    for (Integer r = 0; r < rowCount_; ++r) {
        for (Integer c = 0; c < colCount_; ++c) {
            Progress(OnSaveProgress, colCount_ * r + c, total);
            const size_t start = buffer.size();
            buffer += cells_.At(c, r).View();
            std::replace_if(
                buffer.begin() + static_cast<ptrdiff_t>(start), buffer.end(),
                [](char b) { return b == '\0' || b == '\x01'; }, ' ');
            if (c < colCount_ - 1) buffer += '\0';
        }
        buffer += '\x01';
        if (buffer.size() >= FlushSize) flush();
    }
    flush();
    Progress(OnSaveProgress, total, total);
}
