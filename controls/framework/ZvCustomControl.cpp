/*
 * Paints a windowed control's background and border and keeps the settings that decide how they
 * look. Theme, transparency and parent background meet in UpdateOpaque, which sets csOpaque; when
 * that flips, the transparency setters send a message that recreates a visible window. Painting
 * asks the GetFace methods, which prefer the face controller's answer over the control's own
 * values. Backgrounds go through DrawBackground, which draws nothing here, so a solid fill follows
 * unless a descendant overrides it. The block at the end registers the properties that forms
 * store.
 */
#include "controls/framework/ZvCustomControl.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvFrames.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "controls/framework/ZvFaceController.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Frames.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

TZvCustomControl::TZvCustomControl(TComponent* AOwner)
    : TZvBaseCustomControl(AOwner),
      theme_(ttmPlatform, [this] { ThemeChanged(); }),
      backFX_(std::make_unique<TZvBitmapEffectObject>(this)),
      images_(this, 0, TNotifyEvent(this, &TZvCustomControl::ImageListChange))
{
    // EndUpdate(false) closes the bracket without running the change handler.
    BeginUpdate();
    SetColor(clBtnFace);
    SetBounds(Left(), Top(), 100, 40);
    SetTabStop(false);
    backFX_->OnChange = TNotifyEvent(this, &TZvCustomControl::SubObjectChanged);
    // This is only a starting style: UpdateOpaque works csOpaque out again after loading and on
    // each theme or transparency change.
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque} + TControlStyle{csParentBackground});
    EndUpdate(false);
}

TZvCustomControl::~TZvCustomControl()
{
    // The controller holds this control as a client, so it is unlinked while the control is still
    // whole.
    SetFaceController(nullptr);
    // The handler is bound to this control, so it is cleared before the members are destroyed and
    // the effect object can no longer call back.
    backFX_->OnChange = nullptr;
}

// ---- theming ----

void TZvCustomControl::ThemeChanged()
{
    // The style comes first so that the repaint finds it up to date. Child controls of this class
    // answer the message with their own ThemeChanged, which carries it down the tree.
    UpdateOpaque();
    Invalidate();
    NotifyControls(CM_ZVTHEMECHANGED);
}

// ---- transparency and background ----

bool TZvCustomControl::UpdateOpaque()
{
    // Example: not transparent, themed, with ParentBackground gives false; switching the theme off
    // gives true, and the flip is reported.
    const bool opaque = !(transparent_ || (IsThemed() && ParentBackground()));
    const bool was = ControlStyle().Contains(csOpaque);
    if (opaque == was) return false;
    SetControlStyle(opaque ? ControlStyle() + TControlStyle{csOpaque} : ControlStyle() - TControlStyle{csOpaque});
    return true;
}

void TZvCustomControl::SetTransparent(bool Value)
{
    if (transparent_ == Value) return;
    transparent_ = Value;
    // A themed control with ParentBackground is not opaque already, so changing Transparent there
    // flips nothing and the window is kept.
    if (UpdateOpaque()) Perform(CM_ZVTRANSPARENTCHANGED);
}

void TZvCustomControl::SetParentBackground(bool Value)
{
    if (ParentBackground() == Value) return;
    TZvBaseCustomControl::SetParentBackground(Value);
    // Inside an update bracket the style still changes, but the window is not recreated for it.
    if (UpdateOpaque() && !IsUpdating()) Perform(CM_ZVTRANSPARENTCHANGED);
}

bool TZvCustomControl::UsesSharedBackground()
{
    return GetFaceTransparent() && HasBackBitmap();
}

void TZvCustomControl::EraseRect(const TRect& Rect)
{
    if (IsThemed()) return;
    // A false from DrawBackground means nothing was drawn, so the solid fill below must still
    // cover Rect. It uses the control's own Color, where PaintBackground uses the face color.
    if (UsesSharedBackground() && DrawBackground(Canvas(), Rect, 0, {0, 0})) return;
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(Rect);
}

