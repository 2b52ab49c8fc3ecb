/*
 * Drives a header control with simulated mouse input and checks its section widths, display order,
 * events and painted pixels. All tests but the last start from one header whose sections X, Y and
 * Z span 0 to 60, 60 to 140 and 140 to 180, and the mouse and pixel positions are chosen against
 * those edges. Click, resize and track events go into one log in the fixture. Tests that compare
 * the whole log also fail on an extra or misplaced event. The last test uses a descendant that
 * records its caption rectangles instead.
 */
#include "platform/ui/stdctrls/HeaderControl.h"

#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class HeaderControlTest : public BasicControlsTest {
protected:
    // The number in a log entry depends on the word beside it: a section index for "click", a
    // width in pixels for "resize" and the three track states.
    struct TEvents {
        std::vector<std::pair<AnsiString, Integer>> Log;  // what happened and to which section
        void Clicked(THeaderControl*, THeaderSection* S) { Log.emplace_back("click", S->Index()); }
        void Resized(THeaderControl*, THeaderSection* S) { Log.emplace_back("resize", S->Width()); }
        void Tracked(THeaderControl*, THeaderSection*, Integer Width, TSectionTrackState State)
        {
            // Indexed directly by State, so the order of the names must match the enumerators of
            // TSectionTrackState.
            static const char* names[] = {"begin", "move", "end"};
            Log.emplace_back(names[State], Width);
        }
    };
    TEvents events_;

    // Sections of 60, 80 and 40 pixels on a header across a shown form.
    THeaderControl* NewHeader()
    {
        TForm* form = NewForm(300, 100);
        auto* header = Child<THeaderControl>(form, 0, 0, 300, 17);
        for (auto [text, width] : {std::pair{"X", 60}, {"Y", 80}, {"Z", 40}}) {
            THeaderSection* section = header->Sections()->Add();
            section->SetText(text);
            section->SetWidth(width);
        }
        // The handlers are attached after the sections have their widths, so nothing from the
        // setup can reach the log.
        header->OnSectionClick = TSectionNotifyEvent(&events_, &TEvents::Clicked);
        header->OnSectionResize = TSectionNotifyEvent(&events_, &TEvents::Resized);
        header->OnSectionTrack = TSectionTrackEvent(&events_, &TEvents::Tracked);
        form->Show();
        return header;
    }
    using TLog = std::vector<std::pair<AnsiString, Integer>>;
};

TEST_F(HeaderControlTest, ClickNeedsPressAndReleaseOnOneSectionThatAllowsIt)
{
    THeaderControl* header = NewHeader();
    EXPECT_EQ(header->Align(), alTop);
    EXPECT_EQ(header->Sections()->Items(2)->Left(), 140);
    Click(header, {100, 8});
    // Pressed on X and released on Y, this counts as a click on neither. Together with the refused
    // click on Z at 150, it leaves only the first click, on Y, in the log.
    Press(header, {20, 8});
    MoveTo(header, {100, 8});
    Release(header, {100, 8});
    header->Sections()->Items(2)->SetAllowClick(false);
    Click(header, {150, 8});
    EXPECT_EQ(events_.Log, (TLog{{"click", 1}}));
}

TEST_F(HeaderControlTest, DraggingADividerResizesWithinTheLimits)
{
    THeaderControl* header = NewHeader();
    THeaderSection* first = header->Sections()->Items(0);
    first->SetMinWidth(30);
    first->SetMaxWidth(100);
    // The drag keeps the one pixel between mouse and divider: 81 gives a width of 80, not 81. Then
    // 300 would give 299 and is held to 100, and 5 would give 4 and is held to 30.
    Press(header, {61, 8});  // one pixel right of the divider
    MoveTo(header, {81, 8});
    EXPECT_EQ(first->Width(), 80);
    EXPECT_EQ(header->Sections()->Items(1)->Left(), 80);
    MoveTo(header, {300, 8});
    MoveTo(header, {5, 8});
    Release(header, {5, 8});
    EXPECT_EQ(first->Width(), 30);
    // Track events report the limited width at each move, while the resize event comes once, after
    // the end of the drag.
    EXPECT_EQ(events_.Log,
              (TLog{{"begin", 60}, {"move", 80}, {"move", 100}, {"move", 30}, {"end", 30}, {"resize", 30}}));

    // The limits also bind a width set by the program, not just a dragged one.
    first->SetWidth(500);
    EXPECT_EQ(first->Width(), 100);
}

