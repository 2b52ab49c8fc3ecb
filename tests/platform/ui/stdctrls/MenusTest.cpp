/*
 * Exercises main and popup menus through injected mouse and keyboard input, and the column and row
 * layout of menu items through direct calls. The fixture builds a form with a small menu and logs
 * the caption of each item that runs, so a test acts on the menu and then compares the log, the
 * open window and the selection. Drawing is checked by counting pixels of a colour inside item
 * rectangles. A derived fixture adds breaks to the File menu for the tests on columns, and small
 * subclasses check what a menu or a control can override.
 */
#include "platform/ui/stdctrls/Menus.h"

#include "platform/classes/FormReader.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/Accelerators.h"
#include "tests/platform/ui/stdctrls/MenusTabsTest.h"

#include <map>
#include <vector>

namespace {

// Items are addressed by their index in the File menu: New 0, Save 1, the separator 2, Exit 3. An
// item that a test adds to it starts at 4, and the separator counts although it cannot be
// selected.
class MenusTest : public StdTest {
protected:
    // Appends an item to Parent, with the form as its owner, and returns it so that the caller can
    // set more on it. Clicks are logged without the hotkey mark, so "&Save" appears as "Save".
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
        // The probe was placed at the top before the menu is set, so the tests can see how far the
        // bar pushes it down.
        form->SetMenu(menu);
        form->Show();
        Pump();
        probe->SetFocus();
        Pump();
    }
    static TPoint Center(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
    // Injected clicks take window coordinates, so the point is converted from the control's own
    // first.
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
    // Captions of the items run so far, in order. Nothing clears it during a test, so later checks
    // see earlier clicks too.
    std::vector<AnsiString> clicked;
};

TEST_F(MenusTest, BarSitsAboveTheClientAreaItHadBefore)
{
    TMenuBar* bar = menu->Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(probe->Top(), bar->Height());
    // The form grows by the bar instead of giving up room: with a bar of 20 the client height goes
    // from 200 to 220 and the probe from 0 to 20. Removing the menu must undo both.
    EXPECT_EQ(form->ClientHeight(), 200 + bar->Height());
    form->SetMenu(nullptr);
    menu->UpdateForm();
    EXPECT_EQ(menu->Bar(), nullptr);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(probe->Top(), 0);
}

TEST_F(MenusTest, ClickingTheBarOpensAndClickingAnItemRunsIt)
{
    TMenuBar* bar = menu->Bar();
    // Moving over a title marks it as hot; it takes the click below to open a menu.
    MoveTo(bar, Center(bar->ItemRect(1)));
    EXPECT_EQ(bar->HotItem(), 1);
    Click(bar, Center(bar->ItemRect(0)));
    TMenuWindow* window = menu->OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ParentItem(), file);
    // The style keeps a click on the menu from activating its window, so the form stays the active
    // one while the menu is open.
    EXPECT_TRUE(window->WindowParams().ExStyle & WS_EX_NOACTIVATE);
    EXPECT_TRUE(form->Active());
    // The opened title is highlighted.
    EXPECT_GT(CountColor(bar, bar->ItemRect(0), clHighlight), 0);
    EXPECT_EQ(CountColor(bar, bar->ItemRect(1), clHighlight), 0);

    Click(window, Center(window->ItemRect(4)));  // disabled: nothing happens
    EXPECT_TRUE(clicked.empty());
    // The same window must still be open here, as the next click uses its rectangles.
    ASSERT_EQ(menu->OpenWindow(), window);
    Click(window, Center(window->ItemRect(1)));
    EXPECT_EQ(clicked, (std::vector<AnsiString>{"Save"}));
    EXPECT_EQ(menu->OpenWindow(), nullptr);
}

