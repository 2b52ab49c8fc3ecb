/*
 * Checks a list box with a header whose sections split each item's text into columns. The first
 * tests call plain functions for column rectangles, grid lines, scroll bar need and width lists,
 * which need no window. The others build the control on a form and follow the section widths into
 * the drawing, the virtual width, the outer scroll bars, link hits and the ini store. Widths are
 * loaded from the store in Loaded and written back when the list is destroyed, so those tests call
 * Loaded by hand and delete the list themselves.
 */
#include "controls/edits/ZvListBoxExt.h"
#include "controls/foundation/ZvIniCtrl.h"
#include "controls/framework/ZvSBar.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

#include <vector>

// ---- the rules, without a display ----

TEST(ListBoxExtRules, ColumnRectsAndGridLines)
{
    const std::vector<Integer> widths{40, 60};
    // Each column gives up one pixel on either side: the first spans 0 to 40 and yields 1 to 39,
    // the second spans 40 to 100 and yields 41 to 99. The last argument caps the right edge; 199
    // changes nothing here, while 59 below cuts the second column from 99 to 59.
    EXPECT_EQ(ListBoxExtColumnRects(TRect{0, 0, 200, 16}, widths, 199),
              (std::vector<TRect>{TRect{1, 0, 39, 16}, TRect{41, 0, 99, 16}}));
    // Clipped to the list's width.
    EXPECT_EQ(ListBoxExtColumnRects(TRect{0, 0, 60, 16}, widths, 59)[1], (TRect{41, 0, 59, 16}));
    EXPECT_TRUE(ListBoxExtColumnRects(TRect{0, 0, 60, 16}, {}, 59).empty());

    // A line stands on the last pixel of its section, at 40 - 1 = 39 and 100 - 1 = 99. The closing
    // line at 99 is dropped when the outer width is 100 or 98, about where the sections end, and
    // is back at 97, where they run 3 pixels past it.
    struct Case {
        Integer Outer;
        std::vector<Integer> Lines;
    };
    for (const Case& c : {Case{200, {39, 99}}, Case{100, {39}}, Case{98, {39}}, Case{97, {39, 99}}})
        EXPECT_EQ(ListBoxExtGridLines(widths, c.Outer), c.Lines) << c.Outer;
}

TEST(ListBoxExtRules, AutoWidthAndScrollNeed)
{
    // The result is the content width if that is larger than the room, else 0, which stands for no
    // virtual width. An exact fit counts as fitting.
    EXPECT_EQ(ListBoxExtAutoWidth(250, 200), 250);
    EXPECT_EQ(ListBoxExtAutoWidth(200, 200), 0);
    EXPECT_EQ(ListBoxExtAutoWidth(150, 200), 0);

    struct Case {
        TPoint Client, Content;
        bool Horz, Vert;
    };
    // Header 17, bars 17; the content height holds the header.
    for (const Case& c : {
             // A client height of 100 less the header leaves 83 for rows, so 84 needs the vertical
             // bar. That bar in turn leaves 100 - 17 = 83 across, which is why a width of 83 still
             // does without the horizontal one. Either bar can thus bring on the other, and both
             // directions are tried.
             Case{{100, 100}, {100, 17 + 83}, false, false},  // the rows fit exactly
             Case{{100, 100}, {83, 17 + 84}, false, true},
             Case{{100, 100}, {84, 17 + 84}, true, true},  // the vertical bar leaves 83 for 84
             Case{{100, 100}, {101, 17 + 50}, true, false},
             Case{{100, 100}, {101, 17 + 70}, true, true},  // the horizontal bar leaves 66 for 70
         }) {
        const TListBoxExtBars bars = ListBoxExtScrollNeed(c.Client, c.Content, 17, 17);
        EXPECT_EQ(bars.Horz, c.Horz) << c.Content.X << "," << c.Content.Y;
        EXPECT_EQ(bars.Vert, c.Vert) << c.Content.X << "," << c.Content.Y;
    }
}

