/*
 * Checks a themed button by reading single pixels of its picture and counting its clicks. The
 * sampled positions rely on the fixed size of 73 x 21 and on a 6 x 6 glyph, which is centred when
 * there is no caption. Appearance is tried for state, action image, caption and disabled parent.
 * The input test then runs key and mouse sequences against a fresh button each time and compares
 * clicks and modal result.
 */
#include "controls/extended/QxXPButtons.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Panels.h"
#include "tests/controls/extended/ExtendedTest.h"

#include <algorithm>

namespace {

// A TColor keeps blue in the high byte and red in the low one, so 0x0000FF is red.
constexpr TColor Red = static_cast<TColor>(0x0000FF);

// A 6 x 6 red glyph whose bottom-left pixel (the transparent colour) is white.
void SetRedGlyph(TQxXPButton* button)
{
    TBitmap bitmap;
    bitmap.SetSize(6, 6);
    bitmap.Canvas()->Brush()->SetColor(Red);
    bitmap.Canvas()->FillRect(Rect(0, 0, 6, 6));
    // Were this pixel red as well, red would be the transparent colour and the whole glyph would
    // vanish.
    bitmap.Canvas()->SetPixels(0, 5, clWhite);
    button->Glyph()->SetBitmap(&bitmap);
}

}  // namespace

class QxXPButtons : public ExtendedTest {
protected:
    TQxXPButton* NewButton(TWinControl* parent, Integer left = 10)
    {
        // The size is part of the tests: a centred glyph starts at ((73 - 6) / 2, (21 - 6) / 2) =
        // (33, 7), and x = 36 is the middle of the top border.
        auto* button = Child<TQxXPButton>(parent, left, 10, 73, 21);
        button->OnClick = TNotifyEvent::Bind([this](TObject*) { ++clicks_; });
        return button;
    }
    Integer clicks_ = 0;
};

