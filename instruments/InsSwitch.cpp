/*
 * Turns mouse presses on a switch into changes of its checked state or status word. A left press
 * counts only on the half that AcceptsPress allows; what it does depends on the mode, and the
 * release ends a momentary press. The outer bevel is an owned part whose change reports are
 * connected in Loaded and cut in the destructor.
 */
#include "instruments/InsSwitch.h"

#include "platform/graphics/ColorTypeInfo.h"

namespace {

const TPublished<TInsSwitch> published =
    TPublished<TInsSwitch>()
        .Property("BevelOuter", &TInsSwitch::BevelOuter, &TInsSwitch::SetBevelOuter)
        .Property("BtnColorHighlight", &TInsSwitch::BtnColorHighlight, &TInsSwitch::SetBtnColorHighlight)
        .Type(TypeInfoTColor())
        .Default(clBtnHighlight)
        .Property("BtnColorShadow", &TInsSwitch::BtnColorShadow, &TInsSwitch::SetBtnColorShadow)
        .Type(TypeInfoTColor())
        .Default(clBtnShadow)
        .Property("BtnColorFace", &TInsSwitch::BtnColorFace, &TInsSwitch::SetBtnColorFace)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("BtnBevelWidth", &TInsSwitch::BtnBevelWidth, &TInsSwitch::SetBtnBevelWidth)
        .Default(2);

}  // namespace

TInsSwitch::TInsSwitch(TComponent* AOwner) : TInsBinGControl(AOwner), bevelOuter_(std::make_unique<TInsSBevel>())
{
    // No handler is connected yet, so these setters do not call back into a control still being
    // built.
    bevelOuter_->SetWidth(1);
    bevelOuter_->SetSpacing(1);
    bevelOuter_->SetStyle(bsLowered);
    bevelOuter_->SetColor(clBtnShadow);
    bevelOuter_->SetBevelLine(blInner);
    SetMode(mSwitch);
}

TInsSwitch::~TInsSwitch()
{
    // Cut before the members are destroyed, so the bevel can no longer call into this object.
    bevelOuter_->OnChange = nullptr;
}

void TInsSwitch::SetBtnBevelWidth(Integer Value)
{
    if (Value >= 0) SetFaceValue(btnBevelWidth_, Value);
}

void TInsSwitch::Loaded()
{
    TInsBinGControl::Loaded();
    // Connected after loading, so bevel values read from the form do not each trigger
    // BevelChanged.
    bevelOuter_->OnChange = TNotifyEvent(this, &TInsSwitch::BevelChanged);
}

bool TInsSwitch::AcceptsPress(Integer X, Integer Y) const
{
    const bool lower = InsetLowerHalf();
    const Integer at = vertical_ ? Y : X;
    const Integer middle = (vertical_ ? Height() : Width()) / 2;
    // The middle itself is refused either way: at a height of 60, the lower half starts at 31 and
    // the upper one ends at 29.
    return lower ? at > middle : at < middle;
}

void TInsSwitch::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button != mbLeft) {
        TInsBinGControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // A refused press does not reach the inherited MouseDown either.
    if (!AcceptsPress(X, Y)) return;
    TInsBinGControl::MouseDown(Button, Shift, X, Y);
    switch (Mode()) {
        case mButton: SetChecked(true); break;
        case mSwitch: SetChecked(!Checked()); break;
        // Sets the whole word, so bit 3 gives 8 and the group's other radio buttons go off;
        // pressing the active one again changes nothing.
        case mRadioButton: SetStatusInt(static_cast<Integer>(1u << StatusBit())); break;
        case mIndicator: break;
    }
}

void TInsSwitch::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TInsBinGControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || Mode() == mIndicator) return;
    // Also runs after a refused press, where the button is normally unchecked already and
    // SetChecked returns at once.
    if (Mode() == mButton) SetChecked(false);
    RedrawFace();
}
