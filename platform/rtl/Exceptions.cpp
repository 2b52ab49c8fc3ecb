#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <cstring>

AnsiString SysErrorMessage(int errorCode)
{
    char buffer[256];
    // GNU strerror_r returns the text, which may or may not be in the buffer.
    return strerror_r(errorCode, buffer, sizeof buffer);
}

void RaiseLastOSError(int errorCode)
{
    if (errorCode == 0) throw EOSError(rtlconsts::SUnkOSError, 0);
    throw EOSError(Format(rtlconsts::SOSError, {errorCode, SysErrorMessage(errorCode)}), errorCode);
}

void RaiseLastOSError() { RaiseLastOSError(errno); }
