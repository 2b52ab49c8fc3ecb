#include "controls/edits/ZvThemedComboBox.h"

#include "controls/framework/ZvBackground.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/rtl/Streams.h"

bool TZvThemedComboBox::Themed() const
{
    return ActiveThemeMode(themeMode_, themeGlobalMode_) != ttmNone;
}

void TZvThemedComboBox::SetParent(TWinControl* AParent)
{
    TCustomComboBox::SetParent(AParent);
    label_.OwnerChanged(0);
}

void TZvThemedComboBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    label_.Place();
}

void TZvThemedComboBox::WndProc(TMessage& Message)
{
    TCustomComboBox::WndProc(Message);
    const UINT msg = Message.Msg;
    LabelMessage(msg);
}

void TZvThemedComboBox::Loaded()
{
    TCustomComboBox::Loaded();
    label_.OwnerLoaded();
}

void TZvThemedComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove) label_.Removed(AComponent);
}

namespace {

using C = TZvThemedComboBox;

const TPublished<C> published = TPublished<C>()
                                     .Property("Label", &C::Label, &C::SetLabel)
                                     .Property("LabelPosition", &C::LabelPosition, &C::SetLabelPosition)
                                     .Default(lpAbove)
                                     .Property("LabelSpacing", &C::LabelSpacing, &C::SetLabelSpacing)
                                     .Default(3);

const int definedSubLabel = DefineSubLabel<C>();

}  // namespace
