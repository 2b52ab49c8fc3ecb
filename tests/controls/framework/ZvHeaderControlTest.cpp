/*
 * Drives a header control with simulated mouse input and checks its hot and pressed sections, its
 * order after a drag and what it paints. The classic look is compared pixel by pixel with the
 * platform's header; the themed look is checked through a renderer that records calls instead of
 * drawing. Steps in a table build on each other, since the header carries its hot section, press
 * and widths from one to the next.
 */
#include "controls/framework/ZvHeaderControl.h"

#include "tests/controls/foundation/FakeThemeRenderer.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class ZvHeaderControlTest : public BasicControlsTest {
protected:
    // Sections of 60, 80 and 40 pixels across a form of 300 x 100.
    template <class THeader>
    THeader* AddHeader(TForm* Form)
    {
        // As a template this builds the platform header and the framework's one with the same
        // sections: 0 to 60, 60 to 140 and 140 to 180, with an empty rest up to 300.
        auto* header = Child<THeader>(Form, 0, 0, 300, 17);
        for (auto [text, width] : {std::pair{"X", 60}, {"Y", 80}, {"Z", 40}}) {
            THeaderSection* section = header->Sections()->Add();
            section->SetText(text);
            section->SetWidth(width);
        }
        return header;
    }
};

// Records the state of every header item drawn, in order, and the rectangles of the texts.
class TItemRecorder : public TFakeRenderer {
public:
    // States and Rects grow together, one entry for each element drawn. Nothing is dropped between
    // paints, so a test either clears them or looks at the last entries.
    std::vector<Integer> States;
    std::vector<TRect> Rects;
    std::vector<TRect> TextRects;
    void DrawElement(HDC, const TRect*, const TRect& Rect, const TZvThemeDetails& Details) override
    {
        States.push_back(Details.State);
        Rects.push_back(Rect);
    }
    void DrawText(HDC, const TZvThemeDetails&, const WideString&, Integer, Cardinal, Cardinal,
                  const TRect& Rect) override
    {
        TextRects.push_back(Rect);
    }
};

}  // namespace

TEST_F(ZvHeaderControlTest, HotSectionFollowsTheMouse)
{
    TForm* form = NewForm(300, 100);
    auto* header = AddHeader<TZvHeaderControl>(form);
    std::vector<Integer> clicks;
    header->OnSectionClick =
        TSectionNotifyEvent::Bind([&](THeaderControl*, THeaderSection* s) { clicks.push_back(s->Index()); });
    form->Show();
    EXPECT_EQ(header->GetSectionRect(1), (TRect{60, 0, 140, 17}));
    EXPECT_EQ(header->GetSectionWidth(2), 40);

    // -1 stands for no section. Position 250 lies beyond the last section's end at 180, so Hot
    // becomes -1 and Previous keeps the 0 just left. Leaving the header is different: it resets
    // both, so Previous is -1 there and not 1.
    struct Step {
        const char* Action;
        TPoint At;
        Integer Hot, Previous;
        bool Pressing;
    } steps[] = {
        {"move", {100, 8}, 1, -1, false}, {"move", {20, 8}, 0, 1, false},  {"move", {250, 8}, -1, 0, false},
        {"press", {150, 8}, 2, -1, true}, {"release", {150, 8}, 2, -1, false}, {"move", {100, 8}, 1, 2, false},
        {"leave", {150, 60}, -1, -1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.Action << " at " << s.At.X);
        // A std::string makes the comparisons below compare text, not pointers.
        const std::string action = s.Action;
        if (action == "press")
            Press(header, s.At);
        else if (action == "release")
            Release(header, s.At);
        else
            MoveTo(action == "leave" ? static_cast<TControl*>(form) : header, s.At);
        Pump();
        EXPECT_EQ(header->HotSection(), s.Hot);
        EXPECT_EQ(header->PreviousHotSection(), s.Previous);
        EXPECT_EQ(header->Pressing(), s.Pressing);
    }
    EXPECT_EQ(clicks, std::vector<Integer>{2});  // the platform header's own click still runs
}

TEST_F(ZvHeaderControlTest, PaintsAsThePlatformHeader)
{
    TForm* form = NewForm(300, 100);
    auto* plain = AddHeader<THeaderControl>(form);
    auto* framework = AddHeader<TZvHeaderControl>(form);
    form->Show();
    // The mouse rests on the second section, so the comparison also shows that a hot section looks
    // no different in the classic look.
    MoveTo(framework, {100, 8});
    Pump();
    // The columns lie on and around the section ends at 60, 140 and 180 and at both ends of the
    // header; the rows run from the first to the last of its 17.
    for (Integer x : {0, 1, 4, 58, 59, 60, 61, 100, 139, 140, 179, 180, 250, 299})
        for (Integer y : {0, 1, 6, 15, 16})
            EXPECT_EQ(Pixel(plain, {x, y}), Pixel(framework, {x, y})) << x << "," << y;
}

