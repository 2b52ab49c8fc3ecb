/*
 * Exercises TImageList: adding and changing images, drawing them with masks or disabled, notifying
 * links, and storing and assigning the list. Images go in as strips that are cut into pieces of
 * the list's width. The checks read them back either with GetBitmap, through Centres, or by
 * drawing on a coloured Paper and looking at the pixels. The fixture's list starts empty, and
 * several tests depend on the exact count and settings that their earlier calls have built up.
 */
#include "platform/graphics/ImageList.h"

#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/PictureTestSupport.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Differs from the colours put into the images, so it marks the pixels that drawing has left
// alone.
constexpr TColor Backdrop = clTeal;

std::unique_ptr<TBitmap> Solid(Integer width, Integer height, TColor color)
{
    auto bitmap = MakeBitmap(width, height);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
    return bitmap;
}

// Images side by side, each fuchsia with a square (4..11) of its colour.
std::unique_ptr<TBitmap> Squares(std::initializer_list<TColor> colors)
{
    auto strip = Solid(16 * static_cast<Integer>(colors.size()), 16, clFuchsia);
    Integer left = 0;
    for (const TColor color : colors) {
        // The square covers 4 to 11 in each 16 pixel cell and therefore contains the cell's centre
        // (8, 8), where Centres reads.
        strip->Canvas()->Brush()->SetColor(color);
        strip->Canvas()->FillRect(Rect(left + 4, 4, left + 12, 12));
        left += 16;
    }
    return strip;
}

std::unique_ptr<TBitmap> Paper(TColor color = Backdrop)
{
    // 24 pixels leave room around a 16 pixel image drawn at (2, 2): 2 to the left and above, 6 to
    // the right and below.
    return Solid(24, 24, color);
}

// The colour in the middle of each image, as GetBitmap gives it.
std::vector<TColor> Centres(TImageList& list)
{
    std::vector<TColor> colors;
    // One bitmap serves all images, so GetBitmap must replace the previous content each time.
    TBitmap image;
    for (Integer i = 0; i < list.Count(); ++i) {
        EXPECT_TRUE(list.GetBitmap(i, &image));
        colors.push_back(image.Canvas()->Pixels(list.Width() / 2, list.Height() / 2));
    }
    return colors;
}

class ImageListTest : public testing::Test {
protected:
    // Created without an owner; the fixture holds it by value, so each test begins with a new,
    // empty list.
    TImageList list{nullptr};
};

