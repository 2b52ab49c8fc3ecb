#pragma once
// The exceptions of the storage's support routines.

#include "platform/rtl/Exceptions.h"

ZV_EXCEPTION_CLASS(EQuError, Exception);
ZV_EXCEPTION_CLASS(EQuInternalError, EQuError);
ZV_EXCEPTION_CLASS(EQuFileUtilsError, EQuError);
ZV_EXCEPTION_CLASS(EQuFileVersionInfoError, EQuError);
ZV_EXCEPTION_CLASS(EQuStringError, EQuError);
ZV_EXCEPTION_CLASS(EQuRTTIError, EQuError);
ZV_EXCEPTION_CLASS(ESharedMemError, EQuError);

// A failure the system reported: its error code (errno) and text go before the message,
// "Win32 error: <text> (<code>)" and a line break.
class EQuWin32Error : public EQuError {
public:
    // The code is the calling thread's errno.
    explicit EQuWin32Error(const AnsiString& Message);
    EQuWin32Error(int Code, const AnsiString& Message);
    EQuWin32Error(const AnsiString& Format, TVarRecs Args) : EQuWin32Error(::Format(Format, Args)) {}
    Cardinal LastError() const { return lastError_; }
    const AnsiString& LastErrorMsg() const { return lastErrorMsg_; }

private:
    Cardinal lastError_;
    AnsiString lastErrorMsg_;
};

ZV_EXCEPTION_CLASS(EQuMutexError, EQuWin32Error);

// The ANSI code page's replacement for a character it lacks; EQuInternalError "Failed to get ANSI
// replacement character" when the code page gives none.
char AnsiReplacementChar();
