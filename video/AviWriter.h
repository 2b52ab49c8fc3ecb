#pragma once
// An uncompressed AVI file of 24-bit frames with its index, written as frames come. The file is
// pre-allocated and cut to its length when finished.

#include "platform/rtl/Types.h"

#include <cstdio>
#include <vector>

class TBitmap;

class TAviWriter {
public:
    // Raises EFCreateError when the file cannot be made.
    TAviWriter(const AnsiString& FileName, Integer Width, Integer Height, Cardinal MicroSecPerFrame,
               UInt64 PreallocateBytes);
    ~TAviWriter();
    TAviWriter(const TAviWriter&) = delete;
    TAviWriter& operator=(const TAviWriter&) = delete;

    // Frames of another size are refused (false).
    bool AddFrame(TBitmap& Frame);
    Cardinal Frames() const { return Cardinal(offsets_.size()); }
    // Writes the index and the sizes; raises EWriteError when the file could not be written.
    void Finish();

private:
    void Write(const void* Data, size_t Size);
    void WriteHeaders();

    AnsiString fileName_;
    std::FILE* file_;
    Integer width_, height_;
    Cardinal usPerFrame_;
    Cardinal frameBytes_;
    std::vector<Cardinal> offsets_;
    bool failed_ = false;
    bool finished_ = false;
};
