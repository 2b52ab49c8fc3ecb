/*
 * Draws a push button from prepared gradient bitmaps and turns mouse, Space, Enter and Escape
 * input into clicks. Input changes the draw state kept by the base control; Paint reads that state
 * together with down_ and default_, lays down the face first and then puts the glyph and caption
 * over it. The bitmaps depend on the button's size, so a resize rebuilds them and Paint checks
 * their size again before use. The picture comes from the action's image list when that yields an
 * image, otherwise from the button's own glyph, and a change of either leads back to a redraw.
 */
#include "controls/extended/QxXPButtons.h"

#include "controls/extended/QxXPCoreUtils.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// TColor keeps blue in the high byte and red in the low one, so 0x733800 is blue 0x73, green 0x38,
// red 0: a dark blue. The other colour constants read the same way.
constexpr TColor BorderColor = static_cast<TColor>(0x733800);
constexpr TColor DisabledColor = static_cast<TColor>(0xBDC7CE);
constexpr TColor EdgeColor = static_cast<TColor>(0xAD9E7B);
constexpr Integer FaceColors = 64;

}  // namespace

struct TQxXPCustomButton::TFaces {
    TBitmap Background;
    TBitmap Clicked;
    TBitmap Focused;
    TBitmap Highlight;
};

TQxXPCustomButton::TQxXPCustomButton(TComponent* AOwner)
    : TQxXPCustomStyleControl(AOwner), glyph_(std::make_unique<TQxPicture>()), faces_(std::make_unique<TFaces>())
{
    glyph_->OnChange = TNotifyEvent(this, &TQxXPCustomButton::GlyphChanged);
    imageChangeLink_.OnChange = TNotifyEvent(this, &TQxXPCustomButton::ImageListChange);
    TControlStyle style = ControlStyle();
    // Without csDoubleClicks the second press of a fast pair arrives as an ordinary press, so
    // quick clicking counts every click.
    style >> csDoubleClicks;
    SetControlStyle(style);
    SetBounds(Left(), Top(), 73, 21);
    SetTabStop(true);
    BuildFaces();
}

// Defaulted here and not in the class, because unique_ptr can delete TFaces only where the struct
// is complete.
TQxXPCustomButton::~TQxXPCustomButton() = default;

template <class T>
void TQxXPCustomButton::SetAndRedraw(T& Field, T Value)
{
    AssignIfChanged(Field, Value, [this] { PropertyRedraw(); });
}

void TQxXPCustomButton::SetAutoGray(bool Value)
{
    SetAndRedraw(autoGray_, Value);
}

void TQxXPCustomButton::SetLayout(TQxXPLayout Value)
{
    SetAndRedraw(layout_, Value);
}

void TQxXPCustomButton::SetShowAccelChar(bool Value)
{
    SetAndRedraw(showAccelChar_, Value);
}

void TQxXPCustomButton::SetShowFocusRect(bool Value)
{
    SetAndRedraw(showFocusRect_, Value);
}

void TQxXPCustomButton::SetSmoothEdges(bool Value)
{
    SetAndRedraw(smoothEdges_, Value);
}

void TQxXPCustomButton::SetSpacing(Byte Value)
{
    SetAndRedraw(spacing_, Value);
}

void TQxXPCustomButton::SetWordWrap(bool Value)
{
    SetAndRedraw(wordWrap_, Value);
}

// The latch outranks the mouse: while down_ is set, Paint shows the pressed face wherever the
// pointer is, and hover or focus gives no ring.
void TQxXPButton::SetDown(bool Value)
{
    if (down_ == Value) return;
    down_ = Value;
    PropertyRedraw();
}

void TQxXPCustomButton::SetGlyph(TQxPicture* Value)
{
    glyph_->Assign(Value);
}

// Every button of the form recomputes its look.
void TQxXPCustomButton::SetDefault(bool Value)
{
    if (default_ == Value) return;
    default_ = Value;
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
    PropertyRedraw();
}

