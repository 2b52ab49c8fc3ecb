/*
 * Paints a row of headings and turns mouse input into resizing, clicking and reordering them. The
 * sections stay in index order in their collection; a separate order number in each decides the
 * shown order while DragReorder is on, and positions, hit tests and drops follow from it.
 * MouseDown picks a divider or a section, MouseMove carries the gesture on, and MouseUp or a
 * cancel message ends it. The gestures hold plain section pointers, so a change of the collection
 * as a whole leads to ForgetRemovedSections, which clears those that are gone.
 */
#include "platform/ui/stdctrls/HeaderControl.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/ImageList.h"

#include <algorithm>
#include <numeric>

namespace {

// A divider at 100 is grabbed from 97 to 103, both included.
constexpr Integer DividerGrip = 3;  // pixels left and right of a divider that grab it
constexpr Integer TextMargin = 4;
constexpr Integer DragStart = 5;  // pixels the mouse moves before a pressed section is dragged

}  // namespace

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection)
{
    // Shown last while the header reorders.
    for (Integer i = 0; Collection && i < Collection->Count(); ++i) {
        const auto* other = static_cast<THeaderSection*>(Collection->Items(i));
        // The base constructor may already have added this section to the collection, so it skips
        // itself. Existing orders 0, 2 and 1 give the new section 3.
        if (other != this) order_ = std::max(order_, other->order_ + 1);
    }
}

void THeaderSection::SetText(const AnsiString& Value)
{
    SetValue(text_, Value);
}

// The upper limit is raised to at least minWidth_ because std::clamp needs its bounds in order.
// With a minimum of 50 and a maximum of 20 the width is held at 50.
void THeaderSection::SetWidth(Integer Value)
{
    // Every section right of this one moves.
    if (width_ == std::clamp(Value, minWidth_, std::max(minWidth_, maxWidth_))) return;
    width_ = std::clamp(Value, minWidth_, std::max(minWidth_, maxWidth_));
    Changed(true);
}

// Passing the current width through SetWidth again applies the new limit; sections move and
// repaint only if that changes the width.
void THeaderSection::SetMinWidth(Integer Value)
{
    minWidth_ = std::max(Value, 0);
    SetWidth(width_);
}

// A maximum below the minimum is stored as given, but the minimum wins when the width is clamped.
void THeaderSection::SetMaxWidth(Integer Value)
{
    maxWidth_ = std::max(Value, 0);
    SetWidth(width_);
}

void THeaderSection::SetAlignment(TAlignment Value)
{
    SetValue(alignment_, Value);
}

void THeaderSection::SetStyle(THeaderSectionStyle Value)
{
    SetValue(style_, Value);
}

void THeaderSection::SetImageIndex(Integer Value)
{
    SetValue(imageIndex_, Value);
}

// Equal order numbers fall back to the index, so two sections never tie and a section is not
// before itself. std::sort in OrderArray relies on this strict order.
bool THeaderSection::ShownBefore(const THeaderSection* Other, Integer MyIndex, Integer OtherIndex) const
{
    return std::pair{order_, MyIndex} < std::pair{Other->order_, OtherIndex};
}

// Nothing is cached: each call adds up the widths of the sections shown before this one, so the
// section must be in a collection. With widths 50, 30, 20 and orders 2, 0, 1, the first section
// starts at 30 + 20 = 50 when reordering is on, and at 0 when it is off.
Integer THeaderSection::Left() const
{
    const Integer index = Index();
    const auto* sections = dynamic_cast<const THeaderSections*>(Collection());
    const bool reordered = sections && sections->Header()->DragReorder();
    Integer left = 0;
    for (Integer i = 0; i < Collection()->Count(); ++i) {
        const auto* section = static_cast<const THeaderSection*>(Collection()->Items(i));
        if (reordered ? section->ShownBefore(this, i, index) : i < index) left += section->Width();
    }
    return left;
}

// order_ is not copied, so the target keeps its own shown place. The fields are written directly
// rather than through the setters, which spares clamping against half-copied limits and leaves one
// Changed for all. Any other source, null included, goes to the base class.
void THeaderSection::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<THeaderSection*>(Source);
    if (!source) return TCollectionItem::Assign(Source);
    text_ = source->text_;
    minWidth_ = source->minWidth_;
    maxWidth_ = source->maxWidth_;
    width_ = source->width_;
    alignment_ = source->alignment_;
    allowClick_ = source->allowClick_;
    style_ = source->style_;
    imageIndex_ = source->imageIndex_;
    Changed(true);
}

