#pragma once
// The language codes that language files are named with, and the user's own.

#include "platform/rtl/Types.h"

// The code of the user's language: the language of the first set of LC_ALL, LC_MESSAGES and LANG, among
// the codes the program knows; empty for the plain C locale and for a language it does not know.
AnsiString UserLanguageCode();
