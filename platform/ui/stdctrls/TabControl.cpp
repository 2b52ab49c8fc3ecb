// The tab control: layout of the tabs along one side, classic drawing, mouse and keyboard choice of a tab.

#include "platform/ui/stdctrls/TabControl.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/Accelerators.h"

#include <algorithm>

// Used for the rows that ScrollOpposite moves across the page; the default stands for tpRight.
TTabPosition OppositeOf(TTabPosition Position)
{
    switch (Position) {
        case tpTop:
            return tpBottom;
        case tpBottom:
            return tpTop;
        case tpLeft:
            return tpRight;
        default:
            return tpLeft;
    }
}

namespace {

constexpr Integer TabMargin = 2;   // between the control's edge and the tabs; the active tab grows into it
constexpr Integer FrameInset = 4;  // the page's frame and the gap inside it
// Added once to a caption's width; as the caption is centred, about half of it falls on each side.
constexpr Integer TextPadding = 12;

// A tab on Side of a Width x Height client: A0 to A1 along the edge, C0 to C1 in from it.
TRect OnSide(TTabPosition Side, Integer A0, Integer A1, Integer C0, Integer C1, Integer Width, Integer Height)
{
    // In a client of 289 x 193, a tab from 2 to 50 along the edge and 2 to 22 in from it is (2, 2,
    // 50, 22) at the top and (2, 171, 50, 191) at the bottom.
    switch (Side) {
        case tpTop:
            return {A0, C0, A1, C1};
        case tpBottom:
            return {A0, Height - C1, A1, Height - C0};
        case tpLeft:
            return {C0, A0, C1, A1};
        default:
            return {Width - C1, A0, Width - C0, A1};
    }
}

// Takes Depth off Rect at Side.
void Inset(TRect& Rect, TTabPosition Side, Integer Depth)
{
    switch (Side) {
        case tpTop:
            Rect.Top += Depth;
            break;
        case tpBottom:
            Rect.Bottom -= Depth;
            break;
        case tpLeft:
            Rect.Left += Depth;
            break;
        case tpRight:
            Rect.Right -= Depth;
            break;
    }
}

// Widens the tabs of every row (Placed: start along the edge and row, in tab order) so that it ends at End.
void StretchRows(std::vector<std::pair<Integer, Integer>>& Placed, std::vector<Integer>& Lengths, Integer End)
{
    const Integer count = static_cast<Integer>(Placed.size());
    for (Integer first = 0, last = 0; first < count; first = last + 1) {
        // Tabs of one row stand next to each other in Placed, so first and last enclose a row.
        last = first;
        while (last + 1 < count && Placed[last + 1].second == Placed[first].second) ++last;
        const Integer n = last - first + 1;
        const Integer extra = End - (Placed[last].first + Lengths[last]);
        // A row that already reaches End, such as a single tab longer than the room, keeps its
        // lengths.
        if (extra <= 0) continue;
        Integer x = Placed[first].first;
        for (Integer k = 0; k < n; ++k) {
            // Differences of running totals hand out every pixel despite the integer division: 10
            // extra over 3 tabs gives 3, 3 and 4.
            Lengths[first + k] += extra * (k + 1) / n - extra * k / n;
            // Each start moves along by what the tabs before it in the row have gained.
            Placed[first + k].first = x;
            x += Lengths[first + k];
        }
    }
}

}  // namespace

// The captions of the visible tabs, kept in the model.
class TCustomTabControl::TTabStrings : public TStrings {
public:
    explicit TTabStrings(TCustomTabControl& Control) : control_(Control) {}

