// The tab strip of the page control: metrics, layout, painting, buttons and input.

#include "controls/foundation/ZvButtonFace.h"
#include "controls/foundation/ZvColors.h"
#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvFrames.h"
#include "controls/foundation/ZvTextDraw.h"
#include "controls/framework/ZvPageControl.h"
#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/Accelerators.h"
#include "platform/ui/stdctrls/Menus.h"

#include <algorithm>

namespace {

// Side of every strip button in pixels; ButtonRect also moves the scroll arrows by this amount to
// make room for the close button.
constexpr Integer ButtonSize = 16;
// Milliseconds between scroll steps while an arrow is held. MouseDown starts the timer at 300
// (this plus 200), and the first RepeatTick shortens it to 100.
constexpr Cardinal RepeatInterval = 100;

bool Vertical(TTabPosition Position)
{
    return Position == tpLeft || Position == tpRight;
}

// These two styles are refused on side strips by SetTabPosition and SetTabStyle. The callers
// combine this test with IsThemed where the theme replaces the button look.
bool ButtonStyle(TZvTabStyle Style)
{
    return Style == tsButtons || Style == tsFlatButtons;
}

// Space kept on both sides of an image: a 16 pixel wide one takes 26 pixels of a horizontal tab,
// in TabLength and DrawTabImage alike.
constexpr Integer ImageMargin = 5;

// A tab's rectangle seen from its strip: U runs along the strip, V across it from the page side (0) out.
struct TTabFrame {
    TRect Rect;
    TTabPosition Position;

    Integer Length() const { return Vertical(Position) ? Rect.Height() : Rect.Width(); }
    Integer Thickness() const { return Vertical(Position) ? Rect.Width() : Rect.Height(); }
    // Right and Bottom lie just outside the rectangle, hence the -1 where V runs backwards. For a
    // top tab {10, 0, 60, 20}, At(0, 0) is (10, 19), the pixel row next to the page, and At(0, 19)
    // is (10, 0).
    TPoint At(Integer U, Integer V) const
    {
        switch (Position) {
            case tpBottom:
                return TPoint{Rect.Left + U, Rect.Top + V};
            case tpLeft:
                return TPoint{Rect.Right - 1 - V, Rect.Top + U};
            case tpRight:
                return TPoint{Rect.Left + V, Rect.Top + U};
            default:
                return TPoint{Rect.Left + U, Rect.Bottom - 1 - V};
        }
    }
    // The pixels from (U0, V0) to (U1, V1), both corners included.
    TRect Span(Integer U0, Integer V0, Integer U1, Integer V1) const
    {
        // V runs upwards on a top strip and leftwards on a left one, so the mapped corners can
        // arrive swapped; min and max sort them, and +1 makes the far corner part of the
        // rectangle. On the top tab {10, 0, 60, 20}, Span(0, 0, 0, 17) gives {10, 2, 11, 20}.
        const TPoint a = At(U0, V0), b = At(U1, V1);
        return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1};
    }
    void Line(TCanvas* Canvas, Integer U0, Integer V0, Integer U1, Integer V1, TColor Color) const
    {
        // Lines are filled rectangles, and the brush keeps this colour afterwards, so whoever
        // fills next must set its own.
        Canvas->Brush()->SetColor(Color);
        Canvas->FillRect(Span(U0, V0, U1, V1));
    }
    // The rectangle without Amount on the page side.
    TRect AwayFromPage(Integer Amount) const
    {
        TRect r = Rect;
        switch (Position) {
            case tpBottom:
                r.Top += Amount;
                break;
            case tpLeft:
                r.Right -= Amount;
                break;
            case tpRight:
                r.Left += Amount;
                break;
            default:
                r.Bottom -= Amount;
                break;
        }
        return r;
    }
    // The edges of a frame open towards the page, as DrawColorEdge sides.
    Integer OpenSides() const
    {
        // The table is indexed by the enum value, so its order must follow TTabPosition. A top tab
        // has the page below it and therefore loses ceBottom.
        static const Integer pageSide[] = {ceBottom, ceTop, ceRight, ceLeft};  // by tpTop .. tpRight
        return ceAll & ~pageSide[Position];
    }
};

// The classic tab: corners cut by 2, light edges, the far edge dark with a shadow line inside.
void DrawTabOutline(TCanvas* Canvas, const TTabFrame& Tab)
{
    const Integer len = Tab.Length(), th = Tab.Thickness();
    // With length 50 and thickness 20 the light edge covers V 0 to 17, the single pixel (1, 18)
    // cuts the corner, the far line runs from U 2 to 47 at V 19, and the dark side mirrors this at
    // U 48 and 49.
    Tab.Line(Canvas, 0, 0, 0, th - 3, clBtnHighlight);
    Tab.Line(Canvas, 1, th - 2, 1, th - 2, clBtnHighlight);
    Tab.Line(Canvas, 2, th - 1, len - 3, th - 1, clBtnHighlight);
    Tab.Line(Canvas, len - 2, th - 2, len - 2, th - 2, cl3DDkShadow);
    Tab.Line(Canvas, len - 1, 0, len - 1, th - 3, cl3DDkShadow);
    Tab.Line(Canvas, len - 2, 0, len - 2, th - 3, clBtnShadow);
}