void TZvCustomControl::PaintBackground()
{
    // The parent's background was already drawn while erasing, and a fill here would cover it.
    if (IsThemed() && ParentBackground()) return;
    if (UsesSharedBackground() && DrawBackground(Canvas(), ClientRect(), 0, {0, 0})) return;
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(GetFaceColor());
    Canvas()->FillRect(ClientRect());
}

void TZvCustomControl::Paint()
{
    if (Loading()) return;
    PaintBackground();
    // At run time DrawFlatBorder decides for itself whether a border is due; the design frame
    // belongs to the form designer alone.
    if (!Designing()) {
        DrawFlatBorder();
    } else if (ShowDesignFrame()) {
        DrawDesignFrame(Canvas());
    }
}

void TZvCustomControl::DrawDesignFrame(TCanvas* Canvas)
{
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetStyle(psDash);
    Canvas->Pen()->SetMode(pmCopy);
    // A clear brush keeps Rectangle from filling the area just painted. Both styles go back to
    // solid afterwards for later drawing on this canvas.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(0, 0, Width(), Height());
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetStyle(bsSolid);
}

void TZvCustomControl::CreateParams(TCreateParams& Params)
{
    TZvBaseCustomControl::CreateParams(Params);
    // Clipping keeps the control's painting off its children. Without the two redraw class styles
    // Windows does not repaint everything on a resize; HandleSize asks for that instead.
    Params.Style |= WS_CLIPCHILDREN;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

TBitmap* TZvCustomControl::GetBackBitmap()
{
    return HasBackBitmap() ? GetParentBackBitmap(this) : nullptr;
}

bool TZvCustomControl::HasBackBitmap()
{
    return HasParentBackBitmap(this);
}

bool TZvCustomControl::DrawBackground(TCanvas*, const TRect&, Integer, const TPoint&)
{
    return false;
}

void TZvCustomControl::RefreshBackground()
{
    if (Loading() || Destroying()) return;
    // The buffer is dropped before the repaint is requested, so that stale background pixels are
    // not used again. Controls that show this background are refreshed last.
    GetFaceBackFX()->ResetBuffer();
    Invalidate();
    RefreshBackgroundClients(this, this);
}

// ---- face ----

void TZvCustomControl::SetFaceController(TZvFaceController* Value)
{
    // Returning on the same controller avoids a needless unlink and relink. Otherwise the old one
    // gives up both the client entry and the free notification before the new one gets them.
    if (faceController_ == Value) return;
    if (faceController_) {
        faceController_->RemoveClient(this);
        faceController_->RemoveFreeNotification(this);
    }
    faceController_ = Value;
    if (faceController_) {
        faceController_->FreeNotification(this);
        faceController_->AddClient(this);
    }
    if (!(Loading() || Reading() || Destroying())) Invalidate();
}

void TZvCustomControl::SetBackFX(TZvBitmapEffectObject* Value)
{
    // The settings are copied into the control's own effect object; the one passed in is not taken
    // over.
    backFX_->Assign(Value);
}

TFont* TZvCustomControl::GetFaceFont()
{
    // A controller may have no font for the current state, so null falls back to the control's own
    // font. GetFaceBackFX does the same with the effect object, while the 3D caption, fill and
    // bevel have no fallback and callers must expect null.
    TFont* font = faceController_ ? faceController_->GetFont(this) : nullptr;
    return font ? font : Font();
}

TZv3DCaption* TZvCustomControl::GetFaceFont3D()
{
    return faceController_ ? faceController_->GetFont3D(this) : nullptr;
}

bool TZvCustomControl::GetFaceTransparent()
{
    return faceController_ ? faceController_->GetTransparent(this) : transparent_;
}

bool TZvCustomControl::GetFaceCtlXP()
{
    return faceController_ ? faceController_->GetCtlXP(this) : IsCtlXP();
}

TColor TZvCustomControl::GetFaceColor()
{
    return faceController_ ? faceController_->GetColor(this) : Color();
}

TZvFillObject* TZvCustomControl::GetFaceFill()
{
    return faceController_ ? faceController_->GetFill(this) : nullptr;
}

TZvBitmapEffectObject* TZvCustomControl::GetFaceBackFX()
{
    TZvBitmapEffectObject* effect = faceController_ ? faceController_->GetBackFX(this) : nullptr;
    return effect ? effect : backFX_.get();
}

bool TZvCustomControl::GetFaceCtl3D()
{
    return faceController_ ? faceController_->GetCtl3D(this) : Ctl3D();
}

TZvBevel* TZvCustomControl::GetFaceBevel()
{
    return faceController_ ? faceController_->GetBevel(this) : nullptr;
}

// ---- image list ----

bool TZvCustomControl::IsImageEmpty()
{
    return !images_.ImageValid();
}

void TZvCustomControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvBaseCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    images_.Removed(AComponent);
    // The pointer is only forgotten: the controller is going away, so there is no client entry to
    // remove and no repaint to ask for.
    if (AComponent == faceController_) faceController_ = nullptr;
    TZvAlphaObject* alpha = backFX_->AlphaBlend();
    // The effect's alpha settings can refer to the removed component as their image list, so that
    // reference is dropped too.
    if (!Destroying() && AComponent == alpha->ImageList()) alpha->SetImageList(nullptr);
}

