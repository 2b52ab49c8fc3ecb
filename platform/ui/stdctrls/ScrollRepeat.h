#pragma once
// The auto-repeat of a press on a scroll bar's arrow or trough, or of a drag that scrolls past the edge of a
// view: while the left button stays down, the step runs again after a pause and then at a quicker pace, each
// time with the pointer's place in the control.

#include "platform/ui/Controls.h"

#include <functional>
#include <memory>

class TTimer;

inline constexpr Cardinal ScrollRepeatDelay = 400;
inline constexpr Cardinal ScrollRepeatInterval = 50;

class TScrollRepeat {
public:
    explicit TScrollRepeat(TControl* Control);
    ~TScrollRepeat();

    // Step is the press's own action; it decides from the point whether the press still applies there.
    void Start(std::function<void(const TPoint& Point)> Step);
    void Stop();

private:
    void Tick(TObject* Sender);

    TControl* control_;
    std::unique_ptr<TTimer> timer_;  // made at the first press
    std::function<void(const TPoint&)> step_;
};
