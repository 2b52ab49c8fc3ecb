/*
 * Follows the capture panel through its life with a fake camera: connecting, receiving and
 * painting frames, capturing, losing the device and being destroyed. Frames do not arrive by
 * themselves. RunCamera lets the given milliseconds pass, and the panel's handlers run during that
 * call. Event handlers write into local variables, which are compared afterwards. Many tests also
 * check the failing path, where the panel must end disconnected with the camera closed, so that a
 * later connect succeeds.
 */
#include "tests/video/VideoTest.h"

#include "platform/ui/Backend.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/TypeInfo.h"
#include "video/VidCapPopupMenu.h"
#include "video/Dib.h"

#include <algorithm>

namespace {

using namespace vidcapconsts;

class VidCapTest : public VideoTest {};

TEST_F(VidCapTest, ConnectsToTheFirstCameraInItsCurrentFormat)
{
    TVidCap* panel = NewPanel();
    std::vector<bool> reports;
    // The order and number of reports count: one for each change of the connection.
    panel->OnConnected = TVidCapNotifyConnection::Bind([&](TObject*, bool status) { reports.push_back(status); });
    EXPECT_EQ(panel->DriverNames()[0], "Fake Camera");
    EXPECT_EQ(panel->DriverVersions()[0], "5.15.0");
    // The list has ten places; a place without a driver reads "-".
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
    // The camera starts in a format the panel cannot convert, so connecting has to change its
    // mode.
    camera.SetMode({CaptureFourCC('H', '2', '6', '4'), 1920, 1080, {1, 30}, 0});
    TVidCap* panel = NewPanel();
    panel->SetConnected(true);
    EXPECT_EQ(camera.Mode().FourCC, cfYUYV);
    EXPECT_EQ(camera.Mode().Width, 640u);
}

TEST_F(VidCapTest, FailedConnectsLeaveThePanelDisconnected)
{
    camera.SetBusy(true);
    TVidCap* panel = NewPanel();
    // A busy device raises to the caller with the system's own error text, and no message box
    // appears.
    ExpectRaises<EVidCap>([&] { panel->SetConnected(true); }, SConnectFailedWith + SysErrorMessage(EBUSY));
    EXPECT_FALSE(panel->Connected());
    EXPECT_EQ(panel->StatusText(), SDisconnected);

    EXPECT_TRUE(boxes.Boxes().empty());  // the caller decides what to show

    // Without a camera to choose the panel says so itself and raises nothing.
    camera.SetBusy(false);
    // Automatic choice finds no driver at all. This path sets Error, calls OnError once and shows
    // a box, but does not raise.
    camera.Unplug();
    int errors = 0;
    panel->OnError = TVidCapNotifyError::Bind([&errors](TObject*) { ++errors; });
    panel->SetConnected(true);
    EXPECT_EQ(panel->Error(), SNoDriverFound);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(panel->Connected());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, SConnectFailed);
    EXPECT_EQ(boxes.Boxes()[0].Flags, MB_ICONERROR | MB_OK);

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
    // The camera serves one panel at a time. The first must let go before the second opens it,
    // which makes two opens in all.
    EXPECT_FALSE(first->Connected());
    EXPECT_TRUE(second->Connected());
    EXPECT_EQ(camera.Opens(), 2);
}

