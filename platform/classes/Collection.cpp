/*
 * Keeps an ordered list of items that belong to a collection and reports changes to it through
 * Update. Items link themselves: an item's constructor enters it into the collection and its
 * destructor takes it out, so the collection adds by creating an item and removes by deleting one.
 * While updateCount_ is above zero no Update is sent, and the EndUpdate that brings it back to
 * zero sends one for everything.
 */
#include "platform/classes/Collection.h"

#include "platform/classes/ClassesConsts.h"

#include <algorithm>

namespace {

void CheckIndex(Integer index, Integer count)
{
    if (index < 0 || index >= count) throw EListError(rtlconsts::SListIndexError, {index});
}

}  // namespace

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    if (collection_ == Value) return;
    if (collection_) collection_->RemoveItem(this);
    // InsertItem appends the item and gives it a new id, so an item moved between collections
    // keeps neither its index nor its id.
    if (Value) Value->InsertItem(this);
}

Integer TCollectionItem::Index() const
{
    if (!collection_) return -1;
    const auto& items = collection_->items_;
    return static_cast<Integer>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(Integer Value)
{
    const Integer current = Index();
    if (current < 0 || current == Value) return;
    auto& items = collection_->items_;
    CheckIndex(Value, static_cast<Integer>(items.size()));
    items.erase(items.begin() + current);
    // Value is the final position, counted after the item was taken out: moving A to 2 in A B C D
    // leaves B C D, then B C A D.
    items.insert(items.begin() + Value, this);
    Changed(true);
}

void TCollectionItem::SetDisplayName(const AnsiString& Value)
{
    // The name itself is not stored here; only the change of this one item is reported.
    Changed(false);
}

void TCollectionItem::Changed(bool AllItems)
{
    // A null argument to Update stands for all items.
    if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner()
{
    return collection_;
}

AnsiString TCollectionItem::GetNamePath()
{
    if (!collection_) return ClassName();
    return Format("%s[%d]", {collection_->GetNamePath(), Index()});
}

TCollection::TCollection(TClass ItemClass) : itemClass_(ItemClass)
{
    if (!ItemClass || !ItemClass->InheritsFrom(ClassOf<TCollectionItem>()))
        throw EListError(rtlconsts::SInvalidPropertyValue);
}

TCollection::~TCollection()
{
    // Holds back Update during destruction: Clear raises the count from 1 to 2 and lowers it to 1
    // again, so it never reaches zero.
    updateCount_ = 1;
    Clear();
}

TCollectionItem* TCollection::Items(Integer Index) const
{
    CheckIndex(Index, Count());
    return items_[Index];
}

void TCollection::SetItem(Integer Index, TCollectionItem* Value)
{
    // Copies the contents of Value into the existing item, which keeps its place.
    Items(Index)->Assign(Value);
}

TCollectionItem* TCollection::Add()
{
    // The item's constructor puts it into this collection.
    return dynamic_cast<TCollectionItem*>(itemClass_->CreateInstance(this));
}

TCollectionItem* TCollection::Insert(Integer Index)
{
    // One past the last item is allowed: with 3 items, index 3 appends.
    CheckIndex(Index, Count() + 1);
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(Integer Index)
{
    // The item's destructor takes it out of items_.
    delete Items(Index);
}

void TCollection::Clear()
{
    if (items_.empty()) return;
    // Merges the updates of the single deletions into one at the end.
    BeginUpdate();
    while (!items_.empty()) delete items_.back();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer ID) const
{
    const auto found =
        std::find_if(items_.begin(), items_.end(), [ID](TCollectionItem* item) { return item->id_ == ID; });
    return found == items_.end() ? nullptr : *found;
}

void TCollection::BeginUpdate()
{
    ++updateCount_;
}

void TCollection::EndUpdate()
{
    // An EndUpdate without a BeginUpdate leaves the count at zero, but still sends an Update.
    if (updateCount_ > 0) --updateCount_;
    Changed();
}

void TCollection::Changed()
{
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TCollection*>(Source);
    if (!source) return TPersistent::Assign(Source);
    // Ends the update on every way out, also when creating or assigning an item throws.
    struct TUpdate {
        TCollection* collection;
        ~TUpdate() { collection->EndUpdate(); }
    };
    BeginUpdate();
    TUpdate bracket{this};
    Clear();
    for (TCollectionItem* item : source->items_) Add()->Assign(item);
}

AnsiString TCollection::GetNamePath()
{
    TPersistent* owner = GetOwner();
    const AnsiString ownerPath = owner ? owner->GetNamePath() : AnsiString();
    // PropName uses the owner without a null check, so it is called only when there is an owner
    // with a path. An owner path "Form1" and a property "Columns" give "Form1.Columns", and its
    // third item "Form1.Columns[2]".
    const AnsiString propName = ownerPath.empty() ? AnsiString() : PropName();
    return propName.empty() ? ClassName() : ownerPath + "." + propName;
}

AnsiString TCollection::PropName()
{
    TPersistent* owner = GetOwner();
    // Finds the owner's property whose value is this very collection.
    for (PPropInfo prop : GetPropList(owner->ClassType(), {tkClass}, false))
        if (GetObjectProp(owner, prop) == this) return prop->Name;
    return {};
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    items_.push_back(Item);
    Item->collection_ = this;
    // Ids come from a counter and are not reused when items leave, unlike indexes, which shift.
    Item->id_ = nextId_++;
    // When an item's constructor leads here, Update can run before the constructors of derived
    // item classes have finished.
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    std::erase(items_, Item);
    // With the link cleared, Index gives -1 and the item reports no further changes.
    Item->collection_ = nullptr;
    Changed();
}
