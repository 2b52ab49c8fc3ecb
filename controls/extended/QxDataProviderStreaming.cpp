// The data-provider classes in form descriptions: registration, published properties and reading.
#include "controls/extended/QxDataProvider.h"

#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

// Runs during static initialization for its effect; the bool only gives the lambda something to
// initialize. EntryClass finds a class by name through GetClass, so a class that is registered
// nowhere cannot be read as an entry, and StreamableImplementers leaves its instances out when
// writing.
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
// The three properties share Value and SetValue, and the index tells them apart: 0 for Alignment,
// 1 for ImageIndex, 2 for SelectedIndex. The numbers must match what those two methods expect.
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

// Gives a scalar as the text that SetPropValue takes: the integer 5 becomes "5", while floats,
// strings and identifiers already carry theirs. Any other kind, a collection among them, raises
// EReadError, so a collection is accepted only for a property listed in StreamedProperties.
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
    // ClassName may stand anywhere in the entry and in any letter case; the first one found
    // decides.
    for (const TFormProperty& property : Entry.Properties) {
        if (!SameText(property.Name, "ClassName")) continue;
        const TClass cls = GetClass(ValueText(property.Value));
        // An unregistered name and a registered class outside Base both end here, before the
        // caller has created an object for the entry.
        if (!cls || !cls->InheritsFrom(Base)) throw EReadError("Invalid class type");
        return cls;
    }
    throw EReadError("Missing ClassName property");
}

// Both collection readers call this first, so a value of the wrong kind raises before their target
// is touched.
void CheckCollection(const TFormValue& Value)
{
    if (Value.Kind != TFormValueKind::Collection) throw EReadError("Expected collection");
}

// The cast is unchecked. It holds because the row in StreamedProperties ties this function to
// TExtensibleInterfacedPersistent, and ReadEntryProperties tests the target against that class.
void ReadExtensions(TObject* Instance, const TFormValue& Value)
{
    ReadQxExtensions(static_cast<TExtensibleInterfacedPersistent*>(Instance), Value);
}

// Goes through NeedSubItems because SubItems can be null, as WriteSubItems allows for. Nested
// levels come by recursion: ReadQxDataItems fills each child through ReadEntryProperties, which
// comes back here for the child's own SubItems.
void ReadSubItems(TObject* Instance, const TFormValue& Value)
{
    ReadQxDataItems(static_cast<TQxBaseDataItem*>(Instance)->NeedSubItems(), Value);
}

// The implementers that a description can name: those of a registered class (the child list is "SubItems").
std::vector<TPersistent*> StreamableImplementers(TExtensibleInterfacedPersistent* Target)
{
    std::vector<TPersistent*> streamable;
    // The name must lead back to the implementer's very class; otherwise EntryClass could not find
    // that class when the description is read.
    for (TAggregatedPersistentEx* implementer : Target->Implementers())
        if (GetClass(implementer->ClassName()) == implementer->ClassType()) streamable.push_back(implementer);
    return streamable;
}

// Keeps the index order, which is also the order in which ReadQxDataItems adds the items again.
std::vector<TPersistent*> ListItems(TQxDataItemsList* List)
{
    std::vector<TPersistent*> items;
    for (Integer i = 0; i < List->Count(); ++i) items.push_back(List->At(i));
    return items;
}

// False means that the list was empty and Value holds no entries.
bool WriteItems(TObject* Instance, TFormValue& Value)
{
    return THackWriter().WriteObjects(ListItems(static_cast<TQxDataItemsList*>(Instance)), Value);
}

bool WriteExtensions(TObject* Instance, TFormValue& Value)
{
    return THackWriter().WriteObjects(StreamableImplementers(static_cast<TExtensibleInterfacedPersistent*>(Instance)),
                                      Value);
}

bool WriteSubItems(TObject* Instance, TFormValue& Value)
{
    auto* list = static_cast<TQxDataItemsList*>(static_cast<TQxBaseDataItem*>(Instance)->SubItems());
    // Without a child list the result is false and Value stays as it was.
    return list && THackWriter().WriteObjects(ListItems(list), Value);
}

// The properties that the data objects stream themselves, for the reader of whole descriptions and for the
// entries of their collections alike.
struct TStreamedProperty {
    // The row applies to this class and its descendants. Read and Write cast their instance
    // without a check, so it must be a class for which those casts are valid.
    TClass Class;
    const char* Name;
    TDefinedPropertyReader Read;
    TDefinedPropertyWriter Write;
};

