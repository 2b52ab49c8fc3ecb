#include "controls/extended/QxExControls.h"

#include "controls/extended/QxStringGrid.h"
#include "tests/controls/extended/ExtendedTest.h"

using QxExControls = ExtendedTest;

TEST_F(QxExControls, TheHighlightFrameShowsFocusOnlyWhenAskedFor)
{
    const struct {
        bool highlighting;
        bool focused;
        TColor outer;
        TColor inner;
    } cases[] = {
        {true, true, QxFocusedFrameColor, QxFocusedFrameColor},
        {true, false, QxUnfocusedFrameColor, ColorToRGB(clWindow)},
        {false, true, clNone, clNone},
        {false, false, clNone, clNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highlighting << c.focused);
        TForm* form = ShownForm();
        auto* grid = Child<TQxStringGrid>(form, 10, 10, 200, 100);
        auto* other = Child<TProbeControl>(form, 10, 150, 40, 20);
        other->SetTabStop(true);
        grid->SetDotNetHighlighting(c.highlighting);
        grid->SetColor(clWindow);
        const TRect insets = grid->NonClientInsets();
        const TPoint outerAt{-insets.Left, -insets.Top + 50};
        const TPoint innerAt{-insets.Left + 1, -insets.Top + 50};
        const TColor plainOuter = Pixel(grid, outerAt);
        const TColor plainInner = Pixel(grid, innerAt);
        grid->SetFocus();
        if (!c.focused) other->SetFocus();
        const TColor outer = Pixel(grid, outerAt);
        const TColor inner = Pixel(grid, innerAt);
        if (c.outer == clNone) {  // the grid's own border, as before the focus came
            EXPECT_EQ(outer, plainOuter);
            EXPECT_EQ(inner, plainInner);
        } else {
            EXPECT_EQ(outer, c.outer);
            EXPECT_EQ(inner, c.inner);
        }
    }
}

TEST_F(QxExControls, HintColorsComeFromTheControlTheParentOrTheApplication)
{
    class THintWindowForTest : public THintWindow {
    public:
        using THintWindow::THintWindow;
    };
    const struct {
        TColor own;
        TColor shown;
    } cases[] = {
        {clDefault, static_cast<TColor>(0x00FF00)},
        {clNone, Application->HintColor()},
        {clRed, clRed},
    };
    TForm* form = ShownForm();
    auto* parent = Child<TQxExCustomControl>(form, 0, 0, 200, 100);
    parent->SetHintColor(static_cast<TColor>(0x00FF00));
    for (const auto& c : cases) {
        auto* child = Child<TQxExCustomControl>(parent, 0, 0, 50, 20);
        child->SetHintColor(c.own);
        child->SetHintWindowClass(ClassOf<THintWindowForTest>());
        THintInfo info;
        info.HintColor = clYellow;
        child->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.HintColor, c.shown);
        EXPECT_EQ(info.HintWindowClass, ClassOf<THintWindowForTest>());
        delete child;
    }
}

TEST_F(QxExControls, DialogCodesAndKeyDataConvertBothWays)
{
    for (LRESULT bits : {LRESULT{0}, DLGC_WANTARROWS | DLGC_WANTCHARS, DLGC_WANTTAB | DLGC_BUTTON | DLGC_HASSETSEL})
        EXPECT_EQ(DlgCodesToResult(DlgCodesFromResult(bits)), bits);
    const TShiftState shifts[] = {{}, {ssAlt}, {ssCtrl, ssShift}, {ssAlt, ssCtrl, ssShift}};
    for (const TShiftState& shift : shifts) EXPECT_EQ(KeyDataToShift(ShiftToKeyData(shift)), shift);
    EXPECT_EQ(ShiftToKeyData({ssAlt}), 0x20000000);
}
