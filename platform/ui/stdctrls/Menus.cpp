// Menus: the components, the message filter that closes open menus and opens a control's popup menu on
// a right click, the keys of a form with a main menu, and the drawing events of the items.

#include "platform/ui/stdctrls/Menus.h"

#include "platform/classes/FormReader.h"
#include "platform/graphics/Frames.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/MenuCommon.h"

#include <algorithm>

using namespace menucommon;

namespace {

// The menus with an open level; a press anywhere else closes them.
std::vector<TMenu*>& OpenMenus()
{
    // Built on first use, so a menu created during static initialization finds it ready. OpenLevel
    // adds a menu and CloseMenu removes it.
    static std::vector<TMenu*> menus;
    return menus;
}

// The loop's message filter: a press outside the open menus closes them, a right click offers itself to
// OnContextPopup and opens the popup menu of the control under the mouse. It wraps the filter that was there.
struct TMenuMessageFilter {
    // The filter that was installed before, possibly empty.
    std::function<bool(TMsg&)> Next;

    bool operator()(TMsg& Msg) const
    {
        // Menus close on the press and popups open on the release of the right button, so an old
        // menu is gone before a new one appears. The message goes on to Next in either case, and
        // Next alone decides whether it is swallowed.
        if (Msg.message == WM_LBUTTONDOWN || Msg.message == WM_RBUTTONDOWN || Msg.message == WM_NCLBUTTONDOWN) {
            CloseMenusOutside(FindControl(Msg.hwnd));
        }
        if (Msg.message == WM_RBUTTONUP) AutoPopup(Msg);
        return Next && Next(Msg);
    }

    static void CloseMenusOutside(TWinControl* Target)
    {
        // A press in a menu window or on a bar is left to that window. A null Target, for a window
        // without a control, matches neither and closes the menus.
        if (dynamic_cast<TMenuWindow*>(Target) || dynamic_cast<TMenuBar*>(Target)) return;
        // Works on a copy, because CloseMenu takes the menu out of the list being walked.
        const std::vector<TMenu*> open = OpenMenus();
        for (TMenu* menu : open) menu->CloseMenu();
    }

    static void AutoPopup(const TMsg& Msg)
    {
        TWinControl* window = FindControl(Msg.hwnd);
        if (!window) return;
        TControl* control = window->ControlAtPos(window->ScreenToClient(Msg.pt), false);
        // Goes from the control under the mouse up through its parents. The walk ends when a
        // control handles ContextPopup itself or has a popup menu; one with AutoPopup off ends it
        // too, so a parent's menu does not open in its place.
        for (TControl* c = control ? control : window; c; c = c->Parent()) {
            if (c->ContextPopup(Msg.pt)) return;
            auto* menu = dynamic_cast<TPopupMenu*>(c->GetPopupMenu());
            if (!menu) continue;
            if (!menu->AutoPopup()) return;
            // Set before Popup so that an OnPopup handler can already ask which control was
            // clicked.
            menu->SetPopupComponent(c);
            menu->Popup(Msg.pt.X, Msg.pt.Y);
            return;
        }
    }
};

// Items nested in a menu of a form description go into the menu.
void InstallChildParentHook()
{
    // Each menu's constructor comes here, and without the flag every new menu would wrap the hook
    // once more.
    static bool installed = false;
    if (installed) return;
    installed = true;
    TSetChildParentProc next = SetChildParentHook();
    SetChildParentHook() = [next](TComponent* Child, TComponent* Parent) {
        if (auto* item = dynamic_cast<TMenuItem*>(Child)) {
            // Added to the root item, since a menu has no item list of its own. Pairs other than
            // an item in a menu or in an item go to the earlier hook.
            if (auto* menu = dynamic_cast<TMenu*>(Parent)) return menu->Items()->Add(item);
            if (auto* parentItem = dynamic_cast<TMenuItem*>(Parent)) return parentItem->Add(item);
        }
        if (next) next(Child, Parent);
    };
}

TShortCut KeyToShortCut(Word Key, TShiftState Shift)
{
    // The key code with the modifiers added as flag bits: Ctrl+S becomes 0x53 combined with
    // scCtrl.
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

}  // namespace

void InstallMenuMessageFilter()
{
    std::function<bool(TMsg&)>& filter = Desktop().OnMessage;
    // Looks at the outermost filter only. When a program has since put its own handler in
    // OnMessage, the next call wraps that one, and it keeps running as Next.
    if (filter.target<TMenuMessageFilter>()) return;
    filter = TMenuMessageFilter{std::move(filter)};
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr))
{
    // Hook and filter are installed by the first menu made, so a program without menus does not
    // carry them.
    InstallChildParentHook();
    InstallMenuMessageFilter();
}

