/*
 * Checks how capture devices are listed and opened, and how the system behind CaptureSystem() is
 * replaced. The first test points the V4L2 system at a temporary folder with ordinary files in
 * place of device nodes, while the last one uses the machine's real devices and holds with none
 * present.
 */
#include "platform/os/Capture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Capture : public TempFolderTest {
protected:
    void Make(const fs::path& relative)
    {
        fs::create_directories((fs::path(folder) / relative).parent_path());
        std::ofstream(fs::path(folder) / relative) << "not a device";
    }
    // Takes the folder of the device nodes and the one of their system entries, so both can be
    // faked.
    std::unique_ptr<ICaptureSystem> System() { return NewV4L2CaptureSystem({folder + "/dev", folder + "/sys"}); }
};

TEST_F(Capture, NodesThatAreNoCaptureDevicesAreNotListedAndRefusedWithTheirReason)
{
    EXPECT_TRUE(System()->Devices().empty());  // neither folder exists
    Make("sys/class/video4linux/video0/name");
    Make("dev/video0");
    // This one has no entry under sys, and videodev has no number. None of the three may be
    // listed.
    Make("dev/video1");
    Make("dev/videodev");
    EXPECT_TRUE(System()->Devices().empty());
    try {
        System()->Open(folder + "/dev/video0");
        // Without this, an Open that succeeded would pass unnoticed.
        FAIL() << "opened";
    } catch (const ECaptureRefused& e) {
        EXPECT_EQ(e.Message(), folder + "/dev/video0 is not a video capture device");
    }
    try {
        System()->Open(folder + "/dev/video7");
        FAIL() << "opened";
    } catch (const ECaptureRefused& e) {
        EXPECT_EQ(e.Message(), SysErrorMessage(ENOENT));
    }
}

class TNoCameras : public ICaptureSystem {
public:
    std::vector<TCaptureDeviceInfo> Devices() override { return {}; }
    std::unique_ptr<ICaptureDevice> Open(const AnsiString&) override { throw ECaptureRefused("none"); }
};

TEST(CaptureSystem, SetCaptureSystemPutsAnotherInPlaceUntilNull)
{
    auto replacement = std::make_unique<TNoCameras>();
    // Taken before the move, which leaves replacement empty.
    ICaptureSystem* installed = replacement.get();
    SetCaptureSystem(std::move(replacement));
    EXPECT_EQ(&CaptureSystem(), installed);
    // The installed system is shared by the whole process, so it must be put back for later tests.
    SetCaptureSystem(nullptr);
    EXPECT_NE(&CaptureSystem(), installed);
    EXPECT_EQ(dynamic_cast<TNoCameras*>(&CaptureSystem()), nullptr);
}

// The machine's own cameras, when it has any: every listed device opens or is refused, never crashes.
TEST(CaptureSystem, TheMachinesDevicesAnswer)
{
    auto system = NewV4L2CaptureSystem();
    for (const TCaptureDeviceInfo& info : system->Devices()) {
        try {
            auto device = system->Open(info.Path);
            EXPECT_EQ(device->Info().Path, info.Path);
            // Results differ by machine and are not compared. A refusal is accepted, but another
            // exception fails the test.
            device->Formats();
            device->Controls();
        } catch (const ECaptureRefused&) {
        }
    }
}

}  // namespace
