/*
 * Runs a scroll bar whose arrow buttons and thumb are child controls and whose track is painted by
 * the bar itself. The mouse, the keys and the arrow buttons change range_.Position, and
 * UpdateLayout then has ScrollBarLayout turn range and sizes into rectangles for the children. The
 * computed inner_, trackLength_ and thumbLength_ are kept for painting and dragging. User moves
 * are reported through OnScroll after the layout, whereas setting Position from code moves the
 * thumb without an event. The children are made in the constructor and deleted in the destructor,
 * and a non-null thumb_ means that both buttons exist too.
 */
#include "controls/framework/ZvSBar.h"

#include "controls/framework/ZvSpinButton.h"
#include "platform/ui/Caret.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// The platform's scroll-bar size.
constexpr Integer systemScrollBarSize = 16;

// Themed scroll-bar parts; a thumb's state (0 normal, 1 hot, 2 pressed, 3 disabled) adds to its code.
constexpr Integer themedThumb[2] = {22, 18};  // by kind: vertical, horizontal
constexpr Integer themedGrip[2] = {46, 42};
constexpr Integer themedTrack[2] = {34, 26};
constexpr Integer themedFrame = 50;

const TPublished<TZvScrollBar> published =
    TPublished<TZvScrollBar>()
        .Property("Kind", &TZvScrollBar::Kind, &TZvScrollBar::SetKind).Default(skHorizontal)
        .Property("Min", &TZvScrollBar::Min, &TZvScrollBar::SetMin).Default(0)
        .Property("Max", &TZvScrollBar::Max, &TZvScrollBar::SetMax).Default(100)
        .Property("Position", &TZvScrollBar::Position, &TZvScrollBar::SetPosition).Default(0)
        .Property("SmallChange", &TZvScrollBar::SmallChange, &TZvScrollBar::SetSmallChange).Default(1)
        .Property("LargeChange", &TZvScrollBar::LargeChange, &TZvScrollBar::SetLargeChange).Default(10)
        .Property("ButtonWidth", &TZvScrollBar::ButtonWidth, &TZvScrollBar::SetButtonWidth).Default(16)
        .Property("ThumbLength", &TZvScrollBar::ThumbLength, &TZvScrollBar::SetThumbLength).Default(16)
        .Property("ThumbMode", &TZvScrollBar::ThumbMode, &TZvScrollBar::SetThumbMode).Default(ZvThumb::tmFixed)
        .Property("BarWidth", &TZvScrollBar::BarWidth, &TZvScrollBar::SetBarWidth).Default(16)
        .Property("BackStyle", &TZvScrollBar::BackStyle, &TZvScrollBar::SetBackStyle).Default(bsDefault)
        .Property("Back", &TZvScrollBar::Back, &TZvScrollBar::SetBack)
        .Property("ThumbFlat", &TZvScrollBar::ThumbFlat, &TZvScrollBar::SetThumbFlat).Default(false)
        .Property("ThumbColor", &TZvScrollBar::ThumbColor, &TZvScrollBar::SetThumbColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("ThumbBevel", &TZvScrollBar::ThumbBevel, &TZvScrollBar::SetThumbBevel)
        .Property("ThumbCursor", &TZvScrollBar::ThumbCursor, &TZvScrollBar::SetThumbCursor)
        .Type(TypeInfoTCursor())
        .Default(crDefault)
        .Property("TrackLength", &TZvScrollBar::TrackLength)
        .Property("Bevel", &TZvScrollBar::Bevel, &TZvScrollBar::SetBevel)
        .Property("AllowMousePos", &TZvScrollBar::AllowMousePos).Default(true)
        .Property("HideFocus", &TZvScrollBar::HideFocus).Default(false)
        .Property("UseGlobalTimer", &TZvScrollBar::UseGlobalTimer).Default(false)
        .Property("OnScroll", &TZvScrollBar::OnScroll);

}  // namespace

// ---- thumb ----

TZvScrollBarThumb::TZvScrollBarThumb(TComponent* AOwner) : TZvCustomPanelFill(AOwner)
{
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls});
    SetTabStop(false);
    Bevel()->SetMode(bmStandard);
    Bevel()->SetStandardStyle(lsRaised);
    Fill()->SetStyle(sfBitmap);
}

