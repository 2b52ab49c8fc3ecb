/*
 * Keeps a text label's size, look and accelerator in step with its properties. Setters that alter
 * the text's extent go through AdjustBounds, which measures the caption and resizes the control;
 * those that alter only its placement just repaint. TextFlags supplies the same drawing flags to
 * measuring and painting, so the two agree on wrapping and prefixes. WndProc turns text, font and
 * accelerator messages into calls of Changed and DialogChar.
 */
#include "platform/ui/stdctrls/Label.h"

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // csOpaque makes Transparent() start out false, since that getter reads the style flag and no
    // member of its own.
    TControlStyle style = ControlStyle();
    style << csOpaque << csReplicatable;
    SetControlStyle(style);
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAutoSize(bool Value)
{
    if (AssignIfChanged(autoSize_, Value)) AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (AssignIfChanged(alignment_, Value)) Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (AssignIfChanged(layout_, Value)) Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (AssignIfChanged(wordWrap_, Value)) Changed();
}

void TCustomLabel::SetTransparent(bool Value)
{
    if (Transparent() == Value) return;
    TControlStyle style = ControlStyle();
    if (Value) {
        style >> csOpaque;
    } else {
        style << csOpaque;
    }
    SetControlStyle(style);
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value)
{
    if (focusControl_ == Value) return;
    // The notification is dropped from the old control and asked of the new one, so that
    // Notification can clear the pointer when the control goes away.
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = Value;
    if (focusControl_) focusControl_->FreeNotification(this);
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (AssignIfChanged(showAccelChar_, Value)) Changed();
}

void TCustomLabel::Changed()
{
    AdjustBounds();
    Invalidate();
}

Cardinal TCustomLabel::TextFlags() const
{
    Cardinal flags = DT_EXPANDTABS | AlignmentFlags(alignment_);
    if (wordWrap_) flags |= DT_WORDBREAK;
    // Without DT_NOPREFIX an ampersand marks the accelerator and is not drawn itself.
    if (!showAccelChar_) flags |= DT_NOPREFIX;
    return flags;
}

void TCustomLabel::AdjustBounds()
{
    // While loading, properties arrive one by one, so fitting waits for Loaded.
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    const TSize size = MeasureCaption(Font(), Caption(), TextFlags(), wordWrap_ ? Width() : 0);
    Integer left = Left();
    if (!wordWrap_) {
        // The right edge stays put: with Left 10, Width 65 and a text 40 wide, left becomes 35 and
        // the edge remains at 75. Centred, the same text moves left by 12, to 22. Wrapped text
        // keeps its width and changes only its height.
        if (alignment_ == taRightJustify) left += Width() - size.cx;
        if (alignment_ == taCenter) left += (Width() - size.cx) / 2;
    }
    SetBounds(left, Top(), wordWrap_ ? Width() : size.cx, size.cy);
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(client);
    }
    canvas->SetFont(Font());
    TRect rect = client;
    if (layout_ != tlTop) {
        // DrawCaption gets a rectangle whose top is already moved down, so the text height must be
        // measured here first. In a client 50 high, a text of 20 starts at 30 for tlBottom and at
        // 15 for centring.
        const Integer height = MeasureCaption(Font(), Caption(), TextFlags(), client.Width()).cy;
        rect.Top += layout_ == tlBottom ? client.Height() - height : (client.Height() - height) / 2;
    }
    DrawCaption(canvas, Caption(), rect, TextFlags(), Enabled());
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // Clears the pointer before the control is gone, so DialogChar cannot reach a destroyed one.
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::DialogChar(TMessage& Message)
{
    if (!focusControl_ || !showAccelChar_ || !EnabledInTree()) return;
    // A control that cannot take the focus leaves the message unanswered, with Result untouched.
    if (!IsAccel(static_cast<Word>(Message.WParam), Caption()) || !focusControl_->CanFocus()) return;
    focusControl_->SetFocus();
    Message.Result = 1;
}

void TCustomLabel::WndProc(TMessage& Message)
{
    // The inherited handling runs first, so Changed measures after the base class has dealt with
    // the new text or font.
    TGraphicControl::WndProc(Message);
    switch (Message.Msg) {
        case CM_TEXTCHANGED:
        case CM_FONTCHANGED:
            Changed();
            break;
        case CM_DIALOGCHAR:
            DialogChar(Message);
            break;
        default:
            break;
    }
}

namespace {

const TPublished<TCustomLabel> customLabel;

// The defaults repeat the initial values in the class, and for Transparent the csOpaque set by the
// constructor; change both together.
const TPublished<TLabel> label = TPublished<TLabel>()
                                     .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment)
                                     .Default(taLeftJustify)
                                     .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
                                     .Default(true)
                                     .Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
                                     .Property("Layout", &TLabel::Layout, &TLabel::SetLayout)
                                     .Default(tlTop)
                                     .Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar)
                                     .Default(true)
                                     .Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent)
                                     .Default(false)
                                     .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap)
                                     .Default(false);

}  // namespace
