#include "platform/os/PortList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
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
    fs::path resolved = fs::canonical(path, error);
    if (error) return std::nullopt;
    return resolved;
}

// The device named in an announcement, when it exists.
std::optional<fs::path> AnnouncedDevice(const fs::path& file)
{
    std::ifstream in(file);
    AnsiString line;
    if (!std::getline(in, line)) return std::nullopt;
    line = Trim(line);
    return line.empty() ? std::nullopt : ExistingPath(line);
}

std::vector<fs::path> SortedEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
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
        if (auto device = AnnouncedDevice(file)) ports.Add(name, *device);
    }
}

}  // namespace

AnsiString SimulatedPortsFolder()
{
    return GetHandOverFolder() + "ports" + PathDelim;
}

void AnnounceSimulatedPort(const AnsiString& name, const AnsiString& devicePath)
{
    const AnsiString folder = SimulatedPortsFolder();
    if (!ForceDirectories(folder)) throw EFCreateError(rtlconsts::SFCreateErrorEx, {folder, SysErrorMessage(errno)});
    WriteFileAtomically(folder + name, devicePath + "\n");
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
    if (folder && !name.empty() && name.front() != '.') {
        if (auto device = AnnouncedDevice(*folder / name)) return device->string();
    }
    return (fs::path(roots.Dev) / name).string();
}
