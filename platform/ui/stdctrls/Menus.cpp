// Menus: the components, the open levels as popup windows, the keys of an open menu, the right click that
// opens a control's popup menu, and the drawing events of the items.

#include "platform/ui/stdctrls/Menus.h"

#include "platform/classes/FormReader.h"
#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/Accelerators.h"

#include <algorithm>
#include <map>

namespace {

// Frees the drawing events of items as the items go.
class TDrawEventsKeeper : public TComponent {
public:
    TDrawEventsKeeper() : TComponent(nullptr) {}
    TMenuItemDrawEvents& Of(TMenuItem* Item)
    {
        auto [it, added] = events_.try_emplace(Item);
        if (added) Item->FreeNotification(this);
        return it->second;
    }
    const TMenuItemDrawEvents* Find(TMenuItem* Item) const
    {
        const auto it = events_.find(Item);
        return it == events_.end() ? nullptr : &it->second;
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) events_.erase(AComponent);
    }

private:
    std::map<const TComponent*, TMenuItemDrawEvents> events_;
};

TDrawEventsKeeper& DrawEvents()
{
    static TDrawEventsKeeper keeper;
    return keeper;
}

// The menus with an open level; a press anywhere else closes them.
std::vector<TMenu*>& OpenMenus()
{
    static std::vector<TMenu*> menus;
    return menus;
}

// The loop's message filter: a press outside the open menus closes them, a right click opens the popup
// menu of the control under the mouse. It wraps the filter that was there.
struct TMenuMessageFilter {
    std::function<bool(TMsg&)> Next;

    bool operator()(TMsg& Msg) const
    {
        if (Msg.message == WM_LBUTTONDOWN || Msg.message == WM_RBUTTONDOWN || Msg.message == WM_NCLBUTTONDOWN) {
            CloseMenusOutside(FindControl(Msg.hwnd));
        }
        if (Msg.message == WM_RBUTTONUP) AutoPopup(Msg);
        return Next && Next(Msg);
    }

    static void CloseMenusOutside(TWinControl* Target)
    {
        if (dynamic_cast<TMenuWindow*>(Target) || dynamic_cast<TMenuBar*>(Target)) return;
        const std::vector<TMenu*> open = OpenMenus();
        for (TMenu* menu : open) menu->CloseMenu();
    }

    static void AutoPopup(const TMsg& Msg)
    {
        TWinControl* window = FindControl(Msg.hwnd);
        if (!window) return;
        TControl* control = window->ControlAtPos(window->ScreenToClient(Msg.pt), false);
        for (TControl* c = control ? control : window; c; c = c->Parent()) {
            auto* menu = dynamic_cast<TPopupMenu*>(c->GetPopupMenu());
            if (!menu) continue;
            if (!menu->AutoPopup()) return;
            menu->SetPopupComponent(c);
            menu->Popup(Msg.pt.X, Msg.pt.Y);
            return;
        }
    }
};


// Items nested in a menu of a form description go into the menu.
void InstallChildParentHook()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    TSetChildParentProc next = SetChildParentHook();
    SetChildParentHook() = [next](TComponent* Child, TComponent* Parent) {
        if (auto* item = dynamic_cast<TMenuItem*>(Child)) {
            if (auto* menu = dynamic_cast<TMenu*>(Parent)) return menu->Items()->Add(item);
            if (auto* parentItem = dynamic_cast<TMenuItem*>(Parent)) return parentItem->Add(item);
        }
        if (next) next(Child, Parent);
    };
}

// Hides a window now and frees it once the messages pending now are handled (it may be in one of its
// own handlers).
void FreeLater(std::unique_ptr<TMenuWindow> Window)
{
    if (!Window) return;
    Window->Hide();
    std::shared_ptr<TMenuWindow> dead(Window.release());
    EventLoop().Queue([dead] {});
}

constexpr Integer MenuBorder = 3;
constexpr Integer CheckColumn = 22;
constexpr Integer ArrowColumn = 16;
constexpr Integer SeparatorHeight = 8;
constexpr Integer ColumnGap = 6;

bool IsLetterKey(Word Key)
{
    return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z');
}