TEST_F(ImageListTest, AddTakesOneImagePerWidthAcrossAndReturnsTheFirstIndex)
{
    EXPECT_EQ(list.Width(), 16);
    EXPECT_EQ(list.Height(), 16);
    // 48 columns at a width of 16 give three images, and the result is the index of the first of
    // them.
    EXPECT_EQ(list.Add(Squares({clRed, clLime, clBlue}).get(), nullptr), 0);
    // 20 / 16 gives one whole image; the remaining 4 columns and the 8 rows below the list's
    // height are dropped.
    EXPECT_EQ(list.Add(Solid(20, 24, clYellow).get(), nullptr), 3) << "extra columns and rows are cut off";
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(Centres(list), (std::vector<TColor>{clRed, clLime, clBlue, clYellow}));
    // A missing bitmap is answered with -1 and adds nothing, whereas one that is too small raises,
    // as the next test shows.
    EXPECT_EQ(list.Add(nullptr, nullptr), -1);
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(ImageListTest, ImagesOrMasksSmallerThanTheListRaise)
{
    const auto full = Solid(16, 16, clRed);
    const auto narrow = Solid(15, 16, clRed);
    const auto low = Solid(16, 15, clRed);
    for (TBitmap* small : {narrow.get(), low.get()}) {
        ExpectRaises<EInvalidOperation>([&] { list.Add(small, nullptr); }, "Ungültige Grafikgröße");
        // Here the image has the right size and only the mask is too small, which must be refused
        // just the same.
        ExpectRaises<EInvalidOperation>([&] { list.Add(full.get(), small); }, "Ungültige Grafikgröße");
        ExpectRaises<EInvalidOperation>([&] { list.AddMasked(small, clFuchsia); }, "Ungültige Grafikgröße");
    }
    // No refused call may leave a partly added image behind.
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ImageListTest, MaskedImagesLeaveTheDestinationWhereTheMaskIsSet)
{
    // AddMasked takes the mask from a colour, Add from a bitmap that is white where transparent.
    auto mask = Solid(16, 16, clWhite);
    mask->Canvas()->Brush()->SetColor(clBlack);
    // Black marks the opaque part, so this mask describes the same square that AddMasked finds by
    // leaving out fuchsia. Both images must then draw alike.
    mask->Canvas()->FillRect(Rect(4, 4, 12, 12));
    list.AddMasked(Squares({clRed}).get(), clFuchsia);
    list.Add(Squares({clRed}).get(), mask.get());
    for (Integer index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        auto target = Paper();
        list.Draw(target->Canvas(), 2, 2, index);
        // Six dots are 2 of margin and 4 masked columns, then come 8 red ones; 4 masked columns
        // and 6 of margin make up the last ten.
        EXPECT_EQ(Row(target->Canvas(), 2 + 8, 0, 24, clRed), "......########..........");
        // The counterpart of the row above: where the square is absent, the pixel must still be
        // backdrop and not merely something other than red.
        EXPECT_EQ(Row(target->Canvas(), 2 + 8, 0, 24, Backdrop), "######........##########");
        EXPECT_EQ(target->Canvas()->Pixels(2 + 8, 2 + 2), Backdrop);
    }
    TBitmap image;
    ASSERT_TRUE(list.GetBitmap(0, &image));
    EXPECT_EQ(image.Canvas()->Pixels(0, 0), clWhite) << "a new bitmap shows white through the mask";
}

TEST_F(ImageListTest, ListWithoutMasksCopiesTheWholeImage)
{
    list.SetMasked(false);
    list.AddMasked(Squares({clRed}).get(), clFuchsia);
    auto target = Paper();
    list.Draw(target->Canvas(), 2, 2, 0);
    // Without masks the transparent colour given to AddMasked has no effect, so the fuchsia border
    // is copied like any other pixel.
    EXPECT_EQ(target->Canvas()->Pixels(2, 2), clFuchsia);
    EXPECT_EQ(target->Canvas()->Pixels(2 + 8, 2 + 8), clRed);
}

TEST_F(ImageListTest, DisabledImagesAreEmbossedInShadowAndHighlight)
{
    // Black at x 4..7 and white at x 8..11 (rows 4..11), the rest transparent.
    auto image = Squares({clBlack});
    image->Canvas()->Brush()->SetColor(clWhite);
    image->Canvas()->FillRect(Rect(8, 4, 12, 12));
    list.AddMasked(image.get(), clFuchsia);

    auto target = Paper(clBtnFace);
    TCanvas* c = target->Canvas();
    // A colour that drawing a disabled image does not need, so that a brush left changed would be
    // noticed below.
    c->Brush()->SetColor(clLime);
    const TColor text = c->TextColor();
    list.Draw(c, 2, 2, 0, false);
    auto classify = [&](Integer y) {
        std::string row;
        // Ten columns, image x 3 to 12: the square with one column to spare on either side, which
        // makes room for the shifted highlight.
        for (Integer x = 2 + 3; x < 2 + 13; ++x) {
            const TColor pixel = c->Pixels(x, y);
            row += pixel == ColorToRGB(clBtnShadow)      ? 'S'
                   : pixel == ColorToRGB(clBtnHighlight) ? 'H'
                   : pixel == ColorToRGB(clBtnFace)      ? '.'
                                                         : '?';
        }
        return row;
    };
    EXPECT_EQ(classify(2 + 3), "..........");
    // The shadow copy covers x 4 to 7 and y 4 to 11, the highlight copy the same shape moved one
    // pixel right and down. In the top row only the shadow can show.
    EXPECT_EQ(classify(2 + 4), ".SSSS.....");
    // Inside the shape the shadow lies over the highlight, which sticks out by one column at x =
    // 8.
    EXPECT_EQ(classify(2 + 6), ".SSSSH....") << "white pixels are not part of the shape";
    // Row 12 is below the shadow, so only the highlight is left, at x 5 to 8.
    EXPECT_EQ(classify(2 + 12), "..HHHH....");
    EXPECT_EQ(c->Brush()->Color(), clLime);
    EXPECT_EQ(c->TextColor(), text);
    EXPECT_EQ(c->BkColor(), clLime) << "the background colour that the brush gave";
}

TEST_F(ImageListTest, InsertDeleteAndReplaceKeepTheOrder)
{
    list.Add(Squares({clRed, clLime}).get(), nullptr);
    list.Insert(0, Squares({clBlue}).get(), nullptr);
    // Index 3 equals the count at this point, which is allowed and appends. Both images of the
    // strip go in, in their order.
    list.Insert(3, Squares({clYellow, clAqua}).get(), nullptr);
    EXPECT_EQ(Centres(list), (std::vector<TColor>{clBlue, clRed, clLime, clYellow, clAqua}));
    list.Delete(1);
    // Replace takes only the first image of the strip: navy goes in, white is ignored and the
    // count stays the same.
    list.Replace(0, Squares({clNavy, clWhite}).get(), nullptr);
    EXPECT_EQ(Centres(list), (std::vector<TColor>{clNavy, clLime, clYellow, clAqua}));
    // -1 is a special index that deletes all images; other negative values raise, as the next test
    // shows.
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 0);
    list.Add(Squares({clRed}).get(), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ImageListTest, BadIndexesRaiseOrDoNothing)
{
    auto image = Squares({clRed});
    list.Add(image.get(), nullptr);
    const char* index = "Invalid ImageList Index";
    const char* replace = "Unable to Replace Image";
    ExpectRaises<EInvalidOperation>([&] { list.Insert(-1, image.get(), nullptr); }, index);
    // With one image in the list, 1 would still be valid as an append position, so 2 is the first
    // index too high.
    ExpectRaises<EInvalidOperation>([&] { list.Insert(2, image.get(), nullptr); }, index);
    ExpectRaises<EInvalidOperation>([&] { list.Delete(1); }, index);
    ExpectRaises<EInvalidOperation>([&] { list.Delete(-2); }, index);
    ExpectRaises<EInvalidOperation>([&] { list.Replace(1, image.get(), nullptr); }, replace);
    ExpectRaises<EInvalidOperation>([&] { list.Replace(0, nullptr, nullptr); }, replace);
    EXPECT_EQ(list.Count(), 1);

    TBitmap bitmap;
    // Reading and drawing treat a bad index more mildly than the changing calls: GetBitmap returns
    // false and leaves the bitmap empty, and Draw does nothing.
    EXPECT_FALSE(list.GetBitmap(1, &bitmap));
    EXPECT_FALSE(list.GetBitmap(-1, &bitmap));
    EXPECT_FALSE(list.GetBitmap(0, nullptr));
    EXPECT_TRUE(bitmap.Empty());
    auto target = Paper();
    list.Draw(target->Canvas(), 0, 0, 1);
    list.Draw(target->Canvas(), 0, 0, -1);
    // The index is valid here; it is the missing canvas that must be tolerated.
    list.Draw(nullptr, 0, 0, 0);
    // All 576 pixels still have the paper's colour, so neither call with a bad index has drawn
    // anything.
    EXPECT_EQ(CountPixels(target->Canvas(), Rect(0, 0, 24, 24), Backdrop), 24 * 24);
}

TEST_F(ImageListTest, NewSizeEmptiesTheListAndSizesBelowOneAreIgnored)
{
    list.Add(Squares({clRed}).get(), nullptr);
    list.SetWidth(0);
    list.SetHeight(-3);
    // Ignored sizes must not empty the list either, although a real change of size does.
    EXPECT_EQ(list.Count(), 1);
    // The stored images no longer fit the new height, so they are discarded and not rescaled.
    list.SetHeight(8);
    EXPECT_EQ(list.Count(), 0);
    // Already measured by the new height: 8 rows are enough now, and 32 columns give two images.
    EXPECT_EQ(list.Add(Solid(32, 8, clRed).get(), nullptr), 0);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(ImageListTest, EveryChangeReachesTheLinksThenOnChange)
{
    // Collects the names in the order of the calls, so that the comparison below covers both the
    // number of notifications and their sequence.
    std::vector<std::string> calls;
    TChangeLink first, second;
    first.OnChange = TNotifyEvent::Bind([&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        calls.push_back("first");
    });
    second.OnChange = TNotifyEvent::Bind([&](TObject*) { calls.push_back("second"); });
    list.OnChange = TNotifyEvent::Bind([&](TObject*) { calls.push_back("list"); });
    list.RegisterChanges(&first);
    list.RegisterChanges(&second);
    // A link registered twice is still called only once, since the expected sequence below
    // contains "first" a single time.
    list.RegisterChanges(&first);
    EXPECT_EQ(first.Sender, &list);

    auto image = Squares({clRed, clLime});
    // The steps run in this order on one list and build on each other. Insert at 1, Replace and
    // Delete need the images added before them, and each setter must receive a value that differs
    // from the current one, or no notification would come.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"Add", [&] { list.Add(image.get(), nullptr); }},
        {"AddMasked", [&] { list.AddMasked(image.get(), clFuchsia); }},
        {"Insert", [&] { list.Insert(1, image.get(), nullptr); }},
        {"Replace", [&] { list.Replace(0, image.get(), nullptr); }},
        {"Delete", [&] { list.Delete(0); }},
        {"Clear", [&] { list.Clear(); }},
        {"Width", [&] { list.SetWidth(8); }},
        {"Height", [&] { list.SetHeight(8); }},
        {"Masked", [&] { list.SetMasked(false); }},
        {"BkColor", [&] { list.SetBkColor(clRed); }},
        {"BlendColor", [&] { list.SetBlendColor(clRed); }},
        {"DrawingStyle", [&] { list.SetDrawingStyle(dsSelected); }},
    };
    for (const auto& [name, change] : changes) {
        calls.clear();
        change();
        // One notification per call, even where a call adds two images at once.
        EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "list"})) << name;
    }
    calls.clear();
    list.SetWidth(8);
    list.SetBkColor(clRed);
    list.SetMasked(false);
    EXPECT_TRUE(calls.empty()) << "setting a value it already has is no change";
}

