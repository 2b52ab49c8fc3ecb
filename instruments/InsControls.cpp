/*
 * Implements update brackets for value displays and the status logic of on/off controls. In the
 * latter, the checked flag and one bit of the status word mirror each other: SetChecked and
 * SetStatusInt call one another, and their early returns on equal values end the recursion. A
 * changed word is then copied to the group's other controls under the same owner, with a
 * process-wide flag keeping those copies from spreading again.
 */
#include "instruments/InsControls.h"

#include "instruments/FlashTimer.h"

namespace {

// One group update at a time in the whole process.
bool groupUpdating = false;

const TPublished<TInsBinGControl> binGControl =
    TPublished<TInsBinGControl>()
        .Property("Mode", &TInsBinGControl::Mode, &TInsBinGControl::SetMode)
        .Property("StatusInt", &TInsBinGControl::StatusInt, &TInsBinGControl::SetStatusInt)
        .Default(0)
        .Property("StatusBit", &TInsBinGControl::StatusBit, &TInsBinGControl::SetStatusBit)
        .Default(0)
        .Property("GroupIndex", &TInsBinGControl::GroupIndex, &TInsBinGControl::SetGroupIndex)
        .Default(0)
        .Property("Checked", &TInsBinGControl::Checked, &TInsBinGControl::SetChecked)
        .Default(false)
        .Property("OnStatusChanged", &TInsBinGControl::OnStatusChanged)
        .Property("OnStatusIntChanged", &TInsBinGControl::OnStatusIntChanged);

}  // namespace

TInsGraphicControl::TInsGraphicControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

TInsGraphicControl::~TInsGraphicControl()
{
    UnregisterTick(this);
}

void TInsGraphicControl::EndUpdate()
{
    // A surplus EndUpdate leaves the count at 0 instead of making it negative, yet still runs
    // Changed.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0) Changed();
}

void TInsGraphicControl::Changed()
{
    if (updateCount_ == 0) Redraw();
}

TInsBinGControl::TInsBinGControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

TInsBinGControl::~TInsBinGControl()
{
    UnregisterTick(this);
}

void TInsBinGControl::SetChecked(bool Value)
{
    if (checked_ == Value) return;
    // Stored before the word changes, so the SetChecked call that comes back from SetStatusInt
    // finds it equal and returns.
    checked_ = Value;
    UnregisterTick(this);
    if (Value) {
        // A radio button's word becomes its own bit alone, which clears the others in the group:
        // bit 2 gives 4, and the button on bit 0 goes off. Other modes add their bit, so 1 becomes
        // 5.
        SetStatusInt(mode_ == mRadioButton ? static_cast<Integer>(BitMask()) : statusInt_ | BitMask());
    } else if (mode_ != mRadioButton) {
        SetStatusInt(statusInt_ & ~BitMask());
    }
    RedrawFace();
    // When SetChecked is the outer call, OnStatusIntChanged has already fired from within
    // SetStatusInt.
    if (OnStatusChanged) OnStatusChanged(this);
}

void TInsBinGControl::SetMode(TMode Value)
{
    // Set first, because SetChecked consults the mode during the calls below.
    mode_ = Value;
    if (Value == mButton) SetStatusInt(0);
    // The value 1 is bit 0, so a radio button is checked by this with StatusBit 0 but not with
    // StatusBit 3.
    if (Value == mRadioButton) SetStatusInt(1);
}

void TInsBinGControl::SetStatusInt(Integer Value)
{
    if (statusInt_ == Value) return;
    statusInt_ = Value;
    SetChecked((static_cast<Cardinal>(Value) & BitMask()) != 0);
    StatusChanged();
    if (OnStatusIntChanged) OnStatusIntChanged(this);
    if (groupIndex_ == 0 || groupUpdating || !Owner()) return;
    struct TGroupUpdate {
        TGroupUpdate() { groupUpdating = true; }
        // The destructor resets the flag even if a handler throws during the loop.
        ~TGroupUpdate() { groupUpdating = false; }
    } update;
    for (Integer i = 0; i < Owner()->ComponentCount(); ++i) {
        auto* other = dynamic_cast<TInsBinGControl*>(Owner()->Components(i));
        // The loop also meets this control, whose equal value returns at once.
        if (other && other->groupIndex_ == groupIndex_) other->SetStatusInt(statusInt_);
    }
}

void TInsBinGControl::SetStatusBit(Integer Value)
{
    if (Value < 0 || Value > 31 || statusBit_ == Value) return;
    statusBit_ = Value;
    // The word stays and the flag is read anew: with word 4, moving from bit 0 to bit 2 checks the
    // control.
    SetChecked((static_cast<Cardinal>(statusInt_) & BitMask()) != 0);
}

void TInsBinGControl::SetGroupIndex(Integer Value)
{
    if (Value < 0 || groupIndex_ == Value) return;
    groupIndex_ = Value;
    if (Owner()) {
        for (Integer i = 0; i < Owner()->ComponentCount(); ++i) {
            auto* other = dynamic_cast<TInsBinGControl*>(Owner()->Components(i));
            if (!other || other->groupIndex_ != groupIndex_) continue;
            SetStatusInt(other->statusInt_);
            break;
        }
    }
    GroupChanged();
}

void TInsBinGControl::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_ABTICK) {
        BlinkPhase(Message.LParam != 0);
        // The tick is used up here and does not reach the inherited handler.
        return;
    }
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED) RepaintControl();
}
