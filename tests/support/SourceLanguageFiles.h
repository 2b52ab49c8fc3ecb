#pragma once
// Points the program's language manager at the language files of the source tree and loads English, so
// that windows made by a test are translated alike on every machine: no search in the build tree, no box
// about a missing language, no dependence on the machine's LANG. Call it before the first window is made.

#include "i18n/LanguageManager.h"

inline void UseSourceLanguageFiles()
{
    LanguageManager()->SetFolder(ZV_SOURCE_DIR "/Langs");
    LanguageManager()->SetLanguageCode("en");
}