TEST_F(ImageListTest, LinksComeAndGoSafely)
{
    int firstCalls = 0;
    int secondCalls = 0;
    auto first = std::make_unique<TChangeLink>();
    auto second = std::make_unique<TChangeLink>();
    TChangeLink never;
    // The first link's handler unregisters the second: the second is not called any more.
    first->OnChange = TNotifyEvent::Bind([&](TObject*) {
        ++firstCalls;
        // Runs while the list is going through its links, so the list must cope with its set of
        // links changing during a notification.
        list.UnRegisterChanges(second.get());
    });
    second->OnChange = TNotifyEvent::Bind([&](TObject*) { ++secondCalls; });
    list.RegisterChanges(first.get());
    list.RegisterChanges(second.get());
    list.SetBkColor(clRed);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(second->Sender, nullptr);

    // This link was never registered here; removing it must simply do nothing.
    list.UnRegisterChanges(&never);
    first.reset();  // unregisters itself
    // If the destroyed link were still registered, this change would call into freed memory.
    list.SetBkColor(clBlue);

    auto other = std::make_unique<TImageList>(nullptr);
    other->RegisterChanges(second.get());
    // Registering with a second list takes the link away from the first one, so the change to
    // other below must not reach it.
    list.RegisterChanges(second.get());
    EXPECT_EQ(second->Sender, &list) << "a link follows one list at a time";
    other->SetBkColor(clRed);
    EXPECT_EQ(secondCalls, 0);
    auto dying = std::make_unique<TImageList>(nullptr);
    dying->RegisterChanges(&never);
    // A list that is destroyed clears Sender in its links; otherwise the link would later try to
    // unregister from a list that is gone.
    dying.reset();
    EXPECT_EQ(never.Sender, nullptr);
}

