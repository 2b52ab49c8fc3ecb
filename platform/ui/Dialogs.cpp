/*
 * Shows modal message boxes and returns the answer chosen. The entry points turn their flags or
 * button sets into one TMessageBoxRequest, which goes to an installed handler or, without one, to
 * a form run modally on the spot. The form measures the text, sizes itself around icon, text and a
 * row of buttons, and ends when a button, Escape or closing sets its modal result. Text too tall
 * for the screen share scrolls inside the box, driven by wheel and keys that the form receives and
 * passes on.
 */
#include "platform/ui/Dialogs.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/UiConsts.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// Built on first use, so a handler can be set even while other static objects are being
// constructed. It starts empty, which means the built-in box.
TMessageBoxHandler& Handler()
{
    static TMessageBoxHandler handler;
    return handler;
}

// Layout of the classic message box at 96 pixels per inch.
constexpr Integer HorzMargin = 12;
constexpr Integer VertMargin = 13;
// Between the icon and the text.
constexpr Integer HorzSpacing = 15;
// Between the icon or text, whichever is taller, and the buttons.
constexpr Integer VertSpacing = 16;
constexpr Integer ButtonWidth = 75;
constexpr Integer ButtonHeight = 23;
constexpr Integer ButtonSpacing = 6;
constexpr Integer IconSize = 32;
// A text taller than this share of the screen scrolls, with a bar this wide beside it.
constexpr Integer ScreenShareTextMax = 2;  // half
constexpr Integer ScrollBarWidth = 12;
// Lines scrolled for one notch of the wheel.
constexpr Integer WheelLines = 3;

AnsiString AnswerCaption(Integer Answer)
{
    switch (Answer) {
        case IDOK:
            return rtlconsts::SMsgDlgOK;
        case IDCANCEL:
            return rtlconsts::SMsgDlgCancel;
        case IDABORT:
            return rtlconsts::SMsgDlgAbort;
        case IDRETRY:
            return rtlconsts::SMsgDlgRetry;
        case IDIGNORE:
            return rtlconsts::SMsgDlgIgnore;
        case IDYES:
            return rtlconsts::SMsgDlgYes;
        case IDNO:
            return rtlconsts::SMsgDlgNo;
        case mrAll:
            return rtlconsts::SMsgDlgAll;
        case mrNoToAll:
            return rtlconsts::SMsgDlgNoToAll;
        case mrYesToAll:
            return rtlconsts::SMsgDlgYesToAll;
        // Any other answer reads as Help, including the mrNone that MessageDlg gives to the help
        // button.
        default:
            return rtlconsts::SMsgDlgHelp;
    }
}

// A push button of the box: closes it with its answer; the help button (answer 0) does nothing.
class TMessageButton : public TCustomControl {
public:
    TMessageButton(TComponent* AOwner, Integer Answer) : TCustomControl(AOwner), answer_(Answer)
    {
        SetCaption(AnswerCaption(Answer));
        SetTabStop(true);
        SetColor(clBtnFace);
    }
    Integer Answer() const { return answer_; }
    // Set by the form after construction and used for the dark frame alone. Return clicks the
    // form's active control, whether or not it is the default button.
    bool Default = false;

    void Click() override
    {
        TCustomControl::Click();
        if (auto* form = GetParentForm(this); form && answer_) form->SetModalResult(answer_);
    }

