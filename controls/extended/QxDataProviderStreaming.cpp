// The data-provider classes in form descriptions: registration, published properties and reading.
#include "controls/extended/QxDataProvider.h"

#include "platform/classes/FormReader.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

namespace {

const bool Registered = [] {
    RegisterClass<TQxDataItemsList>();
    RegisterClass<TQxCustomDataItemsImages>();
    RegisterClass<TQxCustomDataItemsTextRenderer>();
    RegisterClass<TQxBaseDataItemsListManagement>();
    RegisterClass<TQxBaseDataItem>();
    RegisterClass<TQxDataItemTextImpl>();
    RegisterClass<TQxDataItemImageImpl>();
    RegisterClass<TQxDataItemContextTextImpl>();
    RegisterClass<TQxDataItemBlockableTextImpl>();
    RegisterClass<TQxDataConsumer>();
    RegisterClass<TQxDataConsumerItemSelect>();
    RegisterClass<TQxDataContexts>();
    RegisterClass<TQxDataContext>();
    RegisterClass<TQxManagedDataContext>();
    RegisterClass<TQxFixedDataContext>();
    return true;
}();

const auto ItemPublished =
    TPublished<TQxBaseDataItem>().Property("ID", &TQxBaseDataItem::GetID, &TQxBaseDataItem::SetID);
const auto TextPublished = TPublished<TQxDataItemTextImpl>().Property("Text", &TQxDataItemTextImpl::PlainText,
                                                                      &TQxDataItemTextImpl::SetPlainText);
const auto BlockablePublished = TPublished<TQxDataItemBlockableTextImpl>().Property(
    "ReadOnly", &TQxDataItemBlockableTextImpl::ReadOnly, &TQxDataItemBlockableTextImpl::SetReadOnly);
const auto ImagePublished =
    TPublished<TQxDataItemImageImpl>()
        .Property("Alignment", &TQxDataItemImageImpl::Value, &TQxDataItemImageImpl::SetValue)
        .Index(0)
        .Default(0)
        .Property("ImageIndex", &TQxDataItemImageImpl::Value, &TQxDataItemImageImpl::SetValue)
        .Index(1)
        .Default(0)
        .Property("SelectedIndex", &TQxDataItemImageImpl::Value, &TQxDataItemImageImpl::SetValue)
        .Index(2)
        .Default(0);
const auto ImagesPublished =
    TPublished<TQxCustomDataItemsImages>()
        .Property("Images", &TQxCustomDataItemsImages::Images, &TQxCustomDataItemsImages::SetImages)
        .Index(0)
        .Property("HotImages", &TQxCustomDataItemsImages::Images, &TQxCustomDataItemsImages::SetImages)
        .Index(1)
        .Property("DisabledImages", &TQxCustomDataItemsImages::Images, &TQxCustomDataItemsImages::SetImages)
        .Index(2);
const auto ContextPublished = TPublished<TQxDataContext>()
                                  .Property("Name", &TQxDataContext::GetName, &TQxDataContext::SetName)
                                  .Stored(&TQxDataContext::IsStored);
const auto ConsumerPublished = TPublished<TQxDataConsumer>()
                                   .Property("Provider", &TQxDataConsumer::Provider, &TQxDataConsumer::SetProvider)
                                   .Property("Context", &TQxDataConsumer::Context, &TQxDataConsumer::SetContext);
const auto ItemSelectPublished = TPublished<TQxDataConsumerItemSelect>().Property(
    "Item", &TQxDataConsumerItemSelect::Item, &TQxDataConsumerItemSelect::SetItem);
const auto ViewListPublished =
    TPublished<TQxDataConsumerViewList>()
        .Property("LevelIndent", &TQxDataConsumerViewList::LevelIndent, &TQxDataConsumerViewList::SetLevelIndent)
        .Default(16);

AnsiString ValueText(const TFormValue& Value)
{
    switch (Value.Kind) {
        case TFormValueKind::Integer:
            return IntToStr(Value.Integer);
        case TFormValueKind::Float:
        case TFormValueKind::String:
        case TFormValueKind::Ident:
            return Value.Text;
        default:
            throw EReadError("Invalid property value");
    }
}

// The class that the item's "ClassName" names, which must descend from Base.
TClass EntryClass(const TFormCollectionItem& Entry, TClass Base)
{
    for (const TFormProperty& property : Entry.Properties) {
        if (!SameText(property.Name, "ClassName")) continue;
        const TClass cls = GetClass(ValueText(property.Value));
        if (!cls || !cls->InheritsFrom(Base)) throw EReadError("Invalid class type");
        return cls;
    }
    throw EReadError("Missing ClassName property");
}

void CheckCollection(const TFormValue& Value)
{
    if (Value.Kind != TFormValueKind::Collection) throw EReadError("Expected collection");
}

void ReadEntryProperties(TObject* Target, const TFormCollectionItem& Entry)
{
    for (const TFormProperty& property : Entry.Properties) {
        auto* extensible = dynamic_cast<TExtensibleInterfacedPersistent*>(Target);
        auto* item = dynamic_cast<TQxBaseDataItem*>(Target);
        if (SameText(property.Name, "ClassName")) continue;
        if (extensible && SameText(property.Name, "Extensions"))
            ReadQxExtensions(extensible, property.Value);
        else if (item && SameText(property.Name, "SubItems"))
            ReadQxDataItems(item->NeedSubItems(), property.Value);
        else
            SetPropValue(Target, property.Name, ValueText(property.Value));
    }
}

const bool DefinedProperties = [] {
    DefineFormProperty(ClassOf<TQxDataItemsList>(), "Items", [](TObject* Instance, const TFormValue& Value) {
        ReadQxDataItems(static_cast<TQxDataItemsList*>(Instance), Value);
    });
    return true;
}();

}  // namespace

void ReadQxDataItems(TQxDataItemsList* List, const TFormValue& Value)
{
    CheckCollection(Value);
    for (const TFormCollectionItem& entry : Value.CollectionItems) {
        const TClass cls = EntryClass(entry, ClassOf<TQxBaseDataItem>());
        ReadEntryProperties(List->Add(cls), entry);
    }
}

void ReadQxExtensions(TExtensibleInterfacedPersistent* Target, const TFormValue& Value)
{
    CheckCollection(Value);
    for (const TFormCollectionItem& entry : Value.CollectionItems) {
        const TClass cls = EntryClass(entry, ClassOf<TAggregatedPersistentEx>());
        ReadEntryProperties(Target->AddImplementer(cls), entry);
    }
}