const std::vector<TStreamedProperty>& StreamedProperties()
{
    // Built on the first call, so the table is complete even when a static initializer such as
    // DefinedProperties asks for it.
    static const std::vector<TStreamedProperty> properties = {
        {ClassOf<TQxDataItemsList>(), "Items",
         [](TObject* Instance, const TFormValue& Value) {
             ReadQxDataItems(static_cast<TQxDataItemsList*>(Instance), Value);
         },
         WriteItems},
        {ClassOf<TExtensibleInterfacedPersistent>(), "Extensions", ReadExtensions, WriteExtensions},
        {ClassOf<TQxBaseDataItem>(), "SubItems", ReadSubItems, WriteSubItems},
    };
    return properties;
}

// Applies the properties in the order of the entry. With ID "a" and a SubItems collection, ID goes
// to SetPropValue as text and SubItems goes whole to ReadSubItems.
void ReadEntryProperties(TObject* Target, const TFormCollectionItem& Entry)
{
    for (const TFormProperty& property : Entry.Properties) {
        // ClassName has already chosen the target's class and is not a property to set on it.
        if (SameText(property.Name, "ClassName")) continue;
        const auto& streamed = StreamedProperties();
        // The class must fit as well as the name: "Items" on an object that is not a
        // TQxDataItemsList falls through to SetPropValue.
        const auto own = std::find_if(streamed.begin(), streamed.end(), [&](const TStreamedProperty& p) {
            return SameText(property.Name, p.Name) && Target->InheritsFrom(p.Class);
        });
        if (own != streamed.end())
            own->Read(Target, property.Value);
        else
            SetPropValue(Target, property.Name, ValueText(property.Value));
    }
}

// Defines the same rows as form properties, so a new row in the table serves both ways of reading.
const bool DefinedProperties = [] {
    for (const TStreamedProperty& property : StreamedProperties())
        DefineFormProperty(property.Class, property.Name, property.Read, property.Write);
    return true;
}();

const auto HackWriterPublished =
    TPublished<THackWriter>()
        .Property("PropPath", &THackWriter::PropPath, &THackWriter::SetPropPath)
        .Property("RootAncestor", &THackWriter::RootAncestor, &THackWriter::SetRootAncestor);

}  // namespace

// Turns each object into an entry holding its class name, then its described properties. With the
// path "Items" and two objects, the path is "Items[0]", then "Items[1]", and "Items" again at the
// end.
bool THackWriter::WriteObjects(const std::vector<TPersistent*>& Objects, TFormValue& Value)
{
    Value = TFormValue();
    Value.Kind = TFormValueKind::Collection;
    const AnsiString path = propPath_;
    for (size_t i = 0; i < Objects.size(); ++i) {
        // Starts from the saved path; appending to the current one would pile the indexes up as
        // "[0][1]".
        propPath_ = path + "[" + IntToStr(static_cast<Integer>(i)) + "]";
        TFormCollectionItem entry;
        // EntryClass refuses an entry without this property, so it is written for every object.
        TFormProperty className;
        className.Name = "ClassName";
        className.Value.Kind = TFormValueKind::String;
        className.Value.Text = Objects[i]->ClassName();
        entry.Properties.push_back(std::move(className));
        for (TFormProperty& property : DescribeProperties(Objects[i], rootAncestor_))
            entry.Properties.push_back(std::move(property));
        Value.CollectionItems.push_back(std::move(entry));
    }
    propPath_ = path;
    return !Value.CollectionItems.empty();
}

// Adds to what the list already holds and does not clear it. If an entry raises, the ones before
// it stay in the list.
void ReadQxDataItems(TQxDataItemsList* List, const TFormValue& Value)
{
    CheckCollection(Value);
    for (const TFormCollectionItem& entry : Value.CollectionItems) {
        const TClass cls = EntryClass(entry, ClassOf<TQxBaseDataItem>());
        // The item is added first and filled afterwards, so its setters run on an item that the
        // list has already taken in.
        ReadEntryProperties(List->Add(cls), entry);
    }
}

// Works as ReadQxDataItems does, but the entries must name descendants of TAggregatedPersistentEx
// and become implementers of Target.
void ReadQxExtensions(TExtensibleInterfacedPersistent* Target, const TFormValue& Value)
{
    CheckCollection(Value);
    for (const TFormCollectionItem& entry : Value.CollectionItems) {
        const TClass cls = EntryClass(entry, ClassOf<TAggregatedPersistentEx>());
        ReadEntryProperties(Target->AddImplementer(cls), entry);
    }
}
