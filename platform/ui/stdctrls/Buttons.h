#pragma once
// Push buttons, check boxes and radio buttons, and the speed button of tool bars.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/Captions.h"

#include <memory>

ZV_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed);

// What the clickable controls share: the focus on a mouse press, the pressed look while the left button
// or Space is held, and the click on the caption's accelerator.
class TButtonControl : public TCustomControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    void WndProc(TMessage& Message) override;

protected:
    // Held down by the mouse (while over the control) or by Space.
    bool Pressed() const { return pressed_; }
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    // Paints the face colour over the client area and sets up the canvas's font.
    void PaintBackground();

private:
    void SetPressed(bool Value);
    void DialogChar(TMessage& Message);

    bool pressed_ = false;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);

    // Enter clicks a default button unless another button has the focus.
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    // Escape clicks a cancel button.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }
    // Given to the parent form when clicked (so a modal form closes).
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }

    void Click() override;
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;

private:
    // The button Enter clicks: the focused one, or the default one while no button has the focus.
    bool Active() const;
    void DialogKey(TMessage& Message);

    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// A box with a mark left of its caption (right of it with Alignment taLeftJustify).
class TMarkButton : public TButtonControl {
public:
    explicit TMarkButton(TComponent* AOwner);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

protected:
    // The frame-control part and state of the mark.
    virtual Cardinal MarkState() const = 0;
    void Paint() override;

private:
    TAlignment alignment_ = taRightJustify;
};

class TCustomCheckBox : public TMarkButton {
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return state_; }
    // A change fires OnClick, whether the user or the program made it.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    // Whether a click passes through cbGrayed.
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }

    // The user's click: unchecked, checked, grayed (when allowed), unchecked.
    void Toggle();
    void Click() override { Toggle(); }

protected:
    Cardinal MarkState() const override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
};

class TCheckBox : public TCustomCheckBox {
public:
    explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// Checking a radio button unchecks the other radio buttons of the same parent.
class TRadioButton : public TMarkButton {
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const { return checked_; }
    // Checking fires OnClick.
    void SetChecked(bool Value);

    void Click() override { SetChecked(true); }
    void WndProc(TMessage& Message) override;

protected:
    Cardinal MarkState() const override;
    // Arrows move to the next radio button of the group and check it.
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void UncheckSiblings();

    bool checked_ = false;
};

// A window-less tool bar button: a glyph and a caption; in a group (GroupIndex other than 0) of the same
// parent it stays down, and pressing it raises the others.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    Integer GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(Integer Value);
    // Only a button of a group stays down; the last one down comes up only when AllowAllUp is set.
    bool Down() const { return down_; }
    void SetDown(bool Value);
    // Shared by the buttons of a group.
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    // A flat button shows its edge only under the mouse or while down.
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    // Up to four images side by side: up, disabled, pressed, down; the bottom-left colour is transparent.
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* Value) { glyph_->Assign(Value); }
    Integer NumGlyphs() const { return numGlyphs_; }
    // 1 to 4; others are ignored.
    void SetNumGlyphs(Integer Value);

    void Click() override;
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    enum TImageIndex { giUp, giDisabled, giPressed, giDown };
    void GlyphChanged(TObject* Sender);
    void ForEachInGroup(const std::function<void(TSpeedButton&)>& Action);
    void SetPressed(bool Value);
    void SetHot(bool Value);
    void PaintFace(TCanvas* Canvas, TRect& Rect);
    void PaintGlyph(TCanvas* Canvas, Integer X, Integer Y);
    TImageIndex ImageIndex() const;

    Integer groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    std::unique_ptr<TBitmap> glyph_;
    Integer numGlyphs_ = 1;
    bool pressed_ = false;
    bool hot_ = false;
};