TEST(ListBoxExtRules, SectionWidthLists)
{
    std::vector<Integer> applied;
    const auto apply = [&](Integer Index, Integer Width) {
        // The callback has to be given the indices 0, 1, 2 and so on without a gap, which is
        // checked against the number of widths taken so far.
        EXPECT_EQ(Index, static_cast<Integer>(applied.size()));
        applied.push_back(Width);
    };
    // Widths are applied while the text is read: 40 and 60 have arrived when the x throws, and 80
    // is never reached.
    EXPECT_THROW(ReadSectionWidths("40,60,x,80", apply), EConvertError);
    EXPECT_EQ(applied, (std::vector<Integer>{40, 60}));
    // Has to be emptied before each new read, because the callback compares its index with the
    // size.
    applied.clear();
    ReadSectionWidths("", apply);
    EXPECT_TRUE(applied.empty());
    // A zero is a width like others, and the comma at the end adds no further entry.
    ReadSectionWidths("7,0,", apply);
    EXPECT_EQ(applied, (std::vector<Integer>{7, 0}));

    EXPECT_EQ(FormatSectionWidths(std::vector<Integer>{40, 60, 5}), "40,60,5");
    EXPECT_EQ(FormatSectionWidths({}), "");
}

// ---- the control ----

namespace {

// Makes Loaded callable, so a test can run the step that otherwise follows reading from a form
// stream.
class TTestListBoxExt : public TZvListBoxExt {
public:
    using TZvListBoxExt::TZvListBoxExt;
    using TZvListBoxExt::Loaded;
};

class ListBoxExtTest : public BasicControlsTest {
protected:
    // Two sections of 40 and 60 over rows of 16 pixels.
    TTestListBoxExt* NewList(Integer Width = 200, Integer Height = 150)
    {
        form_ = NewForm(300, 250);
        list_ = Child<TTestListBoxExt>(form_, 0, 0, Width, Height);
        list_->SetItemHeight(16);
        // A new list already has one section, so only the second is added. Together they end at x
        // = 100, and the rest of the default 200 pixels belongs to no column.
        list_->HeaderSections()->Items(0)->SetWidth(40);
        list_->HeaderSections()->Add()->SetWidth(60);
        form_->Show();
        Pump();
        return list_;
    }
    TRect Row(Integer Index) { return list_->ListBox()->ItemRect(Index); }
    // Text pixels in a column of a row, in list box coordinates.
    bool TextIn(Integer Index, Integer Left, Integer Right)
    {
        const TRect row = Row(Index);
        return Holds(list_->ListBox(), TRect{Left, row.Top, Right, row.Bottom}, clWindowText);
    }
    TForm* form_ = nullptr;
    TTestListBoxExt* list_ = nullptr;
};

}  // namespace

TEST_F(ListBoxExtTest, ColumnsFollowTheSections)
{
    NewList();
    list_->Items()->Add("a;b;c");
    list_->Items()->Add("a");
    list_->Items()->Add("  ");
    Pump();
    EXPECT_EQ(list_->ListBox()->Top(), 17);
    EXPECT_TRUE(TextIn(0, 0, 40));
    EXPECT_TRUE(TextIn(0, 40, 100));
    EXPECT_FALSE(TextIn(0, 100, 200));  // a third column has no section
    EXPECT_TRUE(TextIn(1, 0, 40));
    EXPECT_FALSE(TextIn(1, 40, 200));
    AnsiString text;
    // The row comes first, then the column, both from 0. Row 3 is one past the last of the three
    // items and gives false.
    EXPECT_TRUE(list_->GetColumnText(0, 1, text));
    EXPECT_EQ(text, "b");
    EXPECT_FALSE(list_->GetColumnText(3, 0, text));
    list_->AddText("");  // the text-list interface adds no empty text
    EXPECT_EQ(list_->Items()->Count(), 3);
    EXPECT_EQ(list_->LastText(), "  ");

    // Grid lines: not under a blank item, and the vertical ones span the list.
    list_->SetGridLines(glBoth);
    // The vertical lines are probed at x = 39 and 99, the last pixels of the two sections. Row 1
    // has no second column and still gets its line.
    list_->SetGridVertColor(clRed);
    list_->SetGridHorzColor(clBlue);
    EXPECT_EQ(Pixel(list_->ListBox(), {39, Row(0).Top + 4}), Rgb(clRed));
    EXPECT_EQ(Pixel(list_->ListBox(), {99, Row(1).Top + 4}), Rgb(clRed));
    // The horizontal line is the item's last pixel row and runs on past the sections, as x = 150
    // shows.
    EXPECT_EQ(Pixel(list_->ListBox(), {150, Row(0).Bottom - 1}), Rgb(clBlue));
    EXPECT_EQ(Pixel(list_->ListBox(), {150, Row(2).Bottom - 1}), Rgb(clWindow));
    EXPECT_EQ(Pixel(list_->ListBox(), {39, Row(2).Bottom + 20}), Rgb(clRed));
}