    void WndProc(TMessage& Message) override
    {
        switch (Message.Msg) {
            case WM_GETDLGCODE:
                // Answered without the inherited handling. The button asks for neither arrow nor
                // tab keys.
                Message.Result = DLGC_BUTTON;
                return;
            case CM_DIALOGCHAR:
                // Result stays as it was when the letter isn't this button's accelerator, so the
                // character is not reported as handled.
                if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
                    Click();
                    Message.Result = 1;
                }
                return;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                // Paint draws the focus, so both changes need a repaint; the inherited handling
                // still follows.
                Invalidate();
                break;
            default:
                break;
        }
        TCustomControl::WndProc(Message);
    }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override
    {
        if (Button == mbLeft && CanFocus()) SetFocus();
        // Paint shows the button pushed while csLButtonDown is set, so pressing and releasing each
        // ask for a repaint.
        Invalidate();
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }

    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override
    {
        Invalidate();
        TCustomControl::MouseUp(Button, Shift, X, Y);
    }

    void KeyDown(Word& Key, TShiftState Shift) override
    {
        // The inherited call comes first, so a key handler that sets Key to 0 keeps the space bar
        // from clicking.
        TCustomControl::KeyDown(Key, Shift);
        if (Key == VK_SPACE) Click();
    }

    void Paint() override
    {
        TCanvas* canvas = Canvas();
        TRect r = ClientRect();
        if (Focused() || Default) {
            canvas->Brush()->SetColor(clWindowFrame);
            canvas->FrameRect(r);
            // Leaves the frame one pixel on each side, so the button face drawn next does not
            // cover it.
            InflateRect(r, -1, -1);
        }
        const bool pushed = ControlState().Contains(csLButtonDown);
        // DFCS_ADJUSTRECT shrinks r to the inside of the button's edges, and the caption and focus
        // rectangle are then placed within that.
        DrawFrameControl(canvas, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pushed ? DFCS_PUSHED : 0));
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(clBtnText);
        canvas->DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (Focused()) {
            InflateRect(r, -2, -2);
            canvas->DrawFocusRect(r);
        }
    }

private:
    Integer answer_;
};