TShortCut KeyToShortCut(Word Key, TShiftState Shift)
{
    TShortCut result = Key;
    if (Shift.Contains(ssShift)) result |= scShift;
    if (Shift.Contains(ssCtrl)) result |= scCtrl;
    if (Shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

TShiftState KeyShift()
{
    return KeyboardStateToShiftState();
}

void DrawCheck(TCanvas* Canvas, const TRect& Column, bool Radio, TColor Color)
{
    const Integer cx = (Column.Left + Column.Right) / 2, cy = (Column.Top + Column.Bottom) / 2;
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetColor(Color);
    if (Radio) {
        Canvas->Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
        return;
    }
    for (Integer d = 0; d < 3; ++d) {
        Canvas->MoveTo(cx - 3, cy - 1 + d);
        Canvas->LineTo(cx - 1, cy + 1 + d);
        Canvas->LineTo(cx + 4, cy - 4 + d);
    }
}

// Runs the item's drawing events when the menu is drawn by its owner; false when there are none.
bool OwnerDrawItem(TMenu& Menu, TMenuItem* Item, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State)
{
    if (!Menu.OwnerDraw()) return false;
    const TMenuItemDrawEvents* events = DrawEvents().Find(Item);
    if (!events) return false;
    if (events->OnAdvancedDrawItem) {
        events->OnAdvancedDrawItem(Item, Canvas, Rect, State);
        return true;
    }
    if (events->OnDrawItem) {
        events->OnDrawItem(Item, Canvas, Rect, State.Contains(odSelected));
        return true;
    }
    return false;
}

void OwnerMeasureItem(TMenu& Menu, TMenuItem* Item, TCanvas* Canvas, Integer& Width, Integer& Height)
{
    if (!Menu.OwnerDraw()) return;
    const TMenuItemDrawEvents* events = DrawEvents().Find(Item);
    if (events && events->OnMeasureItem) events->OnMeasureItem(Item, Canvas, Width, Height);
}

// The height of a row of the bar, in the canvas's font.
Integer BarRowHeight(TCanvas* Canvas)
{
    return Canvas->TextHeight("Wg") + 6;
}

// The colours of an item's background and text for its state.
void PrepareItemColors(TCanvas* Canvas, TOwnerDrawState State)
{
    const bool selected = State.Contains(odSelected);
    Canvas->Brush()->SetColor(selected ? clHighlight : clMenu);
    Canvas->Font()->SetColor(State.Contains(odDisabled) ? clGrayText : selected ? clHighlightText : clMenuText);
}

}  // namespace

void InstallMenuMessageFilter()
{
    std::function<bool(TMsg&)>& filter = Desktop().OnMessage;
    if (filter.target<TMenuMessageFilter>()) return;
    filter = TMenuMessageFilter{std::move(filter)};
}

TMenuItemDrawEvents& MenuItemDrawEvents(TMenuItem* Item)
{
    return DrawEvents().Of(Item);
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr))
{
    InstallChildParentHook();
    InstallMenuMessageFilter();
}

TMenu::~TMenu()
{
    CloseMenu();
    delete items_;
}

void TMenu::SetImages(TCustomImageList* Value)
{
    if (images_ == Value) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = Value;
    if (images_) images_->FreeNotification(this);
}

TFont* MenuFont()
{
    static TFont font;
    return &font;
}

TSize MenuButtonSize()
{
    TBitmap measure;
    measure.SetWidth(1);
    measure.SetHeight(1);
    measure.Canvas()->Font()->Assign(MenuFont());
    const Integer height = measure.Canvas()->TextHeight("Wg") + 6;
    return {height, height};
}

void TMenu::PaintDropDownFrame(TMenuWindow* Window, TCanvas* Canvas)
{
    TRect frame = Window->ClientRect();
    DrawEdge(Canvas->Handle(), frame, EDGE_RAISED, BF_RECT);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_) images_ = nullptr;
}

bool TMenu::IsShortCut(Word Key, TShiftState Shift)
{
    return items_->DispatchShortCut(KeyToShortCut(Key, Shift));
}

void TMenu::OpenLevel(TMenuItem* Item, const TPoint& ScreenPos, TCustomForm* KeyForm)
{
    CloseMenu();
    window_ = std::make_unique<TMenuWindow>(*this, Item, KeyForm);
    window_->ShowAt(ScreenPos);
    OpenMenus().push_back(this);
}

