/*
 * Checks the extended combo box and its popup list, mostly by driving a live control in a headless
 * window. The fixture builds a focused combo with three rows of two columns separated by ';', and
 * the tests then send it wheel, mouse and key input. The popup keeps a selection of its own, which
 * reaches the combo only when it is accepted. The remaining tests cover the popup size, the text
 * rectangle and loading from a form description.
 */
#include "controls/edits/ZvComboBoxExt.h"
#include "controls/foundation/ZvApplication.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/framework/FrameworkTest.h"

TEST(ComboBoxExtRules, PopupHeight)
{
    struct Case {
        Integer Items, DropDownCount, ItemHeight, Header, Bevel, Height;
    };
    // The popup shows one row more than there are items, up to DropDownCount: 3 items give 4 rows,
    // 8 and 20 give 8. The bevel counts at top and bottom, so the last case is 128 + 17 + 4 = 149.
    for (const Case& c : {Case{3, 8, 16, 0, 1, 4 * 16 + 2}, Case{0, 8, 16, 0, 1, 16 + 2},
                          Case{8, 8, 16, 0, 1, 8 * 16 + 2}, Case{20, 8, 16, 17, 2, 8 * 16 + 17 + 4}})
        EXPECT_EQ(ComboBoxExtPopupHeight(c.Items, c.DropDownCount, c.ItemHeight, c.Header, c.Bevel), c.Height)
            << c.Items;
}

namespace {

// Makes TextRect callable from the tests.
class TOpenComboBoxExt : public TZvComboBoxExt {
public:
    using TZvComboBoxExt::TextRect;
    using TZvComboBoxExt::TZvComboBoxExt;
};

class ComboBoxExtTest : public FrameworkTest {
protected:
    // The key state is held by the application object and not by the combo, so it is set afresh
    // for each test.
    ComboBoxExtTest() { ZvApplication()->SetKeyState(ZvKeyInsert); }

    // Must come first in a test, since it sets the two pointers that the other helpers and the
    // tests use. The form is shown before the combo takes the focus, which the key input relies
    // on, and Pump handles the messages this causes.
    TOpenComboBoxExt* NewCombo()
    {
        form_ = NewForm(300, 100);
        combo_ = Child<TOpenComboBoxExt>(form_, 10, 10, 150, 21);
        for (const char* item : {"a;first", "b;second", "c;third"}) combo_->Items()->Add(item);
        form_->Show();
        combo_->SetFocus();
        Pump();
        return combo_;
    }
    TZvListBoxExtHack* Popup() { return combo_->PopupList(); }
    // ItemRect answers in the coordinates of the inner list box, while the mouse helpers get a
    // point relative to the popup; adding the list box position converts between them.
    TPoint RowCentre(Integer Index)
    {
        const TRect row = Popup()->ListBox()->ItemRect(Index);
        const TPoint inList{row.Left + 20, (row.Top + row.Bottom) / 2};
        return TPoint{inList.X + Popup()->ListBox()->Left(), inList.Y + Popup()->ListBox()->Top()};
    }
    // Both stay null until NewCombo runs.
    TForm* form_ = nullptr;
    TOpenComboBoxExt* combo_ = nullptr;
};

}  // namespace

TEST_F(ComboBoxExtTest, ItemIndexAndDisplayColumn)
{
    NewCombo();
    combo_->SetItemIndex(1);
    EXPECT_EQ(combo_->WideText(), u"b;second");
    combo_->SetDisplayColumn(1);
    EXPECT_EQ(combo_->WideText(), u"second");
    // Valid indexes run from -1 to 2; the values just outside leave index and text as they were,
    // unlike -1, which clears both.
    for (const Integer ignored : {-2, 3}) {
        combo_->SetItemIndex(ignored);
        EXPECT_EQ(combo_->ItemIndex(), 1);
        EXPECT_EQ(combo_->WideText(), u"second");
    }
    combo_->SetItemIndex(-1);
    EXPECT_EQ(combo_->WideText(), u"");
}

TEST_F(ComboBoxExtTest, WheelAndArrowsOnAClosedCombo)
{
    NewCombo();
    combo_->SetItemIndex(0);
    const TPoint at = InWindow(combo_, TPoint{5, 5});
    // A negative delta turns the wheel towards the user and selects the next item, without opening
    // the popup.
    Headless().InjectWheel(Window(combo_), -WHEEL_DELTA, at.X, at.Y);
    Pump();
    EXPECT_FALSE(combo_->DroppedDown());
    EXPECT_EQ(combo_->ItemIndex(), 1);
    EXPECT_EQ(combo_->WideText(), u"b;second");
    Headless().InjectWheel(Window(combo_), WHEEL_DELTA, at.X, at.Y);
    // Injected input is only queued, so it has no effect until the messages are pumped.
    Pump();
    EXPECT_EQ(combo_->ItemIndex(), 0);
    Key(VK_UP);  // at the first item: stays
    EXPECT_EQ(combo_->ItemIndex(), 0);
}