// The icon of a message box, drawn in the classic colours.
class TMessageIcon : public TGraphicControl {
public:
    TMessageIcon(TComponent* AOwner, Integer Icon) : TGraphicControl(AOwner), icon_(Icon)
    {
        SetBounds(0, 0, IconSize, IconSize);
    }

protected:
    void Paint() override
    {
        TCanvas* canvas = Canvas();
        const TRect r = ClientRect();
        canvas->Pen()->SetColor(clBlack);
        // Any icon value not named here is drawn as the information sign.
        switch (icon_) {
            case MB_ICONHAND:
                return Symbol(canvas, r, clRed, clWhite, "X", false);
            case MB_ICONEXCLAMATION:
                return Symbol(canvas, r, clYellow, clBlack, "!", true);
            case MB_ICONQUESTION:
                return Symbol(canvas, r, clWhite, clBlue, "?", false);
            default:
                return Symbol(canvas, r, clWhite, clBlue, "i", false);
        }
    }

private:
    // Draws the face, a triangle or an ellipse, with the sign in bold centred on it.
    static void Symbol(TCanvas* canvas, const TRect& r, TColor face, TColor ink, const char* sign, bool triangle)
    {
        canvas->Brush()->SetColor(face);
        if (triangle) {
            // At 32 by 32 the corners are (16, 0), (31, 31) and (0, 31). They count from 0, which
            // suits a client rectangle.
            const TPoint corners[] = {{r.Width() / 2, 0}, {r.Width() - 1, r.Height() - 1}, {0, r.Height() - 1}};
            canvas->Polygon(corners);
        } else {
            canvas->Ellipse(r);
        }
        TRect text = r;
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(ink);
        canvas->Font()->SetStyle({fsBold});
        // A negative height asks for the height of the characters rather than of the line cell.
        canvas->Font()->SetHeight(-20);
        canvas->DrawText(sign, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    Integer icon_;
};

// The text of a message box. When taller than it is shown, it scrolls: by the wheel, the arrow and page keys
// (which its box previews) and a click on the bar beside it.
class TMessageText : public TGraphicControl {
public:
    TMessageText(TComponent* AOwner, const AnsiString& Text) : TGraphicControl(AOwner), text_(Text) {}

    // Width and FullHeight: the laid-out text; Shown: the height it gets, a scroll bar beside it when less.
    void Place(Integer Left, Integer Top, Integer Width, Integer FullHeight, Integer Shown)
    {
        textWidth_ = Width;
        fullHeight_ = FullHeight;
        // Scrolls compares with fullHeight_, so that must be set first. A text 300 wide and 900
        // high, shown at 500, gets bounds of 312 by 500; one that fits gets no bar.
        SetBounds(Left, Top, Width + (Scrolls(Shown) ? ScrollBarWidth : 0), std::min(FullHeight, Shown));
    }
    bool Scrolls() const { return Scrolls(Height()); }
    Integer Offset() const { return offset_; }
    void ScrollLines(Integer Lines) { ScrollTo(offset_ + Lines * LineHeight()); }
    // A page is one line less than the height shown, so a line of the old page stays in view. It
    // is at least one pixel.
    void ScrollPages(Integer Pages) { ScrollTo(offset_ + Pages * std::max(Height() - LineHeight(), 1)); }

protected:
    void Paint() override
    {
        TCanvas* canvas = Canvas();
        // Starting above the control by offset_ brings the scrolled part into view. The width is
        // the measured one, without the bar, so lines break where they did when measured.
        TRect r = Rect(0, -offset_, textWidth_, Height());
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(clWindowText);
        // These flags must match those in TextExtent, or the drawn text would not have the height
        // that was measured.
        canvas->DrawText(text_, r, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        if (!Scrolls()) return;
        const TRect bar = Rect(Width() - ScrollBarWidth, 0, Width(), Height());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clScrollBar);
        canvas->FillRect(bar);
        // The thumb is to the bar as the shown height is to the full one: 300 of 900 gives 300 *
        // 300 / 900 = 100. It is kept from getting shorter than the bar is wide.
        const Integer thumb = std::max(Height() * Height() / fullHeight_, ScrollBarWidth);
        // Spreads the offsets over the thumb's free way. In the same example the last offset, 600,
        // gives 600 * 200 / 600 = 200, so the thumb ends at the bottom. The divisor is above zero
        // because Scrolls() held.
        const Integer top = MulDiv(offset_, Height() - thumb, fullHeight_ - Height());
        canvas->Brush()->SetColor(clBtnShadow);
        canvas->FillRect(Rect(bar.Left + 2, top, bar.Right - 2, top + thumb));
    }

    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override
    {
        TGraphicControl::MouseDown(Button, Shift, X, Y);
        // With 300 of 900 shown and an offset of 300 the limit is 100: a click above it pages up,
        // and one from there down, on the thumb too, pages down.
        if (Button == mbLeft && Scrolls() && X >= Width() - ScrollBarWidth)
            ScrollPages(Y < MulDiv(offset_, Height(), fullHeight_) ? -1 : 1);
    }

private:
    bool Scrolls(Integer Shown) const { return fullHeight_ > Shown; }
    Integer LineHeight() { return std::max(Canvas()->TextHeight("Ag"), 1); }
    void ScrollTo(Integer Offset)
    {
        // Stops at both ends: 300 shown of 900 allows offsets from 0 to 600, and a text that fits
        // allows only 0.
        const Integer offset = std::clamp(Offset, 0, std::max(fullHeight_ - Height(), 0));
        if (offset == offset_) return;
        offset_ = offset;
        Invalidate();
    }

    AnsiString text_;
    Integer textWidth_ = 0;
    Integer fullHeight_ = 0;
    Integer offset_ = 0;
};

// The built-in box. It keeps its own copy of the request, and its icon, text and buttons are owned
// by it and freed with it.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(const TMessageBoxRequest& Request) : TForm(nullptr), request_(Request)
    {
        SetBorderStyle(bsDialog);
        SetBorderIcons({biSystemMenu});
        SetCaption(Request.Caption);
        SetPosition(poScreenCenter);
        if (Request.Flags & (MB_TOPMOST | MB_SYSTEMMODAL)) SetFormStyle(fsStayOnTop);
        OnCloseQuery = TCloseQueryEvent(this, &TMessageForm::AllowClose);
        SetKeyPreview(true);  // the arrow and page keys scroll a long text, whichever button has the focus
        // Runs last, since it reads request_ and sizes the form by its contents.
        Build();
    }

    void WndProc(TMessage& Message) override
    {
        // Seen before TForm handles it, so Escape and Return follow the rules of the box. Other
        // dialog keys go on to the form.
        if (Message.Msg == CM_DIALOGKEY && DialogKey(static_cast<Word>(Message.WParam))) {
            Message.Result = 1;
            return;
        }
        TForm::WndProc(Message);
    }

private:
    void Build()
    {
        if (const Integer icon = request_.Flags & MB_ICONMASK) {
            icon_ = new TMessageIcon(this, icon);
            icon_->SetParent(this);
        }
        // With an icon the text starts 32 + 15 = 47 further right.
        const Integer iconWidth = icon_ ? IconSize + HorzSpacing : 0;
        const auto count = static_cast<Integer>(request_.Buttons.size());
        // Gaps lie between buttons only: three take 3 * 75 + 2 * 6 = 237.
        const Integer buttonsWidth = count * ButtonWidth + (count - 1) * ButtonSpacing;
        // The text wraps at half the screen's width; taller than half its height, it scrolls.
        const Integer wrapWidth = std::max(Screen->Width() / 2, 200);
        const Integer textMax = std::max(Screen->Height() / ScreenShareTextMax, IconSize);
        TRect text = TextExtent(wrapWidth);
        // Wrapped again narrower, so that text and scroll bar together still keep to wrapWidth.
        if (text.Height() > textMax) text = TextExtent(wrapWidth - ScrollBarWidth);
        text_ = new TMessageText(this, request_.Text);
        text_->SetParent(this);
        text_->Place(HorzMargin + iconWidth, VertMargin, text.Width(), text.Height(), textMax);
        const Integer contentHeight = std::max(text_->Height(), icon_ ? IconSize : 0);
        // The wider of content and button row decides. An icon with a text 150 wide needs 197,
        // three buttons need 237, so the client width is 237 + 24 = 261.
        SetClientWidth(std::max(iconWidth + text_->Width(), buttonsWidth) + 2 * HorzMargin);
        // For content as high as the icon this is 32 + 16 + 23 + 26 = 97.
        SetClientHeight(contentHeight + VertSpacing + ButtonHeight + 2 * VertMargin);
        if (icon_) icon_->SetBounds(HorzMargin, VertMargin, IconSize, IconSize);
        Integer x = (ClientWidth() - buttonsWidth) / 2;
        for (Integer answer : request_.Buttons) {
            auto* button = new TMessageButton(this, answer);
            button->SetParent(this);
            button->SetBounds(x, VertMargin + contentHeight + VertSpacing, ButtonWidth, ButtonHeight);
            button->Default = answer == request_.DefaultAnswer;
            // Makes Return give the default answer until the focus moves. A default answer that
            // matches no button leaves none marked.
            if (button->Default) SetActiveControl(button);
            x += ButtonWidth + ButtonSpacing;
        }
    }

    // Measures without drawing: DT_CALCRECT makes DrawText adjust the rectangle to the wrapped
    // text.
    TRect TextExtent(Integer Width)
    {
        TRect text = Rect(0, 0, Width, 0);
        Canvas()->DrawText(request_.Text, text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        return text;
    }

    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override
    {
        if (!text_->Scrolls()) return TForm::DoMouseWheel(Shift, WheelDelta, MousePos);
        // Turning the wheel up gives a positive delta and scrolls back: 120 becomes -1 notch, so
        // -3 lines. The division comes first and counts whole notches.
        text_->ScrollLines(-WheelDelta / WHEEL_DELTA * WheelLines);
        return true;
    }

    void KeyDown(Word& Key, TShiftState Shift) override
    {
        TForm::KeyDown(Key, Shift);
        if (!text_->Scrolls()) return;
        switch (Key) {
            case VK_UP: text_->ScrollLines(-1); break;
            case VK_DOWN: text_->ScrollLines(1); break;
            case VK_PRIOR: text_->ScrollPages(-1); break;
            case VK_NEXT: text_->ScrollPages(1); break;
            default: return;
        }
        // Marks the key as used, so the focused button does not act on it as well.
        Key = 0;
    }

    // Tells whether the key was used up. Escape counts only when the request has a cancel answer;
    // a box of Abort, Retry and Ignore has none.
    bool DialogKey(Word Key)
    {
        if (Key == VK_ESCAPE && request_.CancelAnswer) {
            SetModalResult(request_.CancelAnswer);
            return true;
        }
        if (Key != VK_RETURN) return false;
        // Return presses the focused button, the help button included, and is used up even when no
        // button is active.
        if (auto* button = dynamic_cast<TMessageButton*>(ActiveControl())) button->Click();
        return true;
    }

    // Closing the window (Alt+F4, the close button) answers like Escape, or not at all.
    void AllowClose(TObject* Sender, bool& CanClose)
    {
        // Any result but mrCancel was chosen by a button or Escape and may close the form.
        // closing_ stops a second pass should setting the result lead back here.
        if (ModalResult() != mrCancel || closing_) return;
        closing_ = true;
        // Without a cancel answer the window refuses to close, so one of the buttons has to be
        // used.
        CanClose = request_.CancelAnswer != 0;
        if (CanClose) SetModalResult(request_.CancelAnswer);
        closing_ = false;
    }

    TMessageBoxRequest request_;
    TMessageIcon* icon_ = nullptr;
    TMessageText* text_ = nullptr;
    bool closing_ = false;
};

struct TButtonSet {
    Integer Flags;
    std::vector<Integer> Answers;
    // The answer for Escape and for closing the window; 0 when the box must be answered by a
    // button.
    Integer Cancel;
};

// MB_OK has to stay first, as ButtonSet falls back on the first entry. The order of the answers is
// the order of the buttons, and MessageDlg compares against it.
const TButtonSet buttonSets[] = {
    {MB_OK, {IDOK}, IDOK},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {MB_YESNO, {IDYES, IDNO}, 0},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
};

const TButtonSet& ButtonSet(Integer Flags)
{
    for (const TButtonSet& set : buttonSets) {
        if (set.Flags == (Flags & MB_TYPEMASK)) return set;
    }
    return buttonSets[0];
}

}  // namespace

// Returns the handler that was set before, so a caller can put it back. An empty one brings back
// the built-in box.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler)
{
    return std::exchange(::Handler(), std::move(Handler));
}

Integer ShowMessageBox(const TMessageBoxRequest& Request)
{
    // A handler takes over completely: no form is made and the application is not brought to the
    // front.
    if (Handler()) return Handler()(Request);
    if ((Request.Flags & MB_SETFOREGROUND) && Application) Application->BringToFront();
    TMessageForm form(Request);
    return form.ShowModal();
}

Integer ShowMessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags)
{
    const TButtonSet& set = ButtonSet(Flags);
    TMessageBoxRequest request;
    request.Text = Text;
    request.Caption = Caption;
    request.Flags = Flags;
    request.Buttons = set.Answers;
    // The default button's number, counted from 0: MB_DEFBUTTON2 is 0x100 and gives 1, which is No
    // in a Yes/No box. A number past the last button falls back on the first.
    const auto index = static_cast<size_t>((Flags & MB_DEFMASK) >> 8);
    request.DefaultAnswer = index < set.Answers.size() ? set.Answers[index] : set.Answers.front();
    request.CancelAnswer = set.Cancel;
    return ShowMessageBox(request);
}

