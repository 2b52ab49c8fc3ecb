/*
 * Checks a label's size, text placement, colours and accelerator key. Geometry is read from the
 * control's bounds, while colours and vertical layout are judged by looking for pixels of a given
 * colour in a shown form. Tests that depend on exact starting bounds build their label through
 * FixedLabel and switch automatic sizing on later, if at all.
 */
#include "platform/ui/stdctrls/Label.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class LabelTest : public BasicControlsTest {
protected:
    // A label that does not size itself, with its bounds set before it gets a parent.
    static TLabel* FixedLabel(TWinControl* Parent, const TRect& Bounds, const AnsiString& Caption)
    {
        auto* label = new TLabel(Parent);
        // Sizing goes off before the caption is set, so that the text can't change the bounds the
        // test asks for.
        label->SetAutoSize(false);
        label->SetCaption(Caption);
        label->SetBoundsRect(Bounds);
        label->SetParent(Parent);
        return label;
    }
};

TEST_F(LabelTest, AutoSizeFitsTheTextAndKeepsTheAlignedEdge)
{
    struct TCase {
        TAlignment Alignment;
        Integer ExpectedLeft;
    };
    // "Feed" is 4 cells of 8 pixels; the label starts 100 wide at x = 10.
    const TCase cases[] = {{taLeftJustify, 10}, {taRightJustify, 78}, {taCenter, 44}};
    TForm* form = NewForm();
    for (const TCase& c : cases) {
        TLabel* label = FixedLabel(form, Bounds(10, 5, 100, 40), "Feed");
        label->SetAlignment(c.Alignment);
        // The text needs 32 pixels. Right aligned, the right edge stays at 110, so the left
        // becomes 110 - 32 = 78; centred, it is 10 + (100 - 32) / 2 = 44.
        label->SetAutoSize(true);
        EXPECT_EQ(label->Left(), c.ExpectedLeft) << c.Alignment;
        EXPECT_EQ(label->Width(), 32);
        EXPECT_EQ(label->Height(), 13);
    }
}

TEST_F(LabelTest, WordWrapKeepsTheWidthAndGrowsInHeight)
{
    TForm* form = NewForm();
    TLabel* label = FixedLabel(form, Bounds(0, 0, 48, 13), "one two three");
    // Wrapping goes on before automatic sizing, so the first fit already keeps the width of 48.
    // That holds 6 cells and "one two" needs 7, so each word gets its own line: 3 * 13 = 39.
    label->SetWordWrap(true);
    label->SetAutoSize(true);
    EXPECT_EQ(label->Width(), 48);
    EXPECT_EQ(label->Height(), 39);
    label->SetAutoSize(false);
    label->SetCaption("x");
    EXPECT_EQ(label->Height(), 39);  // no longer follows the text
}

TEST_F(LabelTest, AcceleratorFocusesTheFocusControlAndForgetsItWhenFreed)
{
    TForm* form = NewForm();
    auto* edit = Child<TProbeControl>(form, 0, 40, 40, 20);
    auto* other = Child<TProbeControl>(form, 50, 40, 40, 20);
    auto* label = Child<TLabel>(form, 0, 0, 40, 13);
    label->SetCaption("&Speed");
    label->SetFocusControl(edit);
    form->Show();
    // Focus starts on the other control, so that only the accelerator can explain it arriving at
    // the edit.
    other->SetFocus();
    Type("s");
    EXPECT_TRUE(edit->Focused());

    other->SetFocus();
    label->SetShowAccelChar(false);
    Type("s");
    EXPECT_TRUE(other->Focused());

    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
    // Accelerators must be on again here, or the key would do nothing whatever the label still
    // pointed to.
    label->SetShowAccelChar(true);
    Type("s");  // must not reach the freed control
    EXPECT_TRUE(other->Focused());
}

TEST_F(LabelTest, PaintsBackgroundUnlessTransparentAndEmbossesWhenDisabled)
{
    TForm* form = NewForm(100, 60);
    form->SetColor(clYellow);
    auto* label = Child<TLabel>(form, 0, 0, 40, 13);
    label->SetCaption("MMMM");
    label->SetColor(clAqua);
    form->Show();
    EXPECT_EQ(Pixel(label, {0, 0}), clAqua);
    EXPECT_TRUE(Holds(label, label->ClientRect(), clWindowText));

    label->SetTransparent(true);
    EXPECT_EQ(Pixel(label, {0, 0}), clYellow);

    label->SetEnabled(false);
    EXPECT_FALSE(Holds(label, label->ClientRect(), clWindowText));
    EXPECT_TRUE(Holds(label, label->ClientRect(), clBtnShadow));
    EXPECT_TRUE(Holds(label, label->ClientRect(), clBtnHighlight));
}

TEST_F(LabelTest, LayoutPlacesTheTextVertically)
{
    TForm* form = NewForm(100, 100);
    TLabel* label = FixedLabel(form, Bounds(0, 0, 40, 60), "MMMM");
    form->Show();
    // Text 13 high in a label of 60 starts at 47 at the bottom and near 23.5 in the centre. The
    // middle band runs from 24 to 36, so rounding either way still leaves ink in it.
    const TRect top{0, 0, 40, 13}, middle{0, 24, 40, 36}, bottom{0, 47, 40, 60};
    const std::pair<TTextLayout, const TRect*> cases[] = {{tlTop, &top}, {tlCenter, &middle}, {tlBottom, &bottom}};
    for (const auto& [layout, inked] : cases) {
        label->SetLayout(layout);
        // Comparing the pointers expects ink in the chosen band and none in the other two.
        for (const TRect* r : {&top, &middle, &bottom}) EXPECT_EQ(Holds(label, *r, clWindowText), r == inked) << layout;
    }
}

}  // namespace