TEST_F(VidCapTest, FramesReachTheFrameSlotThroughTheLoopAndNeverTheClipboard)
{
    TVidCap* panel = NewPanel();
    TPicture picture;
    // False is the answer both without a connection and, below, with a connection that has not
    // delivered a frame.
    EXPECT_FALSE(panel->CopyFrameTo(&picture));
    panel->SetConnected(true);
    EXPECT_FALSE(panel->CopyFrameTo(&picture));  // no frame yet
    // A marker: if passing frames on touched the clipboard, this text would be gone at the end.
    Backend().SetClipboardText("the user's text");

    std::vector<UInt64> numbers;
    for (int tick = 0; tick < 20; ++tick) {
        // 50 ms are longer than the 33 ms between frames, so each round brings a newer frame and
        // the numbers must rise strictly.
        RunCamera(50);
        ASSERT_TRUE(panel->CopyFrameTo(&picture));
        numbers.push_back(FakeFrameNumber(picture.Bitmap()->ScanLine(0)));
    }
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_GT(numbers[i], numbers[i - 1]);
    // The copy is the newest frame the camera sent, with none waiting behind it.
    EXPECT_EQ(numbers.back(), camera.FramesEmitted());
    EXPECT_EQ(picture.Bitmap()->Width(), 640);
    EXPECT_EQ(Backend().ClipboardText(), "the user's text");
    EXPECT_FALSE(Backend().HasClipboardImage());

    panel->SetCopyToClipBoard(true);  // the user's explicit command
    EXPECT_EQ(Backend().ClipboardImage().Width, 640);
    panel->SetConnected(false);
    EXPECT_FALSE(panel->CopyFrameTo(&picture));
    // The image copied above would still be there and hide the result of the next command.
    Backend().ClearClipboard();
    panel->SetCopyToClipBoard(true);  // disconnected: nothing, no error
    EXPECT_FALSE(Backend().HasClipboardImage());
    EXPECT_EQ(panel->Error(), vidcapconsts::SNoError);
}

TEST_F(VidCapTest, ThePanelPaintsTheFramePlacedByItsScaleOrder)
{
    // 235 is the luma of white in the limited range.
    camera.SetMark({0, 0, 640, 480, 235});  // white frame
    TVidCap* panel = NewPanel(370, 280);
    // The frame keeps its 640 x 480 and is centred in 370 x 280, so its corner lies at -135, -100
    // and the panel shows the middle part.
    panel->CapWndDimensions()->SetScaleOrder(soOriginalSize);
    panel->SetConnected(true);
    EXPECT_EQ(panel->CapWndDimensions()->x(), (370 - 640) / 2);  // centred, so negative
    EXPECT_EQ(panel->CapWndDimensions()->y(), (280 - 480) / 2);
    EXPECT_EQ(panel->CapWndDimensions()->w(), 640);
    RunCamera(40);
    EXPECT_EQ(Pixel(panel, {185, 140}), clWhite);

    panel->CapWndDimensions()->SetScaleOrder(soFourth);  // 160 x 120 in the middle
    // The camera has not run since, so this repaints the frame already held. It now covers x 105
    // to 265 and y 80 to 200, which leaves (20, 20) in the black surround.
    EXPECT_EQ(Pixel(panel, {185, 140}), clWhite);
    EXPECT_EQ(Pixel(panel, {20, 20}), clBlack);
}

// A narrow panel wraps its texts at words inside its margins instead of cutting them at its edge.
TEST_F(VidCapTest, TheDisconnectedTextsWrapInsideANarrowPanel)
{
    TVidCap* panel = NewPanel(90, 200);
    // Without the logo, pixels that are not black can come from the texts alone.
    panel->SetLogo(false);
    TBitmap probe;
    // Measures with the panel's own font, so the expected height follows whatever font is
    // installed.
    probe.Canvas()->Font()->Assign(panel->Font());
    const Integer threeLines = 4 + 3 * (probe.Canvas()->TextHeight("Ag") + 1);
    const std::vector<TColor> picture = Picture(panel);
    // Stays -1 if nothing is painted, which fails the last check.
    Integer lowest = -1;
    Integer outside = 0;  // ink in the margins
    for (Integer y = 0; y < 200; ++y) {
        for (Integer x = 0; x < 90; ++x) {
            // Picture gives the pixels row by row, 90 to a row.
            if (picture[y * 90 + x] == clBlack) continue;
            lowest = std::max(lowest, y);
            // The margins are 4 pixels wide: columns 0 to 3 and 86 to 89.
            if (x < 4 || x >= 86) ++outside;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(lowest, threeLines);  // more than three lines: the long texts were wrapped
}

TEST_F(VidCapTest, LosingTheCameraDisconnectsAndReportsOnce)
{
    TVidCap* panel = NewPanel();
    std::vector<bool> reports;
    panel->OnConnected = TVidCapNotifyConnection::Bind([&](TObject*, bool status) { reports.push_back(status); });
    panel->SetConnected(true);
    RunCamera(100);
    camera.Unplug();
    // The loss is noticed in the message loop, so the events have to be processed before the panel
    // is checked.
    Pump();
    EXPECT_FALSE(panel->Connected());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, AnsiString(SDeviceLost) + ".");  // as the application shows messages
    // Two more seconds must not bring a second message about the same loss.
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
    // Set after connecting, so the report of the connect is not counted and the expected number is
    // 0.
    panel->OnConnected = TVidCapNotifyConnection::Bind([&](TObject*, bool) { ++events; });
    panel->OnSyncExternalCtrls = TNotifyEvent::Bind([&](TObject*) { ++events; });
    delete panel;
    EXPECT_EQ(events, 0);
    // Deleting a connected panel also stops the camera.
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
        // The handler owns the bitmap and has to delete it; -1 would record that none was passed.
        bitmaps.push_back(b ? b->Height() : -1);
        delete b;
    });
    panel->Parameter()->SetCapTechnique(ctManualIntoMem);
    panel->SetConnected(true);
    // Opens the capture without handing over a picture. Each grab then yields one, although about
    // three frames pass in 100 ms.
    panel->SetCapOrder(start);
    RunCamera(100);
    EXPECT_TRUE(heights.empty());
    panel->SetCapOrder(grab);
    RunCamera(100);
    // A negative height marks a top-down image; the bitmap made from it reports the same 480 rows
    // as a positive number.
    EXPECT_EQ(heights, std::vector<Integer>{-480});  // top-down
    EXPECT_EQ(bitmaps, std::vector<Integer>{480});
    panel->SetCapOrder(stop);
    EXPECT_FALSE(panel->ManualActive());
}

