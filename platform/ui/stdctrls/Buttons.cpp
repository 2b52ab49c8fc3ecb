#include "platform/ui/stdctrls/Buttons.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

constexpr Integer MarkSize = 13;

TControlStyle WithStyles(TControlStyle Style, std::initializer_list<TControlStyleItem> Items)
{
    for (TControlStyleItem item : Items) Style << item;
    return Style;
}

}  // namespace

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style >> csDoubleClicks;
    SetControlStyle(WithStyles(style, {csSetCaption, csOpaque}));
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TButtonControl::SetPressed(bool Value)
{
    if (pressed_ == Value) return;
    pressed_ = Value;
    Invalidate();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        if (CanFocus()) SetFocus();
        SetPressed(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (ControlState().Contains(csLButtonDown)) SetPressed(PtInRect(ClientRect(), TPoint{X, Y}));
    TCustomControl::MouseMove(Shift, X, Y);
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_SPACE && Shift.Empty()) SetPressed(true);
    TCustomControl::KeyDown(Key, Shift);
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift)
{
    const bool click = Key == VK_SPACE && pressed_;
    TCustomControl::KeyUp(Key, Shift);
    if (!click) return;
    SetPressed(false);
    Click();
}

void TButtonControl::PaintBackground()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->SetFont(Font());
}

void TButtonControl::DialogChar(TMessage& Message)
{
    if (!IsAccel(static_cast<Word>(Message.WParam), Caption()) || !CanFocus()) return;
    SetFocus();
    Click();
    Message.Result = 1;
}

void TButtonControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_LBUTTONUP:
            // Before the click, which may run a modal loop.
            SetPressed(false);
            break;
        case CM_DIALOGCHAR:
            return DialogChar(Message);
        case WM_KILLFOCUS:
            SetPressed(false);
            break;
        default:
            break;
    }
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case CM_TEXTCHANGED:
        case CM_ENABLEDCHANGED:
            Invalidate();
            break;
        default:
            break;
    }
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool Value)
{
    if (default_ == Value) return;
    default_ = Value;
    Invalidate();
}

bool TButton::Active() const
{
    if (Focused()) return true;
    const TCustomForm* form = GetParentForm(this);
    return default_ && !(form && dynamic_cast<TButton*>(form->ActiveControl()));
}

void TButton::Click()
{
    if (modalResult_ != mrNone) {
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    }
    TButtonControl::Click();
}

void TButton::DialogKey(TMessage& Message)
{
    const bool enter = Message.WParam == VK_RETURN && Active();
    const bool escape = Message.WParam == VK_ESCAPE && cancel_;
    if ((!enter && !escape) || !Showing() || !EnabledInTree()) return;
    Click();
    Message.Result = 1;
}

void TButton::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY) return DialogKey(Message);
    TButtonControl::WndProc(Message);
}

void TButton::Paint()
{
    PaintBackground();
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (Active()) {
        canvas->Brush()->SetColor(clWindowFrame);
        canvas->FrameRect(rect);
        InflateRect(rect, -1, -1);
    }
    Cardinal state = DFCS_BUTTONPUSH;
    if (Pressed()) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(canvas->Handle(), rect, DFC_BUTTON, state);
    TRect text = rect;
    if (Pressed()) OffsetRect(text, 1, 1);
    DrawCaption(canvas, Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER, Enabled());
    if (Focused()) {
        InflateRect(rect, -3, -3);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Font()->SetColor(clWindowText);
        canvas->DrawFocusRect(rect);
    }
}

TMarkButton::TMarkButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
}

void TMarkButton::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
}

