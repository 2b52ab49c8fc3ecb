// Consumers: provider and context selection, the selected item and the flattened view of the item tree.
#include "controls/extended/QxDataProvider.h"

#include "platform/rtl/Strings.h"

namespace {

// The list at the top of a context's chain of lists.
TQxBaseDataContexts* TopContexts(IQxDataContext* Context)
{
    // Gives null for a null context or one that is not a TQxBaseDataContext.
    auto* context = dynamic_cast<TQxBaseDataContext*>(Context);
    TQxBaseDataContexts* list = context ? context->Owner() : nullptr;
    while (list && list->Parent()) list = list->Parent()->Owner();
    return list;
}

bool ContextWithin(IQxDataContext* Context, TObject* Ancestor)
{
    // Both sides are compared as TObject, because an interface pointer may hold a different
    // address from the object it belongs to.
    for (IQxDataContext* c = Context; c; c = c->ParentContext())
        if (dynamic_cast<TObject*>(c) == Ancestor) return true;
    return false;
}

// True when Item lies in Subject: the item itself, an ancestor, or a list on its chain.
bool ItemWithin(TQxBaseDataItem* Item, TObject* Subject)
{
    // Climbs from an item to its list and on to that list's parent item, and ends at the root
    // list, which has no parent.
    for (TQxBaseDataItem* item = Item; item; item = item->Owner() ? item->Owner()->Parent() : nullptr)
        if (item == Subject || item->Owner() == Subject) return true;
    return false;
}

// True when Items' tree holds the object at that address; compares addresses only.
bool TreeHolds(IQxDataItems* Items, const TQxBaseDataItem* Item)
{
    // Item may already be freed when this is called after a list change, so it must not be
    // dereferenced. A null list, as a leaf may have, ends the recursion.
    if (!Items) return false;
    for (Integer i = 0; i < Items->Count(); ++i) {
        IQxDataItem* item = Items->Item(i);
        if (dynamic_cast<TQxBaseDataItem*>(item) == Item || TreeHolds(item->SubItems(), Item)) return true;
    }
    return false;
}

}  // namespace

// ---- TQxDataConsumer --------------------------------------------------------------------------------

TQxDataConsumer::~TQxDataConsumer()
{
    // The aspects go first, while the consumer still has its provider; unregistering then keeps
    // the provider from calling a consumer that is gone.
    FreeImplementers();
    if (provider_) provider_->UnregisterConsumer(this);
}

void TQxDataConsumer::SetProvider(TComponent* Value)
{
    auto* provider = dynamic_cast<IQxDataProvider*>(Value);
    // Thrown before anything is changed, so a wrong component leaves the present provider
    // attached. Null is allowed and detaches.
    if (Value && !provider) throw EQxDataConsumer("The component is not a data provider");
    if (Value == providerComponent_) return;
    Attach(Value, provider);
}

void TQxDataConsumer::Attach(TComponent* Component, IQxDataProvider* Provider)
{
    // The order matters: leave the old provider, set the fields, register with the new one, pick
    // its first context, and report last, so that listeners find the provider and context already
    // in place. The new context gets no report of its own.
    if (provider_) provider_->UnregisterConsumer(this);
    providerComponent_ = Component;
    provider_ = Provider;
    context_ = nullptr;
    if (provider_) {
        provider_->RegisterConsumer(this);
        IQxDataContexts* contexts = provider_->Contexts();
        if (contexts && contexts->Count() > 0) context_ = contexts->Context(0);
    }
    Report(qxccProvider);
}

AnsiString TQxDataConsumer::Context()
{
    return context_ ? context_->GetName() : AnsiString();
}

void TQxDataConsumer::SetContext(const AnsiString& Path)
{
    if (!provider_) throw EQxDataConsumer("You must specify a provider before setting the context");
    IQxDataContexts* contexts = provider_->Contexts();
    if (!contexts) throw EQxDataConsumer("Provider does not support contexts");
    if (Path.empty()) {
        SetContextObject(nullptr);
        return;
    }
    auto* list = dynamic_cast<TQxBaseDataContexts*>(contexts);
    // Paths are understood only by TQxBaseDataContexts; a list of another class is searched by
    // plain name.
    IQxDataContext* context = list ? list->FindByPath(Path) : contexts->ContextByName(Path);
    if (!context) throw EQxDataConsumer("Provider has no context named \"%s\"", {Path});
    SetContextObject(context);
}

