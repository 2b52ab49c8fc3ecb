/*
 * Gives the header control a themed look that follows the mouse. The mouse handlers keep the
 * section under the pointer in hot_ and the course of a press in pressing_, reordering_ and
 * pressedLookOff_; PaintThemed reads these to draw each section and the empty rest of the header.
 * Without a theme the inherited painting is used. Sections are addressed by display position,
 * which DisplayedSection translates when they can be dragged into another order.
 */
#include "controls/framework/ZvHeaderControl.h"

#include "controls/framework/ZvBackground.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

// The header's themed element, its item part and the item states.
constexpr Integer teHeader = 5;
constexpr Integer HP_HEADERITEM = 1;
constexpr Integer HIS_NORMAL = 1;
constexpr Integer HIS_HOT = 2;
constexpr Integer HIS_PRESSED = 3;

TZvThemeDetails HeaderItem(Integer State)
{
    return TZvThemeDetails{teHeader, HP_HEADERITEM, State};
}

const TPublished<TZvHeaderControl> published =
    TPublished<TZvHeaderControl>()
        .Property("ThemeGlobalMode", &TZvHeaderControl::ThemeGlobalMode, &TZvHeaderControl::SetThemeGlobalMode)
        .Default(false)
        .Property("ThemeMode", &TZvHeaderControl::ThemeMode, &TZvHeaderControl::SetThemeMode)
        .Default(ttmPlatform);

}  // namespace

THeaderSection* TZvHeaderControl::DisplayedSection(Integer Index) const
{
    // With the order {2, 0, 1}, position 0 shows section 2. A position outside the order array is
    // used as the section index itself.
    if (!DragReorder()) return Sections()->Items(Index);
    const std::vector<Integer> order = OrderArray();
    return Sections()->Items(Index >= 0 && Index < Integer(order.size()) ? order[size_t(Index)] : Index);
}

TRect TZvHeaderControl::GetSectionRect(Integer Index) const
{
    const THeaderSection* section = DisplayedSection(Index);
    return TRect{section->Left(), 0, section->Right(), ClientHeight()};
}

// ---- hot section ----

void TZvHeaderControl::UpdateHotSection(Integer X, Integer Y, bool Redraw)
{
    previousHot_ = hot_;
    hot_ = -1;
    for (Integer i = 0; i < Sections()->Count(); ++i) {
        if (PtInRect(GetSectionRect(i), TPoint{X, Y})) {
            hot_ = i;
            break;
        }
    }
    // Both the section left and the one entered are redrawn; InvalidateSection drops an index of
    // -1, which stands for no section.
    if (!Redraw || hot_ == previousHot_ || !IsThemed()) return;
    InvalidateSection(previousHot_);
    InvalidateSection(hot_);
}

void TZvHeaderControl::InvalidateSection(Integer Index)
{
    if (Index < 0 || Index >= Sections()->Count() || !HandleAllocated()) return;
    const TRect rect = GetSectionRect(Index);
    InvalidateRect(&rect, false);
}

// ---- mouse ----

void TZvHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    onDivider_ = DividerAt(X) != nullptr;
    UpdateHotSection(X, Y, false);
    if (Button == mbLeft && !onDivider_ && Style() == hsButtons) {
        pressing_ = true;
        if (IsThemed()) Invalidate();
    }
    // A left press on a divider turns off the pressed and hot looks of all sections until MouseUp.
    pressedLookOff_ = Button == mbLeft && onDivider_;
    THeaderControl::MouseDown(Button, Shift, X, Y);
}

void TZvHeaderControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    THeaderControl::MouseMove(Shift, X, Y);
    onDivider_ = DividerAt(X) != nullptr;
    // While a section is being dragged, the hot index stays on the one that was pressed, so the
    // pressed look does not jump to sections passed over.
    reordering_ = pressing_ && DragReorder();
    if (!ComponentState().Contains(csDesigning) && !reordering_) UpdateHotSection(X, Y, true);
    if (pressedLookOff_ && IsThemed()) Invalidate();
}

void TZvHeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    THeaderControl::MouseUp(Button, Shift, X, Y);
    pressedLookOff_ = reordering_ = false;
    // Cleared for any button. After a left click the section under the pointer is looked up again,
    // as the inherited handler has run and the order may have changed.
    previousHot_ = hot_ = -1;
    if (Button != mbLeft) return;
    pressing_ = false;
    if (Style() != hsButtons || ComponentState().Contains(csDesigning)) return;
    UpdateHotSection(X, Y, false);
    if (IsThemed()) Invalidate();
}

void TZvHeaderControl::MouseLeave()
{
    THeaderControl::MouseLeave();
    previousHot_ = hot_ = -1;
    if (IsThemed() && !pressing_) Invalidate();
}

void TZvHeaderControl::WndProc(TMessage& Message)
{
    THeaderControl::WndProc(Message);
    if (Message.Msg == CM_MOUSEENTER && IsThemed() && !pressing_) Invalidate();
}

// ---- painting ----

void TZvHeaderControl::Paint()
{
    if (IsThemed()) return PaintThemed();
    THeaderControl::Paint();
}

void TZvHeaderControl::PaintThemed()
{
    TCanvas* canvas = Canvas();
    Integer right = 0;
    for (Integer i = 0; i < Sections()->Count(); ++i) {
        TRect rect;
        // The hot section is drawn pressed while the button is down and hot otherwise. The
        // rectangle handed back tells where the empty rest begins.
        DrawSectionAt(canvas, i, rect, i == hot_ && pressing_, i == hot_ && !pressing_);
        right = std::max(right, rect.Right);
    }
    const TRect rest{right, 0, Width() + 2, Height()};
    GetZvThemeServices()->DrawElement(GetActiveThemeMode(), canvas->Handle(), nullptr, rest, HeaderItem(HIS_NORMAL));
}

void TZvHeaderControl::DrawSectionAt(TCanvas* Canvas, Integer Index, TRect& Rect, bool Pressed, bool Hot)
{
    THeaderSection* section = DisplayedSection(Index);
    Rect = GetSectionRect(Index);
    DrawThemedSection(Canvas, section, Rect, Pressed, Hot);
    // The themed face is already there, so an owner-drawn section paints over it; its text and
    // image were left out by DrawThemedSection.
    if (section->Style() != hsOwnerDraw) return;
    Canvas->SetFont(Font());
    DrawSection(section, Rect, Pressed);
}

void TZvHeaderControl::DrawThemedSection(TCanvas* Canvas, THeaderSection* Section, const TRect& Rect, bool Pressed,
                                         bool Hot)
{
    const Integer state = DrawThemedFace(Canvas, Rect, Pressed, Hot);
    if (Section->Style() == hsOwnerDraw) return;
    TZvThemeServices* services = GetZvThemeServices();
    const TZvThemeMode mode = GetActiveThemeMode();
    // A section of 100 by 20 at the origin gives a text area from 2 to 98 across and -1 to 19
    // down. An image 16 high is placed at (20 - 16) / 2 = 2, and the text then starts further
    // right by the image's space.
    TRect text{Rect.Left + 2, Rect.Top - 1, Rect.Right - 2, Rect.Bottom - 1};
    if (const Integer space = SectionImageSpace(Section)) {
        DrawSectionImage(Canvas, Section, text.Left, Rect.Top + (Rect.Height() - Images()->Height()) / 2);
        text.Left += space;
    }
    const Cardinal flags = AlignmentFlags(Section->Alignment()) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    services->DrawText(mode, Canvas->Handle(), HeaderItem(state), UTF8Decode(Section->Text()), -1, flags, 0, text);
}

Integer TZvHeaderControl::DrawThemedFace(TCanvas* Canvas, const TRect& Rect, bool Pressed, bool Hot)
{
    Integer state = HIS_NORMAL;
    // Pressed goes before hot, and the chosen state is returned so that the text is drawn in the
    // same state as the face.
    if (!pressedLookOff_ && Pressed) state = HIS_PRESSED;
    else if (!pressedLookOff_ && Hot) state = HIS_HOT;
    GetZvThemeServices()->DrawElement(GetActiveThemeMode(), Canvas->Handle(), nullptr, Rect, HeaderItem(state));
    return state;
}
