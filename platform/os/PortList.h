#pragma once
// The serial ports of this machine, and the simulated controllers that announce their ports.

#include "platform/rtl/Types.h"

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
// named as the port, holding its device path. Raises EFCreateError when the private folder is not safe.
AnsiString SimulatedPortsFolder();
void AnnounceSimulatedPort(const AnsiString& name, const AnsiString& devicePath);
void WithdrawSimulatedPort(const AnsiString& name);

// The devices that the links in /dev/serial/by-id point to, the tty devices that have a driver (without the
// UART ports that found no UART), and the announced simulated ports whose device exists. Each device once,
// in that order; unsorted.
std::vector<TSerialPortEntry> EnumSerialPorts(const TPortListRoots& roots = {});

// The device of a port name: a path stays as it is, an announced name gives its device, any other name
// stands for a device in /dev.
AnsiString SerialPortPath(const AnsiString& name, const TPortListRoots& roots = {});