// The flat tab: the active one framed in light edges and a dark far edge, the others separated by a line.
void DrawNetTab(TCanvas* Canvas, const TTabFrame& Tab, bool Active, bool Last)
{
    const Integer len = Tab.Length(), th = Tab.Thickness();
    if (!Active) {
        // The separator leaves two pixels free at both ends: with thickness 20 it covers V 2 to
        // 17.
        if (!Last) Tab.Line(Canvas, len - 1, 2, len - 1, th - 3, clBtnFace);
        return;
    }
    // The system colour must be resolved to RGB first, because the adjustment works on the
    // separate channels.
    const TColor light = AdjustColorRGB(ColorToRGB(clBtnHighlight), 20, 20, 20);
    Tab.Line(Canvas, 0, 0, 0, th - 1, light);
    Tab.Line(Canvas, 0, th - 1, len - 1, th - 1, light);
    // Drawn last so that the corner it shares with the far line ends up dark.
    Tab.Line(Canvas, len - 1, 0, len - 1, th - 1, cl3DDkShadow);
}

// Buttons: shortened on the page side, raised or (active) pressed; flat buttons: a pressed frame for the
// active one only and an etched line after every one but the last. Returns the content rectangle.
TRect DrawTabButton(TCanvas* Canvas, const TTabFrame& Tab, TZvTabStyle Style, bool Active, bool Last)
{
    TRect r = Tab.AwayFromPage(4);
    if (Style == tsButtons) {
        DrawButtonFrame(Canvas, false, r, clBtnFace, 0, Active ? 3 : 0, ubsWin40);
        return r;
    }
    if (!Last) {
        // An etched edge is two pixels wide, so it gets the last two pixels along the strip. It is
        // taken from the full tab, not from the shortened rectangle.
        TRect line = Tab.Span(Tab.Length() - 2, 0, Tab.Length() - 1, Tab.Thickness() - 1);
        DrawEdge(Canvas, line, EDGE_ETCHED, Vertical(Tab.Position) ? BF_TOP : BF_LEFT);
    }
    // The inset keeps the pressed frame clear of the etched line; TabLength adds 8 to flat buttons
    // for these 4 pixels on either side.
    InflateRect(r, -4, -4);
    if (Active) DrawEdge(Canvas, r, BDR_SUNKENOUTER, BF_RECT);
    return r;
}

}  // namespace

TZvCustomTabControl::TZvCustomTabControl(TComponent* AOwner) : TZvCustomSheetControl(AOwner)
{
    SetDoubleBuffered(true);
    SetControlStyle(ControlStyle() - TControlStyle{csParentBackground} + TControlStyle{csOpaque, csAcceptsControls});
    AutoFocus = false;
    // The wheel, the focus rectangle, taking the focus on a click and FocusChanged all depend on
    // the tab stop.
    SetTabStop(true);
}

TZvCustomTabControl::~TZvCustomTabControl() = default;

// Button styles exist only for top and bottom strips. The check comes before the assignment, so a
// refused value leaves the control unchanged.
void TZvCustomTabControl::SetTabPosition(TTabPosition Value)
{
    if (tabPosition_ == Value) return;
    if (Vertical(Value) && ButtonStyle(tabStyle_)) throw EInvalidOperation(SZvTabPositionStyle);
    tabPosition_ = Value;
    Realign();
    SubObjectChanged(nullptr);
}

// The counterpart of the check in SetTabPosition. To go from a left strip with tabs to a top strip
// with buttons, the position has to be set first, or this throws.
void TZvCustomTabControl::SetTabStyle(TZvTabStyle Value)
{
    if (tabStyle_ == Value) return;
    if (ButtonStyle(Value) && Vertical(tabPosition_)) throw EInvalidOperation(SZvTabPositionStyle);
    tabStyle_ = Value;
    Realign();
    SubObjectChanged(nullptr);
}

void TZvCustomTabControl::SetOptions(TZvTabOptions Value)
{
    options_ = Value;
    SubObjectChanged(nullptr);
}

// Row filling matters only with several rows, so a one-row strip just stores the value without a
// new layout.
void TZvCustomTabControl::SetRaggedRight(bool Value)
{
    if (multiLine_) return SetLayoutValue(raggedRight_, Value);
    raggedRight_ = Value;
}

void TZvCustomTabControl::SetTabAlignment(TZvAlignment Value)
{
    if (tabAlignment_ == Value) return;
    tabAlignment_ = Value;
    Invalidate();
}

void TZvCustomTabControl::SetTabBkColor(TColor Value)
{
    tabBkColor_ = Value;
    SubObjectChanged(nullptr);
}

void TZvCustomTabControl::SubObjectChanged(TObject* Sender)
{
    // firstShown_ is the scroll position of a one-row strip. Placement hands it to PlaceTabs for
    // multi-line button styles too, so a leftover value would start the rows at the wrong tab.
    if (multiLine_) firstShown_ = 0;
    TZvCustomSheetControl::SubObjectChanged(Sender);
}

