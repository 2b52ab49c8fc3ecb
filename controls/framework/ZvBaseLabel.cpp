/*
 * Keeps a label's size, font and blinking in step with its properties. Setters that affect layout
 * go through SubObjectChanged, which adjusts the size and then repaints, while caption and font
 * messages reach the same two steps through WndProc. Twinkling runs on a timer that exists only
 * while it is switched on outside design mode. Font work skipped during loading is made up in
 * Loaded.
 */
#include "controls/framework/ZvBaseLabel.h"

#include "controls/foundation/ZvTimer.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Strings.h"

TZvBaseLabel::TZvBaseLabel(TComponent* AOwner) : TZvBaseGraphicControl(AOwner) {}

TZvBaseLabel::~TZvBaseLabel() = default;

WideString TZvBaseLabel::GetWideCaption() const
{
    // The caption is held as UTF-8, so this and SetWideCaption must stay exact inverses.
    return UTF8Decode(Caption());
}

void TZvBaseLabel::SetWideCaption(const WideString& Value)
{
    SetCaption(UTF8Encode(Value));
}

bool TZvBaseLabel::IsEmpty()
{
    // An opaque label still has a background to paint, so it is not empty even without text.
    return Transparent() && GetLabelText().empty();
}

void TZvBaseLabel::SubObjectChanged(TObject* Sender)
{
    // Sizing comes first so that the repaint uses the new bounds. It also runs inside an update
    // bracket; only the repaint is held back there.
    AdjustSize();
    RepaintNow();
}

void TZvBaseLabel::FontChanged(TObject* Sender)
{
    if (Loading()) return;
    if (Sender == Font()) SetParentFont(false);
    if (!Reading()) Canvas()->SetFont(Font());
    SubObjectChanged(Sender);
}

void TZvBaseLabel::Loaded()
{
    TZvBaseGraphicControl::Loaded();
    // FontChanged returns early while loading, so the canvas gets its font here, before the size
    // is worked out.
    Canvas()->SetFont(Font());
    AdjustSize();
}

void TZvBaseLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvBaseGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TZvBaseLabel::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value) return;
    showAccelChar_ = Value;
    RepaintNow();
}

void TZvBaseLabel::SetMultiLine(bool Value)
{
    if (multiLine_ == Value) return;
    multiLine_ = Value;
    SubObjectChanged(nullptr);
}

void TZvBaseLabel::SetAlignment(TZvAlignment Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    SubObjectChanged(nullptr);
}

void TZvBaseLabel::SetOptions(TZvLabelOptions Value)
{
    if (options_ == Value) return;
    options_ = Value;
    SubObjectChanged(nullptr);
}

void TZvBaseLabel::SetAutoSize(bool Value)
{
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    AdjustSize();
}

void TZvBaseLabel::SetFocusControl(TWinControl* Value)
{
    focusControl_ = Value;
    // Asks for the opRemove notice that lets Notification clear focusControl_ when the other
    // control is freed.
    if (Value) Value->FreeNotification(this);
}

void TZvBaseLabel::SetFontSmoothing(bool Value)
{
    if (fontSmoothing_ == Value) return;
    fontSmoothing_ = Value;
    ApplyFontSmoothing();
}

void TZvBaseLabel::ApplyFontSmoothing()
{
    // WndProc calls this on each font change, so the test also stops a loop when setting the
    // quality raises another one.
    if ((Font()->Quality() == fqAntialiased) == fontSmoothing_) return;
    Font()->SetQuality(fontSmoothing_ ? fqAntialiased : fqDefault);
}

void TZvBaseLabel::SetTwinkle(bool Value)
{
    if (twinkle_ == Value) return;
    twinkle_ = Value;
    timer_.reset();
    if (twinkle_ && !Designing()) return StartTwinkling();
    // Twinkling may stop in its hidden phase; without this the text would stay hidden.
    twinkleShown_ = true;
    RepaintNow();
}

void TZvBaseLabel::StartTwinkling()
{
    // Both intervals are narrowed to Word, so they must lie within 0 to 65535.
    timer_ = std::make_unique<TZvTimer>(static_cast<Word>(TwinkleVisible), UseGlobalTimer, Enabled(),
                                        TNotifyEvent(this, &TZvBaseLabel::TwinkleTick));
}

void TZvBaseLabel::TwinkleTick(TObject*)
{
    if (!timer_) return;
    twinkleShown_ = !twinkleShown_;
    // Each phase sets its own length: with 700 and 300 the text shows for 700, then hides for 300.
    timer_->SetInterval(static_cast<Word>(twinkleShown_ ? TwinkleVisible : TwinkleInVisible));
    if (Visible()) RepaintNow();
}

void TZvBaseLabel::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_DIALOGCHAR:
            if (showAccelChar_ && focusControl_ && Enabled() && IsAccel(static_cast<Word>(Message.WParam), Caption()) &&
                focusControl_->CanFocus()) {
                // A result of 1 reports the key as taken; if any condition above fails, the base
                // class gets the message.
                focusControl_->SetFocus();
                Message.Result = 1;
                return;
            }
            return TZvBaseGraphicControl::WndProc(Message);
        case CM_FONTCHANGED:
            ApplyFontSmoothing();
            TZvBaseGraphicControl::WndProc(Message);
            // A descendant can set the guard to change the font without the resize and repaint
            // that FontChanged brings.
            if (!fontChangeGuard_) FontChanged(Font());
            return;
        case CM_TEXTCHANGED:
            TZvBaseGraphicControl::WndProc(Message);
            AdjustSize();
            return RepaintNow();
        case CM_HINTSHOW: {
            TZvBaseGraphicControl::WndProc(Message);
            auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
            // The label's text stands in only when it has no hint of its own and the hint is meant
            // for this very control.
            if (info && Hint().empty() && options_.Contains(loShowLabelHint) && info->HintControl == this)
                info->HintStr = GetLabelText();
            return;
        }
        default:
            TZvBaseGraphicControl::WndProc(Message);
    }
}
