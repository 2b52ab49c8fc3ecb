/*
 * Carries a check from a control to its validator: the control's Validate passes the control on to
 * ValidateControl, which looks up the interface and runs the abstract check. The validator is
 * referenced, not owned, so free notification has to be registered and withdrawn along with the
 * reference.
 */
#include "controls/framework/ZvVldBase.h"

#include "platform/classes/TypeInfo.h"

Integer TZvValidationEntity::ValidateControl(TControl* Control)
{
    TInterfaceRef<IZvValidatedControl> intf = Supports<IZvValidatedControl>(Control);
    return intf ? Validate(intf.Get(), true) : 0;
}

TZvValidatedControl::~TZvValidatedControl()
{
    if (validator_) validator_->RemoveFreeNotification(self_);
}

void TZvValidatedControl::SetValidator(TZvValidationEntity* Value)
{
    if (validator_ == Value) return;
    // The old link is withdrawn before the pointer changes; afterwards the old validator could no
    // longer be reached to drop self_.
    if (validator_) validator_->RemoveFreeNotification(self_);
    validator_ = Value;
    if (Value) Value->FreeNotification(self_);
}

TControl* TZvValidatedControl::GetValidatedControl()
{
    return dynamic_cast<TControl*>(self_);
}

void TZvValidatedControl::Validate()
{
    if (validator_) validator_->ValidateControl(GetValidatedControl());
}

void TZvValidatedControl::ReportValidationError(Integer Level)
{
    // The flag is set before the event, so a handler already sees the new state; level 0 clears it
    // without an event.
    hasError_ = Level > 0;
    if (Level > 0 && OnValidationError) OnValidationError(self_, Level);
}

void TZvValidatedControl::ValidatorRemoved(TComponent* AComponent)
{
    if (AComponent == validator_) validator_ = nullptr;
}

namespace {

const TPublished<TZvValidationEntity> validationEntity =
    TPublished<TZvValidationEntity>()
        .Property("About", &TZvValidationEntity::About)
        .Property("Active", &TZvValidationEntity::Active, &TZvValidationEntity::SetActive)
        .Property("ErrorLevel", &TZvValidationEntity::ErrorLevel, &TZvValidationEntity::SetErrorLevel);

}  // namespace
