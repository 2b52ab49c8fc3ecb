/*
 * Reads textual form descriptions into a small family of demo components and checks the resulting
 * objects, the order of construction and loading, the error messages, and the clean-up after a
 * failed read. The demo classes are published by namespace-scope constants, so their names,
 * properties and handlers are known before a test runs. Components and a parent hook write to one
 * shared log, which the fixture empties before each test and which the tests compare with the
 * expected sequence. The writer tests reuse the same fixture and description: they write a loaded
 * form out, read it into a second one and compare the two.
 */
#include "platform/classes/FormReader.h"

#include "platform/classes/Collection.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/StringList.h"
#include "tests/support/FormRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The enumerator names double as the identifiers used in descriptions, as in "Align = daTop", so
// renaming one means changing the texts below as well.
ZV_ENUM(TDemoAlign, daNone, daTop, daClient);
ZV_ENUM(TDemoStyle, dsBold, dsItalic, dsUnderline);
using TDemoStyles = Set<TDemoStyle, dsBold, dsUnderline>;

// Used in both directions: "dcRed" is read as 0x0000FF, and 0x0000FF is written as "dcRed". Values
// outside the table, such as $00FF00, can still be given as plain numbers.
const TIdentMapEntry DemoColors[] = {{0x0000FF, "dcRed"}, {0xFFFFFF, "dcWhite"}};
// A type identity of its own lets the colour names be attached to Color without touching other
// Integer properties such as Left.
const TTypeInfo DemoColorType = AliasTypeInfo(TypeInfo<Integer>(), "TDemoColor");

// What the components did, in order: "Loaded Button1", "Parent Button1 Panel1", "Destroyed Label1" ...
std::vector<AnsiString>& Log()
{
    // Built on first call, so it does not depend on the initialization order of other statics. The
    // fixture's form is destroyed after TearDown and still logs here; the next SetUp removes that
    // entry.
    static std::vector<AnsiString> log;
    return log;
}

// Derives from TPersistent and not from TComponent. It can therefore be a property value, but
// "object Font1: TDemoFont" is rejected as an unknown class even though its properties are
// published.
class TDemoFont : public TPersistent {
public:
    Integer Size = 8;
    TDemoStyles Style;
};

class TDemoColumn : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    // An item that gives no Width keeps this 64, which is how the tests tell an untouched column
    // from one that was set.
    Integer Width = 64;
    AnsiString Title;
};

// Carries one property for each kind of value the reader has to handle. Plain fields, getter and
// setter pairs, and sub-objects reached only through a getter are all represented, and the
// subclasses inherit the lot.
class TDemoControl : public TComponent {
public:
    explicit TDemoControl(TComponent* AOwner) : TComponent(AOwner), Columns(this, ClassOf<TDemoColumn>()) {}
    // The subclasses add no destructor of their own, so each component logs its destruction once.
    ~TDemoControl() override { Log().push_back("Destroyed " + Name()); }

    Integer GetLeft() const { return left_; }
    // Remembers whether csLoading and csReading were both set at the latest assignment. An
    // assignment outside reading turns the flag back to false, so a test must check it before
    // setting Left by hand.
    void SetLeft(Integer Value)
    {
        left_ = Value;
        leftSetWhileLoading_ = ComponentState().Contains(csLoading) && ComponentState().Contains(csReading);
    }
    bool LeftSetWhileLoading() const { return leftSetWhileLoading_; }
    TDemoFont* GetFont() { return &font_; }
    TStringList* GetLines() { return &lines_; }
    TOwnedCollection* GetColumns() { return &Columns; }
    void Loaded() override
    {
        TComponent::Loaded();
        Log().push_back("Loaded " + Name());
    }

    bool Visible = true;
    AnsiString Caption;
    WideString Hint;
    TDemoAlign Align = daNone;
    Integer Color = 0;
    Double Ratio = 0;
    Int64 Big = 0;
    char Accel = 0;
    TDateTime Stamp = 0;
    // A plain pointer that owns nothing. In a description it is given as a component name, which
    // may belong to a component described further down.
    TDemoControl* Buddy = nullptr;
    TNotifyEvent OnClick;
    TDelegate<void(TObject*, Integer)> OnValue;
    TOwnedCollection Columns;
    std::vector<Byte> Data;  // a defined binary property

private:
    Integer left_ = 0;
    bool leftSetWhileLoading_ = false;
    TDemoFont font_;
    TStringList lines_;
};

