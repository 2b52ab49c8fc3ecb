#pragma once
// Format with an argument array, as the class library's Format(fmt, [args]).

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

#include <initializer_list>

// One argument of Format: an integer, a floating-point number, a character, text or a pointer.
struct TVarRec {
    enum Kind { vtInteger, vtInt64, vtExtended, vtChar, vtString, vtWideString, vtPointer };
    Kind VType;
    Int64 VInt64 = 0;
    Extended VExtended = 0;
    AnsiString VString;
    const void* VPointer = nullptr;

    TVarRec(int v) : VType(vtInteger), VInt64(v) {}
    TVarRec(unsigned v) : VType(vtInt64), VInt64(v) {}
    TVarRec(long v) : VType(vtInt64), VInt64(v) {}
    TVarRec(long long v) : VType(vtInt64), VInt64(v) {}
    TVarRec(unsigned long v) : VType(vtInt64), VInt64(static_cast<Int64>(v)) {}
    TVarRec(unsigned long long v) : VType(vtInt64), VInt64(static_cast<Int64>(v)) {}
    TVarRec(float v) : VType(vtExtended), VExtended(v) {}
    TVarRec(double v) : VType(vtExtended), VExtended(v) {}
    TVarRec(long double v) : VType(vtExtended), VExtended(v) {}
    TVarRec(char v) : VType(vtChar), VString(1, v) {}
    TVarRec(const char* v) : VType(vtString), VString(v ? v : "") {}
    TVarRec(const AnsiString& v) : VType(vtString), VString(v) {}
    TVarRec(const WideString& v);
    TVarRec(const void* v) : VType(vtPointer), VPointer(v) {}
    TVarRec(bool) = delete;  // the class library has no Boolean directive
};

using TVarRecs = std::initializer_list<TVarRec>;

// Raises EConvertError for a bad directive or an argument of the wrong kind.
AnsiString Format(const AnsiString& format, TVarRecs args, const TFormatSettings& settings);
AnsiString Format(const AnsiString& format, TVarRecs args);
