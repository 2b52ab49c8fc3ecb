/*
 * Builds forms from textual descriptions and checks what the styled controls hold once reading is
 * over. The first test covers numbers, colours, flags and references between components; the
 * second covers which font a control's label wears, both after loading and after later font
 * changes. The base fixture installs a decimal comma before each test body runs, so displayed
 * numbers are expected with a comma although the descriptions are written with a point. Controls
 * are looked up by name on the form, which each test frees itself at the end.
 */
#include "controls/styled/StyCombo.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyMenus.h"
#include "controls/styled/StyPageControl.h"
#include "controls/styled/StySpin.h"
#include "platform/classes/FormReader.h"
#include "tests/controls/styled/StyledTest.h"

namespace {

// Two references point forward: Menu names StyMainMenu1 and ActivePage names TabMonitor before
// those objects appear. The tests look components up by the names given here, so renaming one
// means changing its lookup too.
const char description[] = R"(object Form1: TForm
  ClientHeight = 300
  ClientWidth = 400
  Menu = StyMainMenu1
  object PageControl1: TStyPageControl
    Left = 8
    Top = 8
    Width = 380
    Height = 120
    ActivePage = TabMonitor
    RaggedRight = True
    ScrollOpposite = True
    TabBackGroundColor = $0095CDC2
    object TabMonitor: TStyTabSheet
      Caption = '  Monitor  '
      TabColor = clSilver
      Highlighted = True
    end
    object TabVideo: TStyTabSheet
      Caption = '  Video  '
      TabEnable = False
    end
  end
  object ProbeEdit: TStyEdit
    Left = 80
    Top = 140
    Width = 80
    Height = 21
    EditType = etFloat
    Precision = 3
    Text = '3.175'
    LabelCaption = 'Probe'
    LabelPosition = lpLeftCenterLeft
    LabelMargin = 55
    Lookup.Separator = ';'
  end
  object JogSpin: TStySpinEdit
    Left = 80
    Top = 170
    Width = 80
    Height = 21
    SpinType = sptFloat
    Precision = 2
    FloatValue = 2.5
    IncrementFloat = 0.1
    SpinFlat = True
    LabelCaption = 'Jog'
    LabelPosition = lpLeftCenterLeft
  end
  object JobCombo: TStyComboBox
    Left = 80
    Top = 220
    Width = 120
    Height = 24
    Style = csDropDownList
    ButtonWidth = 22
    Etched = True
    LabelCaption = 'Select Job'
    LabelPosition = lpTopLeft
    LabelAlwaysEnabled = True
  end
  object StyMenuStyler1: TStyMenuStyler
    Separator.GradientType = gtBoth
    SideBar.SplitterColorTo = clBlack
    SideBar.Caption = 'Zentavor'
    SideBar.SplitterGradientWidth = 4
    Background.Position = bpCenter
    Background.OffsetX = 2
    RootItem.SelectedGradientDirection = gdHorizontal
  end
  object StyMainMenu1: TStyMainMenu
    MenuStyler = StyMenuStyler1
  end
end
)";

using StyledDescriptionTest = StyledTest;

TEST_F(StyledDescriptionTest, WindowsReadTheirStyledControlsUnderADecimalComma)
{
    auto* form = new TForm(Application);
    // Everything below reads state that exists only after this call, including the active page and
    // the menu's styler.
    ReadFormDescription(form, description, "Form1.dfm");
    auto* pages = static_cast<TStyPageControl*>(form->FindComponent("PageControl1"));
    auto* edit = static_cast<TStyEdit*>(form->FindComponent("ProbeEdit"));
    auto* spin = static_cast<TStySpinEdit*>(form->FindComponent("JogSpin"));
    auto* combo = static_cast<TStyComboBox*>(form->FindComponent("JobCombo"));
    auto* menu = static_cast<TStyMainMenu*>(form->FindComponent("StyMainMenu1"));
    // The casts above do not check the class, so this catches only a missing name; it must come
    // before the first dereference.
    ASSERT_TRUE(pages && edit && spin && combo && menu);

    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage()->Name(), "TabMonitor");
    EXPECT_FALSE(pages->Pages(1)->TabEnable());
    EXPECT_TRUE(pages->RaggedRight());
    EXPECT_TRUE(pages->ScrollOpposite());
    // The description's '3.175' is shown with the user's separator, while the value behind it
    // stays 3.175.
    EXPECT_EQ(edit->Text(), "3,175");
    EXPECT_DOUBLE_EQ(edit->FloatValue(), 3.175);
    // With lpLeftCenterLeft the margin counts from the control's left edge to the label's left
    // edge: 80 - 55 = 25.
    EXPECT_EQ(edit->CaptionLabel()->Left(), 80 - 55);
    EXPECT_DOUBLE_EQ(spin->FloatValue(), 2.5);
    // Precision = 2 pads the 2.5 read from the description to two decimals.
    EXPECT_EQ(spin->Text(), "2,50");
    EXPECT_DOUBLE_EQ(spin->IncrementFloat(), 0.1);
    EXPECT_EQ(combo->ButtonWidth(), 22);
    EXPECT_EQ(combo->CaptionLabel()->Caption(), "Select Job");
    TCustomStyMenuStyler& styler = *menu->CurrentStyler();
    // Index 1 is the colour the description sets as SplitterColorTo.
    EXPECT_EQ(styler.SideBar()->GetSplitterColor(1), clBlack);
    EXPECT_EQ(styler.SideBar()->Caption(), "Zentavor");
    EXPECT_EQ(styler.SideBar()->SplitterGradientWidth(), 4);
    EXPECT_EQ(styler.Background()->OffsetX(), 2);
    EXPECT_EQ(styler.RootItem()->SelectedGradientDirection(), gdHorizontal);
    EXPECT_TRUE(pages->Pages(0)->Highlighted());
    EXPECT_TRUE(spin->SpinFlat());
    // Measured against the control's own minimum, not the 21 of the description, so the check does
    // not depend on font metrics.
    EXPECT_GE(spin->Height(), spin->MinHeight());
    form->Free();
}

