/*
 * Builds a window of small sample controls in a grid and names the pixels that show whether each
 * drawing routine worked. The helpers wrap one routine or class each with fixed colours; the
 * form's constructor hands them to Add inside lambdas, so nothing is drawn until a sample paints
 * itself. Samples with a probe are kept in the form's fields, and Probes turns rectangles within
 * them into places on the form with the colour expected there. Colours and sizes chosen in the
 * constructor and helpers therefore have to agree with the probe list.
 */
#include "tests/smoke/DrawingGallery.h"

#include "controls/foundation/ZvBevel.h"
#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvButtonFace.h"
#include "controls/foundation/ZvDrawPrimitives.h"
#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvFill.h"
#include "controls/foundation/ZvFrames.h"

namespace {

// The probe rectangles are written for a 56 x 44 sample: {20, 16, 36, 28} is its centre because 20
// + 36 = 56 and 16 + 28 = 44. Another size means moving them too.
constexpr Integer SampleWidth = 56;
constexpr Integer SampleHeight = 44;
constexpr Integer Gap = 8;
constexpr TColor Navy = clNavy;

// Takes r by value, so the drawing call works on a copy and the caller's const rectangle stays as
// it was.
void Frame(TCanvas* canvas, TRect r, TZvBorderStyle style)
{
    DrawBorderStyle(canvas, r, style);
}

// The bevel lives only for this one paint, without an owner. setUp has to run before PaintBevel,
// which draws from the properties set there; the inner rectangle it is given is not used
// afterwards.
void Bevel(TCanvas* canvas, const TRect& r, const std::function<void(TZvBevel&)>& setUp)
{
    TZvBevel bevel(nullptr);
    setUp(bevel);
    TRect inner;
    bevel.PaintBevel(canvas, r, inner, false);
}

// Runs from red to blue, so a probe can tell the start of the gradient from its end.
void Gradient(TCanvas* canvas, const TRect& r, TZvGradientStyle style)
{
    TZvFillObject fill(nullptr);
    fill.SetStyle(sfGradient);
    fill.Gradient()->SetStyle(style);
    fill.Gradient()->SetColor(clRed);
    fill.Gradient()->SetEndColor(clBlue);
    fill.FillCanvas(canvas, r, clBtnFace);
}

void Button(TCanvas* canvas, TRect r, TZvUserButtonStyle style, Integer state, bool hot, Integer flags = 0)
{
    DrawButtonFace(nullptr, canvas, hot, ttmNone, clBtnFace, flags, state, style, r);
}

// A 16 x 16 glyph: a black square with a red centre on a fuchsia background.
std::unique_ptr<TBitmap> Glyph()
{
    // Each fill covers the middle of the one before, so the order matters: fuchsia stays outside
    // 3..13, black forms a ring and red keeps the centre 6..10.
    auto glyph = std::make_unique<TBitmap>();
    glyph->SetSize(16, 16);
    TCanvas* c = glyph->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect{0, 0, 16, 16});
    c->Brush()->SetColor(clBlack);
    c->FillRect(TRect{3, 3, 13, 13});
    c->Brush()->SetColor(clRed);
    c->FillRect(TRect{6, 6, 10, 10});
    return glyph;
}

void DrawGlyphs(TCanvas* canvas, const TRect& r)
{
    const auto glyph = Glyph();
    // The target is two pixels larger each way than the 16 x 16 glyph. Drawn at offset 2 it ends
    // at column 20, while the second picture starts at 26, so the highlight probe over the first
    // 24 columns sees this one alone.
    TBitmap disabled;
    disabled.SetSize(18, 18);
    DrawDisabledGlyph(&disabled, glyph.get(), 0, 0);
    // Fuchsia is the glyph's background and is named here as the transparent colour; a probe
    // checks that none of it reaches the window.
    DrawTransparentGraphic(canvas, &disabled, r.Left + 2, r.Top + 2, TRect{0, 0, 18, 18}, clFuchsia);
    TBitmap greyed;
    MakeDisabledBitmap(&greyed, glyph.get());
    DrawTransparentGraphic(canvas, &greyed, r.Left + 26, r.Top + 2, TRect{0, 0, 16, 16}, clFuchsia);
}

