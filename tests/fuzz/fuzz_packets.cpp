// Packet framing of received bytes under random start and stop strings, sizes, buffer limits and case rules,
// fed in random chunks. Every byte must end in exactly one packet, one discard or the rest of the buffer,
// in the order received; without the strings kept, the same packets come out, less their strings.

#include "serial/SerDataPacket.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

struct TRules {
    AnsiString Start, Stop;
    Integer Size = 0;
    Integer MaxBufferSize = 0;
    bool CaseInsensitive = false;
};

// Records packets and discards in the order they come.
class TFramer : public TSerDataPacket {
public:
    TFramer(const TRules& Rules, bool KeepStrings) : TSerDataPacket(nullptr)
    {
        SetStartString(Rules.Start);
        SetStopString(Rules.Stop);
        SetSize(Rules.Size);
        SetMaxBufferSize(Rules.MaxBufferSize);
        SetCaseInsensitive(Rules.CaseInsensitive);
        SetIncludeStrings(KeepStrings);
        OnPacket = TSerStrEvent::Bind([this](TObject*, const AnsiString& s) {
            Packets.push_back(s);
            Received += s;
        });
        OnDiscard = TSerStrEvent::Bind([this](TObject*, const AnsiString& s) { Received += s; });
    }
    using TSerDataPacket::AcceptData;

    std::vector<AnsiString> Packets;
    AnsiString Received;  // packets and discards in order
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TRules rules;
    rules.Start = input.ConsumeRandomLengthString(4);
    rules.Stop = input.ConsumeRandomLengthString(4);
    rules.Size = input.ConsumeIntegralInRange<Integer>(-2, 64);
    rules.MaxBufferSize = input.ConsumeIntegralInRange<Integer>(-2, 300);
    rules.CaseInsensitive = input.ConsumeBool();

    TFramer kept(rules, true), stripped(rules, false);
    AnsiString sent;
    while (input.remaining_bytes() > 0) {
        const AnsiString chunk = input.ConsumeRandomLengthString(80);
        sent += chunk;
        kept.AcceptData(chunk);
        stripped.AcceptData(chunk);
    }
    kept.ClearBuffer();  // hands the rest over as a discard
    stripped.ClearBuffer();

    Check(kept.Received == sent);
    Check(stripped.Packets.size() == kept.Packets.size());
    for (size_t i = 0; i < kept.Packets.size(); ++i)
        Check(kept.Packets[i].find(stripped.Packets[i]) != AnsiString::npos);
    return 0;
}
