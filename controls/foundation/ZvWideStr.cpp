// Null-terminated wide strings and WideString primitives.
#include "controls/foundation/ZvUnicode.h"

#include <cstring>

// Compares by UTF-16 code unit, so a surrogate pair sorts before U+FFFD although its code point is
// higher.
int WideCompare(std::u16string_view S1, std::u16string_view S2)
{
    const int c = S1.compare(S2);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Needs no test for the end of P2: if it ends first, its 0 differs from *P1 and stops the loop.
// Both pointers must be valid; WideStrCompare is the one that accepts null.
int WideStrComp(const WideChar* P1, const WideChar* P2)
{
    while (*P1 && *P1 == *P2) {
        ++P1;
        ++P2;
    }
    return static_cast<int>(*P1) - static_cast<int>(*P2);
}

int WideStrCompare(const WideChar* P1, const WideChar* P2)
{
    static const WideChar empty = 0;
    return WideStrComp(P1 ? P1 : &empty, P2 ? P2 : &empty);
}

void WideOfChar(WideChar Ch, Integer Count, WideString& S)
{
    S.assign(Count > 0 ? static_cast<size_t>(Count) : 0, Ch);
}

// Ch is tested before the end, so looking for 0 finds the terminator; WideStrRScan does the same.
const WideChar* WideStrScan(const WideChar* P, WideChar Ch)
{
    for (;; ++P) {
        if (*P == Ch) return P;
        if (*P == 0) return nullptr;
    }
}

const WideChar* WideStrRScan(const WideChar* P, WideChar Ch)
{
    const WideChar* found = nullptr;
    for (;; ++P) {
        if (*P == Ch) found = P;
        if (*P == 0) return found;
    }
}

void WideFromBuffer(WideString& S, const WideChar* P, Integer Len)
{
    if (Len <= 0) {
        S.clear();
    } else if (!P) {
        // Without a source the string still gets its length, filled with zeros.
        S.assign(static_cast<size_t>(Len), 0);
    } else {
        S.assign(P, static_cast<size_t>(Len));
    }
}

WideChar* WideStrCopy(WideChar* Dest, const WideChar* Source)
{
    // The 1 carries the terminator along. Dest needs room for it, and the two may overlap.
    WideMove(Source, Dest, WideStrLen(Source) + 1);
    return Dest;
}

// Dest needs room for MaxLen + 1 characters, as the terminator comes on top: "abc" with MaxLen 2
// gives "ab" and a 0. With MaxLen 0 or less only the terminator is written.
WideChar* WideStrLCopy(WideChar* Dest, const WideChar* Source, Integer MaxLen)
{
    Integer i = 0;
    for (; i < MaxLen && Source[i]; ++i) Dest[i] = Source[i];
    Dest[i] = 0;
    return Dest;
}

WideChar* WideStrCat(WideChar* Dest, const WideChar* Source)
{
    WideStrCopy(Dest + WideStrLen(Dest), Source);
    return Dest;
}

Integer WideStrLen(const WideChar* P)
{
    return static_cast<Integer>(WideStrEnd(P) - P);
}

const WideChar* WideStrEnd(const WideChar* P)
{
    while (*P) ++P;
    return P;
}

void WideFromPWideChar(const WideChar* P, WideString& S)
{
    if (P) {
        S.assign(P);
    } else {
        S.clear();
    }
}

void WideMove(const WideChar* Source, WideChar* Dest, Integer Count)
{
    if (Count > 0) std::memmove(Dest, Source, static_cast<size_t>(Count) * sizeof(WideChar));
}

// The pointer goes into S itself and is good only until S is changed or destroyed.
const WideChar* WideLastChar(const WideString& S)
{
    return S.empty() ? nullptr : &S.back();
}

void FillWideChar(WideChar* P, Integer Count, WideChar Ch)
{
    for (Integer i = 0; i < Count; ++i) P[i] = Ch;
}
