#pragma once
// The combo box base of the framework: its theme mode and a label kept beside it (above, below, left or
// right at a spacing), which follows its parent, visibility and enabled state and may be stored as
// "SubLabel". Theme painting is not drawn: the classic look serves every theme mode.

#include "controls/edits/ZvAttachedLabel.h"
#include "controls/foundation/ZvThemeServices.h"
#include "platform/ui/stdctrls/ComboBox.h"

class TZvThemedComboBox : public TCustomComboBox, public TZvLabelled {
public:
    explicit TZvThemedComboBox(TComponent* AOwner) : TCustomComboBox(AOwner), TZvLabelled(this) {}

    TZvThemeMode ThemeMode() const { return themeMode_; }
    void SetThemeMode(TZvThemeMode Value) { themeMode_ = Value; }
    bool ThemeGlobalMode() const { return themeGlobalMode_; }
    void SetThemeGlobalMode(bool Value) { themeGlobalMode_ = Value; }

    void SetParent(TWinControl* AParent) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void WndProc(TMessage& Message) override;

protected:
    bool Themed() const;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZvThemeMode themeMode_ = ttmPlatform;
    bool themeGlobalMode_ = false;
};
