#pragma once
// The published speed button.

#include "controls/framework/ZvCustomSpeedButton.h"
#include "platform/ui/ActnList.h"

class TZvSpeedButton : public TZvCustomSpeedButton {
public:
    using TZvCustomSpeedButton::TZvCustomSpeedButton;

protected:
    std::unique_ptr<TControlActionLink> CreateActionLink() override;
};

// The speed button's link to its action: the checked state and the image index are not linked (the button
// takes the action's image as its glyph when the action changes); caption, hint and the rest as any control's.
class TZvSpeedButtonActionLink : public TControlActionLink {
public:
    using TControlActionLink::TControlActionLink;
    bool IsCheckedLinked() const override { return false; }
    bool IsImageIndexLinked() const override { return false; }
};
