#include "platform/ui/stdctrls/Menus.h"

#include "platform/classes/FormReader.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/Accelerators.h"
#include "tests/platform/ui/stdctrls/MenusTabsTest.h"

#include <map>
#include <vector>

namespace {

class MenusTest : public StdTest {
protected:
    TMenuItem* AddItem(TMenuItem* Parent, const AnsiString& Caption, TShortCut ShortCut = scNone)
    {
        auto* item = new TMenuItem(form);
        item->SetCaption(Caption);
        item->SetShortCut(ShortCut);
        item->OnClick = TNotifyEvent::Bind([this, Caption](TObject*) { clicked.push_back(StripHotkey(Caption)); });
        Parent->Add(item);
        return item;
    }
    // A form with the menu "&File" (&New, &Save Ctrl+S, -, E&xit disabled) and "&Edit" (&Copy), and a
    // control at the top of its client area.
    void SetUp() override
    {
        form = NewForm(300, 200);
        probe = Child<TProbeControl>(form, 10, 0, 40, 20);
        probe->SetTabStop(true);
        menu = new TMainMenu(form);
        file = AddItem(menu->Items(), "&File");
        AddItem(file, "&New");
        save = AddItem(file, "&Save", 'S' | scCtrl);
        AddItem(file, "-");
        exit = AddItem(file, "E&xit");
        exit->SetEnabled(false);
        edit = AddItem(menu->Items(), "&Edit");
        AddItem(edit, "&Copy");
        form->SetMenu(menu);
        form->Show();
        Pump();
        probe->SetFocus();
        Pump();
    }
    static TPoint Center(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
    void RightClick(const TControl* Control, TPoint P)
    {
        const TPoint w = InWindow(Control, P);
        Headless().InjectClick(Window(Control), w.X, w.Y, TBackendMouseButton::Right);
        Pump();
    }

    TForm* form = nullptr;
    TProbeControl* probe = nullptr;
    TMainMenu* menu = nullptr;
    TMenuItem* file = nullptr;
    TMenuItem* save = nullptr;
    TMenuItem* exit = nullptr;
    TMenuItem* edit = nullptr;
    std::vector<AnsiString> clicked;
};

TEST_F(MenusTest, BarSitsAboveTheClientAreaItHadBefore)
{
    TMenuBar* bar = menu->Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(probe->Top(), bar->Height());
    EXPECT_EQ(form->ClientHeight(), 200 + bar->Height());
    form->SetMenu(nullptr);
    menu->UpdateForm();
    EXPECT_EQ(menu->Bar(), nullptr);
    EXPECT_EQ(form->ClientHeight(), 200);
}

TEST_F(MenusTest, ClickingTheBarOpensAndClickingAnItemRunsIt)
{
    TMenuBar* bar = menu->Bar();
    MoveTo(bar, Center(bar->ItemRect(1)));
    EXPECT_EQ(bar->HotItem(), 1);
    Click(bar, Center(bar->ItemRect(0)));
    TMenuWindow* window = menu->OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ParentItem(), file);
    EXPECT_TRUE(window->WindowParams().ExStyle & WS_EX_NOACTIVATE);
    EXPECT_TRUE(form->Active());
    // The opened title is highlighted.
    EXPECT_GT(CountColor(bar, bar->ItemRect(0), clHighlight), 0);
    EXPECT_EQ(CountColor(bar, bar->ItemRect(1), clHighlight), 0);

    Click(window, Center(window->ItemRect(4)));  // disabled: nothing happens
    EXPECT_TRUE(clicked.empty());
    ASSERT_EQ(menu->OpenWindow(), window);
    Click(window, Center(window->ItemRect(1)));
    EXPECT_EQ(clicked, (std::vector<AnsiString>{"Save"}));
    EXPECT_EQ(menu->OpenWindow(), nullptr);
}

TEST_F(MenusTest, KeyboardWalksTheMenu)
{
    Key('F', bmAlt);
    ASSERT_NE(menu->OpenWindow(), nullptr);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);  // over the separator to Exit
    EXPECT_EQ(menu->OpenWindow()->Selected(), 3);
    Key(VK_RETURN);  // disabled
    EXPECT_TRUE(clicked.empty());
    Key(VK_RIGHT);  // to the next title, opened
    ASSERT_NE(menu->OpenWindow(), nullptr);
    EXPECT_EQ(menu->OpenWindow()->ParentItem(), edit);
    Key('C');
    EXPECT_EQ(clicked, (std::vector<AnsiString>{"Copy"}));
    EXPECT_EQ(menu->OpenWindow(), nullptr);

    Key(VK_F10);
    EXPECT_TRUE(menu->Bar()->Active());
    EXPECT_EQ(menu->Bar()->HotItem(), 0);
    Key(VK_RIGHT);
    EXPECT_EQ(menu->Bar()->HotItem(), 1);
    Key(VK_ESCAPE);
    EXPECT_FALSE(menu->Bar()->Active());

    Key('F', bmAlt);
    Key(VK_ESCAPE);
    EXPECT_EQ(menu->OpenWindow(), nullptr);
    EXPECT_TRUE(menu->Bar()->Active());
    Key(VK_ESCAPE);
    EXPECT_FALSE(menu->Bar()->Active());
}

