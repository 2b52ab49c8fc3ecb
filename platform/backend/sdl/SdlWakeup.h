#pragma once
// What the event loop waits on for SDL's input. SDL has no descriptor of its own: on X11 the loop waits on
// the display connection; on other video drivers on a timer that ticks every few milliseconds while
// windows exist. Events that reach SDL's queue by other ways (other threads, or reads of the connection
// that SDL did while the program called it) wake the loop through an event watch.

#include <SDL.h>

class TSdlWakeup {
public:
    TSdlWakeup();
    ~TSdlWakeup();
    TSdlWakeup(const TSdlWakeup&) = delete;
    TSdlWakeup& operator=(const TSdlWakeup&) = delete;

    // Takes the display connection of a window on first use.
    void WindowCreated(SDL_Window* Window);
    // The descriptor to wait on; -1 before the first window.
    int Descriptor() const { return descriptor_; }
    // Moves what the display connection already holds into SDL's queue; the watch wakes the loop for it.
    void PrepareWait() const;
    // Takes what made the descriptor readable, where that is a timer; then fetches SDL's pending input
    // without waking the loop for it.
    void Pump();

private:
    static int Watch(void* Self, SDL_Event* Event);

    int descriptor_ = -1;
    bool timer_ = false;
};
