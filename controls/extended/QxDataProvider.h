#pragma once
// The data-provider classes: extensible persistents with aspect implementers, items and item lists,
// contexts, and consumers with item selection and a flattened view of the item tree.

#include "controls/extended/QxDataProviderIntf.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormParser.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"

#include <map>
#include <memory>
#include <vector>

ZV_EXCEPTION_CLASS(EQxDataContexts, Exception);
ZV_EXCEPTION_CLASS(EQxDataConsumer, Exception);

class TAggregatedPersistentEx;

// Reference counted (counting can be suspended); further interfaces come from implementer objects that
// it owns. A query asks the object itself first, then each implementer in order.
class TExtensibleInterfacedPersistent : public TPersistent, public virtual IInterface {
public:
    TExtensibleInterfacedPersistent() = default;
    TExtensibleInterfacedPersistent(const TExtensibleInterfacedPersistent&) = delete;
    TExtensibleInterfacedPersistent& operator=(const TExtensibleInterfacedPersistent&) = delete;
    // Freeing one that still has references is a run-time error: the process stops.
    ~TExtensibleInterfacedPersistent() override;

    Integer _AddRef() override;
    Integer _Release() override;
    void SuspendRefCount() { ++suspended_; }
    void ResumeRefCount() { --suspended_; }
    Integer RefCount() const { return refCount_; }

    // The object (itself or an implementer) with the interface of that identity, or null.
    void* QueryInterface(const TGUID& IID);
    template <class I>
    I* Query()
    {
        return static_cast<I*>(QueryInterface(I::IID));
    }

    const std::vector<TAggregatedPersistentEx*>& Implementers() const { return implementers_; }
    TAggregatedPersistentEx* FindImplementer(TClass AClass) const;
    // A new implementer of AClass (a descendant of TAggregatedPersistentEx); raises EInvalidOperation
    // when one of that class is there already.
    TAggregatedPersistentEx* AddImplementer(TClass AClass);
    template <class C>
    C* AddImplementer()
    {
        return static_cast<C*>(AddImplementer(ClassOf<C>()));
    }
    // Called by the implementers themselves on construction and destruction.
    void RegisterImplementer(TAggregatedPersistentEx* Implementer) { implementers_.push_back(Implementer); }
    void UnregisterImplementer(TAggregatedPersistentEx* Implementer);

protected:
    // Frees the implementers (each removes itself); descendants call it before their own parts go.
    void FreeImplementers();

private:
    Integer refCount_ = 0;
    Integer suspended_ = 0;
    std::vector<TAggregatedPersistentEx*> implementers_;
};

// An object living inside a controller; its reference counting is the controller's.
class TAggregatedPersistent : public TPersistent, public virtual IInterface {
public:
    using TCreateArg = TExtensibleInterfacedPersistent*;
    explicit TAggregatedPersistent(TExtensibleInterfacedPersistent* Controller) : controller_(Controller) {}

    Integer _AddRef() override { return controller_->_AddRef(); }
    Integer _Release() override { return controller_->_Release(); }
    TExtensibleInterfacedPersistent* Controller() const { return controller_; }
    TPersistent* GetOwner() override { return controller_; }

private:
    TExtensibleInterfacedPersistent* controller_;
};

// An implementer that joins its controller's list on construction and leaves it on destruction.
class TAggregatedPersistentEx : public TAggregatedPersistent {
public:
    explicit TAggregatedPersistentEx(TExtensibleInterfacedPersistent* Controller);
    ~TAggregatedPersistentEx() override;
};

class TQxBaseDataItems;
class TQxDataItemsList;
class TQxBaseDataContexts;

// ---- Items ------------------------------------------------------------------------------------------

class TQxBaseDataItem : public TExtensibleInterfacedPersistent, public IQxDataItem {
public:
    using TCreateArg = TQxBaseDataItems*;
    // A fresh ID; the list adds the item.
    explicit TQxBaseDataItem(TQxBaseDataItems* Owner);
    ~TQxBaseDataItem() override;

    IQxDataItems* Items() override;
    AnsiString GetID() override { return id_; }
    void SetID(const AnsiString& Value) { id_ = Value; }
    Integer Index() override;
    bool IsParentOf(IQxDataItem* Item) override;
    IQxDataItems* SubItems() override;
    // The child list, made on first use.
    TQxDataItemsList* NeedSubItems();
    virtual bool CanDelete() { return true; }

