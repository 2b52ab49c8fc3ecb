/*
 * Checks an owner-drawn list box with in-place editing, hints for cut texts, a horizontal extent,
 * bevelled and flat frames and transparent drawing. The fixture fills a list, allows all three
 * edit options and gives it the focus, so that keys sent by a test arrive there. An edit control
 * beside it takes the focus when a test needs the list to lose it. Drawing is checked by reading
 * single pixels or searching small areas, and the item texts are compared as one joined string.
 */
#include "controls/edits/ZvCustomListBox.h"

#include "controls/foundation/ZvCaptions.h"
#include "controls/foundation/ZvEffectText.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/controls/framework/PictureHost.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class ZvCustomListBoxTest : public BasicControlsTest {
protected:
    // Each call makes a new form with its own list, so a test may call it in a loop, and form and
    // other then refer to the latest one. Focus is given only after the form is shown.
    TZvCustomListBox* NewList(std::initializer_list<const char*> Texts)
    {
        form = NewForm(200, 200);
        other = Child<TEdit>(form, 0, 150, 100, 21);
        auto* list = Child<TZvCustomListBox>(form, 0, 0, 150, 140);
        for (const char* text : Texts) list->Items()->Add(text);
        list->SetEditOptions(TZvListBoxEditOptions{lboAllowDelete, lboAllowEdit, lboAllowInsert});
        form->Show();
        list->SetFocus();
        Pump();
        return list;
    }
    // Joined with commas; an empty row shows as nothing between two of them, as in "b,d,f,,h".
    static std::string Texts(TZvCustomListBox* List)
    {
        std::string out;
        for (Integer i = 0; i < List->Count(); ++i) out += (i ? "," : "") + List->Items()->Strings(i);
        return out;
    }
    // Types into the open editor and presses Key there.
    void EditAndPress(TZvCustomListBox* List, const char* Text, Word Key)
    {
        // A fatal assertion leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(List->Editor());
        List->Editor()->SetText(Text);
        // The parameter hides the inherited method of the same name, hence the qualified call.
        BasicControlsTest::Key(Key);
    }

    bool HintShown(TZvCustomListBox* List)
    {
        // Pending mouse moves are handled first. The hint window may not exist yet, so the pointer
        // is tested before its visibility.
        Pump();
        return List->LongTextHint() && List->LongTextHint()->Visible();
    }
    // Not the exact middle: 5 pixels below the top is enough to be inside the row.
    Integer RowMiddle(TZvCustomListBox* List, Integer Index) { return List->ItemRect(Index).Top + 5; }

    TForm* form = nullptr;
    TEdit* other = nullptr;
};

}  // namespace

TEST_F(ZvCustomListBoxTest, DeleteSelected)
{
    struct Case {
        Integer Index;
        const char* Left;
        // The index stays where it was, so it now names the item that moved up, unless the last
        // row went: after deleting row 3 it drops to 2. With no current item nothing is deleted.
        Integer IndexAfter;
    } cases[] = {{0, "b,c,d", 0}, {2, "a,b,d", 2}, {3, "a,b,c", 2}, {-1, "a,b,c,d", -1}};
    for (const Case& c : cases) {
        TZvCustomListBox* list = NewList({"a", "b", "c", "d"});
        list->SetItemIndex(c.Index);
        Key(VK_DELETE);
        EXPECT_EQ(Texts(list), c.Left) << c.Index;
        EXPECT_EQ(list->ItemIndex(), c.IndexAfter) << c.Index;
    }
    TZvCustomListBox* list = NewList({"a", "b", "c", "d"});
    list->SetMultiSelect(true);
    // Two rows that are apart: once "a" is gone, "c" has moved from 2 to 1, so the deletion must
    // allow for the shift.
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    list->DeleteSelected();
    EXPECT_EQ(Texts(list), "b,d");
}