// "Ab" in red with the style's effect, turned by Angle, from the sample's top-left.
void EffectCaption(TCanvas* canvas, const TRect& r, TZvThreeDStyle style, TZvAngle angle)
{
    TZvFxCaption caption(nullptr);
    caption.SetStyle(style);
    caption.SetAngle(angle);
    caption.SetDepth(1, 2);
    // Yellow is looked for as the light side of the raised caption and navy as the shadow of the
    // other two, so the two indexes must not be swapped.
    caption.SetEffectColor(0, clYellow);
    caption.SetEffectColor(1, clNavy);
    canvas->Font()->SetName("DejaVu Sans");  // its stems take the colours whole, which the probes look for
    canvas->Font()->SetColor(clRed);
    // The box starts with no height. The same box goes first to the measuring call and then to the
    // drawing call, so these two stay in this order.
    TRect box{r.Left + 2, r.Top + 2, r.Right, r.Top + 2};
    CalcEffectText(canvas, u"Ab", &caption, 0, 0, true, false, nullptr, box);
    DrawEffectText(canvas, u"Ab", &caption, nullptr, ETF_ENABLED, 0, box);
}

void DrawArrows(TCanvas* canvas, const TRect& r, bool enabled)
{
    // Four arrows 11 wide at a step of 13 start at 2, 15, 28 and 41; the last ends at 52, inside
    // the 56 of the sample.
    for (Integer direction = 0; direction < 4; ++direction) {
        const Integer x = r.Left + 2 + direction * 13;
        DrawSmallArrow(canvas, direction, TRect{x, r.Top + 4, x + 11, r.Top + 15}, enabled, clRed);
    }
    DrawArrowLines(canvas, r.Left + 4, r.Top + 24, enabled, true, clRed, 5);
}

}  // namespace

// Places a sample by grid cell, each 64 x 52 with its gap: column 2, row 1 lies at 8 + 2 * 64 =
// 136, 8 + 52 = 60. The form is both its owner and its parent.
TDrawingSample* TDrawingGalleryForm::Add(Integer Column, Integer Row, TDrawingSample::TPainter Painter)
{
    auto* sample = new TDrawingSample(this, std::move(Painter));
    sample->SetBounds(Gap + Column * (SampleWidth + Gap), Gap + Row * (SampleHeight + Gap), SampleWidth,
                      SampleHeight);
    sample->SetParent(this);
    return sample;
}