void TZvScrollBarThumb::SetPressed(bool Value)
{
    if (pressed_ == Value) return;
    pressed_ = Value;
    Invalidate();
}

void TZvScrollBarThumb::Paint()
{
    auto* bar = dynamic_cast<TZvScrollBar*>(Parent());
    if (!bar || !IsThemed()) return TZvCustomPanelFill::Paint();
    // Disabled outranks pressed, and pressed outranks hot. A pressed horizontal thumb, for
    // example, draws part 18 + 2 = 20.
    const Integer state = !Enabled() ? 3 : pressed_ ? 2 : Hot() ? 1 : 0;
    const TZvThemeMode mode = GetActiveThemeMode();
    TZvThemeServices* themes = GetZvThemeServices();
    themes->DrawScrollBar(mode, Canvas(), nullptr, ClientRect(), themedThumb[bar->Kind()] + state);
    themes->DrawScrollBar(mode, Canvas(), nullptr, ScrollThumbGripRect(ClientRect()), themedGrip[bar->Kind()]);
}

// ---- bar ----

TZvScrollBar::TZvScrollBar(TComponent* AOwner)
    : TZvCustomBevelPanel(AOwner),
      back_(std::make_unique<TZvFillObject>(nullptr)),
      thumbBevel_(std::make_unique<TZvBevel>(nullptr)),
      pattern_(std::make_unique<TBitmap>())
{
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls, csParentBackground} + TControlStyle{csOpaque});
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(false);
    Bevel()->SetMode(bmStandard);
    Bevel()->SetStandardStyle(lsSingleLowered);
    // The fill and the bevel get their first style before OnChange is set, so these calls do not
    // reach the half-built bar.
    back_->SetStyle(sfBrushBitmap);
    back_->OnChange = TNotifyEvent(this, &TZvScrollBar::SubObjectChanged);
    thumbBevel_->SetStyleOuter(ZvGraphics::bvRaised);
    thumbBevel_->OnChange = TNotifyEvent(this, &TZvScrollBar::ThumbBevelChanged);
    MakePattern();
    for (Integer i = 0; i < 2; ++i) {
        buttons_[i] = new TZvSpinButton(this);
        buttons_[i]->SetScrollBarButton(true);
        buttons_[i]->SetThemeMode(ThemeMode());
        buttons_[i]->SetParent(this);
        buttons_[i]->OnMouseUp = TMouseEvent(this, &TZvScrollBar::ButtonMouseUp);
    }
    // Each button gets its handler for both orientations, so SetKind needs to change just the
    // directions shown and not the events.
    buttons_[0]->OnPart[spUp] = buttons_[0]->OnPart[spLeft] = TNotifyEvent(this, &TZvScrollBar::LineUp);
    buttons_[1]->OnPart[spDown] = buttons_[1]->OnPart[spRight] = TNotifyEvent(this, &TZvScrollBar::LineDown);
    thumb_ = new TZvScrollBarThumb(this);
    thumb_->SetParent(this);
    thumb_->OnMouseDown = TMouseEvent(this, &TZvScrollBar::ThumbMouseDown);
    thumb_->OnMouseMove = TMouseMoveEvent(this, &TZvScrollBar::ThumbMouseMove);
    thumb_->OnMouseUp = TMouseEvent(this, &TZvScrollBar::ThumbMouseUp);
    // The caret is built on the thumb, so it has to be made after it and, in the destructor,
    // released before it.
    caret_ = std::make_unique<TZvCaret>(thumb_);
    caret_->SetStyle(csBitmap);
    caret_->SetCaretBmpMode(cbTile);
    caret_->SetBitmap(pattern_.get());
    SetHeight(16);
    UpdateLayout();
}

