#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <cstring>

AnsiString SysErrorMessage(int errorCode)
{
    char buffer[256];
    // GNU strerror_r returns the text, which may or may not be in the buffer.
    return strerror_r(errorCode, buffer, sizeof buffer);
}

AnsiString OSErrorMessage(int errorCode)
{
    if (errorCode == 0) return rtlconsts::SUnkOSError;
    return Format(rtlconsts::SOSError, {errorCode, SysErrorMessage(errorCode)});
}

void RaiseLastOSError(int errorCode)
{
    throw EOSError(OSErrorMessage(errorCode), errorCode);
}

void RaiseLastOSError() { RaiseLastOSError(errno); }
