/*
 * Draws a framed panel whose caption sits in a gap of the border, and keeps the children clear of
 * that caption. The side of the caption fixes its text angle, and UpdateCaptionMetrics turns angle
 * and font into captionHeight_, which AlignControls takes off the children's area and Paint uses
 * to place the text band. Changes of font, 3D settings or alignment therefore refresh the metrics
 * before they realign or repaint. A flag marks font changes made by the box itself, so that they
 * do not stop the caption following the panel's font.
 */
#include "controls/framework/ZvCustomGroupBox.h"

#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvFrames.h"
#include "controls/foundation/ZvTextDraw.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"

namespace {

enum TSide { sideTop, sideLeft, sideBottom, sideRight };

// The alignments are declared in groups of three per side, in the order of TSide: gcaLeftTop is 5,
// and 5 / 3 = 1 gives sideLeft. Reordering either enum breaks this and the tables indexed by them.
TSide SideOf(TZvGroupCaptionAlign Alignment)
{
    return static_cast<TSide>(static_cast<Integer>(Alignment) / 3);
}

}  // namespace

TZvGroupLayout GroupBoxLayout(TZvGroupCaptionAlign Alignment, Integer Width, Integer Height, Integer CaptionHeight,
                              Integer CaptionOffset)
{
    // Indexed by the alignment value, so the entries must stay in the enum's order.
    static const TZvAlignment textAlignments[] = {agTopLeft,     agTopCenter,    agTopRight,     agBottomLeft,
                                                  agCenterLeft,  agTopLeft,      agBottomLeft,   agBottomCenter,
                                                  agBottomRight, agTopRight,     agCenterRight,  agBottomRight};
    Integer start = 0;
    Integer end = 0;
    // The offset applies only at the corner the caption starts or ends on; centred captions ignore
    // it. Start and end follow the reading direction: text on the left side reads upwards, so
    // gcaLeftBottom is its start and shortens the band from below.
    switch (Alignment) {
        case gcaTopLeft:
        case gcaLeftBottom:
        case gcaBottomLeft:
        case gcaRightTop:
            start = CaptionOffset;
            break;
        case gcaTopRight:
        case gcaLeftTop:
        case gcaBottomRight:
        case gcaRightBottom:
            end = CaptionOffset;
            break;
        default:
            break;
    }
    const Integer h = CaptionHeight;
    const Integer h2 = h / 2;
    TZvGroupLayout layout{{}, {}, textAlignments[Alignment]};
    switch (SideOf(Alignment)) {
        case sideTop:
            // The frame line runs near the middle of the band. In a box of 185 by 105 with caption
            // height 13 and offset 8, gcaTopLeft gives the band (8, 0, 185, 13) and the frame (0,
            // 5, 185, 105).
            layout.Band = {start, 0, Width - end, h};
            layout.Frame = {0, h2 - 1, Width, Height};
            break;
        case sideLeft:
            layout.Band = {0, end, h, Height - start};
            layout.Frame = {h2 - 1, 0, Width, Height};
            break;
        case sideBottom:
            layout.Band = {start, Height - h, Width - end, Height};
            layout.Frame = {0, 0, Width, Height - h2 + 1};
            break;
        case sideRight:
            layout.Band = {Width - h, start + 2, Width, Height - end};
            layout.Frame = {0, 0, Width - h2 + 1, Height};
            break;
    }
    return layout;
}

TZvCustomGroupBox::TZvCustomGroupBox(TComponent* AOwner)
    : TZvCustomParentPanel(AOwner),
      captionFont_(std::make_unique<TFont>()),
      captionFont3D_(std::make_unique<TZv3DCaption>(this)),
      captionEffect_(std::make_unique<TZvFxCaption>(this))
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csSetCaption});
    captionFont3D_->OnChange = TNotifyEvent(this, &TZvCustomGroupBox::SubObjectChanged);
    Bevel()->SetPanelBevel(false);
    captionFont_->OnChange = TNotifyEvent(this, &TZvCustomGroupBox::CaptionFontChanged);
    Bevel()->SetMode(bmWindows);
    UpdateCaptionMetrics();
    SetParentColor(true);
    SetBounds(Left(), Top(), 185, 105);
}

TZvCustomGroupBox::~TZvCustomGroupBox()
{
    // The members are destroyed after this body, captionEffect_ first, and the handlers use it; a
    // late change notice must not reach them.
    captionFont_->OnChange = nullptr;
    captionFont3D_->OnChange = nullptr;
}