TZvScrollBar::~TZvScrollBar()
{
    // The timer goes first, as a tick would call PageTick, which uses the thumb. The OnChange
    // handlers are cleared next so that the fill and the bevel cannot call back into a bar that is
    // being taken apart.
    StopPaging();
    pageTimer_.reset();
    back_->OnChange = nullptr;
    thumbBevel_->OnChange = nullptr;
    caret_.reset();
    delete thumb_;
    // Null makes UpdateLayout, ThemeChanged and the enabled-change message skip the children while
    // the buttons are being deleted.
    thumb_ = nullptr;
    for (TZvSpinButton*& button : buttons_) {
        delete button;
        button = nullptr;
    }
}

// Draws a checkerboard: pixels whose x and y are both even or both odd turn white, the others take
// the bar's colour. PaintTrack calls it again before each use, so the pattern follows a changed
// Color.
void TZvScrollBar::MakePattern()
{
    pattern_->SetSize(8, 8);
    const TColor face = ColorToRGB(Color());
    TCanvas* canvas = pattern_->Canvas();
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x) canvas->SetPixels(x, y, (x % 2) == (y % 2) ? TColor(0xFFFFFF) : face);
}

void TZvScrollBar::Changed()
{
    UpdateLayout();
    Invalidate();
}

void TZvScrollBar::SetMin(Integer Value)
{
    if (range_.Min == Value) return;
    range_.SetMin(Value);
    Changed();
}

void TZvScrollBar::SetMax(Integer Value)
{
    if (range_.Max == Value) return;
    range_.SetMax(Value);
    Changed();
}

void TZvScrollBar::SetPosition(Integer Value)
{
    // Compares the value before it is clamped: asking for 150 in a range of 0 to 100 passes this
    // test, even with Position already at 100, and just lays out again.
    if (range_.Position == Value) return;
    range_.SetPosition(Value);
    UpdateLayout();
}

void TZvScrollBar::SetButtonWidth(Integer Value)
{
    if (buttonWidth_ == Value) return;
    buttonWidth_ = Value;
    Changed();
}

void TZvScrollBar::SetThumbLength(Integer Value)
{
    // In the automatic mode UpdateLayout overwrites thumbLength_ with the computed length, so a
    // value set here would be lost.
    if (thumbLength_ == Value || thumbMode_ != ZvThumb::tmFixed) return;
    thumbLength_ = Value;
    UpdateLayout();
}

void TZvScrollBar::SetThumbMode(TZvThumbMode Value)
{
    if (thumbMode_ == Value) return;
    thumbMode_ = Value;
    UpdateLayout();
}

void TZvScrollBar::SetBarWidth(Integer Value)
{
    if (barWidth_ == Value) return;
    barWidth_ = Value;
    // A stored width of 0 stays 0 in barWidth_, while the control itself becomes 16 pixels thick.
    const Integer size = Value > 0 ? Value : systemScrollBarSize;
    if (kind_ == skHorizontal) {
        SetHeight(size);
    } else {
        SetWidth(size);
    }
    UpdateLayout();
}

void TZvScrollBar::SetKind(TZvScrollBarKind Value)
{
    if (kind_ == Value) return;
    kind_ = Value;
    // Turning the bar in the designer swaps its sides, so 200 by 16 becomes 16 by 200. During
    // loading and at run time the bounds are left alone.
    if (Designing() && !Loading()) SetBounds(Left(), Top(), Height(), Width());
    UpdateLayout();
    if (Designing()) Invalidate();
}

void TZvScrollBar::SetBackStyle(TZvBackStyle Value)
{
    if (backStyle_ == Value) return;
    backStyle_ = Value;
    Invalidate();
}

void TZvScrollBar::SetThumbColor(TColor Value)
{
    thumbColor_ = Value;
    UpdateLayout();
}

void TZvScrollBar::ThumbBevelChanged(TObject*)
{
    UpdateLayout();
}

void TZvScrollBar::SetThumbCursor(TCursor Value)
{
    thumbCursor_ = Value;
    UpdateLayout();
}

void TZvScrollBar::Loaded()
{
    TZvCustomBevelPanel::Loaded();
    UpdateLayout();
}

