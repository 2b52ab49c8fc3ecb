/*
 * Scans captions from left to right, taking "&&" as a literal "&": "A && &B" strips to "A & B" and
 * has the accelerator B.
 */
#include "platform/ui/models/Accelerators.h"

#include "platform/rtl/Unicode.h"

AnsiString StripHotkey(const AnsiString& Caption)
{
    AnsiString result;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&') {
            // A lone "&" is dropped, even at the very end.
            if (i + 1 >= Caption.size() || Caption[i + 1] != '&') continue;
            ++i;
        }
        result += Caption[i];
    }
    return result;
}

char32_t GetHotkey(const AnsiString& Caption)
{
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] != '&') return ReadUnicodeChar(Caption, i + 1).Code;
        ++i;
    }
    return 0;
}

bool IsAccel(char32_t Ch, const AnsiString& Caption)
{
    const char32_t hotkey = GetHotkey(Caption);
    // Without the zero test, Ch 0 would match captions that have no accelerator.
    return hotkey != 0 && UnicodeFoldCase(hotkey) == UnicodeFoldCase(Ch);
}
