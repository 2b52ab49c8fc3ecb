#include "platform/ui/Desktop.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Caret.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

TDesktop* instance = nullptr;

// Whether Region holds all of Rect: a control that changes many times between two paints adds nothing after
// the first.
bool Covers(const TRegion& Region, const TRect& Rect)
{
    const TRect box = Region.Box();
    if (Region.IsEmpty() || box.Left > Rect.Left || box.Top > Rect.Top || box.Right < Rect.Right ||
        box.Bottom < Rect.Bottom)
        return false;
    return Region.Kind() == SIMPLEREGION || TRegion::Combine(TRegion(Rect), Region, RGN_DIFF).IsEmpty();
}

// Moves the pixels of the surface that land in Target by Offset (from Target - Offset). One rectangle is
// moved in place, its rows in the order that never reads a row already written; the parts of a larger region
// can be the source of one another, so its source is read whole first.
void MovePixels(const TSurfacePixels& Surface, const TRegion& Target, const TPoint& Offset)
{
    const auto at = [&](Integer x, Integer y) {
        return Surface.Bits + static_cast<size_t>(y) * Surface.Stride + static_cast<size_t>(x) * 4;
    };
    if (Target.Kind() == SIMPLEREGION) {
        const TRect r = Target.Box();
        const size_t bytes = static_cast<size_t>(r.Width()) * 4;
        const auto row = [&](Integer y) { std::memmove(at(r.Left, y), at(r.Left - Offset.X, y - Offset.Y), bytes); };
        if (Offset.Y > 0) {
            for (Integer y = r.Bottom - 1; y >= r.Top; --y) row(y);
        } else {
            for (Integer y = r.Top; y < r.Bottom; ++y) row(y);
        }
        return;
    }
    TRect from = Target.Box();
    OffsetRect(from, -Offset.X, -Offset.Y);
    const size_t stride = static_cast<size_t>(from.Width()) * 4;
    std::vector<Byte> source(stride * from.Height());
    for (Integer y = from.Top; y < from.Bottom; ++y)
        std::memcpy(source.data() + (y - from.Top) * stride, at(from.Left, y), stride);
    for (const TRect& r : Target.Rects()) {
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            const Byte* row = source.data() + (y - Offset.Y - from.Top) * stride;
            std::memcpy(at(r.Left, y), row + static_cast<size_t>(r.Left - Offset.X - from.Left) * 4,
                        static_cast<size_t>(r.Width()) * 4);
        }
    }
}

constexpr Byte KeyDown = 0x80;
constexpr Byte KeyToggled = 0x01;

bool IsPopup(const TWinControl* control)
{
    return (control->WindowParams().ExStyle & WS_EX_NOACTIVATE) != 0;
}

TBackendRect ToBackendRect(const TRect& r)
{
    return {r.Left, r.Top, r.Width(), r.Height()};
}

// The control character a key gives, as the keyboard translation does; 0 for none.
WideChar ControlChar(Word key, Cardinal modifiers)
{
    const bool ctrl = (modifiers & bmCtrl) != 0;
    const bool alt = (modifiers & bmAlt) != 0;
    switch (key) {
        case VK_RETURN:
            return ctrl ? 10 : 13;
        case VK_ESCAPE:
            return 27;
        case VK_BACK:
            return ctrl ? 127 : 8;
        case VK_TAB:
            return ctrl ? 0 : 9;
        default:
            break;
    }
    if (ctrl && !alt && key >= 'A' && key <= 'Z') return static_cast<WideChar>(key - 'A' + 1);
    return 0;
}

// Alt with a letter or digit: the character for accelerators.
WideChar SystemChar(Word key, Cardinal modifiers)
{
    if (!(modifiers & bmAlt) || (modifiers & bmCtrl)) return 0;
    if (key >= '0' && key <= '9') return key;
    if (key >= 'A' && key <= 'Z') return (modifiers & bmShift) ? key : static_cast<WideChar>(key - 'A' + 'a');
    return 0;
}

TCursor HitCursor(LRESULT hit)
{
    switch (hit) {
        case HTLEFT:
        case HTRIGHT:
            return crSizeWE;
        case HTTOP:
        case HTBOTTOM:
            return crSizeNS;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            return crSizeNWSE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            return crSizeNESW;
        default:
            return crArrow;
    }
}

// The window rectangle after dragging by (dx, dy) from what the hit code names.
TRect TrackedRect(TRect r, LRESULT hit, Integer dx, Integer dy)
{
    if (hit == HTCAPTION) {
        OffsetRect(r, dx, dy);
        return r;
    }
    if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.Left = std::min(r.Left + dx, r.Right);
    if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.Right = std::max(r.Right + dx, r.Left);
    if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.Top = std::min(r.Top + dy, r.Bottom);
    if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.Bottom = std::max(r.Bottom + dy, r.Top);
    return r;
}

}  // namespace

TDesktop::TDesktop()
{
    // The loop and the backend slot outlive the desktop.
    EventLoop();
    BackendAssigned();
    instance = this;
}

TDesktop::~TDesktop()
{
    if (attached_) EventLoop().RemoveInputSource(this);
    if (backend_ && BackendAssigned() && &::Backend() == backend_) backend_->SetEventSink(nullptr);
    instance = nullptr;
}

TDesktop& Desktop()
{
    static TDesktop desktop;
    return desktop;
}

TDesktop* ExistingDesktop()
{
    return instance;
}

IBackend& TDesktop::Backend()
{
    Attach();
    return *backend_;
}

void TDesktop::Attach()
{
    IBackend* current = &::Backend();
    if (current != backend_) {
        backend_ = current;
        backend_->SetEventSink(this);
    }
    if (!attached_) {
        attached_ = true;
        EventLoop().AddInputSource(this);
    }
}

// ---- Windows -------------------------------------------------------------------------------------