TEST_F(QxXPButtons, BorderFacesAndGlyphShowTheState)
{
    TForm* form = ShownForm();
    auto* other = Child<TProbeControl>(form, 10, 100, 40, 20);
    other->SetTabStop(true);
    const struct {
        const char* what;
        bool enabled;
        bool down;
        bool autoGray;
        TColor border;
        TColor face;   // the top row of the face, below the border
        TColor glyph;  // the colour of the glyph's pixels
    } cases[] = {
        {"normal", true, false, true, static_cast<TColor>(0x733800), clWhite, Red},
        {"down", true, true, true, static_cast<TColor>(0x733800), static_cast<TColor>(0xC6CFD6), Red},
        {"disabled", false, false, true, static_cast<TColor>(0xBDC7CE), clWhite, static_cast<TColor>(0xB9B9B9)},
        {"disabled, not greyed", false, false, false, static_cast<TColor>(0xBDC7CE), clWhite, Red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = NewButton(form);
        SetRedGlyph(button);
        button->SetDown(c.down);
        button->SetEnabled(c.enabled);
        button->SetAutoGray(c.autoGray);
        // Takes the focus elsewhere, so that the colours are those of a button without it.
        other->SetFocus();
        EXPECT_EQ(Pixel(button, {36, 0}), c.border);
        EXPECT_EQ(Pixel(button, {20, 1}), c.face);
        // A glyph without caption is centred at (33, 7), one pixel further right and down while pressed.
        EXPECT_EQ(Pixel(button, {33, 7}) == c.glyph, !c.down);
        // At rest the glyph covers x 33 to 38 and y 7 to 12, pressed 34 to 39 and 8 to 13. This
        // pixel belongs to it in both cases, while (33, 7) does so only at rest.
        EXPECT_EQ(Pixel(button, {34, 8}), c.glyph);
        // Over the button but clear of the sampled pixels.
        MoveTo(button, {60, 10});
        EXPECT_EQ(Pixel(button, {33, 7}) == c.glyph, !c.down);  // Down keeps its look under the mouse too
        if (c.enabled) {
            EXPECT_EQ(Pixel(button, {20, 1}) == c.face, c.down);  // lit, unless Down
        }
        // The next button appears at the same place and must not start with the mouse over it.
        MoveTo(other, {5, 5});
        delete button;
    }
}

TEST_F(QxXPButtons, AnActionsListImageTakesTheGlyphsPlace)
{
    TForm* form = ShownForm();
    constexpr TColor Green = static_cast<TColor>(0x00FF00);
    TImageList images(nullptr);
    // The same size as the glyph, so that one sampled pixel tells the two apart by colour.
    images.SetWidth(6);
    images.SetHeight(6);
    TBitmap image;
    image.SetSize(6, 6);
    image.Canvas()->Brush()->SetColor(Green);
    image.Canvas()->FillRect(Rect(0, 0, 6, 6));
    images.Add(&image, nullptr);
    TActionList list(nullptr);
    list.SetImages(&images);
    TAction action(nullptr);
    action.SetActionList(&list);
    action.SetImageIndex(0);
    auto* button = NewButton(form);
    SetRedGlyph(button);
    button->SetAction(&action);
    EXPECT_EQ(Pixel(button, {34, 8}), Green);
    action.SetImageIndex(1);  // outside the list: the glyph again
    EXPECT_EQ(Pixel(button, {34, 8}), Red);
    // The button keeps the index the action gave it, even while no such image exists.
    EXPECT_EQ(button->ImageIndex(), 1);
    // The list gains the image the action names: the button follows its list and repaints.
    constexpr TColor Blue = static_cast<TColor>(0xFF0000);
    image.Canvas()->Brush()->SetColor(Blue);
    image.Canvas()->FillRect(Rect(0, 0, 6, 6));
    images.Add(&image, nullptr);
    EXPECT_EQ(button->ImageIndex(), 1);
    EXPECT_EQ(Pixel(button, {34, 8}), Blue);
    // Emptying the list differs from naming an index beyond it: the button's index drops to -1,
    // and the glyph shows again.
    images.Clear();
    EXPECT_EQ(button->ImageIndex(), -1);
    EXPECT_EQ(Pixel(button, {34, 8}), Red);
    // The action and both lists are local, so the button goes while they still exist.
    delete button;
}

TEST_F(QxXPButtons, ACaptionWithoutGlyphIsCentred)
{
    auto* button = NewButton(ShownForm());
    button->SetCaption("II");
    // Both bounds start beyond the opposite edge, so the first black pixel sets them. With none
    // found left stays 73 and right -1, and the assertion below stops the test.
    Integer left = 73;
    Integer right = -1;
    for (Integer x = 0; x < 73; ++x) {
        // Leaves out the top and bottom rows, where the border is drawn.
        for (Integer y = 3; y < 18; ++y) {
            if (Pixel(button, {x, y}) != clBlack) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_LT(left, right);
    // Compares the two margins: ink from x = 33 to 39 would leave 33 on either side, a difference
    // of 0.
    EXPECT_LE(std::abs(left - (72 - right)), 3);  // the letters' own side bearings aside
}

// A button of a disabled group looks disabled, and enabled again with its group.
TEST_F(QxXPButtons, ADisabledParentPaintsTheButtonDisabled)
{
    auto* group = Child<TPanel>(ShownForm(), 10, 10, 200, 60);
    auto* button = NewButton(group);
    button->SetCaption("II");
    // Pixels come back as plain RGB, so the system colour has to be resolved before comparing.
    const TColor shadow = ColorToRGB(clBtnShadow);
    const auto inked = [&](TColor colour) {
        const std::vector<TColor> picture = Picture(button);
        return std::count(picture.begin(), picture.end(), colour);
    };
    // Disabled comes again at the end, to show that the look also follows after the group has been
    // enabled once.
    for (const bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        group->SetEnabled(enabled);
        EXPECT_EQ(Pixel(button, {36, 0}), enabled ? static_cast<TColor>(0x733800) : static_cast<TColor>(0xBDC7CE));
        // The caption is black when enabled and in the shadow colour when not, so exactly one of
        // the two colours may be present.
        EXPECT_EQ(inked(clBlack) > 0, enabled);
        EXPECT_EQ(inked(shadow) > 0, !enabled);
    }
}

TEST_F(QxXPButtons, KeysAndMouseClickOnceAsTheirSequenceAsks)
{
    TForm* form = ShownForm();
    auto* other = Child<TProbeControl>(form, 10, 100, 40, 20);
    other->SetTabStop(true);
    const struct {
        const char* what;
        bool focused;
        std::function<void(TQxXPButton*)> input;
        Integer clicks;
    } cases[] = {
        {"Space down, up", true, [&](TQxXPButton*) { Key(VK_SPACE); }, 1},
        {"Space down, repeated, up", true,
         [&](TQxXPButton*) {
             Headless().InjectKeyDown(VK_SPACE);
             // The second argument marks an automatic repeat, which must not add a click.
             Headless().InjectKeyDown(VK_SPACE, true);
             Headless().InjectKeyUp(VK_SPACE);
             Pump();
         },
         1},
        {"Space down, Tab down and up, Space up", true,
         [&](TQxXPButton*) {
             Headless().InjectKeyDown(VK_SPACE);
             // Tab moves the focus away while Space is held, so the later release no longer
             // clicks.
             Key(VK_TAB);
             Headless().InjectKeyUp(VK_SPACE);
             Pump();
         },
         0},
        {"Space down, another key up", true,
         [&](TQxXPButton*) {
             Headless().InjectKeyDown(VK_SPACE);
             // Releasing a different key gives up the press begun with Space.
             Headless().InjectKeyUp('A');
             Pump();
         },
         0},
        {"mouse down, a key up, mouse up", false,
         [&](TQxXPButton* b) {
             Press(b, {5, 5});
             // A press by mouse, unlike one by Space, survives the release of a key.
             Headless().InjectKeyUp('A');
             Pump();
             Release(b, {5, 5});
         },
         1},
        {"Enter while focused", true, [&](TQxXPButton*) { Key(VK_RETURN); }, 1},
        {"Enter elsewhere", false, [&](TQxXPButton*) { Key(VK_RETURN); }, 0},
        {"Escape with Cancel", false,
         [&](TQxXPButton* b) {
             // With Cancel set, Escape reaches the button although another control has the focus.
             b->SetCancel(true);
             Key(VK_ESCAPE);
         },
         1},
        {"Click from code", false, [&](TQxXPButton* b) { b->Click(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = NewButton(form);
        button->SetModalResult(mrOk);
        // Cleared for every case, because a click copies the button's mrOk to the form and the one
        // before may have left it there.
        form->SetModalResult(mrNone);
        if (c.focused) {
            button->SetFocus();
        } else {
            other->SetFocus();
        }
        // Reset after the focus has settled, so that just the clicks of the input are counted.
        clicks_ = 0;
        c.input(button);
        EXPECT_EQ(clicks_, c.clicks);
        EXPECT_EQ(form->ModalResult(), c.clicks ? mrOk : mrNone);
        delete button;
    }
}
