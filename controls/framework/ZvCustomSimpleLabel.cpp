/*
 * Draws a caption with 3-D effects and lets a click open a target. jumpMode_ decides what Click
 * does: the web and application modes open JumpTarget, the others pass the click to the base
 * label. The link look is written into the label's own Font and cursor, so Paint needs no link
 * code and takes the colour from Font. Paint and AdjustSize both build their flags with
 * LabelTextFlags, so that the ellipsis and edit options count in measuring as they do in drawing.
 */
#include "controls/framework/ZvCustomSimpleLabel.h"

#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvProcs.h"
#include "controls/foundation/ZvWindowHelpers.h"
#include "platform/os/ShellOpen.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/stdctrls/Menus.h"

Cardinal LabelTextFlags(TZvAlignment Alignment, TZvLabelOptions Options)
{
    Cardinal flags = AlignmentToDrawTextFlags[Alignment];
    if (Options.Contains(loPathEllipsis)) flags |= DT_PATH_ELLIPSIS;
    if (Options.Contains(loEndEllipsis)) flags |= DT_END_ELLIPSIS;
    if (Options.Contains(loEditControl)) flags |= DT_EDITCONTROL;
    return flags;
}

TZvCustomSimpleLabel::TZvCustomSimpleLabel(TComponent* AOwner)
    : TZvBaseLabel(AOwner), font3D_(std::make_unique<TZv3DCaption>(this))
{
    font3D_->OnChange = TNotifyEvent(this, &TZvCustomSimpleLabel::FontChanged);
    InstallMenuMessageFilter();
}

TZvCustomSimpleLabel::~TZvCustomSimpleLabel()
{
    // The handler is a method of this label, so it is taken off before the members are destroyed.
    font3D_->OnChange = nullptr;
}

AnsiString TZvCustomSimpleLabel::JumpTarget()
{
    // Trim serves the blank test alone; a Jump that has text is returned with its spaces.
    return Trim(Jump).empty() ? GetLabelText() : Jump;
}

void TZvCustomSimpleLabel::SetFontColor(TColor Color)
{
    fontChangeGuard_ = true;
    Font()->SetColor(Color);
    fontChangeGuard_ = false;
}

void TZvCustomSimpleLabel::ApplyLinkLook()
{
    Font()->SetColor(inActiveColor_);
    if (JumpUnderline) Font()->SetStyle(Font()->Style() + TFontStyles{fsUnderline});
    if (!Designing()) SetCursor(crHandPoint);
}

void TZvCustomSimpleLabel::SetJumpMode(TZvJumpModes Value)
{
    if (jumpMode_ == Value) return;
    jumpMode_ = Value;
    // While the form loads, a change to jmNone leaves the font and cursor alone.
    if (Loading() && Value == jmNone) return;
    if (Value != jmNone) return ApplyLinkLook();
    if (!Designing()) SetCursor(crDefault);
    // The colour from before the link look was not kept, so leaving link mode sets black.
    Font()->SetColor(clBlack);
    if (JumpUnderline) Font()->SetStyle(Font()->Style() - TFontStyles{fsUnderline});
}

void TZvCustomSimpleLabel::SetInActiveColor(TColor Value)
{
    inActiveColor_ = Value;
    if (legacyJump_) Font()->SetColor(Value);
}

void TZvCustomSimpleLabel::Loaded()
{
    TZvBaseLabel::Loaded();
    // Written straight to the field, past SetJumpMode, so the font keeps the colour and style it
    // was loaded with.
    if (legacyJump_) jumpMode_ = jmInternet;
}

void TZvCustomSimpleLabel::Click()
{
    switch (jumpMode_) {
        case jmInternet:
            if (!OpenURL(UTF8Decode(JumpTarget()), false)) {
                // A link that fails to open turns itself off. The field is set directly, so the
                // font and cursor are not reset as SetJumpMode would do.
                jumpMode_ = jmNone;
                SetEnabled(false);
            }
            return;
        case jmApplication:
            ShellOpen(JumpTarget());
            return;
        default:
            TZvBaseLabel::Click();
    }
}

void TZvCustomSimpleLabel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && jumpMode_ != jmNone) Font()->SetColor(ActiveColor);
    TZvBaseLabel::MouseDown(Button, Shift, X, Y);
}

void TZvCustomSimpleLabel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && legacyJump_) Font()->SetColor(inActiveColor_);
    TZvBaseLabel::MouseUp(Button, Shift, X, Y);
}

void TZvCustomSimpleLabel::OpenTarget(TObject*)
{
    Click();
}

