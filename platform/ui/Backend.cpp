/*
 * Keeps a name-to-factory map and the one backend in use, computes the stacking order of a
 * backend's windows, and ends the process when the display is lost. Factories must be registered
 * before the first Backend() call, which picks a name, runs its factory and keeps the result until
 * SetBackend replaces it. TWindowStack pairs a map of window attributes with a bottom-to-top list;
 * adding, raising and changing attributes end in Restack, which rebuilds the list from the
 * computed layers.
 */
#include "platform/ui/Backend.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace {

std::map<AnsiString, TBackendFactory>& Factories()
{
    // Local to the function, so the map exists at the first registration, even one made during
    // static initialisation.
    static std::map<AnsiString, TBackendFactory> factories;
    return factories;
}

std::unique_ptr<IBackend>& Current()
{
    static std::unique_ptr<IBackend> current;
    return current;
}

bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as not set.
    return value && *value;
}

AnsiString ChosenBackendName()
{
    if (EnvironmentSet("ZV_BACKEND")) return std::getenv("ZV_BACKEND");
    return BackendRegistered("sdl") ? "sdl" : "headless";
}

}  // namespace

Word MouseButtonKey(TBackendMouseButton Button)
{
    switch (Button) {
        case TBackendMouseButton::Right:
            return VK_RBUTTON;
        case TBackendMouseButton::Middle:
            return VK_MBUTTON;
        default:
            return VK_LBUTTON;
    }
}

void TWindowStack::Add(TBackendWindow Window, TBackendWindowKind Kind, TBackendWindow Owner, bool Topmost)
{
    // An owner that is not in the stack is stored as 0, since OwnerOf looks windows up with at(),
    // which throws for an unknown one.
    entries_[Window] = {Kind, entries_.count(Owner) ? Owner : 0, Topmost, false, 0};
    order_.push_back(Window);
    Restack();
}

void TWindowStack::Remove(TBackendWindow Window)
{
    if (!entries_.erase(Window)) return;
    std::erase(order_, Window);
    for (auto& [id, entry] : entries_) {
        if (entry.Owner == Window) entry.Owner = 0;
        if (entry.Over == Window) entry.Over = 0;
    }
}

void TWindowStack::SetTopmost(TBackendWindow Window, bool Topmost)
{
    if (auto it = entries_.find(Window); it != entries_.end()) it->second.Topmost = Topmost;
    Restack();
}

void TWindowStack::SetModal(TBackendWindow Window, bool Modal, TBackendWindow Over)
{
    auto it = entries_.find(Window);
    if (it == entries_.end()) return;
    if (!Modal || !entries_.count(Over)) Over = 0;
    // Not over a window that stands over it already.
    for (TBackendWindow w = Over; w; w = OwnerOf(w)) {
        // A loop of owners would keep Layer and Raise from ending. With window 2 owned by 1,
        // SetModal(1, true, 2) walks 2, then 1, meets itself and drops Over.
        if (w == Window) Over = 0;
    }
    it->second.Modal = Modal;
    it->second.Over = Over;
    Restack();
}

TBackendWindow TWindowStack::OwnerOf(TBackendWindow Window) const
{
    const TEntry& entry = entries_.at(Window);
    // A real owner wins; Over counts only for a window without one.
    return entry.Owner ? entry.Owner : entry.Over;
}

TBackendWindow TWindowStack::TopModal(const std::function<bool(TBackendWindow)>& Shown) const
{
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if (entries_.at(*it).Modal && Shown(*it)) return *it;
    }
    return 0;
}

std::vector<TBackendWindow> TWindowStack::Raise(TBackendWindow Window)
{
    if (!entries_.count(Window)) return {};
    // The window's owners come along, the first owner lowest.
    std::vector<TBackendWindow> chain;
    // For 3 owned by 2 owned by 1 the chain becomes 1, 2, 3; moving them to the end in that order
    // keeps each owner below what it owns.
    for (TBackendWindow w = Window; w; w = OwnerOf(w)) chain.insert(chain.begin(), w);
    for (TBackendWindow w : chain) {
        std::erase(order_, w);
        order_.push_back(w);
    }
    Restack();
    return {std::find(order_.begin(), order_.end(), chain.front()), order_.end()};
}

// Popups 3, topmost windows 2, modal windows 1, the rest 0; an owned window at least as high as its owner.
Integer TWindowStack::Layer(TBackendWindow Window) const
{
    const TEntry& entry = entries_.at(Window);
    const Integer own = entry.Kind == TBackendWindowKind::Popup ? 3 : entry.Topmost ? 2 : entry.Modal ? 1 : 0;
    const TBackendWindow owner = OwnerOf(Window);
    // A plain window (0) owned by a topmost one (2) gets layer 2.
    return owner ? std::max(own, Layer(owner)) : own;
}

void TWindowStack::Restack()
{
    std::vector<TBackendWindow> result;
    result.reserve(order_.size());
    for (Integer layer = 0; layer <= 3; ++layer) {
        for (TBackendWindow window : order_) {
            const TBackendWindow owner = OwnerOf(window);
            // A window whose owner shares its layer is left to Place, so it enters the result
            // once. Scanning the old order keeps the relative order within a layer.
            if (Layer(window) == layer && !(owner && Layer(owner) == layer)) Place(window, layer, result);
        }
    }
    order_ = std::move(result);
}

// Window, then the windows it owns in the same layer above it, each with its own.
void TWindowStack::Place(TBackendWindow Window, Integer Layer, std::vector<TBackendWindow>& Result) const
{
    Result.push_back(Window);
    for (TBackendWindow window : order_) {
        if (OwnerOf(window) == Window && this->Layer(window) == Layer) Place(window, Layer, Result);
    }
}

void RegisterBackend(const AnsiString& Name, const TBackendFactory& Factory)
{
    Factories()[Name] = Factory;
}

bool BackendRegistered(const AnsiString& Name)
{
    return Factories().count(Name) != 0;
}

std::unique_ptr<IBackend> CreateDefaultBackend()
{
    const AnsiString name = ChosenBackendName();
    auto it = Factories().find(name);
    if (it == Factories().end()) throw Exception("User-interface backend \"%s\" is not available", {name});
    std::unique_ptr<IBackend> backend = it->second();
    if (!backend) throw Exception("User-interface backend \"%s\" cannot run here", {name});
    return backend;
}

IBackend& Backend()
{
    // If creation throws, nothing is stored and the next call tries again.
    if (!Current()) Current() = CreateDefaultBackend();
    return *Current();
}

void SetBackend(std::unique_ptr<IBackend> Value)
{
    Current() = std::move(Value);
}

bool BackendAssigned()
{
    return Current() != nullptr;
}

namespace {

TDisplayLostHandler& DisplayLostHandler()
{
    static TDisplayLostHandler handler;
    return handler;
}

}  // namespace

void SetDisplayLostHandler(TDisplayLostHandler Handler)
{
    DisplayLostHandler() = std::move(Handler);
}

void DisplayLost()
{
    // A second loss while the handler runs (another connection failing) ends at once.
    static std::atomic<bool> lost{false};
    if (!lost.exchange(true) && DisplayLostHandler()) DisplayLostHandler()();
    // Unlike exit, _exit runs no static destructors, so the backend held in Current() is not
    // destroyed after its display has gone.
    _exit(1);
}
