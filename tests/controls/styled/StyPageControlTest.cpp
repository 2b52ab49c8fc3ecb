/*
 * Runs the styled page control on a real form and checks which page is active after code, mouse,
 * keyboard or docking asks for a change, what text and size the tabs get, and what is painted,
 * probed by single pixels. NewPages builds the form, the control and its sheets, and each test
 * calls it before touching the control. Settings are changed after that, and Pump lets messages
 * and painting finish before pixels are read. With the environment variable ZV_SHOT set, some
 * painting tests also save the form as a picture.
 */
#include "controls/styled/StyPageControl.h"
#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowPng.h"
#include "tests/controls/styled/StyledTest.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/ProgramPageLook.h"

namespace {

class StyPageControlTest : public StyledTest {
protected:
    // A page control with the program's settings and three sheets.
    TStyPageControl* NewPages(Integer Sheets = 3)
    {
        form = NewForm(320, 200);
        form->SetColor(clBtnFace);
        pages = Child<TStyPageControl>(form, 10, 10, 300, 180);
        SetProgramPageLook(pages);
        // Sheets may be 0 to 3, as there are three captions. Each ends in two blanks because the
        // tab text drops the last two characters: "  Monitor  " becomes "  Monitor".
        const char* captions[] = {"  Monitor  ", "  Graphic  ", "  Process  "};
        for (Integer i = 0; i < Sheets; ++i) {
            auto* sheet = new TStyTabSheet(form);
            sheet->SetCaption(captions[i]);
            sheet->SetPageControl(pages);
        }
        // Comes after the loop because a page can only be chosen once it exists. With no sheets
        // the index equals PageCount, which leaves no page active.
        pages->SetActivePageIndex(0);
        form->Show();
        Pump();
        return pages;
    }
    TForm* form = nullptr;
    TStyPageControl* pages = nullptr;
};

TEST_F(StyPageControlTest, ActivePageFollowsIndexAndRefusesOutsideThePages)
{
    NewPages();
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
    EXPECT_TRUE(pages->Pages(0)->Visible());
    pages->SetActivePageIndex(2);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_FALSE(pages->Pages(0)->Visible());
    EXPECT_TRUE(pages->Pages(2)->Visible());
    // The first index past the end raises nothing and clears the active page. Pages(3) and
    // SetPageIndex, in contrast, refuse such a value with an exception.
    pages->SetActivePageIndex(pages->PageCount());
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_EQ(pages->ActivePageIndex(), -1);
    ExpectRaises<EListError>([&] { pages->Pages(3); }, "List index out of bounds (3)");
    // The message is German and written in UTF-8 bytes, with \xC3\xBC for ü and \xC3\x9F for ß.
    // Its upper bound of 2 is PageCount - 1.
    for (Integer index : {-1, 3})
        ExpectRaises<EListError>([&] { pages->Pages(1)->SetPageIndex(index); },
                                 Format("%d ist ein ung\xC3\xBCltiger Wert f\xC3\xBCr PageIndex. PageIndex mu\xC3\x9F "
                                        "zwischen 0 und 2 liegen",
                                        {index}));
    pages->Pages(2)->SetPageIndex(0);
    EXPECT_EQ(pages->Pages(0)->Caption(), "  Process  ");
}

// Reaches the page control's reaction to a change of the native selection.
struct TSelectionChange : TStyPageControl {
    // Naming Change through the derived struct gives access to it even where it is protected. The
    // resulting member pointer belongs to the class that declares Change, so it can be applied to
    // a plain TStyPageControl, and no object of this struct is ever created.
    static void Report(TStyPageControl* Pages) { (Pages->*&TSelectionChange::Change)(); }
};

TEST_F(StyPageControlTest, NoNativeSelectionLeavesNoActivePage)
{
    NewPages();
    Integer changes = 0;
    pages->OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    // The selection is set by code and the change is then reported by hand through Report. The
    // count of 1 shows that OnChange also comes when the change leaves no page active.
    pages->SetTabIndex(-1);
    TSelectionChange::Report(pages);
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_FALSE(pages->Pages(0)->Visible());
    EXPECT_EQ(changes, 1);
    pages->SetTabIndex(1);
    TSelectionChange::Report(pages);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
}

TEST_F(StyPageControlTest, TabEnableRefusesOnlyDisablingTheActiveSheet)
{
    NewPages();
    TStyTabSheet* active = pages->Pages(0);
    TStyTabSheet* other = pages->Pages(1);
    // The refusal must leave the sheet enabled. Setting the value it already has is allowed, and
    // so is disabling a sheet that is not active.
    ExpectRaises<Exception>([&] { active->SetTabEnable(false); }, "Can not disable active tab.");
    EXPECT_TRUE(active->TabEnable());
    EXPECT_NO_THROW(active->SetTabEnable(true));
    EXPECT_NO_THROW(other->SetTabEnable(false));
    EXPECT_FALSE(other->TabEnable());

    // A disabled sheet is not taken: by code, by mouse, by keyboard.
    pages->SetActivePage(other);
    EXPECT_EQ(pages->ActivePage(), active);
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePage(), active);
    Integer changes = 0;
    pages->OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    const TRect tab = pages->TabRect(1);
    Click(pages, {tab.Left + 5, tab.Top + 5});
    EXPECT_EQ(pages->ActivePage(), active);