TDrawingGalleryForm::TDrawingGalleryForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Drawing gallery");
    // Seven columns and four rows give 456 x 216. A sample added beyond them needs a larger client
    // area, since the screenshot check rejects probes outside it.
    SetClientWidth(Gap + 7 * (SampleWidth + Gap));
    SetClientHeight(Gap + 4 * (SampleHeight + Gap));
    SetColor(clBtnFace);

    // Frames.
    RaisedFrame = Add(0, 0, [](TCanvas* c, const TRect& r) { Frame(c, r, lsRaised); });
    LoweredFrame = Add(1, 0, [](TCanvas* c, const TRect& r) { Frame(c, r, lsLowered); });
    Add(2, 0, [](TCanvas* c, const TRect& r) { Frame(c, r, lsFrameInset); });
    Add(3, 0, [](TCanvas* c, const TRect& r) {
        TRect ring = r;
        DrawBevelRing(c, ring, ZvGraphics::bvFrameRaised, 2, clBtnShadow, clBtnHighlight);
    });
    ColorEdge = Add(4, 0, [](TCanvas* c, const TRect& r) { DrawColorEdge(c, r, true, ceAll, false, clGreen, false); });
    // The 2 and the 5 match the probes: navy in the first two columns, grey in the last five.
    ShadowFrame = Add(5, 0, [](TCanvas* c, const TRect& r) {
        TRect inner = r;
        DrawShadowFrame(c, inner, Navy, false, 2, 5, clBtnFace, clGray);
    });

    // Bevels.
    CustomBevel = Add(0, 1, [](TCanvas* c, const TRect& r) {
        Bevel(c, r, [](TZvBevel& b) {
            b.SetStyleOuter(ZvGraphics::bvRaised);
            // An outer bevel of 3 and a border of 2 put the yellow in columns 3 and 4, where its
            // probe looks.
            b.SetWidthOuter(3);
            b.SetStyleInner(ZvGraphics::bvLowered);
            b.SetBorderWidth(2);
            b.SetColor(0, clYellow);
        });
    });
    Add(1, 1, [](TCanvas* c, const TRect& r) {
        Bevel(c, r, [](TZvBevel& b) {
            b.SetMode(bmStandard);
            b.SetStandardStyle(lsDoubleLowered);
        });
    });
    EdgeBevel = Add(2, 1, [](TCanvas* c, const TRect& r) {
        // The brush is set before the bevel paints. With edges at top and bottom only, the probes
        // expect this teal at the left border but not in the middle.
        c->Brush()->SetColor(clTeal);
        Bevel(c, r, [](TZvBevel& b) {
            b.SetMode(bmEdge);
            b.SetEdgeStyle(etBump);
            b.SetBorderSides({fsTop, fsBottom});
        });
    });
    Add(3, 1, [](TCanvas* c, const TRect& r) { Bevel(c, r, [](TZvBevel& b) { b.SetMode(bmWindows); }); });

    // Fills.
    HorizontalGradient = Add(4, 1, [](TCanvas* c, const TRect& r) { Gradient(c, r, gstHorizontal); });
    EllipticGradient = Add(5, 1, [](TCanvas* c, const TRect& r) { Gradient(c, r, gstElliptic); });
    BlendedFill = Add(6, 1, [](TCanvas* c, const TRect& r) {
        // The white has to be there first for the fill to blend with: black at 128 of 255 leaves
        // 127 of the white's 255, the grey the probe expects.
        c->Brush()->SetColor(clWhite);
        c->FillRect(r);
        TZvFillObject fill(nullptr);
        fill.SetStyle(sfBrush);
        fill.Brush()->SetColor(clBlack);
        fill.SetAlphaLevel(128);
        fill.FillCanvas(c, TRect{r.Left + 8, r.Top + 8, r.Right - 8, r.Bottom - 8}, clWhite);
    });
    Add(6, 0, [](TCanvas* c, const TRect& r) { Gradient(c, r, gstTopLeftDiagonal); });

    // Button faces.
    Add(0, 2, [](TCanvas* c, const TRect& r) { Button(c, r, ubsWin40, bfsNormal, false, bfDefault | bfFocused); });
    PressedButton = Add(1, 2, [](TCanvas* c, const TRect& r) { Button(c, r, ubsWin40, bfsPressed, false); });
    LatchedButton = Add(2, 2, [](TCanvas* c, const TRect& r) { Button(c, r, ubsWin40Ext, bfsLatched, false); });
    Add(3, 2, [](TCanvas* c, const TRect& r) { Button(c, r, ubsWin31, bfsNormal, false, bfRoundCorners); });
    Add(4, 2, [](TCanvas* c, const TRect& r) { Button(c, r, ubsFlat, bfsNormal, true); });
    // Drawn hot, because the probe looks for the hot fill. A TColor holds blue in its high byte,
    // so 0xEFD3C6 is red C6, green D3, blue EF.
    OfficeButton = Add(5, 2, [](TCanvas* c, const TRect& r) { Button(c, r, ubsOffice, bfsNormal, true); });
    Add(6, 2, [](TCanvas* c, const TRect& r) { Button(c, r, ubsIntegrated, bfsNormal, false); });

    // Arrows and glyphs.
    Arrows = Add(0, 3, [](TCanvas* c, const TRect& r) { DrawArrows(c, r, true); });
    // Red is passed here as well, so the probe for no red shows that the disabled state replaces
    // the given colour.
    DisabledArrows = Add(1, 3, [](TCanvas* c, const TRect& r) { DrawArrows(c, r, false); });
    DisabledGlyph = Add(2, 3, DrawGlyphs);

    // Effect captions.
    RaisedCaption = Add(3, 3, [](TCanvas* c, const TRect& r) { EffectCaption(c, r, tdRaised, 0); });
    ShadowCaption = Add(4, 3, [](TCanvas* c, const TRect& r) { EffectCaption(c, r, tdShadow, 0); });
    // The same caption as the shadow sample but turned by 90 degrees; its probe wants no red from
    // column 30 on.
    TurnedCaption = Add(5, 3, [](TCanvas* c, const TRect& r) { EffectCaption(c, r, tdShadow, 90); });
}