// Brings the children in line with the bar's settings and range. It does nothing during an update
// or before the thumb exists, and laying_ stops calls that come back in while the children are
// being changed.
void TZvScrollBar::UpdateLayout()
{
    if (IsUpdating() || laying_ || !thumb_) return;
    laying_ = true;
    // The caret sits on the thumb, so it is hidden before the thumb moves; UpdateCaret shows it
    // again at the new size.
    if (Focused()) caret_->Hide();
    thumb_->SetFlat(thumbFlat_);
    thumb_->SetColor(thumbColor_);
    thumb_->SetCursor(thumbCursor_);
    thumb_->Bevel()->Assign(thumbBevel_.get());
    GetFaceBevel()->GetClientRect(ClientRect(), inner_);
    TZvScrollBarMetrics metrics;
    metrics.Kind = kind_;
    metrics.Inner = inner_;
    metrics.ButtonWidth = buttonWidth_;
    metrics.ThumbLength = thumbLength_;
    metrics.ThumbMode = thumbMode_;
    metrics.Themed = IsThemed();
    const TZvScrollBarGeometry g = ScrollBarLayout(metrics, range_);
    // MouseMove converts pixels to positions with these two lengths, so they must be the ones the
    // thumb was really placed with, not the ones asked for.
    trackLength_ = g.TrackLength;
    thumbLength_ = g.ThumbLength;
    const bool vertical = kind_ == skVertical;
    buttons_[0]->SetDirections(vertical ? sdUp : sdLeft);
    buttons_[1]->SetDirections(vertical ? sdDown : sdRight);
    buttons_[0]->SetBoundsRect(g.First);
    buttons_[1]->SetBoundsRect(g.Second);
    thumb_->SetBoundsRect(g.Thumb);
    UpdateCaret();
    laying_ = false;
}

void TZvScrollBar::UpdateCaret()
{
    // A 16 by 16 thumb gets a 13 by 13 caret at 1,1, which stays inside its edges. The lower bound
    // of 0 matters because a negative size would wrap to a huge number when cast to Word.
    caret_->SetWidth(static_cast<Word>(std::max(0, thumb_->Width() - 3)));
    caret_->SetHeight(static_cast<Word>(std::max(0, thumb_->Height() - 3)));
    if (!Focused() || IsThemed() || HideFocus) return;
    caret_->CreateShape();
    SetCaretPos(1, 1);
    caret_->Show();
}

// ---- scrolling ----

void TZvScrollBar::DoScroll(TScrollCode Code)
{
    if (!OnScroll) return;
    Integer position = range_.Position;
    OnScroll(this, scEndScroll, position);
    // Position is read again because the handler may have moved the bar during the first call.
    // Both calls get a local copy, so a value written to that argument does not change range_.
    position = range_.Position;
    OnScroll(this, Code, position);
}

// With Min equal to Max both tests hold, so scTop and scBottom are both reported, each with its
// scEndScroll before it.
void TZvScrollBar::ReportEnds()
{
    if (range_.Position <= range_.Min) DoScroll(scTop);
    if (range_.Position >= range_.Max) DoScroll(scBottom);
}

void TZvScrollBar::TakeFocus()
{
    if (canFocus_ && !Focused() && CanFocus()) SetFocus();
}

void TZvScrollBar::LineUp(TObject*)
{
    TakeFocus();
    // At the end of the range the click still takes the focus but raises no scLineUp. PageStep
    // differs: it reports even when Position could not move.
    if (range_.Position == range_.Min) return;
    MoveBy(-Int64{smallChange_});
    DoScroll(scLineUp);
}

void TZvScrollBar::LineDown(TObject*)
{
    TakeFocus();
    if (range_.Position == range_.Max) return;
    MoveBy(smallChange_);
    DoScroll(scLineDown);
}

void TZvScrollBar::MoveBy(Int64 Delta)
{
    const Integer before = range_.Position;
    // The sum is formed in 64 bits and then clamped, so a large step cannot overflow: from 95 in a
    // range of 0 to 100, a step of 10 ends at 100.
    range_.SetPosition(before + Delta);
    if (range_.Position != before) UpdateLayout();
}

void TZvScrollBar::PageStep(Integer Direction)
{
    MoveBy(Direction * Int64{largeChange_});
    DoScroll(Direction < 0 ? scPageUp : scPageDown);
}