TEST_F(VidCapTest, ManualCaptureHandsEveryFrameToOnFrame)
{
    TVidCap* panel = NewPanel();
    std::vector<Cardinal> sizes;
    Integer dibs = 0;
    panel->OnFrame = TVidCapNotifyVideoHdr::Bind([&](TObject*, const TVideoHdr* h) {
        sizes.push_back(h->dwBytesUsed);
        // The number read from the frame equals the count sent so far, so the handler is called
        // before the camera sends another.
        EXPECT_EQ(FakeFrameNumber(h->lpData), camera.FramesEmitted());  // top-down, row 0 first
    });
    panel->OnDib = TVidCapNotifyDib::Bind([&](TObject*, const TBitmapInfoHeader*, const Byte*, Cardinal) { ++dibs; });
    panel->Parameter()->SetCapTechnique(ctManualIntoMem);
    panel->SetConnected(true);
    RunCamera(100);
    EXPECT_TRUE(sizes.empty());  // not before the capture is open
    panel->SetCapOrder(start);
    RunCamera(100);
    const size_t before = sizes.size();
    // 100 ms hold about three frames; two leave room for the timing of the first.
    EXPECT_GE(before, 2u);
    EXPECT_EQ(dibs, 0);
    panel->SetCapOrder(grab);
    RunCamera(100);
    EXPECT_GT(sizes.size(), before);
    // A grab adds one picture through OnDib while OnFrame goes on receiving every frame.
    EXPECT_EQ(dibs, 1);
    // Frames are handed over as 24-bit pixels, 921600 bytes, not in the camera's own format of 2
    // bytes a pixel.
    EXPECT_EQ(sizes[0], 640u * 480u * 3u);
    panel->SetCapOrder(stop);
    // Taken after the stop, so any growth would mean that frames still get through.
    const size_t closed = sizes.size();
    RunCamera(100);
    EXPECT_EQ(sizes.size(), closed);
}