// A button that is pressed or latched is special only when it is not latched and the pointer has
// left it, so dragging off a held button brings the ring back. Otherwise hover or focus is enough.
// The default role can add the ring on top of that, but only while no control of this family is
// active on the form, which is also when DialogKey lets the default button answer Enter.
bool TQxXPCustomButton::IsSpecialDrawState(bool IgnoreDefault)
{
    const TQxXPDrawState state = DrawState();
    bool special = state.Contains(dsClicked) || down_ ? !state.Contains(dsHighlight) && !down_
                                                      : state.Contains(dsHighlight) || state.Contains(dsFocused);
    if (!IgnoreDefault && default_ && CanFocus()) {
        const TCustomForm* form = GetParentForm(this);
        special = special || !form || !dynamic_cast<TQxXPCustomControl*>(form->ActiveControl());
    }
    return special;
}

// The faces leave one pixel on each side for the border: a button of 73 by 21 gets faces of 71 by
// 19. Background loses four more pixels each way when the ring shows, here 67 by 15.
void TQxXPCustomButton::BuildFaces()
{
    const Integer w = Width();
    const Integer h = Height();
    const Integer d = IsSpecialDrawState(true) ? 6 : 2;
    CreateGradientBitmap(w - d, h - d, clWhite, static_cast<TColor>(0xE7EBEF), FaceColors, 1, true, &faces_->Background);
    CreateGradientBitmap(w - 2, h - 2, static_cast<TColor>(0xC6CFD6), static_cast<TColor>(0xEBF3F7), FaceColors, 1,
                         true, &faces_->Clicked);
    CreateGradientBitmap(w - 2, h - 2, static_cast<TColor>(0xFFE7CE), static_cast<TColor>(0xEF846D), FaceColors, 1,
                         true, &faces_->Focused);
    CreateGradientBitmap(w - 2, h - 2, static_cast<TColor>(0xCEF3FF), static_cast<TColor>(0x0096E7), FaceColors, 1,
                         true, &faces_->Highlight);
}

void TQxXPCustomButton::HookResized()
{
    TQxXPCustomStyleControl::HookResized();
    BuildFaces();
    PropertyRedraw();
}

void TQxXPCustomButton::HookFocusedChanged()
{
    // A Space press cannot outlive the focus: with the flag cleared, a later key release finds
    // nothing to finish and does not click.
    if (!Focused()) spaceDown_ = false;
    TQxXPCustomStyleControl::HookFocusedChanged();
}

namespace {

// The action's image index when it lies in its list's images, else -1.
Integer ListedImageIndex(TBasicAction* Action)
{
    auto* action = dynamic_cast<TCustomAction*>(Action);
    TCustomImageList* images = ActionImages(action);
    const Integer index = images ? action->ImageIndex() : -1;
    // An index past the end and any negative index both become -1. With 5 images, 7 gives -1, -3
    // gives -1 and 4 stays 4.
    return images && index < images->Count() ? std::max(index, -1) : -1;
}

}  // namespace

void TQxXPCustomButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TQxXPCustomStyleControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TBasicAction*>(Sender);
    if (TCustomImageList* images = ActionImages(action)) {
        // The link is registered only when it is not already attached to this list, since
        // ActionChange runs again for every change of the action.
        if (imageChangeLink_.Sender != images) images->RegisterChanges(&imageChangeLink_);
        // An index outside the list leaves the present imageIndex_ alone here, whereas
        // ImageListChange stores -1 in that case.
        if (const Integer index = ListedImageIndex(action); index >= 0) imageIndex_ = index;
    }
    PropertyRedraw();
}

std::unique_ptr<TControlActionLink> TQxXPCustomButton::CreateActionLink()
{
    return std::make_unique<TQxXPCustomButtonActionLink>(this);
}

void TQxXPCustomButton::ImageListChange(TObject*)
{
    imageIndex_ = ListedImageIndex(Action());
    PropertyRedraw();
}

TQxXPCustomButtonActionLink::TQxXPCustomButtonActionLink(TQxXPCustomButton* AClient)
    : TControlActionLink(AClient), button_(AClient)
{
}