    TQxBaseDataItems* Owner() const { return owner_; }
    TPersistent* GetOwner() override;
    // "<owning component>: Item[<ID>]"
    AnsiString GetNamePath() override;
    // Tells the provider that an aspect of the item changed.
    void NotifyChanged(const std::function<void()>& Change);

private:
    TQxBaseDataItems* owner_;
    AnsiString id_;
};

// An item ID: the identifier's bytes in memory order, two upper-case digits each.
AnsiString QxItemID(const TGUID& Guid);

class TQxDataItemAggregatedObject : public TAggregatedPersistentEx {
public:
    using TAggregatedPersistentEx::TAggregatedPersistentEx;
    TQxBaseDataItem* Item() const { return dynamic_cast<TQxBaseDataItem*>(Controller()); }
};

class TQxBaseDataItemTextImpl : public TQxDataItemAggregatedObject, public IQxDataItemText {
public:
    using TQxDataItemAggregatedObject::TQxDataItemAggregatedObject;
    bool CanEdit() override { return true; }
};

class TQxDataItemTextImpl : public TQxBaseDataItemTextImpl {
public:
    using TQxBaseDataItemTextImpl::TQxBaseDataItemTextImpl;
    AnsiString GetText(IQxDataConsumer*) override { return text_; }
    void SetText(IQxDataConsumer*, const AnsiString& Value) override { SetPlainText(Value); }
    const AnsiString& PlainText() const { return text_; }
    void SetPlainText(const AnsiString& Value);

private:
    AnsiString text_;
};

// One text per context; a consumer reads the text of its context or the nearest ancestor that has one.
class TQxDataItemContextTextImpl : public TQxDataItemTextImpl {
public:
    using TQxDataItemTextImpl::TQxDataItemTextImpl;
    AnsiString GetText(IQxDataConsumer* Consumer) override;
    void SetText(IQxDataConsumer* Consumer, const AnsiString& Value) override;
    void SetContextText(IQxDataContext* Context, const AnsiString& Value);

private:
    std::map<IQxDataContext*, AnsiString> texts_;
};

class TQxDataItemBlockableTextImpl : public TQxDataItemTextImpl {
public:
    using TQxDataItemTextImpl::TQxDataItemTextImpl;
    bool CanEdit() override { return !readOnly_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);

private:
    bool readOnly_ = false;
};

class TQxBaseDataItemImageImpl : public TQxDataItemAggregatedObject {
public:
    using TQxDataItemAggregatedObject::TQxDataItemAggregatedObject;
};

class TQxDataItemImageImpl : public TQxBaseDataItemImageImpl {
public:
    using TQxBaseDataItemImageImpl::TQxBaseDataItemImageImpl;
    Integer Alignment() const { return values_[0]; }
    Integer ImageIndex() const { return values_[1]; }
    Integer SelectedIndex() const { return values_[2]; }
    void SetValue(Integer Index, Integer Value);
    Integer Value(Integer Index) const { return values_[Index]; }

private:
    Integer values_[3] = {0, 0, 0};
};

// The item's child list.
class TQxBaseDataItemSubItems : public TQxDataItemAggregatedObject {
public:
    explicit TQxBaseDataItemSubItems(TExtensibleInterfacedPersistent* Controller);
    ~TQxBaseDataItemSubItems() override;
    TQxDataItemsList* List() const { return list_.get(); }

private:
    std::unique_ptr<TQxDataItemsList> list_;
};

// ---- Item lists -------------------------------------------------------------------------------------

class TQxBaseDataItems : public TExtensibleInterfacedPersistent, public IQxDataItems {
public:
    // A root list names its provider; a child list its parent item.
    TQxBaseDataItems(IQxDataProvider* Provider, TQxBaseDataItem* Parent, TPersistent* Owner);

    IQxDataItem* ParentItem() override { return parent_; }
    TQxBaseDataItem* Parent() const { return parent_; }
    IQxDataProvider* Provider() override;
    IQxDataItem* FindByID(const AnsiString& ID, bool Recursive) override;
    // Segments split at "\" or "/": ".." the parent's list, a leading separator the root list, else IDs.
    IQxDataItem* FindByPath(const AnsiString& Path);
    TPersistent* GetOwner() override { return owner_; }