// ---- metrics ----

void TZvCustomTabControl::UseTabFont()
{
    // Measuring and drawing both go through here, so that the widths fit the text drawn. The font
    // is copied anew on each call, which also drops a hot colour left by DrawTab. A font that is
    // not TrueType is replaced because GDI cannot turn raster fonts for the side strips.
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    if (!IsTrueTypeFont(canvas)) canvas->Font()->SetName("Arial");
}

// A set tabHeight_ wins; 0 means automatic. Without an image list ImageHeight is -1 and the text
// decides. Text of 13 with images of 16 gives 24, or 36 for unthemed button styles.
Integer TZvCustomTabControl::TabThickness()
{
    if (tabHeight_ != 0) return tabHeight_;
    UseTabFont();
    const Integer text = std::max(Canvas()->TextHeight("Wq"), ImageHeight());
    return text + (!IsThemed() && ButtonStyle(tabStyle_) ? 20 : 8);
}

// A set tabWidth_ is returned as it stands, without regard to minTabWidth_, which limits only the
// measured length.
Integer TZvCustomTabControl::TabLength(Integer Index)
{
    if (tabWidth_ != 0) return tabWidth_;
    UseTabFont();
    AnsiString caption = GetTabCaption(Index);
    // DT_NOPREFIX below would measure the ampersand as a character. It is removed only when
    // drawing will turn it into an underline; otherwise it is drawn and has to count.
    if (options_.Contains(toShowAccelChar)) caption = StripHotkey(caption);
    // Side strips measure the caption turned as it is drawn: its height then runs along the strip.
    const bool vertical = Vertical(tabPosition_);
    TZvFxCaption measure(nullptr);
    if (vertical) measure.SetAngle(90);
    TRect extent{0, 0, 0, 0};
    CalcEffectText(Canvas(), UTF8Decode(caption), &measure, DT_SINGLELINE | DT_NOPREFIX, -1, false, false, nullptr,
                   extent);
    Integer length = vertical ? extent.Height() + 1 : extent.Width();
    // A caption of 40 gives 48 without an image list and 40 + 16 + 10 + 8 = 74 with 16 pixel
    // images.
    length += ImageWidth() < 0 ? 8 : ImageWidth() + 2 * ImageMargin + 8;
    if (!IsThemed() && tabStyle_ == tsButtons) length += 4;
    if (!IsThemed() && tabStyle_ == tsFlatButtons) length += 8;
    return std::max<Integer>(length, minTabWidth_);
}

// -1 stands for no image list, and the callers test for a negative value.
Integer TZvCustomTabControl::ImageWidth() const
{
    return ImageList() ? GetImageListWidth(ImageList(), ListIndex()) : -1;
}

Integer TZvCustomTabControl::ImageHeight() const
{
    return ImageList() ? GetImageListHeight(ImageList(), ListIndex()) : -1;
}

Integer TZvCustomTabControl::TabSpacing() const
{
    return !IsThemed() && tabStyle_ == tsButtons ? 3 : 0;
}

// Hidden tabs get an entry too, flagged as not visible, so that an entry's position equals its tab
// index. Every call measures all the captions again.
std::vector<TZvTabEntry> TZvCustomTabControl::Entries()
{
    std::vector<TZvTabEntry> entries;
    for (Integer i = 0; i < TabCount(); ++i) entries.push_back({IsSheetVisible(i), TabLength(i)});
    return entries;
}

// The length left for tabs in a one-row strip: 20 go to the close button and 32 to the two arrows
// once the tabs reach the remaining end. With a client of 200 and a close button 180 remain; tabs
// totalling 180 or more bring it down to 148. The guards keep the result positive on very short
// strips.
Integer TZvCustomTabControl::AvailableLength()
{
    const TRect client = ClientRect();
    Integer available = Vertical(tabPosition_) ? client.Height() : client.Width();
    if (options_.Contains(toCloseButton) && available > 20) available -= 20;
    if (TotalTabLength(Entries(), TabSpacing()) >= available && available > 32) available -= 32;
    return available;
}