TEST_F(MenusTest, KeyboardWalksTheMenu)
{
    // Alt+F opens the menu with nothing selected, so the three Downs go to 0, 1 and 3.
    Key('F', bmAlt);
    ASSERT_NE(menu->OpenWindow(), nullptr);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);  // over the separator to Exit
    EXPECT_EQ(menu->OpenWindow()->Selected(), 3);
    // A disabled item can be selected with the keys, but Return neither runs it nor closes the
    // menu, which the next Right relies on.
    Key(VK_RETURN);  // disabled
    EXPECT_TRUE(clicked.empty());
    Key(VK_RIGHT);  // to the next title, opened
    ASSERT_NE(menu->OpenWindow(), nullptr);
    EXPECT_EQ(menu->OpenWindow()->ParentItem(), edit);
    // A letter runs the item of the open menu that has it as its hotkey.
    Key('C');
    EXPECT_EQ(clicked, (std::vector<AnsiString>{"Copy"}));
    EXPECT_EQ(menu->OpenWindow(), nullptr);

    // F10 activates the bar with its first title hot, and the arrows then move between the titles.
    // One Escape is enough to leave.
    Key(VK_F10);
    EXPECT_TRUE(menu->Bar()->Active());
    EXPECT_EQ(menu->Bar()->HotItem(), 0);
    Key(VK_RIGHT);
    EXPECT_EQ(menu->Bar()->HotItem(), 1);
    Key(VK_ESCAPE);
    EXPECT_FALSE(menu->Bar()->Active());

    Key('F', bmAlt);
    // With a menu open, leaving takes two Escapes: the first closes the window but keeps the bar
    // active, the second leaves the bar.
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
    // Save itself stays enabled; only its parent is disabled. The log must therefore still hold
    // just the one click from before.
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
    // The hotkey of an item with a submenu opens the submenu instead of running the item.
    Key('R');
    ASSERT_NE(window->Child(), nullptr);
    EXPECT_EQ(window->Child()->ParentItem(), recent);
    EXPECT_GE(window->Child()->Left(), window->Left() + window->ItemRect(5).Right);
    // Left closes just the submenu; the File window stays the same object.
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
    // The window's client area starts exactly at the clicked point, compared in screen
    // coordinates.
    EXPECT_EQ(popup->OpenWindow()->ClientOrigin(), probe->ClientToScreen({5, 5}));
    EXPECT_TRUE(form->Active());
    // Nothing is selected at first, so the first Down goes to Alpha and the second to Beta.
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
    // One from the first right click and one from the call to Popup. The right click with
    // AutoPopup off must not have added another.
    EXPECT_EQ(popups, 2);
}

TEST_F(MenusTest, OnContextPopupComesFirstAndMayKeepTheMenuShut)
{
    auto* popup = new TPopupMenu(form);
    AddItem(popup->Items(), "&Alpha");
    probe->SetPopupMenu(popup);
    TPoint at{-1, -1};
    // The handler copies this variable into its Handled parameter, so the same handler can first
    // take the click and later let it through.
    bool handled = true;
    probe->OnContextPopup = TContextPopupEvent::Bind([&](TObject*, TPoint MousePos, bool& Handled) {
        at = MousePos;
        Handled = handled;
    });
    RightClick(probe, {7, 8});
    // The handler gets the position relative to the control, the same point that was passed to
    // RightClick.
    EXPECT_EQ(at, (TPoint{7, 8}));
    EXPECT_EQ(popup->OpenWindow(), nullptr) << "the handler took the click";
    handled = false;
    RightClick(probe, {5, 5});
    EXPECT_NE(popup->OpenWindow(), nullptr);
}

// A control that offers a menu of its own in place of its PopupMenu.
class TOwnMenuProbe : public TProbeControl {
public:
    using TProbeControl::TProbeControl;
    // While Own is null the inherited answer applies, so the control acts like a plain probe until
    // a test sets it.
    TComponent* GetPopupMenu() override { return Own ? Own : TProbeControl::GetPopupMenu(); }
    TComponent* Own = nullptr;
};