// Pages towards the mouse and stops the repeat once the thumb lies under it. With the thumb at 40
// to 56 and the mouse at 60, one page down might put the thumb at 50 to 66; 60 is then inside and
// paging ends.
void TZvScrollBar::TrackPress()
{
    const Integer at = Along(lastMouse_);
    const TRect t = thumb_->BoundsRect();
    const Integer start = kind_ == skVertical ? t.Top : t.Left;
    const Integer end = kind_ == skVertical ? t.Bottom : t.Right;
    if (at < start) {
        PageStep(-1);
    } else if (at >= end) {
        PageStep(1);
    }
    // The bounds are fetched a second time because PageStep may have moved the thumb through
    // UpdateLayout.
    const TRect now = thumb_->BoundsRect();
    const Integer nowStart = kind_ == skVertical ? now.Top : now.Left;
    const Integer nowEnd = kind_ == skVertical ? now.Bottom : now.Right;
    if (at >= nowStart && at < nowEnd) StopPaging();
}

void TZvScrollBar::PageTick(TObject*)
{
    // A bar that lost the mouse while it was held stops paging.
    if (!MouseCapture()) return StopPaging();
    TrackPress();
}

void TZvScrollBar::StopPaging()
{
    if (pageTimer_) pageTimer_->SetEnabled(false);
}

void TZvScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomBevelPanel::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    TakeFocus();
    lastMouse_ = TPoint{X, Y};
    // The timer is made at the first press and reused later, so a change to UseGlobalTimer after
    // that has no effect on it.
    if (!pageTimer_) {
        pageTimer_ = std::make_unique<TZvTimer>(100, UseGlobalTimer, true, TNotifyEvent(this, &TZvScrollBar::PageTick));
    } else {
        pageTimer_->SetEnabled(true);
    }
    // Has to follow the start of the timer, since it may stop the paging again at once. It also
    // reads lastMouse_, which is set above.
    TrackPress();
    ReportEnds();
}

void TZvScrollBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomBevelPanel::MouseMove(Shift, X, Y);
    // Kept up to date even without a drag, because the timer's page steps aim at the latest mouse
    // place.
    lastMouse_ = TPoint{X, Y};
    if (!dragging_ || !Shift.Contains(ssLeft)) return;
    // Measured from the press point, so slow drags on long ranges add up.
    const Integer distance = Along(lastMouse_) - Along(dragPoint_);
    const Integer before = range_.Position;
    range_.SetPosition(Int64{dragStartPosition_} + ScrollDragDelta(range_, trackLength_, thumbLength_, distance));
    if (range_.Position == before) return;
    UpdateLayout();
    Integer position = range_.Position;
    // A drag step raises scTrack alone, without the scEndScroll that DoScroll would send before
    // it.
    if (OnScroll) OnScroll(this, scTrack, position);
    ReportEnds();
}

void TZvScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomBevelPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    StopPaging();
    ReportEnds();
}

void TZvScrollBar::MouseExit()
{
    for (TZvSpinButton* button : buttons_) {
        if (button) button->ResetHot();
    }
    TZvCustomBevelPanel::MouseExit();
}

void TZvScrollBar::ThumbMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y)
{
    if (Button != mbLeft || !AllowMousePos) return;
    dragStartPosition_ = range_.Position;
    // Stored in the bar's coordinates: a press at X 5 on a thumb whose Left is 40 gives 45. The
    // thumb moves during the drag, so its own coordinates would shift under a mouse that stands
    // still.
    dragPoint_ = TPoint{X + thumb_->Left(), Y + thumb_->Top()};
    dragging_ = true;
    TakeFocus();
    thumb_->SetPressed(true);
}

void TZvScrollBar::ThumbMouseMove(TObject*, TShiftState Shift, Integer X, Integer Y)
{
    MouseMove(Shift, X + thumb_->Left(), Y + thumb_->Top());
}

void TZvScrollBar::ThumbMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer)
{
    if (Button != mbLeft || !dragging_) return;
    dragging_ = false;
    thumb_->SetPressed(false);
    // Closes the drag with scPosition, even if the thumb was released where it was pressed.
    DoScroll(scPosition);
    ReportEnds();
}

void TZvScrollBar::ButtonMouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer)
{
    if (Button == mbLeft) ReportEnds();
}

