// The main window's camera page on the fake camera and a fake board, on the manual clock: frames and overlay
// in the picture, the page's connect and disconnect, and the offset that Cal stores and Use moves by.

#include "app/MainForm.h"
#include "controls/edits/ZvComboBox.h"
#include "controls/extended/QxImage.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/styled/StyPageControl.h"
#include "controls/styled/StySpin.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Backend.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Timer.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/ScrollBar.h"
#include "tests/app/console/ConsoleFakes.h"
#include "tests/app/window/QueuedBoard.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/DecimalComma.h"
#include "tests/support/FakeCaptureDriver.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"
#include "video/VidCap.h"

#include <fstream>

namespace {

constexpr TColor Grey = TColor(0x828282);  // the fake camera's frame
constexpr Integer CameraPage = 3;

// The constructor shows a form wired to the fake camera, the fake board and scripted message
// boxes. Tests then press its buttons by calling the handlers directly and let time pass through
// RunCamera. What they check is the form's controls, the recorded boxes, the bytes the board was
// sent and the pixels of the shown picture.
class MainFormCameraTest : public UiTest {
protected:
    MainFormCameraTest()
    {
        // Set before the form is created, so that its settings file lies in the temporary folder;
        // the Cal test reads it back from there. The decimal comma is also in force before the
        // form exists.
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        FormatSettings() = DecimalComma();
        Application->CreateForm(form);
        board.Window = form;
        form->UsePort(board);
        form->Show();
        Pump();
    }
    ~MainFormCameraTest() override
    {
        // The board outlives the form, because members are destroyed only after this body has run.
        // Its pointer is therefore cleared before the form is deleted, and the number format is
        // put back once the form is gone.
        board.Window = nullptr;
        delete form;
        Pump();
        FormatSettings() = savedSettings;
    }

    // As a click on a tab: the page shows, then the control's change event.
    void SwitchPage(Integer Index)
    {
        // SetActivePage is followed by an explicit OnChange call because the form's reaction to a
        // tab change, such as disconnecting the camera, hangs on that event. The assertion leaves
        // only this helper, not the calling test.
        form->SetActivePage(Index);
        ASSERT_TRUE(form->PageControl->OnChange);
        form->PageControl->OnChange(form->PageControl);
    }
    void ShowCameraPage()
    {
        SwitchPage(CameraPage);
    }
    void StartCamera()
    {
        ShowCameraPage();
        form->btnStartVideoClick(form->btnStartVideo);
        ASSERT_TRUE(form->VidCap1->Connected());
    }
    // Lets the camera run at 30 frames/s for Ms, serving the loop every millisecond.
    void RunCamera(UInt64 Ms)
    {
        // Steps of one millisecond let frames and timer ticks take turns in their due order,
        // instead of all being served after one long jump of the clock.
        for (UInt64 i = 0; i < Ms; ++i) {
            camera.Run(clock_, 1);
            Pump();
        }
    }
    TColor At(Integer X, Integer Y)
    {
        // A pixel takes three bytes, blue first, while TColor holds blue in its high byte. Pure
        // red is thus stored as 00 00 FF and comes back as 0x0000FF.
        const Byte* p = form->QxImage1->Picture()->Bitmap()->ScanLine(Y) + 3 * X;
        return TColor(p[0] << 16 | p[1] << 8 | p[2]);
    }
    void ConnectBoard()
    {
        form->btnConnectPortClick(nullptr);
        Pump();
        // Drops what connecting itself sent, so that tests compare only the bytes of their own
        // action. Boxes shown while connecting stay recorded, which is why tests count from a size
        // taken beforehand.
        board.lines.clear();
        board.written.clear();
    }

