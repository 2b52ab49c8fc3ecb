/*
 * Turns changes in a control's images, background effects, theme and bounds into repaints and
 * events. Image and effect changes arrive at SubObjectChanged, which drops them while the control
 * is updating, loading or being destroyed and otherwise goes on to RepaintNow. Theme changes call
 * Invalidate instead. BeginUpdate and EndUpdate share one counter, so a bracketed group of changes
 * ends in a single repaint.
 */
#include "controls/framework/ZvBaseGraphicControl.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

TZvBaseGraphicControl::TZvBaseGraphicControl(TComponent* AOwner)
    : TZvBaseControl(AOwner),
      images_(this, -1, TNotifyEvent(this, &TZvBaseGraphicControl::ImageListChange)),
      backFX_(std::make_unique<TZvBitmapEffectObject>(this)),
      theme_(ttmNone, [this] { ThemeChanged(); })
{
    // Matches transparent_, which starts true; SetTransparent later keeps csOpaque as its exact
    // opposite.
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque} + TControlStyle{csReplicatable});
    backFX_->OnChange = TNotifyEvent(this, &TZvBaseGraphicControl::SubObjectChanged);
    SetBounds(Left(), Top(), 30, 30);
}

TZvBaseGraphicControl::~TZvBaseGraphicControl()
{
    // Members are destroyed after this body, so the link is cut first and the effect object cannot
    // call back into a control that is going away.
    backFX_->OnChange = nullptr;
}

void TZvBaseGraphicControl::EndUpdate(bool Repaint)
{
    // Brackets nest: after two BeginUpdate calls the first EndUpdate(true) leaves 1 and paints
    // nothing, the second reaches 0 and repaints.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0 && Repaint) SubObjectChanged(nullptr);
}

void TZvBaseGraphicControl::SetTransparent(bool Value)
{
    if (transparent_ == Value) return;
    SetControlStyle(Value ? ControlStyle() - TControlStyle{csOpaque} : ControlStyle() + TControlStyle{csOpaque});
    // Must be stored before the message is sent, because its handler calls RepaintNow, which reads
    // transparent_.
    transparent_ = Value;
    Perform(CM_ZVTRANSPARENTCHANGED);
}

void TZvBaseGraphicControl::ThemeChanged()
{
    if (ThemeMode() != ttmNone) Invalidate();
}

void TZvBaseGraphicControl::SetBackFX(TZvBitmapEffectObject* Value)
{
    backFX_->Assign(Value);
}

bool TZvBaseGraphicControl::UsesParentBackground()
{
    return transparent_ && HasParentBackBitmap(this);
}

void TZvBaseGraphicControl::DoBoundsChange(Byte Flags)
{
    if (OnBoundsChange) OnBoundsChange(this, Flags);
}

void TZvBaseGraphicControl::SubObjectChanged(TObject*)
{
    if (IsUpdating() || Loading() || Reading() || Destroying()) return;
    RepaintNow();
}

void TZvBaseGraphicControl::RepaintNow()
{
    if (IsUpdating() || !Parent() || !Parent()->HandleAllocated()) return;
    // The parent has to redraw what lies behind a transparent control, so painting directly would
    // draw over the old pixels.
    if (transparent_) return Invalidate();
    Paint();
}

TRect TZvBaseGraphicControl::ClientRectToScreen(const TRect& Rect) const
{
    const TPoint topLeft = ClientToScreen({Rect.Left, Rect.Top});
    const TPoint bottomRight = ClientToScreen({Rect.Right, Rect.Bottom});
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

void TZvBaseGraphicControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    const TRect old = BoundsRect();
    TZvBaseControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    Byte flags = 0;
    // Compared with the bounds after the base call, so only a real change counts. Going from (10,
    // 10, 30 wide, 30 high) to (10, 20, 30, 40) gives 2 | 1 = 3.
    if (Left() != old.Left || Top() != old.Top) flags |= 2;
    if (Width() != old.Width() || Height() != old.Height()) flags |= 1;
    if (flags != 0 && !Loading()) DoBoundsChange(flags);
}

bool TZvBaseGraphicControl::DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer, const TPoint& Point)
{
    if (TBitmap* bitmap = GetBackBitmap()) {
        const TPoint at = GetBackOffset(Point);
        // The source has the size of Rect, so nothing is stretched: a 30 by 30 Rect mapped to (45,
        // 25) copies from (45, 25) to (75, 55).
        Canvas->CopyRect(Rect, bitmap->Canvas(), {at.X, at.Y, at.X + Rect.Width(), at.Y + Rect.Height()});
    }
    return true;
}

TPoint TZvBaseGraphicControl::GetBackOffset(const TPoint& Point)
{
    return GetBackBitmap() ? MapToParentBackground(this, Point) : Point;
}

void TZvBaseGraphicControl::RefreshBackground()
{
    if (!Visible()) return;
    // For a transparent control this ends in Invalidate, so the effect buffer is already stale
    // when the later paint runs.
    if (!Loading() && UsesParentBackground()) SubObjectChanged(nullptr);
    backFX_->ResetBuffer();
}

void TZvBaseGraphicControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvBaseControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    images_.Removed(AComponent);
    TZvAlphaObject* alpha = backFX_->AlphaBlend();
    // Drops the pointer to an image list that is being freed, so the alpha blend does not keep it
    // dangling.
    if (!Destroying() && AComponent == alpha->ImageList()) alpha->SetImageList(nullptr);
}

void TZvBaseGraphicControl::Loaded()
{
    TZvBaseControl::Loaded();
    images_.Loaded();
}

void TZvBaseGraphicControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_ZVTRANSPARENTCHANGED:
            if (Visible()) RepaintNow();
            return;
        case CM_ZVTHEMECHANGED:
            return ThemeChanged();
        case WM_THEMECHANGED:
            ThemeChanged();
            Message.Result = 1;
            return;
        default:
            TZvBaseControl::WndProc(Message);
    }
}

namespace {

const TPublished<TZvBaseControl> baseControl;
const TPublished<TZvBaseGraphicControl> baseGraphicControl;

const int defined = DefineLegacyCtlXP<TZvBaseGraphicControl>() + DefineGlobalListRef<TZvBaseGraphicControl>();

}  // namespace
