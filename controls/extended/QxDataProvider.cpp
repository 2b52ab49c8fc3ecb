/*
 * Implements a tree of data items and a tree of named contexts, both built from objects that gain
 * features through implementers they own. A lookup by interface identity goes through one table of
 * casts, tried on the object and then on its implementers. Child item lists find their provider by
 * climbing parent items, while context lists receive theirs at construction. Adding or deleting an
 * element, or editing an item's aspect, is bracketed by Changing and Changed calls to that
 * provider. Lists own their elements with reference counting suspended, and destructors free
 * implementers first, while the objects these reach back into are still whole.
 */
#include "controls/extended/QxDataProvider.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

template <class I>
void* CastTo(TObject* Object)
{
    return static_cast<void*>(dynamic_cast<I*>(Object));
}

struct TInterfaceCaster {
    TGUID IID;
    void* (*Cast)(TObject*);
};

// QueryInterface can only find interfaces listed here; an identity without a row gives null even
// when the object implements the interface.
const TInterfaceCaster InterfaceCasters[] = {
    {IQxDataProvider::IID, &CastTo<IQxDataProvider>}, {IQxDataItems::IID, &CastTo<IQxDataItems>},
    {IQxDataItem::IID, &CastTo<IQxDataItem>},         {IQxDataConsumer::IID, &CastTo<IQxDataConsumer>},
    {IQxDataContext::IID, &CastTo<IQxDataContext>},   {IQxDataContexts::IID, &CastTo<IQxDataContexts>},
    {IQxDataItemText::IID, &CastTo<IQxDataItemText>},
};

}  // namespace

// ---- TExtensibleInterfacedPersistent ----------------------------------------------------------------

TExtensibleInterfacedPersistent::~TExtensibleInterfacedPersistent()
{
    // The delete in _Release arrives here with a count of 0 and passes. List-owned objects pass
    // because their counting is suspended.
    if (suspended_ == 0 && refCount_ > 0) {
        std::fputs("Invalid pointer operation: an object with references was freed\n", stderr);
        std::abort();
    }
    FreeImplementers();
}

Integer TExtensibleInterfacedPersistent::_AddRef()
{
    // While suspended the count stays untouched, so an _AddRef made in that state must also be
    // released in that state, or the count drifts.
    if (suspended_ > 0) return -1;
    return ++refCount_;
}

Integer TExtensibleInterfacedPersistent::_Release()
{
    if (suspended_ > 0) return -1;
    // The count is copied to a local because the object, and refCount_ with it, is gone after
    // delete this.
    const Integer count = --refCount_;
    if (count == 0) delete this;
    return count;
}

// No reference is added for the caller; the pointer is borrowed and lives no longer than this
// object or the implementer that answered.
void* TExtensibleInterfacedPersistent::QueryInterface(const TGUID& IID)
{
    for (const TInterfaceCaster& caster : InterfaceCasters) {
        if (!(caster.IID == IID)) continue;
        if (void* self = caster.Cast(this)) return self;
        for (TAggregatedPersistentEx* implementer : implementers_)
            if (void* found = caster.Cast(implementer)) return found;
    }
    return nullptr;
}

TAggregatedPersistentEx* TExtensibleInterfacedPersistent::FindImplementer(TClass AClass) const
{
    // The class must match exactly: an implementer of a descendant class is not found, and so does
    // not stop AddImplementer from adding one of the base class.
    for (TAggregatedPersistentEx* implementer : implementers_)
        if (implementer->ClassType() == AClass) return implementer;
    return nullptr;
}

TAggregatedPersistentEx* TExtensibleInterfacedPersistent::AddImplementer(TClass AClass)
{
    if (!AClass->InheritsFrom(ClassOf<TAggregatedPersistentEx>())) throw EInvalidOperation("Invalid class type");
    if (FindImplementer(AClass)) throw EInvalidOperation("Implementation of that class already exists");
    // The new object enters implementers_ through its own constructor, so it must not be
    // registered again here.
    return static_cast<TAggregatedPersistentEx*>(AClass->CreateInstance(this));
}