AnsiString THeaderSection::DisplayName() const
{
    return text_.empty() ? TCollectionItem::DisplayName() : text_;
}

THeaderSections::THeaderSections(THeaderControl* Header)
    : TOwnedCollection(Header, ClassOf<THeaderSection>()), header_(Header)
{
}

void THeaderSections::Update(TCollectionItem* Item)
{
    // No item means that the collection as a whole changed, possibly by a removal, so the held
    // pointers are checked before the next painting uses them.
    if (!Item) header_->ForgetRemovedSections();
    header_->Invalidate();
}

THeaderControl::THeaderControl(TComponent* AOwner)
    : TCustomControl(AOwner), sections_(std::make_unique<THeaderSections>(this))
{
    TControlStyle style = ControlStyle();
    // Without csDoubleClicks the second press of a quick pair arrives as an ordinary press, so
    // fast clicking on a heading still counts each click.
    style >> csDoubleClicks >> csSetCaption;
    // Paint fills the whole client area, so nothing behind the control needs to be drawn first.
    style << csOpaque;
    SetControlStyle(style);
    SetBounds(0, 0, 250, 17);
    SetAlign(alTop);
    SetColor(clBtnFace);
}

THeaderControl::~THeaderControl()
{
    // The sections tell the header of their removal while they go.
    sections_->BeginUpdate();
}

// The right edge belongs to the next section, so a section of width 0 is never found. Left of the
// first and beyond the last section the result is null.
THeaderSection* THeaderControl::SectionAt(Integer X) const
{
    for (Integer i = 0; i < sections_->Count(); ++i) {
        THeaderSection* section = sections_->Items(i);
        if (X >= section->Left() && X < section->Right()) return section;
    }
    return nullptr;
}

THeaderSection* THeaderControl::DividerAt(Integer X) const
{
    // The last section whose divider is near, so a section squeezed to 0 can be pulled open again.
    const std::vector<Integer> order = OrderArray();
    // With widths 50 and 0 both dividers lie at 50; walking from the end finds the second section,
    // and pulling right widens that one.
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        THeaderSection* section = sections_->Items(*i);
        if (std::abs(X - section->Right()) <= DividerGrip) return section;
    }
    return nullptr;
}

// Gives the section indexes from left to right: orders 2, 0, 1 yield 1, 2, 0. With reordering off
// the order numbers are ignored.
std::vector<Integer> THeaderControl::OrderArray() const
{
    std::vector<Integer> order(static_cast<size_t>(sections_->Count()));
    std::iota(order.begin(), order.end(), 0);
    if (!dragReorder_) return order;
    std::sort(order.begin(), order.end(),
              [this](Integer A, Integer B) { return sections_->Items(A)->ShownBefore(sections_->Items(B), A, B); });
    return order;
}

void THeaderControl::SetStyle(THeaderStyle Value)
{
    if (AssignIfChanged(style_, Value)) Invalidate();
}

void THeaderControl::SetHotTrack(bool Value)
{
    hotTrack_ = Value;
    SetHotSection(nullptr);
}

void THeaderControl::SetImages(TCustomImageList* Value)
{
    if (images_ == Value) return;
    // The header does not own the list. The free notification lets Notification drop the pointer
    // when the list is destroyed, and the old list is signed off first.
    if (images_) images_->RemoveFreeNotification(this);
    images_ = Value;
    if (images_) images_->FreeNotification(this);
    Invalidate();
}

void THeaderControl::SetDragReorder(bool Value)
{
    dragReorder_ = Value;
    // Either value starts again from the index order, so an arrangement made by dragging is lost.
    for (Integer i = 0; i < sections_->Count(); ++i) sections_->Items(i)->order_ = i;
    Invalidate();
}

void THeaderControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_) {
        images_ = nullptr;
        Invalidate();
    }
}