TBackendWindow TDesktop::CreateWindow(TWinControl* Control, const TBackendWindowParams& Params)
{
    const TBackendWindow window = Backend().CreateWindow(Params);
    windows_[window].Control = Control;
    zOrder_.insert(zOrder_.begin(), window);
    return window;
}

void TDesktop::DestroyWindow(TWinControl* Control, TBackendWindow Window)
{
    HandleDestroyed(Control);
    if (active_ == Control) active_ = nullptr;
    windows_.erase(Window);
    std::erase_if(settle_, [&](TWinControl* c) { return Control->ContainsControl(c); });
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), Window), zOrder_.end());
    acquired_.erase(
        std::remove_if(acquired_.begin(), acquired_.end(), [&](const TAcquired& a) { return a.Window == Window; }),
        acquired_.end());
    if (backend_) backend_->DestroyWindow(Window);
}

TWinControl* TDesktop::ControlOfWindow(TBackendWindow Window) const
{
    auto it = windows_.find(Window);
    return it == windows_.end() ? nullptr : it->second.Control;
}

TDesktop::TWindow* TDesktop::FindWindow(const TWinControl* Control)
{
    if (!Control || !Control->backendWindow_) return nullptr;
    auto it = windows_.find(Control->backendWindow_);
    return it == windows_.end() ? nullptr : &it->second;
}

std::vector<TWinControl*> TDesktop::WindowsInZOrder() const
{
    std::vector<TWinControl*> result;
    for (TBackendWindow window : zOrder_) {
        TWinControl* control = ControlOfWindow(window);
        if (control && control->Showing() && !IsPopup(control)) result.push_back(control);
    }
    return result;
}

void TDesktop::BringToFront(TWinControl* TopLevel)
{
    if (!TopLevel || !TopLevel->backendWindow_) return;
    const TBackendWindow window = TopLevel->backendWindow_;
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    zOrder_.insert(zOrder_.begin(), window);
    if (TopLevel->Showing() && !IsPopup(TopLevel)) ActivateWindow(TopLevel);
}

void TDesktop::SetWindowEnabled(TWinControl* TopLevel, bool Enabled)
{
    TWindow* window = FindWindow(TopLevel);
    if (!window || window->Enabled == Enabled) return;
    window->Enabled = Enabled;
    Backend().SetWindowEnabled(TopLevel->backendWindow_, WindowEnabled(TopLevel));
    if (!Enabled && capture_ && capture_->TopLevel() == TopLevel) SetCaptureControl(nullptr);
}

bool TDesktop::WindowEnabled(const TWinControl* TopLevel) const
{
    if (!TopLevel || !TopLevel->backendWindow_) return false;
    auto it = windows_.find(TopLevel->backendWindow_);
    return it != windows_.end() && it->second.Enabled && TopLevel->Enabled();
}

void TDesktop::WindowHidden(TWinControl* TopLevel)
{
    if (capture_ && TopLevel->ContainsControl(capture_)) SetCaptureControl(nullptr);
    if (mouseControl_ && TopLevel->ContainsControl(mouseControl_)) SetMouseControl(nullptr);
    if (tracking_.Control && TopLevel->ContainsControl(tracking_.Control)) tracking_ = {};
    if (active_ != TopLevel) return;
    for (TWinControl* next : WindowsInZOrder()) {
        if (next != TopLevel && WindowEnabled(next)) return ActivateWindow(next);
    }
    Deactivate();
}

void TDesktop::HandleDestroyed(TWinControl* Control)
{
    CaretWindowGone(Control);
    if (focus_ && Control->ContainsControl(focus_)) focus_ = nullptr;
    if (capture_ && Control->ContainsControl(capture_)) SetCaptureControl(nullptr);
    if (mouseControl_ && Control->ContainsControl(mouseControl_)) mouseControl_ = nullptr;
    if (tracking_.Control && Control->ContainsControl(tracking_.Control)) tracking_ = {};
    std::erase_if(settle_, [&](TWinControl* c) { return Control->ContainsControl(c); });
}

void TDesktop::ControlDestroyed(TControl* Control)
{
    std::erase(settle_, Control);
    if (capture_ == Control) SetCaptureControl(nullptr);
    if (mouseControl_ == Control) mouseControl_ = nullptr;
    if (focus_ == Control) focus_ = nullptr;
    if (active_ == Control) active_ = nullptr;
    if (keyTarget_ == Control) keyTarget_ = nullptr;
    if (tracking_.Control == Control) tracking_ = {};
    if (OnControlDestroyed) OnControlDestroyed(Control);
}

// ---- Painting ------------------------------------------------------------------------------------

void TDesktop::Invalidate(TWinControl* TopLevel, const TRect& Rect, bool Erase)
{
    TWindow* window = FindWindow(TopLevel);
    if (!window || IsRectEmpty(Rect)) return;
    const bool wasValid = window->Invalid.IsEmpty();
    if (Covers(window->Invalid, Rect) && (!Erase || Covers(window->Erase, Rect))) return;
    const TRegion area(Rect);
    window->Invalid = TRegion::Combine(window->Invalid, area, RGN_OR);
    if (Erase) window->Erase = TRegion::Combine(window->Erase, area, RGN_OR);
    if (wasValid) EventLoop().Wake();
}

bool TDesktop::HasInvalidWindows() const
{
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return !w.second.Invalid.IsEmpty(); });
}

