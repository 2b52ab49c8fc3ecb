/*
 * Connects the speed button to the form system and to actions. The published table is registered
 * during static initialisation, together with a reader for a stored property outside the table. At
 * run time the only code of the button here is the factory for its action link, which decides what
 * an assigned action passes on to the button.
 */
#include "controls/framework/ZvSpeedButton.h"

#include "controls/foundation/ZvContainers.h"
#include "controls/framework/ZvStoredValues.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/ui/stdctrls/Menus.h"

// Defined here and not in the class because the link type is declared after the button in the
// header, and make_unique needs the complete type. Each call makes a new link, which the caller
// owns.
std::unique_ptr<TControlActionLink> TZvSpeedButton::CreateActionLink()
{
    return std::make_unique<TZvSpeedButtonActionLink>(this);
}

namespace {

// Declared ahead of the button's own table, as initialisation follows the order in the file;
// neither base adds properties here.
const TPublished<TZvBaseGraphicButton> baseGraphicButton;
const TPublished<TZvCustomSpeedButton> customSpeedButton;

using B = TZvSpeedButton;

// ImageIndex and ListIndex share one getter and setter and are told apart only by Index, 0 for the
// first and 1 for the second, so swapping these numbers would swap the two values. Glyph and
// ImageList have a Stored test that is asked about the button at hand: an image list that counts
// as global is not stored with the button, while its own list is. Type, Index, Default and Stored
// each apply to the Property before them.
const TPublished<TZvSpeedButton> speedButton =
    TPublished<TZvSpeedButton>()
        .Property("About", &B::About)
        .Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp)
        .Default(false)
        .Property("AutoSize", &B::AutoSize, &B::SetAutoSize)
        .Default(false)
        .Property("ButtonLayout", &B::ButtonLayout, &B::SetButtonLayout)
        .Property("ButtonStyle", &B::ButtonStyle, &B::SetButtonStyle)
        .Default(ubsWin40)
        .Property("DropDownCombo", &B::DropDownCombo, &B::SetDropDownCombo)
        .Default(false)
        .Property("DropDownComboWidth", &B::DropDownComboWidth, &B::SetDropDownComboWidth)
        .Default(12)
        .Property("DropDownIndent", &B::DropDownIndent, &B::SetDropDownIndent)
        .Default(0)
        .Property("DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu)
        .Property("DropDownRight", &B::DropDownRight, &B::SetDropDownRight)
        .Default(false)
        .Property("EnterColor", &B::EnterColor, &B::SetEnterColor)
        .Type(TypeInfoTColor())
        .Default(clCaptionText)
        .Property("EnterColorChange", &B::EnterColorChange, &B::SetEnterColorChange)
        .Default(false)
        .Property("FontFX", &B::FontFX, &B::SetFontFX)
        .Property("Glyph", &B::Glyph, &B::SetGlyph)
        .Stored([](B& Button) { return Button.IsGlyphStored(); })
        .Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex)
        .Default(0)
        .Property("HideHint", &B::HideHint)
        .Default(true)
        .Property("ImageIndex", &B::ImageIndexOf, &B::SetImageIndexOf)
        .Index(0)
        .Default(0)
        .Property("ImageList", &B::ImageList, &B::SetImageList)
        .Stored([](B& Button) { return !IsGlobalImageList(Button.ImageList()); })
        .Property("ListIndex", &B::ImageIndexOf, &B::SetImageIndexOf)
        .Index(1)
        .Default(0)
        .Property("MultiLine", &B::MultiLine, &B::SetMultiLine)
        .Default(false)
        .Property("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs)
        .Type(TypeInfoTZvNumGlyphs())
        .Default(1)
        .Property("PngGlyph", &B::PngGlyph, &B::SetPngGlyph)
        .Property("Pressed", &B::Pressed, &B::SetPressed)
        .Default(false)
        .Property("RepeatedClick", &B::RepeatedClick, &B::SetRepeatedClick)
        .Default(false)
        .Property("RepeatingDelay", &B::RepeatingDelay)
        .Default(500)
        .Property("RepeatingInterval", &B::RepeatingInterval, &B::SetRepeatingInterval)
        .Default(100)
        .Property("ThemeGlobalMode", &B::ThemeGlobalMode, &B::SetThemeGlobalMode)
        .Default(false)
        .Property("ThemeMode", &B::ThemeMode, &B::SetThemeMode)
        .Default(ttmPlatform)
        .Property("Transparent", &B::Transparent, &B::SetTransparent)
        .Default(true)
        .Property("UseCaption", &B::UseCaption, &B::SetUseCaption)
        .Default(true)
        .Property("UseGlobalTimer", &B::UseGlobalTimer)
        .Default(false)
        .Property("UsePngGlyph", &B::UsePngGlyph, &B::SetUsePngGlyph)
        .Default(false)
        .Property("OnBoundsChange", &B::OnBoundsChange)
        .Property("OnDropDown", &B::OnDropDown)
        .Property("OnMouseExit", &B::OnMouseExit);

// Style is not in the table above, where the published name is ButtonStyle, so a form that holds
// Style needs this reader. The value is passed on unconverted and ReadStyle interprets it. The
// outer lambda runs once during static initialisation.
const int definedStyle = [] {
    DefineFormProperty(ClassOf<TZvCustomSpeedButton>(), "Style", [](TObject* Instance, const TFormValue& Value) {
        static_cast<TZvCustomSpeedButton*>(Instance)->ReadStyle(Value);
    });
    return 0;
}();

}  // namespace
