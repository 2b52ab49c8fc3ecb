/*
 * Scrolls a panel's children by moving them, with two scroll bars that are themselves child
 * controls of the box. Each alignment measures the content and then sets the range, place and
 * visibility of the bars; a scroll event runs the other way, from the bar's position through
 * Scrolled to ScrollControls. offset_ links the two: it holds the total shift applied to the
 * children, zero or negative in normal scrolling, and is subtracted again when the content is
 * measured. Bars and corner must be left out wherever the children are walked, which IsOwnPart
 * decides.
 */
#include "controls/framework/ZvCustomScrollBoxExt.h"

#include "controls/framework/ZvCustomScrollBox.h"
#include "controls/framework/ZvSBar.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <vector>

namespace {

constexpr Integer barThickness = 17;

}  // namespace

// Beyond each child a margin of half its size is added, at least 10. A child at (10, 10, 110, 30)
// gives X = 110 + 50 = 160 and Y = 30 + 10 = 40. Without children the extent is 0, 0, so no bar is
// needed.
TPoint ScrollContentExtent(std::span<const TRect> Children)
{
    TPoint extent{0, 0};
    for (const TRect& r : Children) {
        extent.X = std::max(extent.X, r.Right + std::max(r.Width() / 2, 10));
        extent.Y = std::max(extent.Y, r.Bottom + std::max(r.Height() / 2, 10));
    }
    return extent;
}

Integer ScrollBoxBarMax(Integer Content, Integer TrackLength)
{
    // Guards the division by Content below. For content 400 and track 100 the result is 300 * 100
    // / 400 = 75.
    if (Content <= 0 || TrackLength <= 0) return 0;
    return MulDiv(Content - TrackLength, TrackLength, Content);
}

TZvCustomScrollBoxExt::TZvCustomScrollBoxExt(TComponent* AOwner)
    : TZvBackPanel(AOwner),
      frameCanvas_(std::make_unique<TControlCanvas>(this, true)),
      horzObject_(std::make_unique<TZvScrollBarObject>(nullptr)),
      vertObject_(std::make_unique<TZvScrollBarObject>(nullptr))
{
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable,
                                  csOpaque});
    SetCtl3D(true);
    SetParentCtl3D(false);
    SetThemeMode(ttmPlatform);
    // This may already align the box; UpdateScrollBars returns at once while the bars are null.
    SetBounds(Left(), Top(), 185, 41);
    horzObject_->OnChange = TNotifyEvent(this, &TZvCustomScrollBoxExt::SubObjectChanged);
    vertObject_->OnChange = TNotifyEvent(this, &TZvCustomScrollBoxExt::SubObjectChanged);
    // Comes after the two settings objects exist, as NewBar applies them to the bars.
    CreateScrollBars();
}

TZvCustomScrollBoxExt::~TZvCustomScrollBoxExt()
{
    horzObject_->OnChange = nullptr;
    vertObject_->OnChange = nullptr;
    // The parts go first, so nothing lays them out while the box's own members are gone; they are
    // forgotten before they go, as removing one realigns the box.
    TControl* parts[] = {corner_, vertBar_, horzBar_};
    corner_ = nullptr;
    vertBar_ = nullptr;
    horzBar_ = nullptr;
    for (TControl* part : parts) delete part;
}

std::unique_ptr<TZvBevel> TZvCustomScrollBoxExt::CreateBevel()
{
    return std::make_unique<TZvScrollBoxBevel>();
}

TZvScrollBar* TZvCustomScrollBoxExt::NewBar(TZvScrollBarKind Kind, TZvScrollBarObject* Look,
                                             const TScrollEvent& Handler)
{
    auto* bar = new TZvScrollBar(this);
    bar->SetCanTakeFocus(false);
    bar->SetTabStop(false);
    bar->SetKind(Kind);
    bar->SetBounds(0, 0, barThickness, barThickness);
    bar->SetMin(0);
    bar->SetMax(0);
    bar->SetThumbMode(ZvThumb::tmAuto);
    bar->OnScroll = Handler;
    bar->Bevel()->SetMode(bmStandard);
    bar->Bevel()->SetStandardStyle(lsNone);
    // Applied after the defaults above, so the settings object has the last word on whatever it
    // sets.
    Look->ApplyTo(bar);
    bar->SetVisible(false);
    return bar;
}