void TDesktop::ScrollWindow(TWinControl* Control, const TRect& Rect, Integer Dx, Integer Dy)
{
    TWindow* window = FindWindow(Control->TopLevel());
    if (!window || !Control->Showing() || (Dx == 0 && Dy == 0)) return;
    TRect area;
    IntersectRect(area, Rect, Control->ClientRect());
    const TPoint origin = Control->ClientOriginInTopLevel();
    OffsetRect(area, origin.X, origin.Y);
    // all of it is painted anew anyway (many scrolls between two paintings end here)
    if (Covers(window->Invalid, area) && (Control->ControlStyle().Contains(csOpaque) || Covers(window->Erase, area))) {
        if (window->Scroll.Area.Box() == area) window->Scroll = {};
        return;
    }
    const TRegion visible = TRegion::Combine(VisibleRegion(Control, false), TRegion(area), RGN_AND);
    if (visible.IsEmpty()) return;
    area = visible.Box();
    const bool erase = !Control->ControlStyle().Contains(csOpaque);
    const TSurfacePixels surface = Backend().Surface(Control->TopLevel()->backendWindow_);
    TPendingScroll& pending = window->Scroll;
    if (!pending.Area.IsEmpty() && !(pending.Area == visible)) ApplyScroll(*window);
    const TPoint offset{pending.Offset.X + Dx, pending.Offset.Y + Dy};
    const bool copyable = !painting_ && area.Left >= 0 && area.Top >= 0 && area.Right <= surface.Width &&
                          area.Bottom <= surface.Height && std::abs(offset.X) < area.Width() &&
                          std::abs(offset.Y) < area.Height();
    if (!copyable) {
        pending = {};
        return Invalidate(Control->TopLevel(), area, erase);
    }
    pending = {visible, offset, {surface.Width, surface.Height}};
    const bool wasValid = window->Invalid.IsEmpty();
    TRegion kept = visible;
    kept.Offset(Dx, Dy);
    const TRegion uncovered = TRegion::Combine(visible, kept, RGN_DIFF);
    MoveInvalid(window->Invalid, visible, {Dx, Dy}, uncovered);
    MoveInvalid(window->Erase, visible, {Dx, Dy}, erase ? uncovered : TRegion());
    // The caret is drawn into the pixels: where it was and where its picture lands are drawn again.
    const TCaretInfo caret = CaretInfo();
    if (caret.Owner == Control && caret.Visible) {
        TRect at = caret.Bounds;
        OffsetRect(at, origin.X, origin.Y);
        TRect landed = at;
        OffsetRect(landed, Dx, Dy);
        const TRegion both = TRegion::Combine(TRegion(at), TRegion(landed), RGN_OR);
        window->Invalid = TRegion::Combine(window->Invalid, both, RGN_OR);
    }
    const bool drawnOutsidePainting = std::any_of(acquired_.begin(), acquired_.end(), [&](const TAcquired& a) {
        return a.Window == Control->TopLevel()->backendWindow_;
    });
    if (drawnOutsidePainting) ApplyScroll(*window);
    if (wasValid) EventLoop().Wake();
}

void TDesktop::MoveInvalid(TRegion& Region, const TRegion& Area, const TPoint& Offset, const TRegion& Uncovered)
{
    TRegion moved = TRegion::Combine(Region, Area, RGN_AND);
    if (!moved.IsEmpty() && Offset != TPoint{}) {
        moved.Offset(Offset.X, Offset.Y);
        Region = TRegion::Combine(Region, TRegion::Combine(moved, Area, RGN_AND), RGN_OR);
    }
    if (!Uncovered.IsEmpty()) Region = TRegion::Combine(Region, Uncovered, RGN_OR);
}

void TDesktop::ApplyScroll(TWindow& Window)
{
    const TPendingScroll scroll = std::exchange(Window.Scroll, {});
    if (scroll.Area.IsEmpty() || scroll.Offset == TPoint{}) return;
    const TSurfacePixels surface = Backend().Surface(Window.Control->backendWindow_);
    if (!surface.Bits || surface.Width != scroll.SurfaceSize.X || surface.Height != scroll.SurfaceSize.Y) {
        Window.Invalid = TRegion::Combine(Window.Invalid, scroll.Area, RGN_OR);
        Window.Erase = TRegion::Combine(Window.Erase, scroll.Area, RGN_OR);
        return;
    }
    TRegion target = scroll.Area;
    target.Offset(scroll.Offset.X, scroll.Offset.Y);
    target = TRegion::Combine(target, scroll.Area, RGN_AND);
    if (target.IsEmpty()) return;
    MovePixels(surface, target, scroll.Offset);
    UnionRect(Window.Unpresented, Window.Unpresented, scroll.Area.Box());
}

void TDesktop::SettleBeforePaint(TWinControl* Control)
{
    if (std::find(settle_.begin(), settle_.end(), Control) != settle_.end()) return;
    settle_.push_back(Control);
    EventLoop().Wake();
}

void TDesktop::SettleLayouts()
{
    for (TWinControl* control : std::exchange(settle_, {})) control->SettleLayout();
}

void TDesktop::UpdateWindow(TWinControl* TopLevel)
{
    SettleLayouts();
    TWindow* window = FindWindow(TopLevel);
    if (!window || window->Invalid.IsEmpty()) return;
    PaintWindow(*window);
    PresentChanges();
}

bool TDesktop::PaintInvalidWindows()
{
    SettleLayouts();
    std::vector<TBackendWindow> invalid;
    for (const auto& [handle, window] : windows_) {
        if (!window.Invalid.IsEmpty()) invalid.push_back(handle);
    }
    if (invalid.empty()) return false;
    lastPaint_ = Clock().Milliseconds();
    painted_ = true;
    for (TBackendWindow handle : invalid) {
        auto it = windows_.find(handle);
        if (it != windows_.end()) PaintWindow(it->second);
    }
    return true;
}

void TDesktop::PaintWindow(TWindow& Window)
{
    ApplyScroll(Window);
    const TRegion invalid = std::exchange(Window.Invalid, TRegion());
    const TRegion erase = std::exchange(Window.Erase, TRegion());
    UnionRect(Window.Unpresented, Window.Unpresented, invalid.Box());
    if (!Window.Control->Showing()) return;
    painting_ = true;
    try {
        PaintTree(Window.Control, invalid, erase);
    } catch (...) {
        painting_ = false;
        throw;
    }
    painting_ = false;
}

