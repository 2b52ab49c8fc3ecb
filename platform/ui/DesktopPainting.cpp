// The desktop's painting: invalid regions per window, painting deferred to the loop's rounds, moving the
// pixels of a scroll, and canvases that draw outside painting.

#include "platform/ui/Desktop.h"

#include "platform/rtl/Clock.h"
#include "platform/ui/Caret.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Whether Region holds all of Rect: a control that changes many times between two paints adds nothing after
// the first.
bool Covers(const TRegion& Region, const TRect& Rect)
{
    // An empty region covers nothing, not even an empty Rect. The box test is cheap and settles
    // most misses before a region has to be built.
    const TRect box = Region.Box();
    if (Region.IsEmpty() || box.Left > Rect.Left || box.Top > Rect.Top || box.Right < Rect.Right ||
        box.Bottom < Rect.Bottom)
        return false;
    // A simple region is exactly its box, so the test above already proved the cover. Otherwise
    // Rect minus Region must leave nothing, since a hole or notch can hide inside the box.
    return Region.Kind() == SIMPLEREGION || TRegion::Combine(TRegion(Rect), Region, RGN_DIFF).IsEmpty();
}

// Moves the pixels of the surface that land in Target by Offset (from Target - Offset). One rectangle is
// moved in place, its rows in the order that never reads a row already written; the parts of a larger region
// can be the source of one another, so its source is read whole first.
void MovePixels(const TSurfacePixels& Surface, const TRegion& Target, const TPoint& Offset)
{
    // Address of pixel (x, y): rows are Stride bytes apart and a pixel takes 4 bytes.
    const auto at = [&](Integer x, Integer y) {
        return Surface.Bits + static_cast<size_t>(y) * Surface.Stride + static_cast<size_t>(x) * 4;
    };
    if (Target.Kind() == SIMPLEREGION) {
        const TRect r = Target.Box();
        const size_t bytes = static_cast<size_t>(r.Width()) * 4;
        const auto row = [&](Integer y) { std::memmove(at(r.Left, y), at(r.Left - Offset.X, y - Offset.Y), bytes); };
        // Moving down, the bottom row goes first. With Offset.Y = 3 and rows 10 to 19, row 19
        // reads row 16 before row 16 is itself overwritten. For a purely sideways move the source
        // and target share a row, which memmove allows.
        if (Offset.Y > 0) {
            for (Integer y = r.Bottom - 1; y >= r.Top; --y) row(y);
        } else {
            for (Integer y = r.Top; y < r.Bottom; ++y) row(y);
        }
        return;
    }
    // The box the pixels come from: Target's box moved back by Offset. The caller keeps it inside
    // the surface, because Target is the scrolled area moved by Offset and clipped to that same
    // area.
    TRect from = Target.Box();
    OffsetRect(from, -Offset.X, -Offset.Y);
    const size_t stride = static_cast<size_t>(from.Width()) * 4;
    std::vector<Byte> source(stride * from.Height());
    for (Integer y = from.Top; y < from.Bottom; ++y)
        std::memcpy(source.data() + (y - from.Top) * stride, at(from.Left, y), stride);
    for (const TRect& r : Target.Rects()) {
        for (Integer y = r.Top; y < r.Bottom; ++y) {
            // Undoes the move to find the source row, then counts it from the top of the copy.
            // With from.Top = 20 and Offset.Y = -5, target row 30 reads row 35, which is row 15 of
            // the copy.
            const Byte* row = source.data() + (y - Offset.Y - from.Top) * stride;
            std::memcpy(at(r.Left, y), row + static_cast<size_t>(r.Left - Offset.X - from.Left) * 4,
                        static_cast<size_t>(r.Width()) * 4);
        }
    }
}

// Turns edges into position and size: (10, 20, 110, 70) becomes (10, 20, 100, 50).
TBackendRect ToBackendRect(const TRect& r)
{
    return {r.Left, r.Top, r.Width(), r.Height()};
}

}  // namespace

// ---- Painting ------------------------------------------------------------------------------------

void TDesktop::Invalidate(TWinControl* TopLevel, const TRect& Rect, bool Erase)
{
    TWindow* window = FindWindow(TopLevel);
    if (!window || IsRectEmpty(Rect)) return;
    const bool wasValid = window->Invalid.IsEmpty();
    // Nothing to add only if the erase request is covered too. An area already invalid without
    // erasing still has to enter Erase when Erase is asked for.
    if (Covers(window->Invalid, Rect) && (!Erase || Covers(window->Erase, Rect))) return;
    const TRegion area(Rect);
    window->Invalid = TRegion::Combine(window->Invalid, area, RGN_OR);
    if (Erase) window->Erase = TRegion::Combine(window->Erase, area, RGN_OR);
    // The loop is woken on the change from valid to invalid. A window that was already invalid is
    // waiting for a painting round anyway.
    if (wasValid) EventLoop().Wake();
}

bool TDesktop::HasInvalidWindows() const
{
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return !w.second.Invalid.IsEmpty(); });
}

