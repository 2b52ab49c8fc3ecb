/*
 * Paints panels over a background bitmap shared with the parent and keeps their bevel, window
 * frame and children in step. A paint runs from the background through the bevel or flat border to
 * the size grip, and the background comes either straight from the shared bitmap or from a copy
 * treated by the face's effect. The bevel in force is the one the base class supplies, or else the
 * panel's own, made on first use; it decides the painting, the area left for children and the
 * window styles. Changes that affect those styles need the window to be recreated, others only a
 * realign and repaint. The simple panel adds fitting its size to its unaligned children.
 */
#include "controls/framework/ZvPanels.h"

#include "controls/framework/ZvBitmapEffectObject.h"
#include "platform/graphics/Frames.h"

#include <algorithm>
#include <vector>

void CreateCloseButtonBitmap(std::unique_ptr<TBitmap>& Bitmap)
{
    if (!Bitmap) Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetSize(14, 13);
    // One pixel larger than the bitmap on each side, so the outermost pixels of the drawn button
    // are cut off.
    TRect r = Rect(-1, -1, 15, 14);
    DrawFrameControl(Bitmap->Canvas(), r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
    Bitmap->SetTransparent(true);
}

namespace {

// The size of the system's scroll arrows.
constexpr Integer ScrollArrowSize = 16;

}  // namespace

// Copies without scaling, so Dest and Source are expected to have the same size. With a bitmap 100
// wide, a Source from 90 to 120 and a Dest from 0 to 30, columns 0 to 10 come from the bitmap and
// 10 to 30 show Color.
void CopyClippedBackground(TCanvas* Canvas, const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color)
{
    const TRect bounds{0, 0, Bitmap->Width(), Bitmap->Height()};
    TRect inside;
    IntersectRect(inside, Source, bounds);
    // The fill covers all of Dest and must come before the copy, which then paints over the part
    // that the bitmap supplies.
    if (inside != Source) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(Color);
        Canvas->FillRect(Dest);
    }
    if (IsRectEmpty(inside)) return;
    const TRect target{Dest.Left + inside.Left - Source.Left, Dest.Top + inside.Top - Source.Top,
                       Dest.Left + inside.Right - Source.Left, Dest.Top + inside.Bottom - Source.Top};
    Canvas->CopyRect(target, Bitmap->Canvas(), inside);
}

TZvCustomPanel::TZvCustomPanel(TComponent* AOwner) : TZvCustomControl(AOwner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csReplicatable});
}

TBitmap* TZvCustomPanel::GetBackBitmap()
{
    TBitmap* bitmap = TZvCustomControl::GetBackBitmap();
    // An effect works on 24-bit pixels here, the format DrawBackground also gives its work bitmap.
    if (bitmap && GetFaceBackFX()->HasEffect()) bitmap->SetPixelFormat(pf24bit);
    return bitmap;
}

TPoint TZvCustomPanel::GetBackOffset(const TPoint& Point)
{
    if (!HasBackBitmap()) return Point;
    TPoint p = MapToParentBackground(this, Point);
    // The origin of the client area lies inside the window's frame, taken as equally wide on both
    // sides: Width 104 with ClientWidth 100 adds 2.
    if (ClientWidth() != Width()) p.X += (Width() - ClientWidth()) / 2;
    if (ClientHeight() != Height()) p.Y += (Height() - ClientHeight()) / 2;
    return p;
}