// The three subclasses differ only by name, which is enough to show that the class named in the
// description is the one created.
class TDemoPanel : public TDemoControl {
public:
    using TDemoControl::TDemoControl;
};
class TDemoButton : public TDemoControl {
public:
    using TDemoControl::TDemoControl;
};
class TDemoLabel : public TDemoControl {
public:
    using TDemoControl::TDemoControl;
};

// Serves as the root whose methods the events are bound to. Each handler records its argument, so
// a test can tell that a call arrived and what it passed.
class TDemoForm : public TDemoControl {
public:
    explicit TDemoForm(TComponent* AOwner) : TDemoControl(AOwner) {}
    void ButtonClick(TObject* Sender) { clicked.push_back(Sender); }
    void ValueChanged(TObject* Sender, Integer Value) { values.push_back(Value); }

    std::vector<TObject*> clicked;
    std::vector<Integer> values;
};

// These constants are initialized from top to bottom within this file, so the base class is
// published before its descendants.
const auto FontPublished =
    TPublished<TDemoFont>().Property("Size", &TDemoFont::Size).Property("Style", &TDemoFont::Style);
const auto ColumnPublished =
    TPublished<TDemoColumn>().Property("Width", &TDemoColumn::Width).Property("Title", &TDemoColumn::Title);
// The order of the calls is also the order in which the writer emits properties, so moving one
// changes the text expected in the last test. Type() refines the property named just before it:
// without it Color would be an ordinary Integer and Stamp an ordinary floating-point value. Font,
// Lines and Columns have no setter, so reading fills the existing sub-object in place.
const auto ControlPublished = TPublished<TDemoControl>()
                                  .Property("Left", &TDemoControl::GetLeft, &TDemoControl::SetLeft)
                                  .Property("Visible", &TDemoControl::Visible)
                                  .Property("Caption", &TDemoControl::Caption)
                                  .Property("Hint", &TDemoControl::Hint)
                                  .Property("Align", &TDemoControl::Align)
                                  .Property("Color", &TDemoControl::Color)
                                  .Type(&DemoColorType)
                                  .Property("Ratio", &TDemoControl::Ratio)
                                  .Property("Big", &TDemoControl::Big)
                                  .Property("Accel", &TDemoControl::Accel)
                                  .Property("Stamp", &TDemoControl::Stamp)
                                  .Type(TypeInfoTDateTime())
                                  .Property("Font", &TDemoControl::GetFont)
                                  .Property("Lines", &TDemoControl::GetLines)
                                  .Property("Columns", &TDemoControl::GetColumns)
                                  .Property("Buddy", &TDemoControl::Buddy)
                                  .Property("OnClick", &TDemoControl::OnClick)
                                  .Property("OnValue", &TDemoControl::OnValue);
// Nothing is added for the subclasses: inherited properties such as Caption and Left work on them
// through the publication of TDemoControl.
const auto PanelPublished = TPublished<TDemoPanel>();
const auto ButtonPublished = TPublished<TDemoButton>();
const auto LabelPublished = TPublished<TDemoLabel>();
// Published names are what "OnClick = ButtonClick" is looked up by. The signature counts too:
// ButtonClick takes one argument and is refused for OnValue, which passes two.
const auto FormPublished = TPublished<TDemoForm>()
                               .Method("ButtonClick", &TDemoForm::ButtonClick)
                               .Method("ValueChanged", &TDemoForm::ValueChanged);

// The lambda is called on the spot, and the constant exists only to run it during static
// initialization, after the constants above.
const bool Registered = [] {
    RegisterIntegerConsts(
        &DemoColorType, [](const AnsiString& ident, Integer& value) { return IdentToInt(ident, value, DemoColors); },
        [](Integer value, AnsiString& ident) { return IntToIdent(value, ident, DemoColors); });
    // Data is not among the published properties, so this callback receives its value. It also
    // serves descendants, as Button1 shows. The kind is checked first, so a string raises a
    // readable error instead of being stored as bytes; the reader puts the source, line and
    // property path in front of the message.
    DefineFormProperty(ClassOf<TDemoControl>(), "Data", [](TObject* instance, const TFormValue& value) {
        if (value.Kind != TFormValueKind::Binary) throw EReadError("Binary value expected");
        dynamic_cast<TDemoControl&>(*instance).Data = value.Data;
    });
    return true;
}();

