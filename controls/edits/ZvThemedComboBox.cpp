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
    if (msg == CM_VISIBLECHANGED || msg == CM_ENABLEDCHANGED || msg == CM_ZVPLACELABEL) label_.OwnerChanged(msg);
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

const TPublished<C> published =
    TPublished<C>()
        .Property(
            "Label", [](C& Combo) { return Combo.AttachedLabel().Label(); },
            [](C& Combo, TControl* Value) { Combo.AttachedLabel().SetLabel(Value); })
        .Property(
            "LabelPosition", [](C& Combo) { return Combo.AttachedLabel().Position(); },
            [](C& Combo, TZvLabelPosition Value) { Combo.AttachedLabel().SetPosition(Value); })
        .Default(lpAbove)
        .Property(
            "LabelSpacing", [](C& Combo) { return Combo.AttachedLabel().Spacing(); },
            [](C& Combo, Integer Value) { Combo.AttachedLabel().SetSpacing(Value); })
        .Default(3);

// Older descriptions carry the attached label's own properties as a component stream.
const int definedSubLabel = [] {
    DefineBinaryFormProperty(ClassOf<TZvThemedComboBox>(), "SubLabel", [](TObject* Instance, TStream* Stream) {
        static_cast<TZvThemedComboBox*>(Instance)->AttachedLabel().ReadStored(Stream);
    });
    return 0;
}();

}  // namespace
