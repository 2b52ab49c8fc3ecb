/*
 * Draws the control's bevel over its client area, except while loading; an empty control whose
 * bevel takes no room is left to the base class's painting.
 */
#include "controls/framework/ZvGraphicControl.h"

TZvGraphicControl::TZvGraphicControl(TComponent* AOwner)
    : TZvBaseGraphicControl(AOwner), bevel_(std::make_unique<TZvBevel>(nullptr))
{
    bevel_->OnChange = TNotifyEvent(this, &TZvGraphicControl::SubObjectChanged);
}

TZvGraphicControl::~TZvGraphicControl()
{
    bevel_->OnChange = nullptr;
}

void TZvGraphicControl::Paint()
{
    if (Loading()) return;
    if (IsEmpty() && bevel_->GetExtent() == 0) return TZvBaseGraphicControl::Paint();
    TRect inner;
    bevel_->PaintBevel(Canvas(), ClientRect(), inner, Transparent());
}
