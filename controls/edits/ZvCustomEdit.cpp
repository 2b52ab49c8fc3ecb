/*
 * Paints a single line of text and keeps caret, scrolling, selection and mouse positions in step
 * with it. Everything is measured on displayText_, the plain or masked copy of the text, through
 * PrefixWidth, which remembers one result. Whatever changes that copy or the font must clear the
 * remembered width. An edit passes through BeforeChange, TextChangedAt and AfterChange; with an
 * auto-complete attached, the report to the base class waits until the completion is done.
 * Embedded buttons take their room from the right of the text rectangle, and the caret is placed
 * by what remains.
 */
#include "controls/edits/ZvCustomEdit.h"

#include "controls/edits/ZvEditAutoComplete.h"
#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvTextDraw.h"
#include "controls/foundation/ZvThemeServices.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/TextFlags.h"
#include "platform/ui/Caret.h"
#include "platform/ui/stdctrls/EditMessages.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// The caret stands this far inside the text rectangle after the text scrolled.
constexpr Integer ScrollMargin = 2;

}  // namespace

TZvCustomEdit::TZvCustomEdit(TComponent* AOwner)
    : TZvBaseEdit(AOwner), buttons_(std::make_unique<TZvSpecialButtons>(this))
{
}

TZvCustomEdit::~TZvCustomEdit()
{
    // Withdraws the free notification, so the auto-complete keeps no reference to a destroyed
    // edit.
    SetAutoComplete(nullptr);
    buttons_->Detach();
    // reset empties the pointer before it deletes the list, so a layout or image list change
    // arriving meanwhile finds no buttons.
    buttons_.reset();
}

// ---- Properties ----

void TZvCustomEdit::SetPasswordChar(WideChar Value)
{
    if (passwordChar_ == Value) return;
    passwordChar_ = Value;
    // From position 1, because the mask replaces every character shown.
    TextChangedAt(1);
}

void TZvCustomEdit::SetAutoSize(bool Value)
{
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    // When switched off this returns at once and the edit keeps its present size.
    AdjustSize();
}

void TZvCustomEdit::SetCueBanner(const TZvString& Value)
{
    if (cueBanner_ == Value) return;
    cueBanner_ = Value;
    Invalidate();
}

void TZvCustomEdit::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    // The offset counts from BaseX, which depends on the alignment, so the old one has no meaning
    // any more. UpdateCaret then scrolls again if the caret needs it.
    SetScrollOffset(0);
    Invalidate();
    UpdateCaret();
}

void TZvCustomEdit::SetAutoComplete(TZvEditAutoComplete* Value)
{
    if (autoComplete_ == Value) return;
    // Each registration is paired with a removal: the old component is released before the new one
    // is registered.
    if (autoComplete_) autoComplete_->RemoveFreeNotification(this);
    autoComplete_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TZvCustomEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvBaseEdit::Notification(AComponent, Operation);
    // The component is being destroyed, so the pointer must not outlive this call.
    if (Operation == opRemove && AComponent == autoComplete_) autoComplete_ = nullptr;
}

// Measured widths hold until the font or its effects change.
void TZvCustomEdit::WndProc(TMessage& Message)
{
    // Cleared before the base class handles the message, so that measuring done there does not get
    // widths of the old font.
    if (Message.Msg == CM_FONTCHANGED) prefixCache_.Valid = false;
    if (Message.Msg != EM_POSFROMCHAR) return TZvBaseEdit::WndProc(Message);
    // Where character Index (0-based) starts, on the text's line.
    if (auto* point = reinterpret_cast<TPoint*>(Message.WParam))
        *point = TPoint{PrefixWidth(static_cast<Integer>(Message.LParam)) + TextRect().Left - ScrollOffset(), 0};
    Message.Result = 0;
}

void TZvCustomEdit::SubObjectChanged(TObject* Sender)
{
    // The tracing of the text effect counts into TextWidth, so a changed effect makes the kept
    // width stale as well.
    prefixCache_.Valid = false;
    TZvBaseEdit::SubObjectChanged(Sender);
}

// ---- Text ----

void TZvCustomEdit::GetDisplayText(WideString& Text)
{
    // The mask has exactly one character for each in the text, so caret and selection positions
    // hold for both.
    Text = passwordChar_ ? WideString(WideText().size(), passwordChar_) : WideText();
}

void TZvCustomEdit::TextSet()
{
    // The old selection may reach past the end of the new text.
    SetSelLength(0);
    TextChangedAt(1);
    if (Focused()) UpdateCaret();
}