// A doubled quote stands for one quote, and # introduces a character code: 'It''s '#$263A becomes
// It's, a space and U+263A, while #252 is U+00FC. Form1 refers to Label1 before it is described,
// and Label1 refers back to the root. The second column leaves out Width on purpose.
const char* const FullDescription = R"(object Form1: TDemoForm
  Caption = 'Main'
  Buddy = Label1
  object Panel1: TDemoPanel
    Left = -12
    Align = daTop
    object Button1: TDemoButton
      Left = 8
      Visible = False
      Caption = 'It''s '#$263A
      Hint = 'Gr'#252'n'
      Color = dcRed
      Ratio = 2.5
      Big = 123456789012
      Accel = 'K'
      Stamp = 45000
      Font.Size = 12
      Font.Style = [dsBold, dsUnderline]
      OnClick = ButtonClick
      OnValue = ValueChanged
      Data = {0A0B}
    end
  end
  object Label1: TDemoLabel
    Color = $00FF00
    Buddy = Form1
    Lines.Strings = (
      'first'
      'second line')
    Columns = <
      item
        Width = 20
        Title = 'X'
      end
      item
        Title = 'Y'
      end>
  end
end
)";

class FormReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        Log().clear();
        // The hook is global, so it has to be taken down again after each test. This one only
        // records the call; it links nothing.
        SetChildParentHook() = [](TComponent* child, TComponent* parent) {
            Log().push_back("Parent " + child->Name() + " " + parent->Name());
        };
    }
    void TearDown() override { SetChildParentHook() = nullptr; }

    // Looks among the components owned by the form, whatever their parent. A missing name or a
    // component of another class throws, which ends the test before a null pointer could be used.
    template <class T>
    T& Child(const AnsiString& name)
    {
        auto* component = dynamic_cast<T*>(form.FindComponent(name));
        if (!component) throw std::runtime_error("no component " + name);
        return *component;
    }

    TDemoForm form{nullptr};
};

}  // namespace

TEST_F(FormReaderTest, BuildsTheTreeAndSetsEveryKindOfValue)
{
    ReadFormDescription(&form, FullDescription, "main.txt");

    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.Caption, "Main");
    // Button1 sits inside Panel1 but is owned by the root, so all three components are counted
    // here, in the order of the description.
    ASSERT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.Components(0)->ClassName(), "TDemoPanel");
    EXPECT_EQ(form.Components(1)->Name(), "Button1");
    EXPECT_EQ(form.Components(2)->Name(), "Label1");

    const auto& panel = Child<TDemoPanel>("Panel1");
    EXPECT_EQ(panel.GetLeft(), -12);
    EXPECT_EQ(panel.Align, daTop);

    auto& button = Child<TDemoButton>("Button1");
    EXPECT_EQ(button.GetLeft(), 8);
    EXPECT_TRUE(button.LeftSetWhileLoading());
    EXPECT_FALSE(button.Visible);
    // AnsiString holds UTF-8 here: U+263A is the three bytes E2 98 BA. The Hint below is a
    // WideString and is compared as UTF-16.
    EXPECT_EQ(button.Caption, "It's \xE2\x98\xBA");
    EXPECT_EQ(button.Hint, u"Gr\u00FCn");
    EXPECT_EQ(button.Color, 0x0000FF);
    EXPECT_DOUBLE_EQ(button.Ratio, 2.5);
    EXPECT_EQ(button.Big, 123456789012);
    EXPECT_EQ(button.Accel, 'K');
    EXPECT_DOUBLE_EQ(button.Stamp, 45000);
    EXPECT_EQ(button.GetFont()->Size, 12);
    EXPECT_EQ(button.GetFont()->Style, (TDemoStyles{dsBold, dsUnderline}));
    EXPECT_EQ(button.Data, (std::vector<Byte>{0x0A, 0x0B}));

    auto& label = Child<TDemoLabel>("Label1");
    EXPECT_EQ(label.Color, 0x00FF00);
    EXPECT_EQ(label.Buddy, &form);
    EXPECT_EQ(form.Buddy, &label);  // a reference to a component described later
    EXPECT_EQ(label.GetLines()->Text(), "first\nsecond line\n");
    ASSERT_EQ(label.Columns.Count(), 2);
    EXPECT_EQ(dynamic_cast<TDemoColumn*>(label.Columns.Items(0))->Width, 20);
    EXPECT_EQ(dynamic_cast<TDemoColumn*>(label.Columns.Items(1))->Width, 64);
    EXPECT_EQ(dynamic_cast<TDemoColumn*>(label.Columns.Items(1))->Title, "Y");

    // Index -1 stands for the form itself, so one loop checks that neither the root nor its
    // components keep a loading flag.
    for (int i = -1; i < form.ComponentCount(); ++i) {
        const TComponent* component = i < 0 ? &form : form.Components(i);
        EXPECT_TRUE(component->ComponentState().Empty()) << component->Name();
    }
    // Parents are set as the tree is built, depth first. The Loaded calls start only once the
    // whole tree exists, root first, so a component can rely on its siblings there.
    EXPECT_EQ(Log(), (std::vector<AnsiString>{"Parent Panel1 Form1", "Parent Button1 Panel1", "Parent Label1 Form1",
                                              "Loaded Form1", "Loaded Panel1", "Loaded Button1", "Loaded Label1"}));
}

