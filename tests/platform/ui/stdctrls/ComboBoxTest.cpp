#include "platform/ui/stdctrls/ComboBox.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"

#include <string>
#include <vector>

namespace {

class ComboBoxTest : public UiTest {
protected:
    ComboBoxTest() { UseBuiltinFontOnly(true); }
    ~ComboBoxTest() override { UseBuiltinFontOnly(false); }

    TComboBox* NewCombo(TComboBoxStyle Style)
    {
        form = NewForm(300, 200);
        auto* combo = Child<TComboBox>(form, 10, 10, 150, 24);
        combo->SetStyle(Style);
        for (const char* item : {"COM1", "COM3", "ttyACM0", "ttyUSB0"}) combo->Items()->Add(item);
        combo->OnChange = TNotifyEvent(this, &ComboBoxTest::Changed);
        combo->OnSelect = TNotifyEvent(this, &ComboBoxTest::Selected);
        combo->OnDropDown = TNotifyEvent(this, &ComboBoxTest::Dropped);
        combo->OnCloseUp = TNotifyEvent(this, &ComboBoxTest::Closed);
        form->Show();
        combo->SetFocus();
        Pump();
        return combo;
    }

public:
    void Changed(TObject*) { events.push_back("change"); }
    void Selected(TObject*) { events.push_back("select"); }
    void Dropped(TObject*) { events.push_back("dropdown"); }
    void Closed(TObject*) { events.push_back("closeup"); }

    TForm* form = nullptr;
    std::vector<std::string> events;
};

TEST_F(ComboBoxTest, DropDownListSelectsByKeysAndShowsTheItem)
{
    TComboBox* combo = NewCombo(csDropDownList);
    EXPECT_EQ(combo->Text(), "");
    Key(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    Key(VK_END);
    EXPECT_EQ(combo->Text(), "ttyUSB0");
    Headless().InjectText("C");  // incremental search
    Pump();
    EXPECT_EQ(combo->Text(), "COM1");
    EXPECT_EQ(events, (std::vector<std::string>{"select", "select", "select"}));
    combo->SetText("nothing");  // a list style takes only an item's text
    EXPECT_EQ(combo->Text(), "COM1");
    combo->SetItemIndex(1);  // from code: no event
    EXPECT_EQ(combo->Text(), "COM3");
    EXPECT_EQ(events.size(), 3u);
    // The focused list style shows its item selected.
    EXPECT_EQ(Pixel(combo, {combo->ClientWidth() - 30, combo->ClientHeight() / 2}), ColorToRGB(clHighlight));
}

TEST_F(ComboBoxTest, DropDownKeepsItsOwnTextAndMatchesItems)
{
    TComboBox* combo = NewCombo(csDropDown);
    Headless().InjectText("com3");
    Pump();
    EXPECT_EQ(combo->Text(), "com3");
    EXPECT_EQ(combo->ItemIndex(), 1);  // items match without case
    Headless().InjectText("x");
    Pump();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(events.size(), 5u);  // a change per character
    Key(VK_DOWN);
    EXPECT_EQ(combo->Text(), "COM1");
    EXPECT_EQ(combo->SelLength(), 4);
    EXPECT_EQ(events.back(), "select");
}

TEST_F(ComboBoxTest, DroppedListIsAPopupThatLeavesTheFocusHere)
{
    TComboBox* combo = NewCombo(csDropDownList);
    Click(combo, {20, 5});
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(Screen->ActiveForm(), form);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    Key(VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "select", "select", "closeup"}));

    Key(VK_DOWN, bmAlt);
    ASSERT_TRUE(combo->DroppedDown());
    auto* popup = static_cast<TControl*>(combo->Components(0));
    EXPECT_EQ(popup->Height(), 4 * combo->ItemHeight() + 2);
    EXPECT_EQ(Pixel(popup, {20, combo->ItemHeight() + 3}), ColorToRGB(clHighlight));  // the item index lit
    Click(popup, {20, 3 * combo->ItemHeight() + 3});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "ttyUSB0");
    EXPECT_TRUE(combo->Focused());
}

TEST_F(ComboBoxTest, SimpleStyleShowsTheListBelow)
{
    TComboBox* combo = NewCombo(csSimple);
    combo->SetHeight(100);
    const Integer row = combo->ItemHeight();
    Click(combo, {10, row + 2 + 2 * row + 3});
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "ttyACM0");
    combo->SetDroppedDown(true);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(Pixel(combo, {combo->ClientWidth() - 10, row + 2 + 2 * row + 3}), ColorToRGB(clHighlight));
}

}  // namespace
