#include "platform/ui/stdctrls/HeaderControl.h"

#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class HeaderControlTest : public BasicControlsTest {
protected:
    struct TEvents {
        std::vector<std::pair<AnsiString, Integer>> Log;  // what happened and to which section
        void Clicked(THeaderControl*, THeaderSection* S) { Log.emplace_back("click", S->Index()); }
        void Resized(THeaderControl*, THeaderSection* S) { Log.emplace_back("resize", S->Width()); }
        void Tracked(THeaderControl*, THeaderSection*, Integer Width, TSectionTrackState State)
        {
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
    Press(header, {61, 8});  // one pixel right of the divider
    MoveTo(header, {81, 8});
    EXPECT_EQ(first->Width(), 80);
    EXPECT_EQ(header->Sections()->Items(1)->Left(), 80);
    MoveTo(header, {300, 8});
    MoveTo(header, {5, 8});
    Release(header, {5, 8});
    EXPECT_EQ(first->Width(), 30);
    EXPECT_EQ(events_.Log,
              (TLog{{"begin", 60}, {"move", 80}, {"move", 100}, {"move", 30}, {"end", 30}, {"resize", 30}}));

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
    EXPECT_EQ(Pixel(header, {160, 8}), clRed);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), (TRect{142, 2, 178, 15}));
}

}  // namespace

namespace {

class TCaptionHeader : public THeaderControl {
public:
    using THeaderControl::THeaderControl;
    std::vector<std::pair<Integer, TRect>> Captions;  // section and rectangle

protected:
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
    EXPECT_EQ(header->Captions.back().second, (TRect{2, 2, 58, 15}));
}
