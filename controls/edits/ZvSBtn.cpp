/*
 * Backs each item of an edit's button collection with a speed button that is parented to the edit.
 * An item finds its edit through the collection, and a click on the button goes to the item's own
 * OnClick first and then to the edit, both with the item's index. Changes to the collection arrive
 * in Update, which renumbers the buttons' tags and has the edit arrange itself, until Detach cuts
 * the link to the edit.
 */
#include "controls/edits/ZvSBtn.h"

#include "controls/edits/ZvCustomEdit.h"
#include "controls/framework/ZvControlLinks.h"
#include "controls/framework/ZvStoredValues.h"
#include "platform/classes/FormReader.h"

TZvSpecialButton::TZvSpecialButton(TCollection* Collection) : TCollectionItem(Collection)
{
    TZvCustomEdit* edit = Edit();
    button_ = new TZvSpeedButton(edit);
    button_->SetColor(clBtnFace);
    button_->SetCursor(crArrow);
    button_->SetShowHint(true);
    button_->SetThemeMode(ttmNone);
    button_->SetTag(Index());
    button_->OnClick = TNotifyEvent(this, &TZvSpecialButton::ButtonClick);
    if (edit) button_->SetParent(edit);
    // Only now does button_ exist, so an Update that follows from this notice can find the button,
    // tag it and have the edit place it.
    Changed(false);
}

TZvSpecialButton::~TZvSpecialButton()
{
    delete button_;
}

TZvCustomEdit* TZvSpecialButton::Edit() const
{
    // Null when the collection is of another class or has been detached from its edit, so callers
    // must test the result.
    auto* buttons = dynamic_cast<TZvSpecialButtons*>(Collection());
    return buttons ? buttons->Edit() : nullptr;
}

void TZvSpecialButton::ButtonClick(TObject*)
{
    // Read once, so that the handler and the edit are told the same index even if the handler
    // moves the item.
    const Integer index = Index();
    if (OnClick) OnClick(this, index);
    if (TZvCustomEdit* edit = Edit()) edit->DoCustomButtonClick(button_, index);
}

TZvSpecialButtons::TZvSpecialButtons(TZvCustomEdit* Edit)
    : TOwnedCollection(Edit, ClassOf<TZvSpecialButton>()), edit_(Edit)
{
}

TZvSpeedButton* TZvSpecialButtons::SpeedButton(Integer Index) const
{
    // While an item's base constructor runs, its dynamic type is not yet TZvSpecialButton; the
    // cast then gives null and Update passes over the item.
    auto* item = dynamic_cast<TZvSpecialButton*>(TCollection::Items(Index));
    return item ? item->SpeedButton() : nullptr;
}

void TZvSpecialButtons::Update(TCollectionItem* Item)
{
    TOwnedCollection::Update(Item);
    // Handlers run before the tags are renewed below and may still see the old ones.
    if (OnUpdate) OnUpdate(this);
    // Tags follow positions: when the first of three items goes, the buttons tagged 1 and 2 become
    // 0 and 1.
    for (Integer i = 0; i < Count(); ++i) {
        if (TZvSpeedButton* button = SpeedButton(i)) button->SetTag(i);
    }
    if (edit_) edit_->ButtonsChanged();
}

namespace {

// ImageIndex and ListIndex share one pair of accessors; the Index value, 0 or 1, arrives there as
// Which. The defaults for Cursor and ThemeMode must match what the constructor sets.
const TPublished<TZvSpecialButton> specialButton =
    TPublished<TZvSpecialButton>()
        .Property("AllowAllUp", &TZvSpecialButton::AllowAllUp, &TZvSpecialButton::SetAllowAllUp)
        .Default(false)
        .Property("Caption", &TZvSpecialButton::Caption, &TZvSpecialButton::SetCaption)
        .Property("Cursor", &TZvSpecialButton::Cursor, &TZvSpecialButton::SetCursor)
        .Default(crArrow)
        .Property("Enabled", &TZvSpecialButton::Enabled, &TZvSpecialButton::SetEnabled)
        .Default(true)
        .Property("Font", &TZvSpecialButton::Font, &TZvSpecialButton::SetFont)
        .Property("FontFX", &TZvSpecialButton::FontFX, &TZvSpecialButton::SetFontFX)
        .Property("Glyph", &TZvSpecialButton::Glyph, &TZvSpecialButton::SetGlyph)
        .Property("GroupIndex", &TZvSpecialButton::GroupIndex, &TZvSpecialButton::SetGroupIndex)
        .Default(0)
        .Property("Hint", &TZvSpecialButton::Hint, &TZvSpecialButton::SetHint)
        .Property("Layout", &TZvSpecialButton::Layout, &TZvSpecialButton::SetLayout)
        .Property("ParentFont", &TZvSpecialButton::ParentFont, &TZvSpecialButton::SetParentFont)
        .Default(true)
        .Property("PngGlyph", &TZvSpecialButton::PngGlyph, &TZvSpecialButton::SetPngGlyph)
        .Property("ImageIndex", &TZvSpecialButton::ImageIndexOf, &TZvSpecialButton::SetImageIndexOf)
        .Index(0)
        .Property("ImageList", &TZvSpecialButton::ImageList, &TZvSpecialButton::SetImageList)
        .Property("ListIndex", &TZvSpecialButton::ImageIndexOf, &TZvSpecialButton::SetImageIndexOf)
        .Index(1)
        .Property("ThemeMode", &TZvSpecialButton::ThemeMode, &TZvSpecialButton::SetThemeMode)
        .Default(ttmNone)
        .Property("UsePngGlyph", &TZvSpecialButton::UsePngGlyph, &TZvSpecialButton::SetUsePngGlyph)
        .Default(false)
        .Property("OnClick", &TZvSpecialButton::OnClick);

// Older descriptions store the theme choice as a Boolean.
const int definedCtlXP = DefineLegacyCtlXP<TZvSpecialButton>();

}  // namespace
