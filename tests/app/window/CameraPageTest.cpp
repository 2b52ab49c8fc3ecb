// The camera page's logic on a recording view, without a window: what entering and leaving the page, a
// refused or granted camera and its frames do to the controls, and the lines "Use" sends while the line
// stays open.

#include "app/CameraPage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

namespace {

// Stands in for the window behind the camera page: the page's calls land in plain fields, and its
// questions are answered from other fields. Each test sets those answers, calls the page's event
// methods as a window would, and then reads what was recorded. Nothing is reset between steps, so
// a test that goes through several clears or counts on from what it left.
class TFakeCameraView : public TCameraView {
public:
    // A part gets an entry only once the page sets it, so contains() tells a part never touched
    // from one switched off.
    void SetCameraPartEnabled(TCameraPart Part, bool Enabled) override { enabled[Part] = Enabled; }
    void SetCameraPartVisible(TCameraPart Part, bool Visible) override { visible[Part] = Visible; }
    // Stores the outcome as well as returning it; it does not call the page back, so a test
    // delivers CameraConnected itself.
    bool ConnectCamera() override { return connected = cameraThere; }
    void DisconnectCamera() override { connected = false; }
    void SetFrameTimer(bool Enabled) override { timer = Enabled; }
    TCanvas* NextFrame() override { return frameReady ? frame.Canvas() : nullptr; }
    TSize CaptureSize() override { return {frame.Width(), frame.Height()}; }
    void ResetPicturePen() override { frame.Canvas()->Pen()->SetColor(clBlack); }
    AnsiString CrossColourName() override { return colourName; }
    Integer CrossWidth() override { return 1; }
    Integer CircleRadius() override { return 2; }
    AnsiString Readout(Integer Axis) override { return readouts[Axis]; }
    AnsiString CalOffset(Integer Axis) override { return offsets[Axis]; }
    void SetCalOffset(Integer Axis, const AnsiString& Caption) override { offsets[Axis] = Caption; }
    void StoreCalOffsets() override { ++stored; }
    Integer HomeOffsetZ() override { return 0; }
    bool PortOpen() override { return open; }
    void SendManual(const std::vector<AnsiString>& Lines) override
    {
        for (const AnsiString& line : Lines) {
            if (!open) return;
            sent.push_back(line);
            // Compared after the line is added, so 0 never matches and the port stays open. With
            // 1, the first line is kept and the second finds the port closed.
            if (sent.size() == closeAfter) open = false;
        }
    }
    void OfferGoHome() override { goHomeOffered = true; }
    Integer MessageBox(const AnsiString& Text, const AnsiString&, Integer) override
    {
        boxes.push_back(Text);
        // A box with no scripted answer is confirmed; scripted answers are used up in order.
        if (answers.empty()) return IDOK;
        const Integer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ProcessMessages() override {}

    std::map<TCameraPart, bool> enabled, visible;
    bool cameraThere = true, connected = false, timer = false, frameReady = true;
    TBitmap frame;
    AnsiString colourName = "lime";
    AnsiString readouts[2] = {" ----- ", " ----- "};
    AnsiString offsets[2] = {"-----", "-----"};
    Integer stored = 0;
    bool open = true;
    size_t closeAfter = 0;
    std::vector<AnsiString> sent;
    bool goHomeOffered = false;
    std::vector<AnsiString> boxes;
    std::deque<Integer> answers;
};

class CameraPageTest : public testing::Test {
protected:
    CameraPageTest() { view.frame.SetSize(8, 6); }