void TDesktop::PaintTree(TWinControl* Control, const TRegion& Clip, const TRegion& Erase)
{
    if (!Control->Showing()) return;
    const TRect window = Control->WindowRectInTopLevel();
    TRect meets;
    if (!IntersectRect(meets, Clip.Box(), window)) return;
    const TRegion area = TRegion::Combine(Clip, TRegion(window), RGN_AND);
    if (area.IsEmpty()) return;
    TRect client = Control->ClientRect();
    const TPoint origin = Control->ClientOriginInTopLevel();
    OffsetRect(client, origin.X, origin.Y);
    const TRegion clientArea = TRegion::Combine(area, TRegion(client), RGN_AND);

    const TRegion border = TRegion::Combine(area, TRegion(client), RGN_DIFF);
    if (!border.IsEmpty()) {
        TControlCanvas* canvas = Control->WindowCanvas();
        canvas->BeginPaint(window.TopLeft(), border);
        PaintMessage(Control, canvas, WM_NCPAINT, 1);
    }

    TRegion own = clientArea;
    for (TWinControl* child : Control->winControls_) {
        if (own.IsEmpty()) break;
        if (!child->Showing()) continue;
        const TRect visible = child->VisibleRectInTopLevel();
        if (IntersectRect(meets, own.Box(), visible)) own = TRegion::Combine(own, TRegion(visible), RGN_DIFF);
    }
    if (!own.IsEmpty()) {
        TControlCanvas* canvas = Control->DeviceCanvas();
        const auto dc = reinterpret_cast<WPARAM>(static_cast<HDC>(canvas));
        if (!TRegion::Combine(own, Erase, RGN_AND).IsEmpty()) {
            canvas->BeginPaint(origin, own);
            PaintMessage(Control, canvas, WM_ERASEBKGND, dc);
        }
        canvas->BeginPaint(origin, own);
        PaintMessage(Control, canvas, WM_PAINT, dc);
        if (CaretInfo().Owner == Control) {
            canvas->BeginPaint(origin, own);
            PaintCaret(Control, *canvas);
            canvas->EndPaint();
        }
    }
    for (TWinControl* child : std::vector<TWinControl*>(Control->winControls_)) PaintTree(child, clientArea, Erase);
}

void TDesktop::PaintMessage(TWinControl* Control, TControlCanvas* Canvas, UINT Msg, WPARAM WParam)
{
    try {
        Control->Perform(Msg, WParam);
    } catch (...) {
        Canvas->EndPaint();
        throw;
    }
    Canvas->EndPaint();
}

void TDesktop::CanvasAcquired(TControlCanvas* Canvas, TWinControl* TopLevel, const TRect& Area)
{
    if (!TopLevel->backendWindow_) return;
    // what is drawn now is drawn where the pixels are after the scroll
    if (TWindow* window = FindWindow(TopLevel)) ApplyScroll(*window);
    acquired_.push_back({Canvas, TopLevel->backendWindow_, Area});
}

void TDesktop::CanvasGone(TControlCanvas* Canvas)
{
    for (TAcquired& a : acquired_) {
        if (a.Canvas == Canvas) a.Canvas = nullptr;
    }
}

void TDesktop::ReleaseCanvases()
{
    for (const TAcquired& a : std::exchange(acquired_, {})) {
        if (a.Canvas) a.Canvas->FreeHandle();
        auto it = windows_.find(a.Window);
        if (it != windows_.end()) UnionRect(it->second.Unpresented, it->second.Unpresented, a.Area);
    }
}

void TDesktop::PresentChanges()
{
    for (auto& [handle, window] : windows_) {
        if (IsRectEmpty(window.Unpresented)) continue;
        const TRect area = std::exchange(window.Unpresented, TRect());
        Backend().Present(handle, ToBackendRect(area));
    }
}

int TDesktop::Descriptor() const
{
    return backend_ ? backend_->InputSource().Descriptor() : -1;
}

bool TDesktop::DispatchPendingInput()
{
    bool served = Backend().InputSource().DispatchPendingInput();
    if (SinceLastPaint() >= PaintInterval) served |= PaintInvalidWindows();
    ReleaseCanvases();
    PresentChanges();
    return served;
}

int TDesktop::SinceLastPaint() const
{
    const UInt64 now = Clock().Milliseconds();
    // a clock put in place of another may stand before the last painting
    if (!painted_ || now < lastPaint_ || now - lastPaint_ >= PaintInterval) return PaintInterval;
    return static_cast<int>(now - lastPaint_);
}

int TDesktop::DeferredTimeout() const
{
    return HasInvalidWindows() || !settle_.empty() ? PaintInterval - SinceLastPaint() : -1;
}

bool TDesktop::FlushDeferred()
{
    const bool served = PaintInvalidWindows();
    ReleaseCanvases();
    PresentChanges();
    return served;
}

// ---- Focus, activation, capture ------------------------------------------------------------------

void TDesktop::SetCaptureControl(TControl* Control)
{
    capture_ = Control;
    if (!backend_) return;
    TWinControl* top = Control ? Control->TopLevel() : nullptr;
    if (top && top->backendWindow_) {
        backend_->SetCapture(top->backendWindow_);
    } else {
        backend_->ReleaseCapture();
    }
}

TWinControl* TDesktop::CaptureWindow() const
{
    if (!capture_) return nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(capture_)) return win;
    return capture_->Parent();
}

void TDesktop::SetFocus(TWinControl* Control)
{
    if (Control == focus_) return;
    if (Control) {
        Control->HandleNeeded();
        TWinControl* top = Control->TopLevel();
        if (top != active_ && !IsPopup(top)) {
            ActivateWindow(top);
            if (focus_ == Control) return;
        }
    }
    TWinControl* old = focus_;
    focus_ = Control;
    if (old) old->Perform(WM_KILLFOCUS, Control ? Control->handle_ : 0);
    if (Control && focus_ == Control) Control->Perform(WM_SETFOCUS, old ? old->handle_ : 0);
}