void TMarkButton::Paint()
{
    PaintBackground();
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    const bool markLeft = alignment_ != taLeftJustify;
    const Integer markTop = (client.Height() - MarkSize) / 2;
    TRect mark = Bounds(markLeft ? 0 : client.Right - MarkSize, markTop, MarkSize, MarkSize);
    Cardinal state = MarkState();
    if (Pressed()) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(canvas->Handle(), mark, DFC_BUTTON, state);

    const TSize size = MeasureCaption(Font(), Caption(), DT_SINGLELINE);
    const Integer textLeft = markLeft ? MarkSize + 4 : client.Right - MarkSize - 4 - size.cx;
    TRect text = Bounds(textLeft, (client.Height() - size.cy) / 2, size.cx, size.cy);
    DrawCaption(canvas, Caption(), text, DT_SINGLELINE, Enabled());
    if (Focused()) {
        InflateRect(text, 1, 1);
        canvas->Font()->SetColor(clWindowText);
        canvas->DrawFocusRect(text);
    }
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TMarkButton(AOwner)
{
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (state_ == Value) return;
    state_ = Value;
    Invalidate();
    if (!ComponentState().Contains(csLoading)) TButtonControl::Click();
}

void TCustomCheckBox::Toggle()
{
    switch (state_) {
        case cbUnchecked:
            return SetState(cbChecked);
        case cbChecked:
            return SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
        default:
            return SetState(cbUnchecked);
    }
}

Cardinal TCustomCheckBox::MarkState() const
{
    switch (state_) {
        case cbChecked:
            return DFCS_BUTTONCHECK | DFCS_CHECKED;
        case cbGrayed:
            return DFCS_BUTTON3STATE | DFCS_CHECKED;
        default:
            return DFCS_BUTTONCHECK;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TMarkButton(AOwner) {}

void TRadioButton::SetChecked(bool Value)
{
    if (checked_ == Value) return;
    checked_ = Value;
    Invalidate();
    if (!Value) return;
    UncheckSiblings();
    if (!ComponentState().Contains(csLoading)) TButtonControl::Click();
}

void TRadioButton::UncheckSiblings()
{
    if (!Parent()) return;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        if (other && other != this) other->SetChecked(false);
    }
}

Cardinal TRadioButton::MarkState() const
{
    return DFCS_BUTTONRADIO | (checked_ ? DFCS_CHECKED : 0);
}

void TRadioButton::KeyDown(Word& Key, TShiftState Shift)
{
    const bool forward = Key == VK_DOWN || Key == VK_RIGHT;
    const bool backward = Key == VK_UP || Key == VK_LEFT;
    if ((forward || backward) && Parent()) {
        std::vector<TWinControl*> order;
        Parent()->GetTabOrderList(order);
        const auto count = static_cast<Integer>(order.size());
        Integer at = static_cast<Integer>(std::find(order.begin(), order.end(), this) - order.begin());
        for (Integer step = 1; step < count; ++step) {
            auto* next = dynamic_cast<TRadioButton*>(order[(at + (forward ? step : count - step)) % count]);
            if (next && next->Parent() == Parent() && next->CanFocus()) {
                next->SetFocus();
                next->SetChecked(true);
                break;
            }
        }
        Key = 0;
        return;
    }
    TMarkButton::KeyDown(Key, Shift);
}

void TRadioButton::WndProc(TMessage& Message)
{
    TMarkButton::WndProc(Message);
    if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTARROWS;
}

namespace {

const TPublished<TButtonControl> buttonControl;

const TPublished<TButton> button = TPublished<TButton>()
                                       .Property("Cancel", &TButton::Cancel, &TButton::SetCancel)
                                       .Default(false)
                                       .Property("Default", &TButton::Default, &TButton::SetDefault)
                                       .Default(false)
                                       .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
                                       .Default(mrNone)
                                       .Property("TabStop", &TButton::TabStop, &TButton::SetTabStop)
                                       .Default(true);

const TPublished<TMarkButton> markButton;
const TPublished<TCustomCheckBox> customCheckBox;

const TPublished<TCheckBox> checkBox = TPublished<TCheckBox>()
                                           .Property("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment)
                                           .Default(taRightJustify)
                                           .Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed)
                                           .Default(false)
                                           .Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked)
                                           .Stored(false)
                                           .Property("State", &TCheckBox::State, &TCheckBox::SetState)
                                           .Default(cbUnchecked)
                                           .Property("TabStop", &TCheckBox::TabStop, &TCheckBox::SetTabStop)
                                           .Default(true);

const TPublished<TRadioButton> radioButton =
    TPublished<TRadioButton>()
        .Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment)
        .Default(taRightJustify)
        .Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
        .Default(false)
        .Property("TabStop", &TRadioButton::TabStop, &TRadioButton::SetTabStop)
        .Default(true);

}  // namespace