    void Changing(Integer Reason, TObject* Subject);
    void Changed(Integer Reason, TObject* Subject);

private:
    IQxDataProvider* provider_;
    TQxBaseDataItem* parent_;
    TPersistent* owner_;
};

// Owns its items; they count no references.
class TQxDataItemsList : public TQxBaseDataItems {
public:
    using TQxBaseDataItems::TQxBaseDataItems;
    ~TQxDataItemsList() override;

    Integer Count() override { return static_cast<Integer>(items_.size()); }
    IQxDataItem* Item(Integer Index) override { return At(Index); }
    TQxBaseDataItem* At(Integer Index) const;
    Integer IndexOf(const TQxBaseDataItem* Item) const;

    // A new item of ItemClass (a TQxBaseDataItem by default), added at the end.
    TQxBaseDataItem* Add(TClass ItemClass = nullptr);
    void Delete(Integer Index);
    void Remove(TQxBaseDataItem* Item);
    void Clear();

private:
    std::vector<std::unique_ptr<TQxBaseDataItem>> items_;
};

class TQxDataItemsAggregatedObject : public TAggregatedPersistentEx {
public:
    using TAggregatedPersistentEx::TAggregatedPersistentEx;
    TQxDataItemsList* List() const { return dynamic_cast<TQxDataItemsList*>(Controller()); }
};

class TQxBaseDataItemsRenderer : public TQxDataItemsAggregatedObject {
public:
    using TQxDataItemsAggregatedObject::TQxDataItemsAggregatedObject;
    virtual TSize MeasureItem(TCanvas* Canvas, IQxDataItem* Item) = 0;
};

class TQxCustomDataItemsTextRenderer : public TQxBaseDataItemsRenderer {
public:
    using TQxBaseDataItemsRenderer::TQxBaseDataItemsRenderer;
    TSize MeasureItem(TCanvas* Canvas, IQxDataItem* Item) override;
};

class TQxBaseDataItemsManagement : public TQxDataItemsAggregatedObject {
public:
    using TQxDataItemsAggregatedObject::TQxDataItemsAggregatedObject;
};

// Adding, clearing, deleting and removing; an item that cannot be deleted raises "Item cannot be deleted".
class TQxBaseDataItemsListManagement : public TQxBaseDataItemsManagement {
public:
    using TQxBaseDataItemsManagement::TQxBaseDataItemsManagement;
    TQxBaseDataItem* Add(TClass ItemClass = nullptr) { return List()->Add(ItemClass); }
    void Clear();
    void Delete(Integer Index);
    void Remove(TQxBaseDataItem* Item);
};

class TQxBaseDataItemsImagesImpl : public TQxDataItemsAggregatedObject {
public:
    using TQxDataItemsAggregatedObject::TQxDataItemsAggregatedObject;
};

// The image lists of a list's items; the caller keeps them alive while they are set.
class TQxCustomDataItemsImages : public TQxBaseDataItemsImagesImpl {
public:
    using TQxBaseDataItemsImagesImpl::TQxBaseDataItemsImagesImpl;
    TCustomImageList* Images(Integer Index) const { return images_[Index]; }
    void SetImages(Integer Index, TCustomImageList* Value);

private:
    TCustomImageList* images_[3] = {nullptr, nullptr, nullptr};
};

// Draws or measures an item; only measuring is built.
class TQxDP_ProviderBaseRender : public TObject {
public:
    virtual TSize Measure(TCanvas* Canvas, IQxDataItem* Item) = 0;
};

class TQxDP_ProviderTextOnlyRender : public TQxDP_ProviderBaseRender {
public:
    // The extent of a standard sample text in the canvas font.
    TSize Measure(TCanvas* Canvas, IQxDataItem* Item) override;
    // The item's text, or a note when it has no text aspect.
    static AnsiString ItemText(IQxDataItem* Item, IQxDataConsumer* Consumer);
};

// ---- Contexts ---------------------------------------------------------------------------------------

class TQxBaseDataContext;

class TQxBaseDataContexts : public TExtensibleInterfacedPersistent, public IQxDataContexts {
public:
    TQxBaseDataContexts(IQxDataProvider* Provider, TQxBaseDataContext* Parent) : provider_(Provider), parent_(Parent) {}
    IQxDataProvider* Provider() const { return provider_; }
    TQxBaseDataContext* Parent() const { return parent_; }
    // Segments split at "\" or "/": ".." the parent's contexts, a leading separator the provider's.
    IQxDataContext* FindByPath(const AnsiString& Path);

private:
    IQxDataProvider* provider_;
    TQxBaseDataContext* parent_;
};

