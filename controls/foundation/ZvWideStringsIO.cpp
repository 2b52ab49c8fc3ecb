// Loading and saving wide string lists: text encodings, files and the form-description property.
#include "controls/foundation/ZvWideStrings.h"

#include "controls/foundation/ZvFiles.h"
#include "controls/foundation/ZvLineSplit.h"
#include "controls/foundation/ZvUnicode.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Value types of the binary property format.
constexpr Byte vaNull = 0, vaList = 1, vaString = 6, vaLString = 12, vaWString = 18, vaUTF8String = 20;

WideString SwapBytes(WideString s)
{
    for (WideChar& c : s) c = static_cast<WideChar>((c >> 8) | (c << 8));
    return s;
}

WideString ReadUtf16(const AnsiString& bytes, bool bigEndian)
{
    WideString text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    if (bigEndian) {
        text = SwapBytes(text);
        text = text.substr(0, text.find(u'\0'));
    }
    return text;
}

// Calls AddLine for each line of ZvSplitLines' rule (a line ends at its first CR or LF, CR LF is one break),
// finding the breaks with memchr; stops when AddLine returns false, and then returns false.
template <class AddLine>
bool ForEachByteLine(std::string_view text, AddLine&& addLine)
{
    const char* base = text.data();
    const size_t size = text.size();
    const auto find = [&](char c, size_t from, size_t to) {
        if (from == to) return to;  // also for an empty text, whose data may be null
        const void* at = std::memchr(base + from, c, to - from);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - base) : to;
    };
    size_t lf = find('\n', 0, size);  // the next line feed at or after pos, or size
    for (size_t pos = 0; pos < size;) {
        if (lf < pos) lf = find('\n', pos, size);
        const size_t end = find('\r', pos, lf);
        size_t next = end < size ? end + 1 : end;
        if (next < size && base[end] == '\r' && base[next] == '\n') ++next;
        if (!addLine(text.substr(pos, end - pos))) return false;
        pos = next;
    }
    return true;
}

constexpr size_t PieceSize = size_t(1) << 20;

bool IsContinuation(char c)
{
    return (static_cast<Byte>(c) & 0xC0) == 0x80;
}

// Room for the entries of UTF-8 text of Length bytes, judged by its first piece.
void ReserveEntries(TZvWideStrings& list, std::string_view firstLines, size_t pieceSize, Int64 length)
{
    const Int64 breaks = std::count(firstLines.begin(), firstLines.end(), '\n') + 1;
    Int64 entries = breaks;
    if (Int64(pieceSize) < length) entries = Int64(double(breaks) / double(pieceSize) * double(length) * 1.0625) + 16;
    list.SetCapacity(list.GetCount() + static_cast<Integer>(std::min<Int64>(
                                           {entries, length + 1, Int64(std::numeric_limits<Integer>::max())})));
}

// UTF-8 text read from the stream a piece at a time and added line by line (ZvSplitLines' rule, the lines
// ending at the first null character), so that the bytes are never all in memory at once. False, with some
// lines added, when the text is not strict UTF-8; the bytes after a null count for that too.
bool LoadUtf8Lines(TZvWideStrings& list, TStream* stream, Int64 length)
{
    std::vector<char> buffer;
    size_t kept = 0;         // bytes carried over from the last piece, at the buffer's start
    bool afterNull = false;  // past the lines: the bytes are only checked
    bool skipLF = false;     // the last piece ended with CR: an LF first in this one belongs to that break
    WideString line;
    for (Int64 left = length; left > 0;) {
        const size_t count = static_cast<size_t>(std::min<Int64>(left, PieceSize));
        if (buffer.size() < kept + count) buffer.resize(kept + count);
        if (stream->Read(buffer.data() + kept, Int64(count)) != Int64(count)) throw EReadError(rtlconsts::SReadError);
        const bool first = left == length;
        left -= Int64(count);
        std::string_view text(buffer.data(), kept + count);
        if (!afterNull) {
            if (skipLF && text.front() == '\n') text.remove_prefix(1);
            const size_t null = text.find('\0');
            std::string_view lines = text.substr(0, null);
            skipLF = false;
            if (null == std::string_view::npos && left > 0) {
                // Up to the last break; the line after it may go on in the next piece.
                const size_t lastBreak = lines.find_last_of("\r\n");
                lines = lines.substr(0, lastBreak == std::string_view::npos ? 0 : lastBreak + 1);
                skipLF = !lines.empty() && lines.size() == text.size() && lines.back() == '\r';
            }
            if (first) ReserveEntries(list, lines, text.size(), length);
            const bool utf8 = ForEachByteLine(lines, [&](std::string_view piece) {
                if (UTF8ToWide(piece, line, false, false) != cvOK) return false;
                list.Add(line);
                return true;
            });
            if (!utf8) return false;
            text.remove_prefix(lines.size());
            afterNull = null != std::string_view::npos;
        }
        if (afterNull) {
            // Checked up to the last sequence's start (the whole of it at the end); a sequence has 4 bytes at most.
            size_t cut = text.size();
            if (left > 0)
                while (cut > 0 && IsContinuation(text[--cut])) {
                }
            if (!IsStrictUTF8(text.substr(0, cut)) || text.size() - cut > 4) return false;
            text.remove_prefix(cut);
        }
        kept = text.size();
        std::memmove(buffer.data(), text.data(), kept);
    }
    return true;
}

