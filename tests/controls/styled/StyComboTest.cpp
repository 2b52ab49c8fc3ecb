#include "controls/styled/StyCombo.h"
#include "tests/controls/styled/StyledTest.h"

namespace {

class StyComboTest : public StyledTest {
protected:
    TStyComboBox* NewCombo()
    {
        form = NewForm(300, 200);
        form->SetColor(clBtnFace);
        combo = Child<TStyComboBox>(form, 60, 60, 150, 24);
        combo->SetStyle(csDropDownList);
        for (const char* item : {"Middle", "Inside", "Outside"}) combo->Items()->Add(item);
        form->Show();
        Pump();
        return combo;
    }
    TForm* form = nullptr;
    TStyComboBox* combo = nullptr;
};

TEST_F(StyComboTest, ButtonWidthStartsAt19AndStaysWithin14To32)
{
    NewCombo();
    EXPECT_EQ(combo->ButtonWidth(), 19);
    EXPECT_EQ(GetPropInfo(combo, "ButtonWidth")->Default, 19) << "the start value is the unstored default";
    for (const auto& [value, expected] : {std::pair{13, 19}, {33, 19}, {14, 14}, {32, 32}, {22, 22}}) {
        combo->SetButtonWidth(value);
        EXPECT_EQ(combo->ButtonWidth(), expected) << value;
    }
    combo->SetVersion("0.0.0.0");
    EXPECT_EQ(combo->Version(), "1.2.4.1");
}

TEST_F(StyComboTest, LabelIsMadeOnlyByItsCaption)
{
    NewCombo();
    EXPECT_EQ(combo->LabelCaption(), "");
    EXPECT_EQ(combo->ComboLabel(), nullptr);
    combo->SetLabelPosition(StyCombo::lpTopLeft);
    combo->SetLabelCaption("Tool Position");
    TLabel* label = combo->ComboLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Left(), 60);
    EXPECT_EQ(label->Top(), 60 - label->Height() - 4);
    combo->SetLabelPosition(StyCombo::lpLeftCenter);
    EXPECT_EQ(label->Left(), 60 - label->Width() - 4);
    EXPECT_EQ(label->Top(), 60 + (24 - label->Height()) / 2);
    combo->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    combo->SetLabelAlwaysEnabled(true);
    EXPECT_TRUE(label->Enabled());
}

TEST_F(StyComboTest, ButtonHotZoneAndDropUp)
{
    NewCombo();
    const Integer edge = combo->Width() - combo->ButtonWidth();
    MoveTo(combo, {edge, 5});
    EXPECT_FALSE(combo->ButtonHot());
    MoveTo(combo, {edge + 1, 5});
    EXPECT_TRUE(combo->ButtonHot());

    Integer dropUps = 0;
    combo->OnDropUp = TNotifyEvent::Bind([&](TObject*) { ++dropUps; });
    combo->SetDroppedDown(true);
    EXPECT_EQ(dropUps, 0);
    combo->SetDroppedDown(false);
    EXPECT_EQ(dropUps, 1);
}

TEST_F(StyComboTest, FlatComboDrawsItsOwnBorderAndLine)
{
    NewCombo();
    combo->SetFlat(true);
    Pump();
    EXPECT_FALSE(combo->Ctl3D());
    EXPECT_EQ(combo->Color(), clBtnFace) << "takes the parent's colour";
    const TRect window = combo->WindowRectInTopLevel();
    auto pixel = [&](Integer x, Integer y) {
        Pump();
        return ColorToRGB(Headless().Pixel(Window(combo), window.Left + x, window.Top + y));
    };
    EXPECT_EQ(pixel(10, 0), ColorToRGB(clBtnFace)) << "no sunken edge";
    EXPECT_EQ(pixel(10, combo->Height() - 1), ColorToRGB(clBlack)) << "flat line";
    EXPECT_EQ(pixel(combo->Width() - 10, combo->Height() - 1), ColorToRGB(clBtnFace)) << "line stops at the button";
}

}  // namespace