class TQxDataContext;

class TQxDataContexts : public TQxBaseDataContexts {
public:
    using TQxBaseDataContexts::TQxBaseDataContexts;
    ~TQxDataContexts() override;

    Integer Count() override { return static_cast<Integer>(contexts_.size()); }
    IQxDataContext* Context(Integer Index) override;
    IQxDataContext* ContextByName(const AnsiString& Name) override;
    TQxDataContext* At(Integer Index) const;

    // A new context of ContextClass (managed by default) named Name; raises on a name in use.
    TQxDataContext* Add(const AnsiString& Name, TClass ContextClass = nullptr);
    void Delete(Integer Index);
    // A context that the provider can have twice (an existing name) raises EQxDataContexts.
    void CheckName(const AnsiString& Name, const TQxDataContext* Except) const;

private:
    std::vector<std::unique_ptr<TQxDataContext>> contexts_;
};

class TQxBaseDataContext : public TExtensibleInterfacedPersistent, public IQxDataContext {
public:
    using TCreateArg = TQxBaseDataContexts*;
    // Raises EQxDataContexts without a list.
    explicit TQxBaseDataContext(TQxBaseDataContexts* Owner);
    IQxDataContexts* ContextsList() override { return owner_; }
    TQxBaseDataContexts* Owner() const { return owner_; }
    IQxDataContext* ParentContext() override { return owner_->Parent(); }
    TPersistent* GetOwner() override { return owner_; }

private:
    TQxBaseDataContexts* owner_;
};

class TQxDataContext : public TQxBaseDataContext {
public:
    explicit TQxDataContext(TQxBaseDataContexts* Owner);
    ~TQxDataContext() override;
    AnsiString GetName() override { return name_; }
    // Raises "A context with that name already exists" when a sibling has the name.
    void SetName(const AnsiString& Value);
    TQxDataContexts* Contexts() const { return contexts_.get(); }
    virtual bool CanDelete() { return true; }
    // Only contexts that can be deleted are streamed.
    bool IsStored() { return CanDelete(); }

private:
    AnsiString name_;
    std::unique_ptr<TQxDataContexts> contexts_;
};

class TQxManagedDataContext : public TQxDataContext {
public:
    using TQxDataContext::TQxDataContext;
};

class TQxFixedDataContext : public TQxDataContext {
public:
    using TQxDataContext::TQxDataContext;
    bool CanDelete() override { return false; }
};

// ---- Consumers --------------------------------------------------------------------------------------

class TQxDataConsumer;
using TQxConsumerChangeEvent = TDelegate<void(TQxDataConsumer* Sender, Integer Reason)>;

// A control's link to a provider and context; it counts no references.
class TQxDataConsumer : public TExtensibleInterfacedPersistent, public IQxDataConsumer {
public:
    TQxDataConsumer() = default;
    ~TQxDataConsumer() override;

    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    IQxDataProvider* GetProvider() override { return provider_; }
    TComponent* Provider() const { return providerComponent_; }
    // A component that is a provider (or null).
    void SetProvider(TComponent* Value);
    IQxDataContext* GetContextObject() override { return context_; }
    AnsiString Context();
    void SetContext(const AnsiString& Path);
    void SetContextObject(IQxDataContext* Value);

    void ProviderChanging(Integer Reason, TObject* Subject) override;
    void ProviderChanged(Integer Reason, TObject* Subject) override;
    // Tells the owner control (OnChange) and the aspects.
    void Report(Integer Reason);

    TQxConsumerChangeEvent OnChange;

private:
    void Attach(TComponent* Component, IQxDataProvider* Provider);

    TComponent* providerComponent_ = nullptr;
    IQxDataProvider* provider_ = nullptr;
    IQxDataContext* context_ = nullptr;
};

class TQxDataConsumerAggregatedObject : public TAggregatedPersistentEx {
public:
    using TAggregatedPersistentEx::TAggregatedPersistentEx;
    TQxDataConsumer* Consumer() const { return dynamic_cast<TQxDataConsumer*>(Controller()); }
    virtual void ProviderChanging(Integer, TObject*) {}
    virtual void ProviderChanged(Integer, TObject*) {}
    virtual void ConsumerChanged(Integer) {}
};

