/*
 * Checks an HTML header control with one section that holds a link and one with plain text. Moves
 * of the mouse switch the cursor over link text, and presses are turned into link clicks or a
 * popup menu, while the divider between sections keeps resizing. The fixture collects link clicks
 * and section clicks separately, so a press that reaches the wrong handler shows up. Switching
 * IsHTML off gives back the header's ordinary behaviour.
 */
#include "controls/edits/ZvHTMLHeaderControl.h"

#include "platform/classes/TypeInfo.h"
#include "platform/ui/stdctrls/Menus.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class TRecordingMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    std::vector<TPoint> Shown;
    // Records the point instead of opening a menu, so the tests can check where it would have
    // appeared.
    void Popup(Integer X, Integer Y) override { Shown.push_back(TPoint{X, Y}); }
};

class HTMLHeaderControlTest : public BasicControlsTest {
protected:
    // "go link" over 120 pixels (the link from x = 27 to 60 in the 8-pixel font) and "plain" over 80.
    TZvHTMLHeaderControl* NewHeader()
    {
        form = NewForm(300, 100);
        auto* header = Child<TZvHTMLHeaderControl>(form, 0, 0, 300, 17);
        for (auto [text, width] : {std::pair{"go <a href=\"one\">link</a>", 120}, {"plain", 80}}) {
            THeaderSection* section = header->Sections()->Add();
            section->SetText(text);
            section->SetWidth(width);
        }
        header->OnLinkClick =
            TZvHTMLLinkClickEvent::Bind([this](TObject*, const WideString& HRef) { links.push_back(HRef); });
        header->OnSectionClick =
            TSectionNotifyEvent::Bind([this](THeaderControl*, THeaderSection* S) { sections.push_back(S->Index()); });
        form->Show();
        Pump();
        return header;
    }

    // Kept for the tests that need a place outside the header or an owner for a menu.
    TForm* form = nullptr;
    std::vector<WideString> links;
    std::vector<Integer> sections;
};

}  // namespace

TEST_F(HTMLHeaderControlTest, HandCursorOverLinkTextOnly)
{
    TZvHTMLHeaderControl* header = NewHeader();
    // The link spans x = 27 to 60: 59 is still on it, 70 is beside it in the same section, and 150
    // is in the second section. The last step comes back from there to the link.
    struct Step {
        TPoint At;
        TCursor Cursor;
    } steps[] = {{{40, 8}, crHandPoint}, {{10, 8}, crDefault}, {{59, 8}, crHandPoint}, {{70, 8}, crDefault},
                 {{150, 8}, crDefault}, {{30, 8}, crHandPoint}};
    for (const Step& s : steps) {
        MoveTo(header, s.At);
        Pump();
        EXPECT_EQ(header->Cursor(), s.Cursor) << s.At.X;
    }
    // y = 60 is on the form, below the header's 17 pixels.
    MoveTo(form, TPoint{150, 60});  // leaving restores the cursor
    Pump();
    EXPECT_EQ(header->Cursor(), crDefault);
}

