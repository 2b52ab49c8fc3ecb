/*
 * Checks what the themed controls share: update brackets, gradient bitmaps, mouse states and the
 * choice of theme. The control tests work on children of the test form and pump messages where
 * painting has to happen; the gradient test draws straight into bitmaps.
 */
#include "controls/extended/QxXPCore.h"

#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCoreUtils.h"
#include "tests/controls/extended/ExtendedTest.h"

namespace {

// Replaces painting by a count, so a test can tell how many repaints the update brackets let
// through.
class TCountingXPControl : public TQxXPCustomControl {
public:
    using TQxXPCustomControl::TQxXPCustomControl;
    Integer Paints = 0;

protected:
    void Paint() override { ++Paints; }
};

}  // namespace

using QxXPCore = ExtendedTest;

TEST_F(QxXPCore, UpdateBracketsNestAndAnUnpairedEndRaises)
{
    auto* control = Child<TCountingXPControl>(ShownForm(), 0, 0, 40, 20);
    // Lets the first paint happen before the count is taken as the starting point.
    Pump();
    const Integer before = control->Paints;
    control->BeginUpdate();
    control->BeginUpdate();
    control->EndUpdate();
    Pump();
    // The inner EndUpdate leaves one bracket open, so nothing is painted yet; closing the outer
    // one brings exactly one paint.
    EXPECT_EQ(control->Paints, before);
    control->EndUpdate();
    Pump();
    EXPECT_EQ(control->Paints, before + 1);
    try {
        control->EndUpdate();
        // FAIL leaves the test by a return, so the handler below sees only what EndUpdate raised.
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "Unpaired call to TQxXPCustomControl.EndUpdate (QxXPCore, line 365)");
    }
}

// Styles 1 and 3 stack the bands as rows, 0 and 2 as columns; 2 and 3 start with the second
// colour. Ten rows in two colours give five rows each.
TEST_F(QxXPCore, GradientBandsFollowTheirStyle)
{
    const TColor a = static_cast<TColor>(0x102030);
    const TColor b = static_cast<TColor>(0x405060);
    const struct {
        Integer width;
        Integer height;
        Integer colors;
        Integer style;
        std::vector<TColor> line;  // along the bands, from the first pixel
    } cases[] = {
        {3, 10, 2, 1, {a, a, a, a, a, b, b, b, b, b}},
        {3, 10, 2, 3, {b, b, b, b, b, a, a, a, a, a}},
        {4, 2, 2, 0, {a, a, b, b}},
        {4, 20, 2, 2, {b, b, a, a}},
        {3, 4, 1, 1, {a, a, a, a}},
        {40, 3, 3, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.colors);
        TBitmap bitmap;
        CreateGradientBitmap(c.width, c.height, a, b, c.colors, c.style, false, &bitmap);
        const bool rows = c.style == 1 || c.style == 3;
        for (size_t i = 0; i < c.line.size(); ++i) {
            const Integer at = static_cast<Integer>(i);
            // Probes the far edge across the bands, which shows that a band fills the whole width
            // or height.
            EXPECT_EQ(bitmap.Canvas()->Pixels(rows ? c.width - 1 : at, rows ? at : c.height - 1), c.line[i]) << i;
        }
        if (c.colors == 3) {
            // Halfway between the two colours in each channel: (0x10 + 0x40) / 2 = 0x28, and
            // likewise 0x38 and 0x48.
            EXPECT_EQ(bitmap.Canvas()->Pixels(20, 2), static_cast<TColor>(0x283848));  // the middle band
        }
    }
    TBitmap untouched;
    // With no width there is nothing to draw, and the bitmap keeps its empty size.
    CreateGradientBitmap(0, 5, a, b, 2, 1, false, &untouched);
    EXPECT_EQ(untouched.Width(), 0);
}

TEST_F(QxXPCore, ReleasingTheMouseOverANeighbourLightsItUp)
{
    TForm* form = ShownForm();
    auto* first = Child<TQxXPButton>(form, 10, 10, 73, 21);
    auto* second = Child<TQxXPButton>(form, 90, 10, 73, 21);
    Press(first, {5, 5});
    EXPECT_TRUE(first->DrawState().Contains(dsClicked));
    // Positions count from the first button: 10 + 85 = 95 on the form, five pixels inside the
    // second button, which starts at 90.
    MoveTo(first, {85, 5});
    Release(first, {85, 5});
    EXPECT_FALSE(first->DrawState().Contains(dsClicked));
    EXPECT_TRUE(second->DrawState().Contains(dsHighlight));
}

TEST_F(QxXPCore, TheThemeComesFromTheStyleManagerWhileOneIsUsed)
{
    TForm* form = ShownForm();
    auto* button = Child<TQxXPButton>(form, 0, 0, 73, 21);
    button->Style()->SetTheme(OfficeXP);
    EXPECT_EQ(button->Style()->GetTheme(), OfficeXP);  // no manager: the style's own

    auto* manager = new TQxXPStyleManager(form);
    button->SetStyleManager(manager);
    EXPECT_EQ(manager->Controls(), std::vector<TQxXPCustomControl*>{button});
    // The style's own theme is still OfficeXP, so this answer can only come from the manager.
    EXPECT_EQ(button->Style()->GetTheme(), WindowsXP);
    Integer changes = 0;
    manager->OnThemeChanged = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    manager->SetTheme(OfficeXP);
    manager->SetTheme(OfficeXP);
    // Setting the same theme again does not notify.
    EXPECT_EQ(changes, 1);
    button->Style()->SetUseStyleManager(false);
    // The manager stays on OfficeXP, so reading WindowsXP back proves that the style's own value
    // counts again.
    button->Style()->SetTheme(WindowsXP);
    EXPECT_EQ(button->Style()->GetTheme(), WindowsXP);

    delete manager;
    // The button must drop its pointer when the manager dies first.
    EXPECT_EQ(button->StyleManager(), nullptr);
}
