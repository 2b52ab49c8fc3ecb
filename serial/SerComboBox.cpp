/*
 * Ties a drop-down list to one setting of a serial port. The list's items are handed to select_,
 * which answers a new port, a new setting or the loss of the port with an index that may be
 * absent; SelectIndex shows it in the box. A pick by the user goes the other way, as text from
 * Select into select_. The box asks the port for a free notification, so it can let go of a port
 * destroyed first.
 */
#include "serial/SerComboBox.h"

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/StringList.h"
#include "serial/SerPort.h"

namespace {

const TPublished<TSerComboBox> published = TPublished<TSerComboBox>()
                                               .Property("SerPort", &TSerComboBox::SerPort, &TSerComboBox::SetSerPort)
                                               .Property("SerProperty", &TSerComboBox::SerProperty,
                                                         &TSerComboBox::SetSerProperty)
                                               .Default(cpNone)
                                               .Property("AutoApply", &TSerComboBox::AutoApply,
                                                         &TSerComboBox::SetAutoApply)
                                               .Default(false);

const AnsiString noText;

}  // namespace

TSerComboBox::TSerComboBox(TComponent* AOwner) : TCustomComboBox(AOwner), select_(Items())
{
    SetStyle(csDropDownList);
}

TSerComboBox::~TSerComboBox()
{
    // Takes back the free notification, so that the port keeps no pointer to a destroyed box.
    SetSerPort(nullptr);
}

void TSerComboBox::SetSerPort(TCustomSerPort* Value)
{
    TCustomSerPort* previous = select_.SerPort();
    if (previous == Value) return;
    if (previous) previous->RemoveFreeNotification(this);
    if (Value) Value->FreeNotification(this);
    SelectIndex(select_.SetSerPort(Value));
}

void TSerComboBox::SetSerProperty(TSerProperty Value)
{
    SelectIndex(select_.SetSerProperty(Value));
}

const AnsiString& TSerComboBox::Text() const
{
    return ItemIndex() >= 0 ? TCustomComboBox::Text() : noText;
}

void TSerComboBox::SetText(const AnsiString& Value)
{
    const Integer index = select_.IndexOfText(Value);
    if (index >= 0) SetItemIndex(index);
}

void TSerComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == select_.SerPort()) SelectIndex(select_.PortRemoved());
}

void TSerComboBox::Select()
{
    select_.SelectValue(Text());
    TCustomComboBox::Select();
}

void TSerComboBox::SelectIndex(std::optional<Integer> Index)
{
    // Without an index the present selection stays.
    if (Index) SetItemIndex(*Index);
}
