#pragma once
// A stream over bytes whose size reads less than it holds: a file that grew after its size was taken.

#include "platform/rtl/Streams.h"

class TGrowingStream : public TStringStream {
public:
    TGrowingStream(const AnsiString& Bytes, Int64 SizeTaken) : TStringStream(Bytes), sizeTaken_(SizeTaken) {}
    Int64 Size() override { return sizeTaken_; }

private:
    Int64 sizeTaken_;
};