    // The same click at the same point now turns the page, which proves that the earlier one
    // failed because the sheet was disabled and not because it missed the tab.
    EXPECT_NO_THROW(other->SetTabEnable(true));
    Click(pages, {tab.Left + 5, tab.Top + 5});
    EXPECT_EQ(pages->ActivePage(), other);
    EXPECT_GE(changes, 1);
}

TEST_F(StyPageControlTest, CtrlTabTurnsToTheNextEnabledPage)
{
    NewPages();
    // With the middle page disabled, Ctrl+Tab must go from 0 to 2 and Ctrl+Shift+Tab from 2 back
    // to 0, passing over 1 both ways.
    pages->Pages(1)->SetTabEnable(false);
    pages->SetTabStop(true);
    pages->SetFocus();
    Pump();
    Key(VK_TAB, bmCtrl);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    Key(VK_TAB, bmCtrl | bmShift);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
}

TEST_F(StyPageControlTest, KeyboardTurnsAskForThePageTheyGoTo)
{
    NewPages();
    MoveTo(pages, {150, 150});  // no tab under the mouse
    Integer target = -1;
    // The handler records the index it is asked about and leaves the bool alone, so the change
    // goes on. Going back from page 0 wraps round to 2, then leads to 1, and going forward leads
    // to 2 again.
    pages->OnCanChange = TCanChangeEvent::Bind([&](TObject*, Integer, Integer NewIndex, bool&) { target = NewIndex; });
    pages->SetFocus();
    Pump();
    Key(VK_TAB, bmCtrl | bmShift);
    EXPECT_EQ(target, 2);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    Key(VK_TAB, bmCtrl | bmShift);
    EXPECT_EQ(target, 1);
    Key(VK_TAB, bmCtrl);
    EXPECT_EQ(target, 2);
}

TEST_F(StyPageControlTest, AnAcceleratorTakesOnlyTheTabOfAnEnabledSheet)
{
    NewPages();
    pages->Pages(1)->SetCaption("&Graphic  ");
    // This is the ordinary Enabled of a control, not TabEnable as in the tests above. While it is
    // off, Alt+G must leave page 0 active.
    pages->Pages(1)->SetEnabled(false);
    Key('G', bmAlt);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    pages->Pages(1)->SetEnabled(true);
    Key('G', bmAlt);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
}

TEST_F(StyPageControlTest, AControlThatKeepsTheFocusKeepsItsPage)
{
    NewPages();
    auto* edit = Child<TEdit>(pages->Pages(0), 10, 10, 80, 21);
    edit->SetFocus();
    Pump();
    bool keep = true;
    // While keep is set the edit takes the focus back as it loses it, so the page turn has to be
    // given up. The active page, the native tab index and the sheet's visibility must then still
    // agree; otherwise the tab of one page would stand over the content of another. The handler
    // holds keep by reference, so clearing it below takes effect at once.
    edit->OnExit = TNotifyEvent::Bind([&](TObject*) {
        if (keep) edit->SetFocus();
    });
    Key(VK_TAB, bmCtrl);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    EXPECT_EQ(pages->TabIndex(), 0);
    EXPECT_TRUE(pages->Pages(0)->Visible());
    EXPECT_EQ(form->ActiveControl(), edit);

    keep = false;
    // Gives the second page a control that can take the focus. Once the turn succeeds, the focus
    // must have moved on to it and not stay with the edit on the hidden page.
    auto* next = Child<TEdit>(pages->Pages(1), 10, 10, 80, 21);
    Key(VK_TAB, bmCtrl);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_FALSE(pages->Pages(0)->Visible());
    EXPECT_EQ(form->ActiveControl(), next);
}