    TFakeCameraView view;
    // Built from view, so it must stay declared after it.
    TCameraPage page{view};
};

constexpr TCameraPart Tools[] = {TCameraPart::Circle, TCameraPart::LineWidth, TCameraPart::ColourBox,
                                 TCameraPart::Cal, TCameraPart::Use};

TEST_F(CameraPageTest, ACameraRefusedLeavesTheToolsOffAGrantedOneTurnsThemOnAndLeavingEndsIt)
{
    page.PageChanged(true);
    EXPECT_TRUE(view.enabled[TCameraPart::Start]);
    EXPECT_FALSE(view.visible[TCameraPart::ClearButton]);

    view.cameraThere = false;
    page.StartClick();
    EXPECT_EQ(view.boxes, std::vector<AnsiString>{"No WebCam found   "});
    // Asked with contains(), since enabled[part] would insert a false entry and pass even for a
    // part the page had set to false.
    for (const TCameraPart part : Tools) EXPECT_FALSE(view.enabled.contains(part));
    EXPECT_FALSE(view.visible.contains(TCameraPart::Offsets));

    view.cameraThere = true;
    page.StartClick();
    page.CameraConnected(true);
    // Still the one box from the refused start; the granted one adds none.
    EXPECT_EQ(view.boxes.size(), 1u);
    for (const TCameraPart part : Tools) EXPECT_TRUE(view.enabled[part]);
    EXPECT_TRUE(view.visible[TCameraPart::Offsets]);
    EXPECT_TRUE(view.visible[TCameraPart::Picture]);
    EXPECT_TRUE(view.timer);
    EXPECT_FALSE(view.enabled[TCameraPart::Start]);

    page.PageChanged(false);
    EXPECT_FALSE(view.connected);
    EXPECT_FALSE(view.timer);
    EXPECT_FALSE(view.visible[TCameraPart::Picture]);
    EXPECT_FALSE(view.visible[TCameraPart::Offsets]);
    EXPECT_TRUE(view.visible[TCameraPart::ClearButton]);
}

// A colour name is read only with a new frame; one the page does not know keeps the last colour, and
// entering the page again starts from lime.
TEST_F(CameraPageTest, TheCrossColourFollowsTheBoxWithEachFrame)
{
    struct TCase {
        const char* Name;
        bool Frame;
        TColor Expected;
    };
    // TColor holds blue, green, red from the high byte down, so 0x0000FF is red. "white" comes
    // without a frame and "purple" is unknown, so red stays through both until "fuchsia".
    const TCase cases[] = {{"red", true, TColor(0x0000FF)},
                           {"white", false, TColor(0x0000FF)},
                           {"purple", true, TColor(0x0000FF)},
                           {"fuchsia", true, TColor(0xFF00FF)}};
    for (const TCase& c : cases) {
        view.colourName = c.Name;
        view.frameReady = c.Frame;
        page.FrameTick();
        EXPECT_EQ(page.CrossColor(), c.Expected) << c.Name;
    }
    // Column 4 is the middle of the 8-pixel frame, so the cross's upright shows there in the top
    // row, in the last colour taken.
    EXPECT_EQ(view.frame.Canvas()->Pixels(4, 0), TColor(0xFF00FF));
    page.PageChanged(true);
    EXPECT_EQ(page.CrossColor(), clLime);
}

// The lines go as one manual operation; a line closed on the way leaves "Go Home" as it was.
TEST_F(CameraPageTest, UseSendsItsLinesOnlyWhileTheLineStaysOpen)
{
    view.offsets[0] = "1.5";
    view.offsets[1] = "-2";
    page.UseClick();
    // The offsets go unchanged into one relative move, G91, between two lines that set the
    // position to zero.
    EXPECT_EQ(view.sent, (std::vector<AnsiString>{"G92 X0 Y0 Z00", "G91 G0 X1.5 Y-2", "G92 X0 Y0 Z00"}));
    EXPECT_TRUE(view.goHomeOffered);

    view.sent.clear();
    view.goHomeOffered = false;
    // The limit counts all of sent, which is why it was cleared first: the port closes after the
    // first line and the other two are dropped.
    view.closeAfter = 1;
    page.UseClick();
    EXPECT_EQ(view.sent, std::vector<AnsiString>{"G92 X0 Y0 Z00"});
    EXPECT_FALSE(view.goHomeOffered);
}

TEST_F(CameraPageTest, CalStoresOnlyNumbersAndOnlyWhenConfirmed)
{
    // The readouts still hold dashes. An unscripted box would answer OK, so it is the missing
    // numbers that keep anything from being stored.
    page.CalClick();
    EXPECT_EQ(view.stored, 0);
    EXPECT_EQ(view.offsets[0], "-----");

    view.readouts[0] = " 12.500 ";
    view.readouts[1] = " -3.250 ";
    // Serves the next click only; the click after it finds the queue empty and gets IDOK.
    view.answers = {IDCANCEL};
    page.CalClick();
    EXPECT_EQ(view.stored, 0);

    page.CalClick();
    // The blanks around the readout are gone: " 12.500 " is kept as "12.500".
    EXPECT_EQ(view.offsets[0], "12.500");
    EXPECT_EQ(view.offsets[1], "-3.250");
    EXPECT_EQ(view.stored, 1);
}

}  // namespace