TEST_F(MenusTest, RightClickShowsTheMenuTheControlOffers)
{
    auto* own = new TPopupMenu(form);
    AddItem(own->Items(), "&Own");
    auto* control = Child<TOwnMenuProbe>(form, 100, 100, 40, 20);
    control->Own = own;
    RightClick(control, {5, 5});
    ASSERT_NE(own->OpenWindow(), nullptr);
    EXPECT_EQ(own->PopupComponent(), control);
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
        // This item gets no drawing event, so the test can show that ordinary drawing still works
        // among owner-drawn items.
        if (item == fallback) continue;
        // The item is captured by value because the loop variable changes, while the map is shared
        // by all handlers. Each drawing overwrites the item's entry, so the map holds the latest
        // state.
        MenuItemDrawEvents(item).OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent::Bind(
            [&states, item](TObject* Sender, TCanvas* Canvas, const TRect& Rect, TOwnerDrawState State) {
                EXPECT_EQ(Sender, item);
                states[StripHotkey(item->Caption())] = State;
                // Fills with the brush as it was handed over, without setting a colour. The pixel
                // check at the end depends on this.
                Canvas->FillRect(Rect);
            });
    }
    MenuItemDrawEvents(fallback).OnMeasureItem =
        TMenuMeasureItemEvent::Bind([](TObject*, TCanvas*, Integer& Width, Integer& Height) { Height = 40; });
    Key('F', bmAlt);
    Key(VK_DOWN);
    TMenuWindow* window = menu->OpenWindow();
    // Draws the items again with New selected, so the states recorded are those after the Down
    // key.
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
    // Both settings are needed for the items to exclude each other: radio items with the same
    // group index. They take the indexes 4 and 5 in the File menu.
    for (TMenuItem* item : {a, b}) {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
    }
    b->SetChecked(true);
    Key('F', bmAlt);
    TMenuWindow* window = menu->OpenWindow();
    // The left 22 pixels of an item, where its mark is drawn. The caption has the same colour, so
    // it must stay out of the count.
    const auto checkColumn = [&](Integer Index) {
        const TRect r = window->ItemRect(Index);
        return Rect(r.Left, r.Top, r.Left + 22, r.Bottom);
    };
    EXPECT_GT(CountColor(window, checkColumn(5), clMenuText), 0);
    EXPECT_EQ(CountColor(window, checkColumn(4), clMenuText), 0);
    a->SetChecked(true);  // the group's other item goes off
    // Brings the open window up to date with the changed marks before its pixels are counted
    // again.
    window->Repaint();
    EXPECT_GT(CountColor(window, checkColumn(4), clMenuText), 0);
    EXPECT_EQ(CountColor(window, checkColumn(5), clMenuText), 0);
    EXPECT_GT(CountColor(window, window->ItemRect(3), clGrayText), 0);  // Exit is disabled
    EXPECT_EQ(CountColor(window, window->ItemRect(1), clGrayText), 0);
}

TEST_F(MenusTest, GlyphColumnShowsImagesAndBitmapsGreyedWhenDisabled)
{
    // A 16 x 16 picture of the colour inside a fuchsia border (the transparent colour).
    auto picture = [](TBitmap& Bitmap, TColor Color) {
        Bitmap.SetWidth(16);
        Bitmap.SetHeight(16);
        Bitmap.Canvas()->Brush()->SetColor(clFuchsia);
        Bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
        Bitmap.Canvas()->Brush()->SetColor(Color);
        // The inner square runs from 3 to 13 both ways, so it has 10 x 10 = 100 pixels, the number
        // expected below for a glyph drawn unscaled.
        Bitmap.Canvas()->FillRect(Rect(3, 3, 13, 13));
    };
    auto* images = new TImageList(form);
    TBitmap red, lime;
    picture(red, clRed);
    picture(lime, clLime);
    // The image list is told which colour to leave out. The lime bitmap is given to its items
    // without one, yet its fuchsia border must not show either.
    images->AddMasked(&red, clFuchsia);
    auto* popup = new TPopupMenu(form);
    popup->SetImages(images);
    AddItem(popup->Items(), "Image")->SetImageIndex(0);
    AddItem(popup->Items(), "Bitmap")->SetBitmap(&lime);
    TMenuItem* disabled = AddItem(popup->Items(), "Disabled");
    disabled->SetBitmap(&lime);
    disabled->SetEnabled(false);
    popup->Popup(100, 100);
    TMenuWindow* window = popup->OpenWindow();
    ASSERT_NE(window, nullptr);
    const auto glyphColumn = [&](Integer Index) {
        const TRect r = window->ItemRect(Index);
        return Rect(r.Left, r.Top, r.Left + 22, r.Bottom);
    };
    EXPECT_EQ(CountColor(window, glyphColumn(0), clRed), 100);
    EXPECT_EQ(CountColor(window, glyphColumn(1), clLime), 100);
    EXPECT_EQ(CountColor(window, glyphColumn(1), clFuchsia), 0) << "the transparent colour left out";
    // Index 2 has the same lime bitmap as index 1, so the difference comes from the item being
    // disabled.
    EXPECT_EQ(CountColor(window, glyphColumn(2), clLime), 0);
    EXPECT_GT(CountColor(window, glyphColumn(2), clBtnShadow), 50) << "greyed";
}