TEST_F(StyPageControlTest, TabTextAndCloseBox)
{
    NewPages(1);
    TStyTabSheet* sheet = pages->Pages(0);
    // The caption loses its two closing blanks. Switching on the close box appends three blanks to
    // that shortened text, which makes the tab longer.
    EXPECT_EQ(pages->Tabs()->Strings(0), "  Monitor");
    sheet->SetShowClose(true);
    EXPECT_EQ(pages->Tabs()->Strings(0), "  Monitor   ");
    Pump();
    bool closed = false;
    sheet->OnClose = TNotifyEvent::Bind([&](TObject*) { closed = true; });
    const TRect box = pages->CloseBoxRect(0);
    Click(pages, {box.Left + 5, box.Top + 5});
    EXPECT_TRUE(closed);
    // The closed sheet leaves the pages but is kept: ClosedSheets holds it as the second member of
    // its entry. As it was the only page, none is active afterwards.
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_EQ(pages->PageCount(), 0);
    ASSERT_EQ(pages->ClosedSheets().size(), 1u);
    EXPECT_EQ(pages->ClosedSheets()[0].second, sheet);
}

// The measuring text is the caption less its last two characters, however many bytes they take.
TEST_F(StyPageControlTest, TabTextDropsTheLastTwoCharacters)
{
    NewPages(1);
    // "Größe" loses ß and e, which are two characters but three bytes; taking off two bytes would
    // cut ß in half. Captions of one or two characters leave an empty text. The first literal is
    // split before its last letter because e is a hex digit and would otherwise be read as part of
    // the escape \x9F.
    const struct {
        const char* Caption;
        const char* TabText;
    } cases[] = {
        {"Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6"},         // Größe
        {"  Ma\xC3\x9F  ", "  Ma\xC3\x9F"},                  // a blank each side of Maß
        {"Ma\xC3\x9F", "M"},
        {"\xC3\x84\xC3\x96\xC3\x9C", "\xC3\x84"},           // ÄÖÜ
        {"\xC3\x96l", ""},
        {"x", ""},
    };
    for (const auto& c : cases) {
        pages->Pages(0)->SetCaption(c.Caption);
        EXPECT_EQ(pages->Tabs()->Strings(0), c.TabText) << c.Caption;
    }
}

// The active tab is as much longer as its caption is wider in the active font, of any style; the others keep
// their measuring text.
TEST_F(StyPageControlTest, TheActiveTabHoldsItsCaptionInTheActiveFont)
{
    NewPages();
    // A height of 26 makes the caption of the active tab clearly wider than in the normal font, so
    // a tab sized for the normal font would be too short.
    pages->ActiveFont()->SetHeight(26);
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->Tabs()->Strings(0), "  Monitor");
    const TRect tab = pages->TabRect(1);
    // Measures on a bitmap of its own with the same font. The caption starts 4 pixels inside the
    // tab and must end before its last column, tab.Right - 1.
    TBitmap measure;
    measure.Canvas()->Font()->Assign(pages->ActiveFont());
    EXPECT_LE(tab.Left + 4 + measure.Canvas()->TextWidth("  Graphic"), tab.Right - 1);
}

TEST_F(StyPageControlTest, DefaultTabColorRecoloursOnlySheetsStillUsingIt)
{
    NewPages();
    pages->Pages(1)->SetTabColor(clRed);
    pages->SetDefaultTabColor(clYellow);
    EXPECT_EQ(pages->Pages(0)->TabColor(), clYellow);
    EXPECT_EQ(pages->Pages(1)->TabColor(), clRed);
    EXPECT_EQ(pages->Pages(2)->TabColor(), clYellow);
    EXPECT_EQ(pages->Version(), "1.5.0.7");
}