uint32_t ReadLength(TStream* stream)
{
    Byte b[4];
    stream->ReadBuffer(b, 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t{b[3]} << 24);
}

AnsiString ReadBytes(TStream* stream, uint32_t count)
{
    if (Int64{count} > stream->Size() - stream->Position()) throw EReadError(SZvReadStringsError);
    AnsiString bytes(count, '\0');
    stream->ReadBuffer(bytes.data(), count);
    return bytes;
}

// The number (from 1) of the first entry that strict UTF-8 cannot encode; 0 for none.
Integer UnencodableLine(const TZvWideStrings& list)
{
    AnsiString bytes;
    for (Integer i = 0; i < list.GetCount(); ++i)
        if (WideToUTF8(list.Get(i), bytes, false, false) != cvOK) return i + 1;
    return 0;
}

const int definedStrings = [] {
    DefineFormProperty(ClassOf<TZvWideStrings>(), "Strings", [](TObject* instance, const TFormValue& value) {
        auto* list = static_cast<TZvWideStrings*>(instance);
        if (value.Kind == TFormValueKind::Binary) {
            TMemoryStream stream;
            stream.WriteBuffer(value.Data.data(), static_cast<Int64>(value.Data.size()));
            stream.SetPosition(0);
            list->ReadStringsProperty(&stream);
            return;
        }
        if (value.Kind != TFormValueKind::List) throw EReadError(SZvReadStringsError);
        list->BeginUpdate();
        list->Clear();
        for (const TFormValue& item : value.Items) {
            if (item.Kind != TFormValueKind::String) {
                list->EndUpdate();
                throw EReadError(SZvReadStringsError);
            }
            list->Add(UTF8Decode(item.Text));
        }
        list->EndUpdate();
    });
    return 0;
}();

}  // namespace

void TZvWideStrings::SaveToStream(TStream* Stream)
{
    saved_ = false;
    const WideString text = GetTextStr();
    AnsiString bytes;
    if (!Unicode) {
        bytes = WideToAnsi(text);
    } else if (Encoding == weUTF16BE || Encoding == weUTF16LE) {
        if (WriteMark) WriteTextMark(Stream, Encoding == weUTF16BE ? tmUTF16BE : tmUTF16LE);
        const WideString ordered = Encoding == weUTF16BE ? SwapBytes(text) : text;
        bytes.assign(reinterpret_cast<const char*>(ordered.data()), ordered.size() * 2);
    } else if (Encoding == weUTF8) {
        if (WideToUTF8(text, bytes, false, WriteMark) != cvOK)
            throw EConvertError(SZvUTF8EncodeError, {UnencodableLine(*this)});
    } else {
        WideToUTF7(text, false, WriteMark, bytes);
    }
    Stream->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    saved_ = true;
}

