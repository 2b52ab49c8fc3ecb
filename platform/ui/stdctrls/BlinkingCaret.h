#pragma once
// The caret of a text control: shown while the control has the focus, blinking on a timer of the control's
// window; any input shows it again at once.

#include "platform/ui/Controls.h"

class TBlinkingCaret {
public:
    // Milliseconds between two blinks.
    static constexpr UINT BlinkTime = 530;

    explicit TBlinkingCaret(TWinControl& Owner) : owner_(Owner) {}

    bool Shown() const { return on_ && owner_.Focused(); }
    // Shows the caret and starts blinking anew; nothing without the focus.
    void Restart();
    void Stop();
    // Draws the caret as a bar of the height at the point, when shown.
    void Paint(TCanvas& Canvas, const TPoint& At, Integer Height) const;
    // Toggles the caret on its timer's tick; false for other messages.
    bool HandleTimer(const TMessage& Message);

private:
    TWinControl& owner_;
    bool on_ = false;
};