void TQxDataConsumer::SetContextObject(IQxDataContext* Value)
{
    if (!provider_) throw EQxDataConsumer("You must specify a provider before setting the context");
    if (!provider_->Contexts()) throw EQxDataConsumer("Provider does not support contexts");
    // Value may be nested, so its topmost list is compared with the provider's. Null skips the
    // test and clears the selection.
    if (Value && TopContexts(Value) != dynamic_cast<TQxBaseDataContexts*>(provider_->Contexts()))
        throw EQxDataConsumer("The specified context is not part of the same provider");
    if (Value == context_) return;
    context_ = Value;
    Report(qxccContext);
}

void TQxDataConsumer::ProviderChanging(Integer Reason, TObject* Subject)
{
    // Runs before the change takes effect, so aspects can still read Subject and its place in the
    // tree.
    for (TAggregatedPersistentEx* implementer : Implementers())
        if (auto* aspect = dynamic_cast<TQxDataConsumerAggregatedObject*>(implementer))
            aspect->ProviderChanging(Reason, Subject);
    // Deleting a context takes its nested contexts along, so the selected one is also dropped when
    // Subject is one of its ancestors. This has to happen now, while the chain of parents can
    // still be walked.
    if (Reason == qxcrContextDeleted && context_ && ContextWithin(context_, Subject)) {
        context_ = nullptr;
        Report(qxccContext);
    }
}

void TQxDataConsumer::ProviderChanged(Integer Reason, TObject* Subject)
{
    if (Reason == qxcrProviderDestroying) {
        // Aspects hear of this through the qxccProvider report that Attach makes, not through
        // ProviderChanged. The provider must still accept UnregisterConsumer at this point.
        Attach(nullptr, nullptr);
        return;
    }
    for (TAggregatedPersistentEx* implementer : Implementers())
        if (auto* aspect = dynamic_cast<TQxDataConsumerAggregatedObject*>(implementer))
            aspect->ProviderChanged(Reason, Subject);
    // Reported after the aspects have caught up, so OnChange handlers see their new state.
    Report(qxccProviderData);
}

void TQxDataConsumer::Report(Integer Reason)
{
    // Aspects may call Report again from ConsumerChanged; the list is copied so that one added
    // meanwhile does not disturb the loop. The nesting ends because the aspects here react only to
    // qxccProvider and qxccContext, and themselves report qxccOther or qxccView.
    const std::vector<TAggregatedPersistentEx*> aspects = Implementers();
    for (TAggregatedPersistentEx* implementer : aspects)
        if (auto* aspect = dynamic_cast<TQxDataConsumerAggregatedObject*>(implementer)) aspect->ConsumerChanged(Reason);
    // Comes after the aspects, so for a new provider OnChange hears the nested qxccView or
    // qxccOther first and qxccProvider last.
    if (OnChange) OnChange(this, Reason);
}

// ---- TQxDataConsumerItemSelect ----------------------------------------------------------------------

void TQxDataConsumerItemSelect::SetItem(TQxBaseDataItem* Value)
{
    IQxDataProvider* provider = Consumer()->GetProvider();
    if (!provider) throw EQxDataConsumer("You must specify a provider before setting the item");
    // The tree is searched from the root on each call, so the cost grows with the number of items.
    // Null passes and clears the selection.
    if (Value && !TreeHolds(provider->RootItems(), Value))
        throw EQxDataConsumer("Item not found in the selected context");
    if (Value == item_) return;
    item_ = Value;
    Consumer()->Report(qxccOther);
}

void TQxDataConsumerItemSelect::ProviderChanging(Integer Reason, TObject* Subject)
{
    // The item goes with a deleted ancestor; a list change may free it: look again afterwards.
    if (!item_ || !Subject || !ItemWithin(item_, Subject)) return;
    // Cleared before the deletion happens, so item_ does not outlive the object it points to.
    if (Reason == qxcrItemDeleted) ClearItem();
    if (Reason == qxcrListChanged) pendingCheck_ = true;
}

void TQxDataConsumerItemSelect::ProviderChanged(Integer Reason, TObject*)
{
    if (!pendingCheck_ || Reason != qxcrListChanged) return;
    pendingCheck_ = false;
    IQxDataProvider* provider = Consumer()->GetProvider();
    // item_ may point to a freed object here, which is why it is looked up by address and not
    // asked anything.
    if (!provider || !TreeHolds(provider->RootItems(), item_)) ClearItem();
}

