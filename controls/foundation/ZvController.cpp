/*
 * Passes a component's change on to its registered links, which it holds as plain pointers and
 * does not own. Both destructors go through UnregisterChangeLink, which drops one entry and clears
 * the link's Sender.
 */
#include "controls/foundation/ZvController.h"

#include <algorithm>

TZvChangeLink::~TZvChangeLink()
{
    if (Sender) Sender->UnregisterChangeLink(this);
}

void TZvChangeLink::Change()
{
    if (OnChange) OnChange(Sender);
}

TZvBaseController::~TZvBaseController()
{
    while (!links_.empty()) UnregisterChangeLink(links_.back());
}

void TZvBaseController::RegisterChangeLink(TZvChangeLink* Link)
{
    if (!Link) return;
    links_.push_back(Link);
    Link->Sender = this;
}

void TZvBaseController::UnregisterChangeLink(TZvChangeLink* Link)
{
    const auto it = std::find(links_.begin(), links_.end(), Link);
    if (it == links_.end()) return;
    links_.erase(it);
    Link->Sender = nullptr;
}

void TZvBaseController::Change()
{
    if (IsUpdating() || ComponentState().Contains(csLoading)) return;
    TZvCustomComponent::Change();
    // Loops over a copy, since a handler that registers or unregisters a link would invalidate an
    // iteration over links_.
    const std::vector<TZvChangeLink*> links = links_;
    for (TZvChangeLink* link : links) link->Change();
}