TEST_F(HeaderControlTest, PaintsSectionsPressedAndOwnerDrawn)
{
    THeaderControl* header = NewHeader();
    EXPECT_EQ(Pixel(header, {61, 8}), Rgb(clBtnHighlight));  // the second section's raised left edge
    EXPECT_EQ(Pixel(header, {58, 8}), Rgb(clBtnShadow));
    Press(header, {100, 8});
    EXPECT_EQ(Pixel(header, {60, 8}), Rgb(clBtnShadow));  // sunken while held
    EXPECT_NE(Pixel(header, {61, 8}), Rgb(clBtnHighlight));
    Release(header, {100, 8});

    THeaderSection* third = header->Sections()->Items(2);
    third->SetStyle(hsOwnerDraw);
    std::vector<TRect> drawn;
    header->OnDrawSection = TDrawSectionEvent::Bind([&](THeaderControl* h, THeaderSection*, const TRect& r, bool) {
        drawn.push_back(r);
        h->Canvas()->Brush()->SetColor(clRed);
        h->Canvas()->FillRect(r);
    });
    // No Pump runs after the handler is set, so the test counts on reading the pixel to get the
    // section painted before it looks at the recorded rectangles.
    EXPECT_EQ(Pixel(header, {160, 8}), clRed);
    ASSERT_FALSE(drawn.empty());
    // Z covers 140 to 180 across and 0 to 17 down; the handler gets that less two pixels of edge
    // on each side.
    EXPECT_EQ(drawn.back(), (TRect{142, 2, 178, 15}));
}

TEST_F(HeaderControlTest, DraggingACaptionReordersTheSections)
{
    THeaderControl* header = NewHeader();
    header->SetDragReorder(true);
    std::vector<std::pair<AnsiString, AnsiString>> drags;
    bool allow = true;
    Integer ends = 0;
    header->OnSectionDrag =
        TSectionDragEvent::Bind([&](TObject*, THeaderSection* From, THeaderSection* To, bool& AllowDrag) {
            drags.emplace_back(From->Text(), To->Text());
            AllowDrag = allow;
        });
    header->OnSectionEndDrag = TNotifyEvent::Bind([&](TObject*) { ++ends; });
    // Each step starts from the order the previous one left. After X lands on Z the sections are Y
    // 0 to 80, Z 80 to 120 and X 120 to 180, so a press at 90 takes Z. Once Z is first, a press at
    // 10 takes it again.
    struct Step {
        TPoint From, To;
        bool Allow;
        std::vector<Integer> Order;
    } steps[] = {
        {{20, 8}, {23, 8}, true, {0, 1, 2}},    // too short for a drag: a click
        {{20, 8}, {150, 8}, true, {1, 2, 0}},   // X onto the place of Z
        {{90, 8}, {-20, 8}, false, {1, 2, 0}},  // Z before the left end, refused
        {{90, 8}, {-20, 8}, true, {2, 1, 0}},   // allowed
        {{10, 8}, {290, 8}, true, {1, 0, 2}},   // beyond the last: last
    };
    for (const Step& s : steps) {
        allow = s.Allow;
        Press(header, s.From);
        MoveTo(header, s.To);
        Release(header, s.To);
        EXPECT_EQ(header->OrderArray(), s.Order) << s.From.X << " to " << s.To.X;
    }
    using TDrags = std::vector<std::pair<AnsiString, AnsiString>>;
    EXPECT_EQ(drags, (TDrags{{"X", "Z"}, {"Z", "Y"}, {"Z", "Y"}, {"Z", "X"}}));
    // The refused drag also ends with an event; the three-pixel move does not, as it became the
    // click in the log.
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(events_.Log, (TLog{{"click", 0}}));

    // Y, X, Z: dividers and hit tests follow the display order.
    THeaderSections* sections = header->Sections();
    EXPECT_EQ(sections->Items(0)->Left(), 80);
    EXPECT_EQ(header->SectionAt(150), sections->Items(2));
    Press(header, {81, 8});  // Y's divider
    MoveTo(header, {91, 8});
    Release(header, {91, 8});
    EXPECT_EQ(sections->Items(1)->Width(), 90);
    sections->Add();
    EXPECT_EQ(header->OrderArray(), (std::vector<Integer>{1, 0, 2, 3})) << "a new section comes last";

    header->SetDragReorder(false);
    // Switching reordering off drops the dragged order, so X is back at the left end.
    EXPECT_EQ(header->OrderArray(), (std::vector<Integer>{0, 1, 2, 3}));
    EXPECT_EQ(sections->Items(0)->Left(), 0);
}

