#pragma once
// Collections: ordered lists of items of one class, each with a lasting ID.
//
// Items are created from the collection's item class (its constructor takes the collection), belong
// to the collection and are freed by it; freeing an item takes it out of its collection.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Persistent.h"

#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
public:
    using TCreateArg = TCollection*;

    explicit TCollectionItem(TCollection* Collection);
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    // Moves the item to another collection (or out of any, with null).
    void SetCollection(TCollection* Value);
    // Unique within the collection for its whole life; never reused.
    Integer ID() const { return id_; }
    Integer Index() const;
    // Moves the item; raises EListError "List index out of bounds (%d)" outside the collection.
    void SetIndex(Integer Value);
    // The name shown for the item; the class name unless a descendant says otherwise.
    virtual AnsiString DisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const AnsiString& Value);

    TPersistent* GetOwner() override;
    // The collection's path and the index in brackets: "Form1.Items[2]".
    AnsiString GetNamePath() override;

protected:
    // Tells the collection that this item (or, with AllItems, every item) changed.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    Integer id_ = 0;
};

class TCollection : public TPersistent {
public:
    // ItemClass descends from TCollectionItem and can be created from its class reference.
    explicit TCollection(TClass ItemClass);
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    ~TCollection() override;

    TClass ItemClass() const { return itemClass_; }
    Integer Count() const { return static_cast<Integer>(items_.size()); }
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    TCollectionItem* Items(Integer Index) const;
    // Assigns Value's state to the item at Index.
    void SetItem(Integer Index, TCollectionItem* Value);

    TCollectionItem* Add();
    TCollectionItem* Insert(Integer Index);
    void Delete(Integer Index);
    void Clear();
    TCollectionItem* FindItemID(Integer ID) const;

    // Changes inside the bracket are reported once, by the last EndUpdate.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    Integer UpdateCount() const { return updateCount_; }

    // Copies the items of another collection; other sources as TPersistent does.
    void Assign(TPersistent* Source) override;
    // The owner's path and the name of the owner's property that holds the collection: "Form1.Items".
    AnsiString GetNamePath() override;

protected:
    // Called after a change when no update is open: for the item that changed, or null for all.
    virtual void Update(TCollectionItem* Item) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    AnsiString PropName();

    TClass itemClass_;
    std::vector<TCollectionItem*> items_;
    Integer nextId_ = 0;
    Integer updateCount_ = 0;
};

// A collection with an owner in the naming hierarchy (the component or object that holds it).
class TOwnedCollection : public TCollection {
public:
    TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), owner_(AOwner) {}
    TPersistent* GetOwner() override { return owner_; }

private:
    TPersistent* owner_;
};
