#include "platform/ui/Desktop.h"
#include "tests/platform/ui/UiTest.h"

namespace {

// Content larger than the control, shown from (OffsetX, OffsetY) on: a pattern of 4 x 3 pixel cells in five
// colours, with one content row (Marked) drawn black. Scroll moves the view and the pixels with it; the area
// of every painting's clip is added up.
class TPattern : public TCustomControl {
public:
    explicit TPattern(TComponent* AOwner) : TCustomControl(AOwner) { SetControlStyle(ControlStyle() + TControlStyle{csOpaque}); }
    Integer OffsetX = 0;
    Integer OffsetY = 0;
    Integer Marked = -1;
    Int64 PaintedArea = 0;

    void Scroll(Integer Dx, Integer Dy)
    {
        OffsetX += Dx;
        OffsetY += Dy;
        ScrollWindow(Handle(), -Dx, -Dy, nullptr, nullptr);
    }
    void Mark(Integer ContentRow)
    {
        Marked = ContentRow;
        const TRect row = Rect(0, ContentRow - OffsetY, ClientWidth(), ContentRow - OffsetY + 1);
        InvalidateRect(&row, false);
    }

protected:
    void Paint() override
    {
        static const TColor colours[] = {clRed, clLime, clBlue, clYellow, clAqua};
        TRegion clip;
        Canvas()->GetClipRgn(clip);
        for (const TRect& r : clip.Rects()) PaintedArea += Int64{r.Width()} * r.Height();
        for (Integer y = 0; y < ClientHeight(); ++y) {
            for (Integer x = 0; x < ClientWidth(); ++x) {
                const Integer cx = (x + OffsetX) / 4, cy = (y + OffsetY) / 3;
                Canvas()->SetPixels(x, y, y + OffsetY == Marked ? clBlack : colours[(cx + 2 * cy) % 5]);
            }
        }
    }
};

class ScrollWindowTest : public UiTest {
protected:
    TPattern* NewPattern()
    {
        TForm* form = NewForm(200, 120);
        auto* pattern = Child<TPattern>(form, 10, 10, 60, 48);
        pattern->OffsetX = pattern->OffsetY = 40;
        form->Show();
        Pump();
        return pattern;
    }
};

TEST_F(ScrollWindowTest, ScrolledPixelsEqualAFullRepaintAndOnlyTheUncoveredStripIsPainted)
{
    TPattern* pattern = NewPattern();
    struct {
        Integer Dx, Dy;
        Integer Painted;  // the area painted for the step; -1: the whole control
    } const steps[] = {
        {0, 3, 60 * 3},  {0, -5, 60 * 5}, {2, 0, 48 * 2},  {-7, 0, 48 * 7},
        {0, 48, -1},     {0, 47, 60 * 47}, {0, 1, 60 * 1}, {1, 1, 60 + 48 - 1},
    };
    for (const auto& step : steps) {
        pattern->PaintedArea = 0;
        pattern->Scroll(step.Dx, step.Dy);
        const auto [stepped, repainted] = PictureAndRepaint(pattern);
        EXPECT_EQ(stepped, repainted) << step.Dx << "," << step.Dy;
        // the repaint for the comparison painted the whole control once more
        EXPECT_EQ(pattern->PaintedArea - 60 * 48, step.Painted < 0 ? 60 * 48 : step.Painted)
            << step.Dx << "," << step.Dy;
    }
}

TEST_F(ScrollWindowTest, ManyScrollsBeforeAPaintingCopyOnceAndWhatWasInvalidMovesAlong)
{
    TPattern* pattern = NewPattern();
    // a content row changes while in view, then scrolls up before anything is painted
    pattern->Mark(pattern->OffsetY + 20);
    pattern->Scroll(0, 2);
    pattern->Scroll(0, 3);
    pattern->Scroll(0, -1);
    const auto [stepped, repainted] = PictureAndRepaint(pattern);
    EXPECT_EQ(stepped, repainted);
}

TEST_F(ScrollWindowTest, PartlyCoveredOrDrawnOutsidePaintingThePixelsStayRight)
{
    TPattern* pattern = NewPattern();
    // a sibling over part of the control: what comes from under it is painted, the rest is moved
    auto* over = Child<TProbeControl>(pattern->Parent(), 50, 20, 40, 10);
    Pump();
    for (const Integer dy : {4, -7}) {
        pattern->PaintedArea = 0;
        pattern->Scroll(0, dy);
        const std::vector<TColor> covered = Picture(pattern);
        EXPECT_LT(pattern->PaintedArea, 60 * 48 / 3) << dy;
        pattern->Invalidate();
        EXPECT_EQ(covered, Picture(pattern)) << dy;
    }
    delete over;
    Pump();
    // a canvas that draws outside painting after the scroll draws where the pixels already moved to
    pattern->Scroll(0, 2);
    pattern->Canvas()->SetPixels(5, 5, clBlack);
    EXPECT_EQ(Pixel(pattern, {5, 5}), clBlack);
    EXPECT_NE(Pixel(pattern, {5, 3}), clBlack);
}

}  // namespace