    // Member initialisers run before the constructor's body, so this copy holds the format from
    // before the switch to the decimal comma.
    TFormatSettings savedSettings = FormatSettings();
    TTempFolder config;
    TScopedEnvironment environment{"XDG_CONFIG_HOME"};
    TFakeCaptureDriver camera;
    TScriptedMessageBox boxes;
    TQueuedBoard board;
    TForm1* form = nullptr;
};

TEST_F(MainFormCameraTest, StartShowsEveryTicksNewestFrameWithoutTheClipboard)
{
    EXPECT_EQ(form->ComboVideoColor->Color(), clWhite);
    EXPECT_EQ(form->ComboVideoColor->Text(), "lime");
    EXPECT_FALSE(form->ComboVideoColor->Enabled());
    Backend().SetClipboardText("the user's text");
    StartCamera();
    EXPECT_TRUE(form->QxImage1->Visible());
    EXPECT_TRUE(form->TimerVideo->Enabled());
    EXPECT_FALSE(form->btnStartVideo->Enabled());
    for (TControl* c : std::initializer_list<TControl*>{form->ScrollBarKreis, form->SpinEditStrich, form->ComboVideoColor,
                                                        form->btnCalVideo, form->btnCalUse, form->lblCalX, form->lblCalY})
        EXPECT_TRUE(c->Enabled() && c->Visible()) << c->Name();
    EXPECT_FALSE(form->btnterminalClear->Visible());

    std::vector<UInt64> shown;
    // Samples the picture after each millisecond and notes a frame number only when it changes.
    // The width is 0 until the first tick has delivered a picture. A tick comes every 50 ms, so
    // 1000 ms give 20 numbers although the camera makes about 30 frames; rising numbers show that
    // no older frame returns.
    for (UInt64 ms = 0; ms < 1000; ++ms) {
        RunCamera(1);
        TPicture* picture = form->QxImage1->Picture();
        if (picture->Width() == 0) continue;
        const UInt64 number = FakeFrameNumber(picture->Bitmap()->ScanLine(0));
        if (shown.empty() || shown.back() != number) shown.push_back(number);
    }
    EXPECT_EQ(shown.size(), 20u);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(form->QxImage1->DisplayedPicture()->Width(), 640);
    EXPECT_EQ(Backend().ClipboardText(), "the user's text");
    EXPECT_FALSE(Backend().HasClipboardImage());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MainFormCameraTest, CrosshairInTheChosenColourAndTheCircleMaskedIntoTheFrame)
{
    struct TCase {
        const char* Color;
        Integer Width;
        TColor Expected;
    };
    // The rows build on each other: "purple" expects red only because the row before it chose red.
    const TCase cases[] = {{"aqua", 1, TColor(0xFFFF00)},    {"red", 2, TColor(0x0000FF)},
                           {"purple", 3, TColor(0x0000FF)},  // unknown: the last colour stays
                           {"white", 4, TColor(0xFFFFFF)},   {"black", 1, TColor(0x000000)}};
    StartCamera();
    for (const TCase& c : cases) {
        form->ComboVideoColor->SetText(c.Color);
        form->SpinEditStrich->SetValue(c.Width);
        RunCamera(100);  // two ticks: the second draws its lines over the first's mask mode
        // The circle is combined with the frame by a bitwise AND, while the crosshair has the
        // plain colour. Red over the grey gives 0x828282 & 0x0000FF = 0x000082.
        const TColor masked = TColor(Grey & c.Expected);
        EXPECT_EQ(At(320, 100), c.Expected) << c.Color;
        EXPECT_EQ(At(100, 240), c.Expected) << c.Color;
        EXPECT_EQ(At(320 + c.Width + 1, 100), Grey) << c.Color;
        EXPECT_EQ(At(325, 245), Grey) << c.Color;  // inside the circle
        // Counts circle pixels in a square of 44 by 44 around the centre (320, 240), leaving out
        // the bands within 3 pixels of either crosshair line. With white the masked colour equals
        // the grey, so the outline can't be told from the frame and the count isn't checked.
        Integer outline = 0;
        for (Integer y = 218; y < 262; ++y)
            for (Integer x = 298; x < 342; ++x)
                if (std::abs(x - 320) > 3 && std::abs(y - 240) > 3 && At(x, y) == masked) ++outline;
        if (masked != Grey) {
            EXPECT_GT(outline, 40) << c.Color;
        }
    }

    form->ComboVideoColor->SetText("red");
    form->SpinEditStrich->SetValue(1);
    // At position 1 the circle shrinks to the pixels next to the centre: (319, 239) is masked and
    // (318, 238) is already plain frame.
    form->ScrollBarKreis->SetPosition(1);
    RunCamera(50);
    EXPECT_EQ(At(319, 239), TColor(Grey & 0x0000FF));
    EXPECT_EQ(At(318, 238), Grey);
}

TEST_F(MainFormCameraTest, WithoutACameraStartSaysSoAndLeavesThePageAsItWas)
{
    struct TCase {
        const char* Why;
        std::function<void()> Prepare;
    };
    // Each step starts from the state the last one left, so the order matters: the second plugs
    // the camera back in before making it busy, and the third ends the busy state before refusing
    // the format.
    const TCase cases[] = {{"no device", [this] { camera.Unplug(); }},
                           {"busy device", [this] { camera.Replug(); camera.SetBusy(true); }},
                           {"format refused", [this] {
                                camera.SetBusy(false);
                                camera.SetMode({CaptureFourCC('H', '2', '6', '4'), 1920, 1080, {1, 30}, 0});
                                camera.RefuseModes(EBUSY);
                            }}};
    ShowCameraPage();
    for (const TCase& c : cases) {
        c.Prepare();
        const size_t before = boxes.Boxes().size();
        form->btnStartVideoClick(form->btnStartVideo);
        // Without a camera to choose the panel first says "Connect failed" itself.
        const bool none = AnsiString(c.Why) == "no device";
        ASSERT_EQ(boxes.Boxes().size(), before + (none ? 2 : 1)) << c.Why;
        if (none) EXPECT_EQ(boxes.Boxes()[before].Text, "Connect failed");
        EXPECT_EQ(boxes.Boxes().back().Text, "No WebCam found   ");
        EXPECT_EQ(boxes.Boxes().back().Caption, "");
        EXPECT_FALSE(form->VidCap1->Connected());
        EXPECT_FALSE(camera.IsOpen());
        EXPECT_EQ(form->VidCap1->StatusText(), "--DISCONNECTED--");
        EXPECT_FALSE(form->QxImage1->Visible());
        EXPECT_FALSE(form->TimerVideo->Enabled());
        EXPECT_TRUE(form->btnStartVideo->Enabled());
        EXPECT_FALSE(form->btnCalUse->Enabled());
        EXPECT_FALSE(form->lblCalX->Visible());
    }
}

TEST_F(MainFormCameraTest, LeavingThePageDisconnectsForGood)
{
    StartCamera();
    RunCamera(100);
    SwitchPage(0);
    EXPECT_FALSE(form->VidCap1->Connected());
    EXPECT_FALSE(camera.Streaming());
    EXPECT_FALSE(form->QxImage1->Visible());
    EXPECT_FALSE(form->lblCalX->Visible());
    EXPECT_TRUE(form->btnterminalClear->Visible());
    // Spans four tick periods, enough for a timer still running to show itself.
    RunCamera(200);
    EXPECT_FALSE(form->TimerVideo->Enabled());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MainFormCameraTest, ALostCameraIsReportedOnceAndCanBeStartedAgain)
{
    StartCamera();
    RunCamera(100);
    camera.Unplug();
    // Far longer than one tick, so a loss reported on every tick would leave many boxes instead of
    // one.
    RunCamera(2000);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Capture device lost.");
    EXPECT_FALSE(form->VidCap1->Connected());
    EXPECT_FALSE(form->TimerVideo->Enabled());
    EXPECT_FALSE(form->QxImage1->Visible());
    EXPECT_TRUE(form->btnStartVideo->Enabled());

    camera.Replug();
    form->btnStartVideoClick(form->btnStartVideo);
    EXPECT_TRUE(form->VidCap1->Connected());
    EXPECT_TRUE(form->TimerVideo->Enabled());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(MainFormCameraTest, UseMovesTheWorkZeroByTheStoredOffset)
{
    struct TCase {
        const char* X;
        const char* Y;
        Integer Offset;
        bool PointLocale;
        Integer Answer;
        AnsiString Bytes;
    };
    // The offset is appended to "Z0" as text: 0 gives Z00, 5 gives Z05 and 250 gives Z0250. The
    // bytes carry a decimal point in either locale and keep the digits as written, "0,000"
    // becoming 0.000. The work zero is set, the relative move made, the zero set again at the new
    // place, and G90 returns to absolute positions. If one readout is no number, nothing is sent,
    // not even for the valid other one.
    const TCase cases[] = {
        {"12,5", "-3,25", 0, false, IDOK, "G92 X0 Y0 Z00\rG91 G0 X12.5 Y-3.25\rG92 X0 Y0 Z00\rG90\r"},
        {"0,000", "0,000", 5, false, IDOK, "G92 X0 Y0 Z05\rG91 G0 X0.000 Y0.000\rG92 X0 Y0 Z05\rG90\r"},
        {"-0,001", "250,5", 250, false, IDOK, "G92 X0 Y0 Z0250\rG91 G0 X-0.001 Y250.5\rG92 X0 Y0 Z0250\rG90\r"},
        {"12.5", "-3.25", 0, true, IDOK, "G92 X0 Y0 Z00\rG91 G0 X12.5 Y-3.25\rG92 X0 Y0 Z00\rG90\r"},
        {"-----", "-----", 0, false, IDOK, ""},
        {"1e3", "2", 0, false, IDOK, ""},
        {"12,5", "-3,25", 0, false, IDCANCEL, ""},
    };
    ConnectBoard();
    ASSERT_TRUE(board.open);
    for (const TCase& c : cases) {
        FormatSettings() = c.PointLocale ? TFormatSettings::Invariant() : DecimalComma();
        form->lblCalX->SetCaption(c.X);
        form->lblCalY->SetCaption(c.Y);
        form->EditOffsZ0->SetValue(c.Offset);
        // Disabled before each row, so that finding it enabled afterwards proves this row's move
        // did it.
        form->btnGoHome->SetEnabled(false);
        board.written.clear();
        const size_t before = boxes.Boxes().size();
        boxes.Answer(c.Answer);
        form->btnCalUseClick(form->btnCalUse);
        EXPECT_EQ(board.written, c.Bytes) << c.X;
        EXPECT_EQ(form->btnGoHome->Enabled(), !c.Bytes.empty()) << c.X;
        // One box is the question itself; a second appears only when the user agreed but a readout
        // was no number. Cancelling ends after the first.
        const bool refused = c.Answer == IDOK && c.Bytes.empty();
        EXPECT_EQ(boxes.Boxes().size(), before + (refused ? 2 : 1)) << c.X;
    }
}

TEST_F(MainFormCameraTest, CalStoresTheReadoutsInTheSettingsFileOnlyWhenTheyAreNumbers)
{
    ConnectBoard();
    const size_t connectBoxes = boxes.Boxes().size();
    boxes.Answer(IDOK);
    form->btnCalVideoClick(form->btnCalVideo);  // before any report: " ----- "
    ASSERT_EQ(boxes.Boxes().size(), connectBoxes + 2);
    EXPECT_EQ(boxes.Boxes().back().Text, "'-----' is not a valid floating point value");
    EXPECT_EQ(form->lblCalX->Caption(), "-----");

    // MPos and WPos differ on purpose: the display must show 12,500 from WPos, not 10,000 from
    // MPos, and with the locale's comma.
    board.report = "<Idle,MPos:10.000,20.000,0.000,WPos:12.500,-3.250,1.000>";
    form->Timer1Timer(nullptr);
    Pump();
    ASSERT_EQ(form->labelXwDisplay->Caption(), "12,500");
    boxes.Answer(IDCANCEL);
    form->btnCalVideoClick(form->btnCalVideo);
    EXPECT_EQ(form->lblCalX->Caption(), "-----");

    boxes.Answer(IDOK);
    form->btnCalVideoClick(form->btnCalVideo);
    EXPECT_EQ(form->lblCalX->Caption(), "12,500");
    EXPECT_EQ(form->lblCalY->Caption(), "-3,250");
    std::ifstream in(config.Path("zentavor/Zentavor.ini"), std::ios::binary);
    const AnsiString settings{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(settings.find("12,500"), AnsiString::npos) << settings;
    EXPECT_NE(settings.find("-3,250"), AnsiString::npos) << settings;
    // Cal only stores: no G90, G91 or G92 reaches the board.
    EXPECT_EQ(board.written.find("G9"), AnsiString::npos) << board.written;
    // Two boxes from the first attempt, question and error, then one question each for the
    // cancelled and the accepted one.
    EXPECT_EQ(boxes.Boxes().size(), connectBoxes + 4);
}

}  // namespace

namespace {

// The closing sequence (of the close button and the menu's "Close") disconnects the camera.
TEST_F(MainFormCameraTest, ClosingDisconnectsTheCamera)
{
    StartCamera();
    // Starts as false, so the true below must come from the handler.
    bool canClose = false;
    form->FormCloseQuery(form, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(form->VidCap1->Connected());
}

}  // namespace