// Returns false when nothing was drawn, which happens during loading, during destruction and
// without a background bitmap.
bool TZvCustomPanel::DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer, const TPoint& Offset)
{
    if (Loading() || Destroying()) return false;
    TBitmap* bitmap = GetBackBitmap();
    if (!bitmap) return false;
    const TPoint p = GetBackOffset({0, 0});
    TRect source = Rect;
    OffsetRect(source, Offset.X + p.X, Offset.Y + p.Y);
    TZvBitmapEffectObject* effect = GetFaceBackFX();
    if (!effect->HasEffect()) {
        CopyClippedBackground(Canvas, Rect, bitmap, source, GetFaceColor());
        return true;
    }
    // The effect's output begins at the panel's own corner, not the parent's, so the panel's
    // offset is taken off again. With p = (50, 30) and no Offset, a Rect at (0, 0) reads the
    // shared bitmap at (50, 30) but the effect's bitmap at (0, 0).
    OffsetRect(source, -p.X, -p.Y);
    if (effect->Buffered() && effect->BufferValid()) {
        CopyClippedBackground(Canvas, Rect, effect->Buffer(), source, GetFaceColor());
        return true;
    }
    // The panel's client area in the shared bitmap's coordinates. The effect is applied to all of
    // it, even when Rect is only a small part.
    const TRect area{p.X, p.Y, p.X + ClientWidth(), p.Y + ClientHeight()};
    TBitmap work;
    work.SetPixelFormat(pf24bit);
    work.SetSize(area.Width() + 2, area.Height() + 2);
    bitmap->SetPixelFormat(pf24bit);
    effect->ApplyFrom(bitmap, area, &work);
    CopyClippedBackground(Canvas, Rect, &work, source, GetFaceColor());
    return true;
}

void TZvCustomPanel::WndProc(TMessage& Message)
{
    TZvCustomControl::WndProc(Message);
    // The buffered effect was made for the old size. A move matters too, since the panel then lies
    // over another part of the shared background.
    if (Message.Msg == WM_SIZE) GetFaceBackFX()->ResetBuffer();
    if (Message.Msg == WM_MOVE && UsesSharedBackground()) RefreshBackground();
}

// ---- bevel panel ----

TZvCustomBevelPanel::TZvCustomBevelPanel(TComponent* AOwner) : TZvCustomPanel(AOwner) {}

TZvCustomBevelPanel::~TZvCustomBevelPanel()
{
    // The bevel outlives this body, as members are destroyed after it; without its handler it can
    // no longer call into a panel that is being taken down.
    if (bevel_) bevel_->OnChange = nullptr;
}

std::unique_ptr<TZvBevel> TZvCustomBevelPanel::CreateBevel()
{
    return std::make_unique<TZvBevel>(this);
}

TZvBevel* TZvCustomBevelPanel::Bevel() const
{
    if (!bevel_) {
        auto* self = const_cast<TZvCustomBevelPanel*>(this);
        bevel_ = self->CreateBevel();
        bevel_->SetPanelBevel(true);
        // Connected last, so that SetPanelBevel above does not reach SubObjectChanged.
        bevel_->OnChange = TNotifyEvent(self, &TZvCustomBevelPanel::SubObjectChanged);
    }
    return bevel_.get();
}

// Callers that must know whether the bevel comes from the base class call TZvCustomPanel's version
// instead, as this one falls back to the panel's own.
TZvBevel* TZvCustomBevelPanel::GetFaceBevel()
{
    TZvBevel* bevel = TZvCustomPanel::GetFaceBevel();
    return bevel ? bevel : Bevel();
}

void TZvCustomBevelPanel::GetSizeGripRect(TRect& Rect)
{
    TRect inner;
    GetFaceBevel()->GetClientRect(ClientRect(), inner);
    Rect = {inner.Right - ScrollArrowSize, inner.Bottom - ScrollArrowSize, inner.Right, inner.Bottom};
}

bool TZvCustomBevelPanel::ShowDesignFrame()
{
    TZvBevel* bevel = GetFaceBevel();
    // The design frame is wanted only where no bevel marks the panel's edge; in bmWindows mode the
    // window has a frame of its own.
    return bevel->Extent() == 0 && bevel->Mode() != bmWindows;
}

void TZvCustomBevelPanel::AlignControls(TControl* AControl, TRect& Rect)
{
    TRect inner;
    GetFaceBevel()->GetClientRect(Rect, inner);
    Rect = inner;
    TZvCustomPanel::AlignControls(AControl, Rect);
}

void TZvCustomBevelPanel::CreateParams(TCreateParams& Params)
{
    TZvCustomPanel::CreateParams(Params);
    // Only bmWindows uses a real window border: a sunken edge with Ctl3D, a thin line without.
    // Under a theme both are removed again.
    if (GetFaceBevel()->Mode() != bmWindows) return;
    if (Ctl3D()) {
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    } else {
        Params.Style |= WS_BORDER;
    }
    if (IsThemed()) {
        Params.ExStyle &= ~WS_EX_CLIENTEDGE;
        Params.Style &= ~WS_BORDER;
    }
}

