/*
 * Draws a check box with its caption and keeps its two views of the value, checked_ and state_, in
 * step. Mouse clicks go through Click, which advances the state and then raises the click, while
 * Space works through KeyDown and KeyUp and changes the value alone. Paint fills the background,
 * adds boundary lines and the focus rectangle, lets DrawCheckSymbol draw the box, and places the
 * caption beside it. The theme read from Style chooses between gradient faces and flat colours.
 */
#include "controls/extended/QxXPCheckCtrls.h"

#include "platform/graphics/GraphicsObjects.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/VirtualKeys.h"

namespace {

constexpr TColor LineColor = static_cast<TColor>(0x733800);
constexpr TColor OfficeLineColor = static_cast<TColor>(0xF7FBFF);
constexpr TColor BoxColor = static_cast<TColor>(0x845118);
constexpr TColor OfficeHotBoxColor = static_cast<TColor>(0x663300);
constexpr TColor OfficeClickedColor = static_cast<TColor>(0xCC9999);
constexpr TColor OfficeHotColor = static_cast<TColor>(0xD6BEB5);
constexpr TColor CheckedColor = static_cast<TColor>(0x21A621);
constexpr TColor GrayedColor = static_cast<TColor>(0x71C671);
constexpr TColor MarkTransparent = static_cast<TColor>(0xC0C0C0);
constexpr Integer FaceColors = 16;

// The mark is read from the program's resources at each call, so the caller gets a fresh bitmap it
// may recolour freely.
std::unique_ptr<TBitmap> LoadMark(const char* Name)
{
    auto mark = std::make_unique<TBitmap>();
    TResourceStream stream(Name);
    mark->LoadFromStream(&stream);
    return mark;
}

}  // namespace

TQxXPCustomCheckControl::TQxXPCustomCheckControl(TComponent* AOwner)
    : TQxXPCustomStyleControl(AOwner), faces_(std::make_unique<TFaces>())
{
    TControlStyle style = ControlStyle();
    style >> csDoubleClicks;
    SetControlStyle(style);
    SetBounds(Left(), Top(), 161, 17);
    SetTabStop(true);
    BuildFaces();
}

TQxXPCustomCheckControl::~TQxXPCustomCheckControl() = default;

void TQxXPCustomCheckControl::SetBoundLines(TQxXPBoundLines Value)
{
    if (boundLines_ == Value) return;
    boundLines_ = Value;
    PropertyRedraw();
}

void TQxXPCustomCheckControl::SetSpacing(Byte Value)
{
    if (spacing_ == Value) return;
    spacing_ = Value;
    PropertyRedraw();
}

void TQxXPCustomCheckControl::SetChecked(bool Value)
{
    if (checked_ == Value) return;
    checked_ = Value;
    // Both fields are written together, because SetState compares state_ while this setter
    // compares checked_.
    state_ = Value ? cbChecked : cbUnchecked;
    PropertyRedraw();
}

void TQxXPCustomCheckControl::SetState(TCheckBoxState Value)
{
    // Grey is refused silently unless AllowGrayed is set, so callers must set that first.
    if (state_ == Value || (Value == cbGrayed && !allowGrayed_)) return;
    state_ = Value;
    checked_ = Value == cbChecked;
    PropertyRedraw();
}

void TQxXPCustomCheckControl::SetAllowGrayed(bool Value)
{
    allowGrayed_ = Value;
    // SetState accepts cbUnchecked whatever allowGrayed_ says, so clearing the flag first does no
    // harm. The redraw also comes from there; a box that is not grey looks the same and needs
    // none.
    if (!Value && state_ == cbGrayed) SetState(cbUnchecked);
}

void TQxXPCustomCheckControl::Click()
{
    if (allowGrayed_) {
        // With grey allowed, three clicks from unchecked give checked, grey and unchecked again.
        SetState(state_ == cbUnchecked ? cbChecked : state_ == cbChecked ? cbGrayed : cbUnchecked);
    } else {
        SetChecked(!checked_);
    }
    // The base click runs after the change, so a click handler already reads the new state.
    TQxXPCustomStyleControl::Click();
}

void TQxXPCustomCheckControl::BuildFaces()
{
    // The faces fill the 13-pixel box inside its one-pixel outline, so they are 11 by 11 whatever
    // the size of the control.
    const Integer side = CheckSize - 2;
    CreateGradientBitmap(side, side, clWhite, static_cast<TColor>(0xE7EBEF), FaceColors, 1, false, &faces_->Background);
    CreateGradientBitmap(side, side, static_cast<TColor>(0xC6CFD6), static_cast<TColor>(0xEBF3F7), FaceColors, 1, true,
                         &faces_->Clicked);
    CreateGradientBitmap(side, side, static_cast<TColor>(0xCEF3FF), static_cast<TColor>(0x0096E7), FaceColors, 1, true,
                         &faces_->Highlight);
}

void TQxXPCustomCheckControl::HookResized()
{
    TQxXPCustomStyleControl::HookResized();
    BuildFaces();
    PropertyRedraw();
}

void TQxXPCustomCheckControl::HookFocusedChanged()
{
    // A Space press ends with the focus, so a release that arrives later does not toggle the box.
    if (!Focused()) spaceDown_ = false;
    TQxXPCustomStyleControl::HookFocusedChanged();
}