TEST_F(ZvHeaderControlTest, ThemedSectionsShowHotAndPressedButNotOnADivider)
{
    TItemRecorder renderer;
    // The theme services are shared and get a pointer to a local object, so it must be taken out
    // again before the object dies.
    GetZvThemeServices()->InstallRenderer(&renderer);
    TForm* form = NewForm(300, 100);
    auto* header = AddHeader<TZvHeaderControl>(form);
    form->Show();
    Pump();
    EXPECT_TRUE(renderer.States.empty());  // ttmPlatform is not in force: the classic look

    // State 1 is normal, 2 hot and 3 pressed. The steps depend on their order: the drag from 60 to
    // 150 widens the first section to 150, so the release at 150 finds the second one, now 150 to
    // 230, under the mouse.
    struct Step {
        const char* Action;
        TPoint At;
        std::vector<Integer> States;  // three sections and the empty rest
    } steps[] = {
        {"theme", {0, 0}, {1, 1, 1, 1}},
        {"move", {100, 8}, {1, 2, 1, 1}},
        {"press", {100, 8}, {1, 3, 1, 1}},
        {"release", {100, 8}, {1, 2, 1, 1}},
        {"press", {60, 8}, {1, 1, 1, 1}},  // on the first divider: resizing, no pressed look
        {"move", {150, 8}, {1, 1, 1, 1}},  // the first section now reaches 150
        {"release", {150, 8}, {1, 2, 1, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.Action << " at " << s.At.X);
        const std::string action = s.Action;
        renderer.States.clear();
        renderer.Rects.clear();
        if (action == "theme")
            header->SetThemeMode(ttmNative);
        else if (action == "press")
            Press(header, s.At);
        else if (action == "release")
            Release(header, s.At);
        else
            MoveTo(header, s.At);
        // This forces a paint even where the action itself changed nothing visible.
        header->Invalidate();
        Pump();
        ASSERT_GE(renderer.States.size(), 4u);
        // One step may paint more than once; the last four entries are the final paint, three
        // sections and the rest.
        const std::vector<Integer> last(renderer.States.end() - 4, renderer.States.end());
        EXPECT_EQ(last, s.States);
    }
    EXPECT_FALSE(header->PressedLookOff());
    // After the drag the widths are 150 + 80 + 40 = 270.
    EXPECT_EQ(renderer.Rects.back().Left, 270);  // the area right of the last section is an empty item

    // Back to no theme: repainted in the classic look, nothing reaches the renderer.
    header->SetThemeMode(ttmNone);
    renderer.States.clear();
    Pump();
    EXPECT_TRUE(renderer.States.empty());
    GetZvThemeServices()->InstallRenderer(nullptr);
}

TEST_F(ZvHeaderControlTest, HotSectionFollowsTheDisplayOrder)
{
    TForm* form = NewForm(300, 100);
    auto* header = AddHeader<TZvHeaderControl>(form);
    header->SetDragReorder(true);
    form->Show();
    Press(header, {20, 8});  // X onto the place of Z
    MoveTo(header, {100, 8});
    EXPECT_TRUE(header->Reordering());
    // Position 100 lies in the second section, yet the dragged one stays hot until the release.
    EXPECT_EQ(header->HotSection(), 0) << "kept while reordering";
    MoveTo(header, {150, 8});
    Release(header, {150, 8});
    EXPECT_FALSE(header->Reordering());
    // The entries are section indexes in display order: Y, Z, X.
    EXPECT_EQ(header->OrderArray(), (std::vector<Integer>{1, 2, 0}));
    // Hot sections and section rectangles count by display position. X now comes after Y (80) and
    // Z (40), so it spans 120 to 180 and the mouse at 150 is on position 2.
    EXPECT_EQ(header->HotSection(), 2);
    EXPECT_EQ(header->DisplayedSection(2)->Text(), "X");
    EXPECT_EQ(header->GetSectionRect(2), (TRect{120, 0, 180, 17}));
    MoveTo(header, {100, 8});
    EXPECT_EQ(header->HotSection(), 1);
    EXPECT_EQ(header->DisplayedSection(1)->Text(), "Z");
}

TEST_F(ZvHeaderControlTest, ThemedImagesShiftTheTextAndFlatHeadersNeverLookPressed)
{
    TItemRecorder renderer;
    GetZvThemeServices()->InstallRenderer(&renderer);
    TForm* form = NewForm(300, 100);
    auto* header = AddHeader<TZvHeaderControl>(form);
    header->SetThemeMode(ttmNative);
    TCustomImageList images(nullptr);
    AddSolidImage(&images, clRed);
    header->SetImages(&images);
    header->Sections()->Items(0)->SetImageIndex(0);
    form->Show();
    Pump();
    ASSERT_GE(renderer.TextRects.size(), 3u);
    // A paint adds one text for each section and none for the empty rest, so the last three belong
    // to the sections.
    const std::vector<TRect> texts(renderer.TextRects.end() - 3, renderer.TextRects.end());
    EXPECT_EQ(texts[0], (TRect{2 + 17, -1, 58, 16})) << "moved by the image width + 1";
    // A section without an image keeps an inset of 2 on both sides: 60 to 140 gives 62 to 138.
    EXPECT_EQ(texts[1], (TRect{62, -1, 138, 16}));
    EXPECT_EQ(Pixel(header, {2, 0}), clRed);
    // Together with (2, 0) this pins two opposite corners of the 16 x 16 image, which starts at
    // the same inset of 2.
    EXPECT_EQ(Pixel(header, {17, 15}), clRed);

    header->SetStyle(hsFlat);
    // The press has to come first, because the release ends it. While the button is down the
    // section shows 2 (hot) and not 3, and it is back to 1 afterwards.
    for (bool press : {true, false}) {
        renderer.States.clear();
        press ? Press(header, {100, 8}) : Release(header, {100, 8});
        header->Invalidate();
        Pump();
        EXPECT_FALSE(header->Pressing());
        ASSERT_GE(renderer.States.size(), 4u);
        EXPECT_EQ(std::vector<Integer>(renderer.States.end() - 4, renderer.States.end()),
                  (std::vector<Integer>{1, press ? 2 : 1, 1, 1}));
    }
    // The image list is a local object, so the header has to give it up before it is destroyed.
    header->SetImages(nullptr);
    GetZvThemeServices()->InstallRenderer(nullptr);
}
