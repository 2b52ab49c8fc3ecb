#pragma once
// The base of the XP-look controls: a drawing state (default, highlighted, clicked, focused) kept from the
// mouse and the focus, repainting only on the notifications a control asks for, nested update brackets, a
// modal result handed to the form on a click, and a theme from the control's own style or a shared style
// manager.

#include "controls/extended/QxExControls.h"

#include <vector>

ZV_ENUM(TQxXPTheme, WindowsXP, OfficeXP);

ZV_ENUM(TQxXPDrawStateItem, dsDefault, dsHighlight, dsClicked, dsFocused);
using TQxXPDrawState = Set<TQxXPDrawStateItem, dsDefault, dsFocused>;

// The notifications that may repaint a control, one bit each in this order.
ZV_ENUM(TQxXPControlNotify, cnTextChanged, cnBorderChanged, cnEnabledChanged, cnFocusChanged, cnMouseDown,
        cnMouseEnter, cnMouseLeave, cnMouseMove, cnMouseUp, cnParentColorChanged, cnParentFontChanged,
        cnPosChanged, cnResized);
using TQxXPRedrawTriggers = Set<TQxXPControlNotify, cnTextChanged, cnResized>;

inline const TQxXPRedrawTriggers QxXPDefaultRedrawTriggers{cnTextChanged,  cnEnabledChanged, cnFocusChanged,
                                                               cnMouseDown,    cnMouseEnter,     cnMouseLeave,
                                                               cnMouseUp,      cnParentColorChanged};

class TQxXPCustomControl : public TQxExCustomControl {
public:
    explicit TQxXPCustomControl(TComponent* AOwner);

    TQxXPDrawState DrawState() const { return drawState_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    TQxXPRedrawTriggers RedrawTriggers() const { return redrawTriggers_; }
    void SetRedrawTriggers(TQxXPRedrawTriggers Value) { redrawTriggers_ = Value; }
    // The parent form's active control is an XP-look control (as of the last focus change).
    bool Sibling() const { return sibling_; }

    // Invalidates unless an update bracket is open.
    virtual void Redraw();
    virtual void BeginUpdate();
    // Raises EAssertionFailed for an EndUpdate without BeginUpdate.
    virtual void EndUpdate();
    // Property setters of descendants repaint through here.
    virtual void PropertyRedraw() { Redraw(); }
    // The form's modal result takes ModalResult, then OnClick.
    void Click() override;

    void WndProc(TMessage& Message) override;

protected:
    virtual void HookBorderChanged() { Trigger(cnBorderChanged); }
    virtual void HookEnabledChanged() { Trigger(cnEnabledChanged); }
    virtual void HookFocusedChanged();
    virtual void HookMouseDown();
    virtual void HookMouseEnter();
    virtual void HookMouseLeave();
    virtual void HookMouseMove(TShiftState Shift, Integer X, Integer Y);
    virtual void HookMouseUp();
    virtual void HookParentColorChanged() { Trigger(cnParentColorChanged); }
    virtual void HookParentFontChanged() { Trigger(cnParentFontChanged); }
    virtual void HookPosChanged() { Trigger(cnPosChanged); }
    virtual void HookResized() { Trigger(cnResized); }
    virtual void HookTextChanged() { Trigger(cnTextChanged); }

    void SetDrawState(TQxXPDrawState Value) { drawState_ = Value; }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    // Redraws when the notification is one of the triggers.
    void Trigger(TQxXPControlNotify Notify);

    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Resize() override;
    void FocusSet(HWND PreviousWnd) override;
    void FocusKilled(HWND NextWnd) override;
    bool DialogChar(Word Key, TShiftState Shift) override;
    void TextChanged() override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMFocusChanged(TMessage& Message) override;
    void CMParentColorChanged(TMessage& Message) override;
    void CMParentFontChanged(TMessage& Message) override;

private:
    Integer updateCount_ = 0;
    TQxXPDrawState drawState_{dsDefault};
    bool pressed_ = false;  // the left button went down on this control
    bool sibling_ = false;
    TModalResult modalResult_ = mrNone;
    TQxXPRedrawTriggers redrawTriggers_ = QxXPDefaultRedrawTriggers;
};

class TQxXPCustomStyleControl;

// The theme of one control: its own, or the style manager's while UseStyleManager is set and the control
// has one.
class TQxXPStyle : public TPersistent {
public:
    explicit TQxXPStyle(TQxXPCustomStyleControl* Control) : control_(Control) {}

    TQxXPTheme Theme() const { return theme_; }
    void SetTheme(TQxXPTheme Value);
    bool UseStyleManager() const { return useStyleManager_; }
    void SetUseStyleManager(bool Value);
    // The theme in force.
    TQxXPTheme GetTheme() const;

private:
    TQxXPCustomStyleControl* control_;
    TQxXPTheme theme_ = WindowsXP;
    bool useStyleManager_ = true;
};

class TQxXPCustomComponent : public TComponent {
public:
    explicit TQxXPCustomComponent(TComponent* AOwner) : TComponent(AOwner) {}
};

// A theme shared by the controls registered with it; a new theme repaints them all.
class TQxXPStyleManager : public TQxXPCustomComponent {
public:
    explicit TQxXPStyleManager(TComponent* AOwner) : TQxXPCustomComponent(AOwner) {}
    ~TQxXPStyleManager() override;

    TQxXPTheme Theme() const { return theme_; }
    void SetTheme(TQxXPTheme Value);
    // Adds the controls not listed yet; removes the listed ones.
    void RegisterControls(const std::vector<TQxXPCustomControl*>& Controls);
    void UnregisterControls(const std::vector<TQxXPCustomControl*>& Controls);
    const std::vector<TQxXPCustomControl*>& Controls() const { return controls_; }

    TNotifyEvent OnThemeChanged;

private:
    void RedrawControls();

    std::vector<TQxXPCustomControl*> controls_;  // not owned
    TQxXPTheme theme_ = WindowsXP;
};

class TQxXPCustomStyleControl : public TQxXPCustomControl {
public:
    explicit TQxXPCustomStyleControl(TComponent* AOwner);
    ~TQxXPCustomStyleControl() override;

    TQxXPStyle* Style() const { return style_.get(); }
    void SetStyle(TQxXPStyle* Value);
    TQxXPStyleManager* StyleManager() const { return styleManager_; }
    // Moves the control's registration to the new manager and repaints.
    virtual void SetStyleManager(TQxXPStyleManager* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TQxXPStyle> style_;
    TQxXPStyleManager* styleManager_ = nullptr;
};
