/*
 * Reduces the user's locale name to its language, renames the few languages that go by another
 * code here, and lets the result through only when the sorted table of known codes holds it.
 */
#include "i18n/LanguageCodes.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

// Codes of the languages the program knows, sorted.
constexpr std::array<std::string_view, 117> KnownCodes = {
    "af", "am", "ar", "arn", "as", "az", "ba", "be", "bg", "bn", "bo", "br", "bs", "ca", "co", "cs",
    "cy", "da", "de", "dsb", "dv", "el", "en", "es", "et", "eu", "fa", "fi", "fil", "fo", "fr", "fy",
    "ga", "gbz", "gl", "gsw", "gu", "ha", "he", "hi", "hr", "hu", "hy", "id", "ig", "ii", "is", "it",
    "iu", "ja", "ka", "kh", "kk", "kl", "kn", "ko", "kok", "ky", "lb", "lo", "lt", "lv", "mi", "mk",
    "ml", "mn", "moh", "mr", "ms", "mt", "ne", "nl", "no", "ns", "oc", "or", "pa", "pl", "ps", "pt",
    "qut", "quz", "rm", "ro", "ru", "rw", "sa", "sah", "se", "si", "sk", "sl", "sq", "sr", "sv", "sw",
    "syr", "ta", "te", "tg", "th", "tk", "tmz", "tn", "tr", "tt", "ug", "uk", "ur", "uz", "vi", "wen",
    "wo", "xh", "yo", "zh", "zu",
};

// Languages of the locale that have another code here.
constexpr std::pair<std::string_view, std::string_view> IrregularCodes[] = {
    {"km", "kh"}, {"nb", "no"}, {"nn", "no"}, {"nso", "ns"}, {"hsb", "wen"}, {"tzm", "tmz"}, {"prs", "gbz"}, {"quc", "qut"},
};

}  // namespace

AnsiString UserLanguageCode()
{
    const AnsiString locale = UserLocaleName("LC_MESSAGES");
    // The language ends at the territory, character set or modifier: "nb_NO.UTF-8" gives "nb",
    // which IrregularCodes then turns into "no". Without any of these signs the whole name is
    // taken.
    AnsiString code = LowerCase(locale.substr(0, locale.find_first_of("_.@")));
    for (const auto& [language, irregular] : IrregularCodes) {
        if (code == language) code = irregular;
    }
    // The binary search needs KnownCodes in byte order; a code inserted out of place could be
    // missed. "C" becomes "c", is not found and gives an empty code.
    const bool known = std::binary_search(KnownCodes.begin(), KnownCodes.end(), std::string_view(code));
    return known ? code : AnsiString();
}