void TExtensibleInterfacedPersistent::UnregisterImplementer(TAggregatedPersistentEx* Implementer)
{
    std::erase(implementers_, Implementer);
}

// Each deleted implementer takes itself out of implementers_ in its destructor, which is what
// makes the loop in here end.
void TExtensibleInterfacedPersistent::FreeImplementers()
{
    while (!implementers_.empty()) delete implementers_.back();
}

TAggregatedPersistentEx::TAggregatedPersistentEx(TExtensibleInterfacedPersistent* Controller)
    : TAggregatedPersistent(Controller)
{
    Controller->RegisterImplementer(this);
}

// This also runs when a descendant's constructor throws, so a half-built implementer does not stay
// in the controller's list.
TAggregatedPersistentEx::~TAggregatedPersistentEx()
{
    Controller()->UnregisterImplementer(this);
}

// ---- Items ------------------------------------------------------------------------------------------

AnsiString QxItemID(const TGUID& Guid)
{
    AnsiString id;
    for (Byte b : GUIDBytes(Guid)) id += IntToHex(Integer{b}, 2);
    return id;
}

TQxBaseDataItem::TQxBaseDataItem(TQxBaseDataItems* Owner) : owner_(Owner), id_(QxItemID(CreateGUID())) {}

// Implementers go while this is still a TQxBaseDataItem. In the base destructor the dynamic_cast
// behind their Item() would already give null.
TQxBaseDataItem::~TQxBaseDataItem()
{
    FreeImplementers();
}

IQxDataItems* TQxBaseDataItem::Items()
{
    return owner_;
}

Integer TQxBaseDataItem::Index()
{
    // Gives -1 when the owner is another kind of list, or while the item is not in the list, as
    // during its construction.
    auto* list = dynamic_cast<TQxDataItemsList*>(owner_);
    return list ? list->IndexOf(this) : -1;
}

bool TQxBaseDataItem::IsParentOf(IQxDataItem* Item)
{
    // The climb starts at Item itself, so an item counts as its own parent; a null Item gives
    // false.
    for (IQxDataItem* item = Item; item; item = item->Items() ? item->Items()->ParentItem() : nullptr)
        if (item == this) return true;
    return false;
}

IQxDataItems* TQxBaseDataItem::SubItems()
{
    auto* sub = dynamic_cast<TQxBaseDataItemSubItems*>(FindImplementer(ClassOf<TQxBaseDataItemSubItems>()));
    return sub ? sub->List() : nullptr;
}

TQxDataItemsList* TQxBaseDataItem::NeedSubItems()
{
    if (!SubItems()) AddImplementer<TQxBaseDataItemSubItems>();
    // The downcast holds because SubItems returns only the list made by TQxBaseDataItemSubItems,
    // which is a TQxDataItemsList.
    return static_cast<TQxDataItemsList*>(SubItems());
}

TPersistent* TQxBaseDataItem::GetOwner()
{
    return owner_;
}

AnsiString TQxBaseDataItem::GetNamePath()
{
    AnsiString owner = "Unknown";
    // From a nested item the climb passes its list, the parent item, that item's list and so on,
    // up to the first component; without one the name stays "Unknown".
    for (TPersistent* p = GetOwner(); p; p = p->GetOwner()) {
        if (auto* component = dynamic_cast<TComponent*>(p)) {
            owner = component->Name();
            break;
        }
    }
    return owner + ": Item[" + id_ + "]";
}

// Change must do the actual assignment, so that the provider hears Changing with the old value in
// place and Changed with the new one.
void TQxBaseDataItem::NotifyChanged(const std::function<void()>& Change)
{
    if (owner_) owner_->Changing(qxcrItemChanged, this);
    Change();
    if (owner_) owner_->Changed(qxcrItemChanged, this);
}

