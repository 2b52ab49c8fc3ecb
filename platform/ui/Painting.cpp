// Canvases on window surfaces and the paint messages of the windowed, graphic and custom controls.

#include "platform/ui/Controls.h"

#include "platform/ui/Desktop.h"

// Starts from the control's visible rectangle in top-level coordinates, cut to the client area
// unless WindowArea is set. It then takes away the showing windowed controls that cover it: the
// control's own children first, then siblings in front of it or of its ancestors, level by level
// up to the top.
TRegion VisibleRegion(TControl* Control, bool WindowArea)
{
    TRect visible = Control->VisibleRectInTopLevel();
    if (!WindowArea) {
        TRect client = Control->ClientRect();
        const TPoint origin = Control->ClientOriginInTopLevel();
        OffsetRect(client, origin.X, origin.Y);
        IntersectRect(visible, visible, client);
    }
    TRegion region(visible);
    auto exclude = [&](TWinControl* parent, Integer from) {
        for (Integer i = from; i < parent->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<TWinControl*>(parent->Controls(i));
            if (sibling && sibling->Showing())
                region = TRegion::Combine(region, TRegion(sibling->VisibleRectInTopLevel()), RGN_DIFF);
        }
    };
    if (auto* self = dynamic_cast<TWinControl*>(Control)) exclude(self, 0);
    for (TControl* c = Control; c->Parent(); c = c->Parent()) {
        TWinControl* parent = c->Parent();
        Integer index = 0;
        while (index < parent->ControlCount() && parent->Controls(index) != c) ++index;
        // Later entries lie in front. A windowed control at index 2 loses what siblings 3 and up
        // cover; a graphic control lies behind its windowed siblings, so for it the search starts
        // at 0.
        exclude(parent, dynamic_cast<TWinControl*>(c) ? index + 1 : 0);
    }
    return region;
}

TControlCanvas::TControlCanvas(TControl* Control, bool WindowArea) : control_(Control), windowArea_(WindowArea) {}

TControlCanvas::~TControlCanvas()
{
    if (TDesktop* desktop = ExistingDesktop()) desktop->CanvasGone(this);
}

void TControlCanvas::BeginPaint(const TPoint& Origin, const TRegion& Clip)
{
    // A count, so painting may nest. While it is above 0, Surface and Changing keep the origin and
    // clip set here and do not acquire their own.
    ++painting_;
    acquired_ = false;
    SetWindowOrgEx(0, 0);
    SetViewportOrgEx(Origin.X, Origin.Y);
    SelectClipRgn(&Clip);
}

void TControlCanvas::EndPaint()
{
    --painting_;
    acquired_ = false;
}

void TControlCanvas::FreeHandle()
{
    acquired_ = false;
}

void TControlCanvas::Acquire()
{
    // Set first, so a Surface or Changing call made on this canvas during the steps below does not
    // acquire again.
    acquired_ = true;
    TRegion clip;
    TPoint origin;
    TWinControl* top = control_->TopLevel();
    if (top && control_->Showing()) {
        origin = windowArea_ ? control_->WindowRectInTopLevel().TopLeft() : control_->ClientOriginInTopLevel();
        clip = VisibleRegion(control_, windowArea_);
        Desktop().CanvasAcquired(this, top, clip.Box());
    }
    SetWindowOrgEx(0, 0);
    SetViewportOrgEx(origin.X, origin.Y);
    SelectClipRgn(&clip);
}

TRasterSurface TControlCanvas::Surface()
{
    if (!painting_ && !acquired_) Acquire();
    TWinControl* top = control_->TopLevel();
    TDesktop* desktop = ExistingDesktop();
    // With no top-level window, backend window or desktop, the caller gets a default-built
    // surface.
    if (!top || !top->backendWindow_ || !desktop) return {};
    const TSurfacePixels pixels = desktop->Backend().Surface(top->backendWindow_);
    TRasterSurface surface;
    surface.Bits = pixels.Bits;
    surface.Width = pixels.Width;
    surface.Height = pixels.Height;
    surface.Stride = pixels.Stride;
    surface.Format = pf32bit;
    return surface;
}

