#pragma once
// The data-provider interfaces: a provider offers a tree of items, with aspects such as text, to
// consumers, optionally in named contexts. Each interface carries its identity for queries.

#include "platform/classes/Interfaces.h"
#include "platform/rtl/Guid.h"

class IQxDataItems;
class IQxDataItem;
class IQxDataConsumer;
class IQxDataContext;
class IQxDataContexts;

// Reasons of the provider's change notices.
enum TQxDataChangeReason : Integer {
    qxcrItemAdded = 0,
    qxcrItemDeleted = 1,
    qxcrItemChanged = 2,
    qxcrListChanged = 3,
    qxcrProviderDestroying = 4,
    qxcrContextAdded = 5,
    qxcrContextDeleted = 6,
    qxcrViewChanged = 8,
};

// Reasons a consumer reports to its owner control.
enum TQxConsumerChangeReason : Integer {
    qxccProvider = 0,
    qxccProviderData = 1,
    qxccView = 2,
    qxccContext = 3,
    qxccOther = 4,
};

class IQxDataProvider : public virtual IInterface {
public:
    static constexpr TGUID IID{0x62A7A17D, 0x1E21, 0x427E, {0x86, 0x1D, 0xC9, 0x2F, 0xBB, 0x9B, 0x09, 0xA6}};
    virtual IQxDataItems* RootItems() = 0;
    // Null when the provider has no contexts.
    virtual IQxDataContexts* Contexts() = 0;
    // Subject: the object the change is about (a list, an item, a context), or null.
    virtual void Changing(Integer Reason, TObject* Subject) = 0;
    virtual void Changed(Integer Reason, TObject* Subject) = 0;
    virtual void RegisterConsumer(IQxDataConsumer* Consumer) = 0;
    virtual void UnregisterConsumer(IQxDataConsumer* Consumer) = 0;

protected:
    ~IQxDataProvider() = default;
};

class IQxDataItems : public virtual IInterface {
public:
    static constexpr TGUID IID{0x93747660, 0x24FB, 0x4294, {0xBF, 0x4E, 0xC7, 0xF8, 0x8E, 0xA2, 0x39, 0x83}};
    virtual IQxDataItem* ParentItem() = 0;
    virtual IQxDataProvider* Provider() = 0;
    virtual Integer Count() = 0;
    virtual IQxDataItem* Item(Integer Index) = 0;
    virtual IQxDataItem* FindByID(const AnsiString& ID, bool Recursive) = 0;

protected:
    ~IQxDataItems() = default;
};

class IQxDataItem : public virtual IInterface {
public:
    static constexpr TGUID IID{0xC965CF64, 0xA1F2, 0x44A4, {0xB6, 0x56, 0x3A, 0x4E, 0xC6, 0xB6, 0x93, 0xE1}};
    virtual IQxDataItems* Items() = 0;
    virtual AnsiString GetID() = 0;
    virtual Integer Index() = 0;
    // True when this item is Item or one of its ancestors.
    virtual bool IsParentOf(IQxDataItem* Item) = 0;
    // The item's child list, or null when it has none.
    virtual IQxDataItems* SubItems() = 0;

protected:
    ~IQxDataItem() = default;
};

class IQxDataConsumer : public virtual IInterface {
public:
    static constexpr TGUID IID{0xB2F18D03, 0xF615, 0x4AA2, {0xA5, 0x1A, 0x74, 0xD3, 0x30, 0xC0, 0x5C, 0x0E}};
    virtual IQxDataProvider* GetProvider() = 0;
    virtual IQxDataContext* GetContextObject() = 0;
    // The provider's notices, as it sends them to registered consumers.
    virtual void ProviderChanging(Integer Reason, TObject* Subject) = 0;
    virtual void ProviderChanged(Integer Reason, TObject* Subject) = 0;

protected:
    ~IQxDataConsumer() = default;
};

class IQxDataContext : public virtual IInterface {
public:
    static constexpr TGUID IID{0xF226D92A, 0x3493, 0x4EF8, {0x9C, 0xE6, 0x03, 0x73, 0x57, 0xEB, 0x0C, 0xEA}};
    virtual AnsiString GetName() = 0;
    // The list that holds the context.
    virtual IQxDataContexts* ContextsList() = 0;
    // The context the list belongs to, or null at the provider's level.
    virtual IQxDataContext* ParentContext() = 0;

protected:
    ~IQxDataContext() = default;
};

class IQxDataContexts : public virtual IInterface {
public:
    static constexpr TGUID IID{0xBA5DC787, 0x29C6, 0x40FA, {0x95, 0x42, 0xF0, 0xA1, 0xE9, 0x2A, 0x2B, 0x30}};
    virtual Integer Count() = 0;
    virtual IQxDataContext* Context(Integer Index) = 0;
    virtual IQxDataContext* ContextByName(const AnsiString& Name) = 0;

protected:
    ~IQxDataContexts() = default;
};

class IQxDataItemText : public virtual IInterface {
public:
    static constexpr TGUID IID{0x94FA56D9, 0x281B, 0x4252, {0xB4, 0x6D, 0x15, 0xE7, 0xBA, 0xDA, 0x70, 0xDA}};
    // The text as Consumer sees it (its context may choose it); Consumer may be null.
    virtual AnsiString GetText(IQxDataConsumer* Consumer) = 0;
    virtual void SetText(IQxDataConsumer* Consumer, const AnsiString& Value) = 0;
    virtual bool CanEdit() = 0;

protected:
    ~IQxDataItemText() = default;
};