// A control that takes its parent's colour shows what its sheet paints: the page control's colour under a sheet
// without a colour of its own (following it when it changes), else the sheet's.
TEST_F(StyPageControlTest, ControlsTakeTheColourTheirSheetPaints)
{
    NewPages(2);
    SetOrdProp(pages->Pages(0), "Color", clNone);  // as the program's descriptions give it
    SetOrdProp(pages->Pages(1), "Color", clAqua);
    std::vector<TLabel*> labels;
    for (Integer i = 0; i < 2; ++i) {
        labels.push_back(Child<TLabel>(pages->Pages(i), 20, 20, 60, 16));
        // An opaque label fills its rectangle with its own colour. A transparent one would let the
        // sheet show through and prove nothing about the colour it took over.
        labels.back()->SetTransparent(false);
    }
    EXPECT_EQ(GetOrdProp(pages->Pages(0), "Color"), clNone);
    // The rows build on each other. Sheet 0 is read under clBtnFace and again after the page
    // control has turned yellow; sheet 1 comes last, where its own aqua wins over that yellow.
    const struct {
        Integer Page;
        TColor PageControl;
        TColor Shown;
    } cases[] = {{0, clBtnFace, clBtnFace}, {0, clYellow, clYellow}, {1, clYellow, clAqua}};
    for (const auto& c : cases) {
        pages->SetColor(c.PageControl);
        pages->SetActivePageIndex(c.Page);
        Pump();
        TStyTabSheet* sheet = pages->Pages(c.Page);
        EXPECT_EQ(ColorToRGB(Pixel(sheet, {5, 5})), ColorToRGB(c.Shown)) << "sheet " << c.Page;
        EXPECT_EQ(ColorToRGB(Pixel(labels[c.Page], {30, 8})), ColorToRGB(c.Shown)) << "label on sheet " << c.Page;
        // Compared without ColorToRGB, because the label must hold the very colour constant, such
        // as clBtnFace, and not the RGB value it stands for.
        EXPECT_EQ(labels[c.Page]->Color(), c.Shown) << c.Page;
        EXPECT_TRUE(labels[c.Page]->ParentColor()) << c.Page;
    }
}

// The first row (from the top) with ink of the text colour inside a rectangle, -1 without any.
Integer FirstInkRow(StyledTest& Test, std::function<TColor(TPoint)> Pixel, const TRect& Area, TColor Ink)
{
    // Rows form the outer loop, so the first hit is also the topmost one. Only exact matches
    // count, so blended edge pixels of the letters are passed over.
    for (Integer y = Area.Top; y < Area.Bottom; ++y)
        for (Integer x = Area.Left; x < Area.Right; ++x)
            if (ColorToRGB(Pixel({x, y})) == ColorToRGB(Ink)) return y;
    return -1;
}

