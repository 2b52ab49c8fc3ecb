/*
 * Runs the port listing and the name-to-path lookup against a made-up tree of device, driver and
 * announcement folders, with real pseudo-terminals where a working terminal is needed. The fixture
 * writes the files and links, and the tests pass its roots to EnumSerialPorts and SerialPortPath
 * and compare the results. Announcement texts vary to cover owners, malformed lines and devices
 * that are no terminals. One test clears the announced root and goes through the runtime folder
 * named in the environment, which it puts back at its end.
 */
#include "platform/os/PortList.h"
#include "tools/simulated-controller/PseudoTerminal.h"
#include "tests/platform/os/ChildWithin.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

// GoogleTest prints entries through this when a comparison fails, so a mismatch shows names and
// paths rather than raw bytes.
static void PrintTo(const TSerialPortEntry& port, std::ostream* out)
{
    *out << port.Name << " = " << port.Path;
}

namespace {

// A fake machine: /dev, /sys and a folder of announced ports below a fresh temporary folder.
class PortList : public TempFolderTest {
protected:
    // The base set-up runs before folder is read. None of the three roots is created here, so a
    // test that makes nothing sees missing folders.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        root_ = folder;
        roots_ = {(root_ / "dev").string(), (root_ / "sys").string(), (root_ / "announced").string()};
    }

    // Parent folders come first because an ofstream does not create them. The stream is a
    // temporary, closed at the end of its statement, so the content is in the file before the path
    // is returned. An existing file is overwritten.
    fs::path Make(const fs::path& relative, const AnsiString& content = "")
    {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << content;
        return root_ / relative;
    }

    // Throws when the link already exists, so a tty name can be set up only once in a test.
    void Link(const fs::path& relative, const fs::path& target)
    {
        fs::create_directories((root_ / relative).parent_path());
        fs::create_directory_symlink(target, root_ / relative);
    }

