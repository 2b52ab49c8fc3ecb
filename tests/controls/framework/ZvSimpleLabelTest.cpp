/*
 * Checks a label's painting, its timed twinkle, its link behaviour and its sizing, mostly on a
 * read-out of fixed size with bold lime text. NewReadout builds that label and Ink finds the box
 * around the pixels of one colour, so tests judge text by where its colour appears and not by
 * glyph shapes. Ink normally lets pending paints run first; switching that off shows whether a
 * change reached the screen by itself. Twinkle tests move the test clock with Elapse, so their
 * results depend on the order and sum of those calls.
 */
#include "controls/framework/ZvSimpleLabel.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Menus.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

class ZvSimpleLabelTest : public FrameworkTest {
protected:
    // A position read-out as the main window sets it up.
    TZvSimpleLabel* NewReadout(TZvAlignment Alignment, TColor Back = clBlack)
    {
        form = NewForm(300, 200);
        auto* label = new TZvSimpleLabel(form);
        // Without this the caption would resize the label, and the tests count on its 160 by 40.
        label->SetAutoSize(false);
        label->SetTransparent(false);
        label->SetBounds(20, 20, 160, 40);
        label->SetColor(Back);
        label->Font()->SetName("Courier New");
        label->Font()->SetHeight(-23);
        label->Font()->SetStyle(TFontStyles{fsBold});
        label->Font()->SetColor(clLime);
        label->SetAlignment(Alignment);
        label->SetShowAccelChar(false);
        label->SetCaption(" ----- ");
        label->SetParent(form);
        form->Show();
        Pump();
        return label;
    }
    // The columns and rows that hold pixels of the colour, as a bounding box; empty when none.
    TRect Ink(TZvSimpleLabel* Label, TColor Color, bool Paint = true)
    {
        if (Paint) Pump();
        // The box starts inside out, so the first hit sets all four sides, and a Right still at -1
        // means no hit. Right and Bottom are exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}.
        TRect box{Label->Width(), Label->Height(), -1, -1};
        for (Integer y = 0; y < Label->Height(); ++y) {
            for (Integer x = 0; x < Label->Width(); ++x) {
                const TPoint w = InWindow(Label, {x, y});
                if (Headless().Pixel(Window(Label), w.X, w.Y) != ColorToRGB(Color)) continue;
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max<Integer>(box.Right, x + 1),
                       std::max<Integer>(box.Bottom, y + 1)};
            }
        }
        return box.Right < 0 ? TRect{} : box;
    }
    TForm* form = nullptr;
};

TEST_F(ZvSimpleLabelTest, PositionReadoutFillsAndRightAlignsOnOneCentredLine)
{
    TZvSimpleLabel* label = NewReadout(agCenterRight);
    EXPECT_EQ(Pixel(label, {1, 1}), clBlack);
    EXPECT_EQ(Pixel(label, {158, 38}), clBlack);
    const TRect ink = Ink(label, clLime);
    ASSERT_FALSE(IsRectEmpty(ink));
    EXPECT_GT(ink.Left, 60) << "the text sits at the right";
    EXPECT_GE(ink.Right, 160 - 30) << "its trailing blank keeps it off the very edge";
    // Top plus Bottom is twice the middle of the ink, and 40 is twice the middle of the label, so
    // a tolerance of 4 allows the text to be two pixels off centre.
    EXPECT_LE(std::abs((ink.Top + ink.Bottom) - 40), 4) << "centred vertically";
}

TEST_F(ZvSimpleLabelTest, StateReadoutCentresItsText)
{
    // A TColor holds blue in its high byte and red in its low one: 0x0095CDC2 is red C2, green CD,
    // blue 95, the order in which RGB takes them below.
    TZvSimpleLabel* label = NewReadout(agCenter, static_cast<TColor>(0x0095CDC2));
    label->SetCaption("Idle");
    const TRect ink = Ink(label, clLime);
    ASSERT_FALSE(IsRectEmpty(ink));
    EXPECT_LE(std::abs((ink.Left + ink.Right) - 160), 4);
    EXPECT_LE(std::abs((ink.Top + ink.Bottom) - 40), 4);
    EXPECT_EQ(Pixel(label, {1, 1}), RGB(0xC2, 0xCD, 0x95));
}

TEST_F(ZvSimpleLabelTest, AmpersandIsLiteralWithoutAccelerators)
{
    TZvSimpleLabel* label = NewReadout(agCenter);
    label->SetCaption("&");
    EXPECT_FALSE(IsRectEmpty(Ink(label, clLime)));
    label->SetShowAccelChar(true);
    EXPECT_TRUE(IsRectEmpty(Ink(label, clLime))) << "a lone accelerator mark draws nothing";
}

TEST_F(ZvSimpleLabelTest, CaptionAndColourChangesPaintAtOnce)
{
    TZvSimpleLabel* label = NewReadout(agCenterRight);
    label->SetCaption("12.500");
    EXPECT_FALSE(IsRectEmpty(Ink(label, clLime, false))) << "painted without a paint message";
    label->Font()->SetColor(clRed);
    EXPECT_TRUE(IsRectEmpty(Ink(label, clLime, false)));
    EXPECT_FALSE(IsRectEmpty(Ink(label, clRed, false)));
    label->SetTransparent(true);
    Pump();
    label->SetCaption("");
    // The transparent label cannot erase its old text alone, as the background belongs to the
    // parent. The red text therefore stays until Ink pumps in the next check.
    EXPECT_FALSE(IsRectEmpty(Ink(label, clRed, false))) << "a transparent label waits for its parent";
    EXPECT_TRUE(IsRectEmpty(Ink(label, clRed))) << "and is gone after the repaint";
}