TEST_F(StyPageControlTest, PaintsTabsWithTheProgramsSettings)
{
    NewPages();
    pages->Pages(2)->SetTabEnable(false);
    Pump();
    if (const char* shot = getenv("ZV_SHOT")) SaveWindowAsPng(form, shot);
    auto pixel = [&](TPoint p) { return ColorToRGB(Pixel(pages, p)); };
    const TRect active = pages->TabRect(0), inactive = pages->TabRect(1), disabled = pages->TabRect(2);
    const Integer b = active.Bottom;

    EXPECT_EQ(pixel({active.Right - 3, active.Top + 2}), ColorToRGB(clWhite)) << "white active tab";
    // In a TColorRef the low byte is red and bits 16 to 23 are blue. Red must be at most 0xC8 =
    // 200 at the top of the inactive tab and more than 16 higher near its bottom. Equal red and
    // blue at the top stand for grey.
    const TColorRef high = pixel({inactive.Right - 3, inactive.Top}), low = pixel({inactive.Right - 3, b - 2});
    EXPECT_LE(high & 0xFF, 0xC8u) << "silver at the top";
    EXPECT_GT(low & 0xFF, (high & 0xFF) + 0x10) << "lightening toward white";
    EXPECT_EQ(high & 0xFF, (high >> 16) & 0xFF) << "grey bands";
    EXPECT_EQ(pixel({pages->Width() - 5, 2}), TColorRef(0x0095CDC2)) << "strip behind the tabs";
    EXPECT_EQ(pixel({inactive.Left, inactive.Top + 3}), TColorRef(0x808080)) << "tab outline";

    const Integer w = pages->Width(), h = pages->Height();
    EXPECT_EQ(pixel({0, h / 2}), TColorRef(0x828282)) << "sheet border";
    EXPECT_EQ(pixel({1, h - 3}), TColorRef(0x828282)) << "chamfer";
    EXPECT_NE(pixel({0, h - 1}), TColorRef(0x828282)) << "corner cut";
    EXPECT_NE(pixel({w - 1, h - 1}), TColorRef(0x828282));
    for (const Integer x : {0, w - 1}) {  // both edges lose their last 4 pixels and keep the rest
        EXPECT_EQ(pixel({x, h - 6}), TColorRef(0x828282)) << x;
        EXPECT_NE(pixel({x, h - 5}), TColorRef(0x828282)) << x;
    }
    // The same check along the bottom edge. With w = 300, columns 4 and 295 must be free of the
    // border, and columns 5 and 294 must carry it.
    for (const Integer x : {4, w - 5}) {
        EXPECT_NE(pixel({x, h - 1}), TColorRef(0x828282)) << x;
        EXPECT_EQ(pixel({x == 4 ? 5 : w - 6, h - 1}), TColorRef(0x828282)) << x;
    }

    // Both rows are counted from the control's top, not from each tab's own. If neither caption
    // were found, both results would be -1 and the difference 0, so the check would fail as well.
    const Integer activeInk = FirstInkRow(*this, pixel, Rect(active.Left, active.Top, active.Right, b), clBlack);
    const Integer otherInk = FirstInkRow(*this, pixel, Rect(inactive.Left, inactive.Top, inactive.Right, b), clBlack);
    EXPECT_EQ(activeInk - otherInk, 2) << "active caption lower";
    // The area is narrowed by 2 pixels at each side because the tab outline has the same grey,
    // 0x808080, and would otherwise be taken for the caption.
    EXPECT_GT(FirstInkRow(*this, pixel, Rect(disabled.Left + 2, disabled.Top, disabled.Right - 2, b), 0x808080), 0)
        << "grey disabled caption";
}

