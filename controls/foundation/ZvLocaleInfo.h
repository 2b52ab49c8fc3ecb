#pragma once
// The locale items of the system-information component, from format settings and the user's locale,
// with date and time formats in the Windows picture syntax ("dd.MM.yyyy", "HH:mm").

#include "platform/rtl/FormatSettings.h"

inline constexpr Integer ZvLocaleItemCount = 28;
extern const char* const ZvLocaleItemNames[ZvLocaleItemCount];

// Item Index (0 LocaleCalendarType ... 27 LocaleShortTimeFormat); empty for other indexes.
AnsiString ZvLocaleItem(Integer Index, const TFormatSettings& Settings);
// Format pictures of the run-time library ("dd/mm/yyyy", "hh:nn") in the Windows syntax.
AnsiString ZvDatePicture(const AnsiString& Format);
AnsiString ZvTimePicture(const AnsiString& Format);
// The Windows language identifier of a locale name ("de_DE.UTF-8" gives 0x0407); 0x0409 when unknown.
Integer ZvLocaleLanguageID(const AnsiString& LocaleName);
