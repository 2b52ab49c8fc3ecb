/*
 * Checks what the framework's panels and speed buttons take from their base classes: hit codes for
 * moving and sizing, dragging, transparency, layout, window styles, hot state, and image lists and
 * theme settings in form descriptions. Hit testing is checked on bare rectangles, while the other
 * tests put controls on a form and read back bounds, pixels, messages or properties. Two
 * subclasses open protected state or count calls, and they are registered so that a description
 * can create them by class name.
 */
#include "controls/foundation/ZvContainers.h"
#include "controls/framework/ZvBitmapEffectObject.h"
#include "controls/framework/ZvFaceController.h"
#include "controls/framework/ZvPanels.h"
#include "controls/framework/ZvSpeedButton.h"
#include "platform/graphics/ImageList.h"
#include "tests/support/FormRoundTrip.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/controls/framework/PictureHost.h"

namespace {

TEST(ZvMoveSize, HitCodesFollowTheSwitches)
{
    const TRect client{0, 0, 100, 60};
    // The grip is the 16 x 16 square in the bottom right corner of the client area.
    const TRect grip{84, 44, 100, 60};
    struct TCase {
        TZvMoveSizeState State;
        TPoint P;
        LRESULT Expected;
    };
    const TZvMoveSizeState none{};
    // The values are positional: moving, sizing, size grip, locked, aligned, and last the width of
    // the sizing border. Reordering the fields of the struct would change these cases without a
    // compile error between the flags.
    const TZvMoveSizeState moving{true, false, false, false, false, 4};
    const TZvMoveSizeState sizing{false, true, false, false, false, 4};
    const TZvMoveSizeState both{true, true, false, false, false, 4};
    const TZvMoveSizeState gripped{true, true, true, false, false, 4};
    const TZvMoveSizeState locked{true, true, false, true, false, 4};
    const TZvMoveSizeState aligned{true, true, false, false, true, 4};
    // With a border of 4 on 100 x 60, the bottom right zone starts at 96, 56, so (96, 56) sizes
    // and (95, 55) moves. A size grip takes the place of the borders: (98, 30) and (2, 2) then
    // move, and only the grip square sizes. Locking turns off both, and an aligned control can be
    // sized but not moved.
    const TCase cases[] = {
        {none, {50, 30}, HTCLIENT},       {moving, {50, 30}, HTCAPTION},     {moving, {98, 58}, HTCAPTION},
        {sizing, {98, 58}, HTBOTTOMRIGHT}, {sizing, {50, 30}, HTCLIENT},     {sizing, {1, 1}, HTTOPLEFT},
        {sizing, {98, 1}, HTTOPRIGHT},    {sizing, {1, 58}, HTBOTTOMLEFT},   {sizing, {50, 1}, HTTOP},
        {sizing, {50, 58}, HTBOTTOM},     {sizing, {1, 30}, HTLEFT},         {sizing, {98, 30}, HTRIGHT},
        {both, {50, 30}, HTCAPTION},      {both, {96, 56}, HTBOTTOMRIGHT},   {both, {95, 55}, HTCAPTION},
        {gripped, {90, 50}, HTBOTTOMRIGHT}, {gripped, {98, 30}, HTCAPTION},  {gripped, {2, 2}, HTCAPTION},
        {locked, {98, 58}, HTCLIENT},     {locked, {50, 30}, HTCLIENT},      {aligned, {98, 58}, HTBOTTOMRIGHT},
        {aligned, {50, 30}, HTCLIENT},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(MoveSizeHitTest(c.State, c.P, client, grip, client, HTCLIENT), c.Expected)
            << c.P.X << "," << c.P.Y << " moving " << c.State.AllowMoving << " sizing " << c.State.AllowSizing
            << " grip " << c.State.SizeGrip << " locked " << c.State.ControlLocked << " aligned " << c.State.Aligned;
    }
    // The last argument is the hit code found so far. A code other than HTCLIENT is passed
    // through, even at a point where this state would give HTCAPTION.
    EXPECT_EQ(MoveSizeHitTest(both, {50, 30}, client, grip, client, HTTRANSPARENT), HTTRANSPARENT);
}

class ZvCustomControlTest : public FrameworkTest {};

// The press at (20, 20) in the panel is (30, 30) on the form. Releasing at (50, 45) is a shift of
// 20 and 15, which takes the panel from (10, 10) to (30, 25). Two mouse moves lead to a single
// OnMove.
TEST_F(ZvCustomControlTest, ADragMovesThePanelAndFiresOnMoveOnce)
{
    TForm* form = NewForm(300, 200);
    auto* panel = Child<TZvSimplePanel>(form, 10, 10, 80, 50);
    panel->SetAllowMoving(true);
    Integer moves = 0;
    panel->OnMove = TNotifyEvent::Bind([&](TObject*) { ++moves; });
    form->Show();
    Press(panel, {20, 20});
    MoveTo(form, {40, 35});
    MoveTo(form, {50, 45});
    Release(form, {50, 45});
    EXPECT_EQ(panel->BoundsRect(), Bounds(30, 25, 80, 50));
    EXPECT_EQ(moves, 1);
    panel->SetControlLocked(true);
    clock_.Advance(1000);
    Press(panel, {20, 20});
    // These moves use form coordinates because the panel itself may shift under the mouse, which
    // would make points relative to it ambiguous.
    MoveTo(form, {90, 90});
    Release(form, {90, 90});
    EXPECT_EQ(panel->BoundsRect(), Bounds(30, 25, 80, 50)) << "a locked control stays";
}

TEST_F(ZvCustomControlTest, TransparencyChangeIsAnnouncedOnlyWhenOpacityFlips)
{
    TForm* form = NewForm();
    auto* panel = Child<TZvSimplePanel>(form, 10, 10, 80, 50);
    form->Show();
    Pump();
    Integer announced = 0;
    const TWindowHook hook = TWindowHook::Bind([&](TMessage& Message) {
        if (Message.Msg == CM_ZVTRANSPARENTCHANGED) ++announced;
        // False means the message is not used up, so the panel still handles it itself.
        return false;
    });
    panel->HookWindowProc(hook);
    // The panel is opaque already, so this call announces nothing. The count goes up only on the
    // two later calls that really change csOpaque.
    panel->SetTransparent(false);
    EXPECT_EQ(announced, 0);
    panel->SetTransparent(true);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(panel->ControlStyle().Contains(csOpaque));
    panel->SetTransparent(true);
    panel->SetParentBackground(true);  // unthemed: opacity follows Transparent alone
    EXPECT_EQ(announced, 1);
    panel->SetTransparent(false);
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(panel->ControlStyle().Contains(csOpaque));
    // The hook holds a reference to the local counter, so it has to be removed before the counter
    // goes out of scope.
    panel->UnhookWindowProc(hook);
}

TEST_F(ZvCustomControlTest, ATransparentChildShowsTheParentsPictureUnderIt)
{
    TForm* form = NewForm(200, 150);
    auto* host = Child<TPictureHost>(form, 0, 0, 100, 80);
    auto* child = Child<TZvSimplePanel>(host, 10, 5, 30, 20);
    // Red is what the child paints where no picture lies under it, and the picture's colours all
    // have a blue part of 100, so the two cannot be confused.
    child->SetColor(clRed);
    child->SetTransparent(true);
    form->Show();
    ASSERT_TRUE(child->UsesSharedBackground());
    // The child sits at (10, 5) in the host, so each of its pixels must equal the picture's pixel
    // shifted by that much. The points include both far corners of the child.
    for (const TPoint p : {TPoint{0, 0}, TPoint{29, 19}, TPoint{7, 12}})
        EXPECT_EQ(Pixel(child, p), RGB((p.X + 10) * 4, (p.Y + 5) * 6, 100)) << p.X << "," << p.Y;
    child->SetBounds(45, 30, 30, 20);
    Pump();
    EXPECT_EQ(Pixel(child, {0, 0}), RGB(45 * 4, 30 * 6, 100)) << "after a move the new place shows";
    // The picture is 60 x 40 and the child now starts at (45, 30). Its column 14 is picture column
    // 59, the last one, and column 15 is past it; its row 9 is picture row 39, the last, and row
    // 10 is past it.
    EXPECT_EQ(Pixel(child, {14, 9}), RGB(59 * 4, 39 * 6, 100));
    EXPECT_EQ(Pixel(child, {15, 9}), clRed) << "past the picture's right edge the face colour";
    EXPECT_EQ(Pixel(child, {5, 10}), clRed) << "past the bottom edge too";
    child->SetTransparent(false);
    EXPECT_EQ(Pixel(child, {0, 0}), clRed);
}

TEST_F(ZvCustomControlTest, TheMainWindowPanelFillsItsColourAndSizeGripKeepsRoomForChildren)
{
    TForm* form = NewForm(200, 150);
    auto* panel = Child<TZvSimplePanel>(form, 0, 0, 10, 10);
    panel->Bevel()->SetMode(bmCustom);
    panel->SetAlign(alClient);
    // In hexadecimal the number is BED8D6. A TColor keeps blue in the high byte, so that is red
    // 214, green 216 and blue 190, as the pixel checks expect.
    panel->SetColor(static_cast<TColor>(12507350));
    auto* child = Child<TZvSimplePanel>(panel, 0, 0, 10, 30);
    child->SetAlign(alBottom);
    form->Show();
    EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 200, 150));
    EXPECT_EQ(Pixel(panel, {100, 20}), RGB(214, 216, 190));
    // The child is 30 high at the bottom of a panel 150 high, hence 120. The size grip then keeps
    // 16 pixels free below it, which gives 104.
    EXPECT_EQ(child->Top(), 120);
    panel->SetSizeGrip(true);
    panel->Realign();
    Pump();
    EXPECT_EQ(child->Top(), 104);
    EXPECT_EQ(Pixel(panel, {100, 20}), RGB(214, 216, 190));
}

