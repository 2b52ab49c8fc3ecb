/*
 * Opens files by wide name and recognises or writes the byte mark at the start of a text. The
 * stream class maps its own mode values to the platform's before opening; the mark functions work
 * on any stream and share one table.
 */
#include "controls/foundation/ZvFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <unistd.h>

#include <cstring>

namespace {

struct TMark {
    Byte Kind;
    Byte Size;
    Byte Bytes[4];
};

// Longer marks first, so FF FE 00 00 is UTF-32 and not UTF-16.
constexpr TMark Marks[] = {
    {tmUTF32BE, 4, {0x00, 0x00, 0xFE, 0xFF}}, {tmUTF32LE, 4, {0xFF, 0xFE, 0x00, 0x00}},
    {tmUTF8, 3, {0xEF, 0xBB, 0xBF}},          {tmUTF7, 3, {0x2B, 0x2F, 0x76}},
    {tmUTF16BE, 2, {0xFE, 0xFF}},             {tmUTF16LE, 2, {0xFF, 0xFE}},
};

Word PlatformMode(Word mode)
{
    if (mode == TZvFileStream::fmZvCreate) return fmCreate | fmShareExclusive;
    const Word share = (mode >> 4) & 0x0F;
    // Mode 0x42 keeps access 2 and maps share 4 to fmShareDenyNone. Share values other than 2 and
    // 4 lock the file exclusively.
    const Word lock = share == 2 ? fmShareDenyWrite : share == 4 ? fmShareDenyNone : fmShareExclusive;
    return static_cast<Word>((mode & 0x0003) | lock);
}

int OpenHandle(const WideString& fileName, Word mode)
{
    const AnsiString name = UTF8Encode(fileName);
    // Rethrown so that the message carries the file name.
    try {
        return OpenFileStreamHandle(name, PlatformMode(mode));
    } catch (const EFCreateError&) {
        throw EFCreateError("Cannot create file %s", {name});
    } catch (const EFOpenError&) {
        throw EFOpenError("Cannot open file %s", {name});
    }
}

}  // namespace

TZvFileStream::TZvFileStream(const WideString& FileName, Word Mode) : THandleStream(OpenHandle(FileName, Mode)) {}

TZvFileStream::~TZvFileStream()
{
    if (handle_ >= 0) close(handle_);
}

Byte DetectTextMark(TStream* Stream, Integer& MarkSize, bool KeepMark)
{
    MarkSize = 0;
    if (!Stream) return tmNone;
    const Int64 start = Stream->Position();
    Byte head[4] = {};
    const Int64 got = Stream->Read(head, 4);
    for (const TMark& mark : Marks) {
        // A stream of just FF FE is too short for the UTF-32 entry and so matches UTF-16.
        if (got < mark.Size || std::memcmp(head, mark.Bytes, mark.Size) != 0) continue;
        MarkSize = mark.Size;
        // A UTF-7 mark stays in the stream even without KeepMark, while MarkSize still reports 3.
        const bool keep = KeepMark || mark.Kind == tmUTF7;
        Stream->SetPosition(keep ? start : start + mark.Size);
        return mark.Kind;
    }
    Stream->SetPosition(start);
    return tmNone;
}

void WriteTextMark(TStream* Stream, Byte Kind)
{
    // UTF-7 and kinds not in the table, such as tmNone, write nothing.
    for (const TMark& mark : Marks)
        if (mark.Kind == Kind && Kind != tmUTF7) Stream->WriteBuffer(mark.Bytes, mark.Size);
}
