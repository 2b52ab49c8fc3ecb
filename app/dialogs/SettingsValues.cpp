/*
 * Holds the fixed range and probe feed choices of the settings dialog and normalises the probe
 * height text. An index outside a table raises EListError instead of reading past it.
 */
#include "app/dialogs/SettingsValues.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <cmath>

TRangeTexts PresetRanges(Integer Index)
{
    // "600 x 900" gives X max 900 and Y max 600.
    static const TRangeTexts presets[] = {
        {"0", "60", "0", "40"}, {"0", "120", "0", "80"}, {"0", "300", "0", "200"}, {"0", "900", "0", "600"}};
    if (Index < 0 || Index > 3) throw EListError("no range preset " + std::to_string(Index));
    return presets[Index];
}

TRangeTexts StandardRanges()
{
    return {"-20", "100", "-20", "60"};
}

AnsiString ProbeFeedWord(Integer Index)
{
    static const char* const words[] = {"F2", "F5", "F10"};
    if (Index < 0 || Index > 2) throw EListError("no probe feed " + std::to_string(Index));
    return words[Index];
}

AnsiString ProbeHeightText(const AnsiString& Text, const TFormatSettings& Settings)
{
    Extended value = 0;
    // Text that is not a finite number counts as 0. With a decimal point set, "-12.5" gives
    // "12.500" and "abc" gives "0.000".
    if (!TryStrToFloat(Text, value, Settings) || !std::isfinite(value)) value = 0;
    return FloatToStrF(std::fabs(value), ffFixed, 18, 3, Settings);
}
