/*
 * Paints the rocker from its checked state, orientation and swap setting, and lets its setters
 * change shape or look. Paint draws the outer bevel, keeps what is left as switchRect_ and has
 * DrawRocker fill a bitmap of that size, which is then copied to the control. DrawRocker works out
 * one upright shape, and TRockerFrame exchanges the coordinates for a horizontal one. The caption
 * is placed directly in the final orientation.
 */
#include "instruments/RockerSwitch.h"

#include "instruments/PaintHelpers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ColorTypeInfo.h"

#include <algorithm>
#include <memory>

namespace {

// The defaults repeat the initial field values in the class and have to change together with them.
const TPublished<TInsRockerSwitch> published =
    TPublished<TInsRockerSwitch>()
        .Property("Orientation", &TInsRockerSwitch::Orientation, &TInsRockerSwitch::SetOrientation)
        .Default(boVertical)
        .Property("SwapGraphic", &TInsRockerSwitch::SwapGraphic, &TInsRockerSwitch::SetSwapGraphic)
        .Default(false)
        .Property("Text", &TInsRockerSwitch::Text, &TInsRockerSwitch::SetText)
        .Property("TextX", &TInsRockerSwitch::TextX, &TInsRockerSwitch::SetTextX)
        .Default(0)
        .Property("TextY", &TInsRockerSwitch::TextY, &TInsRockerSwitch::SetTextY)
        .Default(0)
        .Property("LEDHeight", &TInsRockerSwitch::LEDHeight, &TInsRockerSwitch::SetLEDHeight)
        .Default(8)
        .Property("BtnColorFaceHi", &TInsRockerSwitch::BtnColorFaceHi, &TInsRockerSwitch::SetBtnColorFaceHi)
        .Type(TypeInfoTColor())
        .Default(0xDDDDDD)
        .Property("BtnColorFaceSh", &TInsRockerSwitch::BtnColorFaceSh, &TInsRockerSwitch::SetBtnColorFaceSh)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("BtnBevel2Width", &TInsRockerSwitch::BtnBevel2Width, &TInsRockerSwitch::SetBtnBevel2Width)
        .Default(3)
        .Property("LEDColorOn", &TInsRockerSwitch::LEDColorOn, &TInsRockerSwitch::SetLEDColorOn)
        .Type(TypeInfoTColor())
        .Default(clLime)
        .Property("LEDColorOff", &TInsRockerSwitch::LEDColorOff, &TInsRockerSwitch::SetLEDColorOff)
        .Type(TypeInfoTColor())
        .Default(clGreen);

// Draws in the frame of an upright rocker; a horizontal one exchanges x and y.
struct TRockerFrame {
    TCanvas* Canvas;
    bool Horizontal;

    TPoint Map(TPoint P) const { return Horizontal ? TPoint{P.Y, P.X} : P; }
    void Polygon(std::initializer_list<TPoint> Points, TColor Color) const
    {
        std::vector<TPoint> mapped;
        for (const TPoint& p : Points) mapped.push_back(Map(p));
        // Pen and brush share the colour, so the outline belongs to the face and adds no border of
        // its own.
        Canvas->Pen()->SetColor(Color);
        Canvas->Brush()->SetColor(Color);
        Canvas->Polygon(mapped);
    }
    // A rectangle from A to B (right and bottom left out) in the final orientation.
    TRect Rect(TPoint A, TPoint B) const
    {
        const TPoint a = Map(A), b = Map(B);
        return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    }
};

void FillArea(TCanvas* Canvas, const TRect& R, TColor Color)
{
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(R);
}

}  // namespace

TInsRockerSwitch::TInsRockerSwitch(TComponent* AOwner) : TInsSwitch(AOwner)
{
    SetBounds(Left(), Top(), 33, 81);
}

void TInsRockerSwitch::SetOrientation(TBtnOrientation Value)
{
    if (orientation_ == Value) return;
    orientation_ = Value;
    // DrawRocker reads vertical_, not orientation_, so it is set before the resize can lead to a
    // paint.
    vertical_ = Value == boVertical;
    // Sorting the two sides makes the result independent of the present shape: 33 x 81 becomes 81
    // x 33 and back again.
    const Integer shorter = std::min(Width(), Height());
    const Integer longer = std::max(Width(), Height());
    if (vertical_) {
        SetBounds(Left(), Top(), shorter, longer);
    } else {
        SetBounds(Left(), Top(), longer, shorter);
    }
    Repaint();
}

void TInsRockerSwitch::SetLEDHeight(Integer Value)
{
    // 0 is accepted; a negative value leaves the old height in place.
    if (Value >= 0) SetFaceValue(ledHeight_, Value);
}

void TInsRockerSwitch::SetBtnBevel2Width(Integer Value)
{
    if (Value >= 0) SetFaceValue(btnBevel2Width_, Value);
}