void TZvCustomScrollBoxExt::CreateScrollBars()
{
    // Parented once known as parts, so they never count as content.
    if (!vertBar_) {
        vertBar_ = NewBar(skVertical, vertObject_.get(), TScrollEvent(this, &TZvCustomScrollBoxExt::VertScroll));
        vertBar_->SetParent(this);
    }
    if (!horzBar_) {
        horzBar_ = NewBar(skHorizontal, horzObject_.get(), TScrollEvent(this, &TZvCustomScrollBoxExt::HorzScroll));
        horzBar_->SetParent(this);
    }
}

void TZvCustomScrollBoxExt::SetHorzScrollBar(TZvScrollBarObject* Value)
{
    horzObject_->Assign(Value);
}

void TZvCustomScrollBoxExt::SetVertScrollBar(TZvScrollBarObject* Value)
{
    vertObject_->Assign(Value);
}

void TZvCustomScrollBoxExt::SubObjectChanged(TObject* Sender)
{
    TZvBackPanel::SubObjectChanged(Sender);
    if (Sender == horzObject_.get() && horzBar_) {
        horzObject_->ApplyTo(horzBar_);
        horzBar_->Invalidate();
    } else if (Sender == vertObject_.get() && vertBar_) {
        vertObject_->ApplyTo(vertBar_);
        vertBar_->Invalidate();
    }
}

// The bars and the corner appear in Controls() like any child. Counting them as content would
// stretch the range, and scrolling would carry them away.
bool TZvCustomScrollBoxExt::IsOwnPart(const TControl* Control) const
{
    return Control == vertBar_ || Control == horzBar_ || Control == corner_;
}

void TZvCustomScrollBoxExt::Loaded()
{
    TZvBackPanel::Loaded();
    for (TZvScrollBar* bar : {vertBar_, horzBar_}) bar->SetThemeMode(ThemeMode());
    UpdateScrollBars(false);
}

void TZvCustomScrollBoxExt::AlignControls(TControl* AControl, TRect& Rect)
{
    // The bevel lies in the window's border, outside the client rectangle: the bevel panel's own inset
    // is left out.
    TZvCustomPanel::AlignControls(AControl, Rect);
    // The inherited layout has placed the children by now; the extent is read from those places,
    // and the bars are then sized from the extent.
    CalcContentExtent();
    UpdateScrollBars(false);
}

void TZvCustomScrollBoxExt::CalcContentExtent()
{
    // Measured at the children's unscrolled places, so scrolling does not shrink the range.
    std::vector<TRect> places;
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (IsOwnPart(child)) continue;
        const TRect r = child->BoundsRect();
        // With offset_.Y at -30, a child now at top 20 is measured at 50.
        places.push_back(TRect{r.Left - offset_.X, r.Top - offset_.Y, r.Right - offset_.X, r.Bottom - offset_.Y});
    }
    content_ = ScrollContentExtent(places);
}

bool TZvCustomScrollBoxExt::NeedsHorzBar()
{
    return ClientWidth() < content_.X;
}

bool TZvCustomScrollBoxExt::NeedsVertBar()
{
    return ClientHeight() < content_.Y;
}

void TZvCustomScrollBoxExt::SetBarRange(TZvScrollBar* Bar, const TRect& Rect, Integer Content)
{
    Bar->SetBoundsRect(Rect);
    // The track length depends on the new bounds, so the layout is refreshed before it is read. A
    // track of 200 gives steps of 4 and 20; a track of 30 gives 1 and 3, as a step never falls
    // below 1.
    Bar->UpdateLayout();
    const Integer track = Bar->TrackLength();
    Bar->SetSmallChange(std::max(1, track / 50));
    Bar->SetLargeChange(std::max(1, track / 10));
    if (track > 0) Bar->SetMax(ScrollBoxBarMax(Content, track));
}

