/*
 * Runs the HTML list box on a headless form and checks links, cursors, published properties and
 * colours. Mouse input goes to the list, which looks for a link in the text of the row under the
 * point; a hit is reported through OnLinkClick and collected in the fixture's list of links. Over
 * a link the hand is shown while the Cursor property keeps its own value.
 */
#include "controls/edits/ZvHTMLExtListBox.h"

#include "platform/classes/TypeInfo.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class HTMLExtListBoxTest : public BasicControlsTest {
protected:
    // Two rows: the link of the first from x = 1 + 24 to 58 in the 8-pixel font (margin 1).
    TZvHTMLExtListBox* NewList()
    {
        TForm* form = NewForm(200, 200);
        auto* list = Child<TZvHTMLExtListBox>(form, 0, 0, 150, 100);
        list->Items()->Add("go <a href=\"one\">link</a>");
        list->Items()->Add("<a href=\"two\">x</a>");
        list->OnLinkClick =
            TZvHTMLLinkClickEvent::Bind([this](TObject*, const WideString& HRef) { links.push_back(HRef); });
        form->Show();
        Pump();
        return list;
    }
    // Asks the backend what is on screen. The list's Cursor() can differ from it, as it keeps the
    // value for places without a link.
    TCursor ShownCursor() { return Headless().CursorShape(Headless().CurrentCursor()); }
    std::vector<WideString> links;
};

// Hit tests take a text of their own.
class HookedListBox : public TZvHTMLExtListBox {
public:
    using TZvHTMLExtListBox::TZvHTMLExtListBox;

protected:
    // Replaces the text used for hit tests, not the stored item. 18 characters of 8 pixels make a
    // link about 144 pixels wide.
    void AdjustHitTestText(Integer Index, AnsiString& Text) override
    {
        Text = "<a href=\"hooked" + std::to_string(Index) + "\">" + std::string(18, 'x') + "</a>";
    }
};

}  // namespace

TEST_F(HTMLExtListBoxTest, LinksPerItem)
{
    TZvHTMLExtListBox* list = NewList();
    // Taken from the list, because the top of the second row depends on the height of the first.
    const TRect second = list->ItemRect(1);
    Click(list, {40, 5});
    Press(list, {40, 5}, TBackendMouseButton::Right);  // no menu: a click too
    Release(list, {40, 5}, TBackendMouseButton::Right);
    Click(list, {4, second.Top + 5});
    Click(list, {100, 5});  // beside the link: the list's own selection
    EXPECT_EQ(links, (std::vector<WideString>{u"one", u"one", u"two"}));
    EXPECT_EQ(list->ItemIndex(), 0);

    MoveTo(list, {40, 5});
    EXPECT_EQ(ShownCursor(), crHandPoint);
    EXPECT_EQ(list->Cursor(), crDefault);  // the cursor away from links
    MoveTo(list, {100, 5});
    EXPECT_EQ(ShownCursor(), crArrow);
    MoveTo(list, {40, 5});
    SetPropValue(list, "IsHTML", "False");  // as a form description sets it
    MoveTo(list, {41, 5});
    EXPECT_EQ(ShownCursor(), crArrow);
    Click(list, {40, 5});
    // Still three: with IsHTML off a click where the link was reports nothing.
    EXPECT_EQ(links.size(), 3u);
    EXPECT_TRUE(Holds(list, TRect{0, 0, 150, second.Top}, clWindowText));
}

TEST_F(HTMLExtListBoxTest, ANewCursorIsCheckedAgainstTheMouseAtOnce)
{
    TZvHTMLExtListBox* list = NewList();
    MoveTo(list, {40, 5});
    // Set by name while the mouse is over a link: the property changes at once, the hand stays
    // until the mouse leaves the link.
    SetPropValue(list, "Cursor", "crIBeam");
    EXPECT_EQ(ShownCursor(), crHandPoint);  // still over the link
    EXPECT_EQ(list->Cursor(), crIBeam);
    MoveTo(list, {100, 5});
    EXPECT_EQ(ShownCursor(), crIBeam);
    list->SetCursor(crCross);
    EXPECT_EQ(ShownCursor(), crCross);  // without a move of the mouse
    MoveTo(list, {40, 5});
    // This value is only kept for now, and shown after the move off the link below.
    list->SetCursor(crSizeAll);
    MoveTo(list, {100, 5});
    EXPECT_EQ(ShownCursor(), crSizeAll);
}

TEST_F(HTMLExtListBoxTest, PublishesTheListProperties)
{
    TZvHTMLExtListBox* list = NewList();
    // Form descriptions set properties by name, so a name missing from the type information could
    // not be loaded.
    for (const char* name :
         {"AutoComplete", "VirtualMode", "Columns", "Cursor", "IsHTML", "Items", "ItemAutoHeight", "EditOptions",
          "LargeTextOptions", "VerticalScrollBar", "Margin", "MultiLine", "ThemeMode", "ThemeGlobalMode",
          "HorzGridColor", "HorzGridStyle", "HorzGridLine", "LinkColor", "LinkPopupMenu", "LinkStyle", "OnEditShow",
          "OnEditMeasure", "OnEditChange", "OnEditHide", "OnData", "OnDataObject", "OnDataFind", "OnLinkClick",
          "OnImageNeeded", "OnVariableNeeded"})
        EXPECT_TRUE(IsPublishedProp(list, name)) << name;
    SetPropValue(list, "VerticalScrollBar", "False");
    EXPECT_FALSE(list->VerticalScrollBar());
}

TEST_F(HTMLExtListBoxTest, LinkColourRepaintsNothingAndHitTestsTakeTheHooks)
{
    TZvHTMLExtListBox* list = NewList();
    // This area lies inside the link text of the first row, which runs from x = 25 to 58, so its
    // colour comes from the link alone.
    EXPECT_TRUE(Holds(list, TRect{26, 0, 56, 13}, clBlue));
    // The setter only stores the colour; the old pixels stay until something repaints the list.
    list->SetLinkColor(clRed);
    EXPECT_FALSE(Holds(list, TRect{26, 0, 56, 13}, clRed));
    list->Invalidate();
    EXPECT_TRUE(Holds(list, TRect{26, 0, 56, 13}, clRed));

    TForm* form = NewForm(200, 200);
    auto* hooked = Child<HookedListBox>(form, 0, 0, 150, 100);
    hooked->Items()->Add("plain");
    hooked->Items()->Add("plain");
    hooked->OnLinkClick =
        TZvHTMLLinkClickEvent::Bind([this](TObject*, const WideString& HRef) { links.push_back(HRef); });
    form->Show();
    Pump();
    // The stored item is "plain" and has no link, so "hooked1" can come only from the hook, called
    // with index 1. x = 100 is inside the hooked link.
    Click(hooked, {100, hooked->ItemRect(1).Top + 5});
    EXPECT_EQ(links, (std::vector<WideString>{u"hooked1"}));
}
