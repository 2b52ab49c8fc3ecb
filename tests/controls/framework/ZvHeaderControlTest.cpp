#include "controls/framework/ZvHeaderControl.h"

#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class ZvHeaderControlTest : public BasicControlsTest {
protected:
    // Sections of 60, 80 and 40 pixels across a form of 300 x 100.
    template <class THeader>
    THeader* AddHeader(TForm* Form)
    {
        auto* header = Child<THeader>(Form, 0, 0, 300, 17);
        for (auto [text, width] : {std::pair{"X", 60}, {"Y", 80}, {"Z", 40}}) {
            THeaderSection* section = header->Sections()->Add();
            section->SetText(text);
            section->SetWidth(width);
        }
        return header;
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
    MoveTo(framework, {100, 8});
    Pump();
    for (Integer x : {0, 1, 4, 58, 59, 60, 61, 100, 139, 140, 179, 180, 250, 299})
        for (Integer y : {0, 1, 6, 15, 16})
            EXPECT_EQ(Pixel(plain, {x, y}), Pixel(framework, {x, y})) << x << "," << y;
}
