#pragma once
// Interactive items of HTML-subset text: a self-painted check box or radio button, and a live control of a
// registered class configured from the tag's attributes. Both write themselves back as tag text.

#include "controls/edits/ZvHTMLItems.h"
#include "controls/edits/ZvHTMLTags.h"
#include "controls/foundation/ZvWideStrings.h"

#include <memory>
#include <utility>
#include <vector>

class TCanvas;
class TControl;
class TZvHookComponent;
class TZvHTMLInputItem;


class TZvHTMLControlPainter : public TObject {
public:
    explicit TZvHTMLControlPainter(TZvHTMLInputItem* AItem) : Item(AItem) {}
    virtual void Paint(TCanvas* Canvas, const TRect& Rect) {}
    TZvHTMLInputItem* Item;
};

// The classic check box or radio button face, with a focus rectangle round the selected item.
class TZvHTMLCheckBoxPainter : public TZvHTMLControlPainter {
public:
    using TZvHTMLControlPainter::TZvHTMLControlPainter;
    void Paint(TCanvas* Canvas, const TRect& Rect) override;
};

inline constexpr Byte itCheckBox = 0;
inline constexpr Byte itRadio = 1;

class TZvHTMLInputItem : public TZvHTMLItem {
public:
    explicit TZvHTMLInputItem(TZvHTMLData* AOwner);
    ~TZvHTMLInputItem() override;

    void GetTagText(WideString& Text) override;
    void Click() override;
    void KeyPress(WideChar Key) override;

    // A new type gets a new painter; a named radio button joins the data's radio group of its name.
    void SetInputType(Byte Value);
    // Checking a grouped radio button unchecks the others of its group first; the renderer hears of it.
    void SetChecked(bool Value);
    // Copies the style, and from another input item its name, state, type and value.
    void AssignInput(const TZvHTMLItem& Source);
    // "checked" (raises EConvertError on a bad value), "value", "width" and "height".
    void ApplyAttributes(const TZvHTMLAttributes& Attributes);

    bool Checked = false;
    Byte InputType = itCheckBox;
    WideString InputName;
    WideString InputValue;
    std::unique_ptr<TZvHTMLControlPainter> Painter;
};

class TZvHTMLControlItem : public TZvHTMLItem {
public:
    explicit TZvHTMLControlItem(TZvHTMLData* AOwner);
    ~TZvHTMLControlItem() override;

    void GetTagText(WideString& Text) override;
    void FocusControl() override;
    // "vclclass" creates the control (a registered control class other than a form, owned by the renderer's
    // attached control); "width" and "height" size it; other attributes set its published properties of
    // value kinds, never its events or object references.
    void ApplyAttributes(const TZvHTMLAttributes& Attributes);
    // A class name that a control tag may use.
    static bool IsControlClass(const WideString& ClassName);

    std::unique_ptr<TZvHookComponent> ControlHook;
    WideString ControlClassName;
    TZvWideStringList PropList;
    TControl* Control = nullptr;

private:
    void CreateControl(const WideString& ClassName);
    void FreeControl();
};