TEST(MenuLayout, BreaksStartColumnsOrRowsAndItemsShareTheirWidthOrHeight)
{
    // A, B | C, (hidden with a break), D || E, F; sizes from the table, captions naming the items.
    const struct {
        const char* caption;
        TMenuBreak brk;
        TSize size;
    } items[] = {
        {"A", mbBreak, {40, 10}},  // a break on the first item makes no empty column
        {"B", mbNone, {60, 10}},  {"C", mbBreak, {30, 12}},    {"hidden", mbBreak, {99, 99}},
        {"D", mbNone, {50, 8}},   {"E", mbBarBreak, {20, 10}}, {"F", mbNone, {10, 10}},
    };
    TMenuItem parent(nullptr);
    for (const auto& i : items) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(i.caption);
        item->SetBreak(i.brk);
        item->SetVisible(i.caption != AnsiString("hidden"));
        parent.Add(item);
    }
    // Looks the size up by the item's index, so the table and the items under the parent must keep
    // the same order.
    const auto measure = [&](TMenuItem* item) { return items[item->MenuIndex()].size; };
    // In columns, A and B share the width 60, from 3 to 63. After the gap of 6, C and D share 50,
    // from 69 to 119, and E and F get 20, from 125 to 145. The hidden item has an empty rectangle,
    // and its break and its size of 99 have no effect, so D stays under C. The bar line covers the
    // whole gap before E, 119 to 125.
    const struct {
        TMenuFlow flow;
        TPoint origin;
        Integer gap;
        std::vector<TRect> rects;
        TPoint extent;
        std::vector<TRect> barLines;
    } cases[] = {
        {TMenuFlow::Columns,
         {3, 3},
         6,
         {Rect(3, 3, 63, 13), Rect(3, 13, 63, 23), Rect(69, 3, 119, 15), TRect(), Rect(69, 15, 119, 23),
          Rect(125, 3, 145, 13), Rect(125, 13, 145, 23)},
         {145, 23},
         {Rect(119, 3, 125, 23)}},
        {TMenuFlow::Rows,
         {2, 1},
         0,
         {Rect(2, 1, 42, 11), Rect(42, 1, 102, 11), Rect(2, 11, 32, 23), TRect(), Rect(32, 11, 82, 23),
          Rect(2, 23, 22, 33), Rect(22, 23, 32, 33)},
         {102, 33},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flow == TMenuFlow::Columns ? "columns" : "rows");
        // In rows, the items keep their own widths and share the height of the row. C is 12 high
        // and D 8, so both run from 11 to 23 and the third row starts at 23. The extent's 102
        // comes from the first row, 2 + 40 + 60. A bar break only starts a row here, so no bar
        // lines are expected.
        const TMenuLayout layout(parent, c.flow, c.origin, c.gap, measure);
        ASSERT_EQ(layout.Count(), parent.Count());
        for (Integer i = 0; i < layout.Count(); ++i) {
            SCOPED_TRACE(items[i].caption);
            EXPECT_EQ(layout.ItemRect(i), c.rects[i]);
            // A hidden item has no area, so no point can lead back to it.
            if (parent.Items(i)->Visible()) {
                EXPECT_EQ(layout.ItemAt(c.rects[i].TopLeft()), i);
            }
        }
        EXPECT_EQ(layout.Extent(), c.extent);
        EXPECT_EQ(layout.BarLines(), c.barLines);
        EXPECT_EQ(layout.ItemAt(c.origin), 0);
        // The extent is exclusive: a point with its X lies just right of the widest part and hits
        // nothing.
        EXPECT_EQ(layout.ItemAt({c.extent.X, c.origin.Y}), -1);
        EXPECT_EQ(layout.ItemRect(parent.Count()), TRect());
    }
    // The first column ends at 63 and the second starts at 69, so 66 is between them.
    EXPECT_EQ(TMenuLayout(parent, TMenuFlow::Columns, {3, 3}, 6, measure).ItemAt({66, 5}), -1);  // in a gap
}

