/*
 * Extends the platform combo box with appearance properties and with overrides that react to
 * focus, mouse, bounds and loading. Most look setters store a value and request a repaint; the
 * overrides record state for the drawing and pass changes on to the caption label. Further colours
 * are kept beside the control's own, because the flat, disabled and focused states each replace it
 * for a time.
 */
#pragma once
// The styled combo box: the platform combo box with a flat look (own border and drop-down button), an
// etched or raised button, focus colours and border, a notification when the list closes, a settable list
// width and an attached caption label.

#include "controls/styled/AttachedLabel.h"
#include "controls/styled/StyLook.h"
#include "platform/ui/stdctrls/ComboBox.h"

// The order of the bases matters: the combo box is built before the label holder that takes a
// reference to it, and is destroyed after it.
class TStyCustomCombo : public TCustomComboBox, public TLabelled<StyCombo::TLabelPosition> {
public:
    explicit TStyCustomCombo(TComponent* AOwner);
    ~TStyCustomCombo() override;

    bool AutoFocus() const { return autoFocus_; }
    void SetAutoFocus(bool Value) { autoFocus_ = Value; }
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    bool Etched() const { return etched_; }
    void SetEtched(bool Value);
    // 14 to 32; other values are refused.
    void SetButtonWidth(Integer Value);
    bool FocusBorder() const { return focusBorder_; }
    // Requests no repaint; the new value shows the next time the border is drawn.
    void SetFocusBorder(bool Value) { focusBorder_ = Value; }
    Integer DropWidth() const { return dropWidth_; }
    void SetDropWidth(Integer Value);
    TColor FlatLineColor() const { return flatLineColor_; }
    void SetFlatLineColor(TColor Value);
    bool FlatParentColor() const { return flatParentColor_; }
    void SetFlatParentColor(bool Value);
    TColor FocusColor() const { return look_.FocusColor(); }
    void SetFocusColor(TColor Value) { look_.SetFocusColor(Value); }
    TColor FocusBorderColor() const { return look_.FocusBorderColor(); }
    void SetFocusBorderColor(TColor Value) { look_.SetFocusBorderColor(Value); }
    bool DisabledBorder() const { return disabledBorder_; }
    void SetDisabledBorder(bool Value) { disabledBorder_ = Value; }
    // The mouse is over the drop-down button.
    bool ButtonHot() const { return buttonHot_; }

    // While loading, the value is also kept as the colour that SetFlat and Loaded go back to.
    void SetColor(TColor Value);
    void SetEnabled(bool Value) override;


    AnsiString Version() const;
    // Accepts and drops the value, since the version is computed from GetVersionNr.
    void SetVersion(const AnsiString&) {}

    TNotifyEvent OnDropUp;

    void WndProc(TMessage& Message) override;

protected:
    // Virtual, so that a descendant can give its own number to Version.
    virtual Cardinal GetVersionNr() const;
    void Loaded() override;
    void CloseUp() override;
    void DoEnter() override;
    void DoExit() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void BoundsChanged(bool Moved, bool Sized) override;
    void VisibleChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool SunkenBorder() const;
    bool ButtonActive() const;
    void DrawBorders();
    void DrawBorder(TCanvas& Canvas);
    void DrawButton(TCanvas& Canvas);

    bool autoFocus_ = false;
    bool flat_ = false;
    bool etched_ = false;
    // The colour a flat combo gets back when it is enabled again.
    TColor disabledColor_ = clWindow;
    TColor streamedColor_ = clWindow;
    // ParentColor as it was before a flat combo was disabled; SetEnabled restores it.
    bool savedParentColor_ = false;
    bool focusBorder_ = false;
    // Changes only while the combo is enabled.
    bool mouseInside_ = false;
    Integer dropWidth_ = 0;
    bool buttonHot_ = false;
    TColor flatLineColor_ = clBlack;
    bool flatParentColor_ = true;
    TStyFocusLook look_;
    bool disabledBorder_ = true;
    // Tells look_ whether to paint its frame as focused.
    bool hasFocus_ = false;
};

// Inherits the constructor and adds no behaviour of its own.
class TStyComboBox : public TStyCustomCombo {
public:
    using TStyCustomCombo::TStyCustomCombo;
};
