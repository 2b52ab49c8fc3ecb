#include "tests/video/VideoTest.h"

#include "platform/ui/Backend.h"
#include "platform/classes/FormReader.h"
#include "video/Dib.h"

namespace {

using namespace vidcapconsts;

class VidCapTest : public VideoTest {};

TEST_F(VidCapTest, ConnectsToTheFirstCameraInItsCurrentFormat)
{
    TVidCap* panel = NewPanel();
    std::vector<bool> reports;
    panel->OnConnected = TVidCapNotifyConnection::Bind([&](TObject*, bool status) { reports.push_back(status); });
    EXPECT_EQ(panel->DriverNames()[0], "Fake Camera");
    EXPECT_EQ(panel->DriverVersions()[0], "5.15.0");
    EXPECT_EQ(panel->DriverNames().Count(), 10);
    EXPECT_EQ(panel->DriverNames()[1], "-");
    EXPECT_EQ(panel->Error(), SNoError);

    panel->SetConnected(true);
    EXPECT_TRUE(panel->Connected());
    EXPECT_TRUE(camera.Streaming());
    EXPECT_EQ(panel->StatusText(), SConnected);
    EXPECT_EQ(panel->Parameter()->ImageWidth(), 640);
    EXPECT_EQ(panel->Parameter()->ImageHeight(), 480);
    EXPECT_EQ(camera.Mode().FourCC, cfYUYV);

    panel->SetConnected(false);
    EXPECT_FALSE(camera.Streaming());
    EXPECT_EQ(panel->StatusText(), SDisconnected);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(VidCapTest, AFormatThatCannotBeShownGivesWayToTheNearestOneTo640x480)
{
    camera.SetMode({CaptureFourCC('H', '2', '6', '4'), 1920, 1080, {1, 30}, 0});
    TVidCap* panel = NewPanel();
    panel->SetConnected(true);
    EXPECT_EQ(camera.Mode().FourCC, cfYUYV);
    EXPECT_EQ(camera.Mode().Width, 640u);
}

TEST_F(VidCapTest, FailedConnectsRaiseAndLeaveThePanelDisconnected)
{
    camera.SetBusy(true);
    TVidCap* panel = NewPanel();
    ExpectRaises<EVidCap>([&] { panel->SetConnected(true); }, SConnectFailedWith + SysErrorMessage(EBUSY));
    EXPECT_FALSE(panel->Connected());
    EXPECT_EQ(panel->StatusText(), SDisconnected);

    camera.SetBusy(false);
    camera.Unplug();
    ExpectRaises<EVidCap>([&] { panel->SetConnected(true); }, SNoDriverFound);
    EXPECT_EQ(panel->Error(), SNoDriverFound);
    EXPECT_FALSE(panel->Connected());
    EXPECT_TRUE(boxes.Boxes().empty());  // the caller decides what to show

    camera.Replug();  // the list is read again before an automatic connect
    panel->SetConnected(true);
    EXPECT_TRUE(panel->Connected());
}

TEST_F(VidCapTest, ASecondPanelOnTheCameraDisconnectsTheFirst)
{
    TVidCap* first = NewPanel();
    TVidCap* second = NewPanel();
    first->SetConnected(true);
    second->SetConnected(true);
    EXPECT_FALSE(first->Connected());
    EXPECT_TRUE(second->Connected());
    EXPECT_EQ(camera.Opens(), 2);
}

TEST_F(VidCapTest, FramesReachTheFrameSlotThroughTheLoopAndNeverTheClipboard)
{
    TVidCap* panel = NewPanel();
    TPicture picture;
    EXPECT_FALSE(panel->CopyFrameTo(&picture));
    panel->SetConnected(true);
    EXPECT_FALSE(panel->CopyFrameTo(&picture));  // no frame yet
    Backend().SetClipboardText("the user's text");

    std::vector<UInt64> numbers;
    for (int tick = 0; tick < 20; ++tick) {
        RunCamera(50);
        ASSERT_TRUE(panel->CopyFrameTo(&picture));
        numbers.push_back(FakeFrameNumber(picture.Bitmap()->ScanLine(0)));
    }
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_GT(numbers[i], numbers[i - 1]);
    EXPECT_EQ(numbers.back(), camera.FramesEmitted());
    EXPECT_EQ(picture.Bitmap()->Width(), 640);
    EXPECT_EQ(Backend().ClipboardText(), "the user's text");
    EXPECT_FALSE(Backend().HasClipboardImage());

    panel->SetCopyToClipBoard(true);  // the user's explicit command
    EXPECT_EQ(Backend().ClipboardImage().Width, 640);
    panel->SetConnected(false);
    EXPECT_FALSE(panel->CopyFrameTo(&picture));
    Backend().ClearClipboard();
    panel->SetCopyToClipBoard(true);  // disconnected: nothing, no error
    EXPECT_FALSE(Backend().HasClipboardImage());
    EXPECT_EQ(panel->Error(), vidcapconsts::SNoError);
}

TEST_F(VidCapTest, ThePanelPaintsTheFramePlacedByItsScaleOrder)
{
    camera.SetMark({0, 0, 640, 480, 235});  // white frame
    TVidCap* panel = NewPanel(370, 280);
    panel->CapWndDimensions()->SetScaleOrder(soOriginalSize);
    panel->SetConnected(true);
    EXPECT_EQ(panel->CapWndDimensions()->x(), (370 - 640) / 2);  // centred, so negative
    EXPECT_EQ(panel->CapWndDimensions()->y(), (280 - 480) / 2);
    EXPECT_EQ(panel->CapWndDimensions()->w(), 640);
    RunCamera(40);
    EXPECT_EQ(Pixel(panel, {185, 140}), clWhite);

    panel->CapWndDimensions()->SetScaleOrder(soFourth);  // 160 x 120 in the middle
    EXPECT_EQ(Pixel(panel, {185, 140}), clWhite);
    EXPECT_EQ(Pixel(panel, {20, 20}), clBlack);
}

TEST_F(VidCapTest, LosingTheCameraDisconnectsAndReportsOnce)
{
    TVidCap* panel = NewPanel();
    std::vector<bool> reports;
    panel->OnConnected = TVidCapNotifyConnection::Bind([&](TObject*, bool status) { reports.push_back(status); });
    panel->SetConnected(true);
    RunCamera(100);
    camera.Unplug();
    Pump();
    EXPECT_FALSE(panel->Connected());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, AnsiString(SDeviceLost) + ".");  // as the application shows messages
    Elapse(2000);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    camera.Replug();
    panel->SetConnected(true);
    RunCamera(100);
    TPicture picture;
    EXPECT_TRUE(panel->CopyFrameTo(&picture));
}

TEST_F(VidCapTest, NoEventsWhileThePanelIsDestroyed)
{
    TVidCap* panel = NewPanel();
    panel->SetConnected(true);
    Integer events = 0;
    panel->OnConnected = TVidCapNotifyConnection::Bind([&](TObject*, bool) { ++events; });
    panel->OnSyncExternalCtrls = TNotifyEvent::Bind([&](TObject*) { ++events; });
    delete panel;
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(camera.Streaming());
}

TEST_F(VidCapTest, ManualGrabsHandOneFrameEach)
{
    TVidCap* panel = NewPanel();
    std::vector<Integer> heights;
    std::vector<Integer> bitmaps;
    panel->OnDib = TVidCapNotifyDib::Bind([&](TObject*, const TBitmapInfoHeader* h, const Byte*, Cardinal) {
        heights.push_back(h->biHeight);
    });
    panel->OnBitmap = TVidCapNotifyBitmap::Bind([&](TObject*, TBitmap* b, Cardinal) {
        bitmaps.push_back(b ? b->Height() : -1);
        delete b;
    });
    panel->Parameter()->SetCapTechnique(ctManualIntoMem);
    panel->SetConnected(true);
    panel->SetCapOrder(start);
    RunCamera(100);
    EXPECT_TRUE(heights.empty());
    panel->SetCapOrder(grab);
    RunCamera(100);
    EXPECT_EQ(heights, std::vector<Integer>{-480});  // top-down
    EXPECT_EQ(bitmaps, std::vector<Integer>{480});
    panel->SetCapOrder(stop);
    EXPECT_FALSE(panel->ManualActive());
}

}  // namespace