void TInsRockerSwitch::Paint()
{
    if (!Visible() && !ComponentState().Contains(csDesigning)) return;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    TRect inside = ClientRect();
    BevelOuter()->Paint(canvas, inside);
    // Stored before the test for an empty area, so it follows the last paint even when nothing
    // fits inside the bevel.
    switchRect_ = inside;
    if (inside.Width() <= 0 || inside.Height() <= 0) return;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(inside.Width(), inside.Height());
    // The bitmap has its own canvas, whose font must be set for the caption. Its coordinates start
    // at 0, 0, and the final Draw adds the offset of the bevel.
    bitmap->Canvas()->SetFont(Font());
    DrawRocker(bitmap->Canvas(), inside.Width(), inside.Height());
    canvas->Draw(inside.Left, inside.Top, bitmap.get());
}

void TInsRockerSwitch::DrawRocker(TCanvas* Canvas, Integer Width, Integer Height)
{
    const TRockerFrame frame{Canvas, !vertical_};
    // The upright frame's size.
    const Integer w = vertical_ ? Width : Height;
    const Integer h = vertical_ ? Height : Width;
    // R and B are the last pixels, not one past them, because the polygon outline includes its end
    // points.
    const Integer L = 0, T = 0, R = w - 1, B = h - 1;
    const Integer w1 = BtnBevelWidth(), w2 = btnBevel2Width_;
    const bool c = InsetLowerHalf();
    const Integer m = T + (h - 1 - T) / 2;
    const TPoint p1{L + w1, m}, p2{R - w1, m};
    // The inset half gets the second bevel width as well. In an area of 33 x 81 with widths 2 and
    // 3 and c true, m is 40, the upper face starts at (2, 2) and the lower one ends at (27, 75).
    const Integer upperInset = c ? w1 : w1 + w2;
    const Integer lowerInset = c ? w1 + w2 : w1;
    const TPoint u1{L + upperInset, T + upperInset}, u2{R - upperInset, T + upperInset};
    const TPoint d1{L + lowerInset, B - lowerInset}, d2{R - lowerInset, B - lowerInset};

    Canvas->Brush()->SetStyle(bsSolid);
    frame.Polygon({{L, T}, {R, T}, u2, u1, p1, d1, {L, B}}, BtnColorHighlight());
    frame.Polygon({u2, {R, T}, {R, B}, {L, B}, d1, d2, p2}, BtnColorShadow());
    // The faces are drawn after the two bevel polygons, so the edges they share take the face
    // colour. Only the inset half gets its special colour; the other one uses BtnColorFace.
    frame.Polygon({p1, p2, d2, d1}, c ? btnColorFaceHi_ : BtnColorFace());
    frame.Polygon({u1, u2, p2, p1}, c ? BtnColorFace() : btnColorFaceSh_);
    if (ledHeight_ == 0) return;

    // The lamp sits at the far end of the upper half, or of the lower half when swapped. With u1
    // at (2, 2), u2 at (30, 2), a bevel width of 2 and height 8, it runs from (4, 4) to (28, 12).
    const TRect led = swapGraphic_ ? frame.Rect({d1.X + w1, d1.Y - w1 - ledHeight_}, {d2.X - w1 + 1, d1.Y - w1 + 1})
                                   : frame.Rect({u1.X + w1, u1.Y + w1}, {u2.X - w1, u1.Y + ledHeight_ + w1});
    // The lamp follows Checked alone; swapping moves it but does not turn its colour round.
    FillArea(Canvas, led, Checked() ? ledColorOn_ : ledColorOff_);
    FillArea(Canvas, {led.Left, led.Top, led.Right, led.Top + 1}, BtnColorShadow());
    FillArea(Canvas, {led.Left, led.Top, led.Left + 1, led.Bottom}, BtnColorShadow());
    // Drawn after the shadow lines, so the bottom-left and top-right corner pixels are in the
    // highlight colour.
    FillArea(Canvas, {led.Left, led.Bottom - 1, led.Right, led.Bottom}, BtnColorHighlight());
    FillArea(Canvas, {led.Right - 1, led.Top, led.Right, led.Bottom}, BtnColorHighlight());

    // A clear brush keeps the text from painting a background over the face; the solid style is
    // put back at the end.
    Canvas->Brush()->SetStyle(bsClear);
    const Integer th = Canvas->TextHeight("X");
    TPoint at;
    if (vertical_) {
        // The caption goes to the half without the lamp, one text height in from the edge of its
        // face.
        at = {L + (R - L) / 2, swapGraphic_ ? u2.Y + th : d1.Y - th};
    } else {
        // In the final frame: the left-hand and right-hand top corners are u1 and d1 mapped.
        const Integer span = Width - 1;
        // Upright y values are x values here. With a width of 81 the span is 80, so an unswapped
        // caption centres 16 pixels left of d1.Y.
        at = {swapGraphic_ ? u1.Y + span / 5 : d1.Y - span / 5, (Height - 1) / 2};
    }
    DrawMultiLineText(Canvas, at.X + textX_, at.Y + textY_, 4, Text(), 0);
    Canvas->Brush()->SetStyle(bsSolid);
}
