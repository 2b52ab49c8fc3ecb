#pragma once
// Menus on the TMenuItem tree: the main menu, a bar at the top of its form, and the popup menu, shown at a
// point in a window that does not take the activation. Items may be drawn by their owner. While a menu is
// open it takes the keys of its form: arrows, Enter, Esc and the items' accelerators.

#include "platform/graphics/ImageList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/models/MenuModel.h"
#include "platform/ui/stdctrls/MenuLayout.h"
#include "platform/ui/stdctrls/OwnerDraw.h"

#include <memory>

using TMenuMeasureItemEvent = TDelegate<void(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)>;
using TMenuDrawItemEvent = TDelegate<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    TDelegate<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)>;

// The drawing events of an item (published on TMenuItem as OnMeasureItem, OnDrawItem, OnAdvancedDrawItem);
// they go with the item when it is freed.
struct TMenuItemDrawEvents {
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
};
TMenuItemDrawEvents& MenuItemDrawEvents(TMenuItem* Item);

// The font the menus draw their items in.
TFont* MenuFont();
// The height of a row of the menu bar and the least width of a bar item.
TSize MenuButtonSize();

class TMenuWindow;

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; the menu's items are its children.
    TMenuItem* Items() const { return items_; }
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    // Items with drawing events are drawn by them; without OwnerDraw the events are not called.
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool Value) { ownerDraw_ = Value; }

    // Clicks the item with the key's shortcut; true when one was clicked.
    bool IsShortCut(Word Key, TShiftState Shift);
    // The item open in a window of this menu, or null.
    TMenuWindow* OpenWindow() const { return window_.get(); }
    // Closes every open level.
    void CloseMenu();

    // Draws the frame of an open level over its window's client area (a raised edge here).
    virtual void PaintDropDownFrame(TMenuWindow* Window, TCanvas* Canvas);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Opens Item's children in a popup at a screen point, for the user.
    void OpenLevel(TMenuItem* Item, const TPoint& ScreenPos, TCustomForm* KeyForm);

private:
    friend class TMenuWindow;
    // Called by the window when an item was chosen or the menu closed.
    virtual void Closed() {}

    TMenuItem* items_;
    TCustomImageList* images_ = nullptr;
    bool ownerDraw_ = false;
    std::unique_ptr<TMenuWindow> window_;
};

class TMenuBar;

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    // The bar on the form whose Menu this is, or null.
    TMenuBar* Bar() const { return bar_; }
    // Puts the bar on the form (or takes it away when the form's Menu is another); called when the owner
    // form shows or paints, and by a program that changes the form's Menu later.
    void UpdateForm();

protected:
    void Loaded() override;
    // After the items changed (Source: the item that changed, or null; Rebuild: items were added, removed
    // or moved): the bar follows its items.
    virtual void MenuChanged(TMenuItem* Source, bool Rebuild);

private:
    friend class TMenuBar;
    bool FormHook(TMessage& Message);
    void ItemsChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
    // Moves the controls placed by hand down by Height and grows the client area by as much.
    void MakeRoom(Integer Height);
    void Closed() override;
    TCustomForm* form_ = nullptr;
    TMenuBar* bar_ = nullptr;
};

// The bar of a main menu: the top-level items in top-aligned rows; an item with a break starts a new row.
class TMenuBar : public TCustomControl {
public:
    TMenuBar(TComponent* AOwner, TMainMenu& Menu);
    ~TMenuBar() override;
    // The item's rectangle in the bar; empty for an invisible one.
    TRect ItemRect(Integer Index);
    Integer ItemAt(Integer X, Integer Y);
    // The highlighted item (hot under the mouse, or open), -1 for none.
    Integer HotItem() const { return hot_; }
    // Opens the item's submenu (or clicks an item without one); -1 closes.
    void Select(Integer Index, bool Open);
    // The bar has the keys (after Alt or F10) without an open submenu.
    bool Active() const { return active_; }
    void SetActive(bool Value);
    // A key while the bar is active or open; true when it was taken.
    bool HandleKey(Word Key);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseLeave() override;

private:
    friend class TMainMenu;
    TMenuLayout Layout();
    // The height that the rows of items need.
    Integer WantedHeight();
    Integer NextVisible(Integer From, Integer Step) const;
    TMainMenu& menu_;
    Integer hot_ = -1;
    bool active_ = false;
    bool open_ = false;
};

ZV_ENUM(TPopupAlignment, paLeft, paRight, paCenter);

// Lets right clicks open the menus that controls offer (GetPopupMenu) and keyboard and clicks reach open
// menus; every menu installs it, and a control that makes its menu only when asked calls it early.
void InstallMenuMessageFilter();

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    // Shows the menu with its top-left corner at the screen point (moved by Alignment); OnPopup first.
    virtual void Popup(Integer X, Integer Y);
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
    // The control that was right-clicked for AutoPopup.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* Value) { popupComponent_ = Value; }
    TNotifyEvent OnPopup;
    // After the menu closed, whether an item was chosen or not.
    TNotifyEvent OnClose;

private:
    void Closed() override;
    bool autoPopup_ = true;
    TPopupAlignment alignment_ = paLeft;
    TComponent* popupComponent_ = nullptr;
};

// One open level of a menu: a popup window with the visible children of an item, in columns where items
// have breaks.
class TMenuWindow : public TCustomControl {
public:
    TMenuWindow(TMenu& Menu, TMenuItem* Parent, TCustomForm* KeyForm);
    ~TMenuWindow() override;
    TMenuItem* ParentItem() const { return parent_; }
    // In client coordinates, for the items of the level (empty for invisible ones).
    TRect ItemRect(Integer Index) const;
    Integer ItemAt(Integer X, Integer Y) const;
    Integer Selected() const { return selected_; }
    void SetSelected(Integer Index);
    // The open submenu window, or null.
    TMenuWindow* Child() const { return child_.get(); }
    // Arrows, Enter, Esc and accelerators; true when taken. Up and Down step through the items in order,
    // going round. Right opens the selected item's submenu; otherwise Left and Right go between columns, and
    // past the outer ones to the neighbouring bar item or back to the level above.
    bool HandleKey(Word Key);
    // Runs the item: opens its submenu, or closes the menu and clicks it.
    void Choose(Integer Index);
    void ShowAt(const TPoint& ScreenPos);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

private:
    void Measure();
    void PaintItem(Integer Index);
    TOwnerDrawState StateOf(Integer Index) const;
    Integer NextSelectable(Integer From, Integer Step) const;
    bool KeyHook(TMessage& Message);

    TMenu& menu_;
    TMenuItem* parent_;
    TCustomForm* keyForm_;
    TMenuLayout layout_;
    Integer selected_ = -1;
    std::unique_ptr<TMenuWindow> child_;
};