void TQxDataItemTextImpl::SetPlainText(const AnsiString& Value)
{
    if (Value == text_) return;
    Item()->NotifyChanged([&] { text_ = Value; });
}

AnsiString TQxDataItemContextTextImpl::GetText(IQxDataConsumer* Consumer)
{
    // The nearest context wins: with a text stored only for A, a consumer in A's child B reads A's
    // text. A stored empty text also ends the search. Without a consumer, context or match, the
    // plain text is used.
    for (IQxDataContext* context = Consumer ? Consumer->GetContextObject() : nullptr; context;
         context = context->ParentContext()) {
        const auto found = texts_.find(context);
        if (found != texts_.end()) return found->second;
    }
    return PlainText();
}

// Writes to the consumer's own context, even if the text it read came from an ancestor; from then
// on that context has a text of its own.
void TQxDataItemContextTextImpl::SetText(IQxDataConsumer* Consumer, const AnsiString& Value)
{
    IQxDataContext* context = Consumer ? Consumer->GetContextObject() : nullptr;
    if (context)
        SetContextText(context, Value);
    else
        SetPlainText(Value);
}

void TQxDataItemContextTextImpl::SetContextText(IQxDataContext* Context, const AnsiString& Value)
{
    Item()->NotifyChanged([&] { texts_[Context] = Value; });
}

void TQxDataItemBlockableTextImpl::SetReadOnly(bool Value)
{
    if (Value == readOnly_) return;
    Item()->NotifyChanged([&] { readOnly_ = Value; });
}

// Index must be 0 (Alignment), 1 (ImageIndex) or 2 (SelectedIndex); it is not range checked.
void TQxDataItemImageImpl::SetValue(Integer Index, Integer Value)
{
    if (values_[Index] == Value) return;
    Item()->NotifyChanged([&] { values_[Index] = Value; });
}

// The child list gets no provider, only the item as parent and owner, so
// TQxBaseDataItems::Provider has to climb through that item.
TQxBaseDataItemSubItems::TQxBaseDataItemSubItems(TExtensibleInterfacedPersistent* Controller)
    : TQxDataItemAggregatedObject(Controller), list_(std::make_unique<TQxDataItemsList>(nullptr, Item(), Item()))
{
}

TQxBaseDataItemSubItems::~TQxBaseDataItemSubItems() = default;

// ---- Item lists -------------------------------------------------------------------------------------

namespace {

std::vector<AnsiString> SplitPath(const AnsiString& Path)
{
    // Starts with one segment, so n separators give n + 1 segments: "A\B" gives "A" and "B", "\A"
    // gives an empty one and "A", and an empty path gives a single empty one.
    std::vector<AnsiString> segments(1);
    for (char c : Path) {
        if (c == '\\' || c == '/')
            segments.emplace_back();
        else
            segments.back() += c;
    }
    return segments;
}

// The last item of the list with that ID (ignoring case), or null.
IQxDataItem* FindInList(IQxDataItems* Items, const AnsiString& ID)
{
    // IDs are not checked for uniqueness when set, so the backward search decides which duplicate
    // is found.
    for (Integer i = Items->Count() - 1; i >= 0; --i)
        if (SameText(Items->Item(i)->GetID(), ID)) return Items->Item(i);
    return nullptr;
}

template <class T>
T* CheckedAt(const std::vector<std::unique_ptr<T>>& List, Integer Index)
{
    if (Index < 0 || Index >= static_cast<Integer>(List.size())) throw EListError(rtlconsts::SListIndexError, {Index});
    return List[Index].get();
}

}  // namespace

TQxBaseDataItems::TQxBaseDataItems(IQxDataProvider* Provider, TQxBaseDataItem* Parent, TPersistent* Owner)
    : provider_(Provider), parent_(Parent), owner_(Owner)
{
}

IQxDataProvider* TQxBaseDataItems::Provider()
{
    // Recurses through the parent's list up to the root list, the one whose provider_ counts.
    if (parent_ && parent_->Owner()) return parent_->Owner()->Provider();
    return provider_;
}

