/*
 * Checks an object of caret settings against the single system caret that controls share. Settings
 * are collected first, CreateShape makes the system caret from them, Show and Hide switch it, and
 * CaretInfo tells what is in force. The blink time is global as well, so the fixture puts the
 * default back before and after each test.
 */
#include "controls/framework/ZvCaret.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Caret.h"
#include "platform/ui/stdctrls/Edit.h"
#include "tests/controls/framework/FrameworkTest.h"

#include <gtest/gtest.h>

namespace {

// A control drawing its own text: the caret settings make its caret while it has the focus.
class TSelfDrawn : public TProbeControl {
public:
    explicit TSelfDrawn(TComponent* AOwner) : TProbeControl(AOwner, clWhite), Caret(this)
    {
        SetTabStop(true);
        Caret.SetStyle(csBlock);
        Caret.SetWidth(4);
        Caret.SetHeight(10);
    }
    TZvCaret Caret;

protected:
    void DoEnter() override
    {
        // The shape has to exist before it can be shown or placed, and SetCaretPos acts on
        // whichever caret is current, so it comes after CreateShape.
        Caret.CreateShape();
        Caret.Show();
        SetCaretPos(2, 2);
        TProbeControl::DoEnter();
    }
    void DoExit() override
    {
        // Undoes DoEnter in reverse, hiding the caret before it is destroyed.
        Caret.Hide();
        Caret.DestroyShape();
        TProbeControl::DoExit();
    }
};

class ZvCaretTest : public FrameworkTest {
protected:
    // Members are initialized in the order of their declaration: the form must exist before the
    // child is placed on it, and the child before the reference is bound to it.
    ZvCaretTest() : form(NewForm()), ownerControl(Child<TProbeControl>(form, 0, 0, 40, 20)), owner(*ownerControl)
    {
        SetCaretBlinkTime(DefaultCaretBlinkTime);
        form->Show();
    }
    ~ZvCaretTest() override { SetCaretBlinkTime(DefaultCaretBlinkTime); }
    TForm* form;
    TProbeControl* ownerControl;
    TWinControl& owner;
};

}  // namespace

