/*
 * Implements the form elements inside HTML text: check boxes and radio buttons drawn by a painter,
 * and real controls created from a class name. ApplyAttributes turns a tag's attributes into
 * state, and GetTagText writes a tag back from the current state. Both kinds reach the renderer
 * through Owner; without it no event fires and no control is created. Radio buttons form groups
 * through the names in the owner's RadioGroups, so InputName has to be set before SetInputType.
 */
#include "controls/edits/ZvHTMLInputItems.h"

#include "controls/edits/ZvHTMLRender.h"
#include "controls/framework/ZvHookComponent.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Frames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

#include <algorithm>

namespace {

// "True"/"False" or a number, 0 being false.
bool ReadBoolean(const WideString& Value)
{
    const AnsiString text = UTF8Encode(Value);
    if (SameText(text, "True")) return true;
    if (SameText(text, "False")) return false;
    Integer number = 0;
    // "2" reads as true and "0" as false; text that is neither a word nor a number throws to the
    // caller.
    if (TryStrToInt(text, number)) return number != 0;
    throw EConvertError("'" + text + "' is not a valid boolean value");
}

// Reads "width" and "height" while they are integers.
template <class Apply>
void ReadSize(const TZvHTMLAttributes& A, Apply SetSize)
{
    for (const char16_t* name : {u"width", u"height"}) {
        if (!ZvHTMLHasAttr(A, name)) continue;
        Integer size = 0;
        // A width such as "50%" ends the reading, so a height beside it is not applied either.
        if (!TryStrToInt(UTF8Encode(ZvHTMLAttr(A, name)), size)) return;
        SetSize(name[0] == u'w', size);
    }
}

Word ToWord(Integer Value)
{
    // Item sizes are held as Word, so 70000 becomes 65535 and -5 becomes 0 instead of wrapping
    // round.
    return static_cast<Word>(std::clamp(Value, 0, 0xFFFF));
}

}  // namespace

// ---- check boxes and radio buttons ----

void TZvHTMLCheckBoxPainter::Paint(TCanvas* Canvas, const TRect& Rect)
{
    // The box is drawn into a bitmap at 0,0 and then copied, so the frame drawing needs no offset
    // to Rect.
    TBitmap face;
    face.SetSize(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
    TRect box{0, 0, face.Width(), face.Height()};
    Cardinal state = Item->InputType == itRadio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (Item->Checked) state |= DFCS_CHECKED;
    DrawFrameControl(face.Canvas()->Handle(), box, DFC_BUTTON, state);
    Canvas->Draw(Rect.Left, Rect.Top, &face);
    if (Item->Owner && Item->Owner->SelectedItem == Item) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->DrawFocusRect(Rect);
    }
}

TZvHTMLInputItem::TZvHTMLInputItem(TZvHTMLData* AOwner) : TZvHTMLItem(AOwner)
{
    Kind = hkInput;
}

TZvHTMLInputItem::~TZvHTMLInputItem() = default;

void TZvHTMLInputItem::SetInputType(Byte Value)
{
    // The painter test lets a call with the current type through as long as no painter has been
    // made.
    if (Value == InputType && Painter) return;
    InputType = Value;
    Painter.reset();
    if (Value == itCheckBox || Value == itRadio) Painter = std::make_unique<TZvHTMLCheckBoxPainter>(this);
    if (Value != itRadio || InputName.empty() || !Owner) return;
    Integer index = Owner->RadioGroups.IndexOf(InputName);
    if (index < 0) index = Owner->RadioGroups.Add(InputName);
    // Numbers start at 1 because SetChecked takes 0 as "in no group". The first name added gets 1,
    // and later radio buttons of the same name find that entry and share it.
    GroupNumber = index + 1;
}