TMenu::~TMenu()
{
    // Closes the window while the items still exist, since it shows them. In this destructor
    // Closed no longer reaches a derived class, which is why TMainMenu closes in its own.
    CloseMenu();
    delete items_;
}

void TMenu::SetImages(TCustomImageList* Value)
{
    if (images_ == Value) return;
    // The notification moves along with the pointer, so that Notification can clear images_ when
    // the list is freed before the menu.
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
    // A bitmap of one pixel provides a canvas to measure the font on when no menu window exists
    // yet.
    TBitmap measure;
    measure.SetWidth(1);
    measure.SetHeight(1);
    measure.Canvas()->Font()->Assign(MenuFont());
    const Integer height = MenuBarRowHeight(measure.Canvas());
    return {height, height};
}

void TMenu::PaintDropDownFrame(TMenuWindow* Window, TCanvas* Canvas)
{
    // Paint calls this after filling the background and before drawing the items, so an override
    // may paint the whole client area.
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
    // A menu has one open root level at most. Closing the old one first also keeps this menu from
    // being listed twice in OpenMenus.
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
    // The call may come from a method of this very window, as in Choose, so it must not be
    // destroyed here. Moving it out also makes OpenWindow null before Closed runs, and a CloseMenu
    // called from there returns early.
    FreeLater(std::move(window_));
    Closed();
}

// ---- TMainMenu ----

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner)
{
    // With an owner that is not a form this stays null, and the menu never gets a bar.
    form_ = dynamic_cast<TCustomForm*>(AOwner);
    if (form_) form_->HookWindowProc(TWindowHook(this, &TMainMenu::FormHook));
    Items()->OnChange = TMenuChangeEvent(this, &TMainMenu::ItemsChanged);
}

TMainMenu::~TMainMenu()
{
    // Called here, before the base destructor, so that this class's Closed still runs and resets
    // the bar.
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
    // Moves only controls without alignment. With a bar 20 high, a button at 10 goes to 30 and a
    // client height of 200 becomes 220; calling it with -20 restores both.
    for (Integer i = 0; i < form_->ControlCount(); ++i) {
        TControl* control = form_->Controls(i);
        if (control->Align() == alNone) control->SetTop(control->Top() + Height);
    }
    form_->SetClientHeight(form_->ClientHeight() + Height);
}

void TMainMenu::UpdateForm()
{
    const bool wanted = form_ && form_->Menu() == this && !ComponentState().Contains(csDestroying);
    // Runs on each paint of the form, so it must do nothing when the bar already is as wanted. A
    // bar is created only with a form, so elsewhere a non-null bar_ implies a non-null form_.
    if (wanted == (bar_ != nullptr)) return;
    if (!wanted) {
        CloseMenu();
        // The height is read before the bar goes, because the form has to shrink by exactly that
        // much.
        const Integer height = bar_->Height();
        delete std::exchange(bar_, nullptr);
        MakeRoom(-height);
        return;
    }
    // The controls keep their place under the bar, and the client area below it keeps its size.
    bar_ = new TMenuBar(nullptr, *this);
    // Done before the bar gets its parent, so the bar is not among the controls that are moved
    // down.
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
    // Negative when rows disappear: going from two rows of 20 to one gives -20, which moves the
    // controls up and shrinks the form.
    const Integer grown = bar_->WantedHeight() - bar_->Height();
    if (grown == 0) return;
    bar_->SetHeight(bar_->Height() + grown);
    MakeRoom(grown);
}

