/*
 * Describes the simple label to the form system while the program's static objects are being set
 * up; nothing here draws or handles input. One table lists the published properties with their
 * accessors and defaults, and a separate reader accepts a stored property that the table does not
 * contain.
 */
#include "controls/framework/ZvSimpleLabel.h"

#include "controls/framework/ZvStoredValues.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Strings.h"

namespace {

// Objects in one source file are initialised from top to bottom, so both base classes are declared
// before the label that derives from them. They add no properties of their own here.
const TPublished<TZvBaseLabel> baseLabel;
const TPublished<TZvCustomSimpleLabel> customSimpleLabel;

// Type and Default belong to the Property just before them, so a new entry must not be put between
// a property and its settings. By the usual convention of form streaming, a value equal to its
// default may be left out of a form; a default therefore has to match what a new label starts
// with.
const TPublished<TZvSimpleLabel> simpleLabel =
    TPublished<TZvSimpleLabel>()
        .Property("About", &TZvSimpleLabel::About)
        .Property("ActiveColor", &TZvSimpleLabel::ActiveColor)
        .Type(TypeInfoTColor())
        .Default(0x800080)
        .Property("Alignment", &TZvSimpleLabel::Alignment, &TZvSimpleLabel::SetAlignment)
        .Default(agTopLeft)
        .Property("AutoSize", &TZvSimpleLabel::AutoSize, &TZvSimpleLabel::SetAutoSize)
        .Default(true)
        .Property("FocusControl", &TZvSimpleLabel::FocusControl, &TZvSimpleLabel::SetFocusControl)
        .Property("Font3D", &TZvSimpleLabel::Font3D, &TZvSimpleLabel::SetFont3D)
        .Property("FontSmoothing", &TZvSimpleLabel::FontSmoothing, &TZvSimpleLabel::SetFontSmoothing)
        .Default(false)
        .Property("InActiveColor", &TZvSimpleLabel::InActiveColor, &TZvSimpleLabel::SetInActiveColor)
        .Type(TypeInfoTColor())
        .Default(0xFF0000)
        .Property("Jump", &TZvSimpleLabel::Jump)
        .Property("JumpMode", &TZvSimpleLabel::JumpMode, &TZvSimpleLabel::SetJumpMode)
        .Default(jmNone)
        .Property("JumpUnderline", &TZvSimpleLabel::JumpUnderline)
        .Default(true)
        .Property("MultiLine", &TZvSimpleLabel::MultiLine, &TZvSimpleLabel::SetMultiLine)
        .Default(false)
        .Property("Options", &TZvSimpleLabel::Options, &TZvSimpleLabel::SetOptions)
        .Property("ShowAccelChar", &TZvSimpleLabel::ShowAccelChar, &TZvSimpleLabel::SetShowAccelChar)
        .Default(true)
        .Property("ShowURLInHint", &TZvSimpleLabel::ShowURLInHint)
        .Default(false)
        .Property("ShowURLMenu", &TZvSimpleLabel::ShowURLMenu)
        .Default(false)
        .Property("Transparent", &TZvSimpleLabel::Transparent, &TZvSimpleLabel::SetTransparent)
        .Default(true)
        .Property("Twinkle", &TZvSimpleLabel::Twinkle, &TZvSimpleLabel::SetTwinkle)
        .Default(false)
        .Property("TwinkleColor", &TZvSimpleLabel::TwinkleColor)
        .Type(TypeInfoTColor())
        .Property("TwinkleVisible", &TZvSimpleLabel::TwinkleVisible)
        .Default(700)
        .Property("TwinkleInVisible", &TZvSimpleLabel::TwinkleInVisible)
        .Default(700)
        .Property("UseGlobalTimer", &TZvSimpleLabel::UseGlobalTimer)
        .Default(false)
        .Property("OnBoundsChange", &TZvSimpleLabel::OnBoundsChange)
        .Property("OnMouseExit", &TZvSimpleLabel::OnMouseExit);

// The lambda is called at once, and its dummy result only gives the constant a value so that the
// registration runs during static initialisation. The inner handler runs later, when a form holds
// this property.
const int definedUseAsJump = [] {
    DefineFormProperty(ClassOf<TZvCustomSimpleLabel>(), "UseAsJump", [](TObject* Instance, const TFormValue& Value) {
        // The cast relies on the handler being registered for this very class, so Instance is a
        // custom simple label or a descendant.
        static_cast<TZvCustomSimpleLabel*>(Instance)->ReadUseAsJump(StoredBoolean(Value));
    });
    return 0;
}();

}  // namespace