TQxXPCustomButtonActionLink::~TQxXPCustomButtonActionLink()
{
    // Losing the action can change the picture, so the button repaints, unless the button itself
    // is being destroyed.
    if (!button_->ComponentState().Contains(csDestroying)) button_->PropertyRedraw();
}

void TQxXPCustomButtonActionLink::SetImageIndex(Integer Value)
{
    // The value is stored without a range check; PictureToDraw falls back to the glyph when no
    // image can be drawn for it.
    button_->imageIndex_ = Value;
    button_->PropertyRedraw();
}

// The caller owns the result. The glyph is copied into a new object of its own class, so that
// greying and transparency change the copy and leave the stored glyph as it was. Only bitmaps are
// greyed or made transparent; other kinds of graphic are drawn as they are.
std::unique_ptr<TGraphic> TQxXPCustomButton::PictureToDraw()
{
    std::unique_ptr<TGraphic> copy;
    auto image = std::make_unique<TBitmap>();
    if (DrawActionImage(Action(), imageIndex_, image.get())) {
        image->SetTransparentColor(clFuchsia);
        copy = std::move(image);
    } else {
        TGraphic* glyph = glyph_->Graphic();
        if (!glyph || glyph->Empty()) return nullptr;
        std::unique_ptr<TObject> made(glyph->ClassType()->CreateInstance());
        copy.reset(dynamic_cast<TGraphic*>(made.release()));
        copy->Assign(glyph);
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(copy.get())) {
        if (autoGray_ && !EnabledInTree()) ConvertToGray(bitmap);
        bitmap->SetTransparent(true);
    }
    return copy;
}

void TQxXPCustomButton::Paint()
{
    if (faces_->Clicked.Width() != Width() - 2 || faces_->Clicked.Height() != Height() - 2) BuildFaces();
    // The pressed look needs the pointer on the button as well as the press, so holding the mouse
    // down and moving away releases it visually. KeyDown therefore adds dsHighlight for a Space
    // press.
    const bool pressed = down_ || (DrawState().Contains(dsHighlight) && DrawState().Contains(dsClicked));
    PaintFace(pressed);
    PaintContent(pressed);
}

// The background, the gradient faces, the rounded border and its softened corners.
void TQxXPCustomButton::PaintFace(bool Pressed)
{
    TCanvas* canvas = Canvas();
    const Integer w = Width();
    const Integer h = Height();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    const bool special = IsSpecialDrawState(false);
    // The ring is a full face painted first; the smaller Background copied over its middle leaves
    // only the rim visible. A pressed face has the same size as the ring and hides it completely.
    if (special) canvas->Draw(1, 1, DrawState().Contains(dsHighlight) ? &faces_->Highlight : &faces_->Focused);
    if (Pressed) {
        canvas->Draw(1, 1, &faces_->Clicked);
    } else {
        const Integer s = special ? 1 : 0;
        const Integer fw = std::min(w - 6 * s, faces_->Background.Width());
        const Integer fh = std::min(h - 6 * s, faces_->Background.Height());
        // For a button of 73 by 21 with a Background of 71 by 19, the plain look copies all of it
        // to (1, 1). With the ring, 67 by 15 pixels go to (3, 3), which leaves a rim two pixels
        // wide.
        canvas->CopyRect(Bounds(2 * s + 1, 2 * s + 1, fw, fh), faces_->Background.Canvas(), Rect(0, 0, fw, fh));
    }
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(EnabledInTree() ? BorderColor : DisabledColor);
    // The clear brush makes RoundRect draw the outline only; a solid one would paint over the
    // faces.
    canvas->Brush()->SetStyle(bsClear);
    canvas->RoundRect(0, 0, w, h, 5, 5);
    if (!smoothEdges_) return;
    canvas->Pen()->SetColor(EnabledInTree() ? EdgeColor : DisabledColor);
    DrawLine(canvas, 0, 1, 2, 0);
    DrawLine(canvas, w - 2, 0, w, 2);
    DrawLine(canvas, 0, h - 2, 2, h);
    DrawLine(canvas, w - 3, h, w, h - 3);
}