    // A tty in /sys/class/tty whose device is bound to the driver; a type file only when one is given.
    void Tty(const AnsiString& name, const AnsiString& driver, std::optional<AnsiString> type = std::nullopt)
    {
        // Two ttys may share a driver, as ttyUSB0 and ttyUSB1 do below; create_directories accepts
        // a folder that is already there.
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
    // Plain files are enough to be listed as ttyUSB0, ttyACM0 and ttyS0, because their drivers
    // vouch for them. An announced path has to be a terminal, which the plain file pts/7 is not.
    for (const char* device : {"ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "tty0", "pts/7"}) Make(fs::path("dev") / device);
    TPseudoTerminal terminal;
    fs::create_directories(root_ / "dev/serial/by-id");
    // The relative target leads from by-id back up to dev, so this link names ttyUSB0 again and
    // must not add a second entry. The next link points at ttyUSB9, which does not exist.
    fs::create_symlink("../../ttyUSB0", root_ / "dev/serial/by-id/usb-FTDI_Adapter-if00-port0");
    fs::create_symlink("../../ttyUSB9", root_ / "dev/serial/by-id/usb-unplugged-if00-port0");
    Tty("ttyUSB0", "ftdi_sio");
    Tty("ttyACM0", "cdc_acm");
    Tty("ttyS0", "serial8250", "4");
    Tty("ttyS1", "serial8250", "0");                       // no UART at its address
    Tty("ttyUSB1", "ftdi_sio");                            // no device file
    fs::create_directories(root_ / "sys/class/tty/tty0");  // a virtual terminal: no driver
    Make("announced/sim-7", terminal.SlavePath() + "\n");
    Make("announced/.sim-8.123-0.tmp", terminal.SlavePath());
    Make("announced/file", (root_ / "dev/pts/7").string());  // no terminal
    Make("announced/gone", (root_ / "dev/pts/99").string());
    Make("announced/again", "  " + (root_ / "dev/ttyACM0").string() + "  \n");
    Make("announced/empty");

    // The order counts: devices first, then announcements. The hidden .sim-8 file names a working
    // terminal and is still left out, and "again", whose blanks trim away to the path of ttyACM0,
    // gives no entry of its own.
    const std::vector<TSerialPortEntry> expected = {Port("ttyUSB0", "dev/ttyUSB0"), Port("ttyACM0", "dev/ttyACM0"),
                                                    Port("ttyS0", "dev/ttyS0"), {"sim-7", terminal.SlavePath()}};
    EXPECT_EQ(EnumSerialPorts(roots_), expected);
}

// An announcement names its owner's process; one whose process is gone (a simulator killed with -9) is
// skipped, so a later device at the same path is not listed under the old name.
TEST_F(PortList, AnnouncementsOfEndedProcessesAreSkipped)
{
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // _exit skips the exit handlers and buffered output copied from the parent. The parent then
    // reaps the child, since an unreaped one keeps its process number in existence.
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    TPseudoTerminal terminal;
    const AnsiString device = terminal.SlavePath();
    const AnsiString self = std::to_string(getpid()), gone = std::to_string(ended);
    // The second line is the owner. Zero, a negative number, trailing letters and a number too
    // large each refuse the whole announcement, as does an empty device line. The last case begins
    // like the first, and only the 5000 blanks after it keep it from being listed.
    const struct {
        AnsiString text;
        bool listed;
    } cases[] = {
        {device + "\n" + self + "\n", true},
        {device + "\r\n " + self + " \r\n", true},
        {device + "\n", true},  // an announcement of an earlier version names no owner
        {device, true},
        {device + "\n" + gone + "\n", false},
        {device + "\n0\n", false},
        {device + "\n-1\n", false},
        {device + "\n12x\n", false},
        {device + "\n99999999999\n", false},
        {"\n" + self + "\n", false},
        {device + "\n" + self + "\n" + AnsiString(5000, ' '), false},
    };
    for (const auto& c : cases) {
        // Cut to 80 characters, or the last case would fill the trace with blanks.
        SCOPED_TRACE(::testing::PrintToString(c.text.substr(0, 80)));
        Make("announced/sim-4", c.text);
        const std::vector<TSerialPortEntry> listed = EnumSerialPorts(roots_);
        EXPECT_EQ(listed.size(), c.listed ? 1u : 0u);
        // A refused announcement counts as none: the name then becomes a path below dev, though no
        // such file exists.
        EXPECT_EQ(SerialPortPath("sim-4", roots_), c.listed ? device : (root_ / "dev/sim-4").string());
    }
    // Owner 0 in the result means that none was named. A second line that is no number empties the
    // device as well, so nothing of that announcement is kept.
    const struct {
        const char* text;
        const char* device;
        Integer owner;
    } parsed[] = {{"/dev/pts/1\n42\n", "/dev/pts/1", 42}, {" /dev/pts/1 ", "/dev/pts/1", 0}, {"", "", 0},
                  {"/dev/pts/1\nx", "", 0}};
    for (const auto& p : parsed) {
        const TPortAnnouncement announcement = ParsePortAnnouncement(p.text);
        EXPECT_EQ(announcement.Device, p.device) << p.text;
        EXPECT_EQ(announcement.Owner, p.owner) << p.text;
    }
}

// What stands in an announcement's place or is named as its device is read and listed only when it is an
// announcement and a terminal: a pipe nobody writes to, a folder, a device that is no terminal. None may
// block the listing, so it runs in a child that must end at once.
TEST_F(PortList, OnlyRegularAnnouncementsOfTerminalsAreReadWithoutBlocking)
{
    TPseudoTerminal terminal;
    fs::create_directories(root_ / "announced");
    // Opening a FIFO for reading normally blocks until a writer comes, and these two have none.
    // The first stands in the announcements folder itself; the second is reached through the
    // device path in "pipe".
    ASSERT_EQ(mkfifo((root_ / "announced/fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((root_ / "pipe").c_str(), 0600), 0);
    fs::create_directories(root_ / "announced/folder");
    Make("announced/null", "/dev/null\n");
    Make("announced/pipe", (root_ / "pipe").string());
    Make("announced/sim-1", terminal.SlavePath());
    // A failed expectation in the child would not reach this process, so both checks are folded
    // into the exit code: 0 when they hold, 1 when one does not. A negative code means the child
    // did not end in time.
    const int code = ExitCodeWithin(5000, [&] {
        const bool listed = EnumSerialPorts(roots_) == std::vector<TSerialPortEntry>{{"sim-1", terminal.SlavePath()}};
        const bool paths = SerialPortPath("fifo", roots_) == (root_ / "dev/fifo").string() &&
                           SerialPortPath("pipe", roots_) == (root_ / "dev/pipe").string();
        return listed && paths ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << (code < 0 ? "the listing blocked" : "listed what is no announced terminal");
}

TEST_F(PortList, MissingFoldersGiveNoPorts)
{
    EXPECT_TRUE(EnumSerialPorts(roots_).empty());
}

TEST_F(PortList, PathOfAName)
{
    TPseudoTerminal terminal;
    Make("announced/sim-3", terminal.SlavePath());
    Make("announced/gone", (root_ / "dev/pts/99").string());
    // An absolute path passes through unchanged and a live announcement gives its terminal. Other
    // names are put below dev without a check that the file exists, and "gone" joins them because
    // its announced device is absent.
    const struct {
        AnsiString name;
        AnsiString path;
    } cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"sim-3", terminal.SlavePath()},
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
    // Copied because setenv may invalidate the pointer getenv gave. An unset variable stays apart
    // from an empty one, so it can be unset again at the end.
    const std::optional<AnsiString> saved = old ? std::optional<AnsiString>(old) : std::nullopt;
    fs::create_directories(root_ / "runtime");
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    setenv(kRuntime, (root_ / "runtime").c_str(), 1);

    TPseudoTerminal terminal;
    // Without an announced root the lookups turn to SimulatedPortsFolder, the folder
    // AnnounceSimulatedPort writes to.
    roots_.Announced.clear();
    AnnounceSimulatedPort("sim-test", terminal.SlavePath());
    std::ifstream announcement(SimulatedPortsFolder() + "sim-test");
    AnsiString device, owner;
    std::getline(announcement, device);
    std::getline(announcement, owner);
    EXPECT_EQ(owner, std::to_string(getpid()));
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