// Without CS_HREDRAW and CS_VREDRAW Windows does not invalidate the whole window when its size
// changes. CS_DBLCLKS is needed to get double-click messages, and WS_CLIPCHILDREN keeps the
// panel's painting off its child windows.
TEST_F(ZvCustomControlTest, TheWindowClipsItsChildrenAndIsNotRedrawnWholeOnAResize)
{
    TForm* form = NewForm(200, 150);
    auto* panel = Child<TZvSimplePanel>(form, 0, 0, 100, 50);
    form->Show();
    // The class and style values are read from the window's creation, so the handle has to exist
    // first.
    ASSERT_TRUE(panel->HandleAllocated());
    const TCreateParams& params = panel->WindowParams();
    EXPECT_EQ(params.WindowClass.style & (CS_HREDRAW | CS_VREDRAW), 0u);
    EXPECT_NE(params.WindowClass.style & CS_DBLCLKS, 0u);
    EXPECT_NE(params.Style & WS_CLIPCHILDREN, 0u);
}

}  // namespace

namespace {

// A panel and a speed button whose hot face and loading can be watched.
class TWatchedPanel : public TZvSimplePanel {
public:
    using TZvSimplePanel::TZvSimplePanel;
    using TZvCustomControl::MouseExit;
    bool FaceHot() const { return faceHot_; }
    // Counts the call and then hands it to the base class, so the panel behaves as it would
    // without the counter.
    void ImageListChange(TObject* Sender) override
    {
        ++imageChanges;
        TZvSimplePanel::ImageListChange(Sender);
    }
    Integer imageChanges = 0;
};

class TWatchedButton : public TZvSpeedButton {
public:
    using TZvSpeedButton::TZvSpeedButton;
    void ImageListChange(TObject* Sender) override
    {
        ++imageChanges;
        TZvSpeedButton::ImageListChange(Sender);
    }
    Integer imageChanges = 0;
};

// The reader creates components by class name, and the descriptions below use TWatchedPanel and
// TWatchedButton.
const TPublished<TWatchedPanel> watchedPanel;
const TPublished<TWatchedButton> watchedButton;

}  // namespace

