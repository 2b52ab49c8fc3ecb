/*
 * Paints panels, group boxes and bevels, and works out the area that panels and group boxes leave
 * for their child controls. Frame3D draws the one-pixel rings; PanelBevel picks its colours for a
 * panel, and TBevel calls it directly for its box and frame shapes. The setters act only when a
 * value really changes, and then repaint, realign the children or recreate the window, depending
 * on what the value affects. What Paint draws along the edges and what AdjustClientRect takes off
 * have to agree, so a change to one usually needs a change to the other.
 */
#include "platform/ui/stdctrls/Panels.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/GraphicsObjects.h"

#include <algorithm>

namespace {

// Width rings, the top and left sides in TopColor and the others in BottomColor; Rect moves inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width)
{
    // Stops early once nothing is left inside: in a 4 by 4 rectangle the first ring leaves 2 by 2,
    // the second leaves nothing, and a Width of 3 draws no third ring.
    for (Integer i = 0; i < Width && Rect.Width() > 0 && Rect.Height() > 0; ++i) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(TopColor);
        Canvas->FillRect(TRect{Rect.Left, Rect.Top, Rect.Right, Rect.Top + 1});
        Canvas->FillRect(TRect{Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom});
        // Painted after the top and left sides, so the top right and bottom left corner pixels end
        // up in BottomColor.
        Canvas->Brush()->SetColor(BottomColor);
        Canvas->FillRect(TRect{Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom});
        Canvas->FillRect(TRect{Rect.Right - 1, Rect.Top, Rect.Right, Rect.Bottom});
        InflateRect(Rect, -1, -1);
    }
}

// Rect comes back reduced by the bevel, so a second call draws inside the first. bvNone falls to
// the default case and leaves Rect as it was.
void PanelBevel(TCanvas* Canvas, TRect& Rect, TPanelBevel Bevel, TColor Face, Integer Width)
{
    switch (Bevel) {
        case bvLowered:
            return Frame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, Width);
        case bvRaised:
            return Frame3D(Canvas, Rect, clBtnHighlight, clBtnShadow, Width);
        case bvSpace:
            return Frame3D(Canvas, Rect, Face, Face, Width);
        default:
            return;
    }
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    // csOpaque fits because Paint covers the whole client area, first with the bevels and then
    // with the fill.
    style << csAcceptsControls << csSetCaption << csOpaque << csDoubleClicks << csReplicatable;
    SetControlStyle(style);
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetBevelInner(TPanelBevel Value)
{
    if (AssignIfChanged(bevelInner_, Value)) BevelsChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value)
{
    if (AssignIfChanged(bevelOuter_, Value)) BevelsChanged();
}

void TCustomPanel::SetBevelWidth(Integer Value)
{
    // Limited before the comparison, so setting 0 on a panel of width 1 counts as no change.
    Value = std::max(Value, 1);
    if (AssignIfChanged(bevelWidth_, Value)) BevelsChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value)
{
    // The border is a window style that CreateParams sets, so a new value needs a new window
    // rather than a repaint.
    if (AssignIfChanged(borderStyle_, Value)) RecreateWnd();
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    if (AssignIfChanged(alignment_, Value)) Invalidate();
}

// The bevels take space from the client area, so the children are realigned as well as the panel
// repainted.
void TCustomPanel::BevelsChanged()
{
    Realign();
    Invalidate();
}

Integer TCustomPanel::BevelSize() const
{
    // Each comparison counts as 0 or 1. A raised outer and a lowered inner bevel of width 2 give
    // (1 + 1) * 2 = 4 pixels on each side; bvSpace counts too, although it is drawn in the face
    // colour.
    return ((bevelOuter_ != bvNone) + (bevelInner_ != bvNone)) * bevelWidth_;
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    InflateRect(Rect, -BevelSize(), -BevelSize());
}

void TCustomPanel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    // Each call shrinks rect, so the inner bevel lies within the outer one and the fill and
    // caption get what remains.
    PanelBevel(canvas, rect, bevelOuter_, Color(), bevelWidth_);
    PanelBevel(canvas, rect, bevelInner_, Color(), bevelWidth_);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
    canvas->SetFont(Font());
    DrawCaption(canvas, Caption(), rect, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | AlignmentFlags(alignment_),
                Enabled());
}

void TCustomPanel::WndProc(TMessage& Message)
{
    TCustomControl::WndProc(Message);
    // The base class handles the message first; the repaint then uses the new caption or enabled
    // state.
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_ENABLEDCHANGED) Invalidate();
}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style << csAcceptsControls << csSetCaption << csOpaque << csDoubleClicks << csReplicatable;
    SetControlStyle(style);
    SetBounds(0, 0, 185, 105);
    SetColor(clBtnFace);
}