// Builds the geometry that layout, hit testing and painting share. It is computed from the current
// metrics on each call, so nothing has to be invalidated when a font, image list or size changes.
TZvTabStrip TZvCustomTabControl::Strip()
{
    TZvTabStrip strip;
    strip.Position = tabPosition_;
    strip.MultiLine = multiLine_;
    strip.RaggedRight = raggedRight_;
    strip.Thickness = TabThickness();
    strip.Spacing = TabSpacing();
    // The 2 pixels leave room for the active tab, which DrawTabFrame enlarges by 2 on every side.
    strip.Start = (Vertical(tabPosition_) ? offsetY_ : offsetX_) + 2;
    const TRect client = ClientRect();
    const Integer offset = Vertical(tabPosition_) ? offsetX_ : offsetY_;
    // Depth of a one-row strip: thickness 24 without an offset gives 26.
    const Integer t = strip.Thickness + offset + 2;
    switch (tabPosition_) {
        case tpTop:
            strip.Rect = {0, 0, client.Width(), t};
            break;
        case tpBottom:
            strip.Rect = {0, client.Height() - t, client.Width(), client.Height()};
            break;
        case tpLeft:
            strip.Rect = {0, 0, t, client.Height()};
            break;
        case tpRight:
            strip.Rect = {client.Width() - t, 0, client.Width(), client.Height()};
            break;
    }
    // Several rows may use the full length because Paint draws no buttons in that mode.
    strip.Limit = multiLine_ ? (Vertical(tabPosition_) ? strip.Rect.Bottom : strip.Rect.Right) : AvailableLength();
    if (!multiLine_) return strip;
    // The strip grows to hold every row.
    const Integer rows = std::max(1, PlaceTabs(strip, Entries(), 0).Rows);
    // The rows were counted with the one-row strip, and each further row adds its thickness and
    // one pixel. Three rows of 24 add 2 * 25 = 50, always towards the page, so the outer edge
    // stays in place.
    const Integer grow = (rows - 1) * (strip.Thickness + 1);
    switch (tabPosition_) {
        case tpTop:
            strip.Rect.Bottom += grow;
            break;
        case tpBottom:
            strip.Rect.Top -= grow;
            break;
        case tpLeft:
            strip.Rect.Right += grow;
            break;
        case tpRight:
            strip.Rect.Left -= grow;
            break;
    }
    return strip;
}

TRect TZvCustomTabControl::StripRect()
{
    return showTabs_ ? Strip().Rect : TRect{};
}

// The visible layout, used for painting and hit testing alike. Hidden tabs give an empty
// placement, which callers must expect.
TZvTabPlacement TZvCustomTabControl::Placement()
{
    if (!showTabs_) return {};
    const TZvTabStrip strip = Strip();
    const std::vector<TZvTabEntry> entries = Entries();
    // These looks join the active tab to the page, so its row has to lie next to it. Unthemed
    // buttons stand apart and keep their rows where they are.
    const bool tabLook = tabStyle_ == tsTabs || tabStyle_ == tsSquareTabs || tabStyle_ == tsNetTabs || IsThemed();
    if (!multiLine_ || !tabLook || ActiveTabIndex() < 0) return PlaceTabs(strip, entries, firstShown_);
    // The active tab's row is laid out first, next to the page.
    const TZvTabPlacement all = PlaceTabs(strip, entries, 0);
    const auto active = std::find_if(all.Tabs.begin(), all.Tabs.end(),
                                     [&](const TZvTabListItem& tab) { return tab.Index == ActiveTabIndex(); });
    // The active tab may have no place in the layout; then the natural row order stays.
    if (active == all.Tabs.end()) return all;
    // The first tab placed in the active row opens the second layout. If tab 5 is active in a row
    // starting with tab 4, the layout restarts at 4.
    const auto opener = std::find_if(all.Tabs.begin(), all.Tabs.end(),
                                     [&](const TZvTabListItem& tab) { return tab.Row == active->Row; });
    return PlaceTabs(strip, entries, opener->Index);
}

// The incoming rectangle is ignored and rebuilt from the client area. For an unthemed client of
// 200 by 100 with a top strip ending at 26, the pages get {2, 28, 198, 98}.
void TZvCustomTabControl::AdjustClientRect(TRect& Rect)
{
    const Integer inset = IsThemed() ? 4 : 2;
    const TRect strip = StripRect();
    Rect = ClientRect();
    InflateRect(Rect, -inset, -inset);
    if (!showTabs_) return;
    switch (tabPosition_) {
        case tpTop:
            Rect.Top = strip.Bottom + inset;
            break;
        case tpBottom:
            Rect.Bottom = strip.Top - inset;
            break;
        case tpLeft:
            Rect.Left = strip.Right + inset;
            break;
        case tpRight:
            Rect.Right = strip.Left - inset;
            break;
    }
}

void TZvCustomTabControl::ScrollIntoView(Integer Index)
{
    if (multiLine_ || !showTabs_) return;
    const std::vector<TZvTabEntry> entries = Entries();
    const TZvTabPlacement placed = Placement();
    const bool shown = std::any_of(placed.Tabs.begin(), placed.Tabs.end(),
                                   [&](const TZvTabListItem& tab) { return tab.Index == Index; });
    // A tab already in view leaves an overflowing strip where it is. When all tabs fit, the code
    // goes on even for a shown tab, so that an old scroll position is worked out again.
    if (shown && TotalTabLength(entries, TabSpacing()) >= AvailableLength()) return;
    firstShown_ = ScrollTabIntoView(entries, TabSpacing(), AvailableLength(), Index);
}

// ---- buttons ----

