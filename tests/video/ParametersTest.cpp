/*
 * Checks how capture parameters are converted, limited and passed on to the driver, and the pure
 * functions for audio formats and picture placement. Parameters can be set before or after
 * connecting: while disconnected they are just stored, and connecting writes them out. That is why
 * an unusable file name or size is accepted at first and then makes the connect fail, whereas on a
 * connected panel the setter itself raises and the former value stays.
 */
#include "tests/support/TempFolder.h"
#include "tests/video/VideoTest.h"

namespace {

class ParametersTest : public VideoTest {};

TEST_F(ParametersTest, RatesAndTheIndexSizeDefault)
{
    TVidCap* panel = NewPanel();
    TVidCapParameter* p = panel->Parameter();
    EXPECT_EQ(p->PreviewRate_fps(), 10);
    // The rules must be the same with stored values and with those of a connected driver.
    for (bool connected : {false, true}) {
        panel->SetConnected(connected);
        p->SetCaptureRate_fps(25);
        // 1000000 / 25 = 40000 microseconds; below, 1000 / 100 = 10 milliseconds.
        EXPECT_EQ(p->CaptureRate_uspf(), 40000);
        p->SetPreviewRate_fps(100);
        EXPECT_EQ(p->PreviewRate_mspf(), 10);
        p->SetIndexSize(1800);
        // Too small a size is dropped without an error, so the 1800 set before it stays.
        p->SetIndexSize(1000);  // ignored
        EXPECT_EQ(p->IndexSize(), 1800);
        p->SetIndexSize(34952);
        EXPECT_EQ(p->IndexSize(), 34952);
        // 0 selects the default, which is read back as 34952.
        p->SetIndexSize(0);
        EXPECT_EQ(p->IndexSize(), 34952);
        p->SetPercentDropForError(0);  // ignored
        EXPECT_EQ(p->PercentDropForError(), 20);
        p->SetMCIDeviceStep(true);  // only with MCI control
        EXPECT_FALSE(p->MCIDeviceStep());
    }
    // The sequence setup holds the default as 0, not as the 34952 shown by the property.
    EXPECT_EQ(panel->ReadSequenceSetup().dwIndexSize, 0u);
    EXPECT_EQ(panel->ReadSequenceSetup().dwRequestMicroSecPerFrame, 40000u);
}

TEST_F(ParametersTest, ConnectingWritesTheValuesAndShowsWhatTheDriverKeeps)
{
    TVidCap* panel = NewPanel();
    TVidCapParameter* p = panel->Parameter();
    p->SetTimeLimit(30);
    p->SetAbortKey('Q' | scCtrl);
    p->SetNumVideoRequested(6);
    // Overlay is on while nothing is connected; the connect below turns it off.
    EXPECT_TRUE(p->Overlay());
    panel->SetConnected(true);
    EXPECT_FALSE(p->Overlay());  // no overlay hardware
    EXPECT_TRUE(p->Preview());
    EXPECT_EQ(panel->ReadSequenceSetup().wTimeLimit, 30u);
    // The Ctrl modifier becomes the flag 0x8000: 'Q' is 0x51, so the setup holds 0x8051. Shift
    // becomes 0x4000 in the same way.
    EXPECT_EQ(panel->ReadSequenceSetup().vKeyAbort, Cardinal('Q') | 0x8000);
    EXPECT_EQ(panel->ReadSequenceSetup().wNumVideoRequested, 6u);
    p->SetAbortKey('X' | scShift);
    EXPECT_EQ(panel->ReadSequenceSetup().vKeyAbort, Cardinal('X') | 0x4000);
    EXPECT_EQ(p->AbortKey(), 0);
    p->SetCapTechnique(ctManualIntoMem);
    EXPECT_FALSE(panel->AudioParameter()->AudioCapEnabled());
    EXPECT_FALSE(panel->AudioParameter()->AudioHardware());
}

TEST_F(ParametersTest, DriverDialogsNeedAConnection)
{
    TVidCap* panel = NewPanel();
    ExpectRaises<EVidCap>([&] { panel->Parameter()->SetDlgFormat(true); }, vidcapconsts::SDialogsNeedConnection);
    panel->SetConnected(true);
    panel->Parameter()->SetDlgDisplay(true);
    // Unlike the missing connection above, a dialog the driver cannot show raises nothing here and
    // is reported through Error.
    EXPECT_EQ(panel->Error(), vidcapconsts::SDisplayDialogFailed);
    panel->Parameter()->SetDlgCompression(true);
    EXPECT_EQ(panel->Error(), vidcapconsts::SCompressionDialogFailed);
}

TEST(PcmFormat, TheChosenValuesAndTheirAlignment)
{
    const TPcmFormat base{11025, 8, 1, 1, 11025};
    // The last two fields are derived: 2 channels of 16 bits are 4 bytes a sample, and 44100 * 4 =
    // 176400 bytes a second. A default choice keeps the value of the base format.
    EXPECT_EQ(ChangedPcmFormat(base, f44100Hz, w16bit, chStereo), (TPcmFormat{44100, 16, 2, 4, 44100 * 4}));
    EXPECT_EQ(ChangedPcmFormat(base, fdefault, wdefault, chdefault), base);
    EXPECT_EQ(ChangedPcmFormat(base, f22050Hz, wdefault, chStereo), (TPcmFormat{22050, 8, 2, 2, 44100}));
}

TEST(ScaledPlacement, OrdersAndSizes)
{
    // Panel size, image size and the resulting rectangle. Proportional: 480 * 370 / 640 = 277.5,
    // rounded to 278. Powers of two: 320 x 240 grows fourfold to 1280 x 960, as eightfold would
    // exceed 1400 x 1000. Half of 641 x 481 drops the remainder. Centring gives (370 - 640) / 2 =
    // -135 and (280 - 480) / 2 = -100.
    struct TCase {
        TVidCapScaleOrder Order;
        Integer W, H, IW, IH;
        TRect Expected;
    } cases[] = {
        {soFitIn, 370, 280, 640, 480, {0, 0, 370, 280}},
        {soFitInProportional, 370, 280, 640, 480, {0, 0, 370, 278}},
        {soFitInProportional, 521, 391, 1280, 720, {0, 0, 521, 293}},
        {soFitInPower2, 370, 280, 640, 480, {0, 0, 320, 240}},
        {soFitInPower2, 1400, 1000, 320, 240, {0, 0, 1280, 960}},
        {soDouble, 370, 280, 160, 120, {0, 0, 320, 240}},
        {soFourfould, 370, 280, 160, 120, {0, 0, 640, 480}},
        {soHalf, 370, 280, 641, 481, {0, 0, 320, 240}},
        {soFourth, 370, 280, 640, 480, {0, 0, 160, 120}},
        {soOriginalSize, 370, 280, 640, 480, {0, 0, 640, 480}},
        {soCenter, 370, 280, 640, 480, {-135, -100, 505, 380}},  // keeps 640 x 480
        {soLeftTop, 370, 280, 640, 480, {0, 0, 640, 480}},
    };
    for (const TCase& c : cases) {
        // The last argument is a rectangle of 640 x 480 away from the origin, so a result starting
        // at 0, 0 cannot come from leaving it in place.
        const TRect placed = ScaledPlacement(c.Order, c.W, c.H, c.IW, c.IH, {5, 5, 645, 485});
        EXPECT_EQ(placed, c.Expected) << GetEnumName(TypeInfo<TVidCapScaleOrder>(), c.Order) << " " << c.W << "x" << c.H;
    }
}

}  // namespace