TEST_F(ZvCustomControlTest, TheHotFaceEndsOnlyWhenTheCursorLeavesTheClientArea)
{
    TForm* form = NewForm(200, 100);
    TZvFaceController face(nullptr);
    auto* panel = Child<TWatchedPanel>(form, 10, 10, 100, 60);
    panel->SetFaceController(&face);
    form->Show();
    MoveTo(panel, {50, 30});
    ASSERT_TRUE(panel->FaceHot());
    panel->MouseExit();  // as when the mouse goes on to a child
    EXPECT_TRUE(panel->FaceHot()) << "the cursor is still over the panel";
    // The panel covers the form from (10, 10) to (110, 70), so (150, 90) is outside it and the hot
    // state has to end.
    MoveTo(form, {150, 90});
    EXPECT_FALSE(panel->FaceHot());
    // The controller is a local object, so the panel must let go of it before it is destroyed.
    panel->SetFaceController(nullptr);
}

// A list of the global container has no place in the form, so it is saved as a marker string and
// found again by it on loading. A list the form owns is saved as a normal reference by name.
TEST_F(ZvCustomControlTest, AGlobalImageListIsStoredByItsMarker)
{
    TForm* source = NewForm(200, 100);
    auto* panel = Child<TZvSimplePanel>(source, 0, 0, 50, 50);
    panel->SetName("Panel1");
    panel->SetImageList(ZvGlobalContainer()->BitmapList());
    panel->BackFX()->AlphaBlend()->SetImageList(ZvGlobalContainer()->ImageList());
    auto* button = Child<TZvSpeedButton>(source, 60, 0, 20, 20);
    button->SetName("Button1");
    button->SetImageList(ZvGlobalContainer()->ImageList());
    auto* own = new TImageList(source);
    own->SetName("Images1");
    auto* other = Child<TZvSimplePanel>(source, 100, 0, 50, 50);
    other->SetName("Panel2");
    other->SetImageList(own);

    const AnsiString text = FormatFormDescription(DescribeComponent(source));
    EXPECT_NE(text.find("  Internal = 'ZvBML30'"), AnsiString::npos) << text;
    EXPECT_NE(text.find("BackFX.AlphaBlend.Internal = 'ZvIML30'"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("ImageList = ."), AnsiString::npos) << "no reference to the global lists: " << text;
    EXPECT_NE(text.find("ImageList = Images1"), AnsiString::npos) << text;

    // The same source goes through the text and the binary format, and each copy must end up with
    // the very same global lists, compared by pointer.
    for (const TDescriptionFormat& format :
         {TDescriptionFormat(ThroughTextDescription), TDescriptionFormat(ThroughBinaryDescription)}) {
        TForm* target = NewForm(200, 100);
        format(source, target);
        auto* panel2 = dynamic_cast<TZvSimplePanel*>(target->FindComponent("Panel1"));
        auto* button2 = dynamic_cast<TZvSpeedButton*>(target->FindComponent("Button1"));
        ASSERT_TRUE(panel2 && button2);
        EXPECT_EQ(panel2->ImageList(), ZvGlobalContainer()->BitmapList());
        EXPECT_EQ(panel2->BackFX()->AlphaBlend()->ImageList(), ZvGlobalContainer()->ImageList());
        EXPECT_EQ(button2->ImageList(), ZvGlobalContainer()->ImageList());
    }
    // A marker that stands for none of the image lists a panel can take does not stop the loading;
    // the panel just stays without a list.
    TForm* unknown = NewForm(100, 100);
    ReadFormDescription(unknown, "object F: TForm\n  object P: TZvSimplePanel\n    Internal = 'ZvSLL30'\n  end\nend\n",
                        "unknown.txt");
    EXPECT_EQ(dynamic_cast<TZvSimplePanel*>(unknown->FindComponent("P"))->ImageList(), nullptr);
}

TEST_F(ZvCustomControlTest, LoadingTakesTheImagesOfAGlobalListAndLegacyCtlXP)
{
    TForm* root = NewForm(200, 100);
    ReadFormDescription(root,
                        "object F: TForm\n"
                        "  object P: TWatchedPanel\n    Internal = 'ZvIML30'\n    CtlXP = False\n  end\n"
                        "  object B: TWatchedButton\n    Internal = 'ZvBML30'\n    CtlXP = True\n  end\n"
                        "  object Q: TWatchedPanel\n    CtlXP = True\n  end\n"
                        "end\n",
                        "global.txt");
    // The casts yield null for a missing component or one of another class, so the assertion below
    // also proves that the registered subclasses were created.
    auto* panel = dynamic_cast<TWatchedPanel*>(root->FindComponent("P"));
    auto* button = dynamic_cast<TWatchedButton*>(root->FindComponent("B"));
    auto* plain = dynamic_cast<TWatchedPanel*>(root->FindComponent("Q"));
    ASSERT_TRUE(panel && button && plain);
    EXPECT_EQ(panel->imageChanges, 2) << "once on reading, once in Loaded";
    EXPECT_EQ(button->imageChanges, 2);
    // Q has no Internal line, so no list is assigned and the counter stays at 0.
    EXPECT_EQ(plain->imageChanges, 0);
    // CtlXP is read as an older form of the theme mode: False gives ttmNone and True gives
    // ttmPlatform.
    EXPECT_EQ(panel->ThemeMode(), ttmNone);
    EXPECT_EQ(button->ThemeMode(), ttmPlatform) << "a graphic control starts without theme";
    EXPECT_EQ(plain->ThemeMode(), ttmPlatform);
}

// The windowed panel ignores -1 and stays at 0. On the graphic button the floor depends on the
// slot: slot 0 takes -1, slot 1 stays at 0, and setting slot 0 to -2 leaves it at -1.
TEST_F(ZvCustomControlTest, IndexFloorsOfTheTwoBases)
{
    TForm* form = NewForm(100, 60);
    auto* panel = Child<TZvSimplePanel>(form, 0, 0, 50, 50);
    auto* button = Child<TZvSpeedButton>(form, 0, 0, 20, 20);
    panel->SetImageIndexOf(0, -1);
    button->SetImageIndexOf(0, -1);
    button->SetImageIndexOf(1, -1);
    EXPECT_EQ(panel->ImageIndex(), 0) << "negative indexes are ignored by the windowed base";
    EXPECT_EQ(button->ImageIndexOf(0), -1) << "the graphic base takes -1";
    EXPECT_EQ(button->ImageIndexOf(1), 0);
    button->SetImageIndexOf(0, -2);
    EXPECT_EQ(button->ImageIndexOf(0), -1);
}