TRect TZvCustomTabControl::ButtonRect(TButton Button)
{
    const TRect client = ClientRect();
    const TRect strip = StripRect();
    const Integer far = (Vertical(tabPosition_) ? client.Height() : client.Width()) - 2;
    const Integer shift = options_.Contains(toCloseButton) ? ButtonSize : 0;
    Integer along = far - ButtonSize;
    if (Button == btForward) along -= shift;
    if (Button == btBack) along -= ButtonSize + shift;
    const Integer buttonsStyle = ButtonStyle(tabStyle_) ? 2 : 0;
    Integer across = 0;
    switch (tabPosition_) {
        case tpTop:
            // 18 is the button size plus a gap of 2 to the page side; button styles move it 2
            // further away.
            across = strip.Bottom - 18 - buttonsStyle;
            break;
        case tpBottom:
            across = strip.Top + 2 + buttonsStyle;
            break;
        case tpLeft:
            across = strip.Right - 18;
            break;
        case tpRight:
            across = strip.Left + 2;
            break;
    }
    if (Vertical(tabPosition_)) return Bounds(across, along, ButtonSize, ButtonSize);
    return Bounds(along, across, ButtonSize, ButtonSize);
}

// Close needs an active tab. The arrows compare the ends of the current placement with the first
// and last visible tabs, so hidden tabs at either end do not keep an arrow enabled.
bool TZvCustomTabControl::ButtonEnabled(TButton Button)
{
    if (multiLine_) return false;
    const TZvTabPlacement placed = Placement();
    if (placed.Tabs.empty()) return false;
    if (Button == btClose) return ActiveTabIndex() >= 0;
    Integer firstVisible = -1;
    Integer lastVisible = -1;
    for (Integer i = 0; i < TabCount(); ++i) {
        if (!IsSheetVisible(i)) continue;
        if (firstVisible < 0) firstVisible = i;
        lastVisible = i;
    }
    if (Button == btBack) return placed.Tabs.front().Index != firstVisible;
    if (Button == btForward) return placed.Tabs.back().Index != lastVisible;
    return false;
}

// Disabled buttons are not hit, so a click on one is passed on to TabAt by MouseDown.
TZvCustomTabControl::TButton TZvCustomTabControl::ButtonAt(const TPoint& P)
{
    if (multiLine_ || !showTabs_) return btNone;
    if (options_.Contains(toCloseButton) && ButtonEnabled(btClose) && PtInRect(ButtonRect(btClose), P)) return btClose;
    // The exact opposite of the test in Paint, so the arrows react only where they are drawn.
    // Change both together.
    if (TotalTabLength(Entries(), TabSpacing()) <= AvailableLength()) return btNone;
    for (TButton button : {btBack, btForward}) {
        if (ButtonEnabled(button) && PtInRect(ButtonRect(button), P)) return button;
    }
    return btNone;
}

Integer TZvCustomTabControl::TabAt(const TPoint& P)
{
    if (!PtInRect(StripRect(), P)) return -1;
    for (const TZvTabListItem& tab : Placement().Tabs) {
        if (PtInRect(tab.Rect, P)) return tab.Index;
    }
    return -1;
}

// Moves the first shown tab to the next visible one: from 2, with tab 3 hidden, forward goes to 4.
// ButtonEnabled stops the scrolling at both ends.
void TZvCustomTabControl::ScrollStep(bool Forward)
{
    if (multiLine_ || !ButtonEnabled(Forward ? btForward : btBack)) return;
    const Integer step = Forward ? 1 : -1;
    for (Integer i = firstShown_ + step; i >= 0 && i < TabCount(); i += step) {
        if (!IsSheetVisible(i)) continue;
        firstShown_ = i;
        break;
    }
    Invalidate();
}

void TZvCustomTabControl::RepeatTick(TObject*)
{
    repeat_->SetInterval(RepeatInterval);
    if (pressed_ == btBack || pressed_ == btForward) ScrollStep(pressed_ == btForward);
}

// Destroys the timer, so it must not be called from RepeatTick, which runs inside that timer's own
// event.
void TZvCustomTabControl::StopRepeat()
{
    repeat_.reset();
}

// ---- input ----

void TZvCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomSheetControl::MouseDown(Button, Shift, X, Y);
    const TPoint p{X, Y};
    // At design time the strip buttons are dead, but a click still selects a tab.
    const TButton button = Designing() ? btNone : ButtonAt(p);
    if (Button == mbLeft) {
        if (button != btNone) {
            // The arrows scroll at once and then repeat; the close button only remembers the press
            // and acts in MouseUp.
            pressed_ = button;
            if (button != btClose) {
                ScrollStep(button == btForward);
                repeat_ = std::make_unique<TTimer>(this);
                repeat_->SetInterval(RepeatInterval + 200);
                repeat_->SetOnTimer(TNotifyEvent(this, &TZvCustomTabControl::RepeatTick));
                repeat_->SetEnabled(true);
            }
            Invalidate();
        } else if (const Integer tab = TabAt(p); tab >= 0 && tab != ActiveTabIndex()) {
            SetActiveTabIndex(tab);
        }
    } else if (Button == mbRight && TabMenu && button == btNone) {
        if (const Integer tab = TabAt(p); tab >= 0) {
            // The tab under the pointer becomes active before the menu opens, because the popup
            // component is taken from the active tab.
            if (tab != ActiveTabIndex()) SetActiveTabIndex(tab);
            const TPoint screen = ClientToScreen(p);
            TabMenu->SetPopupComponent(dynamic_cast<TComponent*>(ActiveTabObject()));
            TabMenu->Popup(screen.X, screen.Y);
        }
    }
    // The focus comes last, after any tab change, so that with AutoFocus FocusChanged hands it to
    // the newly active page.
    if (!Designing() && TabStop() && CanFocus()) SetFocus();
}

void TZvCustomTabControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Closing needs both the press and the release on the button; moving off it in between has
    // already cleared pressed_ in MouseMove.
    if (pressed_ == btClose && !Designing() && ButtonAt({X, Y}) == btClose && ActiveTabIndex() >= 0)
        CloseTab(ActiveTabIndex());
    // Closing a tab or scrolling to the end can disable the button under a resting pointer. No
    // mouse move would follow to take away its hot look.
    if (pressed_ != btNone && hot_ == pressed_ && !ButtonEnabled(pressed_)) SetHot(btNone, -1);
    if (pressed_ != btNone) Invalidate();
    pressed_ = btNone;
    StopRepeat();
    TZvCustomSheetControl::MouseUp(Button, Shift, X, Y);
}

// Tab is -1 unless Item is btTab. The early return avoids a repaint on each mouse move.
void TZvCustomTabControl::SetHot(TButton Item, Integer Tab)
{
    if (hot_ == Item && hotTab_ == Tab) return;
    hot_ = Item;
    hotTab_ = Tab;
    Invalidate();
}

void TZvCustomTabControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvCustomSheetControl::MouseMove(Shift, X, Y);
    if (Designing()) return;
    const TButton button = ButtonAt({X, Y});
    // Leaving the pressed button cancels the press for good; coming back does not resume it. An
    // arrow that got disabled at the end of the strip counts as left too.
    if (pressed_ != btNone && button != pressed_) {
        pressed_ = btNone;
        StopRepeat();
        Invalidate();
    }
    if (!hotTrack_) return;
    // A button wins over a tab lying beneath it, in the same order as in MouseDown.
    if (button != btNone) return SetHot(button, -1);
    const Integer tab = TabAt({X, Y});
    SetHot(tab >= 0 ? btTab : btNone, tab);
}

void TZvCustomTabControl::MouseLeave()
{
    if (hotTrack_) SetHot(btNone, -1);
    TZvCustomSheetControl::MouseLeave();
}

bool TZvCustomTabControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    // The wheel changes tabs only while the strip itself has the focus; otherwise the base class
    // gets it.
    if (options_.Contains(toMouseWheelSupport) && TabStop() && Focused()) {
        if (WheelDelta < 0) {
            SelectPreviousTab();
        } else {
            SelectNextTab();
        }
        return true;
    }
    return TZvCustomSheetControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

// The active tab is skipped, so a key shared by tabs 1 and 3 switches between them. When no other
// tab matches, the result is false and the key stays free for other controls.
bool TZvCustomTabControl::SelectByAccelerator(Word Key)
{
    if (!options_.Contains(toShowAccelChar) || !CanFocus()) return false;
    for (Integer i = 0; i < TabCount(); ++i) {
        if (i == ActiveTabIndex() || !IsSheetVisible(i) || !IsTabEnabled(i)) continue;
        if (!IsAccel(Key, GetTabCaption(i))) continue;
        SetActiveTabIndex(i);
        return true;
    }
    return false;
}

void TZvCustomTabControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_LEFT || Key == VK_UP) SelectPreviousTab();
    if (Key == VK_RIGHT || Key == VK_DOWN) SelectNextTab();
    // Key is passed on unchanged, so the base class also sees the arrow keys handled above.
    TZvCustomSheetControl::KeyDown(Key, Shift);
}

void TZvCustomTabControl::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // Without this answer a dialog would use the arrow keys to move between controls, and
        // KeyDown would not see them.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    if (Message.Msg == CM_DIALOGCHAR && SelectByAccelerator(static_cast<Word>(Message.WParam))) {
        // A nonzero result marks the accelerator as used.
        Message.Result = 1;
        return;
    }
    TZvCustomSheetControl::WndProc(Message);
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) FocusChanged(Message.Msg == WM_SETFOCUS);
}

// The strip shows the focus on the active tab; with AutoFocus the active page takes the focus on.
void TZvCustomTabControl::FocusChanged(bool Gained)
{
    // Without a tab stop no focus rectangle is drawn, so there is nothing to refresh.
    if (!TabStop()) return;
    TZvCustomSheet* page = ActiveSheet();
    if (Gained && AutoFocus && page && page->CanFocus()) page->SetFocus();
    InvalidateTab(-2);
}

// Index -2 stands for the whole strip; a tab that has no place at the moment needs no repaint.
void TZvCustomTabControl::InvalidateTab(Integer Index)
{
    if (!HandleAllocated()) return;
    TRect r = StripRect();
    if (Index != -2) {
        const TZvTabPlacement placed = Placement();
        const auto tab = std::find_if(placed.Tabs.begin(), placed.Tabs.end(),
                                      [&](const TZvTabListItem& t) { return t.Index == Index; });
        if (tab == placed.Tabs.end()) return;
        r = tab->Rect;
    }
    // The active tab reaches 2 pixels over the page frame, so the area is extended by as much on
    // that side.
    switch (tabPosition_) {
        case tpTop:
            r.Bottom += 2;
            break;
        case tpBottom:
            r.Top -= 2;
            break;
        case tpLeft:
            r.Right += 2;
            break;
        case tpRight:
            r.Left -= 2;
            break;
    }
    InvalidateRect(&r, false);
}