TEST_F(VidCapTest, AStreamingCaptureReportsItsStatusControlStatesFramesAndYields)
{
    TVidCap* panel = NewPanel();
    std::vector<AnsiString> events;
    panel->OnStatus = TVidCapNotifyStatus::Bind([&](TObject*, Integer id, const AnsiString& text) {
        events.push_back("status " + std::to_string(id) + " " + text);
    });
    panel->OnCapControl = TVidCapNotifyCapControl::Bind([&](TObject*, Integer state) {
        // The same state repeated in a row is noted once, which keeps the expected list
        // independent of the number of frames.
        if (events.empty() || events.back() != "control " + std::to_string(state))
            events.push_back("control " + std::to_string(state));
    });
    Integer frames = 0, yields = 0, dibs = 0;
    panel->OnVideoStream = TVidCapNotifyVideoHdr::Bind([&](TObject*, const TVideoHdr* h) {
        ++frames;
        EXPECT_EQ(h->dwBytesUsed, 640u * 480u * 3u);
        // The frame has just been counted and its yield is still to come, so yields is one behind:
        // 0 at frame 1, 1 at frame 2.
        EXPECT_EQ(yields, frames - 1);  // the yield follows its frame
    });
    panel->OnYield = TNotifyEvent::Bind([&](TObject*) { ++yields; });
    panel->OnDib = TVidCapNotifyDib::Bind([&](TObject*, const TBitmapInfoHeader*, const Byte*, Cardinal) { ++dibs; });
    panel->Parameter()->SetCapTechnique(ctStreamIntoMem);
    panel->SetConnected(true);
    RunCamera(100);
    EXPECT_EQ(frames, 0);
    panel->SetCapOrder(start);
    RunCamera(200);
    panel->SetCapOrder(stop);
    // Lets the camera run on after the stop, so that a late event would show in the list.
    RunCamera(100);
    EXPECT_GE(frames, 5);
    EXPECT_EQ(yields, frames);
    EXPECT_EQ(dibs, frames);
    EXPECT_EQ(events, (std::vector<AnsiString>{"status 300 Capture Start", "control 1", "control 2",
                                               "status 301 Capture End"}));
}

TEST_F(VidCapTest, AConnectTheCameraFailsClosesItClearsTheStatusAndReports)
{
    // The cases build on each other. The first leaves the camera in H.264 and refusing mode
    // changes with EBUSY; the second lifts that refusal and then offers H.264 as the one format.
    struct TCase {
        const char* Why;
        std::function<void()> Prepare;
        AnsiString Message;
    };
    const TCase cases[] = {
        {"format refused",
         [this] {
             camera.SetMode({CaptureFourCC('H', '2', '6', '4'), 1920, 1080, {1, 30}, 0});
             camera.RefuseModes(EBUSY);
         },
         SConnectFailedWith + SysErrorMessage(EBUSY)},
        {"no format that can be shown",
         [this] {
             camera.RefuseModes(0);
             camera.SetFormats({{CaptureFourCC('H', '2', '6', '4'), "H.264", {{1920, 1080, {{1, 30}}}}}});
         },
         AnsiString(SConnectFailedWith) + SNoShowableFormat},
    };
    TVidCap* panel = NewPanel();
    Integer errors = 0;
    panel->OnError = TVidCapNotifyError::Bind([&](TObject*) { ++errors; });
    for (const TCase& c : cases) {
        c.Prepare();
        // Reset for each case, since every failed connect must report exactly one error.
        errors = 0;
        ExpectRaises<EVidCap>([&] { panel->SetConnected(true); }, c.Message);
        EXPECT_FALSE(panel->Connected()) << c.Why;
        // The device was already open when the format failed, so it has to be closed again.
        EXPECT_FALSE(camera.IsOpen()) << c.Why;
        EXPECT_EQ(panel->StatusText(), SDisconnected) << c.Why;
        EXPECT_EQ(panel->Error(), c.Message) << c.Why;
        EXPECT_EQ(errors, 1) << c.Why;
    }
    // A format that can be shown is enough to connect now, which proves that the failures left
    // nothing behind.
    camera.SetFormats({{cfYUYV, "YUYV 4:2:2", {{640, 480, {{1, 30}}}}}});
    panel->SetConnected(true);
    EXPECT_TRUE(panel->Connected());
    EXPECT_TRUE(boxes.Boxes().empty());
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
    // Reading the description may or may not have created the window; the panel counts as
    // connected just when it has one.
    EXPECT_EQ(panel->Connected(), panel->HandleAllocated());
    form->Show();
    // Connected was read before the two properties below it in the text, yet all of them are in
    // effect. The single open shows that the connect was not made twice.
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
        // The camera is already open at this point, so the panel has to undo the connect and pass
        // the message on inside its own exception.
        if (status) throw EConvertError("no");
    });
    ExpectRaises<EVidCap>([&] { panel->SetConnected(true); }, AnsiString(vidcapconsts::SConnectFailedWith) + "no");
    EXPECT_FALSE(panel->Connected());
    EXPECT_FALSE(camera.Streaming());
    // The failed connect is not followed by a report of a disconnect.
    EXPECT_EQ(reports, 1);
    panel->OnConnected = {};
    panel->SetConnected(true);  // the device was let go
    EXPECT_TRUE(panel->Connected());
}

}  // namespace

