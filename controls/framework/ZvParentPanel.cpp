/*
 * Paints a panel from a bitmap tiled out of its image list and lends that bitmap to callers that
 * ask for a background. HasBackBitmap, GetBackBitmap, GetBackOffset and DrawBackground each choose
 * between the grandparent's background, the panel's own backBitmap_ and the base class.
 * UpdateBackBitmap alone creates, resizes or drops backBitmap_; loading, resizing and sub-object
 * changes lead to it, while painting just reads the result.
 */
#include "controls/framework/ZvParentPanel.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvGraphicsTypes.h"
#include "controls/framework/ZvBitmapEffectObject.h"

TClass TZvCustomParentPanel::GrandparentBackgroundClass = nullptr;

TZvCustomParentPanel::TZvCustomParentPanel(TComponent* AOwner) : TZvCustomBevelPanel(AOwner) {}

TZvCustomParentPanel::~TZvCustomParentPanel() = default;

void TZvCustomParentPanel::SetFDSupport(bool Value)
{
    fdSupport_ = Value;
    if (!Loading() && !Designing()) RefreshBackground();
}

// A true result also proves that Parent() and its parent exist, which lets DrawBackground use
// Parent()->Parent() without a test of its own. While GrandparentBackgroundClass is null the
// answer is false, whatever FDSupport says.
bool TZvCustomParentPanel::TakesGrandparentBackground()
{
    TWinControl* parent = Parent();
    TWinControl* grandparent = parent ? parent->Parent() : nullptr;
    return fdSupport_ && Transparent() && grandparent && GrandparentBackgroundClass &&
           grandparent->InheritsFrom(GrandparentBackgroundClass);
}

bool TZvCustomParentPanel::HasBackBitmap()
{
    if (!GetFaceTransparent()) return backBitmap_ != nullptr;
    if (TakesGrandparentBackground()) return HasParentBackBitmap(Parent());
    return TZvCustomBevelPanel::HasBackBitmap();
}

TBitmap* TZvCustomParentPanel::GetBackBitmap()
{
    if (TakesGrandparentBackground()) {
        if (TBitmap* bitmap = GetParentBackBitmap(Parent())) return bitmap;
    }
    if (backBitmap_) return backBitmap_.get();
    return TZvCustomBevelPanel::GetBackBitmap();
}

TPoint TZvCustomParentPanel::GetBackOffset(const TPoint& Point)
{
    if (TakesGrandparentBackground() && GetParentBackBitmap(Parent())) return MapToParentBackground(Parent(), Point);
    if (!backBitmap_) return TZvCustomBevelPanel::GetBackOffset(Point);
    return Point;
}

bool TZvCustomParentPanel::DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer Flags, const TPoint& Offset)
{
    // False means that nothing was drawn, and PaintBackground then falls back on the base class's
    // painting.
    if (Loading()) return false;
    if (TakesGrandparentBackground() && GetParentBackBitmap(Parent())) {
        auto* grandparent = dynamic_cast<IZvBackground*>(Parent()->Parent());
        return grandparent && grandparent->DrawBackground(Canvas, Rect, Flags, GetBackOffset(Offset));
    }
    if (!backBitmap_) return TZvCustomBevelPanel::DrawBackground(Canvas, Rect, Flags, Offset);
    // Rect is in canvas coordinates and the bitmap is read Offset further on: Rect 0,0,50,20 with
    // Offset 30,10 copies from 30,10,80,30.
    const TRect source{Rect.Left + Offset.X, Rect.Top + Offset.Y, Rect.Right + Offset.X, Rect.Bottom + Offset.Y};
    CopyClippedBackground(Canvas, Rect, backBitmap_.get(), source, GetFaceColor());
    return true;
}

bool TZvCustomParentPanel::UsesSharedBackground()
{
    return backBitmap_ || HasBackBitmap();
}

void TZvCustomParentPanel::PaintBackground()
{
    if (UsesSharedBackground() && DrawBackground(Canvas(), ClientRect(), 0, {0, 0})) return;
    TZvCustomBevelPanel::PaintBackground();
}

bool TZvCustomParentPanel::ShowDesignFrame()
{
    return TZvCustomBevelPanel::ShowDesignFrame() && IsImageEmpty();
}

void TZvCustomParentPanel::ImageListChange(TObject* Sender)
{
    SubObjectChanged(Sender);
    RefreshBackground();
}

void TZvCustomParentPanel::BackFXChanged()
{
    SubObjectChanged(GetFaceBackFX());
}

void TZvCustomParentPanel::SubObjectChanged(TObject* Sender)
{
    // Changes during loading can be skipped because Loaded builds the bitmap once at the end.
    if (Loading() || Reading() || Destroying()) return;
    UpdateBackBitmap(true);
    if (Sender == Bevel()) {
        Perform(CM_ZVBEVELCHANGED);
        Realign();
    }
    Invalidate();
}

void TZvCustomParentPanel::Paint()
{
    if (Loading()) return;
    PaintBackground();
    if (!ShowDesignFrame()) {
        TRect inner;
        Bevel()->PaintBevel(Canvas(), ClientRect(), inner, true);
    } else if (Designing()) {
        DrawDesignFrame(Canvas());
    }
}

void TZvCustomParentPanel::Loaded()
{
    TZvCustomBevelPanel::Loaded();
    UpdateBackBitmap(true);
}

void TZvCustomParentPanel::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_SIZE && !Loading()) UpdateBackBitmap(false);
    // The message ends here and does not reach the base class, even when no refresh follows.
    if (Message.Msg == CM_ZVREFRESHBACKGROUND) {
        if (!(Loading() || Reading() || Destroying()) && TakesGrandparentBackground()) RefreshBackground();
        return;
    }
    TZvCustomBevelPanel::WndProc(Message);
}

void TZvCustomParentPanel::UpdateBackBitmap(bool Force)
{
    // A transparent face shows what lies behind it, so the own bitmap is dropped; a null
    // backBitmap_ is also what sends the other methods to the base class.
    if (IsImageEmpty() || GetFaceTransparent()) {
        backBitmap_.reset();
        return;
    }
    if (!backBitmap_) backBitmap_ = std::make_unique<TBitmap>();
    const TRect bounds{0, 0, backBitmap_->Width(), backBitmap_->Height()};
    TRect inside;
    IntersectRect(inside, ClientRect(), bounds);
    // The old bitmap is kept while it still covers the client area. At 200 by 100, a client area
    // shrunk to 150 by 80 lies wholly inside and returns here; one grown to 220 by 100 intersects
    // to 200 by 100, differs, and is redrawn.
    if (!Force && inside == ClientRect()) return;
    backBitmap_->SetSize(Width(), Height());
    // The image of the chosen set is tiled over the whole bitmap.
    const bool palette = (ZvApplication()->Options & 1) != 0 && ScreenColorDepth() <= 8;
    TRect painted;
    DrawImageListImage(backBitmap_->Canvas(), {0, 0, Width(), Height()}, palette ? pbTile : pbPalette | pbTile,
                       ListIndex(), ImageIndex(), ImageList(), painted);
}