// The set size is 8 x 12 and the font height 14. csDefault uses neither set value and gives 1 x
// 14, the two block styles give 8 x 12, and csUnder and csOver keep the width of 8 but are one
// pixel high.
TEST_F(ZvCaretTest, EveryStyleMakesItsShape)
{
    struct Case {
        TZvCaretStyles Style;
        Integer Width, Height, Offset;  // the offset below the top of a text 15 pixels high
    } cases[] = {{csDefault, 1, 14, 0}, {csBlock, 8, 12, 0}, {csUnderBlock, 8, 12, 1}, {csUnder, 8, 1, 12},
                 {csOver, 8, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        TZvCaret caret(&owner);
        caret.SetStyle(c.Style);
        caret.SetWidth(8);
        caret.SetHeight(12);
        caret.SetFontHeight(14);
        caret.CreateShape();
        const TCaretInfo system = CaretInfo();
        EXPECT_EQ(system.Owner, &owner);
        EXPECT_EQ(system.Bounds.Width(), c.Width);
        EXPECT_EQ(system.Bounds.Height(), c.Height);
        EXPECT_EQ(system.Shape, nullptr);
        EXPECT_EQ(caret.TextOffset(15), c.Offset);
    }
    EXPECT_EQ(CaretInfo().Owner, nullptr);  // the last caret object took its caret with it
}

// Pixel (4, 0) tells the modes apart on a red 4 x 4 bitmap with a blue corner. Tiling starts a
// second copy at x = 4, so the corner shows again. Stretched to a width of 10, one source pixel
// covers 2.5 columns, so x = 4 is already red. At bitmap size x = 4 lies outside, and clNone skips
// the check.
TEST_F(ZvCaretTest, BitmapShapes)
{
    TBitmap source;
    source.SetSize(4, 4);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect(TRect{0, 0, 4, 4});
    source.Canvas()->SetPixels(0, 0, clBlue);

    TZvCaret caret(&owner);
    caret.SetStyle(csBitmap);
    caret.SetBitmap(&source);
    caret.SetWidth(10);
    caret.SetHeight(6);
    struct Case {
        TZvCaretBitmap Mode;
        Integer Width, Height;
        TColor AtFour;  // the pixel (4, 0)
    } cases[] = {{cbBmpSize, 4, 4, clNone}, {cbTile, 10, 6, clBlue}, {cbStretch, 10, 6, clRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        caret.SetCaretBmpMode(c.Mode);
        caret.CreateShape();
        const TBitmap* shape = CaretInfo().Shape;
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Width(), c.Width);
        EXPECT_EQ(shape->Height(), c.Height);
        if (c.AtFour != clNone) {
            EXPECT_EQ(const_cast<TBitmap*>(shape)->Canvas()->Pixels(4, 0), c.AtFour);
        }
    }
}

// The rate of 200 replaces the global 530 from Show to Hide only. With CanEnable off, Show leaves
// the caret hidden.
TEST_F(ZvCaretTest, BlinkTimeIsTheCaretsOnlyWhileShown)
{
    TZvCaret caret(&owner);
    EXPECT_EQ(caret.BlinkRate(), 530);
    caret.SetBlinkRate(200);
    caret.Show();
    EXPECT_TRUE(CaretInfo().Visible);
    EXPECT_EQ(GetCaretBlinkTime(), 200u);
    caret.Hide();
    EXPECT_FALSE(CaretInfo().Visible);
    EXPECT_EQ(GetCaretBlinkTime(), 530u);

    caret.SetCanEnable(false);
    caret.Show();
    EXPECT_FALSE(caret.Shown());
    EXPECT_FALSE(CaretInfo().Visible);
}

TEST_F(ZvCaretTest, FocusMovingBetweenStandardAndSelfDrawnControlsKeepsOneCaret)
{
    // Must come before the self-drawn control is created, because its caret settings note the
    // blink time then and bring back 400 when the focus leaves.
    SetCaretBlinkTime(400);
    auto* edit = Child<TEdit>(form, 0, 40, 100, 21);
    auto* drawn = Child<TSelfDrawn>(form, 0, 80, 40, 20);
    drawn->Caret.SetBlinkRate(150);
    Pump();
    edit->SetFocus();
    Pump();
    EXPECT_EQ(CaretInfo().Owner, edit);

    drawn->SetFocus();
    Pump();
    EXPECT_EQ(CaretInfo().Owner, drawn);
    // The position (2, 2) plus the width 4 and height 10 set in the constructor gives right 6 and
    // bottom 12. The pixel (3, 5) read below lies inside this block.
    EXPECT_EQ(CaretInfo().Bounds, (TRect{2, 2, 6, 12}));
    EXPECT_EQ(GetCaretBlinkTime(), 150u);
    EXPECT_EQ(Pixel(drawn, {3, 5}), clBlack);  // the block inverts the white face

    edit->SetFocus();
    Pump();
    EXPECT_EQ(CaretInfo().Owner, edit);
    EXPECT_EQ(GetCaretBlinkTime(), 400u);  // the blink time in force when the settings were made
    EXPECT_EQ(Pixel(drawn, {3, 5}), clWhite);
}

// ImageIndex is left out of the copy: the source has 3 and the target stays at 0.
TEST_F(ZvCaretTest, AssignTakesRateSizeAndStyle)
{
    TZvCaret source(&owner), target(&owner);
    source.SetBlinkRate(100);
    source.SetWidth(5);
    source.SetHeight(7);
    source.SetStyle(csUnder);
    source.SetImageIndex(3);
    target.Assign(&source);
    EXPECT_EQ(target.BlinkRate(), 100);
    EXPECT_EQ(target.Width(), 5);
    EXPECT_EQ(target.Height(), 7);
    EXPECT_EQ(target.Style(), csUnder);
    EXPECT_EQ(target.ImageIndex(), 0);
}

// Writes two enumerations by the names of their values and reads them with the getters, so the
// published names and the C++ values must agree. The width of 2 is what a caret has when none was
// set.
TEST_F(ZvCaretTest, PublishedProperties)
{
    TZvCaret caret(&owner);
    EXPECT_EQ(GetOrdProp(&caret, "Width"), 2);
    SetEnumProp(&caret, "Style", "csUnderBlock");
    SetEnumProp(&caret, "CaretBmpMode", "cbTile");
    EXPECT_EQ(caret.Style(), csUnderBlock);
    EXPECT_EQ(caret.CaretBmpMode(), cbTile);
    EXPECT_EQ(GetEnumProp(&caret, "Style"), "csUnderBlock");
}