TEST_F(FormReaderTest, HandlersAreBoundToTheRootAndFire)
{
    ReadFormDescription(&form, FullDescription, "main.txt");
    auto& button = Child<TDemoButton>("Button1");
    button.OnClick(&button);
    button.OnValue(&button, 42);
    EXPECT_EQ(form.clicked, (std::vector<TObject*>{&button}));
    EXPECT_EQ(form.values, (std::vector<Integer>{42}));
    EXPECT_EQ(form.MethodName(TMethod(button.OnClick)), "ButtonClick");

    // "inherited" updates the component already there, so the reference to the button stays valid.
    // Only what the text mentions changes: nil clears OnClick, and OnValue keeps its handler.
    ReadFormDescription(&form,
                        "inherited Form1: TDemoForm\n  inherited Button1: TDemoButton\n    OnClick = nil\n  end\nend",
                        "main.txt");
    EXPECT_FALSE(button.OnClick.Assigned());
    EXPECT_TRUE(button.OnValue.Assigned());
}

TEST_F(FormReaderTest, ListsAndCollectionsReplaceTheirContent)
{
    auto* label = new TDemoLabel(&form);
    // The name is what "inherited Label1" finds the component by, so it must be set before
    // reading.
    label->SetName("Label1");
    label->GetLines()->Add("old");
    label->Columns.Add();
    label->Columns.Add();
    Log().clear();

    ReadFormDescription(&form,
                        "object Form1: TDemoForm\n"
                        "  inherited Label1: TDemoLabel\n"
                        "    Lines = ('a' '' 'c')\n"
                        "    Columns = <item Width = 5 end>\n"
                        "  end\n"
                        "end",
                        "main.txt");
    // The old line is gone, and the empty string '' still counts as a line. In the same way the
    // two columns added above give way to the single one described.
    EXPECT_EQ(label->GetLines()->Text(), "a\n\nc\n");
    ASSERT_EQ(label->Columns.Count(), 1);
    EXPECT_EQ(dynamic_cast<TDemoColumn*>(label->Columns.Items(0))->Width, 5);
    // No "Parent" entry appears, because an inherited component is not given a parent again.
    EXPECT_EQ(Log(), (std::vector<AnsiString>{"Loaded Form1", "Loaded Label1"}));
}

