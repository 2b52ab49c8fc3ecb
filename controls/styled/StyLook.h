#pragma once
// The look the styled edits and the combo share: FocusColor replaces the background while the control
// has the focus and the colour it had before comes back when it leaves; FocusBorderColor frames it
// while focused. Also the flat look's underline and the transparent text background.

#include "platform/graphics/Canvas.h"
#include "platform/ui/Controls.h"

#include <functional>

class TStyFocusLook {
public:
    using TApplyColor = std::function<void(TColor)>;

    explicit TStyFocusLook(TColor FocusColor = clNone) : focusColor_(FocusColor) {}

    TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(TColor Value) { focusColor_ = Value; }
    TColor FocusBorderColor() const { return focusBorderColor_; }
    void SetFocusBorderColor(TColor Value) { focusBorderColor_ = Value; }
    bool Framed() const { return focusBorderColor_ != clNone; }
    TColor ColorBeforeFocus() const { return before_; }
    // A colour the program set while the control has the focus is the one to come back.
    void RememberColor(TColor Value) { before_ = Value; }

    // Remembers Current and applies FocusColor unless it is clNone.
    void Enter(TColor Current, const TApplyColor& Apply);
    // Gives the remembered colour back, only when the focus look replaced it: a colour the focus left
    // alone (FocusColor clNone) stays as it is now.
    void Exit(const TApplyColor& Apply) const;
    // The FocusBorderColor frame around R while Focused.
    void PaintFrame(TCanvas& Canvas, const TRect& R, bool Focused) const;

private:
    TColor focusColor_;
    TColor focusBorderColor_ = clNone;
    TColor before_ = clNone;
};

// The flat look's one-pixel line along Row from Left to Right; no line for clNone.
void PaintFlatLine(TCanvas& Canvas, TColor Color, Integer Left, Integer Right, Integer Row);
// With Transparent the parent's background under Control; false when the caller paints its own.
bool PaintTransparentBackground(TControl& Control, TCanvas& Canvas, bool Transparent);