// File: New, Save, -, Exit | Tools, Port || Log (a bar break before Tools, a plain break before Log).
class MenuColumnsTest : public MenusTest {
protected:
    void SetUp() override
    {
        // The base must run first, since it creates the File menu. The new items get the indexes
        // 4, 5 and 6, and a break is set on the item that starts the new column.
        MenusTest::SetUp();
        AddItem(file, "&Tools")->SetBreak(mbBarBreak);
        AddItem(file, "&Port");
        AddItem(file, "&Log")->SetBreak(mbBreak);
    }
    TMenuWindow* OpenFile()
    {
        Key('F', bmAlt);
        return menu->OpenWindow();
    }
};

TEST_F(MenuColumnsTest, ColumnsStandSideBySideAndTakeTheMouse)
{
    // Port asks for a width of 150. Tools is in the same column and has to become as wide, while
    // the first column keeps its own width.
    MenuItemDrawEvents(file->Items(5)).OnMeasureItem =
        TMenuMeasureItemEvent::Bind([](TObject*, TCanvas*, Integer& Width, Integer&) { Width = 150; });
    menu->SetOwnerDraw(true);
    TMenuWindow* window = OpenFile();
    ASSERT_NE(window, nullptr);
    const TRect newItem = window->ItemRect(0), exitItem = window->ItemRect(3), tools = window->ItemRect(4),
                port = window->ItemRect(5), log = window->ItemRect(6);
    EXPECT_EQ(tools.Top, newItem.Top);
    EXPECT_EQ(log.Top, newItem.Top);
    EXPECT_GT(tools.Left, newItem.Right);
    EXPECT_GT(log.Left, tools.Right);
    EXPECT_EQ(port.Top, tools.Bottom);
    // The measured width widens its own column only.
    EXPECT_EQ(tools.Width(), 150);
    EXPECT_LT(newItem.Width(), 150);
    // The window ends 3 pixels after its last column and, below, 3 pixels after its longest one.
    EXPECT_EQ(window->ClientWidth(), log.Right + 3);
    EXPECT_EQ(window->ClientHeight(), exitItem.Bottom + 3);  // the first column is the longest

    MoveTo(window, Center(port));
    EXPECT_EQ(window->Selected(), 5);
    MoveTo(window, {(tools.Right + log.Left) / 2, log.Top + 2});  // the gap keeps the selection
    EXPECT_EQ(window->Selected(), 5);
    Click(window, Center(log));
    EXPECT_EQ(clicked, (std::vector<AnsiString>{"Log"}));
}

