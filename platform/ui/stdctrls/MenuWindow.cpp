/*
 * Shows one open level of a menu as a popup window and turns keys and mouse events into a
 * selection, a submenu or a click. Measure sizes the items and keeps their places in layout_,
 * which painting, hit testing and the Left and Right keys then share, so ShowAt measures before
 * the window appears. A submenu is another window of the same class, owned through child_, and the
 * deepest window of that chain gets the first say on a key. A level that was given a form hooks it
 * for keys, passes them down the chain and drops the last level when that one refuses a key.
 */
#include "platform/ui/stdctrls/MenuWindow.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/Accelerators.h"
#include "platform/ui/stdctrls/MenuCommon.h"

#include <algorithm>

using namespace menucommon;

namespace {

// Room for the frame around the items: the layout starts at (3, 3), and Measure adds 3 more pixels
// at the right and bottom.
constexpr Integer MenuBorder = 3;
// The check and arrow columns are reserved in each item that is not a separator, marked or not, so
// that captions line up. Measure and PaintItem must agree on them, or the text no longer fits its
// place.
constexpr Integer CheckColumn = 22;
constexpr Integer ArrowColumn = 16;
constexpr Integer SeparatorHeight = 8;
constexpr Integer ColumnGap = 6;

void DrawCheck(TCanvas* Canvas, const TRect& Column, bool Radio, TColor Color)
{
    const Integer cx = (Column.Left + Column.Right) / 2, cy = (Column.Top + Column.Bottom) / 2;
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetColor(Color);
    if (Radio) {
        Canvas->Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
        return;
    }
    // Three strokes, each a pixel lower, make the tick thick. Around the centre (11, 10) the first
    // runs from (8, 9) through (10, 11) to (15, 6).
    for (Integer d = 0; d < 3; ++d) {
        Canvas->MoveTo(cx - 3, cy - 1 + d);
        Canvas->LineTo(cx - 1, cy + 1 + d);
        Canvas->LineTo(cx + 4, cy - 4 + d);
    }
}

}  // namespace

TMenuWindow::TMenuWindow(TMenu& Menu, TMenuItem* Parent, TCustomForm* KeyForm)
    : TCustomControl(nullptr), menu_(Menu), parent_(Parent), keyForm_(KeyForm)
{
    // Stays hidden until ShowAt has measured the items and knows the size.
    SetVisible(false);
    SetParentColor(false);
    SetColor(clMenu);
    // Submenu windows come without a form: the root's hook already hands them the keys, and a
    // second hook would handle a key twice.
    if (!keyForm_) return;
    keyForm_->HookWindowProc(TWindowHook(this, &TMenuWindow::KeyHook));
    keyForm_->FreeNotification(this);
}

TMenuWindow::~TMenuWindow()
{
    // Undoes the constructor's hook, which points at this object. The form is left alone when it
    // is being destroyed itself, and keyForm_ is null if it went first.
    if (!keyForm_ || keyForm_->ComponentState().Contains(csDestroying)) return;
    keyForm_->UnhookWindowProc(TWindowHook(this, &TMenuWindow::KeyHook));
    keyForm_->RemoveFreeNotification(this);
}

void TMenuWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == keyForm_) keyForm_ = nullptr;
}

void TMenuWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Replaces the inherited style instead of adding to it, so nothing of a child window remains.
    // WS_EX_NOACTIVATE leaves the form active while the menu is open, which is why keys have to be
    // fetched through the form's hook.
    Params.Style = WS_POPUP;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

void TMenuWindow::Measure()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const Integer textHeight = canvas->TextHeight("Wg");
    // With text 13 pixels high, a caption 40 wide and a shortcut 30 wide, an item gets 22 + 40 +
    // 16 + 30 + 16 = 124 by 19 pixels; an image list 16 pixels high raises the 19 to 20. A
    // separator asks for no width and takes that of its column.
    layout_ = TMenuLayout(*parent_, TMenuFlow::Columns, {MenuBorder, MenuBorder}, ColumnGap, [&](TMenuItem* item) {
        Integer w = 0, h = SeparatorHeight;
        if (!item->IsLine()) {
            h = textHeight + 6;
            if (menu_.Images()) h = std::max(h, menu_.Images()->Height() + 4);
            if (!item->Bitmap()->Empty()) h = std::max(h, item->Bitmap()->Height() + 4);
            const AnsiString shortcut = ShortCutToText(item->ShortCut());
            w = CheckColumn + canvas->TextWidth(StripHotkey(item->Caption())) + ArrowColumn +
                (shortcut.empty() ? 0 : canvas->TextWidth(shortcut) + 16);
        }
        // Comes last so that the owner's handler starts from the standard size and can change it
        // through w and h.
        OwnerMeasureItem(menu_, item, canvas, w, h);
        return TSize{w, h};
    });
    const TPoint extent = layout_.Extent();
    SetBounds(Left(), Top(), extent.X + MenuBorder, extent.Y + MenuBorder);
}

