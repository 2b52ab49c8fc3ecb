/*
 * Records camera frames into AVI files through a capture panel, then reads the files back byte by
 * byte to check them. Each test sets the parameters before connecting, starts with the start order
 * and moves the camera on with RunCamera. A file is parsed only after its capture has ended.
 */
#include "tests/support/TempFolder.h"
#include "tests/video/VideoTest.h"

#include <cstring>

namespace {

class CaptureFileTest : public VideoTest {
protected:
    TTempFolder temp;
};

// Copies with memcpy because the offset need not be aligned. The bytes are taken in host order,
// which suits the little-endian AVI format on Windows; four bytes must remain at the offset.
Cardinal Read32(const AnsiString& bytes, size_t at)
{
    Cardinal value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The chunks of the file: the movi frames in order and the index entries.
struct TAviContents {
    Cardinal Width = 0, Height = 0, Frames = 0, UsPerFrame = 0;
    std::vector<size_t> FrameOffsets;  // of the pixel data
    std::vector<Cardinal> IndexOffsets;
};

// The checks in here are non-fatal, so a mismatch is recorded and parsing goes on.
TAviContents ParseAvi(const AnsiString& bytes)
{
    TAviContents avi;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Read32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "AVI ");
    const size_t avih = bytes.find("avih");
    // The 8 skips the chunk's tag and size; the other numbers are offsets inside the main AVI
    // header.
    avi.UsPerFrame = Read32(bytes, avih + 8);
    avi.Frames = Read32(bytes, avih + 8 + 16);
    avi.Width = Read32(bytes, avih + 8 + 32);
    avi.Height = Read32(bytes, avih + 8 + 36);
    const size_t movi = bytes.find("movi");
    // The list size stands just before the tag and counts from the tag itself.
    const size_t moviEnd = movi + Read32(bytes, movi - 4);
    // No pad byte is added to the step, so chunk sizes must be even, as 640 * 480 * 3 = 921600 is.
    for (size_t at = movi + 4; at < moviEnd; at += 8 + Read32(bytes, at + 4)) {
        EXPECT_EQ(bytes.substr(at, 4), "00db");
        avi.FrameOffsets.push_back(at + 8);
    }
    EXPECT_EQ(bytes.substr(moviEnd, 4), "idx1");
    // Entries are 16 bytes with the offset at byte 8. The loop runs to the end of the file, so the
    // index must be the last chunk.
    for (size_t at = moviEnd + 8; at < bytes.size(); at += 16) avi.IndexOffsets.push_back(Read32(bytes, at + 8));
    // Index offsets count from the movi tag to a chunk's header: the first is 4, and 4 + 8 gives
    // pixel data at movi + 12.
    for (size_t i = 0; i < avi.IndexOffsets.size() && i < avi.FrameOffsets.size(); ++i)
        EXPECT_EQ(movi + avi.IndexOffsets[i] + 8, avi.FrameOffsets[i]);
    return avi;
}

TEST_F(CaptureFileTest, StreamingIntoAFileWritesAnIndexedAviUntilTheTimeLimit)
{
    camera.SetMark({100, 100, 10, 10, 16});
    TVidCap* panel = NewPanel();
    TVidCapParameter* p = panel->Parameter();
    p->SetBufferFile(temp.Path("capture.avi"));
    // Ten frames need 9216000 bytes, so this size must not cap the recording.
    p->SetBufferFileSize_Mb(1);
    p->SetCaptureRate_fps(10);
    p->SetTimeLimit(1);
    p->SetTimeLimitEnabled(true);
    panel->SetConnected(true);
    panel->SetCapOrder(start);
    EXPECT_TRUE(panel->Capturing());
    RunCamera(1100);
    EXPECT_FALSE(panel->Capturing());  // the time limit ended it

    const AnsiString bytes = TestFileBytes(temp.Path("capture.avi"));
    const TAviContents avi = ParseAvi(bytes);
    EXPECT_EQ(avi.Frames, 10u);
    EXPECT_EQ(avi.FrameOffsets.size(), 10u);
    EXPECT_EQ(avi.IndexOffsets.size(), 10u);
    EXPECT_EQ(avi.Width, 640u);
    EXPECT_EQ(avi.Height, 480u);
    EXPECT_EQ(avi.UsPerFrame, 100000u);
    // bottom-up rows: the mark at row 105 is row 374 of the file
    const size_t pixel = avi.FrameOffsets[9] + (480 - 1 - 105) * 1920 + 105 * 3;
    // 374 * 1920 + 315 = 718395 bytes into the last frame, inside the dark mark.
    EXPECT_LT(Byte(bytes[pixel]), 20);
    EXPECT_GT(Byte(bytes[avi.FrameOffsets[9] + 300 * 1920]), 100);

    p->SetSaveFile(temp.Path("kept.avi"));  // connected: saves a copy
    EXPECT_EQ(TestFileBytes(temp.Path("kept.avi")), bytes);
}

TEST_F(CaptureFileTest, ManualGrabsIntoAFileAndASaveThatFails)
{
    TVidCap* panel = NewPanel();
    TVidCapParameter* p = panel->Parameter();
    p->SetBufferFile(temp.Path("grabs.avi"));
    p->SetBufferFileSize_Mb(0);
    p->SetCapTechnique(ctManualIntoFile);
    panel->SetConnected(true);
    panel->SetCapOrder(start);
    // The frame count follows the grab orders, not the time the camera runs.
    for (int i = 0; i < 3; ++i) {
        RunCamera(50);
        panel->SetCapOrder(grab);
    }
    panel->SetCapOrder(stop);
    EXPECT_EQ(ParseAvi(TestFileBytes(temp.Path("grabs.avi"))).Frames, 3u);

    ExpectRaises<EVidCap>([&] { p->SetSaveFile(temp.Path("no/such/folder/x.avi")); }, vidcapconsts::SSaveNotConfirmed);
}

}  // namespace

namespace {

TEST_F(CaptureFileTest, TheAbortKeyAndButtonsEndAStreamingCapture)
{
    TVidCap* panel = NewPanel();
    TVidCapParameter* p = panel->Parameter();
    p->SetBufferFile(temp.Path("aborted.avi"));
    p->SetBufferFileSize_Mb(0);
    p->SetAbortLeftMouseKey(false);
    p->SetAbortKey('Q');
    panel->SetConnected(true);
    bool previousHookRan = false;
    // The handler holds a reference to a local, so it must be cleared before the test returns.
    Application->OnMessage = TMessageEvent::Bind([&](TMsg&, bool&) { previousHookRan = true; });

    panel->SetCapOrder(start);
    RunCamera(200);
    Click(panel, {10, 10});  // the left button does not abort
    EXPECT_TRUE(panel->Capturing());
    EXPECT_TRUE(previousHookRan);
    Key('Q');
    EXPECT_FALSE(panel->Capturing());
    EXPECT_GT(ParseAvi(TestFileBytes(temp.Path("aborted.avi"))).Frames, 0u);

    p->SetAbortRightMouseKey(true);
    panel->SetCapOrder(start);
    Press(panel, {10, 10}, TBackendMouseButton::Right);
    EXPECT_FALSE(panel->Capturing());
    // Earlier input already set the flag; without this reset the last check would prove nothing.
    previousHookRan = false;
    Key('A');
    EXPECT_TRUE(previousHookRan);  // the program's own hook is back
    Application->OnMessage = {};
}

}  // namespace