void TDesktop::ActivateWindow(TWinControl* TopLevel)
{
    if (TopLevel == active_ || !TopLevel || IsPopup(TopLevel)) return;
    TWinControl* old = active_;
    active_ = TopLevel;
    if (TopLevel->backendWindow_) {
        zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), TopLevel->backendWindow_), zOrder_.end());
        zOrder_.insert(zOrder_.begin(), TopLevel->backendWindow_);
        if (TopLevel->Showing()) Backend().ActivateWindow(TopLevel->backendWindow_);
    }
    if (old) {
        if (focus_ && old->ContainsControl(focus_)) KillFocus();
        old->Perform(WM_ACTIVATE, WA_INACTIVE, TopLevel->handle_);
    }
    if (!applicationActive_) {
        applicationActive_ = true;
        if (OnApplicationActivation) OnApplicationActivation(true);
    }
    if (active_ == TopLevel) TopLevel->Perform(WM_ACTIVATE, WA_ACTIVE, old ? old->handle_ : 0);
}

void TDesktop::Deactivate()
{
    TWinControl* old = std::exchange(active_, nullptr);
    if (old) {
        KillFocus();
        old->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (active_ || !applicationActive_) return;
    applicationActive_ = false;
    if (OnApplicationActivation) OnApplicationActivation(false);
}

void TDesktop::KillFocus()
{
    if (TWinControl* old = std::exchange(focus_, nullptr)) old->Perform(WM_KILLFOCUS, 0);
}

void TDesktop::SetMouseControl(TControl* Control)
{
    if (Control == mouseControl_) return;
    TControl* old = mouseControl_;
    mouseControl_ = Control;
    if (old) old->Perform(CM_MOUSELEAVE);
    if (Control && mouseControl_ == Control) Control->Perform(CM_MOUSEENTER);
}

SmallInt TDesktop::KeyState(Word VirtualKey) const
{
    const Byte state = keys_[VirtualKey & 0xFF];
    return static_cast<SmallInt>(((state & KeyDown) ? 0x8000 : 0) | ((state & KeyToggled) ? 1 : 0));
}

TPoint TDesktop::CursorPos()
{
    const TBackendPoint p = Backend().CursorPos();
    return {p.X, p.Y};
}

void TDesktop::ShowCursor(TCursor Cursor)
{
    Backend().SetCursor(Screen->Cursors(Cursor));
}

void TDesktop::UpdateCursor()
{
    TWinControl* window = dynamic_cast<TWinControl*>(mouseControl_);
    if (!window && mouseControl_) window = mouseControl_->Parent();
    if (!window) return ShowCursor(Screen->Cursor() != crDefault ? Screen->Cursor() : crArrow);
    if (window->Perform(WM_SETCURSOR, window->Handle(), MakeLParam(HTCLIENT, WM_MOUSEMOVE)) == 0) ShowCursor(crArrow);
}

// ---- Input ---------------------------------------------------------------------------------------

void TDesktop::BackendEvent(const TBackendEvent& Event)
{
    TWinControl* top = ControlOfWindow(Event.Window);
    switch (Event.Kind) {
        case TBackendEventKind::KeyDown:
        case TBackendEventKind::KeyUp:
            UpdateKeyState(Event);
            return KeyEvent(Event);
        case TBackendEventKind::Text:
            return TextEvent(Event);
        case TBackendEventKind::MouseDown:
        case TBackendEventKind::MouseUp:
        case TBackendEventKind::MouseMove:
        case TBackendEventKind::MouseWheel:
        case TBackendEventKind::MouseEnter:
        case TBackendEventKind::MouseLeave:
            UpdateKeyState(Event);
            if (top) MouseEvent(top, Event);
            return;
        case TBackendEventKind::DropFiles:
        case TBackendEventKind::DropText:
            return DropEvent(Event);
        default:
            if (top) WindowEvent(top, Event);
    }
}

void TDesktop::DropEvent(const TBackendEvent& Event)
{
    TDropData data;
    data.Files = Event.Files;
    data.HasText = Event.Kind == TBackendEventKind::DropText;
    data.Text = UTF8Encode(Event.Text);
    const TPoint point{Event.X, Event.Y};
    DropFromOutside(data, Event.HasPoint ? &point : nullptr);
}

void TDesktop::UpdateKeyState(const TBackendEvent& Event)
{
    auto set = [this](Word key, bool down) {
        Byte& state = keys_[key & 0xFF];
        if (down && !(state & KeyDown)) state ^= KeyToggled;
        state = down ? (state | KeyDown) : (state & ~KeyDown);
    };
    if (Event.Kind == TBackendEventKind::KeyDown || Event.Kind == TBackendEventKind::KeyUp) {
        set(Event.Key, Event.Kind == TBackendEventKind::KeyDown);
    } else if (Event.Kind == TBackendEventKind::MouseDown || Event.Kind == TBackendEventKind::MouseUp) {
        set(MouseButtonKey(Event.Button), Event.Kind == TBackendEventKind::MouseDown);
    }
    const std::pair<Word, Cardinal> modifiers[] = {{VK_SHIFT, bmShift}, {VK_CONTROL, bmCtrl}, {VK_MENU, bmAlt}};
    for (const auto& [key, flag] : modifiers) {
        if (Event.Key != key) set(key, (Event.Modifiers & flag) != 0);
    }
}

void TDesktop::WindowEvent(TWinControl* TopLevel, const TBackendEvent& Event)
{
    const TRect frame = TopLevel->FrameInsets();
    switch (Event.Kind) {
        case TBackendEventKind::Close:
            TopLevel->Perform(WM_CLOSE);
            return;
        case TBackendEventKind::Moved:
            TopLevel->left_ = Event.X - frame.Left;
            TopLevel->top_ = Event.Y - frame.Top;
            TopLevel->Perform(WM_MOVE, 0, MakeLParam(Event.X, Event.Y));
            return;
        case TBackendEventKind::Resized:
            TopLevel->width_ = Event.Width + frame.Left + frame.Right;
            TopLevel->height_ = Event.Height + frame.Top + frame.Bottom;
            TopLevel->Invalidate();
            TopLevel->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(Event.Width, Event.Height));
            return;
        case TBackendEventKind::StateChanged:
            if (auto* form = dynamic_cast<TCustomForm*>(TopLevel)) form->BackendStateChanged(Event.State);
            return;
        case TBackendEventKind::Activated:
            if (WindowEnabled(TopLevel)) ActivateWindow(TopLevel);
            return;
        case TBackendEventKind::Deactivated:
            if (active_ == TopLevel) Deactivate();
            return;
        case TBackendEventKind::Exposed:
            if (TWindow* window = FindWindow(TopLevel))
                UnionRect(window->Unpresented, window->Unpresented,
                          Bounds(Event.X, Event.Y, Event.Width, Event.Height));
            return;
        default:
            return;
    }
}