// Glyph and caption centred together as Layout places them, one pixel further while pressed; the focus
// rectangle.
void TQxXPCustomButton::PaintContent(bool Pressed)
{
    TCanvas* canvas = Canvas();
    const Integer w = Width();
    const Integer h = Height();
    Cardinal flags = DT_END_ELLIPSIS | (wordWrap_ ? DT_WORDBREAK : 0);
    const std::unique_ptr<TGraphic> picture = PictureToDraw();
    canvas->Font()->Assign(Font());
    TRect r = ClientRect();
    const Integer pw = picture ? picture->Width() : 0;
    const Integer ph = picture ? picture->Height() : 0;
    const bool captioned = !Caption().empty();
    if (picture && captioned) {
        switch (layout_) {
            case blGlyphLeft:
                // The text rectangle starts after the glyph, so centring by r.Right centres both
                // as one group. With width 100, glyph 16, spacing 3 and text 40, r runs from 19 to
                // 59, moves by 20 to 39..79, and the glyph lands at 20.
                r.Left += pw + spacing_;
                break;
            case blGlyphRight:
                // The negative Left reserves room for the glyph on the right once the rectangle is
                // centred. With width 100, glyph 16 and spacing 3, r is -19..62, which still
                // offers the text 81 pixels, as many as the left layout does.
                r.Left -= pw + spacing_;
                r.Right -= 2 * (pw + spacing_);
                flags |= DT_RIGHT;
                break;
            case blGlyphTop:
                r.Top += ph + spacing_;
                break;
            case blGlyphBottom:
                // The same idea vertically: with height 60, glyph 16, spacing 3 and text 13, r is
                // -19..-6, moves by 33 to 14..27, and the glyph fills 30..46, leaving 14 pixels
                // above and below.
                r.Top -= ph + spacing_;
                break;
        }
    }
    if (captioned) {
        // This first pass only measures: DT_CALCRECT shrinks r to the text without drawing it. The
        // real drawing comes last, with the same flags.
        DrawXPText(this, canvas, Caption(), flags | DT_CALCRECT, r, showAccelChar_, EnabledInTree(), Font());
        OffsetRect(r, (w - r.Right) / 2, (h - r.Bottom) / 2);
    }
    const Integer p = Pressed ? 1 : 0;
    OffsetRect(r, p, p);
    if (picture) {
        // The pressed shift is added here because these values come from the button's size;
        // positions taken from r have moved with it already.
        const Integer midX = (w - pw) / 2 + p;
        const Integer midY = (h - ph) / 2 + p;
        TPoint at{midX, midY};
        if (captioned && layout_ == blGlyphLeft) at = {r.Left - pw - spacing_, midY};
        if (captioned && layout_ == blGlyphRight) at = {r.Right + spacing_, midY};
        if (captioned && layout_ == blGlyphTop) at = {midX, r.Top - ph - spacing_};
        if (captioned && layout_ == blGlyphBottom) at = {midX, r.Bottom + spacing_};
        canvas->Draw(at.X, at.Y, picture.get());
    }
    if (Focused() && showFocusRect_) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->DrawFocusRect(Rect(3, 3, w - 3, h - 3));
    }
    // A clear brush keeps the text from painting a filled box over the face.
    canvas->Brush()->SetStyle(bsClear);
    DrawXPText(this, canvas, Caption(), flags, r, showAccelChar_, EnabledInTree(), Font());
}

// Space presses the button; only the release of that Space clicks it, once.
void TQxXPCustomButton::KeyDown(Word& Key, TShiftState Shift)
{
    // Auto-repeat sends further key downs while Space is held; spaceDown_ lets only the first one
    // start a press.
    if (Key == VK_SPACE && (Shift * TShiftState{ssShift, ssCtrl, ssAlt}).Empty() && !spaceDown_) {
        spaceDown_ = true;
        SetDrawState(DrawState() + TQxXPDrawState{dsHighlight});
        HookMouseDown();
    }
    TQxXPCustomStyleControl::KeyDown(Key, Shift);
}

