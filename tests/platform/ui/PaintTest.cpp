/*
 * Builds small forms on a headless window backend and compares the resulting pixels, painting
 * counts and presentations with expected values. A test places probe controls on a form, shows it,
 * changes something and reads pixels back, in the client coordinates of the control it names.
 * Pixel also gets pending painting done before it reads, so a change may be checked without
 * pumping. Headless().Pixel reads the backend's surface as it stands, so it needs a Pump before
 * it, or serves to show what the loop itself has painted.
 */
#include "tests/platform/ui/UiTest.h"

namespace {

// A windowed control with the sunken client edge.
class TEdged : public TProbeControl {
public:
    using TProbeControl::TProbeControl;

protected:
    void CreateParams(TCreateParams& Params) override
    {
        // The inherited call fills in Params first, so the edge bit is added to a complete set of
        // styles.
        TProbeControl::CreateParams(Params);
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
};

class PaintTest : public UiTest {
protected:
    // System colours such as clBtnFace must be resolved before they can be compared with a pixel;
    // plain ones such as clRed compare directly.
    static TColor Rgb(TColor Color) { return ColorToRGB(Color); }
};

TEST_F(PaintTest, GraphicControlsPaintInZOrderClippedToThemselves)
{
    TForm* form = NewForm(200, 100);
    auto* red = Child<TProbeGraphic>(form, 10, 10, 40, 40, clRed);
    auto* blue = Child<TProbeGraphic>(form, 30, 30, 40, 40, clBlue);
    // The rectangle is in blue's coordinates, so on the form it spans 0 to 35 both ways. Unclipped
    // it would turn (25, 25) and (5, 5) lime; clipped, only 30 to 35 remains.
    blue->Extra = [](TCanvas* c) {
        c->Brush()->SetColor(clLime);
        c->FillRect(Rect(-30, -30, 5, 5));  // reaches far outside the control
    };
    form->Show();
    EXPECT_EQ(Pixel(form, {5, 5}), Rgb(clBtnFace));
    EXPECT_EQ(Pixel(form, {15, 15}), clRed);
    EXPECT_EQ(Pixel(form, {32, 32}), clLime);  // blue's corner, drawn over red
    EXPECT_EQ(Pixel(form, {45, 45}), clBlue);
    EXPECT_EQ(Pixel(form, {25, 25}), clRed);  // blue's outside drawing is clipped away
    EXPECT_EQ(Pixel(form, {80, 80}), Rgb(clBtnFace));

    // (45, 45) lies in both squares, red spanning 10 to 50 and blue 30 to 70, so its colour tells
    // which is on top.
    red->BringToFront();
    EXPECT_EQ(Pixel(form, {45, 45}), clRed);
    red->SetVisible(false);
    EXPECT_EQ(Pixel(form, {15, 15}), Rgb(clBtnFace));
}

TEST_F(PaintTest, WindowedControlsLieAboveGraphicOnesAndClipTheirChildren)
{
    TForm* form = NewForm(200, 100);
    auto* panel = Child<TProbeControl>(form, 20, 20, 60, 40, clYellow);
    panel->SetColor(clAqua);
    auto* label = Child<TProbeGraphic>(form, 0, 0, 50, 50, clRed);  // added later, still below the panel
    // The client area now starts at 20 + 5 = 25 on the form. inner spans 15 to 30 down the form,
    // so only its rows 25 to 29 show.
    panel->SetBorderWidth(5);
    auto* inner = Child<TProbeGraphic>(panel, -10, -10, 100, 15, clBlue);  // reaches over the border
    form->Show();
    EXPECT_EQ(Pixel(form, {10, 10}), clRed);
    EXPECT_EQ(Pixel(form, {30, 27}), clBlue);  // inner, clipped to the panel's client area
    EXPECT_EQ(Pixel(form, {22, 22}), clAqua);  // the border width area in the panel's colour
    // Panel point (20, 20) is form point (45, 45), which the label covers too, so yellow proves
    // the panel lies above it.
    EXPECT_EQ(Pixel(panel, {20, 20}), clYellow);
    EXPECT_EQ(label->Parent(), form);
    EXPECT_EQ(inner->Parent(), panel);
}

TEST_F(PaintTest, BorderStylesPaintTheirEdges)
{
    TForm* form = NewForm(200, 100);
    auto* edged = Child<TEdged>(form, 10, 10, 50, 30, clYellow);
    form->Show();
    // The sunken edge takes 2 pixels on each side: 50 - 2 * 2 = 46.
    EXPECT_EQ(edged->ClientWidth(), 46);
    const TPoint origin = InWindow(edged, {0, 0});
    // The edges lie outside the client area, so they are read in window coordinates, straight from
    // the backend; hence the Pump before the checks.
    auto window = [&](Integer x, Integer y) { return Headless().Pixel(form->BackendWindow(), x, y); };
    Pump();
    EXPECT_EQ(window(origin.X - 2, origin.Y - 2), Rgb(clBtnShadow));   // outer sunken edge
    EXPECT_EQ(window(origin.X - 1, origin.Y - 1), Rgb(cl3DDkShadow));  // inner sunken edge
    EXPECT_EQ(window(origin.X, origin.Y), clYellow);
}

TEST_F(PaintTest, InvalidatingOneControlRepaintsOnlyWhatItCovers)
{
    TForm* form = NewForm(200, 100);
    auto* a = Child<TProbeControl>(form, 0, 0, 50, 50);
    auto* b = Child<TProbeControl>(form, 100, 0, 50, 50);
    form->Show();
    // The first painting must be over before the counts are taken, or it would be added to those
    // of the change.
    Pump();
    const Integer aPaints = a->Paints;
    const Integer bPaints = b->Paints;
    a->Fill = clRed;
    a->Invalidate();
    EXPECT_EQ(Pixel(a, {1, 1}), clRed);
    EXPECT_EQ(a->Paints, aPaints + 1);
    EXPECT_EQ(b->Paints, bPaints);
    const Integer presents = Headless().Window(form->BackendWindow())->PresentCount;
    a->Repaint();  // paints at once
    EXPECT_EQ(a->Paints, aPaints + 2);
    EXPECT_EQ(Headless().Window(form->BackendWindow())->PresentCount, presents + 1);
}

TEST_F(PaintTest, ChangesWithinThePaintIntervalArePaintedOnceAndNoneIsLost)
{
    TForm* form = NewForm(200, 100);
    auto* a = Child<TProbeControl>(form, 0, 0, 50, 50);
    form->Show();
    Pump();
    const Integer paints = a->Paints;
    // The main loop's rounds put off painting until the interval since the last one has passed.
    a->Invalidate();
    EventLoop().HandleMessage();
    a->Fill = clRed;
    a->Invalidate();
    EventLoop().HandleMessage();
    EXPECT_EQ(a->Paints, paints);
    // The test's clock moves only here, so the rounds above fall within one interval and both
    // invalidations end in a single painting.
    clock_.Advance(PaintInterval);
    EventLoop().HandleMessage();
    EXPECT_EQ(a->Paints, paints + 1);
    EXPECT_EQ(Headless().Pixel(Window(a), 1, 1), clRed);
    // An outermost ProcessMessages paints what is invalid, however soon.
    a->Fill = clBlue;
    a->Invalidate();
    Application->ProcessMessages();
    EXPECT_EQ(a->Paints, paints + 2);
    EXPECT_EQ(Headless().Pixel(Window(a), 1, 1), clBlue);
}

TEST_F(PaintTest, DrawingOutsidePaintStaysInsideTheControlAndIsPresented)
{
    TForm* form = NewForm(200, 100);
    auto* a = Child<TProbeControl>(form, 10, 10, 50, 50, clWhite);
    auto* over = Child<TProbeControl>(form, 40, 10, 50, 50, clYellow);
    form->Show();
    Pump();
    a->Canvas()->Brush()->SetColor(clRed);
    a->Canvas()->FillRect(Rect(-100, -100, 100, 100));
    EXPECT_EQ(Pixel(form, {15, 15}), clRed);
    EXPECT_EQ(Pixel(form, {5, 5}), Rgb(clBtnFace));
    EXPECT_EQ(Pixel(form, {45, 15}), clYellow);  // a windowed control above stays
    EXPECT_EQ(Pixel(over, {1, 1}), clYellow);
    const auto* window = Headless().Window(form->BackendWindow());
    // The drawing began far left of the control, yet the presented area starts at a's left edge,
    // 10.
    EXPECT_EQ(window->LastPresented.Left, 10);
}

TEST_F(PaintTest, ResizingTheWindowPaintsTheNewSurface)
{
    TForm* form = NewForm(100, 100);
    auto* client = Child<TProbeControl>(form, 0, 0, 10, 10, clRed);
    client->SetAlign(alClient);
    form->Show();
    Pump();
    TBackendRect bounds = Headless().WindowBounds(form->BackendWindow());
    bounds.Width = 150;
    Headless().InjectBounds(form->BackendWindow(), bounds);
    Pump();
    EXPECT_EQ(form->ClientWidth(), 150);
    EXPECT_EQ(client->Width(), 150);
    // Column 140 did not exist in the old 100 pixel wide surface, so red there must come from
    // painting after the resize.
    EXPECT_EQ(Pixel(form, {140, 50}), clRed);
}

}  // namespace