void TZvCustomSimpleLabel::CopyTarget(TObject*)
{
    ClipboardSetWideText(UTF8Decode(JumpTarget()));
}

TComponent* TZvCustomSimpleLabel::GetPopupMenu()
{
    TComponent* own = TZvBaseLabel::GetPopupMenu();
    if (own || !ShowURLMenu || jumpMode_ != jmInternet || Designing()) return own;
    if (!urlMenu_) {
        // Owned by this label and freed with it; the items are owned by the menu in turn.
        urlMenu_ = new TPopupMenu(this);
        const std::pair<const char*, void (TZvCustomSimpleLabel::*)(TObject*)> items[] = {
            {"&Open URL", &TZvCustomSimpleLabel::OpenTarget}, {"&Copy URL", &TZvCustomSimpleLabel::CopyTarget}};
        for (const auto& [caption, handler] : items) {
            auto* item = new TMenuItem(urlMenu_);
            item->SetCaption(caption);
            item->OnClick = TNotifyEvent(this, handler);
            urlMenu_->Items()->Add(item);
        }
    }
    return urlMenu_;
}

void TZvCustomSimpleLabel::WndProc(TMessage& Message)
{
    TZvBaseLabel::WndProc(Message);
    if (Message.Msg != CM_HINTSHOW) return;
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    // The label's own Hint takes precedence; the target is filled in when Hint is empty.
    if (info && Hint().empty() && ShowURLInHint && jumpMode_ == jmInternet && info->HintControl == this)
        info->HintStr = JumpTarget();
}

void TZvCustomSimpleLabel::DrawText(const WideString& Text, TRect Rect, Cardinal Flags)
{
    DrawEffectText(Canvas(), Text, font3D_.get(), nullptr, Enabled() ? ETF_ENABLED : 0, Flags, Rect);
}

void TZvCustomSimpleLabel::Paint()
{
    if (painting_ || Loading()) return;
    if (IsEmpty()) {
        if (Designing()) DrawDesignOutline();
        return;
    }
    const WideString text = UTF8Decode(GetLabelText());
    // Blocks a nested Paint while this one runs. The guard clears the flag on every way out, the
    // early return and exceptions included, as a flag left set would stop the label from painting
    // again.
    painting_ = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{painting_};
    TRect rect = ClientRect();
    if (!Transparent()) FillBackground();
    Cardinal flags = DrawTextBiDiModeFlags(0);
    // DrawText honours vertical centring and bottom alignment for single-line text alone, so a
    // multi-line caption in those rows goes through AlignCaption first.
    if (MultiLine() && Alignment() >= agCenterLeft) {
        AlignCaption(Alignment(), text, font3D_.get(), rect, flags, ShowAccelChar(), true, Font(), ClientRect());
    }
    if (!MultiLine()) flags |= DT_SINGLELINE;
    flags |= DT_EXPANDTABS | DT_WORDBREAK | LabelTextFlags(Alignment(), Options());
    // Without this flag DrawText would take an ampersand as an accelerator mark and not show it as
    // a character.
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(Font()->Color());
    if (TwinkleShown()) return DrawText(text, rect, flags);
    // When the normal text is not due, clNone leaves just the background, and another colour has
    // the text drawn in it instead.
    if (TwinkleColor == clNone) return;
    canvas->Font()->SetColor(TwinkleColor);
    DrawText(text, rect, flags);
}

void TZvCustomSimpleLabel::AdjustSize()
{
    // An aligned label gets its size from its parent, so fitting it to the text is left to alNone.
    if (!(AutoSize() || FocusControl()) || Align() != alNone || IsUpdating() || Loading() || Reading()) return;
    TRect rect = ClientRect();
    // Measured from the top left whatever the real alignment, so that rect starts at 0, 0 and its
    // Right and Bottom serve as width and height: a text of 80 by 13 pixels makes the label 80 by
    // 13.
    Cardinal flags = LabelTextFlags(agTopLeft, Options()) | DrawTextBiDiModeFlags(0);
    if (!MultiLine()) flags |= DT_SINGLELINE;
    CalcEffectText(Canvas(), UTF8Decode(GetLabelText()), font3D_.get(), flags, 0, ShowAccelChar(), MultiLine(), Font(),
                   rect);
    SetBounds(Left(), Top(), rect.Right, rect.Bottom);
}

void TZvCustomSimpleLabel::ActionChange(TObject* Sender, bool CheckDefaults)
{
    if (jumpMode_ == jmCustom) TZvBaseLabel::ActionChange(Sender, CheckDefaults);
}