TEST_F(ImageListTest, StoredDataReadsBackImagesAndMasks)
{
    list.AddMasked(Squares({clRed, clLime, clBlue}).get(), clFuchsia);
    TMemoryStream stream;
    list.WriteData(&stream);
    ASSERT_GT(stream.Size(), 0);

    TImageList copy(nullptr);
    int changes = 0;
    copy.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    // Writing leaves the position at the end, so it has to go back to the start before reading.
    stream.SetPosition(0);
    copy.ReadData(&stream);
    // Three images arrive, but reading counts as a single change.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(copy.Count(), 3);
    for (Integer i = 0; i < 3; ++i) {
        auto expected = Paper();
        auto actual = Paper();
        // Both lists draw on the same coloured paper, so a lost or damaged mask would show as a
        // difference just as a wrong colour would.
        list.Draw(expected->Canvas(), 2, 2, i);
        copy.Draw(actual->Canvas(), 2, 2, i);
        EXPECT_TRUE(SamePixels(*expected, *actual)) << i;
    }
    // Reading must use up exactly what was written, as the data may be followed by something else
    // in a larger stream.
    EXPECT_EQ(stream.Position(), stream.Size());

    TImageList empty(nullptr);
    TMemoryStream none;
    empty.WriteData(&none);
    EXPECT_EQ(none.Size(), 0);
    none.SetPosition(0);
    // No data stands for an empty list, so reading it removes the three images that the copy held.
    copy.ReadData(&none);
    EXPECT_EQ(copy.Count(), 0);
}

