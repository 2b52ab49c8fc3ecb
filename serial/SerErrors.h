#pragma once
// The port's failures: the error table and the exception that carries a code of it.

#include "platform/rtl/Exceptions.h"
#include "serial/SerTypes.h"

struct TLineErrors;

// Codes of the error table (1 to 24); the member of TSerExceptions is code - 1.
namespace sercodes {
inline constexpr Integer OpenFailed = 1;
inline constexpr Integer WriteFailed = 2;
inline constexpr Integer ReadFailed = 3;
inline constexpr Integer InvalidAsync = 4;
inline constexpr Integer PurgeFailed = 5;
inline constexpr Integer SetStateFailed = 7;
inline constexpr Integer TimeoutsFailed = 8;
inline constexpr Integer SetupComFailed = 9;
inline constexpr Integer ClearComFailed = 10;
inline constexpr Integer ModemStatFailed = 11;
inline constexpr Integer ConnChangeProp = 14;
inline constexpr Integer RegFailed = 18;
inline constexpr Integer LedStateFailed = 19;
inline constexpr Integer HasLink = 22;
inline constexpr Integer PortNotOpen = 24;
}  // namespace sercodes

// The driver's line errors as the port reports them; parity errors only when the port checks parity.
TSerErrors SerErrorsOf(const TLineErrors& Found, bool ParityCheck);

// The table text of a code; empty outside 1 to 24.
AnsiString SerErrorMessage(Integer Code);

class ESerPort : public Exception {
public:
    // WinCode is the system's error code, -1 when there is none.
    ESerPort(const AnsiString& Message, Integer Code, Int64 WinCode) : Exception(Message), Code(Code), WinCode(WinCode)
    {
    }
    // The exception of a table code: its text, with " (Error: n)" appended when WinError > 0.
    static ESerPort FromCode(Integer Code, Int64 WinError = 0);

    Integer Code;
    Int64 WinCode;
    // Of a write that failed: the bytes that went out before it, such as the start of a line.
    Integer Written = 0;
};