TEST_F(MenuColumnsTest, ArrowsMoveInOrderAndBetweenColumns)
{
    TMenuWindow* window = OpenFile();
    ASSERT_NE(window, nullptr);
    // The steps build on each other: each key starts from the selection that the one before left.
    // Down goes from 1 to 3 because the separator is passed over, and sideways moves pick the item
    // nearest in height in the next column.
    const struct {
        Word key;
        Integer selected;
    } steps[] = {
        {VK_DOWN, 0},                                              // New
        {VK_RIGHT, 4},                                             // Tools, beside New
        {VK_DOWN, 5},                                              // Port
        {VK_DOWN, 6},                                              // Log: the end of a column goes on to the next
        {VK_DOWN, 0},                                              // round to New
        {VK_UP, 6},                                                // and back
        {VK_LEFT, 4},                                              // Tools, nearest to Log's height
        {VK_LEFT, 0},  {VK_DOWN, 1}, {VK_DOWN, 3}, {VK_RIGHT, 5},  // Port is nearer to Exit than Tools is
        {VK_RIGHT, 6},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.selected);
        Key(step.key);
        ASSERT_EQ(menu->OpenWindow(), window);
        EXPECT_EQ(window->Selected(), step.selected);
    }
    // The last step left Log selected, in the last column.
    Key(VK_RIGHT);  // past the last column: the next title
    ASSERT_NE(menu->OpenWindow(), nullptr);
    EXPECT_EQ(menu->OpenWindow()->ParentItem(), edit);
    // Edit is the last title, so Right comes round to File. That opens a window anew, so the
    // pointer is read again.
    Key(VK_RIGHT);
    window = menu->OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ParentItem(), file);
    // Selects New, in the first column, so that Left has no column to go to. File is the first
    // title, so the one before it is Edit again.
    Key(VK_DOWN);
    Key(VK_LEFT);  // past the first column: the title before
    ASSERT_NE(menu->OpenWindow(), nullptr);
    EXPECT_EQ(menu->OpenWindow()->ParentItem(), edit);
}

TEST_F(MenuColumnsTest, LeftClosesASubmenuOnlyFromItsFirstColumn)
{
    TMenuItem* recent = AddItem(file, "&Recent");
    AddItem(recent, "&One");
    AddItem(recent, "&Two")->SetBreak(mbBreak);
    TMenuWindow* window = OpenFile();
    Key('R');
    TMenuWindow* sub = window->Child();
    ASSERT_NE(sub, nullptr);
    // Down selects One in the first column; Right can then move to Two in the second.
    Key(VK_DOWN);
    Key(VK_RIGHT);
    EXPECT_EQ(sub->Selected(), 1);
    // From the second column Left only moves back to One. The submenu closes on the next Left,
    // when there is no column before it.
    Key(VK_LEFT);
    ASSERT_EQ(window->Child(), sub);
    EXPECT_EQ(sub->Selected(), 0);
    Key(VK_LEFT);
    EXPECT_EQ(window->Child(), nullptr);
    EXPECT_EQ(menu->OpenWindow(), window);
}

TEST_F(MenuColumnsTest, ABarBreakDrawsAnEtchedLineDownTheGap)
{
    TMenuWindow* window = OpenFile();
    ASSERT_NE(window, nullptr);
    const Integer top = window->ItemRect(0).Top, bottom = window->ItemRect(3).Bottom;
    const TRect barGap = Rect(window->ItemRect(3).Right, top, window->ItemRect(4).Left, bottom);
    const TRect plainGap = Rect(window->ItemRect(5).Right, top, window->ItemRect(6).Left, bottom);
    // One dark and one light line over the whole height, in the gap before Tools only.
    EXPECT_EQ(CountColor(window, barGap, clBtnShadow), bottom - top);
    EXPECT_EQ(CountColor(window, barGap, clBtnHighlight), bottom - top);
    EXPECT_EQ(CountColor(window, plainGap, clBtnShadow), 0);
    EXPECT_EQ(CountColor(window, plainGap, clBtnHighlight), 0);
}

