/*
 * Implements the settings objects of a face controller and the named list that owns them. A fixed
 * table of kinds ties a class to a code and a factory, and both copying a list and loading one
 * create their objects through it. Saving turns an entry into two neighbouring list values, a head
 * and its properties, and loading walks the same pairs back. Entries leave the list through Delete
 * alone, which lets a listener drop its references while the object still exists.
 */
#include "controls/framework/ZvCFCSettingObject.h"

#include "controls/foundation/ZvBevel.h"
#include "controls/foundation/ZvCaptions.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <optional>

// Writes the field directly and calls Change even when the colour is the same. Any other source,
// null included, fails the cast and goes to the base class.
void TZvColorObject::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TZvColorObject*>(Source)) {
        color_ = source->color_;
        Change();
        return;
    }
    TZvObject::Assign(Source);
}

// Both switches are copied before the one Change call, so whatever Change sets off sees the
// complete new pair.
void TZvCtlSettings::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TZvCtlSettings*>(Source)) {
        std::copy(std::begin(source->settings_), std::end(source->settings_), std::begin(settings_));
        Change();
        return;
    }
    TZvObject::Assign(Source);
}

AnsiString TZvCtlSettings::GetPropText()
{
    // Returning AnsiString makes the + below join strings; two plain character pointers could not
    // be added. A fresh object gives "Transp.: False, CtlXP: True".
    const auto text = [](bool Value) { return AnsiString(Value ? "True" : "False"); };
    return "Transp.: " + text(Transparent()) + ", CtlXP: " + text(CtlXP());
}

void TZvStyleObject::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TZvStyleObject*>(Source)) {
        styleName_ = source->styleName_;
        Change();
        return;
    }
    TZvObject::Assign(Source);
}

namespace {

// Builds a table row whose factory passes the owner to the constructor of T. The factory returns a
// raw pointer that the caller has to take over.
template <class T>
TZvSettingKind Kind(Integer Code)
{
    return {Code, ClassOf<T>(), [](TPersistent* Owner) -> TPersistent* { return new T(Owner); }};
}

}  // namespace

const std::vector<TZvSettingKind>& ZvSettingKinds()
{
    // Built on the first call and not changed afterwards, so the row pointers that FindSettingKind
    // hands out stay valid. TFont is written out because it is created without an owner, which
    // Kind cannot express.
    static const std::vector<TZvSettingKind> kinds = {
        {1, ClassOf<TFont>(), [](TPersistent*) -> TPersistent* { return new TFont(); }},
        Kind<TZv3DCaption>(2),
        Kind<TZvFxCaption>(3),
        Kind<TZvFillObject>(4),
        Kind<TZvBitmapEffectObject>(5),
        Kind<TZvBevel>(6),
        Kind<TZvColorObject>(7),
        Kind<TZvCtlSettings>(8),
        Kind<TZvStyleObject>(9),
    };
    return kinds;
}

const TZvSettingKind* FindSettingKind(TClass AClass)
{
    for (const TZvSettingKind& kind : ZvSettingKinds()) {
        // Compares for identity without walking up the ancestors, so a class derived from a listed
        // one is not found.
        if (kind.Class == AClass) return &kind;
    }
    return nullptr;
}

// Turns a class name from a stream into a factory, which limits what ReadEntries can create to the
// kinds in the table.
const TZvSettingKind* FindSettingKind(const AnsiString& ClassName)
{
    for (const TZvSettingKind& kind : ZvSettingKinds()) {
        if (kind.Class->ClassName() == ClassName) return &kind;
    }
    return nullptr;
}

TZvCFCSettingObjects::TZvCFCSettingObjects(TComponent* AOwner) : TComponent(AOwner) {}

TZvCFCSettingObjects::~TZvCFCSettingObjects()
{
    // With the callback emptied, Clear frees the objects without calling out to a listener during
    // destruction.
    OnRemove = nullptr;
    Clear();
}

Integer TZvCFCSettingObjects::Add(TPersistent* Object, const AnsiString& Name)
{
    if (!Object) return -1;
    AnsiString name = Name;
    // Runs only for an empty name and ends once a candidate is free. With TFont0 and TFont2
    // present the next font becomes TFont1, so gaps are filled again.
    for (Integer n = 0; name.empty(); ++n) {
        const AnsiString candidate = Object->ClassName() + IntToStr(n);
        if (IndexOf(candidate) < 0) name = candidate;
    }
    entries_.push_back({name, std::unique_ptr<TPersistent>(Object)});
    return Count() - 1;
}