TEST_F(FormReaderTest, BadDescriptionsNameTheSourceAndLeaveTheRootAsItWas)
{
    // Each pair is a description and the full message expected for it. The number in parentheses
    // is the line of the fault, counted from 1, while collection items count from 0, so Columns[1]
    // is the second item. 4294967296 is 2 to the power 32, one more than 32 bits can hold, and
    // must be refused rather than wrapped to 0. A missing "end" is reported at the end of the
    // input, together with the line where the object began.
    const std::pair<const char*, const char*> cases[] = {
        {"object Form1: TDemoForm\n  object Panel1: TNoSuchPanel\n  end\nend",
         "f.txt(2): Class TNoSuchPanel not found"},
        {"object Form1: TDemoForm\n  object Font1: TDemoFont\n  end\nend", "f.txt(2): Class TDemoFont not found"},
        {"object Form1: TDemoForm\n  inherited Ghost: TDemoLabel\n  end\nend",
         "f.txt(2): Ancestor for 'Ghost' not found"},
        {"object Form1: TDemoForm\n  Widht = 1\nend",
         "f.txt(2): Error reading Form1.Widht: Property Widht does not exist"},
        {"object Form1: TDemoForm\n  object Button1: TDemoButton\n    OnClick = NoSuchClick\n  end\nend",
         "f.txt(3): Error reading Button1.OnClick: Method NoSuchClick not found"},
        // Found only while reading: the first components exist by then.
        {"object Form1: TDemoForm\n  object Button1: TDemoButton\n    Font.Sise = 1\n  end\nend",
         "f.txt(3): Error reading Button1.Font.Sise: Property Sise does not exist"},
        {"object Form1: TDemoForm\n  object Button1: TDemoButton\n    OnValue = ButtonClick\n  end\nend",
         "f.txt(3): Error reading Button1.OnValue: Method ButtonClick does not match the type of event OnValue"},
        {"object Form1: TDemoForm\n  Caption = 'x'\n  object Button1: TDemoButton\n    Left = 'x'\n  end\nend",
         "f.txt(4): Error reading Button1.Left: Invalid property value"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Left = 4294967296\n  end\nend",
         "f.txt(3): Error reading B.Left: Invalid property value"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Caption = 12\n  end\nend",
         "f.txt(3): Error reading B.Caption: Invalid property value"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Visible = Maybe\n  end\nend",
         "f.txt(3): Error reading B.Visible: Invalid property element: Maybe"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Color = dcPurple\n  end\nend",
         "f.txt(3): Error reading B.Color: Invalid property value"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Font.Style = [dsBold, dsWide]\n  end\nend",
         "f.txt(3): Error reading B.Font.Style: Invalid property element: dsWide"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Accel = 'ab'\n  end\nend",
         "f.txt(3): Error reading B.Accel: Invalid property value"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Lines = <>\n  end\nend",
         "f.txt(3): Error reading B.Lines: Invalid property value"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Lines = (1)\n  end\nend",
         "f.txt(3): Error reading B.Lines: Invalid property value"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Data = 'x'\n  end\nend",
         "f.txt(3): Error reading B.Data: Binary value expected"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Columns = <\n      item\n      end\n      item\n"
         "        Widht = 3\n      end>\n  end\nend",
         "f.txt(7): Error reading B.Columns[1].Widht: Property Widht does not exist"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n  end\n  object B: TDemoLabel\n  end\nend",
         "f.txt(4): A component named B already exists"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n    Buddy = Nobody\n  end\nend",
         "f.txt(3): Error reading B.Buddy: Component Nobody not found"},
        {"object Form1: TDemoForm\n  object B: TDemoButton\n  end\n",
         "f.txt(4): 'end' expected for object Form1 from line 1"},
    };
    // Gives the root a child and a name that differ from those in the texts, so leftovers of a
    // failed read show up. The same form serves all cases, so each one also depends on the
    // clean-up after the previous one.
    auto* existing = new TDemoLabel(&form);
    existing->SetName("Existing");
    form.SetName("Original");
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        Log().clear();
        try {
            ReadFormDescription(&form, text, "f.txt");
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(form.Name(), "Original");
        EXPECT_TRUE(form.ComponentState().Empty());
        ASSERT_EQ(form.ComponentCount(), 1);
        EXPECT_EQ(form.Components(0), existing);
        EXPECT_TRUE(existing->ComponentState().Empty());
        // "Loaded " is seven characters long. Parent and Destroyed entries are allowed, since some
        // faults surface only after components exist, but no component may be told that loading
        // finished.
        for (const AnsiString& entry : Log()) EXPECT_NE(entry.substr(0, 7), "Loaded ");
    }
}

