// A typed edit of every data type fed with masks, formats, a base and keystrokes from the input: typing,
// pasting, stepping and reading values may refuse, but never crash, hang or overflow; a mask text keeps
// fitting its mask.
#include "controls/edits/ZvBaseNumbers.h"
#include "controls/edits/ZvMaskEditModel.h"
#include "platform/rtl/Strings.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

namespace {

// Draws the settings, mask, formats and data type of one edit from the input, gives it a value and
// a text, lets Feed spend the remaining bytes on user actions, and finally reads it as several
// value types. Calls wrapped in Quietly may refuse with an Exception; one thrown by any other call
// ends the run as a failure. All draws share one provider, so adding or moving one changes what
// saved inputs mean.
void Check(bool Condition)
{
    if (!Condition) std::abort();
}

template <class F>
void Quietly(F&& Run)
{
    try {
        Run();
    } catch (const Exception&) {
    }
}

void ReadAll(TZvMaskEditModel& Edit)
{
    Quietly([&] { Edit.AsInteger(); });
    Quietly([&] { Edit.AsWord(); });
    Quietly([&] { Edit.AsFloat(); });
    Quietly([&] { Edit.AsDateTime(); });
    // Stands outside Quietly: this reading must give a result whatever the text is.
    Edit.AsCurrency();
}

void Feed(TZvMaskEditModel& Edit, FuzzedDataProvider& Input)
{
    // The choice of action uses up a byte whenever one is left, so the loop ends.
    while (Input.remaining_bytes() > 0) {
        const Integer length = static_cast<Integer>(Edit.Text.size());
        Edit.SelStart = Input.ConsumeIntegralInRange<Integer>(1, length + 1);
        // Positions count from 1, and length + 1 lies behind the last character. With 5 characters
        // and a start of 4, up to 2 can be selected, so the selection stays inside the text.
        Edit.SelLength = Input.ConsumeIntegralInRange<Integer>(0, length + 1 - Edit.SelStart);
        switch (Input.ConsumeIntegralInRange(0, 4)) {
        case 0: Edit.KeyPress(Input.ConsumeIntegral<WideChar>()); break;
        case 1: Edit.KeyDown(Input.ConsumeIntegralInRange<Word>(8, 46)); break;
        case 2: Edit.InsertText(UTF8Decode(Input.ConsumeRandomLengthString(12))); break;
        case 3: Edit.FocusExit(); break;
        default: Edit.MouseWheel(Input.ConsumeBool() ? 120 : -120); break;
        }
        // Tested after each action, so a failure points to the action that broke the mask.
        if (Edit.DataType() == mdMask) Check(Edit.MatchesMask(Edit.Text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DateSeparator = '.';
    Byte keyState = 1;  // outlives the model, which gives it back when it goes
    TZvMaskEditModel edit(settings);
    edit.KeyState = &keyState;
    edit.Base = input.ConsumeIntegralInRange(0, 40);
    edit.Decimals = input.ConsumeIntegralInRange(-2, 20);
    if (input.ConsumeBool()) edit.SetSeparators(u'.', u',');
    edit.SetEditMask(UTF8Decode(input.ConsumeRandomLengthString(16)));
    edit.DateFormat()->SetFormat(dfCustom);
    edit.DateFormat()->SetFormatStr(input.ConsumeRandomLengthString(12));
    edit.TimeFormat()->SetFormat(tfCustom);
    edit.TimeFormat()->SetFormatStr(input.ConsumeRandomLengthString(12));
    edit.SetDataType(static_cast<TZvMaskDataType>(input.ConsumeIntegralInRange(0, 10)));
    const WideString number = UTF8Decode(input.ConsumeRandomLengthString(24));
    // The result is dropped, as only a fault matters here; a refused parse skips the formatting.
    Quietly([&] { FormatInBase(edit.Base, ParseInBase(edit.Base, number)); });
    Quietly([&] { ParseRealInBase(edit.Base, number, u'.'); });
    Quietly([&] { edit.SetValue(input.ConsumeFloatingPoint<double>()); });
    // Assigned directly, so it need not fit the mask yet; the first mask check follows Loaded,
    // FocusEnter and one action.
    edit.Text = UTF8Decode(input.ConsumeRandomLengthString(24));
    edit.Loaded();
    edit.FocusEnter();
    Feed(edit, input);
    ReadAll(edit);
    Quietly([&] { edit.CheckRange(); });
    return 0;
}