// Index is not checked here: Remove passes an index it has found and Clear counts within the list.
void TZvCFCSettingObjects::Delete(Integer Index)
{
    // The call comes before the erase, so the listener gets a live object that is still in the
    // list. Entries without an object are dropped silently.
    if (OnRemove && entries_[Index].Object) OnRemove(entries_[Index].Object.get());
    entries_.erase(entries_.begin() + Index);
}

void TZvCFCSettingObjects::Remove(TPersistent* Object)
{
    // A null or unknown object gives -1, and nothing happens.
    const Integer index = IndexOfObject(Object);
    if (index >= 0) Delete(index);
}

void TZvCFCSettingObjects::Clear()
{
    // Going from the back keeps the remaining indexes valid, since an erase moves only the entries
    // behind it: three entries go as 2, 1, 0.
    for (Integer i = Count() - 1; i >= 0; --i) Delete(i);
}

Integer TZvCFCSettingObjects::IndexOf(const AnsiString& Name) const
{
    for (Integer i = 0; i < Count(); ++i) {
        // Names match without regard to case, so "tfont0" finds "TFont0"; the number search in Add
        // and the binding of state objects follow the same rule.
        if (AnsiSameText(entries_[i].Name, Name)) return i;
    }
    return -1;
}

Integer TZvCFCSettingObjects::IndexOfObject(const TPersistent* Object) const
{
    for (Integer i = 0; i < Count(); ++i) {
        // The test of Object keeps a null argument from matching an entry that holds no object.
        if (Object && entries_[i].Object.get() == Object) return i;
    }
    return -1;
}

void TZvCFCSettingObjects::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvCFCSettingObjects*>(Source);
    if (!source) return TComponent::Assign(Source);
    Clear();
    for (const TEntry& entry : source->entries_) {
        const TZvSettingKind* kind = entry.Object ? FindSettingKind(entry.Object->ClassType()) : nullptr;
        if (!kind) {
            // An object of an unlisted class cannot be created anew. Its name is kept with a null
            // object, so the indexes stay equal to those of the source.
            entries_.push_back({entry.Name, nullptr});
            continue;
        }
        // The copy is held by a smart pointer while Assign runs, so an exception there frees it.
        std::unique_ptr<TPersistent> copy(kind->Create(this));
        copy->Assign(entry.Object.get());
        entries_.push_back({entry.Name, std::move(copy)});
    }
}

namespace {

constexpr const char* SettingsStream = "Settings";
constexpr const char* SInvalidSettingsList = "Invalid settings list";
constexpr const char* SInvalidSettingsEntry = "Invalid settings entry %d";

TFormValue ListValue(std::vector<TFormValue> Items)
{
    TFormValue list;
    list.Kind = TFormValueKind::List;
    list.Items = std::move(Items);
    return list;
}

TFormValue StringValue(const AnsiString& Text)
{
    TFormValue value;
    value.Kind = TFormValueKind::String;
    value.Text = Text;
    return value;
}

// Multiple is 2 where items come in pairs. An empty list passes, as 0 % 2 is 0, so a list without
// entries and an object without properties are both valid.
bool IsList(const TFormValue& Value, size_t Multiple)
{
    return Value.Kind == TFormValueKind::List && Value.Items.size() % Multiple == 0;
}

bool IsString(const TFormValue& Value)
{
    return Value.Kind == TFormValueKind::String;
}

// The stored properties of an entry as the reader takes them: each name (a string) before its value.
std::vector<TFormProperty> EntryProperties(const TFormValue& List, size_t Entry)
{
    if (!IsList(List, 2)) throw EReadError(SInvalidSettingsEntry, {static_cast<Integer>(Entry)});
    std::vector<TFormProperty> properties;
    // Four items give two properties: names at 0 and 2, values at 1 and 3.
    for (size_t i = 0; i < List.Items.size(); i += 2) {
        if (!IsString(List.Items[i])) throw EReadError(SInvalidSettingsEntry, {static_cast<Integer>(Entry)});
        properties.push_back({List.Items[i].Text, List.Items[i].Line, List.Items[i + 1]});
    }
    return properties;
}

}  // namespace