void TZvCustomGroupBox::UpdateCaptionMetrics()
{
    static const TZvAngle angles[] = {0, 90, 0, 270};
    captionEffect_->SetAngle(angles[SideOf(alignment_)]);
    // A one-pixel bitmap supplies a canvas for testing the font, so the metrics can be computed
    // before the control has a window.
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->SetFont(captionFont_.get());
    if (captionEffect_->Angle() != 0 && !IsTrueTypeFont(measure.Canvas()) && captionFont_->Name() != "Arial") {
        // Only outline fonts turn.
        ownFontChange_ = true;
        // Setting the name raises OnChange, which enters this method again through
        // CaptionFontChanged. The test for "Arial" above ends that recursion, and the flag keeps
        // captionParentFont_ as it was.
        captionFont_->SetName("Arial");
        ownFontChange_ = false;
    }
    captionHeight_ = GetCaptionHeight(captionEffect_.get(), captionFont_.get());
}

void TZvCustomGroupBox::CaptionFontChanged(TObject*)
{
    if (!ownFontChange_) captionParentFont_ = false;
    UpdateCaptionMetrics();
    if (Loading()) return;
    Realign();
    Invalidate();
}

void TZvCustomGroupBox::SubObjectChanged(TObject* Sender)
{
    if (Sender == captionFont3D_.get()) {
        // The angle follows from the caption's side, not from the 3D settings, so it is held
        // across the copy.
        const TZvAngle angle = captionEffect_->Angle();
        captionEffect_->Assign(captionFont3D_.get());
        captionEffect_->SetAngle(angle);
        UpdateCaptionMetrics();
        if (!Loading()) Invalidate();
        return;
    }
    TZvCustomParentPanel::SubObjectChanged(Sender);
}

void TZvCustomGroupBox::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value) return;
    showAccelChar_ = Value;
    // A null sender cannot match captionFont3D_, so this takes the inherited path and leaves the
    // metrics alone.
    SubObjectChanged(nullptr);
}

void TZvCustomGroupBox::SetAlignment(TZvGroupCaptionAlign Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    // Passing the 3D settings as sender reuses the branch that derives angle and height anew.
    // Realign must come after it, because AlignControls reads captionHeight_.
    SubObjectChanged(captionFont3D_.get());
    Realign();
}

void TZvCustomGroupBox::SetCaptionOffset(Integer Value)
{
    if (captionOffset_ == Value) return;
    captionOffset_ = Value;
    SubObjectChanged(nullptr);
}

void TZvCustomGroupBox::SetCaptionParentFont(bool Value)
{
    if (captionParentFont_ == Value) return;
    captionParentFont_ = Value;
    // The message comes back through WndProc to TakeParentFont, which copies a font only if
    // following was switched on; switching it off leaves the caption font as it is.
    if (Parent()) Perform(CM_PARENTFONTCHANGED);
}

void TZvCustomGroupBox::SetCtlXPCaptionColor(bool Value)
{
    if (ctlXPCaptionColor_ == Value) return;
    ctlXPCaptionColor_ = Value;
    Invalidate();
}

void TZvCustomGroupBox::TakeParentFont(TFont* Carried)
{
    if (!captionParentFont_) return;
    // Without the flag, CaptionFontChanged would take this copy for a change by the user and end
    // the following at the first parent font.
    ownFontChange_ = true;
    captionFont_->Assign(Carried ? Carried : Font());
    ownFontChange_ = false;
}

void TZvCustomGroupBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_PARENTFONTCHANGED:
            // The inherited handler runs first, so that Font() is up to date when TakeParentFont
            // falls back on it.
            TZvCustomParentPanel::WndProc(Message);
            // A non-zero WParam carries the font in LParam.
            return TakeParentFont(Message.WParam != 0 ? reinterpret_cast<TFont*>(Message.LParam) : nullptr);
        case CM_DIALOGCHAR:
            if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
                // The caption's accelerator moves the focus into the box, to its first child; a
                // result of 1 ends the search for a control that takes the key.
                SelectFirst();
                Message.Result = 1;
                return;
            }
            return TZvCustomParentPanel::WndProc(Message);
        case CM_ENABLEDCHANGED:
            TZvCustomParentPanel::WndProc(Message);
            return Invalidate();
        case CM_TEXTCHANGED:
            TZvCustomParentPanel::WndProc(Message);
            Invalidate();
            return Realign();
        default:
            TZvCustomParentPanel::WndProc(Message);
    }
}