void TZvCustomEdit::TextChangedAt(Integer Position)
{
    // Refreshed even while a completion is pending, so that measuring in between works on the
    // current text.
    GetDisplayText(displayText_);
    prefixCache_.Valid = false;
    // Only the position is noted here; AfterChange passes it on. If a step changes the text more
    // than once, the last position counts.
    if (completing_) {
        changedAt_ = Position;
        return;
    }
    TZvBaseEdit::TextChangedAt(Position);
}

void TZvCustomEdit::BeforeChange()
{
    TZvBaseEdit::BeforeChange();
    // Pasted text and undo steps are not completed; their changes are reported at once.
    completing_ = autoComplete_ && !Model().Pasting && !Model().UndoRunning();
}

void TZvCustomEdit::AfterChange()
{
    TZvBaseEdit::AfterChange();
    if (!completing_) return;
    // completing_ is still set here, which lets CompleteTo amend the step being made. The pointer
    // is tested again because the base class's AfterChange ran in between.
    if (autoComplete_) autoComplete_->EditChanged(this);
    // Cleared before the report, or TextChangedAt would only note the position again.
    completing_ = false;
    // The completion may have shortened the text, so the position is held to one past its end at
    // most.
    TextChangedAt(std::min(changedAt_, Model().Length() + 1));
}

void TZvCustomEdit::CompleteTo(const WideString& Value, Integer From)
{
    // Outside a running step, or when the step cannot be amended, the text is set in the ordinary
    // way.
    if (!completing_ || !Model().AmendLastStep(Value)) SetWideText(Value);
    GetDisplayText(displayText_);
    prefixCache_.Valid = false;
    SetCaretPos(From);
    SetSelStart(From);
    // From is 1-based: for "hello" and From 3 the length is 5 + 1 - 3 = 3, which selects "llo".
    SetSelLength(static_cast<Integer>(Value.size()) + 1 - From);
}

bool TZvCustomEdit::ClipboardAllowed()
{
    // A masked text must not leave the edit through the clipboard.
    return passwordChar_ == 0 && TZvBaseEdit::ClipboardAllowed();
}

bool TZvCustomEdit::KeepsSelectionOnBackspace()
{
    return autoComplete_ && autoComplete_->Completing();
}

void TZvCustomEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // There is only one line, so up and down move along it. Key is a reference, so the caller sees
    // the replaced key too.
    if (Key == VK_UP) Key = VK_LEFT;
    if (Key == VK_DOWN) Key = VK_RIGHT;
    if (Key == VK_RETURN && autoComplete_) autoComplete_->EditReturn(this);
    TZvBaseEdit::KeyDown(Key, Shift);
}

bool TZvCustomEdit::NeedsRepaintOnFocus()
{
    // The cue banner is painted only without focus, so gaining or losing focus changes the
    // picture.
    return TZvBaseEdit::NeedsRepaintOnFocus() || HasCueBanner();
}

void TZvCustomEdit::DoExit()
{
    TZvBaseEdit::DoExit();
    if (autoComplete_) autoComplete_->EditExit(this);
}

// ---- Measuring ----

TCanvas* TZvCustomEdit::PrepareCanvas()
{
    TCanvas* canvas = Canvas();
    // Assigned on every use, because painting the banner or the selection leaves its own colour in
    // the canvas font.
    canvas->Font()->Assign(Font());
    return canvas;
}

Integer TZvCustomEdit::TextWidth(const WideString& Text)
{
    if (Text.empty()) return 0;
    // Tracing is added after every character, the last included: 2 pixels on four characters add
    // 8.
    const Integer tracing = Font3D()->Tracing() * static_cast<Integer>(Text.size());
    return TextWidthWide(PrepareCanvas(), Text) + tracing;
}

// The caret's place asks for the same prefix several times between two changes: the last answer is kept.
Integer TZvCustomEdit::PrefixWidth(Integer Count)
{
    Count = std::clamp(Count, 0, static_cast<Integer>(displayText_.size()));
    // The key holds the length of the text, not its content. A change that keeps the length is
    // noticed only because Valid was cleared.
    if (prefixCache_.Count == Count && prefixCache_.Text == displayText_.size() && prefixCache_.Valid)
        return prefixCache_.Width;
    prefixCache_ = {true, Count, displayText_.size(), TextWidth(displayText_.substr(0, static_cast<size_t>(Count)))};
    return prefixCache_.Width;
}

// Where the text starts before scrolling, by the alignment.
Integer TZvCustomEdit::BaseX()
{
    const TRect& r = TextRect();
    switch (alignment_) {
        // A text wider than the rectangle starts at its left edge, here and when centred, so that
        // scrolling always begins with the first character.
        case taRightJustify: return std::max(r.Left, r.Right - TextWidth(displayText_));
        case taCenter: return r.Left + std::max((r.Width() - TextWidth(displayText_)) / 2, 0);
        default: return r.Left;
    }
}

