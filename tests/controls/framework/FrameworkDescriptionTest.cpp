/*
 * Loads a form from a text description and checks the resulting controls twice, first by their
 * properties and then by the pixels they paint. The description nests a label in a group box in a
 * panel, so parents, inherited state and colours are covered together. Pixels are read only after
 * the form has been shown.
 */
#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Strings.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

// The main window's shape: a client panel, a group box with a read-out, the two file dialogs.
const char description[] = R"(object Form1: TForm
  ClientHeight = 300
  ClientWidth = 400
  object Panel1: TZvSimplePanel
    Align = alClient
    Color = 12507350
    Bevel.Mode = bmCustom
    object GroupBoxPos: TZvGroupBox
      Left = 8
      Top = 8
      Width = 200
      Height = 105
      Caption = ' Work Position '
      Alignment = gcaTopCenter
      CaptionFont.Height = -13
      CaptionFont.Name = 'Arial'
      Color = 9817538
      ParentColor = False
      Enabled = False
      CtlXP = False
      object LabelX: TZvSimpleLabel
        Left = 10
        Top = 30
        Width = 150
        Height = 30
        AutoSize = False
        Transparent = False
        Alignment = agCenterRight
        Caption = ' ----- '
        Color = clBlack
        Font.Color = clLime
        Font.Height = -23
        Font.Name = 'Courier New'
        Font.Style = [fsBold]
        ShowAccelChar = False
        UseAsJump = False
      end
    end
  end
  object OpenDialog1: TZvOpenDialog
  end
  object SaveDialog1: TZvSaveDialog
    DefaultExt = '.qvx'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]
  end
end
)";

// Adds nothing to FrameworkTest and only gives the test a suite name of its own.
class FrameworkDescriptionTest : public FrameworkTest {};

TEST_F(FrameworkDescriptionTest, TheMainWindowsControlsLoadFromADescription)
{
    TForm* form = NewForm();
    ReadFormDescription(form, description, "main");
    // The form finds nested controls by name too, such as the label three levels down. A missing
    // component or one of another class both give null, which the assertion catches before the
    // pointers are used.
    auto* panel = dynamic_cast<TZvSimplePanel*>(form->FindComponent("Panel1"));
    auto* box = dynamic_cast<TZvGroupBox*>(form->FindComponent("GroupBoxPos"));
    auto* label = dynamic_cast<TZvSimpleLabel*>(form->FindComponent("LabelX"));
    auto* save = dynamic_cast<TZvSaveDialog*>(form->FindComponent("SaveDialog1"));
    ASSERT_TRUE(panel && box && label && save && form->FindComponent("OpenDialog1"));
    EXPECT_EQ(panel->Bevel()->Mode(), bmCustom);
    EXPECT_EQ(box->Parent(), panel);
    EXPECT_EQ(box->Alignment(), gcaTopCenter);
    // The description does not mention this property; setting CaptionFont is what turns it off.
    EXPECT_FALSE(box->CaptionParentFont()) << "the description set the caption font";
    EXPECT_EQ(box->CaptionFont()->Height(), -13);
    EXPECT_EQ(box->ThemeMode(), ttmNone) << "the legacy CtlXP";
    EXPECT_EQ(box->Bevel()->Mode(), bmWindows);
    EXPECT_EQ(label->Parent(), box);
    EXPECT_FALSE(label->AutoSize());
    EXPECT_EQ(label->Width(), 150);
    EXPECT_EQ(save->DefaultExt(), UTF8Decode(".qvx"));
    form->Show();
    // The description's colour numbers hold red in the lowest byte: 12507350 is 190 * 65536 + 216
    // * 256 + 214. The point lies outside the group box, which ends at 208 across and 113 down.
    EXPECT_EQ(Pixel(panel, {300, 250}), RGB(214, 216, 190));
    // The label covers rows 30 to 59 of the box, so row 90 shows the box's own colour.
    EXPECT_EQ(Pixel(box, {100, 90}), RGB(194, 205, 149));
    EXPECT_EQ(Pixel(label, {2, 2}), clBlack);
    // The label's own description does not disable it; the group box around it does.
    EXPECT_FALSE(label->EnabledInTree());
}

}  // namespace