    Integer Count() const override { return model().TabCount(); }
    void Insert(Integer Index, AnsiString S) override { InsertObject(Index, std::move(S), nullptr); }
    void InsertObject(Integer Index, AnsiString S, TObject* AObject) override
    {
        // Count itself is allowed here and appends.
        if (Index < 0 || Index > Count()) throw EListError(rtlconsts::SListIndexError, {Index});
        // Tab indexes skip pages that show no tab, so the index is translated to a page index.
        // Appending goes behind the last page, shown or not.
        const Integer page = Index == Count() ? model().PageCount() : model().PageOfTab(Index);
        model().InsertPage(page, S, AObject);
        control_.TabsChanged();
    }
    void Delete(Integer Index) override
    {
        model().DeletePage(Page(Index));
        control_.TabsChanged();
    }
    // Goes by pages and not by tabs, so pages without a visible tab are removed too. The layout is
    // redone once at the end.
    void Clear() override
    {
        while (model().PageCount() > 0) model().DeletePage(model().PageCount() - 1);
        control_.TabsChanged();
    }
    void Move(Integer CurIndex, Integer NewIndex) override
    {
        // Both indexes must name existing tabs; a NewIndex equal to Count raises EListError.
        model().MovePage(Page(CurIndex), Page(NewIndex));
        control_.TabsChanged();
    }

protected:
    AnsiString Get(Integer Index) const override { return model().Caption(Page(Index)); }
    TObject* GetObject(Integer Index) const override { return model().Data(Page(Index)); }
    void Put(Integer Index, AnsiString S) override
    {
        model().SetCaption(Page(Index), S);
        control_.TabsChanged();
    }
    void PutObject(Integer Index, TObject* AObject) override
    {
        // Swaps the page for a new one with the same caption at the same index, as the data is
        // handed over on insertion. Whether it was active is read before the deletion, which can
        // change the active page.
        const Integer page = Page(Index);
        const AnsiString caption = model().Caption(page);
        const bool active = model().ActivePageIndex() == page;
        model().DeletePage(page);
        model().InsertPage(page, caption, AObject);
        if (active) model().SetActivePageIndex(page);
    }

private:
    TTabModel& model() const { return control_.model_; }
    Integer Page(Integer Index) const
    {
        // Guards each access to an existing tab; unlike in InsertObject, Count is out of range
        // here.
        if (Index < 0 || Index >= Count()) throw EListError(rtlconsts::SListIndexError, {Index});
        return model().PageOfTab(Index);
    }
    TCustomTabControl& control_;
};

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner), tabs_(std::make_unique<TTabStrings>(*this))
{
    SetBounds(Left(), Top(), 289, 193);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clBtnFace);
    TControlStyle style = ControlStyle();
    // csAcceptsControls lets the control hold the controls shown on its page.
    style << csAcceptsControls << csDoubleClicks;
    SetControlStyle(style);
    // The model asks CanChange before a change and reports it afterwards, so the events of this
    // control hang on the model's.
    model_.OnChanging = TTabChangingEvent::Bind([this](TObject*, bool& Allow) { Allow = CanChange(); });
    model_.OnChange = TNotifyEvent::Bind([this](TObject*) {
        // The rows may swap sides with the new active tab, so the layout is renewed before
        // OnChange runs.
        if (scrollOpposite_) TabsChanged();
        Change();
    });
}

TCustomTabControl::~TCustomTabControl() = default;

TStrings* TCustomTabControl::Tabs() const
{
    return tabs_.get();
}

void TCustomTabControl::SetTabs(TStrings* Value)
{
    tabs_->Assign(Value);
}

void TCustomTabControl::SetTabIndex(Integer Value)
{
    // An index without a tab chooses no page (-1) and raises nothing.
    model_.SetActivePageIndex(Value >= 0 && Value < model_.TabCount() ? model_.PageOfTab(Value) : -1);
    // The active tab's row decides which rows change sides.
    if (scrollOpposite_) TabsChanged();
    Invalidate();
}

void TCustomTabControl::SetTabPosition(TTabPosition Value)
{
    if (tabPosition_ == Value) return;
    tabPosition_ = Value;
    TabsChanged();
}

