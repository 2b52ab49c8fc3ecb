/*
 * Follows one sheet's cached background through its life: absent for an empty fill, built by
 * painting a gradient, reused while nothing changes, rebuilt after a change of colour or size, and
 * dropped when the sheet turns transparent.
 */
#include "controls/framework/ZvPageControl.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

class ZvPanelFillCacheTest : public FrameworkTest {};

}  // namespace

TEST_F(ZvPanelFillCacheTest, TheFillIsPaintedOnceAndRebuiltOnChange)
{
    TForm* form = NewForm(200, 100);
    auto* sheet = Child<TZvTabSheet>(form, 0, 0, 120, 60);
    // Alignment is switched off first so that the bounds set next are kept and the cache has a
    // predictable size.
    sheet->SetAlign(alNone);
    sheet->SetBounds(0, 0, 120, 60);
    sheet->Show();
    form->Show();
    Pump();
    EXPECT_EQ(sheet->BackgroundCache(), nullptr) << "an empty fill paints no cache";

    sheet->Fill()->SetStyle(sfGradient);
    sheet->Fill()->Gradient()->SetColor(clRed);
    sheet->Fill()->Gradient()->SetEndColor(clBlue);
    sheet->Repaint();
    TBitmap* cache = sheet->BackgroundCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->Width(), 120);
    // Sampled near the top and the bottom, where the gradient differs, so a shifted or stale cache
    // would show.
    EXPECT_EQ(Pixel(sheet, TPoint{60, 1}), cache->Canvas()->Pixels(60, 1));
    EXPECT_EQ(Pixel(sheet, TPoint{60, 58}), cache->Canvas()->Pixels(60, 58));
    const TColor top = cache->Canvas()->Pixels(60, 1);
    sheet->Repaint();
    EXPECT_EQ(sheet->BackgroundCache(), cache) << "kept while nothing changed";

    sheet->Fill()->Gradient()->SetColor(clLime);
    sheet->Repaint();
    ASSERT_NE(sheet->BackgroundCache(), nullptr);
    // Compares a colour instead of the pointer, since a rebuilt bitmap may reuse the object or its
    // address.
    EXPECT_NE(sheet->BackgroundCache()->Canvas()->Pixels(60, 1), top) << "a fill change paints anew";
    sheet->SetBounds(0, 0, 150, 80);
    sheet->Repaint();
    EXPECT_EQ(sheet->BackgroundCache()->Width(), 150);
    EXPECT_EQ(sheet->BackgroundCache()->Height(), 80);

    sheet->SetTransparent(true);
    sheet->Repaint();
    EXPECT_EQ(sheet->BackgroundCache(), nullptr) << "a transparent panel keeps none";
}