TFormValue TZvCFCSettingObjects::WriteEntries() const
{
    std::vector<TFormValue> items;
    for (const TEntry& entry : entries_) {
        // Without an object there is no class name to write, so such an entry is missing after a
        // reload.
        if (!entry.Object) continue;
        items.push_back(ListValue({StringValue(entry.Object->ClassName()), StringValue(entry.Name)}));
        std::vector<TFormValue> properties;
        // The reference is not const so that the value can be moved out instead of copied.
        for (TFormProperty& property : DescribeProperties(entry.Object.get(), nullptr)) {
            properties.push_back(StringValue(property.Name));
            properties.push_back(std::move(property.Value));
        }
        items.push_back(ListValue(std::move(properties)));
    }
    return ListValue(std::move(items));
}

// Works on a local vector and leaves entries_ alone. When a later entry throws, the objects read
// so far are freed with that vector.
std::vector<TZvCFCSettingObjects::TEntry> TZvCFCSettingObjects::ReadEntries(const TFormValue& Value)
{
    if (!IsList(Value, 2)) throw EReadError(SInvalidSettingsList);
    std::vector<TEntry> entries;
    for (size_t i = 0; i < Value.Items.size(); i += 2) {
        const TFormValue& head = Value.Items[i];
        // Heads stand at even positions, so items 4 and 5 belong to entry 2, the number an error
        // message shows.
        const size_t entry = i / 2;
        if (head.Kind != TFormValueKind::List || head.Items.size() != 2 || !IsString(head.Items[0]) ||
            !IsString(head.Items[1]))
            throw EReadError(SInvalidSettingsEntry, {static_cast<Integer>(entry)});
        const TZvSettingKind* kind = FindSettingKind(head.Items[0].Text);
        if (!kind) throw EClassNotFound(rtlconsts::SClassNotFound, {head.Items[0].Text});
        std::unique_ptr<TPersistent> object(kind->Create(this));
        ReadFormProperties(this, object.get(), head.Items[1].Text, EntryProperties(Value.Items[i + 1], entry),
                           SettingsStream);
        entries.push_back({head.Items[1].Text, std::move(object)});
    }
    return entries;
}

void TZvCFCSettingObjects::SaveToStream(TStream* Stream)
{
    TFormObject description;
    description.ClassName = ClassName();
    description.Properties.push_back({SettingsStream, 0, WriteEntries()});
    const std::vector<Byte> bytes = FormatBinaryFormDescription(description);
    Stream->WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

void TZvCFCSettingObjects::LoadFromStream(TStream* Stream)
{
    // Takes everything from the current position to the end, for example 60 bytes at position 40
    // of 100. The max keeps a position beyond the end from becoming a huge unsigned size.
    std::vector<Byte> bytes(static_cast<size_t>(std::max<Int64>(Stream->Size() - Stream->Position(), 0)));
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    const TFormObject description = ParseBinaryFormDescription(bytes, SettingsStream);
    // Everything is read before anything is replaced, so a bad stream leaves the objects as they were.
    std::optional<std::vector<TEntry>> entries;
    for (const TFormProperty& property : description.Properties) {
        if (!SameText(property.Name, SettingsStream)) throw EPropertyError(rtlconsts::SUnknownProperty, {property.Name});
        entries = ReadEntries(property.Value);
    }
    // A stream without the property leaves the list alone, while one with an empty list goes on
    // and clears it.
    if (!entries) return;
    Clear();
    // Add takes ownership of the released pointer and also makes up a name for an entry stored
    // with an empty one.
    for (TEntry& entry : *entries) Add(entry.Object.release(), entry.Name);
}

namespace {

// The default has to agree with the initial color_ in the class, because a value absent from a
// stream stays as the constructor set it.
const TPublished<TZvColorObject> colorObject = TPublished<TZvColorObject>().Property(
    "Color", &TZvColorObject::Color, &TZvColorObject::SetColor).Type(TypeInfoTColor()).Default(clBtnFace);

// Both properties share one pair of accessors, and Index selects the array slot. The defaults
// repeat the initial values of settings_.
const TPublished<TZvCtlSettings> ctlSettings =
    TPublished<TZvCtlSettings>()
        .Property("Transparent", &TZvCtlSettings::Setting, &TZvCtlSettings::SetSetting)
        .Index(0)
        .Default(false)
        .Property("CtlXP", &TZvCtlSettings::Setting, &TZvCtlSettings::SetSetting)
        .Index(1)
        .Default(true);

const TPublished<TZvStyleObject> styleObject =
    TPublished<TZvStyleObject>().Property("StyleName", &TZvStyleObject::StyleName, &TZvStyleObject::SetStyleName);

const TPublished<TZvCFCSettingObjects> settingObjects;

}  // namespace