void TZvCustomBevelPanel::SubObjectChanged(TObject* Sender)
{
    if (Loading() || Reading() || Destroying()) return;
    if (Sender != bevel_.get()) return TZvCustomPanel::SubObjectChanged(Sender);
    // Window styles are set in CreateParams, so a bevel change that touches the window's frame
    // takes effect through a new window. NoHandleUpdate avoids that and settles for a realign.
    if (NoHandleUpdate || !Bevel()->TouchesWindowFrame() || !HandleAllocated()) {
        // The frame's extent may have changed: the children move inside it.
        Realign();
        Invalidate();
    } else {
        RecreateWnd();
    }
}

void TZvCustomBevelPanel::ThemeChanged()
{
    if (Loading() || Reading()) return;
    NotifyControls(WM_THEMECHANGED);
    // CreateParams depends on IsThemed, so the frame styles must be worked out anew.
    if (HandleAllocated()) RecreateWnd();
}

void TZvCustomBevelPanel::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_CTL3DCHANGED:
            // Under a theme CreateParams strips the border whatever Ctl3D says, so a new window
            // would change nothing.
            if (GetFaceBevel()->Mode() == bmWindows && !IsThemed() && HandleAllocated()) RecreateWnd();
            return TZvCustomPanel::WndProc(Message);
        case CM_ZVBEVELCHANGED:
            if (Bevel()->PanelBevel() && HandleAllocated()) RecreateWnd();
            return;
        default:
            TZvCustomPanel::WndProc(Message);
    }
}

void TZvCustomBevelPanel::DoEnter()
{
    if ((!Focused() && Flat()) || FaceController()) DrawCtl3DBorder();
    TZvCustomPanel::DoEnter();
}

void TZvCustomBevelPanel::MouseEnter()
{
    hot_ = true;
    // A flat panel without focus shows its bevel once the mouse is over it.
    if (!Focused() && Flat() && !entered_) DrawCtl3DBorder();
    TZvCustomPanel::MouseEnter();
}

void TZvCustomBevelPanel::DrawCtl3DBorder()
{
    TZvBevel* bevel = GetFaceBevel();
    if (bevel->Mode() == bmWindows) return TZvCustomPanel::DrawCtl3DBorder();
    TRect inner;
    bevel->PaintBevel(Canvas(), ClientRect(), inner, true);
}

void TZvCustomBevelPanel::DrawFlatBorder()
{
    TZvBevel* face = TZvCustomPanel::GetFaceBevel();
    if (face) {
        TRect inner;
        face->PaintBevel(Canvas(), ClientRect(), inner, true);
        return;
    }
    if (Focused() || !Flat() || Hot()) return;
    TZvBevel* bevel = Bevel();
    if (bevel->Mode() == bmWindows) return TZvCustomPanel::DrawFlatBorder();
    const Integer l = bevel->Extent();
    const Integer r = bevel->ClientInset();
    const Integer w = Width();
    const Integer h = Height();
    // Four strips erase the panel's own bevel and leave the inside alone. With a size of 100 x 50
    // and l = r = 2, the top strip is {0, 0, 100, 2}, the left {0, 2, 2, 50} and the right {98, 2,
    // 100, 48}.
    EraseRect({0, 0, w, l});
    EraseRect({0, l, l, h});
    EraseRect({l, h - r - 1, w, h});
    EraseRect({w - r, l, w, h - r});
}

void TZvCustomBevelPanel::PaintFace()
{
    // The bevel is also drawn at design time, so that a flat panel stays visible in the designer.
    if (Focused() || !Flat() || Designing() || TZvCustomPanel::GetFaceBevel()) {
        TRect inner;
        GetFaceBevel()->PaintBevel(Canvas(), ClientRect(), inner, Transparent());
    } else {
        DrawFlatBorder();
    }
}

