// String list text, delimited text and sorting on arbitrary bytes.
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool HasNul(const TStrings& list)
{
    for (Integer i = 0; i < list.Count(); ++i) {
        if (list[i].find('\0') != AnsiString::npos) return true;
    }
    return false;
}

void Configure(TStringList& list, char delimiter, char quote, bool strict)
{
    list.SetDelimiter(delimiter);
    list.SetQuoteChar(quote);
    list.SetStrictDelimiter(strict);
}

}  // namespace

// The first two bytes pick the delimiter and the quote character, the third strictness and sorting.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const char delimiter = static_cast<char>(data[0]);
    const char quote = static_cast<char>(data[1]);
    const bool strict = (data[2] & 1) != 0;
    const AnsiString text(reinterpret_cast<const char*>(data) + 3, size - 3);

    // Lines read back as they were written.
    TStringList lines;
    lines.SetText(text);
    TStringList linesAgain;
    linesAgain.SetText(lines.Text());
    if (!linesAgain.Equals(&lines)) std::abort();

    // Delimited text written from any parsed list parses back to the same list, where the settings leave
    // no ambiguity: quoting on, quote and delimiter distinct, neither of them a blank unless strict.
    TStringList parsed;
    Configure(parsed, delimiter, quote, strict);
    parsed.SetDelimitedText(text);
    const auto visible = [&](char c) { return strict ? c != '\0' : static_cast<unsigned char>(c) > ' '; };
    const bool unambiguous = visible(quote) && visible(delimiter) && quote != delimiter && !HasNul(parsed);
    if (unambiguous) {
        TStringList back;
        Configure(back, delimiter, quote, strict);
        back.SetDelimitedText(parsed.DelimitedText());
        if (!back.Equals(&parsed)) std::abort();
    }
    TStringList comma;
    comma.SetCommaText(text);
    if (!HasNul(comma)) {
        TStringList back;
        back.SetCommaText(comma.CommaText());
        if (!back.Equals(&comma)) std::abort();
    }

    // Sorting and sorted adding agree on the order, and Find finds every entry.
    parsed.SetCaseSensitive((data[2] & 2) != 0);
    parsed.Sort();
    TStringList sorted;
    sorted.SetCaseSensitive(parsed.CaseSensitive());
    sorted.SetSorted(true);
    sorted.SetDuplicates(dupAccept);
    sorted.AddStrings(&parsed);
    for (Integer i = 0; i < parsed.Count(); ++i) {
        if (sorted.CompareStrings(sorted[i], parsed[i]) != 0) std::abort();
        Integer index = -1;
        if (!sorted.Find(parsed[i], index) || sorted.CompareStrings(sorted[index], parsed[i]) != 0) std::abort();
        if (i > 0 && parsed.CompareStrings(parsed[i - 1], parsed[i]) > 0) std::abort();
    }
    return 0;
}