void TMenuWindow::ShowAt(const TPoint& ScreenPos)
{
    Measure();
    // Measure has just set the width and height, so this only moves the window to its place before
    // it is shown.
    SetBounds(ScreenPos.X, ScreenPos.Y, Width(), Height());
    Show();
}

TRect TMenuWindow::ItemRect(Integer Index) const
{
    return layout_.ItemRect(Index);
}

Integer TMenuWindow::ItemAt(Integer X, Integer Y) const
{
    return layout_.ItemAt({X, Y});
}

TOwnerDrawState TMenuWindow::StateOf(Integer Index) const
{
    TMenuItem* item = parent_->Items(Index);
    TOwnerDrawState state;
    if (Index == selected_) state << odSelected;
    if (!item->Enabled()) state << odDisabled << odGrayed;
    if (item->Checked()) state << odChecked;
    if (item->Default()) state << odDefault;
    return state;
}

void TMenuWindow::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clMenu);
    canvas->FillRect(ClientRect());
    menu_.PaintDropDownFrame(this, canvas);
    for (const TRect& gap : layout_.BarLines()) {
        // Centres a line two pixels wide in the gap: one from 100 to 106 gives x = 102 and a line
        // from 102 to 104.
        const Integer x = (gap.Left + gap.Right) / 2 - 1;
        TRect line = Rect(x, gap.Top, x + 2, gap.Bottom);
        DrawEdge(canvas->Handle(), line, EDGE_ETCHED, BF_LEFT);
    }
    for (Integer i = 0; i < layout_.Count(); ++i) {
        if (parent_->Items(i)->Visible()) PaintItem(i);
    }
}