void TQxXPCustomCheckControl::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (!boundLines_.Empty())
        DrawBoundLines(canvas, boundLines_, Style()->GetTheme() == WindowsXP ? LineColor : OfficeLineColor, r);
    if (Focused()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->DrawFocusRect(r);
    }
    DrawCheckSymbol(r);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(Font());
    // Right to left, the box stands at the right edge and the caption ends left of it.
    const Integer indent = CheckSize + spacing_ + 4;
    const bool mirrored = UseRightToLeftAlignment();
    (mirrored ? r.Right : r.Left) += mirrored ? -indent : indent;
    PlaceXPText(this, canvas, Caption(), r, true, mirrored ? taRightJustify : taLeftJustify, true, EnabledInTree(),
                Font());
}

// Space gives the pressed look; its release toggles Checked, once, without a click: no OnClick, no modal
// result (toggling at each auto-repeated key down would make a held key flicker).
void TQxXPCustomCheckControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_SPACE && !spaceDown_) {
        spaceDown_ = true;
        SetDrawState(DrawState() + TQxXPDrawState{dsClicked});
        PropertyRedraw();
    }
    TQxXPCustomStyleControl::KeyDown(Key, Shift);
}

void TQxXPCustomCheckControl::KeyUp(Word& Key, TShiftState Shift)
{
    TQxXPCustomStyleControl::KeyUp(Key, Shift);
    if (Key != VK_SPACE || !std::exchange(spaceDown_, false)) return;
    TQxXPDrawState state = DrawState();
    state >> dsClicked;
    SetDrawState(state);
    // The new value always differs from the old one, so SetChecked always redraws, and that same
    // redraw shows the pressed state gone. A grey box counts as not checked and becomes checked.
    SetChecked(!Checked());
}

void TQxXPCheckbox::DrawCheckSymbol(const TRect& R)
{
    TCanvas* canvas = Canvas();
    const TQxXPTheme theme = Style()->GetTheme();
    const bool hot = DrawState().Contains(dsHighlight);
    const bool clicked = DrawState().Contains(dsClicked);
    // Centres the box vertically: a client height of 17 gives (17 - 13) / 2 = 2.
    const Integer y0 = (ClientHeight() - CheckSize) / 2;
    const Integer inner = CheckSize - 2;
    const bool mirrored = UseRightToLeftAlignment();
    const Integer boxLeft = mirrored ? R.Right - CheckSize - 2 : R.Left + 2;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(theme == OfficeXP && hot ? OfficeHotBoxColor : BoxColor);
    canvas->Rectangle(Bounds(boxLeft, y0, CheckSize, CheckSize));
    const TPoint face{boxLeft + 1, y0 + 1};
    if (theme == WindowsXP) {
        if (hot && clicked) {
            canvas->Draw(face.X, face.Y, &Faces().Clicked);
        } else {
            if (hot) canvas->Draw(face.X, face.Y, &Faces().Highlight);
            // When hot, the highlight face of 11 by 11 lies underneath and the background shrinks
            // to 9 by 9, one pixel in, which leaves a one-pixel glowing rim.
            const Integer b = hot ? 1 : 0;
            const Integer side = inner - 2 * b;
            canvas->CopyRect(Bounds(face.X + b, face.Y + b, side, side), Faces().Background.Canvas(),
                             Rect(0, 0, side, side));
        }
    } else if (hot) {
        canvas->Brush()->SetColor(clicked ? OfficeClickedColor : OfficeHotColor);
        canvas->FillRect(Bounds(face.X, face.Y, inner, inner));
    }
    if (State() == cbUnchecked) return;
    canvas->Brush()->SetColor(MarkTransparent);
    canvas->Pen()->SetColor(LineColor);
    const bool grey = State() == cbGrayed;
    std::unique_ptr<TBitmap> mark = LoadMark(grey ? "QxXPCheckboxCHECKBOXGRAY" : "QxXPCheckboxCHECKBOX");
    if (theme == WindowsXP) {
        // The XP theme always tints the mark. The other theme keeps its own colours, except that
        // it turns white on the darker pressed face.
        ColorizeBitmap(mark.get(), grey ? GrayedColor : CheckedColor);
    } else if (clicked && hot) {
        ColorizeBitmap(mark.get(), clWhite);
    }
    if (!grey) {
        mark->SetTransparentColor(MarkTransparent);
        mark->SetTransparent(true);
    }
    // The mark stands three pixels inside the box in both directions of reading: unmirrored at 13
    // / 2 - 1 = 5 with the box at 2, mirrored at Right - 12 with the box at Right - 15.
    canvas->Draw(mirrored ? R.Right - CheckSize + 1 : CheckSize / 2 - 1, y0 + 3, mark.get());
}

namespace {

// AllowGrayed stands ahead of State because SetState drops cbGrayed while grey is not allowed;
// values applied in this order keep a grey box grey.
const TPublished<TQxXPCheckbox> checkbox =
    TPublished<TQxXPCheckbox>()
        .Property("AllowGrayed", &TQxXPCheckbox::AllowGrayed, &TQxXPCheckbox::SetAllowGrayed)
        .Default(false)
        .Property("BoundLines", &TQxXPCheckbox::BoundLines, &TQxXPCheckbox::SetBoundLines)
        .Default(TQxXPBoundLines{})
        .Property("Checked", &TQxXPCheckbox::Checked, &TQxXPCheckbox::SetChecked)
        .Default(false)
        .Property("Spacing", &TQxXPCheckbox::Spacing, &TQxXPCheckbox::SetSpacing)
        .Default(3)
        .Property("State", &TQxXPCheckbox::State, &TQxXPCheckbox::SetState)
        .Default(cbUnchecked);

}  // namespace
