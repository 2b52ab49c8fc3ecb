/*
 * Small helpers for rectangles, numbers, folder paths and links, together with the accessors of
 * TZvRawMemory. The free functions keep no state; several rectangle functions return their result
 * through a reference parameter. The folder functions lead to PathPrefixFolder, which picks the
 * folder and settles its final slash. The typed getters and setters of TZvRawMemory pass through
 * the Get and Set templates, which rely on At for the address.
 */
#include "controls/foundation/ZvProcs.h"

#include "platform/os/ShellOpen.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

void InflateRectTo(const TRect& Source, Integer Delta, TRect& Dest)
{
    // The new rectangle is complete before it is assigned, so Dest may be the same object as
    // Source. A negative Delta shrinks it.
    Dest = Rect(Source.Left - Delta, Source.Top - Delta, Source.Right + Delta, Source.Bottom + Delta);
}

TRect& AdjustRect(TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom)
{
    R.Left += DLeft;
    R.Top += DTop;
    R.Right += DRight;
    R.Bottom += DBottom;
    return R;
}

void FitRectInto(const TRect& Source, const TRect& Target, TRect& Dest)
{
    const double sw = RectWidth(Source), sh = RectHeight(Source);
    if (sw == 0 || sh == 0) {
        Dest = Rect(Target.Left, Target.Top, Target.Left, Target.Top);
        return;
    }
    // The smaller ratio makes both sides fit: 200 x 100 into 100 x 100 gives 0.5 and so 100 x 50.
    // The empty source handled above would divide by zero here.
    const double ratio = std::min(RectWidth(Target) / sw, RectHeight(Target) / sh);
    Dest = Bounds(Target.Left, Target.Top, static_cast<Integer>(sw * ratio), static_cast<Integer>(sh * ratio));
}

bool RectInRect(const TRect& Inner, const TRect& Outer)
{
    auto inside = [&](Integer x, Integer y) {
        return x >= Outer.Left && x < Outer.Right && y >= Outer.Top && y < Outer.Bottom;
    };
    return inside(Inner.Left, Inner.Top) && inside(Inner.Right, Inner.Bottom);
}

void CenterRect(Integer Width, Integer OuterWidth, Integer Height, TRect& R, Integer OuterHeight)
{
    // A width of 40 in 100 gives 50 - 20 = 30 to 70. Anything wider than the outer size starts at
    // 0 and is cut to it.
    R.Left = std::max(OuterWidth / 2 - Width / 2, 0);
    R.Right = R.Left + std::min(Width, OuterWidth);
    R.Top = std::max(OuterHeight / 2 - Height / 2, 0);
    R.Bottom = R.Top + std::min(Height, OuterHeight);
}

Integer RectWidth(const TRect& R)
{
    return R.Width();
}

Integer RectHeight(const TRect& R)
{
    return R.Height();
}

void RectSize(const TRect& R, Integer& W, Integer& H)
{
    W = R.Width();
    H = R.Height();
}

void RotatedRectSize(TRect& R, Integer Angle)
{
    if (Angle == 0) return;
    const double a = Angle * std::numbers::pi / 180.0;
    const double w = R.Width(), h = R.Height();
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // 100 x 50 turned by 90 degrees becomes 50 x 100; rounding absorbs the tiny remainder that the
    // cosine leaves.
    R = Rect(0, 0, static_cast<Integer>(std::lround(w * c + h * s)), static_cast<Integer>(std::lround(w * s + h * c)));
}

Integer MaxIntValue(std::initializer_list<Integer> Values)
{
    // The list must not be empty, here and in the two functions below.
    return std::max(Values);
}

Integer MinIntValue(std::initializer_list<Integer> Values)
{
    return std::min(Values);
}

Extended MinFloatValue(std::initializer_list<Extended> Values)
{
    return std::min(Values);
}

Cardinal SwapLong(Cardinal V)
{
    // Reverses the byte order: 0x11223344 becomes 0x44332211.
    return (V >> 24) | ((V >> 8) & 0xFF00) | ((V << 8) & 0xFF0000) | (V << 24);
}

Integer SignOf(Integer V)
{
    return V < 0 ? -1 : V > 0 ? 1 : 0;
}

const char* PCharOrNil(const AnsiString& S)
{
    // The pointer belongs to S and is good only while S lives unchanged.
    return S.empty() ? nullptr : S.c_str();
}

const WideChar* PWideCharOrNil(const WideString& W)
{
    return W.empty() ? nullptr : W.c_str();
}

Integer IncAndGet(Integer& V)
{
    return ++V;
}

AnsiString AppFolder()
{
    return GetProgramFolder();
}

AnsiString PathPrefixFolder(TZvPathPrefix Prefix, bool WithSlash)
{
    AnsiString folder;
    switch (Prefix) {
    case ppFixed:
        // Returns at once so that no slash is added to the empty path.
        return AnsiString();
    case ppProgram:
        folder = AppFolder();
        break;
    case ppWindows:
    case ppSystem:
        folder = GetUserConfigFolder();
        break;
    }
    return WithSlash ? IncludeTrailingPathDelimiter(folder) : ExcludeTrailingPathDelimiter(folder);
}

AnsiString SystemDirectoryPath()
{
    return PathPrefixFolder(ppSystem, false);
}

AnsiString WindowsDirectoryPath()
{
    return PathPrefixFolder(ppWindows, false);
}

bool OpenURL(const WideString& Link, bool NoHttp)
{
    AnsiString link = UTF8Encode(Link);
    // A colon counts as a sign of an existing scheme, and the link is left alone. The tests run in
    // order, so "@" matters only for names that start with neither "www" nor "ftp", and not as the
    // first character.
    if (link.find(':') == AnsiString::npos) {
        if (link.compare(0, 3, "www") == 0) {
            if (!NoHttp) link.insert(0, "http://");
        } else if (link.compare(0, 3, "ftp") == 0) {
            link.insert(0, "ftp://");
        } else if (link.find('@', 1) != AnsiString::npos) {
            link.insert(0, "mailto:");
        }
    }
    return OpenLink(link);
}

Byte* TZvRawMemory::At(Integer Index) const
{
    // Index 3 with BaseOffset 1 and element size 4 gives byte 16.
    return static_cast<Byte*>(Memory) + static_cast<ptrdiff_t>(Index + BaseOffset) * elementSize_;
}

template <class T>
T TZvRawMemory::Get(Integer Index) const
{
    T v = 0;
    // Copied bytewise because the address need not be aligned for T. The size of T is independent
    // of the element size, so GetLong reads four bytes even when elements are one byte apart.
    // Without memory the result is 0, and Set does nothing.
    if (Memory) std::memcpy(&v, At(Index), sizeof v);
    return v;
}

template <class T>
void TZvRawMemory::Set(Integer Index, T Value)
{
    if (Memory) std::memcpy(At(Index), &Value, sizeof Value);
}

Byte TZvRawMemory::GetByte(Integer Index) const { return Get<Byte>(Index); }
void TZvRawMemory::SetByte(Integer Index, Byte Value) { Set(Index, Value); }
Word TZvRawMemory::GetWord(Integer Index) const { return Get<Word>(Index); }
void TZvRawMemory::SetWord(Integer Index, Word Value) { Set(Index, Value); }
Cardinal TZvRawMemory::GetLong(Integer Index) const { return Get<Cardinal>(Index); }
void TZvRawMemory::SetLong(Integer Index, Cardinal Value) { Set(Index, Value); }