TEST_F(ImageListTest, FormDescriptionsSetPropertiesAndImages)
{
    TImageList source(nullptr);
    source.SetWidth(8);
    // 24 columns at a width of 8 give three images, 16 rows high by default. There is no fuchsia
    // in them, so they are opaque throughout.
    source.AddMasked(Solid(24, 16, clRed).get(), clFuchsia);
    TMemoryStream data;
    source.WriteData(&data);

    TComponent form(nullptr);
    // Width stands before Bitmap: changing the width empties a list, so images read earlier could
    // be lost.
    ReadComponent(form, "object Images: TImageList",
                  {"DrawingStyle = dsSelected", "Width = 8", "Bitmap = " + HexData(StreamBytes(data))});
    // The list is found by the name from the description, so it must have been created as a
    // component of the form.
    auto* images = dynamic_cast<TImageList*>(form.FindComponent("Images"));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->DrawingStyle(), dsSelected);
    EXPECT_EQ(images->Count(), 3);
    EXPECT_EQ(Centres(*images), (std::vector<TColor>{clRed, clRed, clRed}));
}

TEST_F(ImageListTest, AssignCopiesSettingsAndImages)
{
    list.SetWidth(8);
    list.SetDrawingStyle(dsFocus);
    // With the width of 8 set above, this bitmap counts as two images.
    list.Add(Solid(16, 16, clRed).get(), nullptr);
    TImageList copy(nullptr);
    copy.Assign(&list);
    // The source is emptied before the checks, so the copy passes only if it has images of its
    // own.
    list.Clear();
    EXPECT_EQ(copy.Width(), 8);
    EXPECT_EQ(copy.DrawingStyle(), dsFocus);
    EXPECT_EQ(Centres(copy), (std::vector<TColor>{clRed, clRed}));
}

TEST_F(ImageListTest, PublishedPropertiesDescribeTheList)
{
    std::vector<std::string> names;
    for (PPropInfo prop : GetPropList(ClassOf<TImageList>())) {
        // Inherited properties are left out; the comparison covers just those that TImageList
        // itself declares, including their order.
        if (prop->Owner == ClassOf<TImageList>()) names.push_back(prop->Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"BlendColor", "BkColor", "DrawingStyle", "Height", "Masked", "OnChange",
                                               "Width"}));
    // The values are given as text: the name of an enumeration value, the name of a colour and a
    // number.
    SetPropValue(&list, "DrawingStyle", "dsTransparent");
    SetPropValue(&list, "BkColor", "clYellow");
    SetPropValue(&list, "Width", "24");
    EXPECT_EQ(list.DrawingStyle(), dsTransparent);
    EXPECT_EQ(list.BkColor(), clYellow);
    EXPECT_EQ(list.Width(), 24);
    // Defaults are kept as ordinal values, so 1 means that lists are masked by default.
    EXPECT_EQ(GetPropInfo(&list, "Masked")->Default, 1);
    EXPECT_EQ(GetPropInfo(&list, "BkColor")->Default, clNone);

    // Creates the list through its registered class name, the way a description names it. The
    // caller owns the object, hence the unique_ptr.
    std::unique_ptr<TObject> created(FindClass("TImageList")->CreateInstance(nullptr));
    EXPECT_NE(dynamic_cast<TImageList*>(created.get()), nullptr);
}

}  // namespace