// Reads the fields that the constructor fills. A probe passes when its rectangle holds at least
// one pixel of the exact colour; a trailing false reverses that, so no pixel may have it.
std::vector<TGalleryProbe> TDrawingGalleryForm::Probes() const
{
    auto inside = [this](const TControl* control, const TRect& rect) { return OnForm(this, control, rect); };
    auto whole = [&inside](const TControl* control) { return inside(control, control->ClientRect()); };
    const TRect top{0, 0, SampleWidth, 1};
    const TRect middle{20, 16, 36, 28};
    return {
        {"raised frame highlight", inside(RaisedFrame, top), clBtnHighlight},
        {"lowered frame dark shadow", inside(LoweredFrame, top), cl3DDkShadow},
        {"colour edge face", inside(ColorEdge, TRect{1, 1, SampleWidth - 2, 2}), clGreen},
        {"drop shadow", inside(ShadowFrame, TRect{SampleWidth - 5, 10, SampleWidth, 20}), clGray},
        {"shadow frame", inside(ShadowFrame, TRect{0, 10, 2, 20}), Navy},
        {"custom bevel border", inside(CustomBevel, TRect{3, 10, 5, 20}), clYellow},
        {"edge bevel band", inside(EdgeBevel, TRect{0, 10, 2, 20}), clTeal},
        {"edge bevel leaves the inside", inside(EdgeBevel, middle), clTeal, false},
        {"gradient start", inside(HorizontalGradient, TRect{0, 10, 3, 20}), clRed},
        {"gradient end", inside(HorizontalGradient, TRect{SampleWidth - 3, 10, SampleWidth, 20}), clBlue},
        {"elliptic gradient centre", inside(EllipticGradient, middle), clRed},
        {"elliptic gradient no blue centre", inside(EllipticGradient, middle), clBlue, false},
        {"half-transparent black", inside(BlendedFill, middle), TColor(RGB(127, 127, 127))},
        {"pressed button frame", inside(PressedButton, top), clBlack},
        {"latched button pattern", inside(LatchedButton, middle), clBtnHighlight},
        {"office hot fill", inside(OfficeButton, middle), TColor(0xEFD3C6)},
        {"arrows", whole(Arrows), clRed},
        {"disabled arrows embossed", whole(DisabledArrows), clBtnShadow},
        {"disabled arrows not red", whole(DisabledArrows), clRed, false},
        {"disabled glyph highlight", inside(DisabledGlyph, TRect{0, 0, 24, 24}), clBtnHighlight},
        {"disabled glyph transparent", whole(DisabledGlyph), clFuchsia, false},
        {"raised caption text", whole(RaisedCaption), clRed},
        {"raised caption light side", whole(RaisedCaption), clYellow},
        {"shadow caption shadow", whole(ShadowCaption), clNavy},
        {"shadow caption reaches right", inside(ShadowCaption, TRect{11, 0, SampleWidth, SampleHeight}), clRed},
        {"turned caption text", whole(TurnedCaption), clRed},
        {"turned caption shadow", whole(TurnedCaption), clNavy},
        {"turned caption stays narrow", inside(TurnedCaption, TRect{30, 0, SampleWidth, SampleHeight}), clRed, false},
    };
}
