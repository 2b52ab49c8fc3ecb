#pragma once
// A component whose changes any number of clients follow through change links.

#include "controls/foundation/ZvObject.h"

#include <vector>

class TZvBaseController;

class TZvChangeLink : public TObject {
public:
    TZvChangeLink() = default;
    TZvChangeLink(const TZvChangeLink&) = delete;
    TZvChangeLink& operator=(const TZvChangeLink&) = delete;
    // Unregisters from its Sender.
    ~TZvChangeLink() override;

    // Calls OnChange with the controller as sender.
    virtual void Change();

    TZvBaseController* Sender = nullptr;
    TNotifyEvent OnChange;
};

class TZvBaseController : public TZvCustomComponent {
public:
    explicit TZvBaseController(TComponent* AOwner) : TZvCustomComponent(AOwner) {}
    // Unregisters the remaining links, last first.
    ~TZvBaseController() override;

    // Null is ignored. Sets the link's Sender.
    void RegisterChangeLink(TZvChangeLink* Link);
    // Removes the first occurrence and clears the link's Sender; an unknown link changes nothing.
    void UnregisterChangeLink(TZvChangeLink* Link);
    Integer LinkCount() const { return static_cast<Integer>(links_.size()); }

    // Nothing while updating or loading; else OnChange, then every link in registration order.
    void Change() override;

private:
    std::vector<TZvChangeLink*> links_;
};