void THeaderControl::ForgetRemovedSections()
{
    // Addresses compared, never read: a removed section is gone, a new one may not be built yet.
    for (THeaderSection** held : {&tracking_, &pressed_, &dragged_, &hot_}) {
        bool present = false;
        for (Integer i = 0; i < sections_->Count() && !present; ++i)
            present = static_cast<const void*>(sections_->TCollection::Items(i)) == *held;
        if (!present) *held = nullptr;
    }
    // dragging_ must not outlast dragged_, because MouseUp would then call DropSection, which uses
    // the dragged section unchecked.
    if (!dragged_) dragging_ = false;
}

// One pixel separates image and text, so a 16 pixel image takes 17. A result of 0 also tells the
// callers that there is no image to draw, whether for want of a list or because the index is out
// of range.
Integer THeaderControl::SectionImageSpace(const THeaderSection* Section) const
{
    const bool shown = images_ && Section->ImageIndex() >= 0 && Section->ImageIndex() < images_->Count();
    return shown ? images_->Width() + 1 : 0;
}

void THeaderControl::DrawSectionImage(TCanvas* Canvas, const THeaderSection* Section, Integer X, Integer Y) const
{
    if (SectionImageSpace(Section)) images_->Draw(Canvas, X, Y, Section->ImageIndex(), Enabled());
}

void THeaderControl::SectionClick(THeaderSection* Section)
{
    if (OnSectionClick) OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section)
{
    if (OnSectionResize) OnSectionResize(this, Section);
}

void THeaderControl::SectionTrack(THeaderSection* Section, Integer Width, TSectionTrackState State)
{
    if (OnSectionTrack) OnSectionTrack(this, Section, Width, State);
}

void THeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed)
{
    if (OnDrawSection) OnDrawSection(this, Section, Rect, Pressed);
}

// AllowDrag goes to the handler by reference; setting it to false there keeps the old order.
void THeaderControl::SectionDrag(THeaderSection* FromSection, THeaderSection* ToSection, bool& AllowDrag)
{
    if (OnSectionDrag) OnSectionDrag(this, FromSection, ToSection, AllowDrag);
}

void THeaderControl::SectionEndDrag()
{
    if (OnSectionEndDrag) OnSectionEndDrag(this);
}

void THeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Dividers are tried before sections, since their grip reaches into the headings on both
    // sides. A press there starts neither a click nor a drag.
    if (THeaderSection* section = DividerAt(X)) {
        tracking_ = section;
        // Remembers how far from the divider the mouse grabbed it, so the width does not jump.
        // Grabbed at 102 with the edge at 100, the offset is 2; moving to 112 with Left at 40
        // gives 112 - 2 - 40 = 70, ten more than before.
        trackOffset_ = X - section->Right();
        SectionTrack(section, section->Width(), tsTrackBegin);
        return;
    }
    THeaderSection* section = SectionAt(X);
    if (section && dragReorder_) {
        // Only a candidate so far: pressed_ may be set as well, and the distance the mouse moves
        // decides in DragSection between click and drag.
        dragged_ = section;
        dragStartX_ = X;
    }
    if (section && section->AllowClick()) {
        pressed_ = section;
        pressedShown_ = true;
        Invalidate();
    }
}

void THeaderControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (tracking_) {
        // Clamped the same way as in SetWidth, so the comparison below and the track event see the
        // width the section really gets. Once a limit is reached, further moves send no events.
        const Integer width = std::clamp(X - trackOffset_ - tracking_->Left(), tracking_->MinWidth(),
                                         std::max(tracking_->MinWidth(), tracking_->MaxWidth()));
        if (width == tracking_->Width()) return;
        tracking_->SetWidth(width);
        SectionTrack(tracking_, width, tsTrackMove);
        return;
    }
    if (DragSection(X)) return;
    if (pressed_) {
        // Leaving the pressed section only raises it again; the press is kept, and coming back
        // before the release still makes a click.
        const bool over = PtInRect(ClientRect(), TPoint{X, Y}) && SectionAt(X) == pressed_;
        if (over != pressedShown_) {
            pressedShown_ = over;
            Invalidate();
        }
        return;
    }
    // Reached only when no section is tracked, dragged or pressed, so cursor and hot section stay
    // as they are during a gesture.
    SetCursor(DividerAt(X) ? crHSplit : crDefault);
    if (hotTrack_) SetHotSection(SectionAt(X));
}

void THeaderControl::MouseLeave()
{
    TCustomControl::MouseLeave();
    SetHotSection(nullptr);
}

void THeaderControl::SetHotSection(THeaderSection* Section)
{
    if (hot_ == Section) return;
    hot_ = Section;
    Invalidate();
}