void TQxDataConsumerItemSelect::ConsumerChanged(Integer Reason)
{
    // The item belongs to the old provider's tree; a change of context alone leaves it selected.
    if (Reason == qxccProvider && item_) ClearItem();
}

void TQxDataConsumerItemSelect::ClearItem()
{
    // Set to null before the report, so that no listener can fetch the old item.
    item_ = nullptr;
    Consumer()->Report(qxccOther);
}

// ---- TQxCustomDataConsumerViewList ------------------------------------------------------------------

namespace {

Cardinal EntryFlags(IQxDataItem* Item, Cardinal Level)
{
    // The level shares one word with the flags and is cut to its mask so that it cannot spill into
    // them. qxvfExpanded is left to the callers, which know whether the children are in the view.
    Cardinal flags = Level & qxvfLevelMask;
    if (IQxDataItems* sub = Item->SubItems()) {
        flags |= qxvfHasSubList;
        if (sub->Count() > 0) flags |= qxvfHasChildren;
    }
    return flags;
}

}  // namespace

const TQxViewEntry& TQxCustomDataConsumerViewList::Entry(Integer Index) const
{
    if (Index < 0 || Index >= Count()) throw EListError(rtlconsts::SListIndexError, {Index});
    return entries_[Index];
}

Integer TQxCustomDataConsumerViewList::ParentIndex(Integer Index) const
{
    // Entries lie in tree order with each parent before its children, so the nearest earlier entry
    // of a lower level is the parent. With levels 0, 1, 2, 1 the last entry passes over two and
    // finds index 0. A top-level entry gives -1.
    const Integer level = Level(Index);
    for (Integer i = Index - 1; i >= 0; --i)
        if (Level(i) < level) return i;
    return -1;
}

IQxDataItem* TQxCustomDataConsumerViewList::ItemAt(Integer Index)
{
    // An entry keeps only an ID, so the item is found by resolving its parent entry first, up to
    // the root list, and then searching the parent's own sub-items. The exception means that the
    // provider's tree changed without the view being told.
    const TQxViewEntry& entry = Entry(Index);
    const Integer parent = ParentIndex(Index);
    IQxDataProvider* provider = Consumer()->GetProvider();
    IQxDataItems* list = parent < 0 ? (provider ? provider->RootItems() : nullptr) : ItemAt(parent)->SubItems();
    IQxDataItem* item = list ? list->FindByID(entry.ID, false) : nullptr;
    if (!item) throw EQxDataConsumer("ViewList out of sync");
    return item;
}

Integer TQxCustomDataConsumerViewList::IndexOfID(const AnsiString& ID) const
{
    // Ignores case and takes the first match, so IDs must be unique over the whole tree, not just
    // within one list. The result -1 also covers items hidden below a collapsed parent.
    for (Integer i = 0; i < Count(); ++i)
        if (SameText(entries_[i].ID, ID)) return i;
    return -1;
}

Integer TQxCustomDataConsumerViewList::EndOfBranch(Integer Index) const
{
    // Gives the index just past the last visible descendant: with levels 0, 1, 2, 1, 0 the branch
    // at 0 ends at 4 and the one at 1 ends at 3.
    Integer end = Index + 1;
    while (end < Count() && Level(end) > Level(Index)) ++end;
    return end;
}

Integer TQxCustomDataConsumerViewList::InsertItem(IQxDataItem* Item, Integer Position, Cardinal Level)
{
    // Position may equal the number of entries, which appends.
    entries_.insert(entries_.begin() + Position, TQxViewEntry{Item->GetID(), EntryFlags(Item, Level)});
    const Integer next = Position + 1;
    // With AutoExpandLevel 1, items of level 0 open and show their children, which stay closed;
    // with 0 nothing opens. The flag also guarantees that SubItems is not null for the call below.
    if ((entries_[Position].Flags & qxvfHasChildren) && static_cast<Integer>(Level) < AutoExpandLevel) {
        entries_[Position].Flags |= qxvfExpanded;
        return InsertItems(Item->SubItems(), next, Level + 1);
    }
    return next;
}

Integer TQxCustomDataConsumerViewList::InsertItems(IQxDataItems* Items, Integer Position, Cardinal Level)
{
    // InsertItem returns the index after the whole branch it added, so the next sibling lands
    // behind the previous one's children.
    for (Integer i = 0; i < Items->Count(); ++i) Position = InsertItem(Items->Item(i), Position, Level);
    return Position;
}

