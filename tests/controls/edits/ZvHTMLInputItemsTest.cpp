/*
 * Checks the input fields and embedded controls that HTML text can contain. Parse fills the
 * renderer's own data, whose Focusables list holds these items in the order of the text; tests
 * fetch them from there and click them directly or through messages to an attached panel. State
 * changes are reported by OnInputChange, and GetTagText writes an item back as a tag from its
 * present state.
 */
#include "controls/edits/ZvHTMLInputItems.h"
#include "controls/edits/ZvHTMLRender.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/Panels.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class HTMLInputItemsTest : public BasicControlsTest {
protected:
    // Each call replaces the items, so item pointers from an earlier call must not be used
    // afterwards.
    TZvHTMLData& Parse(const char* Text)
    {
        render.Parse(UTF8Decode(Text));
        return *render.OwnData();
    }
    template <class T>
    T* Focusable(size_t N)
    {
        // An index out of range throws; an item of another type gives null, which the callers
        // check with an assertion.
        return dynamic_cast<T*>(render.OwnData()->Focusables.at(N));
    }
    std::string TagText(TZvHTMLItem* Item)
    {
        WideString text;
        Item->GetTagText(text);
        return UTF8Encode(text);
    }

    TZvHTMLRender render;
};

}  // namespace

TEST_F(HTMLInputItemsTest, RadioGroupsAndCheckBoxes)
{
    std::vector<bool> reported;
    render.OnInputChange = TZvHTMLInputChangeEvent::Bind(
        [&](TObject*, TZvHTMLItem* Item) { reported.push_back(static_cast<TZvHTMLInputItem*>(Item)->Checked); });
    // Group names ignore case, so "G" and "g" share group 1. The radio button without a name gets
    // 0 and adds no group.
    TZvHTMLData& data = Parse("<input type=radio name=G checked=1><input type=radio name=g>"
                              "<input type=radio><input type=checkbox checked=False value=v>");
    auto* a = Focusable<TZvHTMLInputItem>(0);
    auto* b = Focusable<TZvHTMLInputItem>(1);
    auto* alone = Focusable<TZvHTMLInputItem>(2);
    auto* box = Focusable<TZvHTMLInputItem>(3);
    ASSERT_TRUE(a && b && alone && box);
    EXPECT_EQ(a->GroupNumber, 1);
    EXPECT_EQ(b->GroupNumber, 1);
    EXPECT_EQ(alone->GroupNumber, 0);
    EXPECT_EQ(data.RadioGroups.GetCount(), 1);
    EXPECT_EQ(a->ItemWidth, 17);

    // Checking b unchecks a. The expected reports hold a single false although both a and b lose
    // their check in the end.
    b->Click();
    EXPECT_FALSE(a->Checked);
    EXPECT_TRUE(b->Checked);
    b->Click();  // the checked one unchecks
    EXPECT_FALSE(b->Checked);
    alone->Click();
    // A second click would uncheck it, as it did with b; the space key leaves a checked radio
    // button checked.
    alone->KeyPress(u' ');  // space checks a radio button
    EXPECT_TRUE(alone->Checked);
    box->KeyPress(u' ');
    box->KeyPress(u'x');
    EXPECT_TRUE(box->Checked);
    EXPECT_EQ(reported, (std::vector<bool>{true, true, false, true, true}));

    // The tag shows the state after the key press, not the checked=False it was parsed from. An
    // unchecked button gets no checked attribute.
    EXPECT_EQ(TagText(box), "<input type=\"checkbox\" checked=\"True\" value=\"v\" >");
    EXPECT_EQ(TagText(b), "<input type=\"radio\" name=\"g\" >");
}

TEST_F(HTMLInputItemsTest, BadValuesAndUnknownTypes)
{
    EXPECT_EQ(Parse("a<input type=checkbox checked=maybe>").Items.Count(), 0);  // the whole caption fails
    // A bad height is milder than a bad checked value: the item stays and keeps the default of 17.
    // The text type makes no item.
    TZvHTMLData& data = Parse("<input type=checkbox width=30 height=x><input type=text>");
    ASSERT_EQ(data.Focusables.size(), 1u);
    EXPECT_EQ(data.Focusables[0]->ItemWidth, 30);
    EXPECT_EQ(data.Focusables[0]->ItemHeight, 17);
}

TEST_F(HTMLInputItemsTest, MouseAndKeysOfTheAttachedControl)
{
    TForm* form = NewForm(200, 100);
    auto* host = Child<TPanel>(form, 0, 0, 200, 100);
    form->Show();
    render.Attach(host);
    TZvHTMLData& data = Parse("<input type=checkbox>");
    TBitmap canvas;
    canvas.SetSize(50, 30);
    render.Draw(canvas.Canvas(), TPoint{0, 0}, clNone, TRect{0, 0, 50, 30});
    // The message packs x into the low word and y into the high word, so this is the point (5, 5),
    // inside the 17-pixel box. The move to x = 40 further down is outside it.
    host->Perform(WM_MOUSEMOVE, 0, 5 | (5 << 16));
    EXPECT_EQ(data.ActiveItem, data.Focusables[0]);
    // Releasing the button is enough: it selects the item and toggles the box without a press
    // before it.
    host->Perform(WM_LBUTTONUP, 0, 5 | (5 << 16));
    EXPECT_EQ(data.SelectedItem, data.Focusables[0]);
    EXPECT_TRUE(Focusable<TZvHTMLInputItem>(0)->Checked);
    host->Perform(WM_KEYDOWN, ' ', 0);
    EXPECT_FALSE(Focusable<TZvHTMLInputItem>(0)->Checked);
    host->Perform(WM_MOUSEMOVE, 0, 40 | (5 << 16));
    EXPECT_EQ(data.ActiveItem, nullptr);
    render.Attach(nullptr);
}

TEST_F(HTMLInputItemsTest, ControlsOfRegisteredClasses)
{
    TForm* form = NewForm(200, 100);
    auto* host = Child<TPanel>(form, 0, 0, 200, 100);
    form->Show();
    render.Attach(host);
    // Attributes set properties of the new button by name. OnClick and the unknown Bogus are
    // passed over without failing the tag, and an unknown class makes no item.
    TZvHTMLData& data = Parse("<control vclclass=TButton width=50 height=21 Caption=\"Go on\" OnClick=Close Bogus=1>"
                              "<control vclclass=TForm><control vclclass=TNothing>");
    ASSERT_EQ(data.Focusables.size(), 1u);  // a form is no control here
    auto* item = Focusable<TZvHTMLControlItem>(0);
    ASSERT_TRUE(item && item->Control);
    auto* button = dynamic_cast<TButton*>(item->Control);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Owner(), host);
    EXPECT_EQ(button->Width(), 50);
    EXPECT_EQ(button->Height(), 21);
    EXPECT_EQ(button->Caption(), "Go on");
    EXPECT_FALSE(button->OnClick);  // events are never set from attributes
    // The attributes that were passed over are missing from the tag written back.
    EXPECT_EQ(TagText(item), "<control vclclass=\"TButton\" width=\"50\" height=\"21\" caption=\"Go on\" >");

    TBitmap canvas;
    canvas.SetSize(100, 40);
    render.Draw(canvas.Canvas(), TPoint{0, 0}, clNone, TRect{0, 0, 100, 40});
    EXPECT_TRUE(button->Visible());
    // Checked after drawing: the button then sits as a real child on the attached panel.
    EXPECT_EQ(button->Parent(), host);
    render.Parse(u"");  // the control goes with its item
    render.Attach(nullptr);
}