TEST_F(ZvCustomListBoxTest, InPlaceEditing)
{
    TZvCustomListBox* list = NewList({"b", "d", "f", "h"});
    list->SetItemIndex(2);
    Key(VK_INSERT, bmCtrl);  // one below the current item
    // The empty row is put into the list at once, before anything is typed, which is why the
    // joined text shows two commas in a row.
    EXPECT_EQ(list->EditIndex(), 3);
    EXPECT_EQ(Texts(list), "b,d,f,,h");
    EditAndPress(list, "x", VK_RETURN);
    EXPECT_EQ(Texts(list), "b,d,f,x,h");
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(list->Editor(), nullptr);

    // Without Ctrl the new row goes in at the current index instead of below it.
    Key(VK_INSERT);
    EditAndPress(list, "y", VK_ESCAPE);  // a new row goes again
    EXPECT_EQ(Texts(list), "b,d,f,x,h");
    list->SetItemIndex(1);
    Key(VK_F2);
    EditAndPress(list, "y", VK_ESCAPE);  // an existing one stays
    EXPECT_EQ(Texts(list), "b,d,f,x,h");
    list->SetItemIndex(-1);
    Key(VK_F2);
    EXPECT_EQ(list->Editor(), nullptr);

    // Leaving the editor ends editing without committing; a new row stays as it was made.
    list->SetItemIndex(0);
    Key(VK_F2);
    list->Editor()->SetText("typed");
    other->SetFocus();
    Pump();
    EXPECT_EQ(Texts(list), "b,d,f,x,h");
    EXPECT_EQ(list->Editor(), nullptr);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_TRUE(other->Focused());
    list->SetFocus();
    Key(VK_INSERT);
    list->Editor()->SetText("half");
    other->SetFocus();
    Pump();
    // The row made at index 0 stays, but empty: "half" was never committed.
    EXPECT_EQ(Texts(list), ",b,d,f,x,h");

    // A handler that sets Cancel keeps the editor from opening at all.
    list->OnEditShow = TZvListBoxEditShowEvent::Bind([](TObject*, Integer, bool& Cancel) { Cancel = true; });
    list->SetFocus();
    Key(VK_F2);
    EXPECT_EQ(list->Editor(), nullptr);
}

