#pragma once
// Components: named objects in an ownership tree with notifications.
//
// A component created with an owner is destroyed by it (owned components go in reverse order of
// insertion); deleting a component directly takes it out of its owner first. Components that refer to
// components of another owner ask for a free notification, so they hear of the other's destruction.

#include "platform/classes/Sets.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Persistent.h"

#include <vector>

enum TOperation { opInsert, opRemove };

ZV_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning, csUpdating,
        csFreeNotification);
using TComponentState = Set<TComponentStateItem, csLoading, csFreeNotification>;

class TComponent : public TPersistent {
public:
    using TCreateArg = TComponent*;

    explicit TComponent(TComponent* AOwner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    TPersistent* GetOwner() override { return owner_; }

    const AnsiString& Name() const { return name_; }
    // Raises EComponentError "''%s'' is not a valid component name" for a name that is not an identifier,
    // "A component named %s already exists" for a name another component of the owner has (any case).
    virtual void SetName(const AnsiString& NewName);
    Integer Tag() const { return tag_; }
    void SetTag(Integer Value) { tag_ = Value; }

    Integer ComponentCount() const { return static_cast<Integer>(components_.size()); }
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    TComponent* Components(Integer Index) const;
    // The position among the owner's components; -1 without owner.
    Integer ComponentIndex() const;
    void SetComponentIndex(Integer Value);
    // The owned component of that name, ignoring case; null when there is none.
    TComponent* FindComponent(const AnsiString& AName) const;
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees the owned components, last first.
    void DestroyComponents();

    // AComponent hears of this component's destruction through Notification(this, opRemove), and this
    // one of AComponent's.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    const TComponentState& ComponentState() const { return state_; }
    // For the form reader: the loading bracket (csLoading, csReading) and the design flag.
    void IncludeState(TComponentStateItem Item) { state_ << Item; }
    void ExcludeState(TComponentStateItem Item) { state_ >> Item; }

    // Called once all properties of a component read from a description are set; clears csLoading.
    virtual void Loaded();
    // Marks this component and its owned components as being destroyed (csDestroying).
    void Destroying();
    // The phase before destruction, with the whole object alive: Destroying.
    virtual void BeforeDestruction();

    AnsiString GetNamePath() override;

protected:
    // Told of components inserted into or removed from the owner tree and of freed components that
    // asked for a free notification; the base forwards it to every owned component.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    virtual void ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName);
    // The insertion notice goes out from TComponent's constructor, before the derived part exists; a class
    // that others look for by type calls this from its constructor to tell the owner tree again.
    void AnnounceInsertion()
    {
        if (owner_) owner_->Notification(this, opInsert);
    }
    // csUpdating on and off, around changes the designer makes.
    virtual void Updating() { state_ << csUpdating; }
    virtual void Updated() { state_ >> csUpdating; }

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);
    void SendFreeNotifications();

    TComponent* owner_ = nullptr;
    AnsiString name_;
    Integer tag_ = 0;
    TComponentState state_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
};