bool TDesktop::Preview(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!OnMessage) return false;
    TMsg msg{Handle, Msg, WParam, LParam, GetTickCount(), CursorPos()};
    return OnMessage(msg);
}

void TDesktop::DispatchMouse(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMsg msg{Handle, Msg, WParam, LParam, GetTickCount(), CursorPos()};
    if (OnMessage && OnMessage(msg)) return;
    if (TWinControl* target = FindControl(msg.hwnd)) target->Perform(msg.message, msg.wParam, msg.lParam);
}

TWinControl* TDesktop::KeyboardTarget() const
{
    if (focus_) return focus_;
    return active_;
}

void TDesktop::KeyEvent(const TBackendEvent& Event)
{
    TWinControl* target = KeyboardTarget();
    if (!target || !WindowEnabled(target->TopLevel())) return;
    if (Event.Kind == TBackendEventKind::KeyDown && OnCancelHint) OnCancelHint();
    if (Event.Kind == TBackendEventKind::KeyDown) keypadDecimal_ = Event.Key == VK_DECIMAL;
    const bool alt = (Event.Modifiers & bmAlt) != 0;
    const bool system = (alt && !(Event.Modifiers & bmCtrl)) || Event.Key == VK_F10 || Event.Key == VK_MENU;
    LPARAM keyData = 1 | (alt ? 1 << 29 : 0);
    keyTarget_ = target;
    if (Event.Kind == TBackendEventKind::KeyUp) {
        keyData |= (1 << 30) | (static_cast<LPARAM>(1) << 31);
        const UINT msg = system ? WM_SYSKEYUP : WM_KEYUP;
        if (Preview(target->Handle(), msg, Event.Key, keyData)) return;
        TMessage cn{CN_KEYUP, Event.Key, keyData, 0};
        target->Deliver(cn);
        if (cn.Result || !keyTarget_) return;
        return target->Perform(msg, cn.WParam, keyData), void();
    }
    if (Event.Repeat) keyData |= 1 << 30;
    const UINT msg = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    if (Preview(target->Handle(), msg, Event.Key, keyData)) return;
    TMessage cn{system ? CN_SYSKEYDOWN : CN_KEYDOWN, Event.Key, keyData, 0};
    target->Deliver(cn);
    if (cn.Result || !keyTarget_) return;
    const Word key = static_cast<Word>(cn.WParam);
    target->Perform(msg, key, keyData);
    if (!keyTarget_) return;
    if (system && key == VK_F4) {
        if (TWinControl* top = target->TopLevel()) top->Perform(WM_SYSCOMMAND, SC_CLOSE);
        return;
    }
    if (const WideChar ch = SystemChar(key, Event.Modifiers)) return DeliverChar(target, ch, true);
    if (const WideChar ch = ControlChar(key, Event.Modifiers)) DeliverChar(target, ch, false);
}

void TDesktop::TextEvent(const TBackendEvent& Event)
{
    for (WideChar ch : Event.Text) {
        TWinControl* target = KeyboardTarget();
        if (!target || !WindowEnabled(target->TopLevel())) return;
        // The character of the keypad's decimal key carries bit 6 of the scan code, as on the desktop
        // it stands in for, so an edit can tell it from the main keyboard's mark.
        const LPARAM keypad = keypadDecimal_ ? KF_KEYPADDECIMAL : 0;
        keypadDecimal_ = false;
        DeliverChar(target, ch, false, keypad);
    }
}

void TDesktop::DeliverChar(TWinControl* Target, WideChar Char, bool System, LPARAM Extra)
{
    const LPARAM keyData = 1 | (System ? 1 << 29 : 0) | Extra;
    const UINT msg = System ? WM_SYSCHAR : WM_CHAR;
    keyTarget_ = Target;
    if (Preview(Target->Handle(), msg, Char, keyData)) return;
    TMessage cn{System ? CN_SYSCHAR : CN_CHAR, Char, keyData, 0};
    Target->Deliver(cn);
    if (cn.Result || !keyTarget_ || System) return;
    Target->Perform(msg, cn.WParam, keyData);
}

UINT TDesktop::MouseMessage(const TBackendEvent& Event)
{
    const UINT base = Event.Button == TBackendMouseButton::Right    ? WM_RBUTTONDOWN
                      : Event.Button == TBackendMouseButton::Middle ? WM_MBUTTONDOWN
                                                                    : WM_LBUTTONDOWN;
    switch (Event.Kind) {
        case TBackendEventKind::MouseUp:
            return base + 1;
        case TBackendEventKind::MouseWheel:
            return WM_MOUSEWHEEL;
        case TBackendEventKind::MouseMove:
            return WM_MOUSEMOVE;
        default:
            break;
    }
    const TPoint p{Event.X, Event.Y};
    const bool doubleClick = lastClick_.Valid && lastClick_.Window == Event.Window &&
                             lastClick_.Button == Event.Button && Event.Time - lastClick_.Time <= DoubleClickTime &&
                             std::abs(p.X - lastClick_.Position.X) <= DoubleClickSquare / 2 &&
                             std::abs(p.Y - lastClick_.Position.Y) <= DoubleClickSquare / 2;
    if (doubleClick) {
        lastClick_.Valid = false;
        return base + 2;
    }
    lastClick_ = {Event.Window, Event.Button, Event.Time, p, true};
    return base;
}

