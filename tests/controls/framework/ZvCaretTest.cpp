#include "controls/framework/ZvCaret.h"
#include "controls/framework/ZvSystemCaret.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

namespace {

class ZvCaretTest : public testing::Test {
protected:
    void SetUp() override { ZvSystemCaret().SetBlinkTime(530); }
    void TearDown() override { ZvSystemCaret().SetBlinkTime(530); }
    TWinControl owner{nullptr};
};

}  // namespace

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
        const TZvSystemCaret& system = ZvSystemCaret();
        EXPECT_EQ(system.Owner(), &owner);
        EXPECT_EQ(system.Width(), c.Width);
        EXPECT_EQ(system.Height(), c.Height);
        EXPECT_EQ(system.Shape(), nullptr);
        EXPECT_EQ(caret.TextOffset(15), c.Offset);
    }
    EXPECT_EQ(ZvSystemCaret().Owner(), nullptr);  // the last caret object took its caret with it
}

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
        TBitmap* shape = ZvSystemCaret().Shape();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Width(), c.Width);
        EXPECT_EQ(shape->Height(), c.Height);
        if (c.AtFour != clNone) {
            EXPECT_EQ(shape->Canvas()->Pixels(4, 0), c.AtFour);
        }
    }
}

TEST_F(ZvCaretTest, BlinkTimeIsTheCaretsOnlyWhileShown)
{
    TZvCaret caret(&owner);
    EXPECT_EQ(caret.BlinkRate(), 530);
    caret.SetBlinkRate(200);
    caret.Show();
    EXPECT_TRUE(ZvSystemCaret().Visible());
    EXPECT_EQ(ZvSystemCaret().BlinkTime(), 200u);
    caret.Hide();
    EXPECT_FALSE(ZvSystemCaret().Visible());
    EXPECT_EQ(ZvSystemCaret().BlinkTime(), 530u);

    caret.SetCanEnable(false);
    caret.Show();
    EXPECT_FALSE(caret.Shown());
    EXPECT_FALSE(ZvSystemCaret().Visible());
}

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