TEST_F(ListBoxExtTest, AlternateAndSelectedColours)
{
    NewList();
    for (const char* item : {"0", "1", "2", "3", "4", "5"}) list_->Items()->Add(item);
    list_->SetAlternateColors(true);
    list_->SetAltLineColor(clYellow);
    list_->SetSelectedColor(clGreen);
    list_->SetItemIndex(4);
    // Odd rows take the alternate colour, counted from 0, and the selected row 4 overrides either
    // one. The probe at x = 150 lies beyond the columns, so the whole row must be filled.
    const std::vector<TColor> expected{clWindow, clYellow, clWindow, clYellow, clGreen, clYellow};
    for (Integer i = 0; i < 6; ++i)
        EXPECT_EQ(Pixel(list_->ListBox(), {150, Row(i).Top + 8}), Rgb(expected[i])) << i;
}

TEST_F(ListBoxExtTest, VirtualWidthAndScrolling)
{
    NewList();
    // A negative width is taken as 0.
    list_->SetVirtualWidth(-1);
    EXPECT_EQ(list_->VirtualWidth(), 0);
    // The sections now need 40 + 300 = 340 pixels in a list of 200, and the header and the inner
    // list box both grow to that width.
    list_->HeaderSections()->Items(1)->SetWidth(300);
    list_->SetVirtualAutoWidth(true);
    EXPECT_EQ(list_->VirtualWidth(), 340);
    EXPECT_EQ(list_->Header()->Width(), 340);
    EXPECT_EQ(list_->ListBox()->Width(), 340);
    EXPECT_TRUE(list_->HorzBar()->Visible());
    EXPECT_FALSE(list_->VertBar()->Visible());
    // As a divider drag ends.
    list_->HeaderSections()->Items(1)->SetWidth(60);
    // The header's handler is called directly. The sections are back to 40 + 60 = 100, which fits,
    // so the virtual width returns to 0 and the bar goes.
    list_->Header()->OnSectionResize(list_->Header(), list_->HeaderSections()->Items(1));
    EXPECT_EQ(list_->VirtualWidth(), 0);
    EXPECT_FALSE(list_->HorzBar()->Visible());

    // 30 rows of 16 in 133 pixels below the header: the outer bar scrolls the list.
    for (Integer i = 0; i < 30; ++i) list_->Items()->Add("row;" + IntToStr(i));
    Pump();
    EXPECT_TRUE(list_->VertBar()->Visible());
    EXPECT_FALSE(list_->ListBox()->VerticalScrollBar());
    Integer pos = 0;
    TZvScrollBar* bar = list_->VertBar();
    // One line and one page down from row 0 give a top row of 1 + PageRows().
    bar->OnScroll(bar, scLineDown, pos);
    bar->OnScroll(bar, scPageDown, pos);
    EXPECT_EQ(list_->TopIndex(), 1 + list_->ListBox()->PageRows());
    // The target is given through the bar's position rather than through pos. At Max the last page
    // shows, so the top row is 30 less the rows of a page.
    bar->SetPosition(bar->Max());
    bar->OnScroll(bar, scPosition, pos);
    EXPECT_EQ(list_->TopIndex(), 30 - list_->ListBox()->PageRows());
    // The list's own keys move the bar along.
    list_->SetFocus();
    // Starts from the last row, so that Home has to scroll the whole way and the bar must follow.
    list_->SetItemIndex(29);
    Key(VK_HOME);
    EXPECT_EQ(list_->TopIndex(), 0);
    EXPECT_EQ(bar->Position(), 0);
}