namespace {

// A form whose handlers the description below names.
class TCaptureForm : public TForm {
public:
    explicit TCaptureForm(TComponent* AOwner) : TForm(AOwner) {}
    static const TPublished<TCaptureForm> Published;
    void Frame(TObject*, const TVideoHdr*) {}
    void Stream(TObject*, const TVideoHdr*) {}
    void Yield(TObject*) {}
    void Status(TObject*, Integer, const AnsiString&) {}
    void CapControl(TObject*, Integer) {}
    void Dib(TObject*, const TBitmapInfoHeader*, const Byte*, Cardinal) {}
};

const TPublished<TCaptureForm> TCaptureForm::Published = TPublished<TCaptureForm>()
                                                             .Method("Frame", &TCaptureForm::Frame)
                                                             .Method("Stream", &TCaptureForm::Stream)
                                                             .Method("Yield", &TCaptureForm::Yield)
                                                             .Method("Status", &TCaptureForm::Status)
                                                             .Method("CapControl", &TCaptureForm::CapControl)
                                                             .Method("Dib", &TCaptureForm::Dib);

TEST_F(VidCapTest, ADescriptionNamesTheCaptureEventsAndTheMenuCaptions)
{
    const char* events[][2] = {{"OnFrame", "Frame"},   {"OnVideoStream", "Stream"}, {"OnYield", "Yield"},
                               {"OnStatus", "Status"}, {"OnCapControl", "CapControl"}, {"OnDib", "Dib"}};
    const char* captions[] = {"Start", "Stop", "Save", "Grab", "Connect", "Preview", "Overlay", "Dialogs",
                              "DialogFormat", "DialogDisplay", "DialogCompression", "DialogSource", "Copy",
                              "SaveAsBmp", "BufferFile", "CaptureDriver"};
    // The description is assembled from the two tables, so a property is written and checked under
    // the same name. A line reads, for example, "OnFrame = Frame" or "StartCaption = 'my Start'".
    AnsiString text = "object Form1: TCaptureForm\n  object VidCap1: TVidCap\n";
    for (const auto& e : events) text += AnsiString("    ") + e[0] + " = " + e[1] + "\n";
    // Menu1 is named before its object appears in the text, so the reference can be resolved only
    // later in the reading.
    text += "    PopupMenu = Menu1\n  end\n  object Menu1: TVidCapPopupMenu\n";
    for (const char* c : captions) text += AnsiString("    ") + c + "Caption = 'my " + c + "'\n";
    text += "  end\nend\n";

    auto* form = new TCaptureForm(Application);
    ReadFormDescription(form, text, "test");
    auto* panel = dynamic_cast<TVidCap*>(form->FindComponent("VidCap1"));
    ASSERT_NE(panel, nullptr);
    for (const auto& e : events) {
        // Goes the way back from the handler stored in the panel to the name it was registered
        // under.
        EXPECT_EQ(form->MethodName(GetMethodProp(panel, e[0])), e[1]) << e[0];
    }
    auto* menu = dynamic_cast<TVidCapPopupMenu*>(form->FindComponent("Menu1"));
    ASSERT_NE(menu, nullptr);
    // Naming the menu in the description must attach it, just as SetPopupMenu does in code.
    EXPECT_EQ(menu->AttachedVidCap(), panel);
    for (const char* c : captions) {
        EXPECT_EQ(GetPropValue(menu, AnsiString(c) + "Caption"), AnsiString("my ") + c);
        // The caption has to reach the menu item itself, not just the menu's property.
        EXPECT_EQ(dynamic_cast<TMenuItem*>(menu->FindComponent(AnsiString("InternalMenuItem_") + c))->Caption(),
                  AnsiString("my ") + c);
    }
    delete form;
}

}  // namespace