void TQxXPCustomButton::KeyUp(Word& Key, TShiftState Shift)
{
    TQxXPCustomStyleControl::KeyUp(Key, Shift);
    // The order of the tests matters: another key leaves spaceDown_ set, while the release of
    // Space clears it even if the press was already cancelled and no click follows.
    if (Key != VK_SPACE || !std::exchange(spaceDown_, false) || !DrawState().Contains(dsClicked)) return;
    TQxXPDrawState state = DrawState();
    const TPoint mouse = ScreenToClient(Desktop().CursorPos());
    // KeyDown switched the highlight on without regard to the mouse, so it stays only if the
    // pointer really is over the button.
    if (!PtInRect(ClientRect(), mouse)) state >> dsHighlight;
    state >> dsClicked;
    SetDrawState(state);
    PropertyRedraw();
    // The click comes last, so its handler sees the button already released.
    Click();
}

bool TQxXPCustomButton::DialogKey(Word Key)
{
    const TShiftState shift = KeyboardStateToShiftState();
    const TCustomForm* form = GetParentForm(this);
    const bool formOnXP = form && dynamic_cast<TQxXPCustomControl*>(form->ActiveControl());
    // Enter belongs to the focused button first. The default button answers only while no control
    // of this family is active, so an active check box of this kind also keeps Enter from it.
    const bool enter = Key == VK_RETURN && (Focused() || (default_ && !formOnXP));
    const bool escape = Key == VK_ESCAPE && cancel_ && (shift * TShiftState{ssShift, ssCtrl, ssAlt}).Empty();
    if (!(enter || escape) || !CanFocus()) return false;
    Click();
    return true;
}

void TQxXPCustomButton::WndProc(TMessage& Message)
{
    TQxXPCustomStyleControl::WndProc(Message);
    // The base class goes first, and a result other than 0 means the key is taken. Setting 1
    // claims it in turn, so that one key press does not click two buttons.
    if (Message.Msg == CM_DIALOGKEY && Message.Result == 0 && DialogKey(static_cast<Word>(Message.WParam)))
        Message.Result = 1;
}

namespace {

const TPublished<TQxXPCustomButton> customButton;

// Each Default here equals the field's initial value in the class. Keep the pairs equal: a value
// that matches its default is normally left out when a form is saved, so the constructor has to
// supply it on loading.
const TPublished<TQxXPButton> button =
    TPublished<TQxXPButton>()
        .Property("AutoGray", &TQxXPButton::AutoGray, &TQxXPButton::SetAutoGray)
        .Default(true)
        .Property("Cancel", &TQxXPButton::Cancel, &TQxXPButton::SetCancel)
        .Default(false)
        .Property("Default", &TQxXPButton::Default, &TQxXPButton::SetDefault)
        .Default(false)
        .Property("Down", &TQxXPButton::Down, &TQxXPButton::SetDown)
        .Default(false)
        .Property("Glyph", &TQxXPButton::Glyph, &TQxXPButton::SetGlyph)
        .Property("Layout", &TQxXPButton::Layout, &TQxXPButton::SetLayout)
        .Default(blGlyphLeft)
        .Property("ShowAccelChar", &TQxXPButton::ShowAccelChar, &TQxXPButton::SetShowAccelChar)
        .Default(true)
        .Property("ShowFocusRect", &TQxXPButton::ShowFocusRect, &TQxXPButton::SetShowFocusRect)
        .Default(false)
        .Property("SmoothEdges", &TQxXPButton::SmoothEdges, &TQxXPButton::SetSmoothEdges)
        .Default(true)
        .Property("Spacing", &TQxXPButton::Spacing, &TQxXPButton::SetSpacing)
        .Default(3)
        .Property("WordWrap", &TQxXPButton::WordWrap, &TQxXPButton::SetWordWrap)
        .Default(true);

}  // namespace
