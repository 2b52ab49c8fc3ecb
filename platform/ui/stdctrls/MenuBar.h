#pragma once
// The bar of a main menu at the top of its form.

#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/MenuLayout.h"

class TMainMenu;

// The height of a row of the bar, in the canvas's font.
Integer MenuBarRowHeight(TCanvas* Canvas);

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