void TDesktop::MouseEvent(TWinControl* TopLevel, const TBackendEvent& Event)
{
    const TBackendRect bounds = Backend().WindowBounds(Event.Window);
    const TPoint screen{bounds.Left + Event.X, bounds.Top + Event.Y};
    if (tracking_.Control) {
        if (Event.Kind == TBackendEventKind::MouseMove) Track(screen, false);
        if (Event.Kind == TBackendEventKind::MouseUp && Event.Button == TBackendMouseButton::Left) Track(screen, true);
        return;
    }
    if (Event.Kind == TBackendEventKind::MouseEnter) return;
    if (Event.Kind == TBackendEventKind::MouseLeave) {
        if (!capture_) SetMouseControl(nullptr);
        if (OnCancelHint) OnCancelHint();
        return;
    }
    if (!WindowEnabled(TopLevel)) return;
    if (Event.Kind == TBackendEventKind::MouseDown) {
        if (OnCancelHint) OnCancelHint();
        if (active_ != TopLevel && !IsPopup(TopLevel)) ActivateWindow(TopLevel);
    }
    const UINT msg = MouseMessage(Event);
    DeliverMouse(TopLevel, Event, screen, msg);
}

void TDesktop::DeliverMouse(TWinControl* TopLevel, const TBackendEvent& Event, const TPoint& Screen, UINT Msg)
{
    LRESULT hit = HTCLIENT;
    TWinControl* window = capture_ ? CaptureWindow() : WindowAtPoint(TopLevel, Screen, hit);
    SetMouseControl(capture_ ? ControlUnderPoint(capture_->TopLevel(), Screen) : ControlUnderPoint(TopLevel, Screen));
    if (!window) return;
    if (Msg == WM_MOUSEMOVE && window->Perform(WM_SETCURSOR, window->Handle(), MakeLParam(hit, Msg)) == 0)
        ShowCursor(HitCursor(hit));
    if (hit != HTCLIENT) {
        if (Msg == WM_MOUSEMOVE || Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONUP || Msg == WM_LBUTTONDBLCLK) {
            const UINT nc = Msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
            DispatchMouse(window->Handle(), nc, static_cast<WPARAM>(hit), PointToLParam(Screen));
        }
        return;
    }
    WPARAM keys = 0;
    if (keys_[VK_LBUTTON] & KeyDown) keys |= MK_LBUTTON;
    if (keys_[VK_RBUTTON] & KeyDown) keys |= MK_RBUTTON;
    if (keys_[VK_MBUTTON] & KeyDown) keys |= MK_MBUTTON;
    if (keys_[VK_SHIFT] & KeyDown) keys |= MK_SHIFT;
    if (keys_[VK_CONTROL] & KeyDown) keys |= MK_CONTROL;
    LPARAM position = PointToLParam(window->ScreenToClient(Screen));
    if (Msg == WM_MOUSEWHEEL) {
        keys |= static_cast<WPARAM>(static_cast<uint16_t>(Event.WheelDelta)) << 16;
        position = PointToLParam(Screen);
    }
    DispatchMouse(window->Handle(), Msg, keys, position);
}

TWinControl* TDesktop::WindowAtPoint(TWinControl* TopLevel, const TPoint& ScreenPoint, LRESULT& HitCode)
{
    if (!TopLevel->Enabled()) return nullptr;
    TWinControl* window = TopLevel;
    for (;;) {
        const TPoint p = window->ScreenToClient(ScreenPoint);
        TWinControl* next = nullptr;
        for (auto it = window->winControls_.rbegin(); it != window->winControls_.rend() && !next; ++it) {
            TWinControl* child = *it;
            if (!child->Showing() || !PtInRect(child->BoundsRect(), p)) continue;
            if (child->Perform(WM_NCHITTEST, 0, PointToLParam(ScreenPoint)) == HTTRANSPARENT) continue;
            next = child;
        }
        if (!next) break;
        if (!next->Enabled()) return nullptr;
        window = next;
    }
    HitCode = window->Perform(WM_NCHITTEST, 0, PointToLParam(ScreenPoint));
    return window;
}

TControl* TDesktop::ControlUnderPoint(TWinControl* TopLevel, const TPoint& ScreenPoint)
{
    if (!TopLevel) return nullptr;
    TWinControl* window = TopLevel;
    for (;;) {
        const TPoint p = window->ScreenToClient(ScreenPoint);
        if (window != TopLevel && !PtInRect(window->ClientRect(), p)) return window;
        TControl* child = window->ControlAtPos(p, true, true);
        if (!child) return window;
        auto* win = dynamic_cast<TWinControl*>(child);
        if (!win) return child;
        window = win;
    }
}

void TDesktop::BeginTracking(TWinControl* Control, LRESULT HitCode, const TPoint& ScreenPoint)
{
    tracking_ = {Control, HitCode, ScreenPoint, Control->BoundsRect()};
    if (TWinControl* top = Control->TopLevel(); top && top->backendWindow_) Backend().SetCapture(top->backendWindow_);
}

void TDesktop::Track(const TPoint& ScreenPoint, bool Finish)
{
    TWinControl* control = tracking_.Control;
    const TRect r = TrackedRect(tracking_.StartBounds, tracking_.HitCode, ScreenPoint.X - tracking_.Start.X,
                                ScreenPoint.Y - tracking_.Start.Y);
    if (Finish) {
        tracking_ = {};
        if (!capture_) Backend().ReleaseCapture();
    }
    control->SetBoundsRect(r);
}

// ---- The window functions ------------------------------------------------------------------------

TWinControl* FindControl(HWND Handle)
{
    if (!Handle) return nullptr;
    auto* target = EventLoop().FindTarget(Handle);
    return target ? TWinControl::ControlOfTarget(target) : nullptr;
}

