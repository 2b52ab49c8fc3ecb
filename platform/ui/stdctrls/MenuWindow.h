#pragma once
// The window of an open menu level.

#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/MenuLayout.h"
#include "platform/ui/stdctrls/OwnerDraw.h"

#include <memory>

class TMenu;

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