IQxDataItem* TQxBaseDataItems::FindByID(const AnsiString& ID, bool Recursive)
{
    if (IQxDataItem* found = FindInList(this, ID)) return found;
    if (!Recursive) return nullptr;
    // This list is searched completely before any child list, so a match here beats a deeper one;
    // branches are then tried from the last item back.
    for (Integer i = Count() - 1; i >= 0; --i)
        if (IQxDataItems* sub = Item(i)->SubItems())
            if (IQxDataItem* found = sub->FindByID(ID, true)) return found;
    return nullptr;
}

IQxDataItem* TQxBaseDataItems::FindByPath(const AnsiString& Path)
{
    const std::vector<AnsiString> segments = SplitPath(Path);
    IQxDataItems* list = this;
    IQxDataItem* found = nullptr;
    // For "A\B" the first pass finds A and moves list to its children, and the second finds B
    // there. Because found is reset on each pass, a path that ends in ".." gives null.
    for (size_t i = 0; i < segments.size(); ++i) {
        const AnsiString& segment = segments[i];
        found = nullptr;
        if (segment == "..") {
            IQxDataItem* parent = list->ParentItem();
            if (!parent) return nullptr;
            // Moves to the list that holds the parent item, so "..\X" looks for X among the
            // parent's siblings.
            list = parent->Items();
        } else if (segment.empty() && i == 0 && segments.size() > 1) {
            IQxDataProvider* provider = Provider();
            if (!provider) return nullptr;
            list = provider->RootItems();
        } else {
            found = FindInList(list, segment);
            if (!found) return nullptr;
            // Only a segment with more to follow needs a child list; a last item without children
            // is still a valid result.
            if (i + 1 < segments.size() && !(list = found->SubItems())) return nullptr;
        }
    }
    return found;
}

void TQxBaseDataItems::Changing(Integer Reason, TObject* Subject)
{
    // A list that reaches no provider changes silently.
    if (IQxDataProvider* provider = Provider()) provider->Changing(Reason, Subject);
}

void TQxBaseDataItems::Changed(Integer Reason, TObject* Subject)
{
    if (IQxDataProvider* provider = Provider()) provider->Changed(Reason, Subject);
}

TQxDataItemsList::~TQxDataItemsList()
{
    // Implementers go first because they may still use the list through List().
    FreeImplementers();
    while (!items_.empty()) items_.pop_back();
}

TQxBaseDataItem* TQxDataItemsList::At(Integer Index) const
{
    return CheckedAt(items_, Index);
}

Integer TQxDataItemsList::IndexOf(const TQxBaseDataItem* Item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == Item) return static_cast<Integer>(i);
    return -1;
}

TQxBaseDataItem* TQxDataItemsList::Add(TClass ItemClass)
{
    if (!ItemClass) ItemClass = ClassOf<TQxBaseDataItem>();
    // Held as a plain TObject until the class is verified, so an instance of a wrong class is
    // freed when the exception is thrown.
    std::unique_ptr<TObject> object(ItemClass->CreateInstance(this));
    auto* item = dynamic_cast<TQxBaseDataItem*>(object.get());
    if (!item) throw EInvalidOperation("Invalid class type");
    object.release();
    std::unique_ptr<TQxBaseDataItem> owned(item);
    // Leaves the item's lifetime to the list: paired _AddRef and _Release calls can no longer
    // delete it.
    owned->SuspendRefCount();
    // The subject is the list here, since the item is not in it yet; Changed then passes the item.
    Changing(qxcrItemAdded, this);
    items_.push_back(std::move(owned));
    Changed(qxcrItemAdded, item);
    return item;
}

void TQxDataItemsList::Delete(Integer Index)
{
    TQxBaseDataItem* item = At(Index);
    Changing(qxcrItemDeleted, item);
    // The item leaves the vector before it is destroyed, so code run by its destructor no longer
    // finds it in the list. Changed passes null because the item no longer exists by then.
    std::unique_ptr<TQxBaseDataItem> gone = std::move(items_[Index]);
    items_.erase(items_.begin() + Index);
    gone.reset();
    Changed(qxcrItemDeleted, nullptr);
}