TEST_F(MenusTest, ShortcutsAreDispatchedFromTheForm)
{
    Key('S', bmCtrl);
    EXPECT_EQ(clicked, (std::vector<AnsiString>{"Save"}));
    file->SetEnabled(false);  // an item under a disabled one is not run
    Key('S', bmCtrl);
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(MenusTest, SubmenusOpenToTheRightAndLeftClosesThem)
{
    TMenuItem* recent = AddItem(file, "&Recent");
    AddItem(recent, "&One");
    Key('F', bmAlt);
    TMenuWindow* window = menu->OpenWindow();
    Key('R');
    ASSERT_NE(window->Child(), nullptr);
    EXPECT_EQ(window->Child()->ParentItem(), recent);
    EXPECT_GE(window->Child()->Left(), window->Left() + window->ItemRect(5).Right);
    Key(VK_LEFT);
    EXPECT_EQ(window->Child(), nullptr);
    EXPECT_EQ(menu->OpenWindow(), window);
}

TEST_F(MenusTest, PopupMenuOnRightClickWithoutTakingActivation)
{
    auto* popup = new TPopupMenu(form);
    AddItem(popup->Items(), "&Alpha");
    AddItem(popup->Items(), "&Beta");
    Integer popups = 0;
    popup->OnPopup = TNotifyEvent::Bind([&](TObject*) { ++popups; });
    probe->SetPopupMenu(popup);

    RightClick(probe, {5, 5});
    ASSERT_NE(popup->OpenWindow(), nullptr);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(popup->PopupComponent(), probe);
    EXPECT_EQ(popup->OpenWindow()->ClientOrigin(), probe->ClientToScreen({5, 5}));
    EXPECT_TRUE(form->Active());
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(clicked, (std::vector<AnsiString>{"Beta"}));

    // A press elsewhere closes it; without AutoPopup a right click opens nothing.
    popup->Popup(100, 100);
    ASSERT_NE(popup->OpenWindow(), nullptr);
    Click(probe, {5, 5});
    EXPECT_EQ(popup->OpenWindow(), nullptr);
    popup->SetAutoPopup(false);
    RightClick(probe, {5, 5});
    EXPECT_EQ(popup->OpenWindow(), nullptr);
    EXPECT_EQ(popups, 2);
}

TEST_F(MenusTest, OwnerDrawnItemsGetTheirState)
{
    TMenuItem* check = AddItem(file, "&Check");
    check->SetChecked(true);
    TMenuItem* fallback = AddItem(file, "&Plain");
    fallback->SetDefault(true);
    menu->SetOwnerDraw(true);
    std::map<AnsiString, TOwnerDrawState> states;
    for (Integer i = 0; i < file->Count(); ++i) {
        TMenuItem* item = file->Items(i);
        if (item == fallback) continue;
        MenuItemDrawEvents(item).OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent::Bind(
            [&states, item](TObject* Sender, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State) {
                EXPECT_EQ(Sender, item);
                states[StripHotkey(item->Caption())] = State;
                Canvas->FillRect(Rect);
            });
    }
    MenuItemDrawEvents(fallback).OnMeasureItem =
        TMenuMeasureItemEvent::Bind([](TObject*, TCanvas*, Integer& Width, Integer& Height) { Height = 40; });
    Key('F', bmAlt);
    Key(VK_DOWN);
    TMenuWindow* window = menu->OpenWindow();
    window->Repaint();
    EXPECT_EQ(states["New"], TOwnerDrawState{odSelected});
    EXPECT_EQ(states["Save"], TOwnerDrawState{});
    EXPECT_EQ(states["Exit"], (TOwnerDrawState{odDisabled, odGrayed}));
    EXPECT_EQ(states["Check"], TOwnerDrawState{odChecked});
    EXPECT_EQ(window->ItemRect(5).Height(), 40);
    // The item without drawing events is drawn as usual, its caption in bold as the default.
    EXPECT_GT(CountColor(window, window->ItemRect(5), clMenuText), 0);
    // The selected item's background comes from the state's colours set before the event.
    EXPECT_EQ(Pixel(window, Center(window->ItemRect(0))), ColorToRGB(clHighlight));
}

TEST_F(MenusTest, CheckMarksAndDisabledCaptions)
{
    TMenuItem* a = AddItem(file, "Radio &A");
    TMenuItem* b = AddItem(file, "Radio &B");
    for (TMenuItem* item : {a, b}) {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
    }
    b->SetChecked(true);
    Key('F', bmAlt);
    TMenuWindow* window = menu->OpenWindow();
    const auto checkColumn = [&](Integer Index) {
        const TRect r = window->ItemRect(Index);
        return Rect(r.Left, r.Top, r.Left + 22, r.Bottom);
    };
    EXPECT_GT(CountColor(window, checkColumn(5), clMenuText), 0);
    EXPECT_EQ(CountColor(window, checkColumn(4), clMenuText), 0);
    a->SetChecked(true);  // the group's other item goes off
    window->Repaint();
    EXPECT_GT(CountColor(window, checkColumn(4), clMenuText), 0);
    EXPECT_EQ(CountColor(window, checkColumn(5), clMenuText), 0);
    EXPECT_GT(CountColor(window, window->ItemRect(3), clGrayText), 0);  // Exit is disabled
    EXPECT_EQ(CountColor(window, window->ItemRect(1), clGrayText), 0);
}

TEST_F(MenusTest, ItemsOfAFormDescriptionGoIntoTheirMenu)
{
    auto* popup = new TPopupMenu(form);
    auto* top = new TMenuItem(form);
    auto* sub = new TMenuItem(form);
    SetChildParentHook()(top, popup);
    SetChildParentHook()(sub, top);
    EXPECT_EQ(top->Parent(), popup->Items());
    EXPECT_EQ(sub->Parent(), top);
    EXPECT_TRUE(IsPublishedProp(top, "OnAdvancedDrawItem"));
    EXPECT_TRUE(IsPublishedProp(popup, "AutoPopup"));
}

}  // namespace