void TZvCustomScrollBoxExt::SetVertBarBounds(const TRect& Rect)
{
    SetBarRange(vertBar_, Rect, content_.Y);
}

void TZvCustomScrollBoxExt::SetHorzBarBounds(const TRect& Rect)
{
    SetBarRange(horzBar_, Rect, content_.X);
}

void TZvCustomScrollBoxExt::UpdateScrollBars(bool MoveOnly)
{
    if (updating_ || !vertBar_ || !horzBar_) return;
    // Moving, showing or hiding a bar can realign the box, and AlignControls calls this method
    // again; the flag stops that inner call.
    updating_ = true;
    const Integer bw = GetFaceBevel()->Extent();
    const Integer cw = ClientWidth();
    const Integer ch = ClientHeight();
    childrenRect_ = ClientRect();
    // A bar that does not fit in the client area is left as it is.
    if (bw + vertBar_->Width() - 1 < cw) {
        const Integer left = cw - vertBar_->Width() - bw + 1;
        const Integer top = bw - 1;
        if (MoveOnly) {
            vertBar_->SetBounds(left, top, vertBar_->Width(), vertBar_->Height());
        } else {
            const bool needed = NeedsVertBar();
            Integer height = ch + top - 2 * bw + 2;
            // The vertical bar is settled first, so it has to foresee whether the horizontal one
            // will take room below it. The horizontal bar can then simply look at whether the
            // vertical one is visible.
            if (horzBar_->Visible() || (NeedsHorzBar() && needed)) height -= horzBar_->Height();
            // With an extent of 1 and a client height of 100, top is 0 and the height 100 + 0 - 2
            // + 2 = 100, so the bar fills the edge exactly.
            SetVertBarBounds(Bounds(left, top, vertBar_->Width(), height));
            if (needed) {
                childrenRect_.Right -= vertBar_->Width();
                vertBar_->Show();
                vertBar_->BringToFront();
            } else {
                // Once everything fits, the children go back to their unscrolled places: an offset
                // of -30 is undone by a move of +30. Otherwise they would stay shifted with no bar
                // to bring them back.
                if (offset_.Y != 0) ScrollControls(0, -offset_.Y);
                vertBar_->SetPosition(0);
                vertBar_->Hide();
            }
        }
    }
    if (bw + horzBar_->Height() - 1 < ch) {
        const Integer left = GetFaceBevel()->Extent() - 1;
        const Integer top = ch - horzBar_->Height() - bw + 1;
        if (MoveOnly) {
            horzBar_->SetBounds(left, top, horzBar_->Width(), horzBar_->Height());
        } else {
            Integer width = cw + left - 2 * bw + 2;
            if (vertBar_->Visible()) width -= vertBar_->Width();
            SetHorzBarBounds(Bounds(left, top, width, horzBar_->Height()));
            if (NeedsHorzBar()) {
                childrenRect_.Bottom -= horzBar_->Height();
                horzBar_->Show();
                horzBar_->BringToFront();
            } else {
                if (offset_.X != 0) ScrollControls(-offset_.X, 0);
                horzBar_->SetPosition(0);
                horzBar_->Hide();
            }
        }
    }
    // The corner panel covers the square below the vertical bar and beside the horizontal one,
    // which neither bar paints.
    if (!MoveOnly) UpdateCorner(vertBar_->Visible() && horzBar_->Visible());
    updating_ = false;
}

void TZvCustomScrollBoxExt::UpdateCorner(bool Needed)
{
    if (!Needed) {
        delete corner_;
        corner_ = nullptr;
        return;
    }
    if (!corner_) {
        corner_ = new TZvBackPanel(this);
        corner_->Bevel()->SetMode(bmStandard);
        corner_->Bevel()->SetStandardStyle(lsNone);
        corner_->SetParent(this);
    }
    corner_->SetColor(Color());
    corner_->SetBounds(vertBar_->Left(), horzBar_->Top(), vertBar_->Width(), horzBar_->Height());
    corner_->Show();
    corner_->BringToFront();
}