// Scrolls Rect, given in client coordinates, without touching the pixels yet where it can. The
// offset is added to the window's pending scroll, and the invalid regions are moved at once as if
// the pixels had moved. ApplyScroll makes the real move later, so several scrolls of one area cost
// one copy.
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
        // The pixels of a pending scroll over this same area are about to be painted over, so
        // moving them would be wasted work.
        if (window->Scroll.Area.Box() == area) window->Scroll = {};
        return;
    }
    const TRegion visible = TRegion::Combine(VisibleRegion(Control, false), TRegion(area), RGN_AND);
    if (visible.IsEmpty()) return;
    area = visible.Box();
    const bool erase = !Control->ControlStyle().Contains(csOpaque);
    const TSurfacePixels surface = Backend().Surface(Control->TopLevel()->backendWindow_);
    TPendingScroll& pending = window->Scroll;
    // A window holds one pending scroll, so one for a different region is carried out first. That
    // also empties pending, and the sum below then starts from zero.
    if (!pending.Area.IsEmpty() && !(pending.Area == visible)) ApplyScroll(*window);
    const TPoint offset{pending.Offset.X + Dx, pending.Offset.Y + Dy};
    // Pixels can be moved when no painting is under way, the area lies within the surface, and the
    // total offset leaves some of the area's box overlapping itself.
    const bool copyable = !painting_ && area.Left >= 0 && area.Top >= 0 && area.Right <= surface.Width &&
                          area.Bottom <= surface.Height && std::abs(offset.X) < area.Width() &&
                          std::abs(offset.Y) < area.Height();
    if (!copyable) {
        // The pending move can be dropped because its region equals visible here, and the whole
        // box of visible is painted anew.
        pending = {};
        return Invalidate(Control->TopLevel(), area, erase);
    }
    pending = {visible, offset, {surface.Width, surface.Height}};
    const bool wasValid = window->Invalid.IsEmpty();
    TRegion kept = visible;
    kept.Offset(Dx, Dy);
    // The strip that no moved pixel reaches. Rows 0 to 100 scrolled by Dy = -10 keep rows 0 to 90
    // and uncover rows 90 to 100.
    const TRegion uncovered = TRegion::Combine(visible, kept, RGN_DIFF);
    // The regions move by this step alone, not by the summed offset, since earlier steps have
    // already moved them. For an opaque control the uncovered strip is painted but not added to
    // Erase.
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
    // A canvas acquired outside painting draws straight into the pixels, so the scroll cannot stay
    // pending while one is held on this window.
    const bool drawnOutsidePainting = std::any_of(acquired_.begin(), acquired_.end(), [&](const TAcquired& a) {
        return a.Window == Control->TopLevel()->backendWindow_;
    });
    if (drawnOutsidePainting) ApplyScroll(*window);
    if (wasValid) EventLoop().Wake();
}

// Adds to Region the part of it within Area, moved by Offset, along with Uncovered. The place it
// moved from stays invalid as well, so Region can only grow here.
void TDesktop::MoveInvalid(TRegion& Region, const TRegion& Area, const TPoint& Offset, const TRegion& Uncovered)
{
    TRegion moved = TRegion::Combine(Region, Area, RGN_AND);
    if (!moved.IsEmpty() && Offset != TPoint{}) {
        moved.Offset(Offset.X, Offset.Y);
        // Clipped to Area, because pixels outside it are not moved by the scroll.
        Region = TRegion::Combine(Region, TRegion::Combine(moved, Area, RGN_AND), RGN_OR);
    }
    if (!Uncovered.IsEmpty()) Region = TRegion::Combine(Region, Uncovered, RGN_OR);
}

// Carries out the window's pending scroll on the pixels. The scroll is taken out of the window
// first, so it is applied once whatever path follows.
void TDesktop::ApplyScroll(TWindow& Window)
{
    const TPendingScroll scroll = std::exchange(Window.Scroll, {});
    if (scroll.Area.IsEmpty() || scroll.Offset == TPoint{}) return;
    const TSurfacePixels surface = Backend().Surface(Window.Control->backendWindow_);
    // With the surface gone or resized since the scroll was recorded, the old pixels can't be
    // relied on, and the whole area is painted and erased anew.
    if (!surface.Bits || surface.Width != scroll.SurfaceSize.X || surface.Height != scroll.SurfaceSize.Y) {
        Window.Invalid = TRegion::Combine(Window.Invalid, scroll.Area, RGN_OR);
        Window.Erase = TRegion::Combine(Window.Erase, scroll.Area, RGN_OR);
        return;
    }
    TRegion target = scroll.Area;
    target.Offset(scroll.Offset.X, scroll.Offset.Y);
    // Only pixels that land inside the scrolled area are written; the rest of the area is already
    // in the invalid region.
    target = TRegion::Combine(target, scroll.Area, RGN_AND);
    if (target.IsEmpty()) return;
    MovePixels(surface, target, scroll.Offset);
    UnionRect(Window.Unpresented, Window.Unpresented, scroll.Area.Box());
}

// Queues Control once for SettleLayouts, which runs ahead of the next painting.
void TDesktop::SettleBeforePaint(TWinControl* Control)
{
    if (std::find(settle_.begin(), settle_.end(), Control) != settle_.end()) return;
    settle_.push_back(Control);
    EventLoop().Wake();
}