void TZvWideStrings::LoadFromStream(TStream* Stream)
{
    BeginUpdate();
    try {
        Clear();
        Int64 length = Stream->Size() - Stream->Position();
        if (length < 0) throw EReadError(SZvInvalidStringHeader);
        if (length > 0) {
            Integer markSize = 0;
            const Byte mark = DetectTextMark(Stream, markSize, false);
            if (mark != tmUTF7) length -= markSize;
            const bool utf8 = mark == tmUTF8 || (mark == tmNone && Encoding == weUTF8);
            bool loaded = false;
            if (Unicode && utf8) {
                const Int64 start = Stream->Position();
                loaded = LoadUtf8Lines(*this, Stream, length);
                if (!loaded) Stream->SetPosition(start);  // read again below, as ANSI
            }
            // Large files: few page faults for the buffer.
            std::vector<char, THugePageAllocator<char>> buffer(loaded ? 0 : static_cast<size_t>(length));
            if (!loaded && Stream->Read(buffer.data(), length) != length) throw EReadError(rtlconsts::SReadError);
            const std::string_view bytes(buffer.data(), buffer.size());
            WideString text;
            if (loaded || mark == tmUTF32BE || mark == tmUTF32LE) {
                // loaded above; nothing is loaded from UTF-32 text
            } else if (!Unicode || utf8) {
                SetTextStr(AnsiToWide(AnsiString(bytes)));
            } else if (mark == tmUTF16LE || mark == tmUTF16BE || (mark == tmNone && Encoding != weUTF7)) {
                const bool bigEndian = mark == tmUTF16BE || (mark == tmNone && Encoding == weUTF16BE);
                SetTextStr(ReadUtf16(AnsiString(bytes), bigEndian));
            } else {
                UTF7ToWide(AnsiString(bytes), true, text);
                SetTextStr(text);
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TZvWideStrings::LoadFromFile(const WideString& FileName)
{
    TZvFileStream stream(FileName, fmOpenRead | 0x0020);
    LoadFromStream(&stream);
}

void TZvWideStrings::SaveToFile(const WideString& FileName)
{
    const bool mark = WriteMark;
    WriteMark = true;
    TStringStream bytes;
    try {
        SaveToStream(&bytes);
    } catch (...) {
        WriteMark = mark;
        throw;
    }
    WriteMark = mark;
    WriteFileAtomically(UTF8Encode(FileName), bytes.DataString());
}

void TZvWideStrings::WriteStringsProperty(TStream* Stream) const
{
    Stream->WriteBuffer(&vaList, 1);
    for (Integer i = 0; i < GetCount(); ++i) {
        const WideString s = Get(i);
        const uint32_t n = static_cast<uint32_t>(s.size());
        const Byte header[5] = {vaWString, Byte(n), Byte(n >> 8), Byte(n >> 16), Byte(n >> 24)};
        Stream->WriteBuffer(header, 5);
        Stream->WriteBuffer(s.data(), static_cast<Int64>(s.size() * 2));
    }
    Stream->WriteBuffer(&vaNull, 1);
}

void TZvWideStrings::ReadStringsProperty(TStream* Stream)
{
    BeginUpdate();
    try {
        Clear();
        Byte type = 0;
        if (Stream->Read(&type, 1) != 1 || type != vaList) throw EReadError(SZvReadStringsError);
        for (;;) {
            if (Stream->Read(&type, 1) != 1) throw EReadError(SZvReadStringsError);
            if (type == vaNull) break;
            if (type == vaString) {
                Byte n = 0;
                Stream->ReadBuffer(&n, 1);
                Add(AnsiToWide(ReadBytes(Stream, n)));
            } else if (type == vaLString) {
                Add(AnsiToWide(ReadBytes(Stream, ReadLength(Stream))));
            } else if (type == vaWString) {
                const uint32_t n = ReadLength(Stream);
                if (n > UINT32_MAX / 2) throw EReadError(SZvReadStringsError);
                Add(ReadUtf16(ReadBytes(Stream, n * 2), false));
            } else if (type == vaUTF8String) {
                WideString s;
                if (UTF8ToWide(ReadBytes(Stream, ReadLength(Stream)), s, false, false) != cvOK)
                    throw EReadError(SZvReadStringsError);
                Add(s);
            } else {
                throw EReadError(SZvReadStringsError);
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}