void TQxDataItemsList::Remove(TQxBaseDataItem* Item)
{
    const Integer index = IndexOf(Item);
    if (index >= 0) Delete(index);
}

void TQxDataItemsList::Clear()
{
    Changing(qxcrListChanged, this);
    std::vector<std::unique_ptr<TQxBaseDataItem>> gone;
    // Empties the list before the first item is destroyed. CanDelete is not asked here; that is
    // left to TQxBaseDataItemsListManagement.
    gone.swap(items_);
    while (!gone.empty()) gone.pop_back();
    Changed(qxcrListChanged, this);
}

TSize TQxCustomDataItemsTextRenderer::MeasureItem(TCanvas* Canvas, IQxDataItem* Item)
{
    return TQxDP_ProviderTextOnlyRender().Measure(Canvas, Item);
}

void TQxBaseDataItemsListManagement::Clear()
{
    TQxDataItemsList* list = List();
    // All items are checked before any is deleted, so one protected item leaves the whole list
    // untouched.
    for (Integer i = 0; i < list->Count(); ++i)
        if (!list->At(i)->CanDelete()) throw EInvalidOperation("Item cannot be deleted");
    list->Clear();
}

void TQxBaseDataItemsListManagement::Delete(Integer Index)
{
    if (!List()->At(Index)->CanDelete()) throw EInvalidOperation("Item cannot be deleted");
    List()->Delete(Index);
}

void TQxBaseDataItemsListManagement::Remove(TQxBaseDataItem* Item)
{
    const Integer index = List()->IndexOf(Item);
    // Goes through this class's Delete, not the list's, to keep the CanDelete check; an item from
    // elsewhere is ignored.
    if (index >= 0) Delete(index);
}

void TQxCustomDataItemsImages::SetImages(Integer Index, TCustomImageList* Value)
{
    if (images_[Index] == Value) return;
    List()->Changing(qxcrListChanged, List());
    images_[Index] = Value;
    List()->Changed(qxcrListChanged, List());
}

// The item is not looked at, so long and short texts measure the same.
TSize TQxDP_ProviderTextOnlyRender::Measure(TCanvas* Canvas, IQxDataItem*)
{
    return Canvas->TextExtent("WyWyWyWyWyWyWyWyWyWy");
}

AnsiString TQxDP_ProviderTextOnlyRender::ItemText(IQxDataItem* Item, IQxDataConsumer* Consumer)
{
    // A null Item also ends up with the note, as the cast of null gives null.
    auto* extensible = dynamic_cast<TExtensibleInterfacedPersistent*>(Item);
    IQxDataItemText* text = extensible ? extensible->Query<IQxDataItemText>() : nullptr;
    if (!text) return "(item does not support the IQxDataItemText interface)";
    return text->GetText(Consumer);
}

// ---- Contexts ---------------------------------------------------------------------------------------

IQxDataContext* TQxBaseDataContexts::FindByPath(const AnsiString& Path)
{
    const std::vector<AnsiString> segments = SplitPath(Path);
    IQxDataContexts* list = this;
    IQxDataContext* found = nullptr;
    for (size_t i = 0; i < segments.size(); ++i) {
        const AnsiString& segment = segments[i];
        found = nullptr;
        if (segment == "..") {
            // IQxDataContexts is cast to the class to reach Parent(); a list of another kind, or a
            // top-level one, ends the search with null.
            auto* owner = dynamic_cast<TQxBaseDataContexts*>(list);
            TQxBaseDataContext* parent = owner ? owner->Parent() : nullptr;
            if (!parent) return nullptr;
            list = parent->ContextsList();
        } else if (segment.empty() && i == 0 && segments.size() > 1) {
            if (!provider_ || !(list = provider_->Contexts())) return nullptr;
        } else {
            found = list->ContextByName(segment);
            if (!found) return nullptr;
            auto* context = dynamic_cast<TQxDataContext*>(found);
            // Going deeper needs a TQxDataContext, the class that holds a child list; the last
            // segment may be any context.
            if (i + 1 < segments.size() && !(context && (list = context->Contexts()))) return nullptr;
        }
    }
    return found;
}