void TQxCustomDataConsumerViewList::Rebuild()
{
    // Branches opened by hand are forgotten; only those within AutoExpandLevel are open
    // afterwards.
    entries_.clear();
    if (IQxDataProvider* provider = Consumer()->GetProvider()) InsertItems(provider->RootItems(), 0, 0);
    ViewChanged();
}

void TQxCustomDataConsumerViewList::Expand(Integer Index)
{
    // Checks the index and that the item still exists before any entry is touched. An entry that
    // is open or has no children is left alone, without a report.
    IQxDataItem* item = ItemAt(Index);
    if ((entries_[Index].Flags & qxvfExpanded) || !(entries_[Index].Flags & qxvfHasChildren)) return;
    entries_[Index].Flags |= qxvfExpanded;
    InsertItems(item->SubItems(), Index + 1, static_cast<Cardinal>(Level(Index)) + 1);
    ViewChanged();
}

void TQxCustomDataConsumerViewList::Collapse(Integer Index)
{
    if (!(Entry(Index).Flags & qxvfExpanded)) return;
    // Removes visible descendants of all depths, so branches opened further down are not
    // remembered when this one is expanded again.
    entries_.erase(entries_.begin() + Index + 1, entries_.begin() + EndOfBranch(Index));
    entries_[Index].Flags &= ~qxvfExpanded;
    ViewChanged();
}

void TQxCustomDataConsumerViewList::SetLevelIndent(Integer Value)
{
    if (Value == levelIndent_) return;
    levelIndent_ = Value;
    Consumer()->Report(qxccOther);
}

void TQxCustomDataConsumerViewList::ProviderChanging(Integer Reason, TObject* Subject)
{
    auto* item = dynamic_cast<TQxBaseDataItem*>(Subject);
    if (Reason != qxcrItemDeleted || !item) return;
    // The item is still in its list here, so its ID, owner and siblings can be read; after the
    // deletion they could not. It has no entry when its parent is collapsed, yet the parent's
    // flags may still need correcting.
    const Integer index = IndexOfID(item->GetID());
    if (index >= 0) entries_.erase(entries_.begin() + index, entries_.begin() + EndOfBranch(index));
    TQxBaseDataItem* parentItem = item->Owner()->Parent();
    const Integer parent = parentItem ? IndexOfID(parentItem->GetID()) : -1;
    // A count of 1 means that the item leaving is the last child, so the parent can no longer be
    // open or have children; qxvfHasSubList stays, as the empty list remains.
    if (parent >= 0 && item->Owner()->Count() == 1) entries_[parent].Flags &= ~(qxvfHasChildren | qxvfExpanded);
    if (index >= 0 || parent >= 0) ViewChanged();
}

void TQxCustomDataConsumerViewList::ProviderChanged(Integer Reason, TObject* Subject)
{
    if (Reason == qxcrListChanged) {
        Rebuild();
        return;
    }
    auto* item = dynamic_cast<TQxBaseDataItem*>(Subject);
    if (Reason != qxcrItemAdded || !item) return;
    TQxBaseDataItem* parentItem = item->Owner()->Parent();
    Integer position = 0;
    Cardinal level = 0;
    if (parentItem) {
        const Integer parent = IndexOfID(parentItem->GetID());
        // The parent is itself hidden, so nothing visible changes; its flags are worked out when
        // it is inserted later.
        if (parent < 0) return;
        entries_[parent].Flags |= qxvfHasSubList | qxvfHasChildren;
        // A collapsed parent gains only the mark that it has children, and the new item stays out
        // of the view until Expand.
        if (!(entries_[parent].Flags & qxvfExpanded)) {
            ViewChanged();
            return;
        }
        position = parent + 1;
        level = static_cast<Cardinal>(Level(parent)) + 1;
    }
    const Integer index = item->Index();
    // A later child goes behind the whole branch of its previous sibling: if that sibling is at 3
    // with visible descendants at 4 and 5, the new entry goes to 6. A first child stays directly
    // below its parent, or at 0 in the root list.
    if (index > 0) {
        const Integer previous = IndexOfID(item->Owner()->Item(index - 1)->GetID());
        if (previous >= 0) position = EndOfBranch(previous);
    }
    InsertItem(item, position, level);
    ViewChanged();
}

void TQxCustomDataConsumerViewList::ConsumerChanged(Integer Reason)
{
    // The view's own qxccView report also comes back here; rebuilding on it would never end.
    if (Reason == qxccProvider || Reason == qxccContext) Rebuild();
}

void TQxCustomDataConsumerViewList::ViewChanged()
{
    Consumer()->Report(qxccView);
}
