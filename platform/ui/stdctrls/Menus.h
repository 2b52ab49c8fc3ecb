#pragma once
// Menus on the TMenuItem tree: the main menu, a bar at the top of its form, and the popup menu, shown at a
// point in a window that does not take the activation. Items may be drawn by their owner. While a menu is
// open it takes the keys of its form: arrows, Enter, Esc and the items' accelerators.

#include "platform/graphics/ImageList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/models/MenuModel.h"
#include "platform/ui/stdctrls/MenuBar.h"
#include "platform/ui/stdctrls/MenuWindow.h"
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
