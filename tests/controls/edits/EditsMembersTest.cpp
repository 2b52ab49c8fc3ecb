/*
 * Loads one form description that sets many component members, then proves that they survive a
 * round trip. The test reads the text into a form, checks the live components, and describes the
 * form again as a tree of objects and properties. It inspects that tree, renames its root and
 * reads it into a second form, as text or as a binary stream depending on the parameter.
 * ExpectMembers runs on both forms, so a member lost on either the reading or the writing side
 * shows up.
 */
#include "controls/edits/ZvComboBox.h"
#include "controls/edits/ZvComboBoxExt.h"
#include "controls/edits/ZvCustomMaskEdit.h"
#include "controls/edits/ZvHTMLExtListBox.h"
#include "controls/edits/ZvHTMLHeaderControl.h"
#include "controls/edits/ZvListBoxExt.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/stdctrls/Label.h"
#include "tests/controls/framework/FrameworkTest.h"

namespace {

// Publishes the data type, as the program's typed edits do.
class TMembersMaskEdit : public TZvCustomMaskEdit {
public:
    using TZvCustomMaskEdit::TZvCustomMaskEdit;
};

// Built during static initialisation, before a test runs, so that the reader finds these names
// when it meets TMembersMaskEdit in the description.
const TPublished<TMembersMaskEdit> membersMaskEdit =
    TPublished<TMembersMaskEdit>()
        .Property("DataType", &TMembersMaskEdit::DataType, &TMembersMaskEdit::SetDataType)
        .Property("Decimals", &TMembersMaskEdit::Decimals, &TMembersMaskEdit::SetDecimals);

// Images1 and Label1 are referred to by name from Edit1, so the reader has to link components as
// well as set values. Mask1 gets its data type and decimals before its value. A colour changed
// here must also be changed in namedColors, and the other values in ExpectMembers.
const char description[] = R"(object MembersForm: TForm
  ClientHeight = 300
  ClientWidth = 400
  object Images1: TImageList
  end
  object Label1: TLabel
    Caption = 'Name:'
  end
  object Combo1: TZvComboBox
    About = 'combo'
  end
  object Edit1: TZvCustomEdit
    Left = 10
    Top = 40
    Label = Label1
    Caret.ImageList = Images1
    HighlightBack = clNavy
    Buttons = <
      item
        ImageList = Images1
      end>
  end
  object ExtCombo1: TZvComboBoxExt
    CustomButtonsStyle = ubsFlat
    CustomButtonWidth = 20
  end
  object ListExt1: TZvListBoxExt
    Cursor = crHandPoint
    ImeMode = imClose
    ImeName = 'pinyin'
    ParentShowHint = False
    TabStop = False
  end
  object Mask1: TMembersMaskEdit
    DataType = mdFixed
    Decimals = 2
    Value = 12.5
  end
  object HtmlList1: TZvHTMLExtListBox
    BevelFocusLightColor = clYellow
    BevelFocusShadowColor = clNavy
    DisabledColor = clSilver
    HorzGridColor = clRed
    LinkColor = clGreen
    SelectedColor = clMaroon
    SelectedFontColor = clCream
  end
  object HtmlHeader1: TZvHTMLHeaderControl
    LinkColor = clPurple
  end
end
)";

// The colours the description names, by component.
const struct {
    const char* Component;
    const char* Property;
    // Compared with the live property after each reading.
    TColor Value;
    // Compared with the written text, which must be the constant's name and not its number.
    const char* Name;
} namedColors[] = {
    {"Edit1", "HighlightBack", clNavy, "clNavy"},
    {"HtmlList1", "BevelFocusLightColor", clYellow, "clYellow"},
    {"HtmlList1", "BevelFocusShadowColor", clNavy, "clNavy"},
    {"HtmlList1", "DisabledColor", clSilver, "clSilver"},
    {"HtmlList1", "HorzGridColor", clRed, "clRed"},
    {"HtmlList1", "LinkColor", clGreen, "clGreen"},
    {"HtmlList1", "SelectedColor", clMaroon, "clMaroon"},
    {"HtmlList1", "SelectedFontColor", clCream, "clCream"},
    {"HtmlHeader1", "LinkColor", clPurple, "clPurple"},
};

