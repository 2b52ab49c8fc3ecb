#pragma once
// The settings dialog's values without the dialog: the chart ranges its buttons put into the range edits,
// the probe feed word of its radio buttons, and the probe height its "OK" keeps.

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

// The texts of the four range edits.
struct TRangeTexts {
    AnsiString XMin;
    AnsiString XMax;
    AnsiString YMin;
    AnsiString YMax;
    bool operator==(const TRangeTexts&) const = default;
};

// The radio buttons "60 x 40", "120 x 80", "300 x 200", "600 x 900" (Index 0 to 3).
TRangeTexts PresetRanges(Integer Index);
// "Standard Values".
TRangeTexts StandardRanges();
// The probe radio buttons F2, F5, F10 (Index 0 to 2).
AnsiString ProbeFeedWord(Integer Index);
// The probe height as "OK" keeps it: the absolute value with three decimals; text that is no number gives 0.
AnsiString ProbeHeightText(const AnsiString& Text, const TFormatSettings& Settings);