namespace {

TEST_F(VidCapTest, ADescriptionConnectsOnceTheWindowExists)
{
    TForm* form = NewForm(560, 420);
    ReadFormDescription(form, R"(object Form1: TForm
  object VidCap1: TVidCap
    Left = 8
    Top = 8
    Width = 521
    Height = 391
    Connected = True
    Parameter.PreviewRate_mspf = 50
    CapWndDimensions.ScaleOrder = soOriginalSize
  end
end
)", "test");
    auto* panel = dynamic_cast<TVidCap*>(form->FindComponent("VidCap1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parameter()->PreviewRate_mspf(), 50);
    EXPECT_EQ(panel->Connected(), panel->HandleAllocated());
    form->Show();
    EXPECT_TRUE(panel->Connected());
    EXPECT_EQ(panel->CapWndDimensions()->w(), 640);
    EXPECT_EQ(camera.Opens(), 1);
}

}  // namespace

namespace {

TEST_F(VidCapTest, AHandlerFailingOnConnectLeavesThePanelClosed)
{
    TVidCap* panel = NewPanel();
    Integer reports = 0;
    panel->OnConnected = TVidCapNotifyConnection::Bind([&](TObject*, bool status) {
        ++reports;
        if (status) throw EConvertError("no");
    });
    ExpectRaises<EVidCap>([&] { panel->SetConnected(true); }, AnsiString(vidcapconsts::SConnectFailedWith) + "no");
    EXPECT_FALSE(panel->Connected());
    EXPECT_FALSE(camera.Streaming());
    EXPECT_EQ(reports, 1);
    panel->OnConnected = {};
    panel->SetConnected(true);  // the device was let go
    EXPECT_TRUE(panel->Connected());
}

}  // namespace