namespace {

class FileNamesTest : public VideoTest {
protected:
    // A name in the temporary folder of exactly Length characters.
    AnsiString NameOf(size_t Length) const
    {
        const AnsiString folder = temp.Path("");
        // Length must be at least the folder's length plus 4, or the unsigned subtraction wraps.
        // With a folder of 20 characters and Length 128, 104 letters are filled in.
        return folder + AnsiString(Length - folder.size() - 4, 'c') + ".avi";
    }
    TTempFolder temp;
};

TEST_F(FileNamesTest, NamesOf128CharactersOrMoreAreRefusedWhereTheyAreUsed)
{
    TVidCap* panel = NewPanel();
    TVidCapParameter* p = panel->Parameter();
    p->SetSaveFile(NameOf(200));
    EXPECT_EQ(p->SaveFile(), NameOf(200)) << "kept whole, refused where it is used";
    const AnsiString umlauts = temp.Path("") + [] {
        AnsiString text;
        // Each letter takes two bytes in UTF-8: 100 characters, but 200 bytes.
        for (int i = 0; i < 100; ++i) text += "\xC3\xA4";
        return text;
    }();
    // Guards the test itself, since a long temporary folder could push the name over the limit.
    ASSERT_LT(FileNameLength(umlauts), 128u);
    p->SetBufferFile(umlauts);
    panel->SetConnected(true);
    EXPECT_TRUE(panel->Connected()) << "characters count, not bytes";
    panel->SetConnected(false);

    p->SetBufferFile(NameOf(128));
    // Storing the name raised nothing; the connect does, with its own text in front of the cause.
    ExpectRaises<EVidCap>([&] { panel->SetConnected(true); },
                          AnsiString(vidcapconsts::SConnectFailedWith) + vidcapconsts::SBufferFileTooLong);
    EXPECT_FALSE(panel->Connected());

    // 127 characters is the longest name accepted.
    p->SetBufferFile(NameOf(127));
    panel->SetConnected(true);
    ASSERT_TRUE(panel->Connected());
    const struct {
        AnsiString Name;
        const char* Error;
    } cases[] = {
        {NameOf(128), vidcapconsts::SBufferFileTooLong},
        {temp.Path("no/such/folder/c.avi"), vidcapconsts::SBufferFileFailed},
        {temp.Path(""), vidcapconsts::SBufferFileFailed},
    };
    // A refused name must leave both the connection and the former name as they were.
    for (const auto& c : cases) {
        ExpectRaises<EVidCap>([&] { p->SetBufferFile(c.Name); }, c.Error);
        EXPECT_EQ(panel->Error(), c.Error);
        EXPECT_EQ(p->BufferFile(), NameOf(127));
    }
    p->SetBufferFile(temp.Path("capture.avi"));
    EXPECT_EQ(p->BufferFile(), temp.Path("capture.avi"));

    ExpectRaises<EVidCap>([&] { p->SetSaveFile(NameOf(128)); }, vidcapconsts::SSaveFileTooLong);
    EXPECT_TRUE(panel->Connected());
}

TEST_F(FileNamesTest, ASizeTheFolderHasNoRoomForIsRefusedWhileConnected)
{
    TVidCap* panel = NewPanel();
    TVidCapParameter* p = panel->Parameter();
    p->SetBufferFile(temp.Path("capture.avi"));
    p->SetBufferFileSize_Mb(2000000000);  // 2 * 10^15 bytes: stored while disconnected
    ExpectRaises<EVidCap>([&] { panel->SetConnected(true); },
                          AnsiString(vidcapconsts::SConnectFailedWith) + vidcapconsts::SAllocationFailed);
    // The stored size has to be lowered first, or the next connect would fail as well.
    p->SetBufferFileSize_Mb(1);
    panel->SetConnected(true);
    ExpectRaises<EVidCap>([&] { p->SetBufferFileSize_Mb(2000000000); }, vidcapconsts::SAllocationFailed);
    // The failed change leaves the former size in force, and a later valid size is still accepted.
    EXPECT_EQ(p->BufferFileSize_Mb(), 1);
    p->SetBufferFileSize_Mb(2);
    EXPECT_EQ(p->BufferFileSize_Mb(), 2);
}

}  // namespace
