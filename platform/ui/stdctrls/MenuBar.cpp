/*
 * Runs the bar from three values: hot_ is the highlighted item, active_ says that the bar has the
 * keys, and open_ that a submenu is down. Mouse and keyboard both end in Select, which closes the
 * old submenu, sets the three values and then opens or clicks the item. Positions come from a
 * TMenuLayout built afresh for each question, so painting and hit testing follow the items as they
 * are at that moment.
 */
#include "platform/ui/stdctrls/MenuBar.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/Accelerators.h"
#include "platform/ui/stdctrls/MenuCommon.h"

#include <algorithm>

using namespace menucommon;

Integer MenuBarRowHeight(TCanvas* Canvas)
{
    return Canvas->TextHeight("Wg") + 6;
}

TMenuBar::TMenuBar(TComponent* AOwner, TMainMenu& Menu) : TCustomControl(AOwner), menu_(Menu)
{
    SetParentColor(false);
    SetColor(clMenuBar);
    SetAlign(alTop);
    SetHeight(WantedHeight());
}

TMenuBar::~TMenuBar()
{
    // The menu may point to another bar by now, so the link is cleared only if it is this one.
    if (menu_.bar_ == this) menu_.bar_ = nullptr;
}

TMenuLayout TMenuBar::Layout()
{
    TCanvas* canvas = Canvas();
    // The canvas may still hold a font from earlier drawing, and both the widths and the row
    // height depend on it.
    canvas->Font()->Assign(Font());
    const Integer height = MenuBarRowHeight(canvas);
    return TMenuLayout(*menu_.Items(), TMenuFlow::Rows, {2, 1}, 0, [&](TMenuItem* item) {
        return TSize{canvas->TextWidth(StripHotkey(item->Caption())) + 16, height};
    });
}

Integer TMenuBar::WantedHeight()
{
    // Layout() also puts the bar's font on the canvas, so it has to run before MenuBarRowHeight
    // measures below. With a row height of 19, one row or no items give 21 and two rows give 40.
    const TMenuLayout layout = Layout();
    // One row also without items.
    return std::max(layout.Extent().Y, 1 + MenuBarRowHeight(Canvas())) + 1;
}

TRect TMenuBar::ItemRect(Integer Index)
{
    return Layout().ItemRect(Index);
}

Integer TMenuBar::ItemAt(Integer X, Integer Y)
{
    return Layout().ItemAt({X, Y});
}

Integer TMenuBar::NextVisible(Integer From, Integer Step) const
{
    TMenuItem* items = menu_.Items();
    const Integer count = items->Count();
    Integer index = From;
    for (Integer n = 0; n < count; ++n) {
        // The double modulo wraps both ways: with 3 items, -1 stepping by 1 gives 0, and 0
        // stepping by -1 gives 2. The loop comes to From itself last, so a sole visible item finds
        // itself. Without items the loop does not run and the result is -1.
        index = ((index + Step) % count + count) % count;
        if (items->Items(index)->Visible()) return index;
    }
    return -1;
}

void TMenuBar::SetActive(bool Value)
{
    active_ = Value;
    hot_ = Value ? NextVisible(-1, 1) : -1;
    Invalidate();
}

void TMenuBar::Select(Integer Index, bool Open)
{
    // Closing comes before the state is set, so the values below hold whatever closing does to the
    // bar.
    menu_.CloseMenu();
    hot_ = Index;
    active_ = Index >= 0;
    open_ = false;
    Invalidate();
    if (Index < 0 || !Open) return;
    TMenuItem* item = menu_.Items()->Items(Index);
    // A disabled item stays highlighted and the bar stays active, but nothing opens.
    if (!item->Enabled()) return;
    if (item->Count() == 0) {
        // The bar is released before the click, so the item's handler finds it inactive, and no
        // member is touched after the handler returns.
        SetActive(false);
        item->Click();
        return;
    }
    const TRect r = ItemRect(Index);
    menu_.OpenLevel(item, ClientToScreen(TPoint{r.Left, r.Bottom}), GetParentForm(this));
    open_ = true;
    active_ = true;
    hot_ = Index;
    if (TMenuWindow* window = menu_.OpenWindow()) window->SetSelected(-1);
}

bool TMenuBar::HandleKey(Word Key)
{
    switch (Key) {
        case VK_LEFT:
        case VK_RIGHT:
            // Moving sideways keeps the mode: with a submenu open the neighbour's opens too,
            // otherwise only the highlight moves.
            Select(NextVisible(hot_, Key == VK_LEFT ? -1 : 1), open_);
            return true;
        case VK_DOWN:
        case VK_RETURN:
            Select(hot_, true);
            return true;
        case VK_ESCAPE:
            SetActive(false);
            return true;
        default:
            break;
    }
    if (!IsMenuLetterKey(Key)) return true;
    if (TMenuItem* found = menu_.Items()->FindAccelerator(static_cast<char32_t>(Key))) Select(found->MenuIndex(), true);
    return true;
}

void TMenuBar::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clMenuBar);
    canvas->FillRect(ClientRect());
    TMenuItem* items = menu_.Items();
    const TMenuLayout layout = Layout();
    for (Integer i = 0; i < layout.Count(); ++i) {
        TMenuItem* item = items->Items(i);
        if (!item->Visible()) continue;
        TRect r = layout.ItemRect(i);
        TOwnerDrawState state;
        // An item under the mouse on an idle bar is only hot and gets a raised edge. With the keys
        // on the bar it is selected and hot, and with its submenu open only selected; both are
        // drawn without the edge.
        if (i == hot_ && (open_ || active_)) state << odSelected;
        if (i == hot_ && !open_) state << odHotLight;
        if (!item->Enabled()) state << odDisabled << odGrayed;
        canvas->Font()->Assign(Font());
        PrepareItemColors(canvas, state);
        // PrepareItemColors uses the popup's background, which is replaced by the bar's own. A
        // selected item keeps its highlight.
        if (!state.Contains(odSelected)) canvas->Brush()->SetColor(clMenuBar);
        if (OwnerDrawItem(menu_, item, canvas, r, state)) continue;
        canvas->FillRect(r);
        if (state.Contains(odHotLight) && !state.Contains(odSelected)) {
            TRect edge = r;
            DrawEdge(canvas->Handle(), edge, BDR_RAISEDINNER, BF_RECT);
        }
        canvas->Brush()->SetStyle(bsClear);
        canvas->DrawText(item->Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The clear brush keeps the text from painting over the background; the next item's
        // FillRect needs a solid one again.
        canvas->Brush()->SetStyle(bsSolid);
    }
}

void TMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const Integer index = ItemAt(X, Y);
    // A second press on the open item closes it. A press beside the items also closes, because
    // ItemAt gives -1 and Select takes that as close.
    if (index >= 0 && open_ && index == hot_) return Select(-1, false);
    Select(index, true);
}

void TMenuBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const Integer index = ItemAt(X, Y);
    if (open_) {
        // Once a submenu is open, moving along the bar opens the others without a press. Leaving
        // the items changes nothing, so the pointer can travel into the submenu.
        if (index >= 0 && index != hot_) Select(index, true);
        return;
    }
    if (!active_ && index != hot_) {
        hot_ = index;
        Invalidate();
    }
}

void TMenuBar::MouseLeave()
{
    TCustomControl::MouseLeave();
    // The highlight belongs to the open submenu or the keyboard here, not to the mouse.
    if (open_ || active_) return;
    hot_ = -1;
    Invalidate();
}
