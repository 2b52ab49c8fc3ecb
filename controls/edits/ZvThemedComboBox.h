#pragma once
// The combo box base of the framework: its theme mode, the frame and drop-down button drawn by the theme
// while one is in force (with the button's pressed and hot states and the colour to go back to when theming
// ends), and a label kept beside it (above, below, left or right at a spacing), which follows its parent,
// visibility and enabled state and may be stored as "SubLabel".

#include "controls/edits/ZvAttachedLabel.h"
#include "controls/foundation/ZvThemeServices.h"
#include "platform/ui/stdctrls/ComboBox.h"

class TZvThemedComboBox : public TCustomComboBox, public TZvLabelled {
public:
    explicit TZvThemedComboBox(TComponent* AOwner);

    TZvThemeMode ThemeMode() const { return themeMode_; }
    // Themed: the colour now is the one to go back to; else that colour comes back. Then ThemeChanged.
    void SetThemeMode(TZvThemeMode Value);
    bool ThemeGlobalMode() const { return themeGlobalMode_; }
    void SetThemeGlobalMode(bool Value);

    // The mouse on the drop-down button (pressed, over it) and over the control.
    bool Pressed() const { return pressed_; }
    bool ArrowHot() const { return arrowHot_; }
    bool Hot() const { return hot_; }
    // The colour to go back to when theming ends; clNone until one is learned.
    TColor UnthemedColor() const { return unthemedColor_; }
    // The edit part fills itself with Color at its next paint (set at creation and by ThemeChanged).
    bool NeedErase() const { return needErase_; }

    // The button width anew, the window recreated, the colour moved between the theme's and the unthemed one;
    // nothing while loading.
    virtual void ThemeChanged();
    // The theme's frame and drop-down button over the client area, in the theme's fill colour; only when
    // themed.
    void DrawThemedCombo(TCanvas* Canvas);

    void SetParent(TWinControl* AParent) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void WndProc(TMessage& Message) override;

protected:
    bool Themed() const;
    // The edit part asks for its colours; while themed the first ask makes its next paint fill it with Color.
    // True when the message was taken.
    virtual bool EditColorHook(TMessage& Message);
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    // The theme's scroll-bar width for the combo box, else the system's thumb width.
    void UpdateButtonWidth();
    void SetMouseState(bool& Field, bool Value);

    TZvThemeMode themeMode_ = ttmPlatform;
    bool themeGlobalMode_ = false;
    bool pressed_ = false;
    bool hot_ = false;
    bool arrowHot_ = false;
    bool editKnown_ = false;
    bool paintingThemed_ = false;
    bool needErase_ = true;
    TColor unthemedColor_ = clNone;
};