TQxDataContexts::~TQxDataContexts()
{
    FreeImplementers();
    while (!contexts_.empty()) contexts_.pop_back();
}

TQxDataContext* TQxDataContexts::At(Integer Index) const
{
    return CheckedAt(contexts_, Index);
}

IQxDataContext* TQxDataContexts::Context(Integer Index)
{
    return At(Index);
}

IQxDataContext* TQxDataContexts::ContextByName(const AnsiString& Name)
{
    for (auto it = contexts_.rbegin(); it != contexts_.rend(); ++it)
        if (SameText((*it)->GetName(), Name)) return it->get();
    return nullptr;
}

// Compares without case and within this list only, so "Main" and "MAIN" clash as siblings but may
// exist at different levels.
void TQxDataContexts::CheckName(const AnsiString& Name, const TQxDataContext* Except) const
{
    for (const auto& context : contexts_)
        if (context.get() != Except && SameText(context->GetName(), Name))
            throw EQxDataContexts("A context with that name already exists");
}

TQxDataContext* TQxDataContexts::Add(const AnsiString& Name, TClass ContextClass)
{
    // Checked before anything is created or announced, so a name in use leaves no trace.
    CheckName(Name, nullptr);
    if (!ContextClass) ContextClass = ClassOf<TQxManagedDataContext>();
    std::unique_ptr<TObject> object(ContextClass->CreateInstance(this));
    auto* context = dynamic_cast<TQxDataContext*>(object.get());
    if (!context) throw EQxDataContexts("Invalid class type");
    object.release();
    std::unique_ptr<TQxDataContext> owned(context);
    owned->SuspendRefCount();
    owned->SetName(Name);
    if (Provider()) Provider()->Changing(qxcrContextAdded, this);
    contexts_.push_back(std::move(owned));
    if (Provider()) Provider()->Changed(qxcrContextAdded, context);
    return context;
}

void TQxDataContexts::Delete(Integer Index)
{
    TQxDataContext* context = At(Index);
    // Unlike TQxDataItemsList::Delete, this asks CanDelete itself, so a TQxFixedDataContext cannot
    // be removed this way.
    if (!context->CanDelete()) throw EQxDataContexts("Context cannot be deleted");
    if (Provider()) Provider()->Changing(qxcrContextDeleted, context);
    std::unique_ptr<TQxDataContext> gone = std::move(contexts_[Index]);
    contexts_.erase(contexts_.begin() + Index);
    gone.reset();
    if (Provider()) Provider()->Changed(qxcrContextDeleted, nullptr);
}

TQxBaseDataContext::TQxBaseDataContext(TQxBaseDataContexts* Owner) : owner_(Owner)
{
    if (!Owner) throw EQxDataContexts("Cannot create a context without a context list owner");
}

// The base constructor runs first and throws on a null Owner, so Owner->Provider() is reached only
// with a real list. Handing the provider down lets a leading separator in FindByPath work from any
// level.
TQxDataContext::TQxDataContext(TQxBaseDataContexts* Owner)
    : TQxBaseDataContext(Owner), contexts_(std::make_unique<TQxDataContexts>(Owner->Provider(), this))
{
}

TQxDataContext::~TQxDataContext()
{
    FreeImplementers();
}

void TQxDataContext::SetName(const AnsiString& Value)
{
    // Passing this as the exception lets a context keep its name or change only its case.
    if (auto* siblings = dynamic_cast<TQxDataContexts*>(Owner())) siblings->CheckName(Value, this);
    name_ = Value;
}