bool TMainMenu::FormHook(TMessage& Message)
{
    // Painting and showing are the moments at which a changed Menu of the form is noticed. This
    // comes before the test of bar_, which it may create or delete.
    if (Message.Msg == CM_SHOWINGCHANGED || Message.Msg == WM_PAINT) UpdateForm();
    // While a level is open the key is left to the menu window's own hook.
    if (Message.Msg != CM_CHILDKEY || !bar_ || OpenWindow()) return false;
    const Word key = static_cast<Word>(Message.WParam);
    const TShiftState shift = KeyShift();
    bool taken = false;
    // Alt or F10 switches the bar on and off; Shift+F10 is let through.
    if (key == VK_MENU || (key == VK_F10 && !shift.Contains(ssShift))) {
        bar_->SetActive(!bar_->Active());
        taken = true;
    } else if (shift.Contains(ssAlt) && IsMenuLetterKey(key)) {
        if (TMenuItem* found = Items()->FindAccelerator(static_cast<char32_t>(key))) {
            bar_->Select(found->MenuIndex(), true);
            taken = true;
        }
    } else if (bar_->Active()) {
        taken = bar_->HandleKey(key);
    } else {
        // Shortcuts are tried only while the bar is inactive; an active bar gets the keys for
        // itself.
        taken = IsShortCut(key, shift);
    }
    if (taken) Message.Result = 1;
    return taken;
}

// ---- TPopupMenu ----

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(Integer X, Integer Y)
{
    InstallMenuMessageFilter();
    // Runs before the level is opened and measured, so a handler can still add, hide or rename
    // items.
    if (OnPopup) OnPopup(this);
    // Without an active form the menu still opens, but its window hooks no keys.
    TCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    OpenLevel(Items(), {X, Y}, form);
    TMenuWindow* window = OpenWindow();
    // The width is known only after OpenLevel has measured the items, so alignment moves the
    // window afterwards. For X = 300 and a width of 120, paRight gives 180 and paCenter 240.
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

// These constants exist for what their construction does: it declares the properties during static
// initialization. The defaults given must match the initial values of the members in Menus.h.
const TPublished<TMenu> menu = PublishMenu<TMenu>();
const TPublished<TMainMenu> mainMenu;
const TPublished<TPopupMenu> popupMenu = TPublished<TPopupMenu>()
                                             .Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment)
                                             .Default(paLeft)
                                             .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup)
                                             .Default(true)
                                             .Property("OnPopup", &TPopupMenu::OnPopup);

// The event is a template argument, so one function serves the three types and the lambdas need no
// captures. Reading and writing go through MenuItemDrawEvents, because the events are kept outside
// the item.
template <class E, E TMenuItemDrawEvents::*Field>
void PublishDrawEvent(TPublished<TMenuItem>& Item, const char* Name)
{
    Item.Property(
        Name, [](TMenuItem& I) { return MenuItemDrawEvents(&I).*Field; },
        [](TMenuItem& I, E Value) { MenuItemDrawEvents(&I).*Field = Value; });
}

// The lambda runs once during static initialization; the bool merely gives it something to
// initialize.
const bool itemEvents = [] {
    TPublished<TMenuItem> item;
    PublishDrawEvent<TMenuMeasureItemEvent, &TMenuItemDrawEvents::OnMeasureItem>(item, "OnMeasureItem");
    PublishDrawEvent<TMenuDrawItemEvent, &TMenuItemDrawEvents::OnDrawItem>(item, "OnDrawItem");
    PublishDrawEvent<TAdvancedMenuDrawItemEvent, &TMenuItemDrawEvents::OnAdvancedDrawItem>(item, "OnAdvancedDrawItem");
    return true;
}();

}  // namespace