void TZvHTMLInputItem::SetChecked(bool Value)
{
    if (Value == Checked) return;
    if (Value && InputType == itRadio && GroupNumber > 0 && Owner) {
        for (TZvHTMLItem* item : Owner->Focusables) {
            auto* input = dynamic_cast<TZvHTMLInputItem*>(item);
            // Writes the field directly, so the buttons being cleared report nothing; only the one
            // now checked does. This item may be cleared as well, but it gets its value after the
            // loop.
            if (input && input->GroupNumber == GroupNumber) input->Checked = false;
        }
    }
    Checked = Value;
    // Types past itRadio change state without any event.
    if (InputType > itRadio || !Owner || !Owner->Render) return;
    TZvHTMLRender* render = Owner->Render;
    if (render->OnInputChange) render->OnInputChange(render, this);
    if (render->OnChange) render->OnChange(render);
}

void TZvHTMLInputItem::Click()
{
    if (InputType == itRadio && !Checked) SetChecked(true);
    else SetChecked(!Checked);
    if (InputType <= itRadio && Owner && Owner->Render && Owner->Render->OnChange)
        Owner->Render->OnChange(Owner->Render);
}

void TZvHTMLInputItem::KeyPress(WideChar Key)
{
    if (Key != u' ') return;
    // The space bar toggles a check box but can only switch a radio button on; on a checked one
    // SetChecked returns at once.
    if (InputType == itCheckBox) SetChecked(!Checked);
    else if (InputType == itRadio) SetChecked(true);
}

void TZvHTMLInputItem::AssignInput(const TZvHTMLItem& Source)
{
    CopyStyle(Source);
    const auto* input = dynamic_cast<const TZvHTMLInputItem*>(&Source);
    if (!input) return;
    // The name goes first because SetInputType looks up the group by it. Checked is copied
    // directly, so no event fires and other buttons of the group keep their state.
    InputName = input->InputName;
    Checked = input->Checked;
    SetInputType(input->InputType);
    InputValue = input->InputValue;
}

void TZvHTMLInputItem::ApplyAttributes(const TZvHTMLAttributes& Attributes)
{
    if (ZvHTMLHasAttr(Attributes, u"checked")) SetChecked(ReadBoolean(ZvHTMLAttr(Attributes, u"checked")));
    // An absent or empty value leaves the earlier InputValue in place.
    if (const WideString value = ZvHTMLAttr(Attributes, u"value"); !value.empty()) InputValue = value;
    ReadSize(Attributes, [this](bool Width, Integer Size) { (Width ? ItemWidth : ItemHeight) = ToWord(Size); });
}

void TZvHTMLInputItem::GetTagText(WideString& Text)
{
    Text = InputType == itRadio ? u"<input type=\"radio\" " : u"<input type=\"checkbox\" ";
    if (!InputName.empty()) Text += u"name=\"" + InputName + u"\" ";
    if (Checked) Text += u"checked=\"True\" ";
    if (!InputValue.empty()) Text += u"value=\"" + InputValue + u"\" ";
    Text += u">";
}

// ---- embedded controls ----

TZvHTMLControlItem::TZvHTMLControlItem(TZvHTMLData* AOwner)
    : TZvHTMLItem(AOwner), ControlHook(std::make_unique<TZvHookComponent>(nullptr))
{
    Kind = hkControl;
}

TZvHTMLControlItem::~TZvHTMLControlItem()
{
    FreeControl();
}

bool TZvHTMLControlItem::IsControlClass(const WideString& ClassName)
{
    const TClass cls = GetClass(UTF8Encode(ClassName));
    // GetClass knows only registered classes and returns null for others. Forms descend from
    // TControl too, so they are excluded separately.
    return cls && cls->InheritsFrom(ClassOf<TControl>()) && !cls->InheritsFrom(ClassOf<TCustomForm>());
}

void TZvHTMLControlItem::FreeControl()
{
    // The hook lets go before the control is deleted, and Control is already null by then, so
    // nothing reached during the deletion finds a half-destroyed control through this item.
    ControlHook->SetActive(false);
    ControlHook->SetControl(nullptr);
    TControl* control = Control;
    Control = nullptr;
    // A control that is visible but has no parent is not deleted; this item merely forgets it.
    if (control && !(control->Visible() && !control->Parent())) delete control;
}

