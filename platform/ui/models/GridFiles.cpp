// The grid's text and byte file formats.

#include "platform/rtl/Streams.h"
#include "platform/ui/models/GridModel.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int64 BlockSize = 4096;
constexpr size_t FlushSize = 64 * 1024;

AnsiString ReadWholeFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    AnsiString data(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(data.data(), static_cast<Int64>(data.size()));
    return data;
}

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text; a final line break adds no empty line.
std::vector<std::string_view> SplitTextLines(std::string_view Text)
{
    Text = Text.substr(0, Text.find('\0'));
    std::vector<std::string_view> lines;
    size_t p = 0;
    while (p < Text.size()) {
        size_t q = p;
        while (q < Text.size() && Text[q] != '\r' && Text[q] != '\n') ++q;
        lines.push_back(Text.substr(p, q - p));
        if (q + 1 < Text.size() && Text[q] == '\r' && Text[q + 1] == '\n') ++q;
        p = q + 1;
    }
    return lines;
}

// The field after its opening quote, up to the first quote that is not doubled, doubled quotes made single;
// without a closing quote, the rest without its last character.
AnsiString Unquote(std::string_view Field, char QuoteChar)
{
    const std::string_view rest = Field.substr(1);
    AnsiString result;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != QuoteChar) {
            result += rest[i];
        } else if (i + 1 < rest.size() && rest[i + 1] == QuoteChar) {
            result += QuoteChar;
            ++i;
        } else {
            return result;
        }
    }
    return AnsiString(rest.substr(0, rest.empty() ? 0 : rest.size() - 1));
}

void AppendCsvCell(AnsiString& Line, std::string_view Cell, char Separator, char QuoteChar)
{
    if (Cell.find(Separator) == std::string_view::npos) {
        Line += Cell;
        return;
    }
    Line += QuoteChar;
    for (char c : Cell) {
        Line += c;
        if (c == QuoteChar) Line += c;
    }
    Line += QuoteChar;
}

// Progress values are the low 32 bits of stream sizes and positions.
Integer Low32(Int64 Value)
{
    return static_cast<Integer>(static_cast<uint32_t>(Value));
}

// Keeps a counter raised for the duration of a bulk operation, even when it fails.
struct TBulkScope {
    explicit TBulkScope(Integer& Counter) : counter(Counter) { ++counter; }
    ~TBulkScope() { --counter; }
    Integer& counter;
};

}  // namespace

std::vector<AnsiString> SplitDelimitedLine(std::string_view Line, char Separator, char QuoteChar, bool StripQuotes)
{
    std::vector<AnsiString> fields;
    AnsiString field;
    const auto finish = [&] {
        if (StripQuotes && !field.empty() && field[0] == QuoteChar) {
            fields.push_back(Unquote(field, QuoteChar));
        } else {
            fields.push_back(field);
        }
        field.clear();
    };
    bool inQuotes = false;
    unsigned quotes = 0;
    for (char c : Line) {
        if (c == QuoteChar) inQuotes = (++quotes % 2) == 1;
        if (inQuotes || c != Separator) {
            field += c;
        } else {
            finish();
        }
    }
    finish();
    return fields;
}

void TGridModel::LoadFromCSV(const AnsiString& FileName, char Separator, char QuoteChar, bool StripQuotes)
{
    const AnsiString data = ReadWholeFile(FileName);
    const std::vector<std::string_view> lines = SplitTextLines(data);
    const auto count = static_cast<Integer>(lines.size());
    {
        TBulkScope bulk(bulk_);
        Progress(OnLoadProgress, 0, count);
        SetRowCount(count);
        SetColCount(fixedCols_ + 1);
        for (Integer i = 0; i < count; ++i) {
            const std::vector<AnsiString> fields = SplitDelimitedLine(lines[i], Separator, QuoteChar, StripQuotes);
            Progress(OnLoadProgress, i, count);
            if (static_cast<Integer>(fields.size()) > colCount_) SetColCount(static_cast<Integer>(fields.size()));
            for (size_t j = 0; j < fields.size(); ++j) SetCellText(static_cast<Integer>(j), i, fields[j]);
        }
        Progress(OnLoadProgress, count, count);
    }
    Changed();
}

void TGridModel::SaveToCSV(const AnsiString& FileName, char Separator, char QuoteChar)
{
    Progress(OnSaveProgress, 0, rowCount_);
    AnsiString text;
    for (Integer r = 0; r < rowCount_; ++r) {
        Progress(OnSaveProgress, r, rowCount_);
        for (Integer c = 0; c < colCount_; ++c) {
            if (c > 0) text += Separator;
            AppendCsvCell(text, cells_.At(c, r).View(), Separator, QuoteChar);
        }
        text += "\r\n";
    }
    Progress(OnSaveProgress, rowCount_, rowCount_);
    TFileStream stream(FileName, fmCreate);
    stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
}

void TGridModel::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGridModel::LoadFromStream(TStream* Stream)
{
    const Int64 size = Stream->Size();
    {
        TBulkScope bulk(bulk_);
        Progress(OnLoadProgress, 0, Low32(size));
        Integer col = 0;
        Integer row = 1;
        AnsiString cell;
        const auto store = [&] {
            SetCellText(col - 1, row - 1, cell);
            cell.clear();
            if (cell.capacity() > BlockSize) cell.shrink_to_fit();
        };
        char block[BlockSize];
        while (Stream->Position() < size) {
            const Int64 n = Stream->Read(block, BlockSize);
            if (n <= 0) break;
            Progress(OnLoadProgress, Low32(Stream->Position()), Low32(size));
            for (Int64 i = 0; i < n; ++i) {
                const char b = block[i];
                if (b == '\0') {
                    ++col;
                    if (rowCount_ < row) SetRowCount(row);
                    if (colCount_ < col) SetColCount(col);
                    store();
                } else if (b == '\x01') {
                    ++col;
                    if (colCount_ < col) SetColCount(col);
                    store();
                    ++row;
                    if (rowCount_ < row) SetRowCount(row);
                    col = 0;
                } else {
                    cell += b;
                }
            }
        }
        SetRowCount(rowCount_ - 1);
        Progress(OnLoadProgress, Low32(size), Low32(size));
    }
    Changed();
}

void TGridModel::SaveToFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TGridModel::SaveToStream(TStream* Stream)
{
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
