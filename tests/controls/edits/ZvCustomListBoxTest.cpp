#include "controls/edits/ZvCustomListBox.h"

#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Edit.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class ZvCustomListBoxTest : public BasicControlsTest {
protected:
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
    static std::string Texts(TZvCustomListBox* List)
    {
        std::string out;
        for (Integer i = 0; i < List->Count(); ++i) out += (i ? "," : "") + List->Items()->Strings(i);
        return out;
    }
    // Types into the open editor and presses Key there.
    void EditAndPress(TZvCustomListBox* List, const char* Text, Word Key)
    {
        ASSERT_TRUE(List->Editor());
        List->Editor()->SetText(Text);
        BasicControlsTest::Key(Key);
    }

    TForm* form = nullptr;
    TEdit* other = nullptr;
};

}  // namespace

TEST_F(ZvCustomListBoxTest, DeleteSelected)
{
    struct Case {
        Integer Index;
        const char* Left;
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
    EXPECT_EQ(list->EditIndex(), 3);
    EXPECT_EQ(Texts(list), "b,d,f,,h");
    EditAndPress(list, "x", VK_RETURN);
    EXPECT_EQ(Texts(list), "b,d,f,x,h");
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_EQ(list->Editor(), nullptr);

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

    list->SetItemIndex(0);
    Key(VK_F2);
    list->Editor()->SetText("typed");
    other->SetFocus();  // leaving keeps the text
    Pump();
    EXPECT_EQ(Texts(list), "typed,d,f,x,h");
    EXPECT_EQ(list->Editor(), nullptr);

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
    EXPECT_TRUE(Holds(list, TRect{40, second.Top + 2, 60, second.Bottom - 2}, clRed));
    EXPECT_FALSE(Holds(list, TRect{40, first.Top, 60, first.Bottom - 1}, clRed));
    EXPECT_TRUE(Holds(list, TRect{40, first.Bottom - 1, 60, first.Bottom}, clLime));
}
