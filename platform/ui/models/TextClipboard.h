#pragma once
// The clipboard as the models see it: text only. The user-interface layer hands them the real one.

#include "platform/rtl/Types.h"

class ITextClipboard {
public:
    virtual ~ITextClipboard() = default;
    virtual bool HasText() const = 0;
    virtual AnsiString Text() const = 0;  // UTF-8
    virtual void SetText(const AnsiString& Text) = 0;
};
