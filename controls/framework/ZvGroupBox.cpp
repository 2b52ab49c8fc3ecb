/*
 * Registers the group box's published properties with the accessors behind them when the program's
 * statics are initialised; the behaviour itself comes from the base class.
 */
#include "controls/framework/ZvGroupBox.h"

namespace {

// A Default call applies to the Property just before it, so 8 belongs to CaptionOffset; keep such
// pairs together when adding or moving entries. Bevel, CaptionFont and CaptionFont3D are
// registered without a default.
const TPublished<TZvGroupBox> groupBox =
    TPublished<TZvGroupBox>()
        .Property("Alignment", &TZvGroupBox::Alignment, &TZvGroupBox::SetAlignment)
        .Default(gcaTopLeft)
        .Property("Bevel", &TZvGroupBox::Bevel, &TZvGroupBox::SetBevel)
        .Property("CaptionFont", &TZvGroupBox::CaptionFont, &TZvGroupBox::SetCaptionFont)
        .Property("CaptionFont3D", &TZvGroupBox::CaptionFont3D, &TZvGroupBox::SetCaptionFont3D)
        .Property("CaptionOffset", &TZvGroupBox::CaptionOffset, &TZvGroupBox::SetCaptionOffset)
        .Default(8)
        .Property("CaptionParentFont", &TZvGroupBox::CaptionParentFont, &TZvGroupBox::SetCaptionParentFont)
        .Default(true)
        .Property("CtlXPCaptionColor", &TZvGroupBox::CtlXPCaptionColor, &TZvGroupBox::SetCtlXPCaptionColor)
        .Default(true)
        .Property("ParentBackground", &TZvGroupBox::ParentBackground, &TZvGroupBox::SetParentBackground)
        .Default(true)
        .Property("ParentColor", &TZvGroupBox::ParentColor, &TZvGroupBox::SetParentColor)
        .Default(true)
        .Property("ShowAccelChar", &TZvGroupBox::ShowAccelChar, &TZvGroupBox::SetShowAccelChar)
        .Default(true);

}  // namespace