void TMenuWindow::PaintItem(Integer Index)
{
    TCanvas* canvas = Canvas();
    TMenuItem* item = parent_->Items(Index);
    const TRect r = layout_.ItemRect(Index);
    const TOwnerDrawState state = StateOf(Index);
    // Starts from the plain font for each item, since a default item leaves the shared canvas font
    // bold.
    canvas->Font()->Assign(Font());
    PrepareItemColors(canvas, state);
    // An owner that draws the item replaces everything below, separators included; the colours are
    // set before it is asked.
    if (OwnerDrawItem(menu_, item, canvas, r, state)) return;
    if (item->IsLine()) {
        TRect line = Rect(r.Left + 1, (r.Top + r.Bottom) / 2 - 1, r.Right - 1, (r.Top + r.Bottom) / 2 + 1);
        DrawEdge(canvas->Handle(), line, EDGE_ETCHED, BF_TOP);
        return;
    }
    canvas->FillRect(r);
    const TColor text = canvas->Font()->Color();
    const TRect column = Rect(r.Left, r.Top, r.Left + CheckColumn, r.Bottom);
    TCustomImageList* images = menu_.Images();
    // The first match wins: a valid image index, then the item's own bitmap, then the check mark.
    // A checked item with a picture therefore shows no tick, and an index beyond the list falls
    // through to the bitmap.
    if (images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count()) {
        images->Draw(canvas, column.Left + (CheckColumn - images->Width()) / 2,
                     column.Top + (column.Height() - images->Height()) / 2, item->ImageIndex(), item->Enabled());
    } else if (!item->Bitmap()->Empty()) {
        DrawItemBitmap(item, canvas, column.Left + (CheckColumn - item->Bitmap()->Width()) / 2,
                       column.Top + (column.Height() - item->Bitmap()->Height()) / 2, item->Enabled());
    } else if (item->Checked()) {
        DrawCheck(canvas, column, item->RadioItem(), text);
    }
    if (item->Default()) canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
    // The text goes over the background filled above without painting its own; the solid style
    // comes back afterwards for the next fill.
    canvas->Brush()->SetStyle(bsClear);
    // Caption and shortcut share this rectangle, one drawn from the left and one from the right.
    // The 16 extra pixels in Measure keep them apart.
    TRect caption = Rect(r.Left + CheckColumn, r.Top, r.Right - ArrowColumn, r.Bottom);
    canvas->DrawText(item->Caption(), caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    canvas->DrawText(ShortCutToText(item->ShortCut()), caption, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    canvas->Brush()->SetStyle(bsSolid);
    if (item->Count() > 0) {
        const Integer x = r.Right - ArrowColumn / 2 - 2, y = (r.Top + r.Bottom) / 2;
        canvas->Pen()->SetColor(text);
        // Four vertical strokes spanning 7, 5, 3 and 1 pixels, each one further right, form a
        // triangle pointing at the submenu.
        for (Integer d = 0; d < 4; ++d) {
            canvas->MoveTo(x + d, y - 3 + d);
            canvas->LineTo(x + d, y + 4 - d);
        }
    }
}

void TMenuWindow::SetSelected(Integer Index)
{
    if (selected_ == Index) return;
    selected_ = Index;
    // An open submenu stays only while its own item is selected. It goes through FreeLater because
    // the change may come from a handler still running in one of these windows.
    if (child_ && child_->ParentItem() != (Index >= 0 ? parent_->Items(Index) : nullptr)) FreeLater(std::move(child_));
    Invalidate();
}

Integer TMenuWindow::NextSelectable(Integer From, Integer Step) const
{
    const Integer count = parent_->Count();
    Integer index = From;
    for (Integer n = 0; n < count; ++n) {
        // The second modulo brings a negative remainder back into range: with 5 items, going up
        // from 0 gives -1, then 4. Going down from -1, when nothing is selected, gives 0. An empty
        // level never enters the loop, so there is no division by zero.
        index = ((index + Step) % count + count) % count;
        if (IsSelectableItem(parent_->Items(index))) return index;
    }
    return From;
}

void TMenuWindow::Choose(Integer Index)
{
    // Lets callers pass on the -1 that ItemAt gives for a point without an item, as MouseUp does.
    if (Index < 0 || Index >= parent_->Count()) return;
    TMenuItem* item = parent_->Items(Index);
    if (!item->Visible() || item->IsLine() || !item->Enabled()) return;
    SetSelected(Index);
    if (item->Count() > 0) {
        // SetSelected has already dropped a submenu of another item, so one still open here
        // belongs to this item and is kept.
        if (child_) return;
        const TRect r = ItemRect(Index);
        child_ = std::make_unique<TMenuWindow>(menu_, item, nullptr);
        // Raised by the border so that the submenu's first item, which starts 3 pixels down, is
        // level with the item that opened it.
        child_->ShowAt(ClientToScreen(TPoint{r.Right, r.Top - MenuBorder}));
        return;
    }
    // The menu closes before the click, so the item's handler runs with no level open and can open
    // a menu itself. The item was fetched above because the window is on its way out.
    menu_.CloseMenu();  // frees this window later
    item->Click();
}

bool TMenuWindow::HandleKey(Word Key)
{
    if (child_) return child_->HandleKey(Key);
    const bool root = menu_.OpenWindow() == this;
    auto* bar = dynamic_cast<TMainMenu*>(&menu_) ? static_cast<TMainMenu&>(menu_).Bar() : nullptr;
    switch (Key) {
        case VK_UP:
        case VK_DOWN:
            // With nothing selected, Up starts from 0 and so wraps to the last item, while Down
            // starts from -1 and reaches the first.
            SetSelected(NextSelectable(selected_ < 0 && Key == VK_UP ? 0 : selected_, Key == VK_UP ? -1 : 1));
            return true;
        case VK_RETURN:
            Choose(selected_);
            return true;
        case VK_RIGHT:
            if (selected_ >= 0 && parent_->Items(selected_)->Count() > 0) {
                Choose(selected_);
            } else if (const Integer beside = layout_.Beside(selected_, 1); beside >= 0) {
                SetSelected(beside);
            } else if (bar) {
                bar->HandleKey(Key);
            }
            return true;
        case VK_LEFT:
            if (const Integer beside = layout_.Beside(selected_, -1); beside >= 0) {
                SetSelected(beside);
                return true;
            }
            [[fallthrough]];
        case VK_ESCAPE:
            if (!root) return false;  // the level above closes this one
            // In a drop-down of the bar, Left in the outermost column moves along the bar. In a
            // popup menu the same key closes the menu.
            if (bar && Key == VK_LEFT) return bar->HandleKey(Key);
            menu_.CloseMenu();
            // Closing has made the bar inactive through Closed. Escape makes it active again, so
            // the first Escape closes the drop-down and leaves the bar in use.
            if (bar) bar->SetActive(Key == VK_ESCAPE);
            return true;
        default:
            break;
    }
    if (!IsMenuLetterKey(Key)) return true;  // an open menu keeps the keys from the form
    if (TMenuItem* found = parent_->FindAccelerator(static_cast<char32_t>(Key), selected_)) Choose(found->MenuIndex());
    return true;
}

bool TMenuWindow::KeyHook(TMessage& Message)
{
    if (Message.Msg != CM_CHILDKEY) return false;
    const Word key = static_cast<Word>(Message.WParam);
    // A nested level that does not take Left or Escape closes; its parent keeps the keys.
    TMenuWindow* level = this;
    while (level->child_ && level->child_->child_) level = level->child_.get();
    if (!HandleKey(key) && level->child_) {
        FreeLater(std::move(level->child_));
        level->Invalidate();
    }
    // Reports the key as handled whatever the level did with it, so the form does not act on keys
    // while the menu is open.
    Message.Result = 1;
    return true;
}

void TMenuWindow::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const Integer index = ItemAt(X, Y);
    // Over a gap or a separator the selection and its submenu stay as they were.
    if (index < 0 || parent_->Items(index)->IsLine()) return;
    SetSelected(index);
    // Pointing at an enabled item with a submenu opens it without a click; a disabled one is only
    // selected.
    if (parent_->Items(index)->Count() > 0 && parent_->Items(index)->Enabled()) Choose(index);
}

void TMenuWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    Choose(ItemAt(X, Y));
}