Integer TZvCustomEdit::SelectionDepth() const
{
    // The highlight has to cover the layers drawn beside the face, so its height grows by the
    // depths the style uses.
    const Integer light = Font3D()->LightDepth(), shadow = Font3D()->ShadowDepth();
    switch (Font3D()->Style()) {
        case tdSunken:
        case tdRaised: return light;
        case tdSunkenShadow:
        case tdRaisedShadow:
        case tdExtrudeEnh: return light + shadow;
        case tdExtrude: return shadow;
        default: return 0;
    }
}

// An extrusion to the left puts the face right of the text's start.
Integer TZvCustomEdit::SelectionShift() const
{
    const TZvThreeDOrientation orientation = Font3D()->Orientation();
    if (Font3D()->Style() != tdExtrudeEnh || orientation == toBottomRight || orientation == toTopRight) return 0;
    return Font3D()->LightDepth() + Font3D()->ShadowDepth();
}

Integer TZvCustomEdit::EffectOffset() const
{
    switch (Font3D()->Style()) {
        case tdSunken:
        case tdSunkenShadow: return Font3D()->ShadowDepth();
        case tdRaised:
        case tdRaisedShadow: return Font3D()->LightDepth();
        default: return 0;
    }
}

Integer TZvCustomEdit::CharIndexAt(Integer X)
{
    const Integer base = BaseX() - ScrollOffset();
    const Integer length = static_cast<Integer>(displayText_.size());
    // The first position whose character's middle lies at or right of X; widths only grow, so halve.
    Integer low = 1;
    // One past the last character, the answer when X lies right of every middle.
    Integer high = length + 1;
    while (low < high) {
        const Integer mid = (low + high) / 2;
        const Integer half = TextWidth(displayText_.substr(static_cast<size_t>(mid - 1), 1)) / 2;
        // With characters 10 wide and the base at 0, the middles lie at 5, 15 and 25. X = 14 gives
        // position 2, X = 16 gives 3.
        if (base + PrefixWidth(mid) - half >= X) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

// ---- Buttons ----

void TZvCustomEdit::SetButtonWidth(Integer Value)
{
    if (buttonWidth_ == Value) return;
    buttonWidth_ = Value;
    if (Parent()) ButtonsChanged();
}

void TZvCustomEdit::SetButtonStyle(TZvUserButtonStyle Value)
{
    if (buttonStyle_ == Value) return;
    buttonStyle_ = Value;
    // Inside an update the layout is left out; LayoutButtons hands the stored style to the buttons
    // whenever it next runs.
    if (!InsideUpdate()) ButtonsChanged();
}

void TZvCustomEdit::ButtonsChanged()
{
    // The rectangle comes first, since UpdateCaret scrolls and places the caret by it.
    UpdateTextRect();
    Invalidate();
    UpdateCaret();
}

void TZvCustomEdit::DoCustomButtonClick(TZvSpeedButton* Button, Integer Index)
{
    if (OnCustomButtonClick) OnCustomButtonClick(this, Button, Index);
}

// The buttons stand right of the text, as high as the text rectangle (inside a drawn bevel, one pixel less
// on each side); the background still fills the whole rectangle.
void TZvCustomEdit::LayoutTextRect(TRect& Rect)
{
    TZvBaseEdit::LayoutTextRect(Rect);
    // Kept before the narrowing, because PaintText fills the background behind the buttons too.
    fullTextRect_ = Rect;
    const Integer count = buttons_ ? buttons_->Count() : 0;
    if (count == 0) return;
    const bool windowsFrame = Bevel()->Mode() == bmWindows && !IsThemed();
    // Two buttons 16 wide take 32 pixels, or 33 inside a drawn bevel, where one pixel stays free
    // at the right.
    Rect.Right -= count * buttonWidth_ + (windowsFrame ? 0 : 1);
    LayoutButtons(Rect);
}

void TZvCustomEdit::LayoutButtons(const TRect& r)
{
    const bool windowsFrame = Bevel()->Mode() == bmWindows && !IsThemed();
    const Integer top = windowsFrame ? r.Top : r.Top + 1;
    const Integer height = windowsFrame ? r.Height() : r.Height() - 2;
    for (Integer i = 0; i < buttons_->Count(); ++i) {
        TZvSpeedButton* button = buttons_->SpeedButton(i);
        // A missing button keeps its slot, as the positions are computed from the index.
        if (!button) continue;
        button->SetButtonStyle(buttonStyle_);
        button->SetBounds(r.Right + i * buttonWidth_, top, buttonWidth_, height);
    }
}

void TZvCustomEdit::UpdateCaret()
{
    if (!Focused() || !Caret()->Shown()) return;
    const TRect& r = TextRect();
    const Integer base = BaseX() + EffectOffset();
    const Integer x = base + PrefixWidth(CaretPos() - 1) - ScrollOffset();
    // With the right edge at 100 and x at 110 the offset grows by 12, which puts the caret at 98.
    if (x > r.Right - ScrollMargin) {
        SetScrollOffset(ScrollOffset() + x - (r.Right - ScrollMargin));
        Invalidate();
    } else if (x < r.Left && ScrollOffset() > 0) {
        // With the left edge at 0, an offset of 20 and x at -5, the offset becomes 13 and the
        // caret stands at 2. It never goes below 0, the start of the text.
        SetScrollOffset(std::max(ScrollOffset() - (r.Left - x) - ScrollMargin, 0));
        Invalidate();
    }
    // Worked out again, because the offset may have changed above.
    const Integer caretX = BaseX() + EffectOffset() + PrefixWidth(CaretPos() - 1) - ScrollOffset();
    const Integer top = r.Top + Caret()->TextOffset(TextHeight(u"Qp"));
    ::SetCaretPos(caretX, top);
}

// ---- Size ----

void TZvCustomEdit::AdjustSize()
{
    // While the form loads, the properties arrive one by one; Loaded does the sizing once they are
    // all set.
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    // A quarter of the line height is added as room: 16 gives 20, and a Windows bevel makes it 25.
    // "Qp" covers a capital and a descender.
    const Integer text = TextHeight(u"Qp") * 5 / 4;
    const Integer frame = Bevel()->Mode() == bmWindows ? 5 : 2 * Bevel()->GetExtent();
    SetHeight(text + frame);
    // The width only grows. Two buttons 16 wide ask for at least 62, which leaves 30 for text.
    SetWidth(std::max(Width(), buttons_->Count() * buttonWidth_ + 30));
}

void TZvCustomEdit::FitWidthToText()
{
    SetWidth(TextWidth(WideText()) + TextWidth(u"Q"));
}

void TZvCustomEdit::Loaded()
{
    TZvBaseEdit::Loaded();
    GetDisplayText(displayText_);
    // Has to follow the base class's Loaded, as AdjustSize does nothing while csLoading is set.
    AdjustSize();
    UpdateButtonsTheme();
}

void TZvCustomEdit::UpdateButtonsTheme()
{
    const bool styles = GetZvThemeServices()->ThemesInUse();
    for (Integer i = 0; i < buttons_->Count(); ++i) {
        TZvSpeedButton* button = buttons_->SpeedButton(i);
        if (!button) continue;
        if (styles) button->SetThemeMode(ThemeMode());
        else button->Perform(WM_THEMECHANGED);
    }
}

void TZvCustomEdit::ImageListChange(TObject* Sender)
{
    TZvBaseEdit::ImageListChange(Sender);
    if (!buttons_) return;
    TCustomImageList* list = ImageList();
    for (Integer i = 0; i < buttons_->Count(); ++i) {
        TZvSpeedButton* button = buttons_->SpeedButton(i);
        if (!button) continue;
        button->SetImageList(list);
        // A list of 4 images has the indexes 0 to 3, so 4 and above are reset. Without a list the
        // index is left alone.
        if (list && button->ImageIndexOf(0) >= list->Count()) button->SetImageIndexOf(0, -1);
    }
}

// ---- Painting ----

void TZvCustomEdit::RepaintText(Integer)
{
    // Painting lays out the text rectangle itself, and a repaint asked for from there would bring
    // on the next one without end.
    if (painting_ || !HandleAllocated()) return;
    Invalidate();
}

void TZvCustomEdit::Paint()
{
    if (InsideUpdate()) return;
    painting_ = true;
    TZvBaseEdit::Paint();
    // Inside the painting_ flag, so that a repaint request raised by the layout is ignored.
    UpdateTextRect();
    PaintText(Canvas());
    painting_ = false;
}

void TZvCustomEdit::DrawCueBanner(TCanvas* Canvas)
{
    Canvas->Brush()->SetStyle(bsClear);
    // The grey stays in the canvas font until PrepareCanvas assigns the edit's font again.
    Canvas->Font()->SetColor(clGray);
    TRect r = TextRect();
    DrawTextWide(Canvas, cueBanner_, -1, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TZvCustomEdit::PaintText(TCanvas* Canvas)
{
    PrepareCanvas();
    if (!Focused() && ShowsCueBanner() && !cueBanner_.empty()) return DrawCueBanner(Canvas);
    // Filled before the clip below is set, since it reaches beyond the text rectangle.
    PaintTextBackground(Canvas, fullTextRect_);
    BeforeDrawText(Canvas);
    const TRect& r = TextRect();
    const Integer x = BaseX() - ScrollOffset();
    // Saved so that the clip is gone again for whatever draws on this canvas next.
    const Integer saved = Canvas->SaveDC();
    Canvas->IntersectClipRect(r.Left, r.Top, r.Right, r.Bottom);
    Canvas->Brush()->SetStyle(bsClear);
    // Wide enough for any text: DrawText clips to the text rectangle only.
    const TRect textRect{x, r.Top, std::max(r.Right, x) + 0x100000, r.Bottom};
    DrawEffectText(Canvas, displayText_, Font3D(), &r, Enabled() ? ETF_ENABLED : 0,
                   DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, textRect);
    // After the text, because the selection paints its own background over it.
    if (SelLength() > 0 && !SelectionHidden()) PaintSelection(Canvas, x, r.Top);
    Canvas->RestoreDC(saved);
}

// The selected part again, in the highlight colours over its own rectangle.
void TZvCustomEdit::PaintSelection(TCanvas* Canvas, Integer TextX, Integer Top)
{
    const TRect& r = TextRect();
    const Integer X = TextX + SelectionShift();
    // Positions are 1-based and prefixes count characters: start 3 and length 2 use the prefixes 2
    // and 4. Both ends are held to the visible rectangle.
    const Integer left = std::max(X + PrefixWidth(SelStart() - 1), r.Left);
    const Integer right = std::min(X + PrefixWidth(SelStart() + SelLength() - 1), r.Right);
    // The selection is scrolled out of view.
    if (right <= left) return;
    const TRect sel{left, Top, right, std::min(Top + TextHeight(u"Qp") + SelectionDepth(), r.Bottom)};
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(HighlightBack());
    Canvas->FillRect(sel);
    Canvas->Font()->SetColor(HighlightText());
    Canvas->SetBkMode(TRANSPARENT);
    // The whole text is drawn from its start and clipped to the selection, so the cut may fall
    // anywhere without the output having to start at a character inside.
    Canvas->ExtTextOut(X, Top, ETO_CLIPPED, &sel, std::u16string_view(displayText_));
}

namespace {

// The defaults given here repeat the initial values of the fields in the class; the two must
// change together.
const TPublished<TZvCustomEdit> customEdit =
    TPublished<TZvCustomEdit>()
        .Property("Alignment", &TZvCustomEdit::Alignment, &TZvCustomEdit::SetAlignment)
        .Default(taLeftJustify)
        .Property("AutoSize", &TZvCustomEdit::AutoSize, &TZvCustomEdit::SetAutoSize)
        .Default(false)
        .Property("Buttons", &TZvCustomEdit::Buttons, &TZvCustomEdit::SetButtons)
        .Property("ButtonStyle", &TZvCustomEdit::ButtonStyle, &TZvCustomEdit::SetButtonStyle)
        .Default(ubsIntegrated)
        .Property("ButtonWidth", &TZvCustomEdit::ButtonWidth, &TZvCustomEdit::SetButtonWidth)
        .Default(16)
        .Property("AutoComplete", &TZvCustomEdit::AutoComplete, &TZvCustomEdit::SetAutoComplete)
        .Property("CueBanner", &TZvCustomEdit::CueBanner, &TZvCustomEdit::SetCueBanner)
        .Property("PasswordChar", &TZvCustomEdit::PasswordChar, &TZvCustomEdit::SetPasswordChar)
        .Property("Text", &TZvCustomEdit::WideText, &TZvCustomEdit::SetWideText)
        .Property("OnCustomButtonClick", &TZvCustomEdit::OnCustomButtonClick);

// Older descriptions name the button style of the first button under its own name.
const int definedCustomButtonStyle = [] {
    DefineFormProperty(ClassOf<TZvCustomEdit>(), "CustomButtonStyle", [](TObject* Instance, const TFormValue& Value) {
        // An unknown name gives a negative value and leaves the style unchanged.
        const Integer style = GetEnumValue(TypeInfo<TZvUserButtonStyle>(), Value.Text);
        if (style >= 0) static_cast<TZvCustomEdit*>(Instance)->SetButtonStyle(static_cast<TZvUserButtonStyle>(style));
    });
    return 0;
}();

}  // namespace
