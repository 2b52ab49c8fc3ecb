// Currency, date and time texts read back through arbitrary templates and formats, and the fields of the
// texts located for the caret: nothing may raise, hang or overflow.
#include "controls/edits/ZvCurrencySettings.h"
#include "controls/edits/ZvDateFormat.h"
#include "controls/edits/ZvTimeFormat.h"
#include "platform/rtl/Strings.h"

#include <cstdint>
#include <cstring>

namespace {

// The part of the input up to the next zero byte (or its end).
std::string Field(const uint8_t*& p, const uint8_t* end)
{
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    if (!stop) stop = end;
    std::string field(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
    p = stop == end ? end : stop + 1;
    return field;
}

template <class F>
void Caret(const F& Format, const WideString& Text)
{
    for (Integer pos = 0; pos <= static_cast<Integer>(Text.size()) + 1; ++pos) {
        Format.FieldIndexAt(pos, Text);
        Format.NextFieldStart(pos, Text);
        Format.PriorFieldStart(pos, Text);
        Format.FieldLengthAt(pos, Text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const uint8_t* p = data + 2;
    const uint8_t* end = data + size;
    const std::string format = Field(p, end);
    const WideString text = UTF8Decode(Field(p, end));

    TZvCurrencySettings currency(nullptr);
    currency.SetSystemDefaults(cmUser);
    currency.SetNegativeFormatStr(UTF8Decode(format));
    currency.SetPositiveFormatStr(UTF8Decode(format));
    currency.GroupSize = data[0] % 5;
    currency.CurrencyDigits = data[1] % 6;
    currency.ParseCurrency(text);
    currency.FormatCurrency(currency.ParseCurrency(text), data[0] & 0x80);

    TZvDateFormat date(nullptr);
    date.SetFormat(dfCustom);
    date.SetFormatStr(format);
    date.YearDelta = static_cast<ShortInt>(data[1]);
    date.DateValue(text);
    date.DateTextLength(text);
    date.FormatDateFixed(date.DateValue(text));
    Caret(date, text);

    TZvTimeFormat time(nullptr);
    time.SetFormat(tfCustom);
    time.SetFormatStr(format);
    time.FieldOffset = data[0] % 8;
    time.FormatTime(time.ParseTime(text));
    Caret(time, text);
    return 0;
}
