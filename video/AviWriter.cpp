/*
 * Writes the headers first with a frame count of zero, then puts each frame at a position computed
 * from the number of frames before it. Finish appends the index and writes the headers again, now
 * with the real sizes. The offsets_ list is both the source of the index and the frame count. A
 * write error is remembered in failed_ and surfaces as false from AddFrame and as an exception
 * from Finish.
 */
#include "video/AviWriter.h"

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace {

// The sum is 212, which puts MoviStart at 224. WriteHeaders must produce exactly that many bytes,
// because AddFrame places the first frame there; a field added to the headers has to be counted
// here too.
constexpr Cardinal HeadersSize = 12 + 12 + 64 + 12 + 64 + 48;  // RIFF, hdrl with avih and strl
constexpr Cardinal MoviStart = HeadersSize + 12;                          // after "LIST" size "movi"

// Appends the low byte first, as AVI requires, whatever the byte order of the machine.
void Put32(std::vector<Byte>& out, Cardinal value)
{
    for (int i = 0; i < 4; ++i) out.push_back(Byte(value >> (8 * i)));
}
void Put16(std::vector<Byte>& out, Word value)
{
    out.push_back(Byte(value));
    out.push_back(Byte(value >> 8));
}
void PutTag(std::vector<Byte>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

// Rows are padded to four bytes: a width of 5 has 15 bytes of pixels and takes 16 in frameBytes_.
TAviWriter::TAviWriter(const AnsiString& FileName, Integer Width, Integer Height, Cardinal MicroSecPerFrame,
                       UInt64 PreallocateBytes)
    : fileName_(FileName), file_(std::fopen(FileName.c_str(), "w+b")), width_(Width), height_(Height),
      usPerFrame_(MicroSecPerFrame), frameBytes_(Cardinal((Width * 3 + 3) / 4 * 4 * Height))
{
    if (!file_) throw EFCreateError("Cannot create file \"" + FileName + "\"");
    // This can make the file longer than its contents, so the end of the file says nothing about
    // where data ends until Finish cuts it.
    if (PreallocateBytes) posix_fallocate(fileno(file_), 0, off_t(PreallocateBytes));
    WriteHeaders();
}

// Closes the file without finishing it: if Finish was not called, the headers still count zero
// frames and there is no index.
TAviWriter::~TAviWriter()
{
    if (file_) std::fclose(file_);
}

void TAviWriter::Write(const void* Data, size_t Size)
{
    if (std::fwrite(Data, 1, Size, file_) != Size) failed_ = true;
}

// The headers at the start of the file, with the sizes known so far.
void TAviWriter::WriteHeaders()
{
    const Cardinal frames = Frames();
    // Each frame has an 8-byte chunk header, and the 4 is the "movi" tag. Two frames of 100 bytes
    // give 4 + 2 * 108 = 220 here and 224 + 216 + 8 + 32 = 480 for the file.
    const Cardinal moviSize = 4 + frames * (8 + frameBytes_);
    const Cardinal fileSize = MoviStart + frames * (8 + frameBytes_) + 8 + frames * 16;
    std::vector<Byte> h;
    // A RIFF size leaves out its own tag and size field, hence the 8 taken off.
    PutTag(h, "RIFF"); Put32(h, fileSize - 8); PutTag(h, "AVI ");
    PutTag(h, "LIST"); Put32(h, 4 + 64 + 12 + 64 + 48); PutTag(h, "hdrl");
    PutTag(h, "avih"); Put32(h, 56);
    Put32(h, usPerFrame_); Put32(h, 0); Put32(h, 0); Put32(h, 0x10);  // rate, padding, flags: has index
    Put32(h, frames); Put32(h, 0); Put32(h, 1); Put32(h, frameBytes_);
    Put32(h, Cardinal(width_)); Put32(h, Cardinal(height_));
    for (int i = 0; i < 4; ++i) Put32(h, 0);
    PutTag(h, "LIST"); Put32(h, 4 + 64 + 48); PutTag(h, "strl");
    PutTag(h, "strh"); Put32(h, 56);
    PutTag(h, "vids"); PutTag(h, "DIB ");
    Put32(h, 0); Put32(h, 0); Put32(h, 0);           // flags, priority and language, initial frames
    // The frame rate is rate divided by scale: 40000 microseconds per frame give 25 frames per
    // second.
    Put32(h, usPerFrame_); Put32(h, 1000000);         // scale, rate
    Put32(h, 0); Put32(h, frames); Put32(h, frameBytes_); Put32(h, Cardinal(-1)); Put32(h, 0);
    Put16(h, 0); Put16(h, 0); Put16(h, Word(width_)); Put16(h, Word(height_));
    PutTag(h, "strf"); Put32(h, 40);
    Put32(h, 40); Put32(h, Cardinal(width_)); Put32(h, Cardinal(height_)); Put16(h, 1); Put16(h, 24);
    Put32(h, 0); Put32(h, frameBytes_); Put32(h, 0); Put32(h, 0); Put32(h, 0); Put32(h, 0);
    PutTag(h, "LIST"); Put32(h, moviSize); PutTag(h, "movi");
    std::fseek(file_, 0, SEEK_SET);
    Write(h.data(), h.size());
    std::fseek(file_, 0, SEEK_END);
}

bool TAviWriter::AddFrame(TBitmap& Frame)
{
    // A finished file takes no more frames, since the index now stands where the next one would
    // go.
    if (finished_ || Frame.Width() != width_ || Frame.Height() != height_ || Frame.PixelFormat() != pf24bit)
        return false;
    const long position = long(MoviStart) + long(Frames()) * long(8 + frameBytes_);
    std::fseek(file_, position, SEEK_SET);
    Write("00db", 4);
    Write(&frameBytes_, 4);
    const size_t row = size_t(width_ * 3 + 3) / 4 * 4;
    // Rows go out with their padding, so ScanLine must supply rows padded to four bytes. Bottom-up
    // order matches the positive height in the headers.
    for (Integer y = height_ - 1; y >= 0; --y) Write(Frame.ScanLine(y), row);  // bottom-up
    // Index offsets count from the "movi" tag, so the first frame has offset 4. The entry is added
    // even after a failed write; failed_ then makes Finish raise.
    offsets_.push_back(Cardinal(position - (MoviStart - 4)));
    return !failed_;
}

void TAviWriter::Finish()
{
    if (finished_) return;
    // Set before any writing, so a second call does nothing, even when the first one raised.
    finished_ = true;
    std::fseek(file_, long(MoviStart) + long(Frames()) * long(8 + frameBytes_), SEEK_SET);
    std::vector<Byte> index;
    PutTag(index, "idx1");
    Put32(index, Frames() * 16);
    for (Cardinal offset : offsets_) {
        PutTag(index, "00db");
        Put32(index, 0x10);  // key frame
        Put32(index, offset);
        Put32(index, frameBytes_);
    }
    Write(index.data(), index.size());
    // Taken before WriteHeaders, which moves the file position.
    const long end = std::ftell(file_);
    WriteHeaders();
    // The flush hands buffered bytes to the system before the file is cut, which removes what is
    // left of the reserved space.
    if (std::fflush(file_) != 0 || ftruncate(fileno(file_), end) != 0) failed_ = true;
    if (failed_) throw EWriteError("Error writing \"" + fileName_ + "\"");
}