void TZvCustomControl::Loaded()
{
    TZvBaseCustomControl::Loaded();
    // Stored properties arrive one at a time, so opacity is settled once they are all in, and only
    // then are global images taken.
    UpdateOpaque();
    images_.Loaded();
}

// ---- flat look ----

void TZvCustomControl::SetFlat(bool Value)
{
    if (flat_ == Value) return;
    flat_ = Value;
    FlatChanged();
    // The new border is drawn at once rather than through a repaint.
    if (flat_) {
        DrawFlatBorder();
    } else {
        DrawCtl3DBorder();
    }
}

void TZvCustomControl::SetSizeGrip(bool Value)
{
    if (sizeGrip_ == Value) return;
    sizeGrip_ = Value;
    // Without a handle the value is simply there when the window is first created.
    if (!Loading() && HandleAllocated()) RecreateWnd();
}

void TZvCustomControl::DrawThemedFrame(TZvThemeMode Mode, TCanvas* Canvas, const TRect& Rect)
{
    // The first matching state wins: a disabled control under the mouse gives 5, a focused
    // read-only one 7, and a focused one under the mouse 3.
    Integer state = 2;  // normal
    if (!Enabled()) {
        state = 5;
    } else if (IsReadOnly()) {
        state = 7;
    } else if (hot_) {
        state = 3;
    } else if (Focused()) {
        state = 6;
    }
    GetZvThemeServices()->DrawEdit(Mode, Canvas, nullptr, Rect, state);
}

