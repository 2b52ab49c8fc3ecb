#pragma once
// General procedures of the control library: rectangle arithmetic, folders, numbers, links and a typed
// view on memory.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Geometry.h"

#include <initializer_list>

// Folders that files can be put in; the Windows and system folders stand for the configuration folder.
ZV_ENUM(TZvPathPrefix, ppWindows, ppSystem, ppProgram, ppFixed);

void InflateRectTo(const TRect& Source, Integer Delta, TRect& Dest);
TRect& AdjustRect(TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom);
// Source's size scaled to fit Target, at Target's top-left corner.
void FitRectInto(const TRect& Source, const TRect& Target, TRect& Dest);
bool RectInRect(const TRect& Inner, const TRect& Outer);
void CenterRect(Integer Width, Integer OuterWidth, Integer Height, TRect& R, Integer OuterHeight);
Integer RectWidth(const TRect& R);
Integer RectHeight(const TRect& R);
void RectSize(const TRect& R, Integer& W, Integer& H);
// The bounding box of R turned by Angle degrees about its centre, moved to 0, 0.
void RotatedRectSize(TRect& R, Integer Angle);

Integer MaxIntValue(std::initializer_list<Integer> Values);
Integer MinIntValue(std::initializer_list<Integer> Values);
Extended MinFloatValue(std::initializer_list<Extended> Values);
Cardinal SwapLong(Cardinal V);
Integer SignOf(Integer V);
const char* PCharOrNil(const AnsiString& S);
const WideChar* PWideCharOrNil(const WideString& W);
inline void* PassThrough(void* P) { return P; }
Integer IncAndGet(Integer& V);

// The program's folder, ending with "/".
AnsiString AppFolder();
// The folder of a prefix, with or without its final "/"; empty for ppFixed.
AnsiString PathPrefixFolder(TZvPathPrefix Prefix, bool WithSlash);
AnsiString SystemDirectoryPath();
AnsiString WindowsDirectoryPath();

// Completes a bare link ("www..." gets "http://" unless NoHttp, "ftp..." gets "ftp://", a name with "@"
// gets "mailto:") and opens it; only web and mail links are opened.
bool OpenURL(const WideString& Link, bool NoHttp);

// A typed view on memory it does not own; element i lies at byte (i + BaseOffset) * ElementSize.
class TZvRawMemory : public TObject {
public:
    void* Memory = nullptr;
    Integer BaseOffset = 0;
    Integer ElementSize() const { return elementSize_; }
    void SetElementSize(Integer Value)
    {
        if (Value != 0) elementSize_ = Value;
    }

    Byte GetByte(Integer Index) const;
    void SetByte(Integer Index, Byte Value);
    Word GetWord(Integer Index) const;
    void SetWord(Integer Index, Word Value);
    Cardinal GetLong(Integer Index) const;
    void SetLong(Integer Index, Cardinal Value);

private:
    Byte* At(Integer Index) const;
    template <class T>
    T Get(Integer Index) const;
    template <class T>
    void Set(Integer Index, T Value);
    Integer elementSize_ = 1;
};