void TZvCustomGroupBox::CreateParams(TCreateParams& Params)
{
    TZvCustomParentPanel::CreateParams(Params);
    if (Bevel()->Mode() != bmWindows) return;
    // In this mode PaintFrame draws the border with its gap for the caption, so a border from the
    // window itself would be a second one.
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    Params.Style &= ~WS_BORDER;
}

void TZvCustomGroupBox::AlignControls(TControl* AControl, TRect& Rect)
{
    // The strip is taken off before the inherited layout sees the rectangle: with height 13 and a
    // top caption, Top goes from 0 to 13. It is reserved for an empty caption too, as the height
    // depends on font and effect, not on the text.
    switch (SideOf(alignment_)) {
        case sideTop:
            Rect.Top += captionHeight_;
            break;
        case sideLeft:
            Rect.Left += captionHeight_;
            break;
        case sideBottom:
            Rect.Bottom -= captionHeight_;
            break;
        case sideRight:
            Rect.Right -= captionHeight_;
            break;
    }
    TZvCustomParentPanel::AlignControls(AControl, Rect);
}

void TZvCustomGroupBox::PaintFrame(const TRect& Frame)
{
    TZvBevel* bevel = Bevel();
    bevel->SetPanelBevel(false);
    TRect r = Frame;
    if (bevel->Mode() != bmWindows) {
        TRect inner;
        bevel->PaintBevel(Canvas(), r, inner, true);
    } else if (IsThemed()) {
        const Integer state = Enabled() ? 27 : 28;
        GetZvThemeServices()->DrawElement(GetActiveThemeMode(), Canvas(), nullptr, r, {teButton, 4, state});
    } else {
        DrawBorderStyle(Canvas(), r, lsFrameInset);
    }
}

void TZvCustomGroupBox::Paint()
{
    if (Loading() || !HandleAllocated()) return;
    PaintBackground();
    const WideString text = UTF8Decode(Caption());
    // A blank caption needs no gap, so the frame takes the whole client rectangle instead of
    // starting half a caption lower.
    if (Trim(Caption()).empty()) return PaintFrame(ClientRect());
    const TZvGroupLayout layout = GroupBoxLayout(alignment_, Width(), Height(), captionHeight_, captionOffset_);
    const Cardinal prefix = showAccelChar_ ? 0 : DT_NOPREFIX;
    const Cardinal reading = UseRightToLeftReading() ? DT_RTLREADING : 0;
    TRect textRect;
    AlignCaption(layout.TextAlignment, text, captionEffect_.get(), textRect, prefix | reading, showAccelChar_, false,
                 captionFont_.get(), layout.Band);
    TCanvas* canvas = Canvas();
    const int saved = canvas->SaveDC();
    // Cutting the text rectangle out of the clip region leaves the gap in the frame, whichever way
    // PaintFrame draws it. The saved state must be restored before the text is drawn, or the text
    // would be clipped away as well.
    canvas->ExcludeClipRect(textRect.Left, textRect.Top, textRect.Right, textRect.Bottom);
    PaintFrame(layout.Frame);
    canvas->RestoreDC(saved);
    canvas->Brush()->SetColor(Color());
    canvas->SetFont(captionFont_.get());
    if (IsThemed() && ctlXPCaptionColor_) {
        const TColor themed = GetZvThemeServices()->GetThemeColor(GetActiveThemeMode(), teButton, 3803, Enabled() ? 1 : 2, 4);
        // With clNone the caption font's own colour stays.
        if (themed != clNone) canvas->Font()->SetColor(themed);
    }
    const Cardinal format = DrawTextBiDiModeFlags(AlignmentToDrawTextFlags[layout.TextAlignment] | DT_SINGLELINE |
                                                  DT_EXPANDTABS | prefix);
    DrawEffectText(canvas, text, captionEffect_.get(), nullptr, Enabled() ? ETF_ENABLED : 0, format, textRect);
    canvas->SetFont(Font());
}

namespace {

const TPublished<TZvCustomParentPanel> parentPanel;

const TPublished<TZvCustomGroupBox> customGroupBox;

}  // namespace
