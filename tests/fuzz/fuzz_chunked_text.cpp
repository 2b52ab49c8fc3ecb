// The chunked text reader of string lists (drill and plotter files): a stream that hands out its bytes in
// reads of the sizes the input picks, so that pieces end anywhere (inside a CR LF too), gives the same lines
// as the whole text read at once.
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Each read gets at most the next of Steps (1 to 256 bytes), round and round.
class TDribbleStream : public TStringStream {
public:
    TDribbleStream(const AnsiString& Text, std::string_view Steps) : TStringStream(Text), steps_(Steps) {}
    Int64 Read(void* Buffer, Int64 Count) override
    {
        const Int64 step = steps_.empty() ? Count : 1 + static_cast<unsigned char>(steps_[next_++ % steps_.size()]);
        return TStringStream::Read(Buffer, std::min(Count, step));
    }

private:
    std::string_view steps_;
    size_t next_ = 0;
};

}  // namespace

// The first byte says how many of the next bytes are read sizes; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const size_t stepCount = std::min<size_t>(data[0] % 16, size - 1);
    const std::string_view steps(reinterpret_cast<const char*>(data) + 1, stepCount);
    const AnsiString text(reinterpret_cast<const char*>(data) + 1 + stepCount, size - 1 - stepCount);

    TStringList whole;
    whole.SetText(text);
    TDribbleStream stream(text, steps);
    TStringList read;
    read.Add("left over from before");
    read.LoadFromStream(&stream);
    if (!read.Equals(&whole)) std::abort();
    return 0;
}