TEST_F(StyledDescriptionTest, LabelsTakeTheControlsFontUnlessItHasAFontOfItsOwn)
{
    auto* form = new TForm(Application);
    // Property order matters here: SpeedEdit sets its font before LabelFont, while ToolCombo and
    // JogSpin set it afterwards. FeedEdit, JobCombo and FeedSpin set no font and so follow the
    // form's 12.
    ReadFormDescription(form, R"(object Form1: TForm
  Font.Size = 12
  object FeedEdit: TStyEdit
    LabelCaption = 'Feed'
    LabelFont.Size = 20
  end
  object SpeedEdit: TStyEdit
    Font.Size = 9
    ParentFont = False
    LabelCaption = 'Speed'
    LabelFont.Size = 20
  end
  object JobCombo: TStyComboBox
    LabelCaption = 'Job'
    LabelFont.Size = 20
  end
  object ToolCombo: TStyComboBox
    ParentFont = False
    LabelCaption = 'Tool'
    LabelFont.Size = 20
    Font.Size = 9
  end
  object JogSpin: TStySpinEdit
    ParentFont = False
    LabelCaption = 'Jog'
    LabelFont.Size = 20
    Font.Size = 9
  end
  object FeedSpin: TStySpinEdit
    LabelCaption = 'Feed'
    LabelFont.Size = 20
  end
end
)", "Form1.dfm");
    struct Case {
        const char* name;
        // Label sizes right after reading, with the form's font at 12, and after that font is
        // raised to 14.
        Integer loaded, afterFormFont;
    };
    // A font read after the label's properties does not replace LabelFont; a spin edit's label always wears it.
    const Case cases[] = {{"FeedEdit", 12, 14},  {"SpeedEdit", 20, 20}, {"JobCombo", 12, 14},
                          {"ToolCombo", 20, 20}, {"JogSpin", 20, 20},   {"FeedSpin", 20, 20}};
    // Tries edit, then spin edit, and takes whatever is left for a combo box, so a case with
    // another kind of control needs its own branch.
    auto label = [&](const char* name) {
        auto* control = form->FindComponent(name);
        if (auto* edit = dynamic_cast<TStyEdit*>(control)) return edit->CaptionLabel();
        if (auto* spin = dynamic_cast<TStySpinEdit*>(control)) return spin->CaptionLabel();
        return static_cast<TStyComboBox*>(control)->CaptionLabel();
    };
    for (const Case& c : cases) EXPECT_EQ(label(c.name)->Font()->Size(), c.loaded) << c.name;
    // Only labels that follow the form move from 12 to 14; those at 20 must stay, FeedSpin's
    // included, although that control has no font of its own.
    form->Font()->SetSize(14);
    for (const Case& c : cases) EXPECT_EQ(label(c.name)->Font()->Size(), c.afterFormFont) << c.name;
    // LabelFont reaches only the label of a control with a font of its own.
    static_cast<TStyEdit*>(form->FindComponent("FeedEdit"))->LabelFont()->SetSize(16);
    static_cast<TStyEdit*>(form->FindComponent("SpeedEdit"))->LabelFont()->SetSize(16);
    // Still the form's 14: the 16 just set is not shown here, whereas SpeedEdit's label goes from
    // 20 to 16.
    EXPECT_EQ(label("FeedEdit")->Font()->Size(), 14);
    EXPECT_EQ(label("SpeedEdit")->Font()->Size(), 16);
    form->Free();
}

}  // namespace