// Tells whether a drag is under way and starts it at the threshold. Pressed at 100, a move to 104
// is still a click, while 105 or 95 begins the drag; from then on, moving back does not undo it.
// The order itself changes only in DropSection.
bool THeaderControl::DragSection(Integer X)
{
    if (!dragged_ || (!dragging_ && std::abs(X - dragStartX_) < DragStart)) return false;
    if (!dragging_) {
        dragging_ = true;
        pressed_ = nullptr;  // no click after a drag
        Invalidate();
    }
    return true;
}

void THeaderControl::DropSection(Integer X)
{
    THeaderSection* from = dragged_;
    // The drag state is cleared before any handler runs, so a handler finds no drag in progress.
    dragged_ = nullptr;
    dragging_ = false;
    std::vector<Integer> order = OrderArray();
    // It takes the place of the section under X, of the first or the last beyond the ends.
    THeaderSection* to = SectionAt(X);
    // Neither front nor back can fail here, since the dragged section itself is in the collection.
    if (!to) to = sections_->Items(X < 0 ? order.front() : order.back());
    const Integer fromIndex = from->Index();
    const Integer toIndex = to->Index();
    bool allow = to != from;
    if (allow) SectionDrag(from, to, allow);
    // A handler that changed the sections leaves the order alone.
    if (allow && sections_->Count() == static_cast<Integer>(order.size())) {
        const auto source = std::find(order.begin(), order.end(), fromIndex);
        const auto target = std::find(order.begin(), order.end(), toIndex);
        // The sections between the two places shift by one. From 0, 1, 2, 3, dropping 0 on 2 gives
        // 1, 2, 0, 3, and dropping 3 on 1 gives 0, 3, 1, 2.
        if (source < target)
            std::rotate(source, source + 1, target + 1);
        else
            std::rotate(target, source, source + 1);
        // Numbers the sections afresh from 0 in shown order, which removes gaps and equal numbers
        // left by earlier changes.
        for (size_t i = 0; i < order.size(); ++i) sections_->Items(order[i])->order_ = static_cast<Integer>(i);
    }
    Invalidate();
    // Sent after each drop, also when the section fell on itself or the handler refused it.
    SectionEndDrag();
}

void THeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && tracking_) {
        THeaderSection* section = tracking_;
        // EndTracking clears tracking_, hence the local copy. Handlers see tsTrackEnd first and
        // SectionResize after it.
        EndTracking();
        SectionResize(section);
    } else if (Button == mbLeft && dragging_) {
        DropSection(X);
    } else if (Button == mbLeft && pressed_) {
        THeaderSection* section = pressed_;
        const bool click = pressedShown_;
        // Cleared before the click handler runs, so the handler does not find the section still
        // pressed.
        pressed_ = nullptr;
        Invalidate();
        if (click) SectionClick(section);
    }
    // A press that never moved far enough to become a drag still holds its candidate, which would
    // otherwise start dragging on a later move without a button.
    if (Button == mbLeft) dragged_ = nullptr;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Needs tracking_ to be set, which both callers check. The width reached so far stays, also after
// a cancel.
void THeaderControl::EndTracking()
{
    THeaderSection* section = tracking_;
    tracking_ = nullptr;
    SectionTrack(section, section->Width(), tsTrackEnd);
}

void THeaderControl::PaintSection(THeaderSection* Section)
{
    TCanvas* canvas = Canvas();
    // In other styles a pressed section looks unchanged, though its click is still reported.
    const bool pressed = Section == pressed_ && pressedShown_ && style_ == hsButtons;
    TRect rect{Section->Left(), 0, Section->Right(), ClientHeight()};
    // BF_ADJUST shrinks rect to the inside of the edge, so caption and owner drawing do not paint
    // over it.
    DrawEdge(canvas->Handle(), rect, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (Section->Style() == hsOwnerDraw) {
        canvas->SetFont(Font());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        return DrawSection(Section, rect, pressed);
    }
    DrawSectionCaption(Section, rect, pressed);
}

void THeaderControl::DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool Pressed)
{
    TCanvas* canvas = Canvas();
    TRect rect = Rect;
    // A raised edge has already taken 2 pixels on each side, so 2 more make up TextMargin.
    InflateRect(rect, -TextMargin + 2, 0);
    if (Pressed) OffsetRect(rect, 1, 1);
    if (const Integer space = SectionImageSpace(Section)) {
        DrawSectionImage(canvas, Section, rect.Left, rect.Top + (rect.Height() - images_->Height()) / 2);
        rect.Left += space;
    }
    canvas->SetFont(Font());
    if (Section == hot_ && Enabled()) canvas->Font()->SetColor(clHotLight);
    DrawCaption(canvas, Section->Text(), rect,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignmentFlags(Section->Alignment()),
                Enabled());
}