void TControlCanvas::Changing()
{
    if (!painting_ && !acquired_) Acquire();
    TCanvas::Changing();
}

TControlCanvas* TWinControl::DeviceCanvas()
{
    if (!deviceCanvas_) deviceCanvas_ = std::make_unique<TControlCanvas>(this);
    return deviceCanvas_.get();
}

TControlCanvas* TWinControl::WindowCanvas()
{
    if (!windowCanvas_) windowCanvas_ = std::make_unique<TControlCanvas>(this, true);
    return windowCanvas_.get();
}

void TWinControl::PaintHandler(TMessage& Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) dc = DeviceCanvas();
    dc->SaveDC();
    TRect clipBox;
    bool visible = true;
    for (TControl* control : controls_) {
        if (!control->Visible() || !control->ControlStyle().Contains(csOpaque)) continue;
        const TRect r = control->BoundsRect();
        // Opaque children cover their own area, so it is cut out of the clip; once nothing is
        // left, the control's own painting is skipped.
        if (dc->ExcludeClipRect(r.Left, r.Top, r.Right, r.Bottom) == NULLREGION) {
            visible = false;
            break;
        }
    }
    if (visible && dc->GetClipBox(clipBox) != NULLREGION) PaintWindow(dc);
    // Brings back the clip before the children paint, since the areas cut out above are where
    // opaque graphic children must draw.
    dc->RestoreDC(-1);
    PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(HDC DC)
{
    TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(message);
}

void TWinControl::PaintControls(HDC DC, TControl* First)
{
    auto start = First ? std::find(controls_.begin(), controls_.end(), First) : controls_.begin();
    if (start == controls_.end()) return;
    TRegion clip;
    // No clip means no limit, so a rectangle reaching 2^26 (67,108,864) either side of 0 takes its
    // place and the intersections below still work.
    if (DC->GetClipRgn(clip) == 0) clip = TRegion(Rect(-(1 << 26), -(1 << 26), 1 << 26, 1 << 26));
    const TPoint origin = DC->ViewportOrg();
    const TPoint windowOrg = DC->WindowOrg();
    for (auto it = start; it != controls_.end(); ++it) {
        auto* control = dynamic_cast<TGraphicControl*>(*it);
        if (!control || !control->Visible()) continue;
        TRect r = control->BoundsRect();
        // With a viewport origin of 100 and a window origin of 10, a control at Left 20 lands at
        // 110 on the surface.
        OffsetRect(r, origin.X - windowOrg.X, origin.Y - windowOrg.Y);
        const TRegion area = TRegion::Combine(clip, TRegion(r), RGN_AND);
        if (area.IsEmpty()) continue;
        control->canvas_->BeginPaint(r.TopLeft(), area);
        try {
            // The cast to HDC comes before the one to an integer, because a handler that turns the
            // number back reads it as an HDC.
            control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<HDC>(control->canvas_.get())));
        } catch (...) {
            // Without this, painting_ would stay above 0 and the canvas would keep this paint's
            // origin and clip from then on.
            control->canvas_->EndPaint();
            throw;
        }
        control->canvas_->EndPaint();
    }
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), canvas_(std::make_unique<TControlCanvas>(this))
{
}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const
{
    return canvas_.get();
}

void TGraphicControl::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_PAINT) {
        // A paint message without a canvas is dropped, and so is one during destruction; neither
        // goes on to TControl.
        if (Message.WParam && !ComponentState().Contains(csDestroying)) Paint();
        return;
    }
    TControl::WndProc(Message);
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCanvas* TCustomControl::Canvas() const
{
    // DeviceCanvas creates the canvas on first use, hence the cast; the control keeps ownership.
    return const_cast<TCustomControl*>(this)->DeviceCanvas();
}

void TCustomControl::PaintWindow(HDC DC)
{
    Paint();
}