Integer MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx)
{
    static const char* const captions[] = {rtlconsts::SMsgDlgWarning, rtlconsts::SMsgDlgError,
                                           rtlconsts::SMsgDlgInformation, rtlconsts::SMsgDlgConfirm};
    // Indexed by DlgType, the last entry being mtCustom, which has no icon. The captions have no
    // entry for it, so the application's title is used instead.
    static const Integer icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
    // Indexed by TMsgDlgBtn from mbYes to mbHelp, so the order must follow that type.
    static const Integer answers[] = {mrYes,    mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
                                      mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone};
    TMessageBoxRequest request;
    request.Text = Msg;
    request.Caption = DlgType == mtCustom ? (Application ? Application->Title() : AnsiString()) : captions[DlgType];
    // Buttons appear in the order of the type, whatever order the caller named them in.
    for (int b = mbYes; b <= mbHelp; ++b) {
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(b))) request.Buttons.push_back(answers[b]);
    }
    if (request.Buttons.empty()) request.Buttons.push_back(mrOk);
    Integer type = MB_OK;
    // Finds the flag for a list that equals one of the standard sets, order included. Other lists
    // keep MB_OK; the built-in form goes by Buttons, so it still shows them right.
    for (const TButtonSet& set : buttonSets) {
        if (set.Answers == request.Buttons) type = set.Flags;
    }
    request.Flags = icons[DlgType] | type;
    request.DefaultAnswer = Buttons.Contains(mbOK) ? mrOk : Buttons.Contains(mbYes) ? mrYes : mrRetry;
    // Escape takes the mildest answer on offer: in a box of Yes and No it answers No. With none of
    // these three buttons there is no cancel answer.
    request.CancelAnswer = Buttons.Contains(mbCancel) ? mrCancel
                           : Buttons.Contains(mbNo)   ? mrNo
                           : Buttons.Contains(mbOK)   ? mrOk
                                                      : 0;
    return ShowMessageBox(request);
}

void ShowMessage(const AnsiString& Msg)
{
    MessageDlg(Msg, mtCustom, {mbOK}, 0);
}

// The kind of sound asked for is ignored; each call gives the backend's one beep and reports
// success.
bool MessageBeep(UINT)
{
    Backend().Beep();
    return true;
}