TEST_F(ListBoxExtTest, LinkInAColumnFoundThroughTheHotSection)
{
    NewList();
    // The second section now reaches from 40 to 190, so x = 75 falls into it and x = 20 into the
    // first.
    list_->HeaderSections()->Items(1)->SetWidth(150);
    list_->Items()->Add("x;go <a href=\"two\">link</a>");
    std::vector<WideString> links;
    list_->ListBox()->OnLinkClick =
        TZvHTMLLinkClickEvent::Bind([&](TObject*, const WideString& HRef) { links.push_back(HRef); });
    Pump();
    // The pointer has to move there before the click, since the move is what makes the section hot
    // and the link is looked up through it.
    MoveTo(list_->ListBox(), {75, 5});
    EXPECT_EQ(list_->Header()->HotSection(), 1);
    EXPECT_EQ(Headless().CursorShape(Headless().CurrentCursor()), crHandPoint);
    Click(list_->ListBox(), {75, 5});
    MoveTo(list_->ListBox(), {20, 5});
    EXPECT_EQ(Headless().CursorShape(Headless().CurrentCursor()), crArrow);
    Click(list_->ListBox(), {20, 5});
    EXPECT_EQ(links, std::vector<WideString>{u"two"});
}

TEST_F(ListBoxExtTest, WidthsReadAndWrittenThroughTheIniStore)
{
    NewList();
    list_->SetIniUse(ioUseLink);
    auto* dropped = new TZvIniCtrl(form_);
    list_->SetIniLink(dropped);
    // The list must clear its pointer when the store goes, or the later calls would use freed
    // memory.
    delete dropped;  // a freed store is let go
    EXPECT_EQ(list_->IniLink(), nullptr);
    auto* ini = new TZvIniCtrl(form_);
    ini->SetTarget(itMemIniFile);
    ini->WriteString("Grid", "Cols", "40,60,x,80");
    list_->SetIniLink(ini);
    list_->SetSection("Grid");
    list_->SetIniKey("Cols");
    // Cut down to a single section of another width, so that both widths, and the second section
    // itself, can only come from the store.
    list_->HeaderSections()->Clear();
    list_->HeaderSections()->Add()->SetWidth(10);
    Integer reads = 0;
    list_->OnIniReadData = TZvIniCtrlEvent::Bind([&](TObject*, TZvIniCtrl* Store, const AnsiString& Section) {
        EXPECT_EQ(Store, ini);
        EXPECT_EQ(Section, "Grid");
        ++reads;
    });
    // The x in the stored text ends the reading without an exception, unlike in ReadSectionWidths.
    // The widths before it stay, and the section that was lacking is added with a caption made
    // from its number.
    EXPECT_NO_THROW(list_->Loaded());
    EXPECT_EQ(reads, 1);
    ASSERT_EQ(list_->HeaderSections()->Count(), 2);
    EXPECT_EQ(list_->HeaderSections()->Items(0)->Width(), 40);
    EXPECT_EQ(list_->HeaderSections()->Items(1)->Width(), 60);
    EXPECT_EQ(list_->HeaderSections()->Items(1)->Text(), "S. 2");

    list_->HeaderSections()->Items(1)->SetWidth(70);
    // Destruction writes the widths. The store belongs to the form and outlives the list, so the
    // text can still be read from it.
    delete list_;
    EXPECT_EQ(ini->ReadString("Grid", "Cols", ""), "40,70");
}

TEST_F(ListBoxExtTest, AnIniControlAddedToTheFormBecomesTheLinkOfAListWithout)
{
    NewList();
    auto* ignored = new TZvIniCtrl(form_);  // added while the list uses no link
    EXPECT_EQ(list_->IniLink(), nullptr);
    list_->SetIniUse(ioUseLink);
    // Creating the store with the form as its owner is enough: SetIniLink is never called here.
    auto* first = new TZvIniCtrl(form_);
    new TZvIniCtrl(form_);  // a second one leaves the link as it is
    EXPECT_EQ(list_->IniLink(), first);
    EXPECT_NE(list_->IniLink(), ignored);
}