void TZvCustomTabControl::Loaded()
{
    TZvCustomSheetControl::Loaded();
    // Scrolling needs the tabs and their metrics, so it waits until the base class has finished
    // loading.
    if (!StartFirstPage && ActiveTabIndex() >= 0) ScrollIntoView(ActiveTabIndex());
    Realign();
}

// ---- painting ----

void TZvCustomTabControl::DrawButton(TButton Button)
{
    TRect r = ButtonRect(Button);
    static const Cardinal arrows[2][2] = {{DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT}, {DFCS_SCROLLUP, DFCS_SCROLLDOWN}};
    // Under a theme the net style has no buttons of its own and uses the common frame controls.
    if (tabStyle_ == tsNetTabs && !IsThemed()) return DrawNetButton(Button, r);
    Cardinal state = ButtonEnabled(Button) ? 0 : DFCS_INACTIVE;
    if (pressed_ == Button) state |= DFCS_PUSHED;
    if (hot_ == Button) state |= DFCS_HOT;
    if (Button == btClose) {
        DrawFrameControl(Canvas(), r, DFC_CAPTION, DFCS_CAPTIONCLOSE | state);
    } else {
        DrawFrameControl(Canvas(), r, DFC_SCROLL, arrows[Vertical(tabPosition_)][Button == btForward] | state);
    }
}

// The flat buttons of the net style: sunken while pressed, raised while hot, the close glyph or a small arrow.
void TZvCustomTabControl::DrawNetButton(TButton Button, const TRect& Rect)
{
    TCanvas* canvas = Canvas();
    if (pressed_ == Button || hot_ == Button)
        DrawColorEdge(canvas, Rect, true, ceAll, false, clBtnFace, pressed_ == Button);
    const bool enabled = ButtonEnabled(Button);
    if (Button != btClose) {
        static const Integer arrows[2][2] = {{0, 2}, {1, 3}};
        return DrawSmallArrow(canvas, arrows[Vertical(tabPosition_)][Button == btForward], Rect, enabled, clBlack);
    }
    if (enabled) {
        CreateCloseButtonBitmap(closeBitmap_);
        return canvas->Draw(Rect.Left + 2, Rect.Top + 2, closeBitmap_.get());
    }
    TRect glyph = Bounds(Rect.Left + 1, Rect.Top + 1, 16, 15);
    DrawFrameControl(canvas, glyph, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT | DFCS_INACTIVE);
}

TRect TZvCustomTabControl::DrawTabFrame(Integer Index, const TRect& Rect, bool Active)
{
    TCanvas* canvas = Canvas();
    // Paint sets lastPlaced_ before it draws the first tab; the separators depend on that order.
    const bool last = Index == lastPlaced_;
    const TTabFrame tab{Rect, tabPosition_};
    if (!IsThemed() && ButtonStyle(tabStyle_)) return DrawTabButton(canvas, tab, tabStyle_, Active, last);
    TRect r = Rect;
    if (Active) {
        // The active tab grows over its neighbours and the page frame, clipped to the client area:
        // {2, 2, 52, 26} becomes {0, 0, 54, 28}. Paint therefore draws it after the others.
        InflateRect(r, 2, 2);
        IntersectRect(r, r, ClientRect());
    }
    // Inactive net tabs are not filled, so the strip's background shows through.
    if (Active || tabStyle_ != tsNetTabs) {
        canvas->Brush()->SetColor(GetTabColor(Index));
        canvas->FillRect(r);
    }
    const TTabFrame grown{r, tabPosition_};
    if (tabStyle_ == tsSquareTabs)
        DrawColorEdge(canvas, r, true, grown.OpenSides(), false, clBtnFace, false);
    else if (tabStyle_ == tsNetTabs)
        DrawNetTab(canvas, grown, Active, last);
    else
        DrawTabOutline(canvas, grown);
    return r;
}

// Image Index of the image list at the start of the tab's caption area, which then loses the image and its
// margins; without an image it loses 3. The start is the left, for a left strip the bottom, for a right
// strip the top.
void TZvCustomTabControl::DrawTabImage(Integer Index, TRect& Text)
{
    const Integer w = ImageWidth(), h = ImageHeight();
    // The tab index doubles as the image index; tabs beyond the end of the list are drawn without
    // an image.
    const bool image = w >= 0 && Index < GetImageListCount(ImageList(), ListIndex());
    // On side strips the image's height runs along the strip and is what the caption loses.
    const Integer used = image ? (Vertical(tabPosition_) ? h : w) + 2 * ImageMargin : 3;
    TRect place;
    switch (tabPosition_) {
        case tpLeft:
            place = Bounds(Text.Left + (Text.Width() - w) / 2, Text.Bottom - ImageMargin - h, w, h);
            Text.Bottom -= used;
            break;
        case tpRight:
            place = Bounds(Text.Left + (Text.Width() - w) / 2, Text.Top + ImageMargin, w, h);
            Text.Top += used;
            break;
        default:
            place = Bounds(Text.Left + ImageMargin, Text.Top + (Text.Height() - h) / 2, w, h);
            Text.Left += used;
            break;
    }
    TRect painted{};
    if (image) DrawImageListImage(Canvas(), place, 0, ListIndex(), Index, ImageList(), painted);
}

