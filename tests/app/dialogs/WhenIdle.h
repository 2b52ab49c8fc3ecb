#pragma once
// Runs an action once, the next time the event loop finds nothing to do: inside a modal window's loop, after
// the window's show handler has served its messages.

#include "platform/ui/Forms.h"

#include <functional>

inline void WhenIdle(std::function<void()> Action)
{
    Application->OnIdle = TDelegate<void(TObject*, bool&)>::Bind([Action](TObject*, bool&) {
        const std::function<void()> action = Action;  // clearing the event frees this closure
        Application->OnIdle = nullptr;
        action();
    });
}
