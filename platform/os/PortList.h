#pragma once
// The serial ports of this machine, and the simulated controllers that announce their ports.

#include "platform/rtl/Types.h"

#include <string_view>
#include <vector>

struct TSerialPortEntry {
    AnsiString Name;  // the device's name ("ttyUSB0"), or the name a simulated port was announced under
    AnsiString Path;  // the device to open
    bool operator==(const TSerialPortEntry&) const = default;
};

// Where the list is read from; tests point these at a fake tree.
struct TPortListRoots {
    AnsiString Dev = "/dev";
    AnsiString Sys = "/sys";
    AnsiString Announced;  // empty: SimulatedPortsFolder()
};

// The folder of the user's private hand-over folder in which simulated ports are announced: one file per port,
// named as the port, holding its device path and, on a second line, the number of the process that announced
// it. Raises EFCreateError when the private folder is not safe.
AnsiString SimulatedPortsFolder();
// Announces the port as this process's.
void AnnounceSimulatedPort(const AnsiString& name, const AnsiString& devicePath);
void WithdrawSimulatedPort(const AnsiString& name);

// The text of an announcement: the device (trimmed) and the owner's process number; Owner 0 when the text has
// no second line (announcements of earlier versions). An empty Device when the text is no announcement: no
// device, or a second line that is no process number.
struct TPortAnnouncement {
    AnsiString Device;
    Integer Owner = 0;
};
TPortAnnouncement ParsePortAnnouncement(std::string_view text);

// The devices that the links in /dev/serial/by-id point to, the tty devices that have a driver (without the
// UART ports that found no UART), and the announced simulated ports whose device is a terminal and whose owner,
// when named, still runs; an announcement is read only when it is a small regular file, and never so that it
// blocks. Each device once, in that order; unsorted.
std::vector<TSerialPortEntry> EnumSerialPorts(const TPortListRoots& roots = {});

// The device of a port name: a path stays as it is, an announced name (as listed) gives its device, any other
// name stands for a device in /dev.
AnsiString SerialPortPath(const AnsiString& name, const TPortListRoots& roots = {});