Integer TCustomGroupBox::CaptionHeight() const
{
    return MeasureCaption(Font(), Caption(), DT_SINGLELINE).cy;
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Children start below the caption and one pixel in from the sides. With a caption 13 high the
    // top moves down by 14 in all.
    Rect.Top += CaptionHeight();
    InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    TRect frame = client;
    // The top line of the frame runs through the middle of the caption: a caption 13 high puts it
    // at 6.
    frame.Top += CaptionHeight() / 2;
    DrawEdge(canvas->Handle(), frame, EDGE_ETCHED, BF_RECT);
    if (Caption().empty()) return;
    canvas->SetFont(Font());
    const TSize size = MeasureCaption(Font(), Caption(), DT_SINGLELINE);
    // One pixel is left free on each side of the text. A caption 40 wide clears 8 to 50 and is
    // drawn from 9.
    const TRect text{8, 0, 8 + size.cx + 2, size.cy};
    canvas->Brush()->SetStyle(bsSolid);
    // The brush still has the control's colour, so this wipes out the frame line behind the
    // caption. It has to come after DrawEdge and before DrawCaption.
    canvas->FillRect(text);
    DrawCaption(canvas, Caption(), TRect{text.Left + 1, 0, text.Right, text.Bottom}, DT_SINGLELINE, Enabled());
}

// The caption's accelerator moves the focus to a control in the box. Result 1 marks the key as
// used; if the key does not match or the box cannot take the focus, Result stays as it was.
void TCustomGroupBox::DialogChar(TMessage& Message)
{
    if (!IsAccel(static_cast<Word>(Message.WParam), Caption()) || !CanFocus()) return;
    SelectFirst();
    Message.Result = 1;
}

void TCustomGroupBox::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR) {
        TCustomControl::WndProc(Message);
        // The group box tries its own accelerator only if the base class left the key unused.
        if (Message.Result == 0) DialogChar(Message);
        return;
    }
    TCustomControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) {
        // The caption's height sets the top of the client area, so a new text or font can move the
        // children; a change of the enabled state needs just a repaint.
        Realign();
        Invalidate();
    } else if (Message.Msg == CM_ENABLEDCHANGED) {
        Invalidate();
    }
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style << csReplicatable;
    SetControlStyle(style);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value)
{
    if (AssignIfChanged(shape_, Value)) Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    if (AssignIfChanged(style_, Value)) Invalidate();
}

void TBevel::Paint()
{
    TCanvas* canvas = Canvas();
    // The side nearer the top left takes the first colour: shadow when lowered, highlight when
    // raised.
    const TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    const TRect client = ClientRect();
    TRect rect = client;
    auto line = [&](const TRect& R, TColor Color) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color);
        canvas->FillRect(R);
    };
    const Integer w = client.Right, h = client.Bottom;
    switch (shape_) {
        case bsBox:
            return Frame3D(canvas, rect, first, second, 1);
        case bsFrame: {
            // Two rings one pixel apart make the frame. At 50 by 50 the first colour runs along 0
            // and 48, the second along 1 and 49; the first is drawn last and wins where they
            // cross.
            TRect outer{0, 0, w - 1, h - 1}, inner{1, 1, w, h};
            Frame3D(canvas, inner, second, second, 1);
            return Frame3D(canvas, outer, first, first, 1);
        }
        case bsTopLine:
            line(TRect{0, 0, w, 1}, first);
            return line(TRect{0, 1, w, 2}, second);
        case bsBottomLine:
            // Both lines lie within the control: with a height of 50 they fill rows 48 and 49.
            line(TRect{0, h - 2, w, h - 1}, first);
            return line(TRect{0, h - 1, w, h}, second);
        case bsLeftLine:
            line(TRect{0, 0, 1, h}, first);
            return line(TRect{1, 0, 2, h}, second);
        case bsRightLine:
            line(TRect{w - 2, 0, w - 1, h}, first);
            return line(TRect{w - 1, 0, w, h}, second);
        // bsSpacer ends here: it takes up room but draws nothing.
        default:
            return;
    }
}

namespace {

const TPublished<TCustomPanel> customPanel;

// The Default values repeat the initial values in the class and the colour set by the constructor;
// the two must be changed together.
const TPublished<TPanel> panel = TPublished<TPanel>()
                                     .Property("Alignment", &TPanel::Alignment, &TPanel::SetAlignment)
                                     .Default(taCenter)
                                     .Property("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner)
                                     .Default(bvNone)
                                     .Property("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter)
                                     .Default(bvRaised)
                                     .Property("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth)
                                     .Default(1)
                                     .Property("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle)
                                     .Default(bsNone)
                                     .Property("Color", &TPanel::Color, &TPanel::SetColor)
                                     .Type(TypeInfoTColor())
                                     .Default(clBtnFace);

const TPublished<TCustomGroupBox> customGroupBox;

const TPublished<TGroupBox> groupBox = TPublished<TGroupBox>()
                                           .Property("Color", &TGroupBox::Color, &TGroupBox::SetColor)
                                           .Type(TypeInfoTColor())
                                           .Default(clBtnFace);

const TPublished<TBevel> bevel = TPublished<TBevel>()
                                     .Property("Shape", &TBevel::Shape, &TBevel::SetShape)
                                     .Default(bsBox)
                                     .Property("Style", &TBevel::Style, &TBevel::SetStyle)
                                     .Default(bsLowered);

}  // namespace