TEST_F(ListBoxExtTest, AFailingStoreOnDestructionGoesToTheApplication)
{
    NewList();
    std::vector<AnsiString> errors;
    // Put back right after the delete, because the handler bound below refers to the local errors.
    const TExceptionEvent saved = Application->OnException;
    Application->OnException = TExceptionEvent::Bind([&](TObject*, Exception* E) { errors.push_back(E->Message()); });
    list_->OnIniWriteData = TZvIniCtrlEvent::Bind([](TObject*, TZvIniCtrl*, const AnsiString&) {
        throw Exception("disk full");
    });
    // In C++ an exception that leaves a destructor ends the program, so the list has to catch the
    // handler's error and pass it on to the application.
    delete list_;
    Application->OnException = saved;
    EXPECT_EQ(errors, std::vector<AnsiString>{"disk full"});
}

TEST_F(ListBoxExtTest, PublishedMembersReachTheListAndTheHeader)
{
    NewList();
    // The values are set by name and as text, the way a form description does it, so the published
    // names are tested along with the forwarding.
    SetPropValue(list_, "BeveledFocus", "True");
    SetPropValue(list_, "BevelFocusShadowColor", "clRed");
    SetPropValue(list_, "BevelFocusLightColor", "clYellow");
    SetPropValue(list_, "DragMode", "dmAutomatic");
    SetPropValue(list_, "DragCursor", "crMultiDrag");
    SetPropValue(list_, "HeaderFlat", "True");
    SetPropValue(list_, "HeaderHotTrack", "True");
    EXPECT_EQ(list_->Header()->Style(), hsFlat);
    EXPECT_TRUE(list_->Header()->HotTrack());
    // The style is changed on the header itself, and the property follows it: HeaderFlat tells the
    // header's state, not a copy kept from the earlier set.
    list_->Header()->SetStyle(hsButtons);
    EXPECT_EQ(GetPropValue(list_, "HeaderFlat"), "False");
    EXPECT_TRUE(list_->ListBox()->BeveledFocus());
    EXPECT_EQ(list_->ListBox()->BevelFocusShadowColor(), clRed);
    EXPECT_EQ(list_->ListBox()->BevelFocusLightColor(), clYellow);
    EXPECT_EQ(list_->ListBox()->DragMode(), dmAutomatic);
    EXPECT_EQ(list_->ListBox()->DragCursor(), crMultiDrag);
    list_->OnDragOver = TDragOverEvent::Bind([](TObject*, TObject*, Integer, Integer, TDragState, bool&) {});
    // Run after the handler is assigned; the inner list box and the header are looked at only once
    // Loaded has been through.
    list_->Loaded();
    EXPECT_TRUE(list_->ListBox()->OnDragOver);  // the list's drags reach the control's events
    EXPECT_TRUE(list_->Header()->OnDragOver) << "and the header's";
    SetPropValue(list_, "Cursor", "crHandPoint");
    SetPropValue(list_, "ImeMode", "imDisable");
    SetPropValue(list_, "ImeName", "pinyin");
    SetPropValue(list_, "ParentShowHint", "False");
    SetPropValue(list_, "TabStop", "False");
    EXPECT_EQ(list_->ListBox()->Cursor(), crHandPoint);
    EXPECT_EQ(list_->ListBox()->ImeMode(), imDisable);
    EXPECT_EQ(list_->ListBox()->ImeName(), "pinyin");
    EXPECT_FALSE(list_->ListBox()->ParentShowHint());
    EXPECT_FALSE(list_->Header()->ParentShowHint());
    EXPECT_FALSE(list_->ListBox()->TabStop());
    EXPECT_EQ(GetPropValue(list_, "TabStop"), "False");
    const TLBFindDataEvent find = TLBFindDataEvent::Bind([](TWinControl*, const AnsiString&) { return Integer(0); });
    // Method properties are set as an untyped TMethod, so the handler is first bound to its exact
    // event type.
    SetMethodProp(list_, "OnDataFind", TMethod(find));
    EXPECT_TRUE(list_->ListBox()->OnDataFind);
    const TSectionNotifyEvent click = TSectionNotifyEvent::Bind([](THeaderControl*, THeaderSection*) {});
    SetMethodProp(list_, "OnHeaderSectionClick", TMethod(click));
    EXPECT_TRUE(list_->Header()->OnSectionClick);
    for (const char* name : {"OnHeaderDrawSection", "OnHeaderSectionTrack"}) EXPECT_NE(FindPropInfo(list_, name), nullptr);
}
