#pragma once
// The caret of a text control: the program's caret, a bar one pixel wide, made and shown while the control
// has the focus; any input shows it again at once.

#include "platform/ui/Controls.h"

class TBlinkingCaret {
public:
    explicit TBlinkingCaret(TWinControl& Owner) : owner_(Owner) {}

    // The control has the caret and it is in the drawn half of a blink.
    bool Shown() const;
    // Makes and shows the caret, starting its blink anew; nothing without the focus.
    void Restart();
    // Gives the caret up.
    void Stop();
    // Puts the caret at the point with the height, when the control has it.
    void Place(const TPoint& At, Integer Height);

private:
    TWinControl& owner_;
};
