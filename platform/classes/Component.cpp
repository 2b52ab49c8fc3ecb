/*
 * Keeps a tree of owners and owned components, and tells components about each other's arrival and
 * departure. Insertion checks the name, takes the component out of its former owner, links it and
 * then announces it through Notification, which walks down the owned components. Removal announces
 * first and unlinks afterwards. Two lists carry the state: components_ for ownership, and
 * freeNotifies_, which is kept on both sides of a pair. Destruction marks the subtree, tells the
 * partners, frees the owned components and leaves the owner last.
 */
#include "platform/classes/Component.h"

#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

bool IsValidIdent(const AnsiString& name)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !name.empty() && letter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); });
}

void Erase(std::vector<TComponent*>& list, TComponent* item)
{
    std::erase(list, item);
}

const TPublished<TComponent> published = TPublished<TComponent>()
                                             .Property("Name", &TComponent::Name, &TComponent::SetName)
                                             .Stored(false)
                                             .Property("Tag", &TComponent::Tag, &TComponent::SetTag)
                                             .Default(0);

}  // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    if (!state_.Contains(csDestroying)) Destroying();
    // By now the derived parts of this object are gone, so those told may compare or drop the
    // pointer but can't use it as its derived class.
    SendFreeNotifications();
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SendFreeNotifications()
{
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        // The pair is taken out of both lists before the call, so the loop ends even if
        // Notification changes the list, and neither side keeps the other's pointer.
        Erase(freeNotifies_, other);
        Erase(other->freeNotifies_, this);
        other->Notification(this, opRemove);
    }
}

void TComponent::SetName(const AnsiString& NewName)
{
    if (name_ == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(rtlconsts::SInvalidName, {NewName});
    if (owner_) {
        owner_->ValidateRename(this, name_, NewName);
    } else {
        ValidateRename(nullptr, name_, NewName);
    }
    name_ = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName)
{
    // The SameText test allows a change of case: "button1" to "Button1" would otherwise find the
    // component itself. Insertion passes an empty CurName, so a component that has a name is
    // checked against the new siblings.
    if (AComponent && !SameText(CurName, NewName) && FindComponent(NewName))
        throw EComponentError(rtlconsts::SDuplicateName, {NewName});
}

TComponent* TComponent::Components(Integer Index) const
{
    if (Index < 0 || Index >= ComponentCount()) throw EListError(rtlconsts::SListIndexError, {Index});
    return components_[Index];
}

Integer TComponent::ComponentIndex() const
{
    if (!owner_) return -1;
    const auto& siblings = owner_->components_;
    return static_cast<Integer>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TComponent::SetComponentIndex(Integer Value)
{
    if (!owner_) return;
    auto& siblings = owner_->components_;
    const Integer current = ComponentIndex();
    Value = std::clamp(Value, 0, static_cast<Integer>(siblings.size()) - 1);
    if (Value == current) return;
    // Value is the final position, counted after the removal: moving A to 2 in A, B, C gives B, C
    // and then B, C, A.
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + Value, this);
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const
{
    if (AName.empty()) return nullptr;
    for (TComponent* component : components_)
        if (SameText(component->name_, AName)) return component;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // The check comes before any link changes, so a duplicate name raises with the component still
    // at its former owner.
    ValidateRename(AComponent, AnsiString(), AComponent->name_);
    if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
    Insert(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent)
{
    components_.push_back(AComponent);
    AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    Erase(components_, AComponent);
    AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* instance = components_.back();
        // Siblings hear of it only when it has free notifications; otherwise it just leaves.
        if (instance->state_.Contains(csFreeNotification)) {
            RemoveComponent(instance);
        } else {
            Remove(instance);
        }
        delete instance;
    }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // An owned component may go away while it is told; walk by index from the end, as the list shrinks.
    for (size_t i = components_.size(); i-- > 0;) {
        if (i >= components_.size()) continue;
        components_[i]->Notification(AComponent, Operation);
    }
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    // Components with the same owner need no entry, since the owner's Notification reaches both.
    if (!owner_ || AComponent->owner_ != owner_) {
        if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end()) {
            freeNotifies_.push_back(AComponent);
            // The call back makes the entry mutual. It ends because the partner's own call finds
            // this entry already in the list.
            AComponent->FreeNotification(this);
        }
    }
    // Set for siblings too, which makes DestroyComponents announce the removal.
    state_ << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent)
{
    Erase(freeNotifies_, AComponent);
}

void TComponent::Loaded()
{
    state_ >> csLoading;
}

void TComponent::Destroying()
{
    if (state_.Contains(csDestroying)) return;
    state_ << csDestroying;
    for (TComponent* component : components_) component->Destroying();
}

void TComponent::BeforeDestruction()
{
    Destroying();
}

AnsiString TComponent::GetNamePath()
{
    return name_;
}
