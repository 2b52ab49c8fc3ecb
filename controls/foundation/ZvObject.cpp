/*
 * Fires OnChange only while no update is open; EndUpdate with Notify set makes up for changes held
 * back in the meantime.
 */
#include "controls/foundation/ZvObject.h"

void TZvObject::EndUpdate(bool Notify)
{
    updating_ = false;
    if (Notify) Change();
}

void TZvObject::Change()
{
    if (!updating_ && OnChange) OnChange(this);
}

void TZvObject::SubObjectChanged(TObject* Sender)
{
    Change();
}

void TZvCustomComponent::EndUpdate(bool Notify)
{
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0 && Notify) Change();
}

void TZvCustomComponent::Change()
{
    if (!IsUpdating() && OnChange) OnChange(this);
}
