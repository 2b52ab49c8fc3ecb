#include "controls/framework/ZvCFCSettingObject.h"

#include "controls/foundation/ZvBevel.h"
#include "controls/foundation/ZvCaptions.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

void TZvColorObject::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TZvColorObject*>(Source)) {
        color_ = source->color_;
        Change();
        return;
    }
    TZvObject::Assign(Source);
}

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

template <class T>
TZvSettingKind Kind(Integer Code)
{
    return {Code, ClassOf<T>(), [](TPersistent* Owner) -> TPersistent* { return new T(Owner); }};
}

}  // namespace

const std::vector<TZvSettingKind>& ZvSettingKinds()
{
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
        if (kind.Class == AClass) return &kind;
    }
    return nullptr;
}

TZvCFCSettingObjects::TZvCFCSettingObjects(TComponent* AOwner) : TComponent(AOwner) {}

TZvCFCSettingObjects::~TZvCFCSettingObjects()
{
    OnRemove = nullptr;
    Clear();
}

Integer TZvCFCSettingObjects::Add(TPersistent* Object, const AnsiString& Name)
{
    if (!Object) return -1;
    AnsiString name = Name;
    for (Integer n = 0; name.empty(); ++n) {
        const AnsiString candidate = Object->ClassName() + IntToStr(n);
        if (IndexOf(candidate) < 0) name = candidate;
    }
    entries_.push_back({name, std::unique_ptr<TPersistent>(Object)});
    return Count() - 1;
}

void TZvCFCSettingObjects::Delete(Integer Index)
{
    if (OnRemove && entries_[Index].Object) OnRemove(entries_[Index].Object.get());
    entries_.erase(entries_.begin() + Index);
}

void TZvCFCSettingObjects::Remove(TPersistent* Object)
{
    const Integer index = IndexOfObject(Object);
    if (index >= 0) Delete(index);
}

void TZvCFCSettingObjects::Clear()
{
    for (Integer i = Count() - 1; i >= 0; --i) Delete(i);
}

Integer TZvCFCSettingObjects::IndexOf(const AnsiString& Name) const
{
    for (Integer i = 0; i < Count(); ++i) {
        if (AnsiSameText(entries_[i].Name, Name)) return i;
    }
    return -1;
}

Integer TZvCFCSettingObjects::IndexOfObject(const TPersistent* Object) const
{
    for (Integer i = 0; i < Count(); ++i) {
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
            entries_.push_back({entry.Name, nullptr});
            continue;
        }
        std::unique_ptr<TPersistent> copy(kind->Create(this));
        copy->Assign(entry.Object.get());
        entries_.push_back({entry.Name, std::move(copy)});
    }
}

namespace {

const TPublished<TZvColorObject> colorObject = TPublished<TZvColorObject>().Property(
    "Color", &TZvColorObject::Color, &TZvColorObject::SetColor).Type(TypeInfoTColor()).Default(clBtnFace);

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
