/*
 * Converts sets to text and back, using the type information of the element type. ElementText and
 * ElementValue handle one element, by name for enumerations and by number otherwise; SetToText and
 * TextToSet deal with lists, ranges and brackets. Elements lie in 0 to 255.
 */
#include "storage/QuRtti.h"

#include "storage/QuUnitVersioning.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "storage/QuErrors.h"

static const TUnitVersionRegistration unitVersion("QuRtti.cpp", "QU/source/common");

namespace {

AnsiString ElementText(PTypeInfo Base, Int64 N)
{
    return Base->Kind == tkEnumeration ? GetEnumName(Base, static_cast<Integer>(N)) : IntToStr(N);
}

Int64 ElementValue(PTypeInfo Base, const AnsiString& Text)
{
    if (Base->Kind != tkEnumeration) return StrToInt64(Text);
    const Integer value = GetEnumValue(Base, Text);
    // GetEnumValue's negative result means that the name is unknown.
    if (value < 0) throw EQuRTTIError(Format("Unknown identifier '%s'.", {Text}));
    return value;
}

}  // namespace

AnsiString SetToText(PTypeInfo SetType, const TSetValue& Value, bool WithBrackets, bool WithRanges)
{
    const PTypeInfo base = SetType->CompType;
    const Int64 first = std::max<Int64>(base->MinValue, 0), last = std::min<Int64>(base->MaxValue, 255);
    AnsiString text;
    const auto add = [&](const AnsiString& element) { text += (text.empty() ? "" : ", ") + element; };
    // With ranges, a run is written once and n jumps to its end: 1, 2, 3, 5 gives "1 .. 3, 5". Two
    // neighbours already form a range.
    for (Int64 n = first; n <= last; ++n) {
        if (!Value.test(static_cast<size_t>(n))) continue;
        Int64 end = n;
        while (WithRanges && end < last && Value.test(static_cast<size_t>(end + 1))) ++end;
        add(end > n ? ElementText(base, n) + " .. " + ElementText(base, end) : ElementText(base, n));
        n = end;
    }
    return WithBrackets ? "[" + text + "]" : text;
}

TSetValue TextToSet(PTypeInfo SetType, const AnsiString& Text)
{
    const PTypeInfo base = SetType->CompType;
    std::vector<AnsiString> pieces;
    for (size_t start = 0;;) {
        const size_t comma = Text.find(',', start);
        pieces.push_back(Text.substr(start, comma == AnsiString::npos ? AnsiString::npos : comma - start));
        if (comma == AnsiString::npos) break;
        start = comma + 1;
    }
    // The "[" must be the very first character; the last character then goes as its partner. With
    // one piece, front and back are the same string, hence the second empty test.
    if (!pieces.front().empty() && pieces.front()[0] == '[') {
        pieces.front().erase(0, 1);
        if (!pieces.back().empty()) pieces.back().pop_back();
    }
    TSetValue value;
    for (const AnsiString& raw : pieces) {
        const AnsiString piece = Trim(raw);
        // Lets "", "[]" and doubled commas pass without an element.
        if (piece.empty()) continue;
        const size_t dots = piece.find("..");
        const Int64 low = ElementValue(base, dots == AnsiString::npos ? piece : Trim(piece.substr(0, dots)));
        const Int64 high = dots == AnsiString::npos ? low : ElementValue(base, Trim(piece.substr(dots + 2)));
        // Cut to the set's bits: "250 .. 300" sets 250 to 255, and a range whose first element is
        // the higher sets none.
        for (Int64 n = std::max<Int64>(low, 0); n <= high && n < 256; ++n) value.set(static_cast<size_t>(n));
    }
    return value;
}