TEST_F(HTMLHeaderControlTest, PressesOnLinksGoToTheLinkOnly)
{
    TZvHTMLHeaderControl* header = NewHeader();
    Click(header, {40, 8});
    Press(header, {40, 8}, TBackendMouseButton::Right);  // no menu: a click too
    Release(header, {40, 8}, TBackendMouseButton::Right);
    Click(header, {10, 8});  // beside the link, inside the hot section: nothing
    Click(header, {150, 8});
    EXPECT_EQ(links, (std::vector<WideString>{u"one", u"one"}));
    // With HTML captions a click beside a link reports no section either, not even in the section
    // that has no link.
    EXPECT_TRUE(sections.empty());
    SetPropValue(header, "IsHTML", "False");
    Click(header, {150, 8});
    EXPECT_EQ(sections, (std::vector<Integer>{1})) << "plain captions: the header's own press";
    SetPropValue(header, "IsHTML", "True");

    auto* menu = new TRecordingMenu(form);
    // From now on a right press on the link opens the menu instead of counting as a click.
    header->SetLinkPopupMenu(menu);
    Press(header, {40, 8}, TBackendMouseButton::Right);
    Release(header, {40, 8}, TBackendMouseButton::Right);
    // With AutoPopup off the right press does neither: the links stay at 2 and the menu was shown
    // only once.
    menu->SetAutoPopup(false);
    Press(header, {40, 8}, TBackendMouseButton::Right);
    Release(header, {40, 8}, TBackendMouseButton::Right);
    EXPECT_EQ(links.size(), 2u);
    ASSERT_EQ(menu->Shown.size(), 1u);
    // The menu gets screen coordinates, so the point in the header has to be converted.
    EXPECT_EQ(menu->Shown[0], header->ClientToScreen(TPoint{40, 8}));
    EXPECT_EQ(menu->PopupComponent(), header);
    // The header must drop its pointer when the menu is destroyed, or it would keep a dangling
    // one.
    delete menu;
    EXPECT_EQ(header->LinkPopupMenu(), nullptr);

    // The divider stands at the first section's width, 120. Dragging it 30 pixels to the right
    // makes the section 150 wide.
    Press(header, {120, 8});  // the divider still resizes
    MoveTo(header, {150, 8});
    Release(header, {150, 8});
    Pump();
    EXPECT_EQ(header->Sections()->Items(0)->Width(), 150);
}

TEST_F(HTMLHeaderControlTest, LinksAreFoundOnOneLine)
{
    // Too narrow for "go link" on one line: drawn wrapped, the link is still looked for on the first line.
    TZvHTMLHeaderControl* header = NewHeader();
    // "go link" reaches x = 60 and no longer fits, but x = 40 is inside both the section and the
    // unwrapped link.
    header->Sections()->Items(0)->SetWidth(50);
    MoveTo(header, {40, 8});
    Pump();
    EXPECT_EQ(header->Cursor(), crHandPoint);
}

TEST_F(HTMLHeaderControlTest, PlainCaptionsShowTheTags)
{
    TZvHTMLHeaderControl* header = NewHeader();
    EXPECT_TRUE(Holds(header, TRect{27, 0, 60, 17}, clBlue));
    SetPropValue(header, "IsHTML", "False");  // as a form description sets it
    header->Invalidate();
    // The tags are now part of the caption, and no text is drawn in the link colour.
    EXPECT_FALSE(Holds(header, TRect{0, 0, 120, 17}, clBlue));
    MoveTo(header, {40, 8});
    Pump();
    EXPECT_EQ(header->Cursor(), crDefault);
}

TEST_F(HTMLHeaderControlTest, AnImageMovesTheCaptionAndItsLinks)
{
    TZvHTMLHeaderControl* header = NewHeader();
    TCustomImageList images(nullptr);
    AddSolidImage(&images, clRed);
    header->SetImages(&images);
    header->Sections()->Items(0)->SetImageIndex(0);
    EXPECT_EQ(Pixel(header, {2, 0}), clRed) << "at the section's top";
    // The image shifts the caption by 17 pixels, so the link moves from 27..60 to 44..77. Hit
    // tests must follow: 30 is off the link now and 70 is on it.
    EXPECT_TRUE(Holds(header, TRect{44, 0, 77, 17}, clBlue));
    EXPECT_FALSE(Holds(header, TRect{18, 0, 44, 17}, clBlue));
    for (auto [x, cursor] : {std::pair{30, crDefault}, {70, crHandPoint}}) {
        MoveTo(header, {x, 8});
        Pump();
        EXPECT_EQ(header->Cursor(), cursor) << x;
    }
    // The image list is a local of this test, so the header lets go of it before it is destroyed.
    header->SetImages(nullptr);
}