void TDesktop::SettleLayouts()
{
    // The list is emptied before the calls, so a control queued while another settles enters the
    // new list and does not disturb this loop.
    for (TWinControl* control : std::exchange(settle_, {})) control->SettleLayout();
}

void TDesktop::UpdateWindow(TWinControl* TopLevel)
{
    // Layouts settle before the window is looked up, so whatever they invalidate is painted in
    // this call.
    SettleLayouts();
    TWindow* window = FindWindow(TopLevel);
    if (!window || window->Invalid.IsEmpty()) return;
    PaintWindow(*window);
    PresentChanges();
}

// Paints the windows that are invalid now and tells whether there were any. Presenting is left to
// the caller.
bool TDesktop::PaintInvalidWindows()
{
    SettleLayouts();
    // Handles are collected first and looked up again one by one, because painting runs control
    // code that may add or remove windows.
    std::vector<TBackendWindow> invalid;
    for (const auto& [handle, window] : windows_) {
        if (!window.Invalid.IsEmpty()) invalid.push_back(handle);
    }
    if (invalid.empty()) return false;
    // Taken before painting starts, so the interval runs from start to start. UpdateWindow does
    // not set it and so does not delay the next round.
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
    // Must come before the regions are taken: it can add to Invalid and Erase when the pixels
    // can't be moved.
    ApplyScroll(Window);
    // Taken out before painting, so what is invalidated during it stays for a later round.
    const TRegion invalid = std::exchange(Window.Invalid, TRegion());
    const TRegion erase = std::exchange(Window.Erase, TRegion());
    UnionRect(Window.Unpresented, Window.Unpresented, invalid.Box());
    if (!Window.Control->Showing()) return;
    // While this is set, ScrollWindow invalidates instead of moving pixels. It is cleared on an
    // exception too, or scrolls would go on being painted in full.
    painting_ = true;
    try {
        PaintTree(Window.Control, invalid, erase);
    } catch (...) {
        painting_ = false;
        throw;
    }
    painting_ = false;
}

// Paints Control and then its children, back to front: border, background, content, caret, child
// windows. Clip and Erase are in top-level coordinates at every depth.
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

    // What the control paints itself: its client area less what its showing children cover. Once
    // nothing is left, the remaining children need no look.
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
        // One erased spot is enough for the background message, which then covers all of own and
        // not just the part in Erase.
        if (!TRegion::Combine(own, Erase, RGN_AND).IsEmpty()) {
            canvas->BeginPaint(origin, own);
            PaintMessage(Control, canvas, WM_ERASEBKGND, dc);
        }
        // Begun again for each message, because PaintMessage ends the paint after each one.
        canvas->BeginPaint(origin, own);
        PaintMessage(Control, canvas, WM_PAINT, dc);
        if (CaretInfo().Owner == Control) {
            canvas->BeginPaint(origin, own);
            PaintCaret(Control, *canvas);
            canvas->EndPaint();
        }
    }
    // A copy of the list, since painting a child runs code that may change it. Children get the
    // client area as clip, not own, from which they were cut.
    for (TWinControl* child : std::vector<TWinControl*>(Control->winControls_)) PaintTree(child, clientArea, Erase);
}

// Sends the message and ends the paint begun by the caller, also when the control's code throws.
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

// The entry stays with no canvas, so ReleaseCanvases still marks its area to be presented but
// frees nothing.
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
        // Looked up by handle, as the window may have gone since the canvas was acquired.
        auto it = windows_.find(a.Window);
        if (it != windows_.end()) UnionRect(it->second.Unpresented, it->second.Unpresented, a.Area);
    }
}

// Shows each window's changed pixels as one box. The box is emptied before the call, so a change
// is presented once.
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
    // Under steady input, painting is held to one round per PaintInterval; presenting below
    // happens every time.
    if (SinceLastPaint() >= PaintInterval) served |= PaintInvalidWindows();
    // Released before presenting, because this is what adds the areas drawn on to Unpresented.
    ReleaseCanvases();
    PresentChanges();
    return served;
}

// Milliseconds since the last painting round, from 0 to PaintInterval. The cap means that painting
// is due, as it is before the first round.
int TDesktop::SinceLastPaint() const
{
    const UInt64 now = Clock().Milliseconds();
    // a clock put in place of another may stand before the last painting
    if (!painted_ || now < lastPaint_ || now - lastPaint_ >= PaintInterval) return PaintInterval;
    return static_cast<int>(now - lastPaint_);
}

// How long the loop may sleep: 0 when painting is due, -1 when nothing waits. If 6 ms have passed,
// it is PaintInterval - 6.
int TDesktop::DeferredTimeout() const
{
    return HasInvalidWindows() || !settle_.empty() ? PaintInterval - SinceLastPaint() : -1;
}

// Like the end of DispatchPendingInput, but paints without asking how long ago the last round was.
bool TDesktop::FlushDeferred()
{
    const bool served = PaintInvalidWindows();
    ReleaseCanvases();
    PresentChanges();
    return served;
}
