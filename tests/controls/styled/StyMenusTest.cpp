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
    void NewMenu()
    {
        form = NewForm(300, 200);
        menu = new TStyMainMenu(form);
        file = AddItem(menu->Items(), "&File");
        AddItem(file, "&Open");
        AddItem(file, "-");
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
    styler.IconBar()->SetSize(10);
    EXPECT_EQ(styler.IconBar()->Size(), 16);
    ExpectRaises<EInvalidPropertyIndex>([&] { styler.IconBar()->GetColor(2); }, "Invalid property index 2.");
    ExpectRaises<EInvalidPropertyIndex>([&] { styler.RootItem()->SetHoverColor(4, clRed); },
                                        "Invalid property index 4.");
    EXPECT_EQ(styler.RootItem()->GetHoverColor(1), TColor(0x9DD8FF));
    EXPECT_EQ(GetOrdProp(styler.Separator(), "ColorTo"), clNone);
    SetOrdProp(styler.SideBar(), "SplitterColorTo", clBlack);
    EXPECT_EQ(styler.SideBar()->GetSplitterColor(1), clBlack);
}

TEST_F(StyMenusTest, ExternalStylerAndOwnHandlers)
{
    NewMenu();
    menu->SetVersion("9.9.9.9");
    EXPECT_EQ(menu->Version(), "2.5.1.1");
    TCustomStyMenuStyler* own = menu->CurrentStyler();
    auto* styler = new TStyMenuStyler(form);
    styler->IconBar()->SetSize(40);
    menu->SetMenuStyler(styler);
    EXPECT_EQ(menu->CurrentStyler(), styler);
    delete styler;
    ASSERT_NE(menu->CurrentStyler(), nullptr);
    EXPECT_NE(menu->CurrentStyler(), own);
    EXPECT_EQ(menu->CurrentStyler()->IconBar()->Size(), 24) << "a fresh own styler with its defaults";

    auto* custom = new TMenuItem(form);
    custom->SetCaption("Custom");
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
    const Integer y = separator.Top + separator.Height() / 2;
    EXPECT_EQ(pixel({separator.Left + s.IconBar()->Size() + 10, y}), TColorRef(0x8F6D6E)) << "separator line";
    EXPECT_EQ(pixel({separator.Left + s.IconBar()->Size() + 10, y - 2}), TColorRef(0xFFFAFD)) << "background";
    EXPECT_EQ(pixel({separator.Left, y}), ColorToRGB(TColor(0xFFF9F9))) << "icon column";

    const TRect two = window->ItemRect(2);
    const TRect one = window->ItemRect(0);
    EXPECT_GT(two.Height(), one.Height() + 5) << "a second line for the notes";
    Integer grey = 0;
    for (Integer x = two.Left + s.IconBar()->Size(); x < two.Right; ++x)
        for (Integer yy = two.Top + two.Height() / 2; yy < two.Bottom; ++yy)
            if (pixel({x, yy}) == TColorRef(0x808080)) ++grey;
    EXPECT_GT(grey, 10) << "notes in grey below the caption";
    EXPECT_EQ(pixel({0, window->Height() / 2}), TColorRef(0x7C7C94)) << "frame";
}

}  // namespace
