/*
 * Reads a textual form description into a new form and checks that the extended controls named in
 * it come back with the right classes and property values. A small bitmap is saved to bytes and
 * put into the text as hex, so the button's glyph passes through the same reader as the plain
 * properties. The components are then looked up by name and asked for their values.
 */
#include "controls/extended/QxImage.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"

#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "tests/controls/extended/ExtendedTest.h"
#include "tests/platform/graphics/PictureTestSupport.h"


using Descriptions = ExtendedTest;

TEST_F(Descriptions, FormsDescribeTheExtendedControlsWithRawBitmapGlyphs)
{
    TBitmap glyph;
    // Width and height differ, so a glyph read back with the two swapped would fail the checks for
    // 5 and 4.
    glyph.SetSize(5, 4);
    const std::vector<Byte> bytes = SavedBytes(glyph);
    const AnsiString text = "object Form: TForm\n"
                            "  object Grid1: TQxStringGrid\n"
                            "    ColCount = 3\n    FixedRows = 0\n    Alignment = taCenter\n    DotNetHighlighting = True\n"
                            "  end\n"
                            "  object Button1: TQxXPButton\n"
                            "    Caption = 'Go'\n    Layout = blGlyphTop\n    Spacing = 6\n"
                            "    Glyph.Data = " + HexData(bytes) + "\n"
                            "  end\n"
                            "  object Check1: TQxXPCheckbox\n    Checked = True\n  end\n"
                            "  object Image1: TQxImage\n    Stretch = True\n  end\n"
                            "  object Manager1: TQxXPStyleManager\n    Theme = OfficeXP\n  end\n"
                            "end\n";
    TForm* form = NewForm();
    ReadFormDescription(form, text, "form.txt");
    auto* grid = dynamic_cast<TQxStringGrid*>(form->FindComponent("Grid1"));
    auto* button = dynamic_cast<TQxXPButton*>(form->FindComponent("Button1"));
    auto* check = dynamic_cast<TQxXPCheckbox*>(form->FindComponent("Check1"));
    auto* manager = dynamic_cast<TQxXPStyleManager*>(form->FindComponent("Manager1"));
    // A missing component or a wrong class gives null, so the test must stop here before the
    // pointers are used. Image1 is checked for its class alone.
    ASSERT_TRUE(grid && button && check && manager && dynamic_cast<TQxImage*>(form->FindComponent("Image1")));
    EXPECT_EQ(grid->Alignment(), taCenter);
    EXPECT_TRUE(grid->DotNetHighlighting());
    EXPECT_EQ(button->Layout(), blGlyphTop);
    EXPECT_EQ(button->Spacing(), 6);
    EXPECT_EQ(button->Glyph()->Width(), 5);
    EXPECT_EQ(button->Glyph()->Height(), 4);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(manager->Theme(), OfficeXP);
}