TEST_F(FormReaderTest, UnknownClassesPropertiesAndHandlersAreFoundBeforeAnythingChanges)
{
    // The faults lie two levels deep and after the Caption line. An unchanged Caption and an empty
    // log therefore show that the whole description was checked before the first assignment.
    const char* const faults[] = {
        "  object Panel1: TDemoPanel\n    object B: TNoSuchButton\n    end\n  end\n",
        "  object Panel1: TDemoPanel\n    object B: TDemoButton\n      Fnot.Size = 3\n    end\n  end\n",
        "  object Panel1: TDemoPanel\n    object B: TDemoButton\n      OnClick = NoSuchClick\n    end\n  end\n",
    };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        Log().clear();
        const AnsiString text = AnsiString("object Form1: TDemoForm\n  Caption = 'changed'\n") + fault + "end\n";
        EXPECT_THROW(ReadFormDescription(&form, text, "f.txt"), Exception);
        EXPECT_EQ(form.Caption, "");
        EXPECT_EQ(form.Name(), "");
        EXPECT_TRUE(Log().empty());
    }
}

TEST_F(FormReaderTest, ComponentsCreatedBeforeAFailureAreDestroyedLastFirst)
{
    // A value of the wrong kind is noticed only when it is assigned, so all three components exist
    // by the time Label1 fails.
    const char* text =
        "object Form1: TDemoForm\n"
        "  object Panel1: TDemoPanel\n"
        "    object Button1: TDemoButton\n"
        "    end\n"
        "  end\n"
        "  object Label1: TDemoLabel\n"
        "    Left = 'wrong'\n"
        "  end\n"
        "end";
    EXPECT_THROW(ReadFormDescription(&form, text, "f.txt"), EPropertyError);
    // Destruction runs in reverse order of creation, so Button1 goes before the panel that holds
    // it.
    EXPECT_EQ(Log(), (std::vector<AnsiString>{"Parent Panel1 Form1", "Parent Button1 Panel1", "Parent Label1 Form1",
                                              "Destroyed Label1", "Destroyed Button1", "Destroyed Panel1"}));
    EXPECT_EQ(form.ComponentCount(), 0);
}

TEST_F(FormReaderTest, CreatesTheRootFromTheDescribedClass)
{
    TDemoForm owner(nullptr);
    TComponent* created = CreateFromFormDescription(FullDescription, "main.txt", &owner);
    ASSERT_NE(dynamic_cast<TDemoForm*>(created), nullptr);
    EXPECT_EQ(created->Owner(), &owner);
    EXPECT_EQ(created->Name(), "Form1");
    EXPECT_EQ(created->ComponentCount(), 3);

    // Without an owner nobody else frees the component, so the caller has to hold it.
    std::unique_ptr<TComponent> unowned(CreateFromFormDescription("object F: TDemoForm\nend", "f.txt", nullptr));
    EXPECT_EQ(unowned->Owner(), nullptr);

    try {
        CreateFromFormDescription("object Form2: TDemoForm\n  Left = x\nend", "f.txt", &owner);
        ADD_FAILURE() << "no error";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "f.txt(2): Error reading Form2.Left: Invalid property value");
    }
    // Only the first form is left: the half-read Form2 was destroyed and removed from its owner.
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_THROW(CreateFromFormDescription("\n\nobject F: TNoSuchForm\nend", "f.txt", nullptr), EClassNotFound);
}

TEST_F(FormReaderTest, ReadsACompiledInDescription)
{
    static const char text[] = "object Form1: TDemoForm\n  Caption = 'From resource'\nend\n";
    // The terminating zero is not part of the resource, hence the size minus one. Both statics
    // last until the program ends, so the registration never refers to a dead buffer.
    static const TResourceRegistration registration("reader_test_form", text, sizeof text - 1);
    ReadFormResource(&form, "reader_test_form");
    EXPECT_EQ(form.Caption, "From resource");
    EXPECT_THROW(ReadFormResource(&form, "reader_no_such_form"), EResNotFound);
}