TEST_F(ComboBoxExtTest, PopupFollowsTheMouseAClickAcceptsEscapeRestores)
{
    NewCombo();
    combo_->SetDisplayColumn(1);
    combo_->DropDown();
    ASSERT_TRUE(combo_->DroppedDown());
    // 3 items at DropDownCount 8: 4 rows, no header, in the host's border.
    EXPECT_EQ(Popup()->Parent()->Height(), 4 * Popup()->ItemHeight() + 2 * Popup()->GetFaceBevel()->Extent() + 2);
    // Nothing is selected in the popup until the mouse or a key picks a row.
    EXPECT_EQ(Popup()->ItemIndex(), -1);

    MoveTo(Popup(), RowCentre(2));
    EXPECT_EQ(Popup()->ItemIndex(), 2);
    // Moving back up shows that the selection follows the pointer both ways.
    MoveTo(Popup(), RowCentre(1));
    EXPECT_EQ(Popup()->ItemIndex(), 1);
    // The click closes the popup, takes over row 1 and marks the combo as modified.
    Click(Popup(), RowCentre(1));
    EXPECT_FALSE(combo_->DroppedDown());
    EXPECT_EQ(combo_->ItemIndex(), 1);
    EXPECT_EQ(combo_->WideText(), u"second");
    EXPECT_TRUE(combo_->Modified());

    combo_->DropDown();
    EXPECT_EQ(Popup()->ItemIndex(), -1);  // the shown column is no item
    // From no selection, Down goes to the first row.
    Key(VK_DOWN);
    EXPECT_EQ(Popup()->ItemIndex(), 0);
    EXPECT_EQ(combo_->WideText(), u"second");  // nothing taken while open
    Key(VK_ESCAPE);
    EXPECT_FALSE(combo_->DroppedDown());
    EXPECT_EQ(combo_->WideText(), u"second");
    // Escape drops the popup's row 0, so the combo keeps the item accepted earlier.
    EXPECT_EQ(combo_->ItemIndex(), 1);

    combo_->DeleteAll();
    EXPECT_EQ(combo_->Items()->Count(), 0);
    EXPECT_EQ(combo_->ItemIndex(), -1);
}

TEST_F(ComboBoxExtTest, PopupWidthIsDropDownWidthOnlyWithItems)
{
    NewCombo();
    struct Case {
        Integer DropDownWidth;
        bool Items;
        Integer Width;
    };
    // A width of 0 means the combo's own 150 pixels, and so does an empty list. The case without
    // items has to stay last, because the loop deletes them and does not add them again.
    for (const Case c : {Case{0, true, 150}, Case{220, true, 220}, Case{220, false, 150}}) {
        SCOPED_TRACE(c.DropDownWidth);
        if (!c.Items) combo_->DeleteAll();
        combo_->SetDropDownWidth(c.DropDownWidth);
        combo_->DropDown();
        EXPECT_EQ(Popup()->Parent()->Width(), c.Width);
        // Closes the popup so that the next round opens it with the new width.
        Key(VK_ESCAPE);
    }
}

TEST_F(ComboBoxExtTest, DropDownListKeepsOneMorePixelAroundTheText)
{
    NewCombo();
    const TRect editable = combo_->TextRect();
    combo_->SetStyle(csDropDownList);
    const TRect list = combo_->TextRect();
    EXPECT_EQ(list.Left, editable.Left + 1);
    EXPECT_EQ(list.Top, editable.Top + 1);
    EXPECT_EQ(list.Bottom, editable.Bottom - 1);
    combo_->SetStyle(csDropDown);
    // Switching back must undo the inset, so it cannot be added to a stored rectangle on each
    // change.
    EXPECT_EQ(combo_->TextRect().Top, editable.Top);
}

TEST_F(ComboBoxExtTest, BothLoadFromADescription)
{
    TForm* form = NewForm();
    // Combo1 names ItemIndex and DisplayColumn before its strings, so the index is read while the
    // list is still empty and must hold until the items arrive. List1 separates its columns by '|'
    // instead of ';'.
    ReadFormDescription(form, R"(object Form1: TForm
  object List1: TZvListBoxExt
    Width = 200
    Delimiter = '|'
    GridLines = glVertical
    HeaderSections = <
      item
        Text = 'One'
        Width = 30
      end
      item
        Text = 'Two'
        Width = 70
      end>
    Items.Strings = (
      'a|b')
  end
  object Combo1: TZvComboBoxExt
    ItemIndex = 1
    DisplayColumn = 1
    Items.Strings = (
      'a;first'
      'b;second')
  end
end
)", "test");
    // The casts give null when the component is absent or of another type, so both are asserted
    // before use.
    auto* list = dynamic_cast<TZvListBoxExt*>(form->FindComponent("List1"));
    auto* combo = dynamic_cast<TZvComboBoxExt*>(form->FindComponent("Combo1"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(list->HeaderSections()->Count(), 2);  // the default section is replaced
    EXPECT_EQ(list->HeaderSections()->Items(1)->Width(), 70);
    EXPECT_EQ(list->GridLines(), glVertical);
    AnsiString text;
    // Row 0, column 1 of 'a|b' is "b", which shows that the loaded delimiter is applied.
    EXPECT_TRUE(list->GetColumnText(0, 1, text));
    EXPECT_EQ(text, "b");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->WideText(), u"second");
}
