/*
 * Stores the hint, counts nested updates and turns changes of settings objects and mouse leaving
 * into a repaint and an event.
 */
#include "controls/framework/ZvControl.h"

#include "platform/rtl/Strings.h"

TZvBaseCustomControl::TZvBaseCustomControl(TComponent* AOwner) : TCustomControl(AOwner) {}

void TZvBaseCustomControl::SetHint(const TZvString& Value)
{
    hint_ = Value;
    TControl::SetHint(UTF8Encode(Value));
}

void TZvBaseCustomControl::EndUpdate(bool Repaint)
{
    // The guard keeps an unmatched call from wrapping the unsigned counter below 0.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0 && Repaint) SubObjectChanged(nullptr);
}

void TZvBaseCustomControl::SubObjectChanged(TObject*)
{
    if (RepaintOnChange) Invalidate();
}

void TZvBaseCustomControl::MouseLeave()
{
    TCustomControl::MouseLeave();
    MouseExit();
}

void TZvBaseCustomControl::MouseExit()
{
    if (OnMouseExit) OnMouseExit(this);
}