void TCustomTabControl::SetMultiLine(bool Value)
{
    if (multiLine_ == Value) return;
    multiLine_ = Value;
    // ScrollOpposite needs several rows, so it goes off together with MultiLine; SetScrollOpposite
    // turns MultiLine on for the same reason. Both write the other's field directly, so the layout
    // is renewed only once.
    if (!Value) scrollOpposite_ = false;
    TabsChanged();
}

void TCustomTabControl::SetRaggedRight(bool Value)
{
    if (raggedRight_ == Value) return;
    raggedRight_ = Value;
    TabsChanged();
}

void TCustomTabControl::SetScrollOpposite(bool Value)
{
    if (scrollOpposite_ == Value) return;
    scrollOpposite_ = Value;
    if (Value) multiLine_ = true;
    TabsChanged();
}

void TCustomTabControl::SetTabHeight(SmallInt Value)
{
    // Negative values count as 0, which has the height measured from the font and images.
    tabHeight_ = std::max<SmallInt>(Value, 0);
    TabsChanged();
}

void TCustomTabControl::SetTabWidth(SmallInt Value)
{
    // 0 lets each tab take the length of its own caption.
    tabWidth_ = std::max<SmallInt>(Value, 0);
    TabsChanged();
}

void TCustomTabControl::SetImages(TCustomImageList* Value)
{
    if (images_ == Value) return;
    // The image list is not owned. The control asks to be told when it is freed, and withdraws
    // from the old list before taking the new one.
    if (images_) images_->RemoveFreeNotification(this);
    images_ = Value;
    if (images_) images_->FreeNotification(this);
    TabsChanged();
}

void TCustomTabControl::SetOwnerDraw(bool Value)
{
    ownerDraw_ = Value;
    Invalidate();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // Drops the pointer to a list that is going away; the tabs then shrink to fit their captions
    // alone.
    if (Operation == opRemove && AComponent == images_) {
        images_ = nullptr;
        TabsChanged();
    }
}

void TCustomTabControl::BoundsChanged(bool Moved, bool Sized)
{
    // Marked before the inherited call, which may already ask for the new layout. A mere move
    // changes nothing, as the tab rectangles are relative to the client area.
    if (Sized) layoutValid_ = false;
    TCustomControl::BoundsChanged(Moved, Sized);
}

void TCustomTabControl::TabsChanged()
{
    // The layout must be marked invalid before Realign, because the area for the child controls
    // comes from it through AdjustClientRect.
    layoutValid_ = false;
    // The tab under the mouse may be gone.
    if (hotTab_ >= model_.TabCount()) hotTab_ = -1;
    Realign();
    Invalidate();
}

bool TCustomTabControl::CanChange()
{
    // Without a handler every change is allowed.
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change()
{
    Invalidate();
    if (OnChange) OnChange(this);
}

Integer TCustomTabControl::GetImageIndex(Integer TabIndex)
{
    // Without a handler a tab shows the image of its own index; a handler can return -1 for no
    // image.
    Integer index = TabIndex;
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, index);
    return index;
}

// ---- layout ----

Integer TCustomTabControl::BandThickness() const
{
    Integer thickness = tabHeight_;
    // A text height of 13 gives 19, and an image 16 high raises that to 20. Images are not turned
    // with the captions, so on side tabs their width counts across the band.
    if (thickness == 0) {
        const_cast<TCustomTabControl*>(this)->Canvas()->Font()->Assign(Font());
        thickness = Canvas()->TextHeight("Wg") + 6;
        if (images_) thickness = std::max(thickness, (Vertical() ? images_->Width() : images_->Height()) + 4);
    }
    return thickness;
}

Integer TCustomTabControl::NaturalTabLength(Integer TabIndex) const
{
    if (tabWidth_ > 0) return tabWidth_;
    // A caption 40 wide gives 52, and an image 16 wide makes that 72. The hotkey mark is left out
    // of the measure.
    Integer length = Canvas()->TextWidth(StripHotkey(model_.Caption(model_.PageOfTab(TabIndex)))) + TextPadding;
    // Room for an image is kept on each tab, even if OnGetImageIndex gives it none.
    if (images_) length += (Vertical() ? images_->Height() : images_->Width()) + 4;
    return length;
}

