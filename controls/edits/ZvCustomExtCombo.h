#pragma once
// The drop-down edit: a typed edit with one combo button at its right that opens a popup control under
// the edit (above it at the bottom of the work area). A descendant makes the popup control and its items;
// this class opens, places and closes it, routes the keys to it and reports accept or cancel.

#include "controls/edits/ZvCustomMaskEdit.h"
#include "controls/edits/ZvDropDownState.h"
#include "platform/ui/stdctrls/ComboBox.h"

class TZvPopupHost;

// csDropDown and csDropDownList; the others count as csDropDown.
using TZvDropDownStyle = TComboBoxStyle;
using TZvAllowDropEvent = TDelegate<void(TObject* Sender, bool& AllowDrop)>;

class TZvCustomExtCombo : public TZvCustomMaskEdit {
public:
    explicit TZvCustomExtCombo(TComponent* AOwner);
    ~TZvCustomExtCombo() override;

    bool DroppedDown() const { return state_.DroppedDown(); }
    Integer DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(Integer Value) { dropDownWidth_ = Value; }
    TZvDropDownStyle Style() const { return style_; }
    void SetStyle(TZvDropDownStyle Value);
    // Down selects the next item instead of opening the popup.
    bool ArrowKeysSelect = false;
    // The popup control, once made.
    TWinControl* Popup() const { return popup_; }

    // Opens the popup, or closes an open one with cancel.
    virtual void DropDown();
    void CloseUp(bool Accept);

    TZvAllowDropEvent OnAllowDropDown;
    TNotifyEvent OnBeforeDropDown;
    TNotifyEvent OnDropDownAccept;
    TNotifyEvent OnDropDownCancel;
    TNotifyEvent OnDropDown;

protected:
    // Where the popup goes, in edit coordinates, before it is turned into screen coordinates.
    virtual void PlacePopup(TPoint& Point) {}
    // Makes the popup control; the edit owns it.
    virtual TWinControl* CreatePopup() = 0;
    virtual void PopupCreated() {}
    virtual void BeforeShowPopup() {}
    virtual bool AllowDropDown();
    virtual void AfterDropDown() {}
    virtual void BeforeDropDown();
    virtual void DropDownCancelled();
    virtual void DropDownAccepted();
    // Modified is set when the text differs from what it was before the popup opened.
    virtual void AcceptFollowUp();
    virtual void SelectNextItem() {}
    virtual void SelectPreviousItem() {}
    // Every message of the popup control passes here before the popup's own procedure; True keeps it from
    // the popup. Nothing is kept here.
    virtual bool PopupWindowProc(TMessage& Message) { return false; }

    void DoCustomButtonClick(TZvSpeedButton* Button, Integer Index) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void DoEnter() override;
    void DoExit() override;
    bool SuppressFocusSelect() override { return style_ == csDropDownList; }
    // csDropDownList keeps one more pixel free on every side.
    void ThemeAdjustTextRect(TRect& Rect) override;
    // The popup's width when it opens.
    virtual Integer PopupWidth() { return Width(); }
    // A focused csDropDownList edit shows its text on silver inside a focus rectangle.
    void BeforeDrawText(TCanvas* Canvas) override;
    void WndProc(TMessage& Message) override;

private:
    // Remember: the click that closed it does not open it again; Refocus: focus returns to the edit.
    void Close(TZvDropDownAction How, bool Remember, bool Refocus);
    void ButtonPressed(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void Open();
    void ShowPopup();
    // The form tells which control got the focus: one outside the edit, its popup and button closes it.
    bool FormMessage(TMessage& Message);
    bool OwnsControl(TControl* Control) const;
    void UnhookForm();
    bool PopupMessage(TMessage& Message) { return PopupWindowProc(Message); }

    TZvDropDownState state_;
    TZvPopupHost* host_ = nullptr;
    TWinControl* popup_ = nullptr;
    TWinControl* form_ = nullptr;
    Integer dropDownWidth_ = 0;
    TZvDropDownStyle style_ = csDropDown;
    WideString textAtOpen_;
};