void TZvCustomBevelPanel::PaintSizeGrip()
{
    if (!SizeGrip()) return;
    TRect grip;
    GetSizeGripRect(grip);
    if (IsThemed()) {
        GetZvThemeServices()->DrawElement(GetActiveThemeMode(), Canvas(), nullptr, grip, {teScrollBar, 10, 1});
    } else {
        DrawFrameControl(Canvas(), grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

void TZvCustomBevelPanel::Paint()
{
    PaintBackground();
    // The design frame replaces face and grip; a panel with a size grip takes the normal path.
    if (Designing() && ShowDesignFrame() && !SizeGrip()) return DrawDesignFrame(Canvas());
    PaintFace();
    PaintSizeGrip();
}

// ---- simple panel ----

TZvSimplePanel::TZvSimplePanel(TComponent* AOwner) : TZvCustomBevelPanel(AOwner)
{
    // The panel fills its whole area itself, in line with the published default of false for
    // ParentBackground.
    SetControlStyle(ControlStyle() - TControlStyle{csParentBackground} + TControlStyle{csOpaque});
}

void TZvSimplePanel::AlignControls(TControl* AControl, TRect& Rect)
{
    if (SizeGrip()) Rect.Bottom -= ScrollArrowSize;
    TRect inner;
    // Measured before the base call, which narrows Rect by the bevel itself; passing inner on
    // would take the bevel off twice.
    GetFaceBevel()->GetClientRect(Rect, inner);
    TZvCustomBevelPanel::AlignControls(AControl, Rect);
    if (autoSize_ && !Loading()) FitToControls(inner);
}

void TZvSimplePanel::SetAutoSize(bool Value)
{
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    // Switching on fits the panel at once, through AlignControls; switching off leaves the size as
    // it is.
    if (autoSize_) Realign();
}

void TZvSimplePanel::FitToControls(const TRect& Inner)
{
    std::vector<TControl*> free;
    TRect extents;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        if (!control->Visible() || control->Align() != alNone) continue;
        const TRect bounds = control->BoundsRect();
        // The first child's bounds start the union, so the panel's origin is not drawn into it.
        if (free.empty()) {
            extents = bounds;
        } else {
            UnionRect(extents, extents, bounds);
        }
        free.push_back(control);
    }
    // Without free children the panel keeps its size instead of shrinking to its frame.
    if (free.empty()) return;
    // The children move so that they start at the inner corner; the panel keeps its frame around them.
    const Integer dx = Inner.Left - extents.Left;
    const Integer dy = Inner.Top - extents.Top;
    if (dx != 0 || dy != 0) {
        for (TControl* control : free)
            control->SetBounds(control->Left() + dx, control->Top() + dy, control->Width(), control->Height());
    }
    // Outer minus inner size is the frame, plus the grip's strip if there is one. A panel 200 wide
    // with 196 inside and children spanning 120 becomes 124 wide. Once it fits, another pass
    // changes nothing.
    SetBounds(Left(), Top(), Width() - Inner.Width() + extents.Width(), Height() - Inner.Height() + extents.Height());
}

namespace {

const TPublished<TZvCustomPanel> customPanel;
const TPublished<TZvCustomBevelPanel> customBevelPanel;

// Type and Default apply to the property named just before them. The defaults should match what a
// new panel holds, such as autoSize_, Locked and NoHandleUpdate, which all start as false.
const TPublished<TZvSimplePanel> simplePanel =
    TPublished<TZvSimplePanel>()
        .Property("AutoSize", &TZvSimplePanel::AutoSize, &TZvSimplePanel::SetAutoSize)
        .Default(false)
        .Property("Bevel", &TZvSimplePanel::Bevel, &TZvSimplePanel::SetBevel)
        .Property("Color", &TZvSimplePanel::Color, &TZvSimplePanel::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("Locked", &TZvSimplePanel::Locked)
        .Default(false)
        .Property("NoHandleUpdate", &TZvSimplePanel::NoHandleUpdate)
        .Default(false)
        .Property("ParentBackground", &TZvSimplePanel::ParentBackground, &TZvSimplePanel::SetParentBackground)
        .Default(false)
        .Property("ParentColor", &TZvSimplePanel::ParentColor, &TZvSimplePanel::SetParentColor)
        .Default(false);

}  // namespace
