#include "platform/os/PortList.h"
#include "tools/simulated-controller/PseudoTerminal.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

static void PrintTo(const TSerialPortEntry& port, std::ostream* out)
{
    *out << port.Name << " = " << port.Path;
}

namespace {

// A fake machine: /dev, /sys and a folder of announced ports below a fresh temporary folder.
class PortList : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        root_ = folder;
        roots_ = {(root_ / "dev").string(), (root_ / "sys").string(), (root_ / "announced").string()};
    }

    fs::path Make(const fs::path& relative, const AnsiString& content = "")
    {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << content;
        return root_ / relative;
    }

    void Link(const fs::path& relative, const fs::path& target)
    {
        fs::create_directories((root_ / relative).parent_path());
        fs::create_directory_symlink(target, root_ / relative);
    }

    // A tty in /sys/class/tty whose device is bound to the driver; a type file only when one is given.
    void Tty(const AnsiString& name, const AnsiString& driver, std::optional<AnsiString> type = std::nullopt)
    {
        fs::create_directories(root_ / "sys/bus/drivers" / driver);
        Link("sys/class/tty/" + name + "/device/driver", root_ / "sys/bus/drivers" / driver);
        if (type) Make("sys/class/tty/" + name + "/type", *type + "\n");
    }

    TSerialPortEntry Port(const AnsiString& name, const fs::path& relative) const
    {
        return {name, (root_ / relative).string()};
    }

    fs::path root_;
    TPortListRoots roots_;
};

TEST_F(PortList, DevicesWithDriversLinksAndAnnouncementsEachOnce)
{
    for (const char* device : {"ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "tty0", "pts/7"}) Make(fs::path("dev") / device);
    fs::create_directories(root_ / "dev/serial/by-id");
    fs::create_symlink("../../ttyUSB0", root_ / "dev/serial/by-id/usb-FTDI_Adapter-if00-port0");
    fs::create_symlink("../../ttyUSB9", root_ / "dev/serial/by-id/usb-unplugged-if00-port0");
    Tty("ttyUSB0", "ftdi_sio");
    Tty("ttyACM0", "cdc_acm");
    Tty("ttyS0", "serial8250", "4");
    Tty("ttyS1", "serial8250", "0");                       // no UART at its address
    Tty("ttyUSB1", "ftdi_sio");                            // no device file
    fs::create_directories(root_ / "sys/class/tty/tty0");  // a virtual terminal: no driver
    Make("announced/sim-7", (root_ / "dev/pts/7").string() + "\n");
    Make("announced/.sim-8.123-0.tmp", (root_ / "dev/pts/7").string());
    Make("announced/gone", (root_ / "dev/pts/99").string());
    Make("announced/again", "  " + (root_ / "dev/ttyACM0").string() + "  \n");
    Make("announced/empty");

    const std::vector<TSerialPortEntry> expected = {Port("ttyUSB0", "dev/ttyUSB0"), Port("ttyACM0", "dev/ttyACM0"),
                                                    Port("ttyS0", "dev/ttyS0"), Port("sim-7", "dev/pts/7")};
    EXPECT_EQ(EnumSerialPorts(roots_), expected);
}

TEST_F(PortList, MissingFoldersGiveNoPorts)
{
    EXPECT_TRUE(EnumSerialPorts(roots_).empty());
}

TEST_F(PortList, PathOfAName)
{
    Make("dev/pts/3");
    Make("announced/sim-3", (root_ / "dev/pts/3").string());
    Make("announced/gone", (root_ / "dev/pts/99").string());
    const struct {
        AnsiString name;
        AnsiString path;
    } cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"sim-3", (root_ / "dev/pts/3").string()},
        {"ttyACM0", (root_ / "dev/ttyACM0").string()},
        {"gone", (root_ / "dev/gone").string()},
        {"COM1", (root_ / "dev/COM1").string()},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialPortPath(c.name, roots_), c.path) << c.name;
}

TEST_F(PortList, AnnouncedPortIsListedUntilWithdrawn)
{
    const char* const kRuntime = "XDG_RUNTIME_DIR";
    const char* old = getenv(kRuntime);
    const std::optional<AnsiString> saved = old ? std::optional<AnsiString>(old) : std::nullopt;
    fs::create_directories(root_ / "runtime");
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    setenv(kRuntime, (root_ / "runtime").c_str(), 1);

    TPseudoTerminal terminal;
    roots_.Announced.clear();
    AnnounceSimulatedPort("sim-test", terminal.SlavePath());
    EXPECT_EQ(SimulatedPortsFolder(), (root_ / "runtime/zentavor/ports/").string());
    EXPECT_EQ(EnumSerialPorts(roots_), std::vector<TSerialPortEntry>({{"sim-test", terminal.SlavePath()}}));
    EXPECT_EQ(SerialPortPath("sim-test", roots_), terminal.SlavePath());
    WithdrawSimulatedPort("sim-test");
    EXPECT_TRUE(EnumSerialPorts(roots_).empty());

    if (saved)
        setenv(kRuntime, saved->c_str(), 1);
    else
        unsetenv(kRuntime);
}

}  // namespace