TEST_F(ZvCustomListBoxTest, SortedCommitMovesTheItem)
{
    TZvCustomListBox* list = NewList({});
    list->SetSorted(true);
    for (const char* text : {"a", "c", "e"}) list->Items()->Add(text);
    list->SetItemIndex(0);
    Key(VK_F2);
    EditAndPress(list, "z", VK_RETURN);
    // The changed text is sorted in again, from row 0 to row 2, and the current index goes along
    // with it.
    EXPECT_EQ(Texts(list), "c,e,z");
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(ZvCustomListBoxTest, SelectionColoursAndGridLine)
{
    TZvCustomListBox* list = NewList({"a", "b"});
    list->SetSelectedColor(clRed);
    list->SetHorzGridLine(true);
    list->SetHorzGridColor(clLime);
    list->SetItemIndex(1);
    const TRect first = list->ItemRect(0);
    const TRect second = list->ItemRect(1);
    // The columns 40 to 60 lie to the right of the one-letter texts, so only the fill is searched.
    // The grid line takes the last pixel row of an item, which is therefore left out when the
    // first row is checked for red.
    EXPECT_TRUE(Holds(list, TRect{40, second.Top + 2, 60, second.Bottom - 2}, clRed));
    EXPECT_FALSE(Holds(list, TRect{40, first.Top, 60, first.Bottom - 1}, clRed));
    EXPECT_TRUE(Holds(list, TRect{40, first.Bottom - 1, 60, first.Bottom}, clLime));
}

TEST_F(ZvCustomListBoxTest, LongTextHintForCutItemsThatAreNotCurrent)
{
    TZvCustomListBox* list = NewList({"a text far too long for this list", "short", "another text too long for it"});
    list->SetLargeTextOptions(lbltShowHint);
    list->SetItemIndex(0);
    MoveTo(list, {20, RowMiddle(list, 0)});  // the current item, cut as well
    EXPECT_FALSE(HintShown(list));
    MoveTo(list, {20, RowMiddle(list, 2)});
    ASSERT_TRUE(HintShown(list));
    EXPECT_EQ(list->LongTextHint()->Caption(), "another text too long for it");
    // The hint lies over the item, its top left corner on that of the row in screen coordinates.
    EXPECT_EQ(list->LongTextHint()->BoundsRect().TopLeft(), list->ClientToScreen(list->ItemRect(2).TopLeft()));
    MoveTo(list, {20, RowMiddle(list, 1)});  // fits
    EXPECT_FALSE(HintShown(list));
    MoveTo(list, {20, RowMiddle(list, 2)});
    Key(VK_DOWN);  // keys close it
    EXPECT_FALSE(HintShown(list));
    // The key closed the hint while the pointer was on row 2, so the pointer goes to another row
    // and back before the list is disabled.
    MoveTo(list, {20, RowMiddle(list, 1) + 1});
    MoveTo(list, {20, RowMiddle(list, 2)});
    list->SetEnabled(false);
    EXPECT_FALSE(HintShown(list));
}

TEST_F(ZvCustomListBoxTest, HorizontalExtentFollowsTheWidestText)
{
    TZvCustomListBox* list = NewList({"ab", "abcdefghijklmnopqrstuvwxyz", "abc"});
    EXPECT_EQ(list->WidestText(), 0);  // kept only for the horizontal scroll bar
    list->SetLargeTextOptions(lbltHorzScrollBar);
    // Each character is 8 pixels wide here, so "abc" is 8 wider than "ab", and the ten added
    // digits make 10 * 8.
    EXPECT_EQ(list->ItemTextWidth(2), list->ItemTextWidth(0) + 8);
    const Integer widest = list->ItemTextWidth(1);
    EXPECT_EQ(list->WidestText(), widest);
    EXPECT_EQ(list->ScrollWidth(), widest);
    list->Items()->Add("abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(list->WidestText(), widest + 10 * 8);
    // Removing the digits' row leaves the alphabet as the widest. Removing that too leaves "ab"
    // and "abc", so index 1 is now "abc".
    list->Items()->Delete(3);
    list->Items()->Delete(1);  // the widest goes: all measured again
    EXPECT_EQ(list->WidestText(), list->ItemTextWidth(1));
    EXPECT_EQ(list->ScrollWidth(), list->ItemTextWidth(1));
    const Integer plain = list->WidestText();
    list->Font3D()->SetStyle(tdRaisedShadow);  // the effect's depth counts
    EXPECT_EQ(list->WidestText(), plain + CalcEffectDepth(list->Font3D()));
    list->Items()->Clear();
    EXPECT_EQ(list->WidestText(), 0);
    list->Items()->Add("abcdefghijklmnopqrstuvwxyz");
    // Word wrap also resets the large text option, so the long item just added no longer counts
    // for the extent.
    list->SetMultiLine(true);  // word wrap: no extent
    EXPECT_EQ(list->LargeTextOptions(), lbltNone);
    EXPECT_EQ(list->WidestText(), 0);
    EXPECT_EQ(list->ScrollWidth(), 0);
}

TEST_F(ZvCustomListBoxTest, BeveledFocusAndFlatBorder)
{
    TZvCustomListBox* list = NewList({"a", "b"});
    list->SetBeveledFocus(true);
    list->SetBevelFocusShadowColor(clRed);
    list->SetBevelFocusLightColor(clLime);
    list->SetItemIndex(1);
    const TRect r = list->ItemRect(1);
    struct Probe {
        TPoint At;
        TColor Color;
    } bevel[] = {{{r.Left + 20, r.Top}, clRed},
                 {{r.Left, r.Top + 5}, clRed},
                 {{r.Right - 1, r.Top + 5}, clLime},
                 {{r.Left + 20, r.Bottom - 1}, clLime}};
    for (const Probe& p : bevel) EXPECT_EQ(Pixel(list, p.At), Rgb(p.Color)) << p.At.X << "," << p.At.Y;
    list->SetHideFocus(true);
    // With the focus hidden, the same four points show the plain selection colour.
    for (const Probe& p : bevel) EXPECT_EQ(Pixel(list, p.At), Rgb(clHighlight)) << p.At.X << "," << p.At.Y;

    list->SetColor(clYellow);
    list->SetDisabledColor(clAqua);
    // Client coordinates, so x = -2 is in the frame, left of the client area.
    const TPoint frame{-2, 20};
    EXPECT_EQ(Pixel(list, frame), Rgb(clBtnShadow));  // the sunken edge
    list->SetFlat(true);
    EXPECT_EQ(Pixel(list, frame), Rgb(clBtnShadow));  // focused
    // A flat frame takes the list's own colour while the list has neither the focus nor the mouse,
    // and the disabled colour once it is disabled.
    other->SetFocus();
    EXPECT_EQ(Pixel(list, frame), Rgb(clYellow));
    MoveTo(list, {20, 20});  // under the mouse
    EXPECT_EQ(Pixel(list, frame), Rgb(clBtnShadow));
    MoveTo(form, {190, 190});
    EXPECT_EQ(Pixel(list, frame), Rgb(clYellow));
    list->SetEnabled(false);
    EXPECT_EQ(Pixel(list, frame), Rgb(clAqua));
}

TEST_F(ZvCustomListBoxTest, TransparentRowsAndFrameShowTheParentsPicture)
{
    form = NewForm(250, 250);
    auto* host = Child<TPictureHost>(form, 0, 0, 200, 200);
    // The colour of each pixel tells its place in the host, so a probe shows not only that the
    // picture comes through but also that it is not shifted.
    host->Fill(200, 200, [](Integer X, Integer Y) { return TColor(RGB(X, Y, 100)); });  // red with x, green with y
    auto* list = Child<TZvCustomListBox>(host, 10, 10, 100, 80);
    list->Items()->Add("a");
    list->Items()->Add("b");
    list->SetSelectedColor(clRed);
    list->SetTransparent(true);
    list->SetFlat(true);
    list->SetItemIndex(1);
    auto* edit = Child<TEdit>(form, 0, 210, 50, 21);
    form->Show();
    edit->SetFocus();  // a focused flat frame is sunken
    Pump();
    // The client starts 2 pixels inside the list box at (10, 10).
    EXPECT_EQ(Pixel(list, {60, 3}), RGB(72, 15, 100));         // an unselected row
    EXPECT_EQ(Pixel(list, {60, 60}), RGB(72, 72, 100));        // below the last row
    EXPECT_EQ(Pixel(list, {-1, 30}), RGB(11, 42, 100));        // the flat frame
    EXPECT_EQ(Pixel(list, {60, RowMiddle(list, 1)}), Rgb(clRed));  // the selected row
}

TEST_F(ZvCustomListBoxTest, ItemStylesSelectNoticeAndStoredValues)
{
    TZvCustomListBox* list = NewList({"a", "b", "c"});
    Integer selects = 0;
    list->OnSelect = TNotifyEvent::Bind([&selects](TObject*) { ++selects; });
    Click(list, {20, RowMiddle(list, 2)});
    EXPECT_EQ(selects, 1);
    list->SetItemIndex(0);  // from code: no notice
    EXPECT_EQ(selects, 1);

    // Automatic height or a measure event each call for the variable style, and virtual mode goes
    // before both.
    struct Case {
        bool Virtual, AutoHeight, MeasureEvent;
        TListBoxStyle Style;
    } cases[] = {{false, false, false, lbOwnerDrawFixed},
                 {false, true, false, lbOwnerDrawVariable},
                 {false, false, true, lbOwnerDrawVariable},
                 {true, true, true, lbVirtualOwnerDraw}};
    for (const Case& c : cases) {
        list->SetVirtualMode(c.Virtual);
        list->SetItemAutoHeight(c.AutoHeight);
        list->SetMeasureItemEvent(c.MeasureEvent);
        EXPECT_EQ(list->Style(), c.Style) << c.Virtual << c.AutoHeight << c.MeasureEvent;
    }
    // Relies on the last case above having left virtual mode on.
    Key(VK_F2);  // virtual items are not edited
    EXPECT_EQ(list->Editor(), nullptr);

    auto* label = Child<TLabel>(form, 0, 160, 40, 13);
    list->SetLabel(label);
    // "TPF0", TLabel "Label1", Caption = 'Items', no children.
    const AnsiString stream = "5450463006544C6162656C064C6162656C310743617074696F6E06054974656D730000";
    // The label is linked before the description is read, and the nested stream sets the caption
    // of that same label. CtlXP set to False arrives as the theme mode ttmNone.
    ReadFormDescription(list, "object List: TZvCustomListBox\n  CtlXP = False\n  SubLabel = {" + stream + "}\nend\n",
                        "t");
    EXPECT_EQ(list->ThemeMode(), ttmNone);
    EXPECT_EQ(label->Caption(), "Items");
    EXPECT_EQ(label->Top(), list->Top() - label->Height() - 3);  // placed above at the spacing
}

TEST_F(ZvCustomListBoxTest, WrappedRowsAreMeasuredAgainOnResize)
{
    TZvCustomListBox* list = NewList({"one two three four five six seven", "x"});
    list->SetItemAutoHeight(true);
    list->SetMultiLine(true);
    // At 8 pixels a character the first text needs 33 * 8 = 264 pixels, so it wraps at a width of
    // 150 and takes still more lines at 70. At 300 it fits on one line and is as high as the row
    // with "x".
    const Integer wide = list->ItemRect(0).Height();
    list->SetWidth(70);
    Pump();
    EXPECT_GT(list->ItemRect(0).Height(), wide);
    list->SetWidth(300);
    Pump();
    EXPECT_EQ(list->ItemRect(0).Height(), list->ItemRect(1).Height());
}