void THeaderControl::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    Integer right = 0;
    for (Integer i = 0; i < sections_->Count(); ++i) {
        THeaderSection* section = sections_->Items(i);
        // The sum of all widths does not depend on the shown order, so it marks the end of the
        // headings even after reordering.
        right += section->Width();
        if (section->Width() > 0) PaintSection(section);
    }
    // The part right of the last section looks like an empty heading.
    TRect rest{right, 0, ClientWidth(), ClientHeight()};
    if (rest.Width() > 0) DrawEdge(canvas->Handle(), rest, EDGE_RAISED, BF_RECT);
}

void THeaderControl::WndProc(TMessage& Message)
{
    const bool cancel = Message.Msg == WM_CANCELMODE || Message.Msg == CM_CANCELMODE;
    TCustomControl::WndProc(Message);
    // A cancel ends tracking with tsTrackEnd but without SectionResize. Clearing the other
    // pointers makes a later button release neither click nor drop.
    if (cancel && tracking_) EndTracking();
    if (cancel) pressed_ = dragged_ = nullptr;
    if (cancel) dragging_ = false;
    if (Message.Msg == CM_ENABLEDCHANGED || Message.Msg == CM_FONTCHANGED) Invalidate();
}

namespace {

// Each Default belongs to the Property just before it; Text and Width declare none.
const TPublished<THeaderSection> headerSection =
    TPublished<THeaderSection>()
        .Property("Alignment", &THeaderSection::Alignment, &THeaderSection::SetAlignment)
        .Default(taLeftJustify)
        .Property("AllowClick", &THeaderSection::AllowClick, &THeaderSection::SetAllowClick)
        .Default(true)
        .Property("MaxWidth", &THeaderSection::MaxWidth, &THeaderSection::SetMaxWidth)
        .Default(10000)
        .Property("MinWidth", &THeaderSection::MinWidth, &THeaderSection::SetMinWidth)
        .Default(0)
        .Property("ImageIndex", &THeaderSection::ImageIndex, &THeaderSection::SetImageIndex)
        .Default(-1)
        .Property("Style", &THeaderSection::Style, &THeaderSection::SetStyle)
        .Default(hsText)
        .Property("Text", &THeaderSection::Text, &THeaderSection::SetText)
        .Property("Width", &THeaderSection::Width, &THeaderSection::SetWidth);

const TPublished<THeaderSections> headerSections;

// The defaults of Align and Color repeat what the constructor sets, so change both places
// together.
const TPublished<THeaderControl> headerControl =
    TPublished<THeaderControl>()
        .Property("Align", &THeaderControl::Align, &THeaderControl::SetAlign)
        .Default(alTop)
        .Property("Color", &THeaderControl::Color, &THeaderControl::SetColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("DragReorder", &THeaderControl::DragReorder, &THeaderControl::SetDragReorder)
        .Default(false)
        .Property("HotTrack", &THeaderControl::HotTrack, &THeaderControl::SetHotTrack)
        .Default(false)
        .Property("Images", &THeaderControl::Images, &THeaderControl::SetImages)
        .Property("Sections", &THeaderControl::Sections, &THeaderControl::SetSections)
        .Property("Style", &THeaderControl::Style, &THeaderControl::SetStyle)
        .Default(hsButtons)
        .Property("OnDrawSection", &THeaderControl::OnDrawSection)
        .Property("OnSectionDrag", &THeaderControl::OnSectionDrag)
        .Property("OnSectionEndDrag", &THeaderControl::OnSectionEndDrag)
        .Property("OnSectionClick", &THeaderControl::OnSectionClick)
        .Property("OnSectionResize", &THeaderControl::OnSectionResize)
        .Property("OnSectionTrack", &THeaderControl::OnSectionTrack);

}  // namespace