void TZvCustomControl::DrawCtl3DBorder()
{
    if (IsThemed()) return DrawThemedFrame(GetActiveThemeMode(), Canvas(), ClientRect());
    if (!HandleAllocated()) return;
    TCanvas* canvas = WindowCanvas();
    TRect r{0, 0, Width(), Height()};
    if (!Ctl3D()) return FrameRectColor(canvas, r, clWindowFrame);
    // Order matters because the rectangles overlap. For a 100 by 40 control they are {1, 1, 100,
    // 40}, then {0, 0, 99, 39}, and last the sunken edge on the full {0, 0, 100, 40}, over the
    // outermost lines of both.
    FrameRectColor(canvas, {1, 1, r.Right, r.Bottom}, clWindowFrame);
    FrameRectColor(canvas, {0, 0, r.Right - 1, r.Bottom - 1}, clBtnFace);
    DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

void TZvCustomControl::DrawFlatBorder()
{
    // The flat border is for the idle state only, so callers need not test for focus or hover, but
    // must clear hot_ before calling.
    if (Focused() || !flat_ || hot_) return;
    if (IsThemed()) return DrawThemedFrame(GetActiveThemeMode(), Canvas(), ClientRect());
    if (!HandleAllocated()) return;
    TCanvas* canvas = WindowCanvas();
    TRect r{0, 0, Width(), Height()};
    if (GetFaceCtl3D()) {
        FrameRectColor(canvas, r, clBtnFace);
        // With Ctl3D a 100 by 40 control is framed twice, at {0, 0, 100, 40} and {1, 1, 99, 39};
        // without it only the outer frame is drawn.
        InflateRect(r, -1, -1);
    }
    FrameRectColor(canvas, r, clBtnFace);
}

namespace {

// ImageIndex and ListIndex share one getter and setter, told apart by Index 0 and 1. ImageList is
// not stored for a global list, because "Internal" then writes its marker. Defaults must match the
// values a new control starts with, or a changed setting could be left out of the form.
const TPublished<TZvCustomControl> customControl =
    TPublished<TZvCustomControl>()
        .Property("About", &TZvCustomControl::About)
        .Property("AllowMoving", &TZvCustomControl::GetAllowMoving, &TZvCustomControl::SetAllowMoving)
        .Default(false)
        .Property("AllowSizing", &TZvCustomControl::GetAllowSizing, &TZvCustomControl::SetAllowSizing)
        .Default(false)
        .Property("BackFX", &TZvCustomControl::BackFX, &TZvCustomControl::SetBackFX)
        .Property("ControlLocked", &TZvCustomControl::GetControlLocked, &TZvCustomControl::SetControlLocked)
        .Default(false)
        .Property("FaceController", &TZvCustomControl::FaceController, &TZvCustomControl::SetFaceController)
        .Property("Flat", &TZvCustomControl::Flat, &TZvCustomControl::SetFlat)
        .Default(false)
        .Property("Hint", &TZvCustomControl::Hint, &TZvCustomControl::SetHint)
        .Property("ImageIndex", &TZvCustomControl::ImageIndexOf, &TZvCustomControl::SetImageIndexOf)
        .Index(0)
        .Default(0)
        .Property("ImageList", &TZvCustomControl::ImageList, &TZvCustomControl::SetImageList)
        .Stored([](TZvCustomControl& c) { return !IsGlobalImageList(c.ImageList()); })
        .Property("ListIndex", &TZvCustomControl::ImageIndexOf, &TZvCustomControl::SetImageIndexOf)
        .Index(1)
        .Default(0)
        .Property("ParentBackground", &TZvCustomControl::ParentBackground, &TZvCustomControl::SetParentBackground)
        .Property("SizeGrip", &TZvCustomControl::SizeGrip, &TZvCustomControl::SetSizeGrip)
        .Default(false)
        .Property("ThemeGlobalMode", &TZvCustomControl::ThemeGlobalMode, &TZvCustomControl::SetThemeGlobalMode)
        .Default(false)
        .Property("ThemeMode", &TZvCustomControl::ThemeMode, &TZvCustomControl::SetThemeMode)
        .Default(ttmPlatform)
        .Property("Transparent", &TZvCustomControl::Transparent, &TZvCustomControl::SetTransparent)
        .Default(false)
        .Property("OnAfterEnter", &TZvCustomControl::OnAfterEnter)
        .Property("OnAfterExit", &TZvCustomControl::OnAfterExit)
        .Property("OnMouseExit", &TZvCustomControl::OnMouseExit)
        .Property("OnMove", &TZvCustomControl::OnMove);

// The constant exists so that both registrations run during static initialization; its value, 0,
// is not needed.
const int defined = DefineLegacyCtlXP<TZvCustomControl>() + DefineGlobalListRef<TZvCustomControl>();

}  // namespace