void TZvCustomScrollBoxExt::CanScrollControl(TControl* Control, Integer DX, bool& CanScroll, Integer DY)
{
    CanScroll = !IsOwnPart(Control);
    // OnCanScroll is asked only about content, so a handler can hold a child in place but cannot
    // make a bar scroll.
    if (CanScroll && OnCanScroll) OnCanScroll(this, Control, CanScroll, DX, DY);
}

void TZvCustomScrollBoxExt::ScrollControls(Integer DX, Integer DY)
{
    if (!Visible()) return;
    // Alignment stays off until offset_ matches the moved children. A layout in between would
    // measure them against the old offset and get a wrong extent.
    DisableAlign();
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        bool can = true;
        CanScrollControl(child, DX, can, DY);
        if (can) child->SetBounds(child->Left() + DX, child->Top() + DY, child->Width(), child->Height());
    }
    offset_.X += DX;
    offset_.Y += DY;
    EnableAlign();
}

void TZvCustomScrollBoxExt::HorzScroll(TObject*, TScrollCode ScrollCode, Integer&)
{
    Scrolled(horzBar_, ScrollCode, true);
}

void TZvCustomScrollBoxExt::VertScroll(TObject*, TScrollCode ScrollCode, Integer&)
{
    Scrolled(vertBar_, ScrollCode, false);
}

void TZvCustomScrollBoxExt::Scrolled(TZvScrollBar* Bar, TScrollCode Code, bool Horizontal)
{
    const bool moves = Code == scLineUp || Code == scLineDown || Code == scPageUp || Code == scPageDown ||
                       Code == scPosition;
    // Other codes are ignored. scEndScroll passes without moving anything, as the background may
    // still have to be repainted.
    if (!moves && Code != scEndScroll) return;
    // The children stand at minus the bar's position, also where the bar was held at an end.
    Integer moved = 0;
    if (moves) {
        const Integer offset = Horizontal ? offset_.X : offset_.Y;
        // With the bar at 40 and an offset of -30, the children move by -40 + 30 = -10. A bar
        // already at its end gives 0, so neither ScrollControls nor OnScroll runs.
        moved = -Bar->Position() - offset;
        if (moved != 0) Horizontal ? ScrollControls(moved, 0) : ScrollControls(0, moved);
    }
    if (UsesSharedBackground()) {
        ++scrollCount_;
        // With RepaintOnScroll and a RepaintStep of 3, every third event repaints; a step of 0
        // counts as 1, which avoids a division by zero. Without RepaintOnScroll the repaint waits
        // for the end of the scroll.
        const bool step = RepaintOnScroll ? scrollCount_ % std::max(1, RepaintStep) == 0 : Code == scEndScroll;
        if (step) {
            Invalidate();
            NotifyControls(CM_ZVPARENTSCROLLED);
        }
    }
    if (ManageChildHandles) ManageHandles();
    if (moved != 0 && OnScroll) OnScroll(this);
}

// Keeps window handles only for children that overlap the client area, creating them as children
// scroll in and destroying them as they leave. A child that merely touches an edge, such as one
// whose Bottom equals the client's Top, counts as outside.
void TZvCustomScrollBoxExt::ManageHandles()
{
    const TRect client = ClientRect();
    for (Integer i = 0; i < ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(Controls(i));
        if (!child || IsOwnPart(child)) continue;
        const TRect r = child->BoundsRect();
        const bool inside = r.Right > client.Left && r.Left < client.Right && r.Bottom > client.Top &&
                            r.Top < client.Bottom;
        if (inside) {
            if (!child->HandleAllocated()) child->HandleNeeded();
        } else if (child->HandleAllocated()) {
            DestroyControlHandle(child);
        }
    }
}
