// Form descriptions of any shape are read into a small form: they either build it or raise an Exception,
// and a failure leaves the form as it was (no component left behind, nothing leaked).
#include "platform/classes/Collection.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/StringList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Runs one description through the form reader against classes that publish plain values, an
// enumeration, a set, a component reference, an event, a string list and a collection. The
// published tables tie the names a description may use to members, getters and one method. Each
// run reads into a fresh form, so the tables are the only thing shared between inputs.
ZV_ENUM(TFuzzAlign, faNone, faTop, faClient);
using TFuzzAligns = Set<TFuzzAlign, faNone, faClient>;

class TFuzzItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    Integer Width = 0;
};

class TFuzzControl : public TComponent {
public:
    // Items lives inside the control and gets it as owner; the getters hand out addresses of
    // members, so a reader fills these objects in place and must not free them.
    explicit TFuzzControl(TComponent* AOwner) : TComponent(AOwner), Items(this, ClassOf<TFuzzItem>()) {}
    TStringList* GetLines() { return &Lines; }
    TOwnedCollection* GetItems() { return &Items; }

    Integer Left = 0;
    bool Visible = true;
    AnsiString Caption;
    WideString Hint;
    TFuzzAlign Align = faNone;
    TFuzzAligns Anchors;
    Double Ratio = 0;
    char Accel = 0;
    TFuzzControl* Buddy = nullptr;
    TNotifyEvent OnClick;
    TStringList Lines;
    TOwnedCollection Items;
};

class TFuzzForm : public TFuzzControl {
public:
    using TFuzzControl::TFuzzControl;
    // The body is empty because only the name counts: it gives an OnClick in a description a
    // method to refer to.
    void Click(TObject*) {}
};

const auto ItemPublished = TPublished<TFuzzItem>().Property("Width", &TFuzzItem::Width);
const auto ControlPublished = TPublished<TFuzzControl>()
                                  .Property("Left", &TFuzzControl::Left)
                                  .Property("Visible", &TFuzzControl::Visible)
                                  .Property("Caption", &TFuzzControl::Caption)
                                  .Property("Hint", &TFuzzControl::Hint)
                                  .Property("Align", &TFuzzControl::Align)
                                  .Property("Anchors", &TFuzzControl::Anchors)
                                  .Property("Ratio", &TFuzzControl::Ratio)
                                  .Property("Accel", &TFuzzControl::Accel)
                                  .Property("Buddy", &TFuzzControl::Buddy)
                                  .Property("OnClick", &TFuzzControl::OnClick)
                                  .Property("Lines", &TFuzzControl::GetLines)
                                  .Property("Items", &TFuzzControl::GetItems);
const auto FormPublished = TPublished<TFuzzForm>().Method("Click", &TFuzzForm::Click);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    // Declared outside the try block so that the handler can still inspect the form after a failed
    // read.
    TFuzzForm form(nullptr);
    try {
        ReadFormDescription(&form, text, "fuzz.txt");
    } catch (const Exception&) {
        // A description may name the form and add children before its error, so all three traces
        // are tested. An exception not derived from Exception is not caught and ends the run as
        // well.
        if (form.ComponentCount() != 0 || !form.ComponentState().Empty() || !form.Name().empty()) abort();
    }
    return 0;
}
