/*
 * Maps a control's flags to one of eight face states and keeps, per state object, the names of the
 * settings that apply. ControlPattern collects the flags and StateOf takes the first table row
 * that fits. State objects store names, and Bind resolves them against the shared settings list,
 * so FindSetting finds nothing until Bind has run. Bind is needed again after names or objects
 * change, and Forget has to run before a bound object is freed.
 */
#include "controls/framework/ZvCFCStateObject.h"

#include "controls/framework/ZvFaceIntf.h"
#include "platform/classes/FormReader.h"

#include <algorithm>

// The row order is the priority, and each row from Error on demands False for the flags that
// outrank it. A control both hot and pressed is therefore Hot, since the Pressed row wants Hot to
// be 2.
const std::array<TZvStatePattern, 8>& ZvStateTable()
{
    // Focused, Hot, Pressed, Modified, ReadOnly, Error, Disabled.
    static const std::array<TZvStatePattern, 8> table = {{
        {0, 0, 0, 0, 0, 0, 1},  // Disabled
        {0, 0, 0, 0, 0, 1, 2},  // Error
        {1, 0, 0, 0, 0, 2, 2},  // Focused
        {2, 0, 0, 0, 1, 2, 2},  // ReadOnly
        {2, 1, 0, 0, 2, 2, 2},  // Hot
        {2, 2, 1, 0, 2, 2, 2},  // Pressed
        {2, 2, 2, 1, 2, 2, 2},  // Modified
        {2, 2, 2, 2, 2, 2, 2},  // Normal
    }};
    return table;
}

TZvStatePattern ControlPattern(TObject* Control)
{
    bool flags[7] = {};
    if (auto* face = dynamic_cast<IZvFaceClient*>(Control)) {
        flags[0] = face->IsFocused();
        flags[1] = face->IsHot();
        // The interface reports enabled but the table column means disabled, hence the negation. A
        // control without the interface counts as enabled.
        flags[6] = !face->IsEnabled();
    }
    if (auto* button = dynamic_cast<IZvButtonState*>(Control)) flags[2] = button->IsPressed();
    if (auto* edit = dynamic_cast<IZvEditState*>(Control)) {
        flags[3] = edit->IsModified();
        flags[4] = edit->IsReadOnly();
        flags[5] = edit->IsError();
    }
    TZvStatePattern pattern;
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = flags[i] ? 1 : 2;
    return pattern;
}

TZvFaceState StateOf(const TZvStatePattern& Pattern)
{
    const auto& table = ZvStateTable();
    for (size_t row = 0; row < table.size(); ++row) {
        bool matches = true;
        // A 0 in the table accepts either value. The pattern 1,2,2,2,2,2,2 fails row 0 on Disabled
        // and row 1 on Error, then fits row 2, Focused.
        for (size_t i = 0; i < Pattern.size(); ++i) matches = matches && (table[row][i] == 0 || table[row][i] == Pattern[i]);
        if (matches) return static_cast<TZvFaceState>(row);
    }
    // Patterns made of 1 and 2 fit some row before this point; only a pattern with other values
    // gets here.
    return fcsNormal;
}

TZvCFCStateObject::TZvCFCStateObject(TCollection* Collection)
    : TCollectionItem(Collection), kind_(ZvStateTable()[fcsNormal]), settings_(std::make_unique<TStringList>())
{
}

TZvCFCStateObject::~TZvCFCStateObject() = default;

void TZvCFCStateObject::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvCFCStateObject*>(Source);
    if (!source) return TCollectionItem::Assign(Source);
    kind_ = source->kind_;
    settings_->Clear();
    // Only the strings are copied. The source's bound pointers may belong to another settings
    // list, so the copy has to be bound before FindSetting can use it.
    for (Integer i = 0; i < source->settings_->Count(); ++i) settings_->Add(source->settings_->Strings(i));
}

