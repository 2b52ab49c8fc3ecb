// Case conversion through the case-folding table, with lookup arrays made per direction and mask on first use.
#include "controls/foundation/ZvUnicode.h"

#include "platform/rtl/CodePage.h"

#include <memory>
#include <mutex>

namespace {

// For each code, the 1-based number of the first table entry (within one mask) whose key it is; 0 for none.
using TLookup = std::unique_ptr<uint32_t[]>;

struct TLookupSlot {
    std::once_flag Once;
    TLookup Array;
};

TLookupSlot& Slot(bool unfold, Byte mask)
{
    static TLookupSlot slots[2][16];
    return slots[unfold ? 1 : 0][mask & 15];
}

// One call_once per direction and mask: the first caller fills the array while others asking for
// the same slot wait. After that it is only read, so the returned pointer needs no lock.
const uint32_t* Lookup(bool unfold, Byte mask)
{
    TLookupSlot& slot = Slot(unfold, mask);
    std::call_once(slot.Once, [&] {
        slot.Array = std::make_unique<uint32_t[]>(0x10000);
        // Going backwards lets an earlier entry overwrite a later one, so the first in table order
        // wins when several share a key. Entry 0 is stored as 1 and entry 5 as 6, because 0 has to
        // mean no entry.
        for (size_t i = ZvCaseFoldCount; i-- > 0;) {
            const TZvCaseFoldEntry& e = ZvCaseFoldTable[i];
            if ((e.Status & mask) == 0) continue;
            slot.Array[unfold ? e.Folded[0] : e.Code] = static_cast<uint32_t>(i + 1);
        }
    });
    return slot.Array.get();
}

const TZvCaseFoldEntry* Find(bool unfold, Byte mask, WideChar ch)
{
    const uint32_t n = Lookup(unfold, mask)[ch];
    return n ? &ZvCaseFoldTable[n - 1] : nullptr;
}

size_t FoldedLength(const TZvCaseFoldEntry& e)
{
    return e.Folded[1] == 0 ? 1 : e.Folded[2] == 0 ? 2 : 3;
}

}  // namespace

bool IsPlatformNT()
{
    return true;
}

// Builds in a local string, so Result may be S itself. Unfolding finds an entry by its first
// folded character, then compares the whole folded form with S from i on; on a mismatch, or when S
// ends too early, the character is kept.
void WideCaseConvert(const WideString& S, bool Unfold, Byte Mask, WideString& Result)
{
    WideString out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        const TZvCaseFoldEntry* e = Find(Unfold, Mask, S[i]);
        if (!e) {
            out += S[i];
        } else if (!Unfold) {
            out.append(e->Folded, FoldedLength(*e));
        } else if (S.compare(i, FoldedLength(*e), e->Folded, FoldedLength(*e)) == 0) {
            out += e->Code;
            // The loop adds one itself, so a form of three characters skips 2 here.
            i += FoldedLength(*e) - 1;
        } else {
            out += S[i];
        }
    }
    Result = std::move(out);
}

WideChar WideCaseConvertChar(WideChar Ch, bool Unfold, Byte Mask)
{
    const TZvCaseFoldEntry* e = Find(Unfold, Mask, Ch);
    // A folding of two or three characters does not fit the single result, so such a character
    // comes back unchanged.
    if (!e || FoldedLength(*e) != 1) return Ch;
    return Unfold ? e->Code : e->Folded[0];
}

void WideUpperFold(const WideString& S, WideString& Result)
{
    WideCaseConvert(S, true, cfDefaultMask, Result);
}

WideString WideUpper(const WideString& S)
{
    WideString result;
    if (!S.empty()) WideUpperFold(S, result);
    return result;
}

WideChar WideCharUpper(WideChar Ch)
{
    return WideCaseConvertChar(Ch, true);
}

const WideChar* WideUpperTable()
{
    static const std::unique_ptr<WideChar[]> table = [] {
        auto t = std::make_unique<WideChar[]>(0x10000);
        // The counter is wider than WideChar, which would wrap from 0xFFFF to 0 and never end the
        // loop.
        for (uint32_t c = 0; c < 0x10000; ++c) t[c] = WideCharUpper(static_cast<WideChar>(c));
        return t;
    }();
    return table.get();
}

void KeyboardAnsiToWide(const AnsiString& S, WideString& W)
{
    W = AnsiToWide(S);
}