TEST_F(FormReaderTest, ADottedReferenceFindsAComponentOfAnotherRoot)
{
    ReadFormDescription(&form, FullDescription, "main.txt");
    // Receives the part before the dot. For Form1.Label1 it returns the form, in which Label1 is
    // then looked up; for Nowhere it returns null, and the reference fails with EReadError.
    FindGlobalComponentHook() = [this](const AnsiString& name) -> TComponent* {
        return name == "Form1" ? &form : nullptr;
    };
    TDemoForm other{nullptr};
    ReadFormDescription(&other, "object Other: TDemoForm\n  Buddy = Form1.Label1\nend\n", "other.txt");
    EXPECT_EQ(other.Buddy, form.FindComponent("Label1"));
    TDemoForm broken{nullptr};
    EXPECT_THROW(ReadFormDescription(&broken, "object Broken: TDemoForm\n  Buddy = Nowhere.Label1\nend\n", "b.txt"),
                 EReadError);
    // The lambda captures this fixture, which is gone after the test, so the hook must not stay
    // installed.
    FindGlobalComponentHook() = nullptr;
}

// Adds to the fixture a parameter that carries a form through one description format into a second
// form.
class FormWriterTest : public FormReaderTest, public testing::WithParamInterface<TDescriptionFormat> {};

TEST_P(FormWriterTest, WhatIsWrittenReadsBackTheSame)
{
    ReadFormDescription(&form, FullDescription, "main.txt");
    auto& button = Child<TDemoButton>("Button1");
    // Line breaks inside a string cannot stand between quotes as they are, so this checks that
    // they survive along with the non-ASCII character.
    button.Caption = "It's\r\n\xE2\x98\xBA";
    button.Columns.Add();
    dynamic_cast<TDemoColumn*>(button.Columns.Add())->Title = "Z";

    TDemoForm copy{nullptr};
    GetParam()(&form, &copy);
    // Comparing the two descriptions covers all written properties at once; the checks below
    // confirm that the values themselves arrived, not just matching text.
    EXPECT_EQ(FormatFormDescription(DescribeComponent(&copy)), FormatFormDescription(DescribeComponent(&form)));
    auto* read = dynamic_cast<TDemoButton*>(copy.FindComponent("Button1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Caption, button.Caption);
    EXPECT_EQ(read->Hint, u"Gr\u00FCn");
    EXPECT_EQ(read->Color, 0x0000FF);
    EXPECT_EQ(read->Big, 123456789012);
    EXPECT_EQ(read->GetFont()->Style, (TDemoStyles{dsBold, dsUnderline}));
    // Handlers and references must point into the copy. If they still led to the original form,
    // the texts would match all the same, as only names are written.
    EXPECT_EQ(read->OnClick, TNotifyEvent(&copy, &TDemoForm::ButtonClick));
    ASSERT_EQ(read->Columns.Count(), 2) << "an item without stored properties stays an item";
    EXPECT_EQ(dynamic_cast<TDemoColumn*>(read->Columns.Items(1))->Title, "Z");
    EXPECT_EQ(copy.Buddy, copy.FindComponent("Label1"));
    EXPECT_EQ(dynamic_cast<TDemoLabel*>(copy.FindComponent("Label1"))->GetLines()->Text(), "first\nsecond line\n");
}

// Runs the round trip twice, once through text and once through the binary form.
INSTANTIATE_TEST_SUITE_P(Formats, FormWriterTest,
                         testing::Values(TDescriptionFormat(ThroughTextDescription),
                                         TDescriptionFormat(ThroughBinaryDescription)));

TEST_F(FormReaderTest, TheWriterLeavesOutDefaultsEmptiesAndUnboundEvents)
{
    TDemoControl control(nullptr);
    control.SetName("Plain");
    // The event is assigned, but to a lambda that has no published name, so there is nothing the
    // writer could put down for it.
    control.OnClick = TNotifyEvent::Bind([](TObject*) {});
    // Integer, Boolean, enumeration, character and set values are written even at zero or empty.
    // Empty strings, the floating-point zeros of Ratio and Stamp, empty lists and the null Buddy
    // are left out. Color appears as 0 because no colour name stands for that value.
    EXPECT_EQ(FormatFormDescription(DescribeComponent(&control)),
              "object Plain: TDemoControl\n  Left = 0\n  Visible = True\n  Align = daNone\n  Color = 0\n  Big = 0\n"
              "  Accel = 0\n  Font.Size = 8\n  Font.Style = []\nend\n");
}