SmallInt GetKeyState(int VirtualKey)
{
    TDesktop* desktop = ExistingDesktop();
    return desktop ? desktop->KeyState(static_cast<Word>(VirtualKey)) : 0;
}

SmallInt GetAsyncKeyState(int VirtualKey)
{
    return Desktop().Backend().KeyPressed(static_cast<Word>(VirtualKey)) ? static_cast<SmallInt>(0x8000) : 0;
}

bool GetCursorPos(TPoint& Point)
{
    Point = Desktop().CursorPos();
    return true;
}

HWND GetFocus()
{
    TDesktop* desktop = ExistingDesktop();
    return desktop && desktop->Focus() ? desktop->Focus()->Handle() : 0;
}

HWND SetFocus(HWND Handle)
{
    const HWND old = GetFocus();
    Desktop().SetFocus(FindControl(Handle));
    return old;
}

HWND GetActiveWindow()
{
    TDesktop* desktop = ExistingDesktop();
    return desktop && desktop->ActiveWindow() ? desktop->ActiveWindow()->Handle() : 0;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

bool SetForegroundWindow(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    Desktop().BringToFront(control->TopLevel());
    return true;
}

bool BringWindowToTop(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    control->BringToFront();
    return true;
}

HWND GetCapture()
{
    TDesktop* desktop = ExistingDesktop();
    TWinControl* window = desktop ? desktop->CaptureWindow() : nullptr;
    return window ? window->Handle() : 0;
}

HWND SetCapture(HWND Handle)
{
    const HWND old = GetCapture();
    Desktop().SetCaptureControl(FindControl(Handle));
    return old;
}

bool ReleaseCapture()
{
    if (TDesktop* desktop = ExistingDesktop()) desktop->SetCaptureControl(nullptr);
    return true;
}

bool IsWindow(HWND Handle)
{
    return FindControl(Handle) != nullptr;
}

bool IsWindowVisible(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    return control && control->Showing();
}

bool IsWindowEnabled(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    if (!control->Parent()) return Desktop().WindowEnabled(control);
    return control->Enabled();
}

bool EnableWindow(HWND Handle, bool Enable)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    const bool wasDisabled = !IsWindowEnabled(Handle);
    if (control->Parent()) {
        control->SetEnabled(Enable);
    } else {
        Desktop().SetWindowEnabled(control, Enable);
    }
    return wasDisabled;
}

bool IsIconic(HWND Handle)
{
    auto* form = dynamic_cast<TCustomForm*>(FindControl(Handle));
    return form && form->WindowState() == wsMinimized;
}

bool InvalidateRect(HWND Handle, const TRect* Rect, bool Erase)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    control->InvalidateRect(Rect, Erase);
    return true;
}

bool ScrollWindow(HWND Handle, Integer XAmount, Integer YAmount, const TRect* Rect, const TRect* ClipRect)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    TRect area = Rect ? *Rect : control->ClientRect();
    if (ClipRect) IntersectRect(area, area, *ClipRect);
    Desktop().ScrollWindow(control, area, XAmount, YAmount);
    return true;
}

bool UpdateWindow(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    control->Update();
    return true;
}

bool GetWindowRect(HWND Handle, TRect& Rect)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    const TRect insets = control->NonClientInsets();
    const TPoint origin = control->ClientOrigin();
    Rect = Bounds(origin.X - insets.Left, origin.Y - insets.Top, control->Width(), control->Height());
    return true;
}

bool GetClientRect(HWND Handle, TRect& Rect)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    Rect = control->ClientRect();
    return true;
}

bool ScreenToClient(HWND Handle, TPoint& Point)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    Point = control->ScreenToClient(Point);
    return true;
}

bool ClientToScreen(HWND Handle, TPoint& Point)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    Point = control->ClientToScreen(Point);
    return true;
}

HDC GetDC(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    return control ? control->DeviceCanvas() : nullptr;
}

HDC GetWindowDC(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    return control ? control->WindowCanvas() : nullptr;
}

int ReleaseDC(HWND Handle, HDC DC)
{
    auto* canvas = dynamic_cast<TControlCanvas*>(DC);
    if (!canvas || canvas->Painting()) return 0;
    canvas->FreeHandle();
    return 1;
}

bool SetWindowPos(HWND Handle, HWND InsertAfter, Integer X, Integer Y, Integer CX, Integer CY, Cardinal Flags)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    if (Flags & SWP_FRAMECHANGED) control->Perform(CM_BORDERCHANGED);
    const TRect r = control->BoundsRect();
    const TPoint position = (Flags & SWP_NOMOVE) ? r.TopLeft() : TPoint{X, Y};
    const TSize size = (Flags & SWP_NOSIZE) ? TSize{r.Width(), r.Height()} : TSize{CX, CY};
    control->SetBounds(position.X, position.Y, size.cx, size.cy);
    if (!(Flags & SWP_NOZORDER) && InsertAfter == HWND_TOP) control->BringToFront();
    if (!(Flags & SWP_NOZORDER) && InsertAfter == HWND_BOTTOM) control->SendToBack();
    if (Flags & SWP_SHOWWINDOW) control->SetVisible(true);
    if (Flags & SWP_HIDEWINDOW) control->SetVisible(false);
    return true;
}

bool ShowWindow(HWND Handle, int CmdShow)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    const bool wasVisible = control->Visible();
    auto* form = dynamic_cast<TCustomForm*>(control);
    switch (CmdShow) {
        case SW_HIDE:
            control->SetVisible(false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            if (form) form->SetWindowState(wsMinimized);
            control->SetVisible(true);
            break;
        case SW_SHOWMAXIMIZED:
            if (form) form->SetWindowState(wsMaximized);
            control->SetVisible(true);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (form) form->SetWindowState(wsNormal);
            control->SetVisible(true);
            break;
        default:
            control->SetVisible(true);
            break;
    }
    return wasVisible;
}
