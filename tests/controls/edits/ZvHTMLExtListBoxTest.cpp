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
    std::vector<WideString> links;
};

}  // namespace

TEST_F(HTMLExtListBoxTest, LinksPerItem)
{
    TZvHTMLExtListBox* list = NewList();
    const TRect second = list->ItemRect(1);
    Click(list, {40, 5});
    Press(list, {40, 5}, TBackendMouseButton::Right);  // no menu: a click too
    Release(list, {40, 5}, TBackendMouseButton::Right);
    Click(list, {4, second.Top + 5});
    Click(list, {100, 5});  // beside the link: the list's own selection
    EXPECT_EQ(links, (std::vector<WideString>{u"one", u"one", u"two"}));
    EXPECT_EQ(list->ItemIndex(), 0);

    MoveTo(list, {40, 5});
    EXPECT_EQ(list->Cursor(), crHandPoint);
    MoveTo(list, {100, 5});
    EXPECT_EQ(list->Cursor(), crDefault);
    MoveTo(list, {40, 5});
    SetPropValue(list, "IsHTML", "False");  // as a form description sets it
    MoveTo(list, {41, 5});
    EXPECT_EQ(list->Cursor(), crDefault);
    Click(list, {40, 5});
    EXPECT_EQ(links.size(), 3u);
    EXPECT_TRUE(Holds(list, TRect{0, 0, 150, second.Top}, clWindowText));
}