TPersistent* TZvCFCStateObject::FindSetting(TClass AClass) const
{
    for (Integer i = 0; i < settings_->Count(); ++i) {
        TObject* object = settings_->Objects(i);
        if (object && object->InheritsFrom(AClass)) return static_cast<TPersistent*>(object);
    }
    return nullptr;
}

// A null list or an unknown name sets the line's object to null, so no pointer from an earlier
// binding survives.
void TZvCFCStateObject::Bind(const TZvCFCSettingObjects* Objects)
{
    for (Integer i = 0; i < settings_->Count(); ++i) {
        const Integer index = Objects ? Objects->IndexOf(settings_->Strings(i)) : -1;
        settings_->SetObjects(i, index >= 0 ? Objects->Objects(index) : nullptr);
    }
}

void TZvCFCStateObject::Forget(const TPersistent* Object)
{
    // Looks at every line, as several may name the same object. The names stay, so a later Bind
    // can resolve them again.
    for (Integer i = 0; i < settings_->Count(); ++i) {
        if (settings_->Objects(i) == Object) settings_->SetObjects(i, nullptr);
    }
}

TZvCFCStateObjects::TZvCFCStateObjects(TPersistent* AOwner, TZvCFCSettingObjects* Objects)
    : TOwnedCollection(AOwner, ClassOf<TZvCFCStateObject>()), objects_(Objects)
{
}

TZvCFCStateObject* TZvCFCStateObjects::Find(const TZvStatePattern& Pattern) const
{
    for (Integer i = 0; i < Count(); ++i) {
        // Here 0 is compared as a value and does not mean any, so callers need a table row; a
        // pattern from ControlPattern equals only the Normal row.
        if (Items(i)->Kind() == Pattern) return Items(i);
    }
    return nullptr;
}

void TZvCFCStateObjects::Bind()
{
    for (Integer i = 0; i < Count(); ++i) Items(i)->Bind(objects_);
}

void TZvCFCStateObjects::Forget(const TPersistent* Object)
{
    for (Integer i = 0; i < Count(); ++i) Items(i)->Forget(Object);
}

namespace {

const TPublished<TZvCFCStateObject> stateObject =
    TPublished<TZvCFCStateObject>().Property("Settings", &TZvCFCStateObject::Settings, &TZvCFCStateObject::SetSettings);

// "Kind" is stored as the pattern's bytes; the state is the table row equal to the first seven (Normal
// when none is, also for a value outside a byte).
TZvStatePattern ReadKind(const TFormValue& Value)
{
    TZvStatePattern pattern{};
    // Missing bytes stay 0 and surplus ones are ignored. The items 1,0,0,0,0,2,2 give Focused, but
    // 1,0,0 alone equals no row and gives Normal.
    for (size_t i = 0; i < pattern.size() && i < Value.Items.size(); ++i) {
        const TFormValue& item = Value.Items[i];
        if (item.Kind != TFormValueKind::Integer || item.Integer < 0 || item.Integer > 255) return ZvStateTable()[fcsNormal];
        pattern[i] = static_cast<Byte>(item.Integer);
    }
    const auto& table = ZvStateTable();
    const auto row = std::find(table.begin(), table.end(), pattern);
    return row != table.end() ? *row : table[fcsNormal];
}

bool WriteKind(TObject* Instance, TFormValue& Value)
{
    Value.Kind = TFormValueKind::List;
    for (const Byte flag : static_cast<TZvCFCStateObject*>(Instance)->Kind()) {
        TFormValue item;
        item.Integer = flag;
        Value.Items.push_back(item);
    }
    return true;
}

// The constant exists for its initialiser, which registers the "Kind" property during static
// initialisation.
const int definedKind = [] {
    DefineFormProperty(
        ClassOf<TZvCFCStateObject>(), "Kind",
        [](TObject* Instance, const TFormValue& Value) { static_cast<TZvCFCStateObject*>(Instance)->SetKind(ReadKind(Value)); },
        WriteKind);
    return 0;
}();

}  // namespace
