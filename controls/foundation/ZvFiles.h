#pragma once
// File support: a file stream on a wide file name, and byte-order marks of text.

#include "platform/rtl/Streams.h"

// Mode: 0xFFFF creates the file anew (no sharing); otherwise bits 0 to 1 give the access (0 read,
// 1 write, 2 both) and bits 4 to 7 the sharing (0, 1 and 3 exclusive, 2 others may read, 4 shared).
// Raises EFCreateError "Cannot create file %s" or EFOpenError "Cannot open file %s".
class TZvFileStream : public THandleStream {
public:
    static constexpr Word fmZvCreate = 0xFFFF;
    TZvFileStream(const WideString& FileName, Word Mode);
    ~TZvFileStream() override;
};

// Text-encoding marks.
enum TZvTextMark : Byte {
    tmNone,
    tmUTF32BE,  // 00 00 FE FF
    tmUTF32LE,  // FF FE 00 00
    tmUTF16BE,  // FE FF
    tmUTF16LE,  // FF FE
    tmUTF8,     // EF BB BF
    tmUTF7,     // 2B 2F 76
};

// The mark at the stream's position and its size. The stream stands after the mark, or where it started
// with KeepMark, without a mark, and always for the UTF-7 mark (whose bytes belong to the text).
Byte DetectTextMark(TStream* Stream, Integer& MarkSize, bool KeepMark);
// Writes the mark of kinds 1 to 5; others write nothing.
void WriteTextMark(TStream* Stream, Byte Kind);