// Places the tabs as for tpTop (x along the edge, y away from it), then turns them to their side: side tabs
// are as long as their turned captions. Row front_ lies next to the page and later rows further out; with
// ScrollOpposite the rows before the active tab's row continue on the opposite side.
void TCustomTabControl::Layout() const
{
    const Integer active = TabIndex();
    // The active tab influences the layout only with ScrollOpposite; otherwise a change of tab
    // keeps the stored rectangles.
    if (layoutValid_ && (!scrollOpposite_ || active == layoutActive_)) return;
    layoutValid_ = true;
    layoutActive_ = active;
    rects_.clear();
    sides_.clear();
    front_ = 0;
    rows_ = model_.TabCount() > 0 ? 1 : 0;
    const Integer count = model_.TabCount();
    if (count == 0) return;
    const Integer across = BandThickness();
    std::vector<Integer> lengths(count);
    for (Integer i = 0; i < count; ++i) lengths[i] = NaturalTabLength(i);
    // A margin stays free at both ends of the edge: a client 289 wide leaves 285.
    const Integer room = (Vertical() ? ClientHeight() : ClientWidth()) - 2 * TabMargin;
    Integer x = TabMargin, row = 0;
    std::vector<std::pair<Integer, Integer>> placed;  // along, row
    for (Integer i = 0; i < count; ++i) {
        // The test of x keeps a tab longer than the room on the row it starts, instead of leaving
        // an empty row before it.
        if (multiLine_ && x > TabMargin && x + lengths[i] > TabMargin + room) {
            ++row;
            x = TabMargin;
        }
        placed.emplace_back(x, row);
        x += lengths[i];
    }
    rows_ = row + 1;
    // A single row is not stretched, whatever RaggedRight says.
    if (multiLine_ && !raggedRight_ && rows_ > 1) StretchRows(placed, lengths, TabMargin + room);
    // Otherwise front_ stays 0 and all rows count as near.
    if (scrollOpposite_ && active >= 0 && active < count) front_ = placed[active].second;
    for (Integer i = 0; i < count; ++i) {
        const Integer r = placed[i].second;
        const bool near = r >= front_;
        // The level counts rows outward from the page, on either side. With 3 rows, front_ 1 and a
        // thickness of 20, row 1 has level 0 and begins 22 in from the edge, row 2 has level 1 and
        // begins at 2, and row 0 begins at 2 on the opposite side.
        const Integer level = near ? r - front_ : front_ - 1 - r;
        const Integer band = near ? rows_ - front_ : front_;
        const Integer outer = TabMargin + (band - 1 - level) * across;
        const TTabPosition side = near ? tabPosition_ : OppositeOf(tabPosition_);
        rects_.push_back(OnSide(side, placed[i].first, placed[i].first + lengths[i], outer, outer + across,
                                ClientWidth(), ClientHeight()));
        sides_.push_back(side);
    }
}

TRect TCustomTabControl::TabRect(Integer Index) const
{
    Layout();
    // An index without a tab gives an empty rectangle.
    if (Index < 0 || Index >= static_cast<Integer>(rects_.size())) return TRect();
    return rects_[Index];
}

TTabPosition TCustomTabControl::TabSide(Integer TabIndex) const
{
    Layout();
    if (TabIndex < 0 || TabIndex >= static_cast<Integer>(sides_.size())) return tabPosition_;
    return sides_[TabIndex];
}

Integer TCustomTabControl::IndexOfTabAt(Integer X, Integer Y) const
{
    // Tests the laid out rectangles; the margin by which the active tab is drawn larger does not
    // count as part of it.
    Layout();
    for (Integer i = 0; i < static_cast<Integer>(rects_.size()); ++i) {
        if (PtInRect(rects_[i], TPoint{X, Y})) return i;
    }
    return -1;
}

