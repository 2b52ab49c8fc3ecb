/*
 * Lists serial ports from three sources and turns a port name into the device path to open.
 * EnumSerialPorts passes the by-id links, the ttys with a driver and the announced simulated ports
 * through one TPortCollector, which keeps the first name found for a device. Announcements are
 * small files that AnnounceSimulatedPort writes and that ReadAnnouncement and
 * ParsePortAnnouncement read back. SerialPortPath applies the same AnnouncedDevice checks as the
 * list, so both agree on which announcements count. A path that cannot be resolved is skipped, not
 * raised as an error.
 */
#include "platform/os/PortList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <fcntl.h>
#include <signal.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Nothing can have been announced when the private folder is not safe.
std::optional<fs::path> AnnouncedFolder(const TPortListRoots& roots)
{
    if (!roots.Announced.empty()) return fs::path(roots.Announced);
    try {
        return fs::path(SimulatedPortsFolder());
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::optional<fs::path> ExistingPath(const fs::path& path)
{
    std::error_code error;
    // Resolves links and fails when the target does not exist. Since the sources pass their paths
    // through here, a device reached by a link and by its plain name compares equal in
    // TPortCollector::Add.
    fs::path resolved = fs::canonical(path, error);
    if (error) return std::nullopt;
    return resolved;
}

// An announcement is a few bytes; a larger file is none.
constexpr std::streamsize MaxAnnouncement = 4096;

bool ProcessRuns(Integer pid)
{
    // Signal 0 is not delivered; it only tests the process number. An error other than ESRCH, such
    // as EPERM for another user's process, still means that the process exists.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

bool IsRegularFile(const struct stat& Info)
{
    return S_ISREG(Info.st_mode) && Info.st_size <= MaxAnnouncement;
}

// The text of an announcement file. Only a small regular file is read, and never so that it can block: a
// pipe, a device or a folder put in its place is no announcement.
std::optional<AnsiString> ReadAnnouncement(const fs::path& file)
{
    struct stat info {};
    // Checked before the open because opening a device can already act on it. The fstat below
    // repeats the check on what was really opened, as the path may have been replaced in between.
    if (stat(file.c_str(), &info) != 0 || !IsRegularFile(info)) return std::nullopt;
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    AnsiString text;
    if (fstat(fd, &info) == 0 && IsRegularFile(info)) {
        // One byte more than allowed, so that a file that grew after the check shows itself: 4097
        // bytes read means it is refused below.
        text.resize(MaxAnnouncement + 1);
        size_t got = 0;
        for (ssize_t n = 0; got < text.size(); got += static_cast<size_t>(n)) {
            n = read(fd, text.data() + got, text.size() - got);
            // With n at 0 the loop's step adds nothing and the read is repeated; -1 cast to size_t
            // would move got backwards.
            if (n < 0 && errno == EINTR) n = 0;
            else if (n <= 0) break;
        }
        text.resize(got);
    }
    close(fd);
    if (text.empty() || text.size() > static_cast<size_t>(MaxAnnouncement)) return std::nullopt;
    return text;
}

// A terminal's device, known without opening it (which would raise a real port's DTR and reset its board): a
// pseudo-terminal's slave or a device of the tty class.
bool IsTerminalDevice(const fs::path& device, const TPortListRoots& roots)
{
    struct stat info {};
    if (stat(device.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    const unsigned deviceMajor = major(info.st_rdev);
    constexpr unsigned FirstPtySlave = 136, LastPtySlave = 143;
    // Linux gives these majors to pseudo-terminal slaves, so they are accepted without a look into
    // sysfs.
    if (deviceMajor >= FirstPtySlave && deviceMajor <= LastPtySlave) return true;
    std::error_code error;
    // For a device 188:0 this is the link dev/char/188:0/subsystem, whose target ends in the class
    // name. When the link cannot be read the result is an empty path, which does not match.
    const fs::path subsystem = fs::path(roots.Sys) / "dev" / "char" /
                               (std::to_string(deviceMajor) + ":" + std::to_string(minor(info.st_rdev))) / "subsystem";
    return fs::read_symlink(subsystem, error).filename() == "tty";
}

// The device named in an announcement, when it is a terminal and its owner runs.
std::optional<fs::path> AnnouncedDevice(const fs::path& file, const TPortListRoots& roots)
{
    const std::optional<AnsiString> text = ReadAnnouncement(file);
    if (!text) return std::nullopt;
    const TPortAnnouncement announcement = ParsePortAnnouncement(*text);
    // Owner 0 means that the text named no process, so there is nothing to test. A malformed owner
    // has already emptied Device in ParsePortAnnouncement.
    if (announcement.Device.empty() || (announcement.Owner > 0 && !ProcessRuns(announcement.Owner)))
        return std::nullopt;
    std::optional<fs::path> device = ExistingPath(announcement.Device);
    if (!device || !IsTerminalDevice(*device, roots)) return std::nullopt;
    return device;
}

std::vector<fs::path> SortedEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // A folder that is missing or unreadable gives an empty list, and an error on the way keeps
    // the entries read so far. Sorting makes the result independent of the order in the directory.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The port of the 8250 driver exists for every possible address; it found no UART when its type is unknown.
bool IsEmptyUartPort(const fs::path& ttyEntry, const fs::path& device)
{
    std::ifstream typeFile(ttyEntry / "type");
    int type = 0;
    // The type in sysfs settles it without opening the port. Only a serial8250 port without a
    // readable type is opened below, and a failure there counts as not empty, so the port stays
    // listed.
    if (typeFile >> type) return type == PORT_UNKNOWN;
    std::error_code error;
    if (fs::read_symlink(ttyEntry / "device" / "driver", error).filename() != "serial8250") return false;
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct info{};
    const bool empty = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN;
    close(fd);
    return empty;
}

class TPortCollector {
public:
    void Add(const AnsiString& name, const fs::path& device)
    {
        // The first name wins: a ttyUSB0 found through its by-id link is not added again by the
        // driver pass.
        if (std::any_of(ports_.begin(), ports_.end(), [&](const auto& port) { return port.Path == device; })) return;
        ports_.push_back({name, device.string()});
    }
    std::vector<TSerialPortEntry> Take() { return std::move(ports_); }

private:
    std::vector<TSerialPortEntry> ports_;
};

void AddLinkedDevices(TPortCollector& ports, const TPortListRoots& roots)
{
    for (const auto& link : SortedEntries(fs::path(roots.Dev) / "serial" / "by-id"))
        if (auto device = ExistingPath(link)) ports.Add(device->filename().string(), *device);
}

void AddDriverDevices(TPortCollector& ports, const TPortListRoots& roots)
{
    for (const auto& entry : SortedEntries(fs::path(roots.Sys) / "class" / "tty")) {
        std::error_code error;
        // Entries without a driver, such as the virtual consoles, are no serial hardware.
        if (!fs::exists(entry / "device" / "driver", error)) continue;
        const auto device = ExistingPath(fs::path(roots.Dev) / entry.filename());
        if (device && !IsEmptyUartPort(entry, *device)) ports.Add(entry.filename().string(), *device);
    }
}

void AddAnnouncedDevices(TPortCollector& ports, const TPortListRoots& roots)
{
    const auto folder = AnnouncedFolder(roots);
    if (!folder) return;
    for (const auto& file : SortedEntries(*folder)) {
        const AnsiString name = file.filename().string();
        if (name.front() == '.') continue;  // a file being written
        if (auto device = AnnouncedDevice(file, roots)) ports.Add(name, *device);
    }
}

}  // namespace

TPortAnnouncement ParsePortAnnouncement(std::string_view text)
{
    // Without a newline find gives npos, which min turns into the end of the text. For
    // "/dev/pts/3\n1234\n" firstEnd is 10, rest starts at "1234" and Owner becomes 1234.
    const size_t firstEnd = std::min(text.find('\n'), text.size());
    TPortAnnouncement announcement{Trim(AnsiString(text.substr(0, firstEnd))), 0};
    if (announcement.Device.empty()) return announcement;
    const std::string_view rest = text.substr(std::min(firstEnd + 1, text.size()));
    const AnsiString owner = Trim(AnsiString(rest.substr(0, std::min(rest.find('\n'), rest.size()))));
    if (owner.empty()) return announcement;
    // Nine digits at most, so the value cannot overflow a 32-bit number. A sign, a letter or a
    // tenth digit gives 0, which like a written 0 clears Device below.
    const bool number = owner.size() <= 9 && std::all_of(owner.begin(), owner.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    announcement.Owner = number ? static_cast<Integer>(std::stol(owner)) : 0;
    if (announcement.Owner <= 0) announcement.Device.clear();
    return announcement;
}

AnsiString SimulatedPortsFolder()
{
    return GetHandOverFolder() + "ports" + PathDelim;
}

void AnnounceSimulatedPort(const AnsiString& name, const AnsiString& devicePath)
{
    const AnsiString folder = SimulatedPortsFolder();
    if (!ForceDirectories(folder)) throw EFCreateError(rtlconsts::SFCreateErrorEx, {folder, SysErrorMessage(errno)});
    // The second line lets AnnouncedDevice drop an announcement left behind once no process has
    // that number.
    WriteFileAtomically(folder + name, devicePath + "\n" + std::to_string(getpid()) + "\n");
}

void WithdrawSimulatedPort(const AnsiString& name)
{
    DeleteFile(SimulatedPortsFolder() + name);
}

std::vector<TSerialPortEntry> EnumSerialPorts(const TPortListRoots& roots)
{
    TPortCollector ports;
    AddLinkedDevices(ports, roots);
    AddDriverDevices(ports, roots);
    AddAnnouncedDevices(ports, roots);
    return ports.Take();
}

AnsiString SerialPortPath(const AnsiString& name, const TPortListRoots& roots)
{
    if (name.find('/') != AnsiString::npos) return name;
    const auto folder = AnnouncedFolder(roots);
    // An empty name would stand for the folder itself, and dot names are files being written,
    // which the list skips too.
    if (folder && !name.empty() && name.front() != '.') {
        if (auto device = AnnouncedDevice(*folder / name, roots)) return device->string();
    }
    return (fs::path(roots.Dev) / name).string();
}