void TZvHTMLControlItem::CreateControl(const WideString& ClassName)
{
    TZvHTMLRender* render = Owner ? Owner->Render : nullptr;
    TWinControl* host = render ? render->AttachedControl() : nullptr;
    // Without a host or a usable class, Control stays null, and the other methods test for that.
    if (!host || !IsControlClass(ClassName)) return;
    Control = static_cast<TControl*>(GetClass(UTF8Encode(ClassName))->CreateInstance(host));
    Control->SetBounds(0, 0, Control->Width(), Control->Height());
    Control->SetVisible(false);
    // The control's own size is the default; width and height attributes, read later, replace it.
    ItemWidth = ToWord(Control->Width());
    ItemHeight = ToWord(Control->Height());
    if (auto* windowed = dynamic_cast<TWinControl*>(Control)) windowed->SetTabStop(false);
    // The handler runs while the hook is still inactive, so the hook does not see what it changes.
    // The item's size is already taken and is not read again here.
    if (render->OnControlCreated) render->OnControlCreated(render, Control);
    ControlHook->SetControl(Control);
    ControlHook->SetActive(true);
}

void TZvHTMLControlItem::ApplyAttributes(const TZvHTMLAttributes& Attributes)
{
    const WideString cls = ZvHTMLAttr(Attributes, u"vclclass");
    // The same class name keeps the existing control, so applying attributes again only updates
    // it.
    if (!cls.empty() && cls != ControlClassName) {
        FreeControl();
        ControlClassName = cls;
        CreateControl(cls);
    }
    PropList.Clear();
    // Kept for GetTagText, which writes back the properties named here.
    for (const auto& [name, value] : Attributes) PropList.Add(name + u"=" + value);
    ReadSize(Attributes, [this](bool Width, Integer Size) {
        (Width ? ItemWidth : ItemHeight) = ToWord(Size);
        if (Control && Width) Control->SetWidth(Size);
        if (Control && !Width) Control->SetHeight(Size);
    });
    if (!Control) return;
    for (const auto& entry : Attributes) {
        const PPropInfo prop = GetPropInfo(Control, UTF8Encode(entry.first));
        // Object and event properties have no plain text value to set, so they are passed over.
        if (!prop || prop->PropType->Kind == tkClass || prop->PropType->Kind == tkMethod) continue;
        AnsiString text = UTF8Encode(ZvHTMLUnquote(entry.second));
        // Integer properties take the value without a leading '#': "#12" is set as "12".
        if ((prop->PropType->Kind == tkInteger || prop->PropType->Kind == tkInt64) && !text.empty() && text[0] == '#')
            text.erase(0, 1);
        // A value the property rejects is skipped, and the remaining attributes are still applied.
        try {
            SetPropValue(Control, prop->Name, text);
        } catch (const Exception&) {
        }
    }
}

void TZvHTMLControlItem::GetTagText(WideString& Text)
{
    Text.clear();
    if (!Control) return;
    Text = u"<control vclclass=\"" + UTF8Decode(Control->ClassName()) + u"\" ";
    for (Integer i = 0; i < PropList.GetCount(); ++i) {
        const WideString line = PropList.Strings(i);
        // Cut at the first '=', so "caption=a=b" gives "caption". Only the name is used; the value
        // is read from the control, so changes made since the tag was applied are written out.
        const WideString name = line.substr(0, line.find(u'='));
        const PPropInfo prop = GetPropInfo(Control, UTF8Encode(name));
        if (!prop || prop->PropType->Kind == tkClass || prop->PropType->Kind == tkMethod) continue;
        Text += name + u"=\"" + UTF8Decode(GetPropValue(Control, prop->Name)) + u"\" ";
    }
    Text += u">";
}

void TZvHTMLControlItem::FocusControl()
{
    // The cast gives null both for no control and for one without a window. CanFocus is asked
    // first because SetFocus raises an exception on a hidden or disabled control.
    auto* windowed = dynamic_cast<TWinControl*>(Control);
    if (windowed && windowed->CanFocus()) windowed->SetFocus();
}