TRect TCustomTabControl::DisplayRect() const
{
    // Has to come first, since rows_, front_ and the rectangles below are its results.
    Layout();
    TRect r = ClientRect();
    if (!rects_.empty()) {
        const TRect& first = rects_.front();
        // The tabs share one thickness, so the first one tells it.
        const Integer across = Vertical() ? first.Width() : first.Height();
        // One row 20 thick at the top of a 289 x 193 client takes 22 off; with FrameInset the page
        // becomes (4, 26, 285, 189).
        Inset(r, tabPosition_, TabMargin + (rows_ - front_) * across);
        if (front_ > 0) Inset(r, OppositeOf(tabPosition_), TabMargin + front_ * across);
    }
    InflateRect(r, -FrameInset, -FrameInset);
    // A client too small for the tabs gives an empty page area and not one turned inside out.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// ---- painting ----

void TCustomTabControl::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
    TRect frame = DisplayRect();
    // Grows the page area back to its frame, undoing the inset in DisplayRect.
    InflateRect(frame, FrameInset, FrameInset);
    DrawEdge(canvas->Handle(), frame, EDGE_RAISED, BF_RECT);
    Layout();
    const Integer active = TabIndex();
    // The active tab is painted last because it overlaps its neighbours and the frame.
    for (Integer i = 0; i < static_cast<Integer>(rects_.size()); ++i) {
        if (i != active) PaintTab(i, false);
    }
    if (active >= 0) PaintTab(active, true);
}

void TCustomTabControl::PaintTab(Integer TabIndex, bool Active)
{
    TCanvas* canvas = Canvas();
    TRect r = rects_[TabIndex];
    Cardinal sides = BF_RECT;
    // The edge towards the page is left out, so the tab opens into it. The side comes from the
    // layout, as ScrollOpposite can put tabs on both sides.
    switch (sides_[TabIndex]) {
        case tpTop:
            sides &= ~BF_BOTTOM;
            break;
        case tpBottom:
            sides &= ~BF_TOP;
            break;
        case tpLeft:
            sides &= ~BF_RIGHT;
            break;
        case tpRight:
            sides &= ~BF_LEFT;
            break;
    }
    // The active tab stands out and covers the frame lines next to it.
    if (Active) InflateRect(r, TabMargin, TabMargin);
    const Integer page = model_.PageOfTab(TabIndex);
    const bool highlighted = model_.Highlighted(page);
    canvas->Brush()->SetColor(highlighted ? clHighlight : Color());
    canvas->FillRect(r);
    TRect inner = r;
    // BF_ADJUST leaves in inner what lies within the edge.
    DrawEdge(canvas->Handle(), inner, EDGE_RAISED, sides | BF_ADJUST);
    // An owner-drawn tab comes with its background and edge done; image, caption and focus
    // rectangle are left to the handler.
    if (ownerDraw_) return DrawTab(TabIndex, inner, Active);
    const TRect text = PaintTabImage(TabIndex, inner);
    canvas->Font()->Assign(Font());
    if (highlighted) canvas->Font()->SetColor(clHighlightText);
    // Grey for a disabled tab wins over both the highlight and the hot colour, and the hot colour
    // wins over the highlight's.
    if (!model_.TabEnabled(page)) {
        canvas->Font()->SetColor(clGrayText);
    } else if (hotTrack_ && TabIndex == hotTab_) {
        canvas->Font()->SetColor(clHotLight);
    }
    // The caption is written over the background already filled; the solid brush is restored
    // afterwards.
    canvas->Brush()->SetStyle(bsClear);
    PaintTabCaption(model_.Caption(page), text);
    canvas->Brush()->SetStyle(bsSolid);
    if (Active && Focused()) {
        TRect focus = inner;
        InflateRect(focus, -1, -1);
        canvas->DrawFocusRect(focus);
    }
}