class TQxDataConsumerItemSelect : public TQxDataConsumerAggregatedObject {
public:
    using TQxDataConsumerAggregatedObject::TQxDataConsumerAggregatedObject;
    TQxBaseDataItem* Item() const { return item_; }
    void SetItem(TQxBaseDataItem* Value);
    void ProviderChanging(Integer Reason, TObject* Subject) override;
    void ProviderChanged(Integer Reason, TObject* Subject) override;
    void ConsumerChanged(Integer Reason) override;

private:
    void ClearItem();

    TQxBaseDataItem* item_ = nullptr;
    bool pendingCheck_ = false;
};

// Flags of a view entry beside its nesting level (low 24 bits).
constexpr Cardinal qxvfExpanded = 0x20000000;
constexpr Cardinal qxvfHasSubList = 0x40000000;
constexpr Cardinal qxvfHasChildren = 0x80000000;
constexpr Cardinal qxvfLevelMask = 0x00FFFFFF;

struct TQxViewEntry {
    AnsiString ID;
    Cardinal Flags = 0;
};

class TQxCustomDataConsumerViewList : public TQxDataConsumerAggregatedObject {
public:
    using TQxDataConsumerAggregatedObject::TQxDataConsumerAggregatedObject;

    Integer Count() const { return static_cast<Integer>(entries_.size()); }
    const TQxViewEntry& Entry(Integer Index) const;
    Integer Level(Integer Index) const { return static_cast<Integer>(Entry(Index).Flags & qxvfLevelMask); }
    // The nearest earlier entry of a lower level, or -1.
    Integer ParentIndex(Integer Index) const;
    IQxDataItem* ItemAt(Integer Index);
    void Rebuild();
    void Expand(Integer Index);
    void Collapse(Integer Index);
    // Levels below it are expanded when the view is built.
    Integer AutoExpandLevel = 0;
    Integer LevelIndent() const { return levelIndent_; }
    void SetLevelIndent(Integer Value);

    void ProviderChanging(Integer Reason, TObject* Subject) override;
    void ProviderChanged(Integer Reason, TObject* Subject) override;
    void ConsumerChanged(Integer Reason) override;

private:
    Integer IndexOfID(const AnsiString& ID) const;
    Integer EndOfBranch(Integer Index) const;
    // Inserts the entries of Items' items at Position (and their expanded children); gives the end.
    Integer InsertItems(IQxDataItems* Items, Integer Position, Cardinal Level);
    Integer InsertItem(IQxDataItem* Item, Integer Position, Cardinal Level);
    void ViewChanged();

    std::vector<TQxViewEntry> entries_;
    Integer levelIndent_ = 16;
};

class TQxDataConsumerViewList : public TQxCustomDataConsumerViewList {
public:
    using TQxCustomDataConsumerViewList::TQxCustomDataConsumerViewList;
};

// ---- Reading ----------------------------------------------------------------------------------------

// Fills List from a description's "Items" collection: each item names its class in "ClassName" and
// may hold "Extensions" (implementers) and "SubItems".
void ReadQxDataItems(TQxDataItemsList* List, const TFormValue& Value);
// Adds the implementers of an "Extensions" collection to Target.
void ReadQxExtensions(TExtensibleInterfacedPersistent* Target, const TFormValue& Value);

// Writes the data objects' collections ("Items", "Extensions", "SubItems"): each entry names its class in
// "ClassName" before its own properties. PropPath is the path of the entry being written ("[2]" appended to
// the collection's), RootAncestor the component whose handler names events are written with.
class THackWriter : public TPersistent {
public:
    const AnsiString& PropPath() const { return propPath_; }
    void SetPropPath(const AnsiString& Value) { propPath_ = Value; }
    TComponent* RootAncestor() const { return rootAncestor_; }
    void SetRootAncestor(TComponent* Value) { rootAncestor_ = Value; }
    // Value becomes the collection of Objects; false when there is none to write.
    bool WriteObjects(const std::vector<TPersistent*>& Objects, TFormValue& Value);

private:
    AnsiString propPath_;
    TComponent* rootAncestor_ = nullptr;
};