class EditsMembersTest : public FrameworkTest, public testing::WithParamInterface<bool> {
protected:
    // T appears only in the result, so callers must name it, as in Part<TLabel>(Form, "Label1").
    // The pointer starts as null so that it is defined before the lookup fills it.
    template <class T>
    static T* Part(TComponent* Root, const char* Name)
    {
        T* part = nullptr;
        FindDescribedPart(Root, part, Name);
        return part;
    }
    // Returns a pointer into Object, valid only while Object lives and its property list is
    // unchanged. Null means the property was not written, which is itself an expected outcome for
    // Combo1.
    static const TFormProperty* Find(const TFormObject& Object, const char* Name)
    {
        for (const TFormProperty& p : Object.Properties)
            if (p.Name == Name) return &p;
        return nullptr;
    }
    // Searches direct children only and gives null for an unknown name. The test dereferences the
    // result at once, so it may ask only for components in the description.
    static const TFormObject* Child(const TFormObject& Root, const char* Name)
    {
        for (const TFormObject& c : Root.Children)
            if (c.Name == Name) return &c;
        return nullptr;
    }
    // The members the description sets, on a form that read it.
    static void ExpectMembers(TComponent* Form)
    {
        auto* images = Part<TImageList>(Form, "Images1");
        EXPECT_EQ(Part<TZvComboBox>(Form, "Combo1")->About, "combo");
        auto* edit = Part<TZvCustomEdit>(Form, "Edit1");
        // Pointers are compared, not contents: the caret and the button must refer to the image
        // list of their own form. On the second form a link back to the first would fail here.
        EXPECT_EQ(edit->Caret()->ImageList(), images);
        EXPECT_EQ(edit->Buttons()->Items(0)->ImageList(), images);
        EXPECT_EQ(edit->Label(), Part<TLabel>(Form, "Label1"));
        auto* combo = Part<TZvComboBoxExt>(Form, "ExtCombo1");
        EXPECT_EQ(combo->ButtonStyle(), ubsFlat);
        EXPECT_EQ(combo->ButtonWidth(), 20);
        // The description sets these members on the outer list control, but they have to arrive at
        // the list box inside it.
        TZvHTMLExtListBoxH* inner = Part<TZvListBoxExt>(Form, "ListExt1")->ListBox();
        EXPECT_EQ(inner->Cursor(), crHandPoint);
        EXPECT_EQ(inner->ImeMode(), imClose);
        EXPECT_EQ(inner->ImeName(), "pinyin");
        EXPECT_FALSE(inner->ParentShowHint());
        EXPECT_FALSE(inner->TabStop());
        EXPECT_DOUBLE_EQ(Part<TMembersMaskEdit>(Form, "Mask1")->AsFloat(), 12.5);
        // Properties are read by their published names, so this also covers their registration,
        // and a new table row needs no further code.
        for (const auto& c : namedColors)
            EXPECT_EQ(GetOrdProp(Form->FindComponent(c.Component), c.Property), c.Value) << c.Component << "." << c.Property;
    }
};

}  // namespace

TEST_P(EditsMembersTest, EveryAddedMemberLoadsWritesAndReadsBack)
{
    TForm* form = NewForm();
    ReadFormDescription(form, description, "members");
    ExpectMembers(form);

    // The attached label goes out as a component stream, the typed value as "Value".
    const TFormObject written = DescribeComponent(form);
    // The pointers found from here on point into written, which therefore has to outlive them.
    const TFormProperty* subLabel = Find(*Child(written, "Edit1"), "SubLabel");
    ASSERT_NE(subLabel, nullptr);
    // The value holds a complete component stream of its own, so it is parsed like a separate
    // description before its caption can be read.
    const TFormObject label = ParseBinaryFormDescription(subLabel->Value.Data, "SubLabel");
    const TFormProperty* caption = Find(label, "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Value.Text, "Name:");
    const TFormProperty* value = Find(*Child(written, "Mask1"), "Value");
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<double>(value->Value.Float), 12.5);
    EXPECT_EQ(Find(*Child(written, "Combo1"), "SubLabel"), nullptr) << "the combo box only reads it";
    for (const auto& c : namedColors) {
        const TFormProperty* color = Find(*Child(written, c.Component), c.Property);
        ASSERT_NE(color, nullptr) << c.Component << "." << c.Property;
        EXPECT_EQ(color->Value.Text, c.Name) << "written by name";
    }

    // Read back as text or as a binary component stream, into a form of another name.
    TFormObject renamed = written;
    // Only the root changes its name; the children keep theirs, because ExpectMembers looks them
    // up by name.
    renamed.Name = "MembersCopy";
    TForm* copy = NewForm();
    // True takes the binary path, which formats and parses the stream before reading; false hands
    // the formatted text to the reader directly.
    if (GetParam()) {
        ReadFormDescription(copy, ParseBinaryFormDescription(FormatBinaryFormDescription(renamed), "written.bin"),
                            "written.bin");
    } else {
        ReadFormDescription(copy, FormatFormDescription(renamed), "written.txt");
    }
    ExpectMembers(copy);
}

// Runs the test twice, once with false for text and once with true for binary.
INSTANTIATE_TEST_SUITE_P(Formats, EditsMembersTest, ::testing::Bool());