// The tab's image at the caption's start (the bottom of a left tab, the top of a right one); returns the
// rest of the tab for the caption.
TRect TCustomTabControl::PaintTabImage(Integer TabIndex, const TRect& Inner)
{
    // OnGetImageIndex is not asked when there is no image list.
    const Integer image = images_ ? GetImageIndex(TabIndex) : -1;
    // Without a usable image the caption gets the whole tab.
    if (image < 0 || image >= images_->Count()) return Inner;
    const Integer w = images_->Width(), h = images_->Height();
    TRect text = Inner;
    // Goes by tabPosition_ and not by the tab's own side, so rows moved to the opposite side read
    // in the same direction as the others.
    switch (tabPosition_) {
        case tpLeft:
            images_->Draw(Canvas(), Inner.Left + (Inner.Width() - w) / 2, Inner.Bottom - 4 - h, image);
            text.Bottom -= h + 4;
            break;
        case tpRight:
            images_->Draw(Canvas(), Inner.Left + (Inner.Width() - w) / 2, Inner.Top + 4, image);
            text.Top += h + 4;
            break;
        default:
            images_->Draw(Canvas(), Inner.Left + 4, Inner.Top + (Inner.Height() - h) / 2, image);
            text.Left += w + 4;
            break;
    }
    return text;
}

// The caption centred in Rect; left tabs read it upward, right tabs downward.
void TCustomTabControl::PaintTabCaption(const AnsiString& Caption, TRect Rect)
{
    TCanvas* canvas = Canvas();
    if (!Vertical()) {
        // DrawText turns the hotkey mark into an underline itself.
        canvas->DrawText(Caption, Rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    // TextOut would print the hotkey mark, so turned captions are stripped first.
    const AnsiString shown = StripHotkey(Caption);
    const bool up = tabPosition_ == tpLeft;
    // Measured before the font is turned, so cx is the length of the text and cy its height.
    const TSize extent = canvas->TextExtent(shown);
    canvas->Font()->SetOrientation(up ? 900 : -900);
    // A text of 40 x 13 in a tab 20 wide and 70 high is set in by 3 across and 15 along.
    const Integer across = (Rect.Width() - extent.cy) / 2, along = (Rect.Height() - extent.cx) / 2;
    // The output point is the start of the text at its top: the lower left for text running up,
    // the upper right for text running down.
    if (up) canvas->TextOut(Rect.Left + across, Rect.Bottom - along, shown);
    else canvas->TextOut(Rect.Right - across, Rect.Top + along, shown);
    // The canvas font is shared with the measuring and the other drawing, which expect level text.
    canvas->Font()->SetOrientation(0);
}

void TCustomTabControl::DrawTab(Integer TabIndex, const TRect& Rect, bool Active)
{
    if (OnDrawTab) OnDrawTab(this, TabIndex, Rect, Active);
}

// ---- input ----

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const Integer tab = IndexOfTabAt(X, Y);
    if (tab < 0) return;
    // The focus moves first, so the control losing it handles its exit before the page changes.
    if (CanFocus() && !Focused()) SetFocus();
    model_.SelectTab(tab);
    Invalidate();
}

void TCustomTabControl::SetHotTab(Integer Value)
{
    // Called for each mouse move while tracking, so it repaints only when another tab is reached.
    if (hotTab_ == Value) return;
    hotTab_ = Value;
    Invalidate();
}

void TCustomTabControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (hotTrack_) SetHotTab(IndexOfTabAt(X, Y));
}

void TCustomTabControl::MouseLeave()
{
    TCustomControl::MouseLeave();
    SetHotTab(-1);
}

void TCustomTabControl::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    Integer step = 0;
    if (Key == VK_LEFT || Key == VK_UP) step = -1;
    if (Key == VK_RIGHT || Key == VK_DOWN) step = 1;
    if (step == 0 || model_.TabCount() == 0) return;
    // The ends do not wrap round. With no tab chosen (-1), either direction leads to the first
    // tab.
    const Integer next = std::clamp(TabIndex() + step, 0, model_.TabCount() - 1);
    if (next != TabIndex()) model_.SelectTab(next);
    Invalidate();
    // The key counts as used even at an end where the choice stays.
    Key = 0;
}

void TCustomTabControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            // Answers without the inherited handler and asks for the arrow keys alone.
            Message.Result = DLGC_WANTARROWS;
            return;
        case CM_DIALOGKEY: {
            // Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is on or inside the control.
            const TCustomForm* form = GetParentForm(this);
            if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && form &&
                ContainsControl(form->ActiveControl())) {
                // Forward without Shift, backward with it.
                model_.SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
                Invalidate();
                // Tells the sender that the key was used, and the early return keeps it from the
                // inherited handler.
                Message.Result = 1;
                return;
            }
            break;
        }
        case CM_DIALOGCHAR:
            // Accelerators count only with Alt held, and CanShowTab decides which tabs may be
            // chosen.
            if (GetKeyState(VK_MENU) < 0 && CanFocus() &&
                model_.SelectByAccelerator(static_cast<char32_t>(Message.WParam),
                                           [this](Integer Tab) { return CanShowTab(Tab); })) {
                Invalidate();
                Message.Result = 1;
                return;
            }
            break;
        case CM_FONTCHANGED:
            // Tab lengths and thickness come from the font.
            TabsChanged();
            break;
        case TCM_HIGHLIGHTITEM: {
            const auto tab = static_cast<Integer>(Message.WParam);
            // The result tells whether the tab exists; a nonzero LParam highlights it and 0 takes
            // the highlight away.
            Message.Result = tab >= 0 && tab < model_.TabCount();
            if (Message.Result) {
                model_.SetHighlighted(model_.PageOfTab(tab), Message.LParam != 0);
                Invalidate();
            }
            return;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focus rectangle on the active tab appears or goes.
            Invalidate();
            break;
        default:
            break;
    }
    TCustomControl::WndProc(Message);
}

void TCustomTabControl::AdjustClientRect(TRect& Rect)
{
    // Child controls are aligned within the page; the rectangle passed in is replaced, not
    // narrowed.
    Rect = DisplayRect();
}

namespace {

template <class C>
TPublished<C> PublishTabs()
{
    // The defaults repeat the initial state of the control; TabHeight and TabWidth of 0 mean
    // measured sizes.
    return TPublished<C>()
        .Property("HotTrack", &C::HotTrack, &C::SetHotTrack)
        .Default(false)
        .Property("Images", &C::Images, &C::SetImages)
        .Property("MultiLine", &C::MultiLine, &C::SetMultiLine)
        .Default(false)
        .Property("OwnerDraw", &C::OwnerDraw, &C::SetOwnerDraw)
        .Default(false)
        .Property("RaggedRight", &C::RaggedRight, &C::SetRaggedRight)
        .Default(false)
        .Property("ScrollOpposite", &C::ScrollOpposite, &C::SetScrollOpposite)
        .Default(false)
        .Property("TabHeight", &C::TabHeight, &C::SetTabHeight)
        .Default(0)
        .Property("TabPosition", &C::TabPosition, &C::SetTabPosition)
        .Default(tpTop)
        .Property("TabWidth", &C::TabWidth, &C::SetTabWidth)
        .Default(0)
        .Property("OnChange", &C::OnChange)
        .Property("OnChanging", &C::OnChanging)
        .Property("OnDrawTab", &C::OnDrawTab)
        .Property("OnGetImageIndex", &C::OnGetImageIndex);
}

const TPublished<TCustomTabControl> customTabControl = PublishTabs<TCustomTabControl>();
// Adds the tabs themselves to what the base class publishes. Tabs comes before TabIndex, because
// SetTabIndex turns an index with no tab behind it into -1.
const TPublished<TTabControl> tabControl = TPublished<TTabControl>()
                                               .Property("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs)
                                               .Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex)
                                               .Default(-1);

}  // namespace
