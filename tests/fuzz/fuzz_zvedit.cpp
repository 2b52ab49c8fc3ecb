// The self-drawn edit's text model driven by arbitrary bytes: pasted and typed text (as UTF-8), caret and
// selection moves, deleting, MaxLength and undo. The selection never leaves the text, and undoing every step
// gives back the text the steps started from.
#include "controls/edits/ZvEditModel.h"
#include "platform/rtl/Strings.h"

#include <cstdint>
#include <cstdlib>

namespace {

class TOverwriteHooks : public IZvEditHooks {
public:
    bool OverwriteMode() override { return Overwrite; }
    bool Overwrite = false;
};

void Check(const TZvEditModel& Model)
{
    const Integer length = Model.Length();
    if (Model.CaretPos() < 1 || Model.CaretPos() > length + 1) std::abort();
    if (Model.SelStart() < 1 || Model.SelLength() < 0 || Model.SelStart() + Model.SelLength() > length + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TOverwriteHooks hooks;
    TZvEditModel model(&hooks);
    size_t i = 0;
    const auto next = [&]() -> int { return i < size ? data[i++] : 0; };
    while (i < size) {
        const int op = next();
        const int arg = next();
        switch (op % 10) {
            case 0: {
                const size_t count = std::min<size_t>(arg % 16, size - i);
                model.Pasting = (op & 0x10) != 0;
                model.InsertText(UTF8Decode(AnsiString(reinterpret_cast<const char*>(data + i), count)));
                model.Pasting = false;
                i += count;
                break;
            }
            case 1: model.SetCaretPos(arg - 8, (op & 0x10) != 0); break;
            case 2: model.SetSelRange(arg % 12 - 2, next() % 12 - 2); break;
            case 3: model.Backspace((op & 0x10) != 0); break;
            case 4: model.DeleteForward(); break;
            case 5: model.Undo(); break;
            case 6: model.SetMaxLength(arg % 20); break;
            case 7: hooks.Overwrite = !hooks.Overwrite; break;
            case 8: model.SetCaretPos((op & 0x10) ? model.WordLeft() : model.WordRight(), (op & 0x20) != 0); break;
            default: model.SelectWord(); break;
        }
        Check(model);
    }
    // Every step undone: back to the empty start.
    while (model.Undo()) Check(model);
    if (!model.Text().empty()) std::abort();
    return 0;
}