TEST_F(StyPageControlTest, TabsAtEverySideKeepTheLookTurnedToTheirSide)
{
    struct Case {
        TTabPosition Position;
        TPoint StripProbe;    // a point of the strip behind the tabs, clear of them
        TPoint Chamfer;       // the chamfer's middle pixel in the corner away from the tabs
        TPoint CutCorner;
    };
    // These repeat the size NewPages gives the control. The points below are worked out from them
    // and have to change with it.
    const Integer w = 300, h = 180;
    // The corner probed is always one on the side facing away from the tabs: the bottom left (0,
    // 179) for tpTop, the top left for tpBottom and tpRight, and the top right (299, 0) for
    // tpLeft.
    const Case cases[] = {
        {tpTop, {w - 5, 2}, {1, h - 3}, {0, h - 1}},
        {tpBottom, {w - 5, h - 3}, {1, 2}, {0, 0}},
        {tpLeft, {0, h - 5}, {w - 3, 1}, {w - 1, 0}},
        {tpRight, {w - 1, h - 5}, {2, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        NewPages();
        pages->SetTabPosition(c.Position);
        Pump();
        // Here the variable is only a prefix. The number of the position and ".png" are appended,
        // so the four pictures don't overwrite each other.
        if (const char* shot = getenv("ZV_SHOT")) SaveWindowAsPng(form, AnsiString(shot) + std::to_string(c.Position) + ".png");
        auto pixel = [&](TPoint p) { return ColorToRGB(Pixel(pages, p)); };
        EXPECT_EQ(pixel(c.StripProbe), TColorRef(0x0095CDC2)) << c.Position;
        EXPECT_EQ(pixel(c.Chamfer), TColorRef(0x828282)) << c.Position;
        EXPECT_NE(pixel(c.CutCorner), TColorRef(0x828282)) << c.Position;
        const TRect active = pages->TabRect(0), inactive = pages->TabRect(1);
        // The middle of the active tab may fall on a letter, so either a white pixel there or
        // black text somewhere on the tab is accepted.
        EXPECT_EQ(pixel({(active.Left + active.Right) / 2, (active.Top + active.Bottom) / 2 + 0}) == TColorRef(0xFFFFFF) ||
                      InkIn(pages, active, clBlack) > 0,
                  true)
            << c.Position;
        EXPECT_GT(InkIn(pages, inactive, clBlack), 5) << "a caption on the inactive tab at " << c.Position;
        const TRect box = pages->CloseBoxRect(0);
        // The rectangle is asked for although this test switches no close box on. It must follow
        // the tab to every side, with 2 pixels of tolerance at each edge.
        EXPECT_TRUE(box.Left >= active.Left - 2 && box.Right <= active.Right + 2 && box.Top >= active.Top - 2 &&
                    box.Bottom <= active.Bottom + 2)
            << "the close box stays on its tab at " << c.Position;
    }
}

TEST_F(StyPageControlTest, SideTabsTurnTheirCaptions)
{
    for (TTabPosition position : {tpLeft, tpRight}) {
        NewPages();
        pages->SetTabPosition(position);
        // The bounds of the black pixels stand for the caption. Turned by a quarter it must be
        // more than twice as high as it is wide. An empty rectangle means that no caption was
        // found, so that is ruled out first.
        const TRect tab = pages->TabRect(1), ink = InkBounds(pages, tab, clBlack);
        ASSERT_FALSE(IsRectEmpty(ink)) << position;
        EXPECT_GT(ink.Height(), 2 * ink.Width()) << position;
        EXPECT_GT(tab.Height(), tab.Width()) << "the tab as long as its caption at " << position;
    }
}

TEST_F(StyPageControlTest, OnDrawTabLeavesFillPictureAndCaptionToTheHandler)
{
    NewPages();
    TBitmap picture;
    picture.SetWidth(10);
    picture.SetHeight(8);
    picture.Canvas()->Brush()->SetColor(clLime);
    picture.Canvas()->FillRect(Rect(0, 0, 10, 8));
    pages->SetTabBackGround(&picture);
    std::vector<Integer> drawn;
    // The handler only notes the tab's index and draws nothing, so any caption or picture found on
    // a tab would be the control's own.
    pages->OnDrawTab = TDrawTabEvent::Bind([&](TCustomTabControl*, Integer Tab, const TRect&, bool) { drawn.push_back(Tab); });
    Pump();
    // The tabs are drawn from the last to the first, with the active one at the end. The exact
    // list also shows that each was drawn once, since a second pass would make it longer.
    EXPECT_EQ(drawn, (std::vector<Integer>{2, 1, 0}));
    const TRect tab = pages->TabRect(1);
    const TRect inside = Rect(tab.Left + 2, tab.Top + 2, tab.Right - 2, tab.Bottom - 2);
    EXPECT_EQ(InkIn(pages, inside, clBlack), 0) << "no caption";
    EXPECT_EQ(InkIn(pages, inside, clLime), 0) << "no picture";
    // The outline's upper edge lies in the single row just above the tab's rectangle, which is why
    // that row alone is searched.
    EXPECT_GT(InkIn(pages, Rect(tab.Left, tab.Top - 1, tab.Right, tab.Top), 0x808080), 5) << "the outline stays";
}

TEST_F(StyPageControlTest, PicturesImagesAndTheClassicLook)
{
    NewPages();
    const Integer plain = pages->TabRect(0).Width();
    TCustomImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap red;
    red.SetWidth(16);
    red.SetHeight(16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&red, nullptr);
    pages->SetImages(&images);
    pages->TabMargin()->SetLeftMargin(3);
    // The tab grows by the image's 16 pixels and the margin's 3, together 19. The control's own
    // image list is one pixel wider than that, 20.
    EXPECT_EQ(pages->TabRect(0).Width(), plain + 16 + 3) << "room for the image and the margin";
    EXPECT_EQ(pages->TabImages()->Width(), 1 + 16 + 3);
    // Sheet 0 is given no index and still shows the only image in the list, so a sheet that should
    // have none must be set to -1.
    pages->Pages(1)->SetImageIndex(-1);
    Pump();
    EXPECT_GT(InkIn(pages, pages->TabRect(0), clRed), 100) << "the first sheet's image";
    EXPECT_EQ(InkIn(pages, pages->TabRect(1), clRed), 0) << "no image";

    TBitmap picture;
    picture.SetWidth(10);
    picture.SetHeight(8);
    picture.Canvas()->Brush()->SetColor(clLime);
    picture.Canvas()->FillRect(Rect(0, 0, 10, 8));
    picture.Canvas()->SetPixels(0, 7, clWhite);  // the transparent colour
    pages->SetTabBackGround(&picture);
    red.Canvas()->SetPixels(0, 15, clWhite);  // the glyph's transparent colour
    pages->SetCloseGlyph(&red);
    pages->Pages(1)->SetShowClose(true);
    // With the image list taken away, red on the second tab can only come from the close glyph.
    pages->SetImages(nullptr);
    Pump();
    const TRect tab = pages->TabRect(1);
    EXPECT_EQ(ColorToRGB(Pixel(pages, {(tab.Left + tab.Right) / 2, tab.Bottom - 2})), ColorToRGB(clLime))
        << "the stretched picture";
    const TRect box = pages->CloseBoxRect(1);
    EXPECT_EQ(ColorToRGB(Pixel(pages, {box.Left + 1, box.Top + 1})), ColorToRGB(clRed)) << "the close glyph";

    // The 3D border gives up the control's own tab painting. The tab text is then the full caption
    // with its closing blanks, and the strip behind the tabs loses its colour.
    pages->SetTabBorder3D(true);
    Pump();
    EXPECT_EQ(pages->Tabs()->Strings(0), "  Monitor  ") << "the plain caption";
    EXPECT_NE(ColorToRGB(Pixel(pages, {pages->Width() - 5, 2})), TColorRef(0x0095CDC2)) << "no owner painting";
    pages->Pages(0)->SetHighlighted(true);
    EXPECT_TRUE(pages->Pages(0)->Highlighted());
}

TEST_F(StyPageControlTest, DockedControlsGetASheetOfTheirOwnAndLeaveWithIt)
{
    NewPages(1);
    pages->SetDockSite(true);
    // Owned by Application and not by the form, so the test has to delete it at the end. Docking
    // gives it a new sheet that takes over its caption, becomes the active page and is filled by
    // it.
    auto* tool = new TForm(Application);
    tool->SetCaption("Tool");
    tool->SetDragKind(dkDock);
    tool->Show();
    ASSERT_TRUE(tool->ManualDock(pages));
    Pump();
    ASSERT_EQ(pages->PageCount(), 2);
    TStyTabSheet* sheet = pages->Pages(1);
    EXPECT_EQ(sheet->Caption(), "Tool");
    EXPECT_EQ(pages->ActivePage(), sheet);
    EXPECT_EQ(tool->Parent(), sheet);
    EXPECT_EQ(tool->Align(), alClient);

    // A double click on its tab undocks it; its sheet goes and the next page is shown.
    const TRect tab = pages->TabRect(1);
    Click(pages, {tab.Left + 5, tab.Top + 5});
    Click(pages, {tab.Left + 5, tab.Top + 5});
    EXPECT_EQ(tool->Parent(), nullptr);
    EXPECT_EQ(tool->HostDockSite(), nullptr);
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
    delete tool;

    // On a dock site the close box acts on the press.
    pages->Pages(0)->SetShowClose(true);
    Pump();
    const TRect box = pages->CloseBoxRect(0);
    // The pages are counted between press and release, so a close box that waited for the release
    // would fail here. The release afterwards leaves no mouse button held down.
    Press(pages, {box.Left + 5, box.Top + 5});
    EXPECT_EQ(pages->PageCount(), 0);
    Release(pages, {box.Left + 5, box.Top + 5});
}

TEST_F(StyPageControlTest, AHighlightedSheetsTabIsDrawnInTheHighlightColour)
{
    NewPages(2);
    pages->SetTabBorder3D(true);
    pages->Pages(1)->SetHighlighted(true);
    Pump();
    const TRect tab = pages->TabRect(1);
    // clHighlight is a system colour and not an RGB value, so it has to be resolved before it is
    // compared with a pixel. The probe sits near the tab's lower left corner, away from the
    // caption.
    EXPECT_EQ(Pixel(pages, {tab.Left + 3, tab.Bottom - 3}), ColorToRGB(clHighlight));
    pages->Pages(1)->SetHighlighted(false);
    Pump();
    EXPECT_NE(Pixel(pages, {tab.Left + 3, tab.Bottom - 3}), ColorToRGB(clHighlight));
}

// With ScrollOpposite the rows before the active tab's row stand on the opposite side, drawn as tabs of that
// side: close box and caption start at that side's ends, and the sheet's border runs between the page and the
// rows on both sides, open only at the active tab. tpLeft is read transposed, so both cases read as tabs at the
// top with rows moved to the bottom.
TEST_F(StyPageControlTest, RowsMovedToTheOppositeSideAreDrawnForThatSide)
{
    for (const TTabPosition position : {tpTop, tpLeft}) {
        const bool turn = position == tpLeft;
        // Swaps the axes for tpLeft and returns the rectangle unchanged for tpTop: left 2, top 10,
        // right 22, bottom 60 becomes left 10, top 2, right 60, bottom 22. Applying it twice gives
        // the original back.
        auto t = [&](const TRect& R) { return turn ? Rect(R.Top, R.Left, R.Bottom, R.Right) : R; };
        // Takes a point in the swapped coordinates and turns it back before reading the window. It
        // uses the member pages when it is called, so defining it before NewPages does no harm.
        auto pixel = [&](Integer X, Integer Y) { return ColorToRGB(Pixel(pages, turn ? TPoint{Y, X} : TPoint{X, Y})); };
        NewPages(0);
        form->SetBounds(form->Left(), form->Top(), 320, 320);
        // The control is kept short along the tabs, 200 pixels for either position, so that six
        // tabs don't fit into one row.
        pages->SetBounds(10, 10, turn ? 240 : 200, turn ? 200 : 240);
        for (Integer i = 0; i < 6; ++i) {
            auto* sheet = new TStyTabSheet(form);
            sheet->SetCaption(Format("Sheet %d  ", {i}));
            sheet->SetPageControl(pages);
        }
        pages->Pages(0)->SetShowClose(true);
        pages->SetTabPosition(position);
        pages->SetScrollOpposite(true);
        pages->SetActivePageIndex(5);
        Pump();
        if (const char* shot = getenv("ZV_SHOT"))
            SaveWindowAsPng(form, AnsiString(shot) + std::to_string(position) + ".png");
        const TRect display = t(pages->DisplayRect()), active = t(pages->TabRect(5)), near = t(pages->TabRect(4));
        // These two conditions are the layout the rest relies on: tab 0 stands beyond the far side
        // of the page, and tabs 4 and 5 share the row next to it.
        ASSERT_GT(t(pages->TabRect(0)).Top, display.Bottom) << "tab 0 on the opposite side at " << position;
        ASSERT_EQ(near.Bottom, active.Bottom) << "two tabs on the front row at " << position;

        const TRect tab = t(pages->TabRect(0)), box = t(pages->CloseBoxRect(0));
        // For a row moved to the bottom the outer edge is the lower one, so the gap below the box
        // must be smaller than the gap above it. At the top it would be the other way round.
        EXPECT_LT(tab.Bottom - box.Bottom, box.Top - tab.Top) << "the close box at the outer edge at " << position;
        EXPECT_LT(box.Left - tab.Left, tab.Right - box.Right) << "and at the row's start at " << position;
        EXPECT_EQ(pixel(box.Left + 1, box.Top + 1), ColorToRGB(clWhite)) << position;
        // InkBounds searches in real window coordinates, so it gets the unswapped rectangle and
        // only its result is swapped.
        const TRect other = t(pages->TabRect(1)), ink = t(InkBounds(pages, pages->TabRect(1), clBlack));
        EXPECT_LT(ink.Left - other.Left, other.Right - ink.Right) << "the caption from the row's start at " << position;

        // Both are the fourth row outside the page area. The area's Bottom is already the first
        // row below it, which is why 3 is added there while 4 is taken off at the top. The mask
        // 0xF0F0F0 drops the low half of each byte, so 0x808080 and 0x828282 both count as border.
        const Integer front = display.Top - 4, rear = display.Bottom + 3;
        for (Integer x = 1; x < display.Right + 3; ++x)
            EXPECT_EQ(pixel(x, rear) & 0xF0F0F0, 0x808080u)
                << "the border toward the moved rows at " << position << ", " << x;
        // The border must be missing under the middle of the active tab and present under its
        // neighbour in the same row, so the opening belongs to the active tab alone.
        const Integer middle = (active.Left + active.Right) / 2;
        EXPECT_NE(pixel(middle, front) & 0xF0F0F0, 0x808080u) << "open at the active tab at " << position;
        EXPECT_EQ(pixel((near.Left + near.Right) / 2, front) & 0xF0F0F0, 0x808080u) << position;
    }
}

}  // namespace
