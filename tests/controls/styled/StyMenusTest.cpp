/*
 * Checks the styled main menu from three sides: the values its styler parts accept, the pixels its
 * bar and an opened drop-down show, and the drawing helpers alone on a bitmap. The tests that need
 * a menu call NewMenu first, then change items or the current styler. To look at a drop-down they
 * select the first bar item, pump messages and read the open window through its item rectangles.
 * Probe points are worked out from those rectangles and the styler's sizes.
 */
#include "controls/styled/StyMenuUtil.h"
#include "controls/styled/StyMenus.h"
#include "tests/controls/styled/StyledTest.h"
#include "tests/support/ExpectRaises.h"

namespace {

class StyMenusTest : public StyledTest {
protected:
    TMenuItem* AddItem(TMenuItem* Parent, const AnsiString& Caption)
    {
        auto* item = new TMenuItem(form);
        item->SetCaption(Caption);
        Parent->Add(item);
        return item;
    }
    // Builds a bar with the single item File, whose drop-down holds 0 Open, 1 a separator and 2
    // the notes item. The tests address ItemRect by these indices, and entries added to File later
    // follow from 3. The form has to exist before AddItem runs, as it becomes the owner of each
    // item.
    void NewMenu()
    {
        form = NewForm(300, 200);
        menu = new TStyMainMenu(form);
        file = AddItem(menu->Items(), "&File");
        AddItem(file, "&Open");
        AddItem(file, "-");
        // The literal holds a backslash and the letter n, two characters and no line break. The
        // part behind them is expected as a second, grey line under the caption.
        notes = AddItem(file, "Probe\\nmeasures the tool");
        form->SetMenu(menu);
        form->Show();
        Pump();
    }
    TForm* form = nullptr;
    TStyMainMenu* menu = nullptr;
    TMenuItem* file = nullptr;
    TMenuItem* notes = nullptr;
};

TEST_F(StyMenusTest, StylerPartsCheckTheirValues)
{
    TStyMenuStyler styler(nullptr);
    // A size that is too small is raised to 16 without an exception, whereas a colour index
    // outside the range raises one that names the index.
    styler.IconBar()->SetSize(10);
    EXPECT_EQ(styler.IconBar()->Size(), 16);
    ExpectRaises<EInvalidPropertyIndex>([&] { styler.IconBar()->GetColor(2); }, "Invalid property index 2.");
    ExpectRaises<EInvalidPropertyIndex>([&] { styler.RootItem()->SetHoverColor(4, clRed); },
                                        "Invalid property index 4.");
    EXPECT_EQ(styler.RootItem()->GetHoverColor(1), TColor(0x9DD8FF));
    // Going through the property name also proves that the name is published and tied to the right
    // value: SplitterColorTo ends up at index 1 of GetSplitterColor.
    EXPECT_EQ(GetOrdProp(styler.Separator(), "ColorTo"), clNone);
    EXPECT_EQ(styler.SideBar()->Image()->Color(), TColor(0xFFFAFD));
    SetOrdProp(styler.SideBar(), "SplitterColorTo", clBlack);
    EXPECT_EQ(styler.SideBar()->GetSplitterColor(1), clBlack);
    // The selected item's check and radio boxes have their own gradient directions.
    SetEnumProp(styler.SelectedItem(), "CheckGradientDirection", "gdHorizontal");
    EXPECT_EQ(styler.SelectedItem()->Check().Direction, gdHorizontal);
    EXPECT_EQ(styler.SelectedItem()->Radio().Direction, gdVertical);
    SetEnumProp(styler.SelectedItem(), "RadioGradientDirection", "gdHorizontal");
    // A new styler starts with a vertical radio gradient, so the horizontal one read from the copy
    // must have come through Assign.
    TStyMenuStyler copy(nullptr);
    copy.SelectedItem()->Assign(styler.SelectedItem());
    EXPECT_EQ(copy.SelectedItem()->Radio().Direction, gdHorizontal);
}

TEST_F(StyMenusTest, ExternalStylerAndOwnHandlers)
{
    NewMenu();
    menu->SetVersion("9.9.9.9");
    EXPECT_EQ(menu->Version(), "2.5.1.1");
    menu->CurrentStyler()->IconBar()->SetSize(30);  // marks the own styler, which the external one replaces
    auto* styler = new TStyMenuStyler(form);
    styler->IconBar()->SetSize(40);
    menu->SetMenuStyler(styler);
    EXPECT_EQ(menu->CurrentStyler(), styler);
    // The menu must not keep a pointer to the deleted styler. The three sizes tell which styler is
    // current: 30 is the earlier own one, 40 the external one and 24 a new own one.
    delete styler;
    ASSERT_NE(menu->CurrentStyler(), nullptr);
    EXPECT_EQ(menu->CurrentStyler()->IconBar()->Size(), 24) << "a fresh own styler with its defaults, not the marked one";

    auto* custom = new TMenuItem(form);
    custom->SetCaption("Custom");
    // An empty handler is enough, since what counts is that OnDrawItem is set when the draw
    // handlers are installed. The menu then leaves OnAdvancedDrawItem alone but still fills
    // OnMeasureItem, which this item left free.
    MenuItemDrawEvents(custom).OnDrawItem = TMenuDrawItemEvent::Bind([](TObject*, TCanvas*, const TRect&, bool) {});
    file->Add(custom);
    menu->InstallDrawHandlers(nullptr);
    EXPECT_FALSE(MenuItemDrawEvents(custom).OnAdvancedDrawItem) << "keeps its own drawing";
    EXPECT_TRUE(MenuItemDrawEvents(custom).OnMeasureItem);
    EXPECT_TRUE(MenuItemDrawEvents(notes).OnAdvancedDrawItem);
}

TEST_F(StyMenusTest, DropDownShowsSeparatorNotesAndFrame)
{
    NewMenu();
    menu->Bar()->Select(0, true);
    Pump();
    TMenuWindow* window = menu->OpenWindow();
    ASSERT_NE(window, nullptr);
    auto pixel = [&](TPoint p) { return ColorToRGB(Pixel(window, p)); };
    TCustomStyMenuStyler& s = *menu->CurrentStyler();

    const TRect separator = window->ItemRect(1);
    // The line runs through the middle row of the separator item. Ten pixels right of the icon
    // column that row shows the line and the row two higher the background; at the item's left
    // edge the same row shows only the column.
    const Integer y = separator.Top + separator.Height() / 2;
    EXPECT_EQ(pixel({separator.Left + s.IconBar()->Size() + 10, y}), TColorRef(0x8F6D6E)) << "separator line";
    EXPECT_EQ(pixel({separator.Left + s.IconBar()->Size() + 10, y - 2}), TColorRef(0xFFFAFD)) << "background";
    EXPECT_EQ(pixel({separator.Left, y}), ColorToRGB(TColor(0xFFF9F9))) << "icon column";

    const TRect two = window->ItemRect(2);
    const TRect one = window->ItemRect(0);
    EXPECT_GT(two.Height(), one.Height() + 5) << "a second line for the notes";
    // Counts exact 0x808080 pixels in the lower half of the notes item, right of the icon column.
    // Blended edge pixels of the letters don't match, which is why a low threshold is used.
    Integer grey = 0;
    for (Integer x = two.Left + s.IconBar()->Size(); x < two.Right; ++x)
        for (Integer yy = two.Top + two.Height() / 2; yy < two.Bottom; ++yy)
            if (pixel({x, yy}) == TColorRef(0x808080)) ++grey;
    EXPECT_GT(grey, 10) << "notes in grey below the caption";
    EXPECT_EQ(pixel({0, window->Height() / 2}), TColorRef(0x7C7C94)) << "frame";
}

// The bar shows one gradient over the form's width: the last item carries it on to the bar's right end, also
// while the mouse lights that item.
TEST_F(StyMenusTest, LastBarItemCarriesTheGradientToTheBarsEnd)
{
    NewMenu();
    AddItem(menu->Items(), "&Edit");
    Pump();
    TMenuBar* bar = menu->Bar();
    const TRect last = bar->ItemRect(1);
    const Integer width = bar->ClientWidth(), y = (last.Top + last.Bottom) / 2;
    // The gap must be more than 100 pixels wide, so that the loop below, in steps of 7, compares
    // at least 15 points instead of passing with none.
    ASSERT_LT(last.Right + 100, width);
    TRootItem& root = *menu->CurrentStyler()->RootItem();
    const TColorRef from = ColorToRGB(root.Color()), to = ColorToRGB(root.ColorTo());
    // The expected channel at x for a gradient from 0 to the bar's width, in whole numbers. From
    // 200 to 100 over a width of 300, x = 150 gives 200 + 150 * -100 / 300 = 150. The division
    // cuts off fractions, hence the tolerance of 1 in the comparison.
    auto along = [&](Integer x, Byte (*channel)(TColorRef)) {
        return channel(from) + x * (channel(to) - channel(from)) / width;
    };
    // The unlit pass has to come first, because nothing moves the mouse off the item again.
    // HotItem confirms the state before the pixels are read.
    for (const bool lit : {false, true}) {
        if (lit) MoveTo(bar, {(last.Left + last.Right) / 2, y});
        Pump();
        ASSERT_EQ(bar->HotItem(), lit ? 1 : -1);
        for (Integer x = last.Right; x < width; x += 7) {
            const TColorRef seen = ColorToRGB(Pixel(bar, {x, y}));
            for (Byte (*channel)(TColorRef) : {GetRValue, GetGValue, GetBValue})
                EXPECT_NEAR(channel(seen), along(x, channel), 1) << "x " << x << (lit ? ", the last item lit" : "");
        }
    }
}

TEST(StyMenuUtil, EdgeGradientsFadeAtTheirEnds)
{
    struct Case {
        TGradientType Type;
        TGradientDirection Direction;
        TColor AtStart, InMiddle, AtEnd;  // near the ends (inside the margin) and in the middle
    };
    const TColor c = clBlue, to = clWhite;
    // The two directions run opposite ways: gtLeft has its blue end at the left but, when
    // vertical, at the bottom, and gtRight at the right or at the top. gtBoth is blue in the
    // middle and white at both ends either way.
    const Case cases[] = {
        {gtLeft, gdHorizontal, c, to, to},   {gtRight, gdHorizontal, to, to, c}, {gtBoth, gdHorizontal, to, c, to},
        {gtLeft, gdVertical, to, to, c},     {gtRight, gdVertical, c, to, to},   {gtBoth, gdVertical, to, c, to},
    };
    for (const Case& k : cases) {
        TBitmap bitmap;
        bitmap.SetWidth(100);
        bitmap.SetHeight(100);
        TCanvas* canvas = bitmap.Canvas();
        // Black marks what the gradient leaves unpainted. Position 0 lies in the margin of 2 and
        // must stay black, while 2 and 97 lie just inside it.
        canvas->Brush()->SetColor(clBlack);
        canvas->FillRect(Rect(0, 0, 100, 100));
        DrawEdgeGradient(canvas, Rect(0, 0, 100, 100), 2, 20, k.Type, k.Direction, to, c);
        auto at = [&](Integer Along) {
            return ColorToRGB(k.Direction == gdHorizontal ? canvas->Pixels(Along, 50) : canvas->Pixels(50, Along));
        };
        EXPECT_EQ(at(0), ColorToRGB(clBlack)) << "the margin" << k.Type;
        // Compares only the low byte, which is red in a TColorRef: 0 for blue and 255 for white.
        // The tolerance of 20 leaves room for the gradient having moved on a little at the probe.
        auto near = [](TColorRef A, TColor B) { return std::abs(Integer(A & 0xFF) - Integer(ColorToRGB(B) & 0xFF)) < 20; };
        EXPECT_TRUE(near(at(2), k.AtStart)) << k.Type << " " << k.Direction;
        EXPECT_TRUE(near(at(50), k.InMiddle)) << k.Type << " " << k.Direction;
        EXPECT_TRUE(near(at(97), k.AtEnd)) << k.Type << " " << k.Direction;
    }
}

TEST(StyMenuUtil, MirrorBoxesSplitIntoTwoGradients)
{
    TBitmap bitmap;
    bitmap.SetWidth(20);
    bitmap.SetHeight(20);
    TCanvas* canvas = bitmap.Canvas();
    // With clNone for both mirror colours a single gradient fills the box, so the point at row 15
    // is red. The second call passes lime, and the same point turns lime while row 5 in the upper
    // half stays red.
    DrawMirrorBox(canvas, Rect(0, 0, 20, 20), clRed, clRed, clNone, clNone, gdVertical, clBlack);
    EXPECT_EQ(ColorToRGB(canvas->Pixels(10, 15)), ColorToRGB(clRed)) << "one box without a mirror colour";
    EXPECT_EQ(ColorToRGB(canvas->Pixels(0, 10)), ColorToRGB(clBlack));
    DrawMirrorBox(canvas, Rect(0, 0, 20, 20), clRed, clRed, clLime, clLime, gdVertical, clBlack);
    EXPECT_EQ(ColorToRGB(canvas->Pixels(10, 5)), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(canvas->Pixels(10, 15)), ColorToRGB(clLime)) << "the mirrored lower half";
}

TEST_F(StyMenusTest, SideBarWidensOnlyTheFirstDropDown)
{
    NewMenu();
    TMenuItem* jog = AddItem(menu->Items(), "&Jog");
    AddItem(jog, "Step");
    // Asks the menu for an item's width without opening a window. The bitmap only lends a canvas
    // to measure on, and the menu writes its result into width and height.
    auto widthOf = [&](TMenuItem* Item) {
        TBitmap measure;
        Integer width = 0, height = 0;
        menu->MeasureItem(Item, measure.Canvas(), width, height);
        return width;
    };
    TMenuItem* open = file->Items(0);
    TMenuItem* step = jog->Items(0);
    // Both widths are taken while the side bar is still hidden. Afterwards the File entry must
    // have grown by exactly the bar and its splitter, and the Jog entry not at all.
    const Integer plain = widthOf(open), other = widthOf(step);
    TSideBar& bar = *menu->CurrentStyler()->SideBar();
    bar.SetVisible(true);
    bar.Image()->SetColor(0, clGreen);  // the picture layer lies over the background
    bar.SetBorderColor(clNone);
    EXPECT_EQ(widthOf(open), plain + bar.Size() + bar.SplitterWidth());
    EXPECT_EQ(widthOf(step), other);

    menu->Bar()->Select(0, true);
    Pump();
    TMenuWindow* window = menu->OpenWindow();
    // Index 2 is the last of File's three entries. One probe just under the first item's top and
    // one just above the last item's bottom show that the bar runs through all of them.
    const TRect first = window->ItemRect(0), last = window->ItemRect(3 - 1);
    EXPECT_EQ(ColorToRGB(Pixel(window, {first.Left + 5, first.Top + 2})), ColorToRGB(clGreen));
    EXPECT_EQ(ColorToRGB(Pixel(window, {last.Left + 5, last.Bottom - 2})), ColorToRGB(clGreen)) << "the whole height";
    EXPECT_EQ(ColorToRGB(Pixel(window, {first.Left + bar.Size(), first.Top + 2})), ColorToRGB(TColor(0x808080)))
        << "splitter";
    menu->CloseMenu();

    // The break puts the notes item into a second column, so its left edge no longer lies on the
    // side bar. The menu was closed before this and is opened again, and the window pointer is
    // fetched anew.
    notes->SetBreak(mbBreak);
    menu->Bar()->Select(0, true);
    Pump();
    window = menu->OpenWindow();
    const TRect second = window->ItemRect(2);
    EXPECT_NE(ColorToRGB(Pixel(window, {second.Left + 5, second.Top + 2})), ColorToRGB(clGreen))
        << "no side bar in a second column";
}

TEST_F(StyMenusTest, ItemBitmapsStandInTheIconBarGreyedWhenDisabled)
{
    NewMenu();
    TBitmap lime;  // its bottom-left pixel gives the transparent colour
    lime.SetWidth(16);
    lime.SetHeight(16);
    lime.Canvas()->Brush()->SetColor(clLime);
    lime.Canvas()->FillRect(Rect(0, 0, 16, 16));
    // Without another colour in this corner lime itself would be the transparent colour, and
    // nothing of the bitmap would show.
    lime.Canvas()->SetPixels(0, 15, clFuchsia);
    AddItem(file, "Bitmap")->SetBitmap(&lime);
    TMenuItem* off = AddItem(file, "Off");
    off->SetBitmap(&lime);
    off->SetEnabled(false);
    menu->Bar()->Select(0, true);
    Pump();
    TMenuWindow* window = menu->OpenWindow();
    ASSERT_NE(window, nullptr);
    // The part of an item that lies in the icon column. Index 3 is the enabled item and 4 the
    // disabled one, both added behind the three from NewMenu.
    const auto iconBar = [&](Integer Index) {
        const TRect r = window->ItemRect(Index);
        return Rect(r.Left, r.Top, r.Left + menu->CurrentStyler()->IconBar()->Size(), r.Bottom);
    };
    // The bitmap has 16 * 16 = 256 pixels, one of them the transparent corner, so exactly 255 lime
    // ones must appear and no fuchsia one.
    EXPECT_EQ(InkIn(window, iconBar(3), clLime), 255);
    EXPECT_EQ(InkIn(window, iconBar(3), clFuchsia), 0);
    EXPECT_EQ(InkIn(window, iconBar(4), clLime), 0);
    EXPECT_GT(InkIn(window, iconBar(4), clBtnShadow), 100) << "greyed";
}

TEST_F(StyMenusTest, BackgroundPictureAndRightToLeftText)
{
    NewMenu();
    TBackground& back = *menu->CurrentStyler()->Background();
    TBitmap picture;
    picture.SetWidth(6);
    picture.SetHeight(6);
    picture.Canvas()->Brush()->SetColor(clFuchsia);
    picture.Canvas()->FillRect(Rect(0, 0, 6, 6));
    picture.Canvas()->SetPixels(0, 5, clWhite);
    back.Image()->SetBitmap(&picture);
    back.SetPosition(bpTopRight);
    menu->SetBiDiMode(bdRightToLeft);
    menu->Bar()->Select(0, true);
    Pump();
    TMenuWindow* window = menu->OpenWindow();
    const TRect open = window->ItemRect(0);
    // The picture is 6 pixels wide and stands at the right edge: 2 pixels in from the edge lies on
    // it, 8 pixels in lies to its left.
    EXPECT_EQ(ColorToRGB(Pixel(window, {open.Right - 2, open.Top + 2})), ColorToRGB(clFuchsia)) << "the picture";
    EXPECT_NE(ColorToRGB(Pixel(window, {open.Right - 8, open.Top + 2})), ColorToRGB(clFuchsia));
    const Integer textLeft = open.Left + menu->CurrentStyler()->IconBar()->Size() + 8;
    // Splits the text area right of the icon column in two. The short caption must leave the left
    // half without text colour; the right half is searched from 6 rows down, which is the
    // picture's height.
    const Integer middle = (textLeft + open.Right) / 2;
    EXPECT_EQ(InkIn(window, Rect(textLeft, open.Top, middle, open.Bottom), clWindowText), 0);
    EXPECT_GT(InkIn(window, Rect(middle, open.Top + 6, open.Right, open.Bottom), clWindowText), 5)
        << "right-to-left text at the right";
}

}  // namespace
