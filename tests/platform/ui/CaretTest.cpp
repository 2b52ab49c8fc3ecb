/*
 * Checks the program's single text caret by reading pixels of two white probe controls while a
 * test clock is advanced by hand. A caret is created for one window, hidden at first, then shown,
 * moved and destroyed through that window's handle, and creating another replaces it. Blinking
 * needs both a clock advance and a Pump before the pixels are read. The last test follows the
 * caret rectangle on to the input method.
 */
#include "platform/ui/Caret.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class CaretTest : public UiTest {
protected:
    CaretTest()
    {
        form = NewForm(200, 100);
        first = Child<TProbeControl>(form, 10, 10, 60, 30, clWhite);
        second = Child<TProbeControl>(form, 100, 10, 60, 30, clWhite);
        form->Show();
        Pump();
    }
    // The blink time outlives a test: without this reset the 200 set by the bitmap test would
    // break the 530 steps of the blink test.
    ~CaretTest() override { SetCaretBlinkTime(DefaultCaretBlinkTime); }

    TForm* form;
    TProbeControl* first;
    TProbeControl* second;
};

}  // namespace

TEST_F(CaretTest, ShownCaretInvertsAndBlinksOnTheBlinkTime)
{
    ASSERT_TRUE(CreateCaret(first->Handle(), nullptr, 2, 12));
    SetCaretPos(5, 4);
    EXPECT_EQ(Pixel(first, {5, 4}), clWhite);  // made hidden
    ASSERT_TRUE(ShowCaret(first->Handle()));
    struct Step {
        UInt64 After;
        TColor At, Beside;  // the pixels (6, 15) inside and (7, 4) right of the caret
    } steps[] = {{0, clBlack, clWhite}, {529, clBlack, clWhite}, {1, clWhite, clWhite}, {530, clBlack, clWhite}};
    // After counts from the previous step, so the checks fall at 0, 529, 530 and 1060: still drawn
    // just before the blink time, gone exactly on it, and back one period later.
    for (const Step& s : steps) {
        clock_.Advance(s.After);
        Pump();
        EXPECT_EQ(Pixel(first, {6, 15}), s.At) << s.After;
        EXPECT_EQ(Pixel(first, {7, 4}), s.Beside) << s.After;
    }
    // A move draws it at once at the new place and starts the blink anew.
    clock_.Advance(500);
    // Without the restart, 500 + 100 = 600 would pass the 530 limit and the caret would be off;
    // counted from the move, only 100 has gone by.
    SetCaretPos(20, 4);
    clock_.Advance(100);
    Pump();
    EXPECT_EQ(Pixel(first, {5, 4}), clWhite);
    EXPECT_EQ(Pixel(first, {20, 4}), clBlack);
    TPoint at;
    EXPECT_TRUE(GetCaretPos(at));
    EXPECT_EQ(at, (TPoint{20, 4}));

    EXPECT_TRUE(HideCaret(first->Handle()));
    EXPECT_EQ(Pixel(first, {20, 4}), clWhite);
    EXPECT_FALSE(CaretInfo().Visible);
}

TEST_F(CaretTest, OneCaretForTheProgram)
{
    CreateCaret(first->Handle(), nullptr, 1, 10);
    ShowCaret(first->Handle());
    CreateCaret(second->Handle(), nullptr, 1, 10);
    EXPECT_EQ(CaretInfo().Owner, second);
    EXPECT_EQ(Pixel(first, {0, 0}), clWhite);  // the first window's caret went
    // Only the owner shows, hides or destroys it.
    EXPECT_FALSE(ShowCaret(first->Handle()));
    EXPECT_FALSE(DestroyCaret(first->Handle()));
    EXPECT_TRUE(ShowCaret(second->Handle()));
    EXPECT_EQ(Pixel(second, {0, 0}), clBlack);
    // It goes with its window.
    delete second;
    EXPECT_EQ(CaretInfo().Owner, nullptr);
    EXPECT_FALSE(SetCaretPos(1, 1));
}

TEST_F(CaretTest, BitmapCaretAndBlinkTime)
{
    TBitmap shape;
    shape.SetSize(3, 2);
    shape.Canvas()->Brush()->SetColor(clBlack);
    shape.Canvas()->FillRect(TRect{0, 0, 3, 2});
    shape.Canvas()->SetPixels(0, 0, clWhite);
    // The size passed is 0 by 0, so the 3 by 2 bounds come from the bitmap.
    CreateCaret(first->Handle(), &shape, 0, 0);
    EXPECT_EQ(CaretInfo().Bounds, (TRect{0, 0, 3, 2}));
    EXPECT_FALSE(SetCaretBlinkTime(0));
    EXPECT_TRUE(SetCaretBlinkTime(200));
    EXPECT_EQ(GetCaretBlinkTime(), 200u);
    ShowCaret(first->Handle());
    EXPECT_EQ(Pixel(first, {0, 0}), clBlack);  // white pixels of the shape invert
    EXPECT_EQ(Pixel(first, {1, 0}), clWhite);  // black ones leave the window as it is
    clock_.Advance(200);
    Pump();
    EXPECT_EQ(Pixel(first, {0, 0}), clWhite);
    DestroyCaret(first->Handle());
}

TEST_F(CaretTest, TheInputMethodIsToldWhereTheFocusedControlsCaretIs)
{
    first->SetTabStop(true);
    first->SetFocus();
    Pump();
    // The backend works in window coordinates, so the control's client point is converted first;
    // width and height carry over unchanged.
    const auto rectAt = [this](const TControl* control, TPoint p, Integer width, Integer height) {
        const TPoint w = InWindow(control, p);
        return TBackendRect{w.X, w.Y, width, height};
    };
    ASSERT_TRUE(CreateCaret(first->Handle(), nullptr, 2, 12));
    EXPECT_EQ(Headless().TextInputRect(), rectAt(first, {0, 0}, 2, 12));
    SetCaretPos(7, 5);
    EXPECT_EQ(Headless().TextInputWindow(), Window(first));
    EXPECT_EQ(Headless().TextInputRect(), rectAt(first, {7, 5}, 2, 12));
    // A control without the keyboard does not move it.
    CreateCaret(second->Handle(), nullptr, 2, 12);
    // The second control owns the caret now but lacks the focus, so the rectangle stays at the
    // first control's last position.
    SetCaretPos(9, 9);
    EXPECT_EQ(Headless().TextInputRect(), rectAt(first, {7, 5}, 2, 12));
    EXPECT_FALSE(ImmSetCompositionWindow(second->Handle(), TRect{0, 0, 4, 4}));
    DestroyCaret(second->Handle());
}