void TMenu::CloseMenu()
{
    auto& open = OpenMenus();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (!window_) return;
    FreeLater(std::move(window_));
    Closed();
}

// ---- TMenuWindow ----

TMenuWindow::TMenuWindow(TMenu& Menu, TMenuItem* Parent, TCustomForm* KeyForm)
    : TCustomControl(nullptr), menu_(Menu), parent_(Parent), keyForm_(KeyForm)
{
    SetVisible(false);
    SetParentColor(false);
    SetColor(clMenu);
    if (!keyForm_) return;
    keyForm_->HookWindowProc(TWindowHook(this, &TMenuWindow::KeyHook));
    keyForm_->FreeNotification(this);
}

TMenuWindow::~TMenuWindow()
{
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
    Params.Style = WS_POPUP;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
}

void TMenuWindow::Measure()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const Integer textHeight = canvas->TextHeight("Wg");
    layout_ = TMenuLayout(*parent_, TMenuFlow::Columns, {MenuBorder, MenuBorder}, ColumnGap, [&](TMenuItem* item) {
        Integer w = 0, h = SeparatorHeight;
        if (!item->IsLine()) {
            h = textHeight + 6;
            if (menu_.Images()) h = std::max(h, menu_.Images()->Height() + 4);
            const AnsiString shortcut = ShortCutToText(item->ShortCut());
            w = CheckColumn + canvas->TextWidth(StripHotkey(item->Caption())) + ArrowColumn +
                (shortcut.empty() ? 0 : canvas->TextWidth(shortcut) + 16);
        }
        OwnerMeasureItem(menu_, item, canvas, w, h);
        return TSize{w, h};
    });
    const TPoint extent = layout_.Extent();
    SetBounds(Left(), Top(), extent.X + MenuBorder, extent.Y + MenuBorder);
}

void TMenuWindow::ShowAt(const TPoint& ScreenPos)
{
    Measure();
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
    canvas->Font()->Assign(Font());
    PrepareItemColors(canvas, state);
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
    if (images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count()) {
        images->Draw(canvas, column.Left + (CheckColumn - images->Width()) / 2,
                     column.Top + (column.Height() - images->Height()) / 2, item->ImageIndex(), item->Enabled());
    } else if (item->Checked()) {
        DrawCheck(canvas, column, item->RadioItem(), text);
    }
    if (item->Default()) canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsBold});
    canvas->Brush()->SetStyle(bsClear);
    TRect caption = Rect(r.Left + CheckColumn, r.Top, r.Right - ArrowColumn, r.Bottom);
    canvas->DrawText(item->Caption(), caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    canvas->DrawText(ShortCutToText(item->ShortCut()), caption, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    canvas->Brush()->SetStyle(bsSolid);
    if (item->Count() > 0) {
        const Integer x = r.Right - ArrowColumn / 2 - 2, y = (r.Top + r.Bottom) / 2;
        canvas->Pen()->SetColor(text);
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
    if (child_ && child_->ParentItem() != (Index >= 0 ? parent_->Items(Index) : nullptr)) FreeLater(std::move(child_));
    Invalidate();
}

Integer TMenuWindow::NextSelectable(Integer From, Integer Step) const
{
    const Integer count = parent_->Count();
    Integer index = From;
    for (Integer n = 0; n < count; ++n) {
        index = ((index + Step) % count + count) % count;
        if (IsSelectableItem(parent_->Items(index))) return index;
    }
    return From;
}

void TMenuWindow::Choose(Integer Index)
{
    if (Index < 0 || Index >= parent_->Count()) return;
    TMenuItem* item = parent_->Items(Index);
    if (!item->Visible() || item->IsLine() || !item->Enabled()) return;
    SetSelected(Index);
    if (item->Count() > 0) {
        if (child_) return;
        const TRect r = ItemRect(Index);
        child_ = std::make_unique<TMenuWindow>(menu_, item, nullptr);
        child_->ShowAt(ClientToScreen(TPoint{r.Right, r.Top - MenuBorder}));
        return;
    }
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
            if (bar && Key == VK_LEFT) return bar->HandleKey(Key);
            menu_.CloseMenu();
            if (bar) bar->SetActive(Key == VK_ESCAPE);
            return true;
        default:
            break;
    }
    if (!IsLetterKey(Key)) return true;  // an open menu keeps the keys from the form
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
    Message.Result = 1;
    return true;
}

void TMenuWindow::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const Integer index = ItemAt(X, Y);
    if (index < 0 || parent_->Items(index)->IsLine()) return;
    SetSelected(index);
    if (parent_->Items(index)->Count() > 0 && parent_->Items(index)->Enabled()) Choose(index);
}

void TMenuWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    Choose(ItemAt(X, Y));
}

// ---- TMainMenu ----

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner)
{
    form_ = dynamic_cast<TCustomForm*>(AOwner);
    if (form_) form_->HookWindowProc(TWindowHook(this, &TMainMenu::FormHook));
    Items()->OnChange = TMenuChangeEvent(this, &TMainMenu::ItemsChanged);
}

TMainMenu::~TMainMenu()
{
    CloseMenu();
    // A form going away deletes the bar with its children and needs no unhooking.
    if (!form_ || form_->ComponentState().Contains(csDestroying)) return;
    form_->UnhookWindowProc(TWindowHook(this, &TMainMenu::FormHook));
    delete bar_;
}

void TMainMenu::Loaded()
{
    TMenu::Loaded();
    UpdateForm();
}

void TMainMenu::Closed()
{
    if (!bar_) return;
    bar_->open_ = false;
    bar_->SetActive(false);
}

void TMainMenu::MakeRoom(Integer Height)
{
    for (Integer i = 0; i < form_->ControlCount(); ++i) {
        TControl* control = form_->Controls(i);
        if (control->Align() == alNone) control->SetTop(control->Top() + Height);
    }
    form_->SetClientHeight(form_->ClientHeight() + Height);
}

void TMainMenu::UpdateForm()
{
    const bool wanted = form_ && form_->Menu() == this && !ComponentState().Contains(csDestroying);
    if (wanted == (bar_ != nullptr)) return;
    if (!wanted) {
        CloseMenu();
        const Integer height = bar_->Height();
        delete std::exchange(bar_, nullptr);
        MakeRoom(-height);
        return;
    }
    // The controls keep their place under the bar, and the client area below it keeps its size.
    bar_ = new TMenuBar(nullptr, *this);
    MakeRoom(bar_->Height());
    bar_->SetTop(0);
    bar_->SetParent(form_);
}

void TMainMenu::ItemsChanged(TObject*, TMenuItem* Source, bool Rebuild)
{
    MenuChanged(Source, Rebuild);
}

// The bar follows its items: a break or a hidden item may change its rows.
void TMainMenu::MenuChanged(TMenuItem*, bool)
{
    if (!bar_ || form_->ComponentState().Contains(csDestroying)) return;
    bar_->Invalidate();
    const Integer grown = bar_->WantedHeight() - bar_->Height();
    if (grown == 0) return;
    bar_->SetHeight(bar_->Height() + grown);
    MakeRoom(grown);
}

bool TMainMenu::FormHook(TMessage& Message)
{
    if (Message.Msg == CM_SHOWINGCHANGED || Message.Msg == WM_PAINT) UpdateForm();
    if (Message.Msg != CM_CHILDKEY || !bar_ || OpenWindow()) return false;
    const Word key = static_cast<Word>(Message.WParam);
    const TShiftState shift = KeyShift();
    bool taken = false;
    if (key == VK_MENU || (key == VK_F10 && !shift.Contains(ssShift))) {
        bar_->SetActive(!bar_->Active());
        taken = true;
    } else if (shift.Contains(ssAlt) && IsLetterKey(key)) {
        if (TMenuItem* found = Items()->FindAccelerator(static_cast<char32_t>(key))) {
            bar_->Select(found->MenuIndex(), true);
            taken = true;
        }
    } else if (bar_->Active()) {
        taken = bar_->HandleKey(key);
    } else {
        taken = IsShortCut(key, shift);
    }
    if (taken) Message.Result = 1;
    return taken;
}

// ---- TMenuBar ----

TMenuBar::TMenuBar(TComponent* AOwner, TMainMenu& Menu) : TCustomControl(AOwner), menu_(Menu)
{
    SetParentColor(false);
    SetColor(clMenuBar);
    SetAlign(alTop);
    SetHeight(WantedHeight());
}

TMenuBar::~TMenuBar()
{
    if (menu_.bar_ == this) menu_.bar_ = nullptr;
}