TEST_F(HeaderControlTest, ASectionRemovedWhileHeldIsForgotten)
{
    THeaderControl* header = NewHeader();
    header->SetDragReorder(true);
    header->SetHotTrack(true);
    // Y dragged, then X held for a click; each goes while the mouse is down.
    for (auto [at, to, index] : {std::tuple{100, 150, 1}, {30, 30, 0}}) {
        // With hot tracking on, moving here first makes the section hot as well as pressed, so its
        // removal has to clear both.
        MoveTo(header, {at, 8});
        Press(header, {at, 8});
        MoveTo(header, {to, 8});
        header->Sections()->Delete(index);
        Release(header, {to, 8});
        // Lets pending messages run with the section already gone, so a reference kept to it would
        // be used here.
        Pump();
    }
    EXPECT_EQ(events_.Log, TLog{});
}

TEST_F(HeaderControlTest, FlatSectionsClickWithoutLookingPressed)
{
    THeaderControl* header = NewHeader();
    header->SetStyle(hsFlat);
    Press(header, {100, 8});
    // The same pixel loses its highlight during a press in the raised style.
    EXPECT_EQ(Pixel(header, {61, 8}), Rgb(clBtnHighlight));
    Release(header, {100, 8});
    EXPECT_EQ(events_.Log, (TLog{{"click", 1}}));
}

TEST_F(HeaderControlTest, ImagesShiftTheCaptionAndHotTrackingColoursIt)
{
    THeaderControl* header = NewHeader();
    // The list has no owner, so the test deletes it itself further down.
    auto* images = new TCustomImageList(nullptr);
    AddSolidImage(images, clRed);
    header->SetImages(images);
    header->Sections()->Items(0)->SetImageIndex(0);
    header->Sections()->Items(1)->SetImageIndex(1);  // not in the list: no image
    const TColor text = header->Font()->Color();
    EXPECT_EQ(Pixel(header, {10, 8}), clRed);
    EXPECT_FALSE(Holds(header, TRect{4, 2, 20, 15}, text));
    EXPECT_TRUE(Holds(header, TRect{21, 2, 29, 15}, text)) << "the caption right of the image";
    EXPECT_FALSE(Holds(header, TRect{60, 0, 140, 17}, clRed));
    EXPECT_TRUE(Holds(header, TRect{64, 2, 72, 15}, text));

    header->SetHotTrack(true);
    MoveTo(header, {100, 8});
    EXPECT_TRUE(Holds(header, TRect{64, 2, 72, 15}, clHotLight));
    EXPECT_FALSE(Holds(header, TRect{21, 2, 29, 15}, clHotLight));
    // Onto the form below the header, which must end the hot state without another section taking
    // it over.
    MoveTo(header->Parent(), {150, 60});
    EXPECT_FALSE(Holds(header, TRect{64, 2, 72, 15}, clHotLight));

    // Deleting the list while the header still uses it must clear the header's reference and move
    // the caption back to the left edge.
    delete images;
    EXPECT_EQ(header->Images(), nullptr);
    EXPECT_TRUE(Holds(header, TRect{4, 2, 12, 15}, text));
}

}  // namespace

namespace {

class TCaptionHeader : public THeaderControl {
public:
    using THeaderControl::THeaderControl;
    std::vector<std::pair<Integer, TRect>> Captions;  // section and rectangle

protected:
    // Does not call the inherited method, so it only records what the header passes in.
    void DrawSectionCaption(THeaderSection* Section, const TRect& Rect, bool) override
    {
        Captions.emplace_back(Section->Index(), Rect);
    }
};

}  // namespace

TEST_F(HeaderControlTest, DescendantsDrawTheCaptionsInsideTheEdges)
{
    TForm* form = NewForm(300, 100);
    auto* header = Child<TCaptionHeader>(form, 0, 0, 300, 17);
    for (Integer width : {60, 80}) header->Sections()->Add()->SetWidth(width);
    header->Sections()->Items(1)->SetStyle(hsOwnerDraw);
    form->Show();
    Pump();
    ASSERT_FALSE(header->Captions.empty());
    EXPECT_EQ(header->Captions.back().first, 0);  // the owner-drawn section has no caption
    // The first section, 0 to 60 by 0 to 17, less two pixels on each side.
    EXPECT_EQ(header->Captions.back().second, (TRect{2, 2, 58, 15}));
}