TEST_F(MenusTest, ABreakInTheBarStartsARowAndTheBarGrows)
{
    TMenuBar* bar = menu->Bar();
    const Integer oneRow = bar->Height(), clientHeight = form->ClientHeight();
    // In the bar, a break puts the title at the start of a new row. With rows of 20 and a bar of
    // the same height, the bar grows to 40 and the form by another 20.
    edit->SetBreak(mbBreak);
    Pump();
    const TRect title = bar->ItemRect(0), second = bar->ItemRect(1);
    EXPECT_EQ(second.Left, title.Left);
    EXPECT_EQ(second.Top, title.Bottom);
    EXPECT_EQ(bar->Height(), oneRow + title.Height());
    // The client area below the bar and the controls on it keep their size and place.
    EXPECT_EQ(form->ClientHeight(), clientHeight + title.Height());
    EXPECT_EQ(probe->Top(), bar->Height());
    MoveTo(bar, Center(second));
    EXPECT_EQ(bar->HotItem(), 1);
    Click(bar, Center(second));
    ASSERT_NE(menu->OpenWindow(), nullptr);
    EXPECT_EQ(menu->OpenWindow()->ParentItem(), edit);
    // The menu opens under the row of its own title, not under the first row.
    EXPECT_EQ(menu->OpenWindow()->Top(), bar->ClientToScreen({0, second.Bottom}).Y);
    // The first Escape closes the menu and the second leaves the bar, so the break is removed with
    // the bar at rest.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    edit->SetBreak(mbNone);
    EXPECT_EQ(bar->Height(), oneRow);
    EXPECT_EQ(form->ClientHeight(), clientHeight);
    EXPECT_EQ(probe->Top(), oneRow);
}

TEST_F(MenusTest, ItemsOfAFormDescriptionGoIntoTheirMenu)
{
    auto* popup = new TPopupMenu(form);
    auto* top = new TMenuItem(form);
    auto* sub = new TMenuItem(form);
    // Calls the hook directly, without reading a form. An item given a menu as its parent goes
    // under the menu's root item, and one given another item becomes that item's child.
    SetChildParentHook()(top, popup);
    SetChildParentHook()(sub, top);
    EXPECT_EQ(top->Parent(), popup->Items());
    EXPECT_EQ(sub->Parent(), top);
    // Checks that the properties can be found by name.
    EXPECT_TRUE(IsPublishedProp(top, "OnAdvancedDrawItem"));
    EXPECT_TRUE(IsPublishedProp(top, "Bitmap"));
    EXPECT_TRUE(IsPublishedProp(popup, "AutoPopup"));
}

}  // namespace

namespace {

// A main menu that counts item changes and frames its open levels in red.
class TFramedMenu : public TMainMenu {
public:
    using TMainMenu::TMainMenu;
    Integer Changes = 0;
    void PaintDropDownFrame(TMenuWindow* Window, TCanvas* Canvas) override
    {
        Canvas->Brush()->SetColor(clRed);
        Canvas->FrameRect(Window->ClientRect());
    }

protected:
    void MenuChanged(TMenuItem* Source, bool Rebuild) override
    {
        // Counts before passing the change on; without the inherited call the menu's own response
        // to it would be lost.
        ++Changes;
        TMainMenu::MenuChanged(Source, Rebuild);
    }
};

TEST_F(MenusTest, SubclassesSeeItemChangesAndDrawTheDropDownFrame)
{
    auto* framed = new TFramedMenu(form);
    auto* top = new TMenuItem(form);
    top->SetCaption("&Tools");
    framed->Items()->Add(top);
    auto* sub = new TMenuItem(form);
    sub->SetCaption("&Probe");
    top->Add(sub);
    // At least one change for each of the two items added. More are allowed, so the test does not
    // depend on how many changes a single call reports.
    EXPECT_GE(framed->Changes, 2);
    form->SetMenu(framed);
    framed->UpdateForm();
    Pump();
    ASSERT_NE(framed->Bar(), nullptr);
    // Opens the first title from code, without mouse or keys.
    framed->Bar()->Select(0, true);
    Pump();
    TMenuWindow* window = framed->OpenWindow();
    ASSERT_NE(window, nullptr);
    // The frame runs along the edge of the client area, so its left side is at x = 0. Half the
    // height keeps the point away from the corners.
    EXPECT_EQ(Pixel(window, {0, window->Height() / 2}), clRed);
    // A negative font height is the character height with its sign turned, so -11 would require a
    // button higher than 11. For other values the check only asks for more than 1.
    EXPECT_GT(MenuButtonSize().cy, MenuFont()->Height() < 0 ? -MenuFont()->Height() : 1);
}

}  // namespace