TMenuLayout TMenuBar::Layout()
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const Integer height = BarRowHeight(canvas);
    return TMenuLayout(*menu_.Items(), TMenuFlow::Rows, {2, 1}, 0, [&](TMenuItem* item) {
        return TSize{canvas->TextWidth(StripHotkey(item->Caption())) + 16, height};
    });
}

Integer TMenuBar::WantedHeight()
{
    const TMenuLayout layout = Layout();
    // One row also without items.
    return std::max(layout.Extent().Y, 1 + BarRowHeight(Canvas())) + 1;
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
    menu_.CloseMenu();
    hot_ = Index;
    active_ = Index >= 0;
    open_ = false;
    Invalidate();
    if (Index < 0 || !Open) return;
    TMenuItem* item = menu_.Items()->Items(Index);
    if (!item->Enabled()) return;
    if (item->Count() == 0) {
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
    if (!IsLetterKey(Key)) return true;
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
        if (i == hot_ && (open_ || active_)) state << odSelected;
        if (i == hot_ && !open_) state << odHotLight;
        if (!item->Enabled()) state << odDisabled << odGrayed;
        canvas->Font()->Assign(Font());
        PrepareItemColors(canvas, state);
        if (!state.Contains(odSelected)) canvas->Brush()->SetColor(clMenuBar);
        if (OwnerDrawItem(menu_, item, canvas, r, state)) continue;
        canvas->FillRect(r);
        if (state.Contains(odHotLight) && !state.Contains(odSelected)) {
            TRect edge = r;
            DrawEdge(canvas->Handle(), edge, BDR_RAISEDINNER, BF_RECT);
        }
        canvas->Brush()->SetStyle(bsClear);
        canvas->DrawText(item->Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        canvas->Brush()->SetStyle(bsSolid);
    }
}

void TMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const Integer index = ItemAt(X, Y);
    if (index >= 0 && open_ && index == hot_) return Select(-1, false);
    Select(index, true);
}

void TMenuBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const Integer index = ItemAt(X, Y);
    if (open_) {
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
    if (open_ || active_) return;
    hot_ = -1;
    Invalidate();
}

// ---- TPopupMenu ----

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(Integer X, Integer Y)
{
    InstallMenuMessageFilter();
    if (OnPopup) OnPopup(this);
    TCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    OpenLevel(Items(), {X, Y}, form);
    TMenuWindow* window = OpenWindow();
    if (alignment_ == paRight) window->SetLeft(X - window->Width());
    if (alignment_ == paCenter) window->SetLeft(X - window->Width() / 2);
}

void TPopupMenu::Closed()
{
    if (OnClose) OnClose(this);
}

// ---- published ----

namespace {

template <class C>
TPublished<C> PublishMenu()
{
    return TPublished<C>()
        .Property("Images", &C::Images, &C::SetImages)
        .Property("OwnerDraw", &C::OwnerDraw, &C::SetOwnerDraw)
        .Default(false);
}

const TPublished<TMenu> menu = PublishMenu<TMenu>();
const TPublished<TMainMenu> mainMenu;
const TPublished<TPopupMenu> popupMenu = TPublished<TPopupMenu>()
                                             .Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment)
                                             .Default(paLeft)
                                             .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup)
                                             .Default(true)
                                             .Property("OnPopup", &TPopupMenu::OnPopup);

template <class E, E TMenuItemDrawEvents::*Field>
void PublishDrawEvent(TPublished<TMenuItem>& Item, const char* Name)
{
    Item.Property(
        Name, [](TMenuItem& I) { return MenuItemDrawEvents(&I).*Field; },
        [](TMenuItem& I, E Value) { MenuItemDrawEvents(&I).*Field = Value; });
}

const bool itemEvents = [] {
    TPublished<TMenuItem> item;
    PublishDrawEvent<TMenuMeasureItemEvent, &TMenuItemDrawEvents::OnMeasureItem>(item, "OnMeasureItem");
    PublishDrawEvent<TMenuDrawItemEvent, &TMenuItemDrawEvents::OnDrawItem>(item, "OnDrawItem");
    PublishDrawEvent<TAdvancedMenuDrawItemEvent, &TMenuItemDrawEvents::OnAdvancedDrawItem>(item, "OnAdvancedDrawItem");
    return true;
}();

}  // namespace