void TZvCustomTabControl::DrawTab(Integer Index, const TRect& Rect, bool Active)
{
    // Owner drawing replaces the frame, image, caption and focus rectangle; without a handler the
    // tab stays blank.
    if (ownerDraw_) {
        if (OnDrawTab) OnDrawTab(this, Index, Rect, Active);
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    const TRect r = DrawTabFrame(Index, Rect, Active);
    const bool vertical = Vertical(tabPosition_);
    TRect text = r;
    InflateRect(text, -2, -2);
    DrawTabImage(Index, text);
    TZvFxCaption turned(nullptr);
    // Left captions read upwards and right ones downwards. TabLength measures both at 90 degrees,
    // since the extent along the strip is what counts there.
    if (tabPosition_ == tpLeft) turned.SetAngle(90);
    if (tabPosition_ == tpRight) turned.SetAngle(270);
    const Cardinal prefix = options_.Contains(toShowAccelChar) ? 0 : DT_NOPREFIX;
    const Cardinal format = DrawTextBiDiModeFlags(AlignmentToDrawTextFlags[tabAlignment_] | DT_SINGLELINE | prefix);
    const WideString label = UTF8Decode(GetTabCaption(Index));
    UseTabFont();
    if (vertical) AlignCaption(tabAlignment_, label, &turned, text, format, prefix == 0, false, canvas->Font(), text);
    // Must follow UseTabFont, which would reset the colour; the next tab's call does so, keeping
    // the hot colour to this one.
    if (hot_ == btTab && Index == hotTab_ && hotTrack_) canvas->Font()->SetColor(HotColor);
    // A solid brush would paint a background behind the text, over the tab's fill. The solid style
    // is restored for the fills that follow.
    canvas->Brush()->SetStyle(bsClear);
    DrawEffectText(canvas, label, &turned, nullptr, IsTabEnabled(Index) ? ETF_ENABLED : 0, format, text);
    canvas->Brush()->SetStyle(bsSolid);
    if (Active && options_.Contains(toShowFocusRect) && TabStop() && Focused()) {
        TRect focus = r;
        const Integer inset = ButtonStyle(tabStyle_) ? 1 : 3;
        InflateRect(focus, -inset, -inset);
        canvas->DrawFocusRect(focus);
    }
}

void TZvCustomTabControl::Paint()
{
    if (!Showing() || IsUpdating()) return;
    // Without tabs the strip and frame are left out, and the base class paints only when no sheet
    // is active.
    if (!showTabs_) {
        if (!ActiveSheet()) TZvCustomSheetControl::Paint();
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    const bool border = options_.Contains(toShowBorder) && !ButtonStyle(tabStyle_);
    if (VisibleSheetCount() == 0 && options_.Contains(toNoTabIfEmpty)) {
        // No tab to show: the page frame over the whole client area only.
        if (border) DrawColorEdge(canvas, ClientRect(), true, ceAll, false, clBtnFace, false);
        return;
    }
    const TRect strip = StripRect();
    TRect page = ClientRect();
    AdjustClientRect(page);
    // Widens the page area by 2 to get the frame around it: {2, 28, 198, 98} becomes {0, 26, 200,
    // 100}, starting right at the strip.
    InflateRect(page, 2, 2);
    if (border) DrawColorEdge(canvas, page, true, ceAll, false, clBtnFace, false);
    const bool net = tabStyle_ == tsNetTabs && !IsThemed();
    canvas->Brush()->SetColor(net ? AdjustColorRGB(ColorToRGB(tabBkColor_), 20, 20, 20) : tabBkColor_);
    canvas->FillRect(strip);
    const TZvTabPlacement placed = Placement();
    // Must be set before the loop, as DrawTabFrame reads it to leave out the last separator.
    lastPlaced_ = placed.Tabs.empty() ? -1 : placed.Tabs.back().Index;
    const TZvTabListItem* active = nullptr;
    for (const TZvTabListItem& tab : placed.Tabs) {
        if (tab.Index == ActiveTabIndex()) {
            // Points into placed.Tabs, so placed must stay alive and unchanged until the active
            // tab is drawn below.
            active = &tab;
            continue;
        }
        DrawTab(tab.Index, tab.Rect, false);
    }
    if (active) DrawTab(active->Index, active->Rect, true);
    if (multiLine_) return;
    // The buttons come after the tabs so that they lie on top of one reaching under them.
    if (options_.Contains(toCloseButton)) DrawButton(btClose);
    if (TotalTabLength(Entries(), TabSpacing()) > AvailableLength()) {
        DrawButton(btBack);
        DrawButton(btForward);
    }
}