TEST_F(ZvSimpleLabelTest, TwinkleShowsAndHidesOnTheClock)
{
    TZvSimpleLabel* label = NewReadout(agCenter);
    label->TwinkleVisible = 300;
    label->TwinkleInVisible = 100;
    label->SetTwinkle(true);
    EXPECT_FALSE(IsRectEmpty(Ink(label, clLime)));
    // Times add up from SetTwinkle: shown at 290, hidden at 310 after the switch at 300, shown
    // again at 410 after the one at 400, and hidden at 710 after the one at 700.
    Elapse(290);
    EXPECT_TRUE(label->TwinkleShown());
    Elapse(20);
    EXPECT_FALSE(label->TwinkleShown());
    EXPECT_TRUE(IsRectEmpty(Ink(label, clLime)));
    Elapse(100);
    EXPECT_TRUE(label->TwinkleShown());
    EXPECT_FALSE(IsRectEmpty(Ink(label, clLime)));
    label->TwinkleColor = clYellow;
    Elapse(300);
    EXPECT_FALSE(label->TwinkleShown());
    EXPECT_FALSE(IsRectEmpty(Ink(label, clYellow))) << "the hidden phase in the twinkle colour";
    label->SetTwinkle(false);
    EXPECT_TRUE(label->TwinkleShown());
    // Longer than a whole cycle of 300 + 100, so a timer left running would have hidden the text
    // on the way.
    Elapse(500);
    EXPECT_TRUE(label->TwinkleShown());
}

TEST_F(ZvSimpleLabelTest, TenRightClicksOnALinkUseOneMenu)
{
    TZvSimpleLabel* label = NewReadout(agCenter);
    label->Jump = "https://example.org/";
    label->ShowURLMenu = true;
    label->SetJumpMode(jmInternet);
    EXPECT_EQ(label->Font()->Color(), static_cast<TColor>(0xFF0000));
    EXPECT_TRUE(label->Font()->Style().Contains(fsUnderline));
    for (int i = 0; i < 10; ++i) {
        Press(label, {5, 5}, TBackendMouseButton::Right);
        Release(label, {5, 5}, TBackendMouseButton::Right);
        // Escape closes the menu, so that each round opens it afresh and a menu created per click
        // would add up among the label's components.
        Key(VK_ESCAPE);
    }
    Integer menus = 0;
    for (Integer i = 0; i < label->ComponentCount(); ++i) menus += dynamic_cast<TPopupMenu*>(label->Components(i)) != nullptr;
    EXPECT_EQ(menus, 1);
    auto* menu = dynamic_cast<TPopupMenu*>(label->GetPopupMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items()->Count(), 2);
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), "&Open URL");
    EXPECT_EQ(menu->Items()->Items(1)->Caption(), "&Copy URL");
}

TEST_F(ZvSimpleLabelTest, ALinkThatCannotBeOpenedDisablesTheLabel)
{
    TZvSimpleLabel* label = NewReadout(agCenter);
    label->Jump = "file:///nowhere";
    label->SetJumpMode(jmInternet);
    // The failed jump has two lasting effects: the label is disabled, and its jump mode falls back
    // to jmNone.
    Click(label, {5, 5});
    EXPECT_FALSE(label->Enabled());
    EXPECT_EQ(label->JumpMode(), jmNone);
}

TEST_F(ZvSimpleLabelTest, FontSmoothingSetsTheFontsQuality)
{
    TZvSimpleLabel* label = NewReadout(agCenter);
    label->SetFontSmoothing(true);
    EXPECT_EQ(label->Font()->Quality(), fqAntialiased);
    label->Font()->SetSize(20);
    EXPECT_EQ(label->Font()->Quality(), fqAntialiased) << "kept through other font changes";
    label->SetFontSmoothing(false);
    EXPECT_EQ(label->Font()->Quality(), fqDefault);
}

TEST_F(ZvSimpleLabelTest, BoundsChangesReportWhatMoved)
{
    TZvSimpleLabel* label = NewReadout(agCenter);
    std::vector<Integer> flags;
    // Attached after the set-up, so that only the four calls below report. A move gives 2, a size
    // change 1, both together 3, and the last call, which changes nothing, gives no event.
    label->OnBoundsChange = TZvBoundsChangeEvent::Bind([&](TObject*, Byte Flags) { flags.push_back(Flags); });
    label->SetBounds(30, 20, 160, 40);
    label->SetBounds(30, 20, 100, 40);
    label->SetBounds(10, 10, 50, 20);
    label->SetBounds(10, 10, 50, 20);
    EXPECT_EQ(flags, (std::vector<Integer>{2, 1, 3}));
}

TEST_F(ZvSimpleLabelTest, AutoSizeMeasuresTheTextAndAnEmptyCaptionAsOneSpace)
{
    form = NewForm();
    auto* label = Child<TZvSimpleLabel>(form, 5, 5, 10, 10);
    label->SetCaption("");
    // An empty caption still needs a size, or the label would collapse to nothing. The space's
    // width then serves as the measure for the longer caption.
    const Integer spaceWidth = label->Width();
    EXPECT_GT(spaceWidth, 0);
    EXPECT_GT(label->Height(), 0);
    label->SetCaption("Wide caption");
    EXPECT_GT(label->Width(), spaceWidth * 5);
    // Alignment hands the size over to the layout, so the shorter caption must not change the
    // height taken here.
    label->SetAlign(alTop);
    const Integer aligned = label->Height();
    label->SetCaption("x");
    EXPECT_EQ(label->Height(), aligned) << "an aligned label keeps its size";
}

}  // namespace
