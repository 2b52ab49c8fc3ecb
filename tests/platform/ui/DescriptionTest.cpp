/*
 * Builds a form from a text description registered under its class name and checks the properties,
 * parents, events and focus that come out. The description refers to handlers by name, and the
 * class's published table maps those names to methods. Creating the form through the application
 * loads the text, aligns the children and then runs the OnCreate handler. A second test creates a
 * form of the base class, which has no description, and follows the application's main form.
 */
#include "platform/rtl/Resources.h"
#include "tests/platform/ui/UiTest.h"

#include <cstring>

namespace {

// A form class whose description is compiled in under its class name.
class TDescribedForm : public TForm {
public:
    explicit TDescribedForm(TComponent* AOwner) : TForm(AOwner) {}
    static const TPublished<TDescribedForm> Published;

    void FormCreate(TObject* Sender)
    {
        auto* panel = dynamic_cast<TWinControl*>(FindComponent("Panel1"));
        // Keeps three outcomes apart: 0 if the handler never ran, -1 if it ran before the children
        // existed, otherwise the panel's width at that moment.
        CreatedWithPanelWidth = panel ? panel->Width() : -1;
    }
    void PanelClick(TObject* Sender) { ++PanelClicks; }

    Integer CreatedWithPanelWidth = 0;
    Integer PanelClicks = 0;
};

// The strings must match the values of OnCreate and OnClick in the description, which is where the
// handlers are named.
const TPublished<TDescribedForm> TDescribedForm::Published = TPublished<TDescribedForm>()
                                                                 .Method("FormCreate", &TDescribedForm::FormCreate)
                                                                 .Method("PanelClick", &TDescribedForm::PanelClick);

const char description[] = R"(object DescribedForm: TDescribedForm
  Left = 10
  Top = 20
  BorderStyle = bsSingle
  Caption = 'Described'
  ClientHeight = 150
  ClientWidth = 240
  Color = clNavy
  KeyPreview = True
  ActiveControl = Panel2
  OnCreate = FormCreate
  object Panel1: TCustomControl
    Align = alTop
    Height = 30
    Cursor = crHandPoint
    Font.Height = -20
    Font.Style = [fsBold]
    ShowHint = True
    OnClick = PanelClick
    object Panel2: TCustomControl
      Left = 4
      Top = 4
      Width = 20
      Height = 20
      TabStop = True
    end
  end
end
)";
// The first argument has to equal the class name, since CreateForm is given no other key to the
// description.
const TResourceRegistration registration("TDescribedForm", description, std::strlen(description));

class DescriptionTest : public UiTest {};

TEST_F(DescriptionTest, AFormClassIsBuiltFromItsDescriptionBeforeOnCreate)
{
    TDescribedForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    // Frees the form at the end of the test, also when a later ASSERT returns early.
    std::unique_ptr<TDescribedForm, void (*)(TDescribedForm*)> owner(form, [](TDescribedForm* f) { f->Free(); });
    auto* panel = dynamic_cast<TWinControl*>(form->FindComponent("Panel1"));
    auto* inner = dynamic_cast<TWinControl*>(form->FindComponent("Panel2"));
    ASSERT_TRUE(panel && inner);
    EXPECT_EQ(form->Name(), "DescribedForm");
    EXPECT_EQ(form->Caption(), "Described");
    // The description gives the client size, so the outer size adds the bsSingle frame: 240 + 6
    // wide and 150 + 25 high.
    EXPECT_EQ(form->BoundsRect(), Bounds(10, 20, 240 + 6, 150 + 25));
    EXPECT_EQ(form->Color(), clNavy);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->CreatedWithPanelWidth, 240);  // aligned before OnCreate
    EXPECT_EQ(panel->Parent(), form);
    EXPECT_EQ(inner->Parent(), panel);
    EXPECT_EQ(panel->Cursor(), crHandPoint);
    EXPECT_EQ(panel->Font()->Height(), -20);
    EXPECT_FALSE(panel->ParentFont());
    EXPECT_TRUE(inner->Font()->Style().Contains(fsBold));  // through ParentFont
    EXPECT_TRUE(inner->ShowHint());
    // The description names Panel2 as the active control before the object itself appears, so the
    // reference has to wait until the children are read.
    EXPECT_EQ(form->ActiveControl(), inner);

    form->Show();
    EXPECT_EQ(Desktop().Focus(), inner);
    // The point (100, 20) is inside Panel1, which is 30 high, but right of Panel2, which covers 4
    // to 24 both ways and would take the click itself.
    Click(panel, {100, 20});
    EXPECT_EQ(form->PanelClicks, 1);

    SetPropValue(panel, "Cursor", "crHourGlass");  // names through the identifier maps
    EXPECT_EQ(panel->Cursor(), crHourGlass);
    SetPropValue(panel, "Color", "$00112233");
    EXPECT_EQ(panel->Color(), 0x112233);
    EXPECT_EQ(GetPropValue(panel, "Align"), "alTop");
    AnsiString name;
    EXPECT_TRUE(CursorToIdent(crSizeNWSE, name));
    EXPECT_EQ(name, "crSizeNWSE");
}

TEST_F(DescriptionTest, PlainFormsNeedNoDescription)
{
    TForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_EQ(form->Name(), "");
    EXPECT_EQ(Application->MainForm(), form);
    // Freeing the main form must also clear the application's pointer to it, or MainForm would
    // dangle.
    form->Free();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
