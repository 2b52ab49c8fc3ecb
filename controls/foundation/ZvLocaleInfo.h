#pragma once
// The locale items of the system-information component, from format settings and the user's locale,
// with date and time formats in the Windows picture syntax ("dd.MM.yyyy", "HH:mm").

#include "platform/rtl/FormatSettings.h"

#include <optional>

inline constexpr Integer ZvLocaleItemCount = 28;
extern const char* const ZvLocaleItemNames[ZvLocaleItemCount];

// Item Index (0 LocaleCalendarType ... 27 LocaleShortTimeFormat) of the settings; none when it cannot be
// read: another index, or a fact of the user's locale that the system cannot give.
std::optional<AnsiString> ZvReadLocaleItem(Integer Index, const TFormatSettings& Settings);

// The program's own locale: its format settings (FormatSettings() unless others are given) and, for the items
// those do not hold, the values written. Writing changes these only, never the system's locale; a value
// the item cannot hold (a separator of more than one byte, a number out of range) is refused: false.
std::optional<AnsiString> ZvGetLocaleInfo(Integer Index, const TFormatSettings& Settings = FormatSettings());
bool ZvSetLocaleInfo(Integer Index, const AnsiString& Value);
// An item of the program's own locale, empty when it cannot be read.
AnsiString GetLocaleString(Integer Index, const TFormatSettings& Settings = FormatSettings());
// Format pictures of the run-time library ("dd/mm/yyyy", "hh:nn") in the Windows syntax, and back.
AnsiString ZvDatePicture(const AnsiString& Format);
AnsiString ZvTimePicture(const AnsiString& Format);
AnsiString ZvDateFormatOf(const AnsiString& Picture);
AnsiString ZvTimeFormatOf(const AnsiString& Picture);
// The Windows language identifier of a locale name ("de_DE.UTF-8" gives 0x0407); 0x0409 when unknown.
Integer ZvLocaleLanguageID(const AnsiString& LocaleName);