void TZvScrollBar::KeyDown(Word& Key, TShiftState Shift)
{
    // The base class goes first and gets Key by reference, so the switch below acts on whatever
    // value it leaves there.
    TZvCustomBevelPanel::KeyDown(Key, Shift);
    Integer position = 0;
    switch (Key) {
        case VK_PRIOR:
        case VK_NEXT: {
            const bool up = Key == VK_PRIOR;
            // Unlike a page step on the track, a page key raises one event, with no scEndScroll
            // before it.
            MoveBy(up ? -Int64{largeChange_} : largeChange_);
            position = range_.Position;
            if (OnScroll) OnScroll(this, up ? scPageUp : scPageDown, position);
            break;
        }
        case VK_LEFT:
        case VK_UP:
            LineUp();
            break;
        case VK_RIGHT:
        case VK_DOWN:
            LineDown();
            break;
        default:
            return;
    }
    ReportEnds();
}

// ---- messages and painting ----

void TZvScrollBar::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            TZvCustomBevelPanel::WndProc(Message);
            // Added after the base class has set its result. Without the arrow flag a dialog would
            // use the arrow keys to move the focus between controls, and KeyDown would not get
            // them.
            Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        case WM_SETFOCUS:
            // With canFocus_ false the message stops here, so neither the base class nor the caret
            // reacts to it.
            if (Loading() || !canFocus_) return;
            TZvCustomBevelPanel::WndProc(Message);
            return UpdateLayout();
        case WM_KILLFOCUS:
            if (caret_) caret_->Hide();
            return TZvCustomBevelPanel::WndProc(Message);
        case WM_SIZE:
            TZvCustomBevelPanel::WndProc(Message);
            return UpdateLayout();
        case CM_ENABLEDCHANGED:
            TZvCustomBevelPanel::WndProc(Message);
            if (!thumb_) return;
            // A disabled bar hides its thumb and stops paging, which leaves the track and two
            // disabled buttons.
            thumb_->SetVisible(Enabled());
            for (TZvSpinButton* button : buttons_) button->SetEnabled(Enabled());
            if (!Enabled()) StopPaging();
            return;
        default:
            TZvCustomBevelPanel::WndProc(Message);
    }
}

void TZvScrollBar::ThemeChanged()
{
    if (!thumb_) return TZvCustomBevelPanel::ThemeChanged();
    for (TZvSpinButton* button : buttons_) {
        button->SetThemeMode(ThemeMode());
        button->Invalidate();
    }
    thumb_->SetThemeMode(ThemeMode());
    thumb_->Invalidate();
    TZvCustomBevelPanel::ThemeChanged();
}

void TZvScrollBar::Paint()
{
    if (IsUpdating()) return;
    PaintBackground();
    if (IsThemed() && GetFaceBevel()->Mode() == bmWindows) {
        GetZvThemeServices()->DrawScrollBar(GetActiveThemeMode(), Canvas(), nullptr, ClientRect(), themedFrame);
    } else {
        TRect inner;
        GetFaceBevel()->PaintBevel(Canvas(), ClientRect(), inner, Transparent());
    }
    if (!Transparent()) PaintTrack();
    // Picks up settings that are stored without a layout of their own, such as ThumbFlat.
    UpdateLayout();
}

void TZvScrollBar::PaintTrack()
{
    TZvFillObject* fill = GetFaceFill();
    if (!fill) fill = back_.get();
    // The user's fill is tested first and so wins over the theme. The face's fill, where there is
    // one, takes the place of back_.
    if (backStyle_ == bsUser) {
        fill->FillCanvas(Canvas(), inner_, Color());
        return;
    }
    if (IsThemed()) {
        GetZvThemeServices()->DrawScrollBar(GetActiveThemeMode(), Canvas(), nullptr, inner_, themedTrack[kind_]);
        return;
    }
    MakePattern();
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetBitmap(pattern_.get());
    canvas->FillRect(inner_);
    // The canvas must not go on using pattern_, and later painting expects a plain brush.
    canvas->Brush()->SetBitmap(nullptr);
    canvas->Brush()->SetStyle(bsSolid);
}
