#pragma once
// Accelerator characters of captions: the character after a single "&" ("&&" stands for "&" itself).

#include "platform/rtl/Types.h"

// The caption without its accelerator marks.
AnsiString StripHotkey(const AnsiString& Caption);
// The accelerator character, 0 when the caption has none.
char32_t GetHotkey(const AnsiString& Caption);
// Whether Ch is the caption's accelerator, letters compared without case.
bool IsAccel(char32_t Ch, const AnsiString& Caption);
