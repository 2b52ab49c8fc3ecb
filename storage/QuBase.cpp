/*
 * Builds the system error exception, with the error's text both in the message and on its own, and
 * finds the ANSI replacement character.
 */
#include "storage/QuErrors.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "storage/QuUnitVersioning.h"

#include <cerrno>

static const TUnitVersionRegistration unitVersion("QuBase.cpp", "QU/source/common");

EQuWin32Error::EQuWin32Error(const AnsiString& Message) : EQuWin32Error(errno, Message) {}

EQuWin32Error::EQuWin32Error(int Code, const AnsiString& Message)
    : EQuError(::Format("Win32 error: %s (%u)%s%s",
                        {SysErrorMessage(Code), static_cast<Cardinal>(Code), AnsiString(sLineBreak), Message})),
      lastError_(static_cast<Cardinal>(Code)), lastErrorMsg_(SysErrorMessage(Code))
{
}

char AnsiReplacementChar()
{
    // The result is cached after the first success; a throw leaves the static uninitialised, so
    // the next call tries again.
    static const char replacement = [] {
        const AnsiString text = WideToAnsi(WideString(1, u'\uFFFF'));
        if (text.size() != 1) throw EQuInternalError("Failed to get ANSI replacement character");
        return text[0];
    }();
    return replacement;
}
