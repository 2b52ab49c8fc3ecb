#pragma once
// Facts about the machine and the operating system.

#include "platform/rtl/Types.h"

#include <array>
#include <optional>
#include <vector>

AnsiString SystemUserName();  // the login name; empty when unknown
AnsiString SystemHostName();  // empty when unknown

// PRETTY_NAME of the os-release text ("/etc/os-release", else "/usr/lib/os-release"); empty without one.
AnsiString OsPrettyName();
AnsiString ParseOsPrettyName(const AnsiString& OsReleaseText);

struct TKernelVersion {
    Integer Major = 0;
    Integer Minor = 0;
    Integer Patch = 0;
    AnsiString Machine;  // "x86_64", "aarch64", ...
};
TKernelVersion KernelVersion();
// "6.1.0-18-amd64" gives 6, 1, 0.
TKernelVersion ParseKernelRelease(const AnsiString& Release, const AnsiString& Machine);

// Memory in bytes; the page file is RAM plus swap.
struct TMemoryStatus {
    Integer Load = 0;  // percent of RAM in use
    UInt64 PhysTotal = 0, PhysFree = 0;
    UInt64 PageTotal = 0, PageFree = 0;
    UInt64 VirtTotal = 0, VirtFree = 0;  // the commit limit and what is left of it
};
TMemoryStatus MemoryStatus();
TMemoryStatus ParseMemInfo(const AnsiString& MemInfoText);

Integer ProcessorCount();
// The size of a memory page in bytes.
Cardinal SystemPageSize();

// The printers the print system lists in its printcap ("/run/cups/printcap", else "/etc/printcap"); empty
// without a print system. Each entry's first name, up to "|" or ":"; comments and continuation lines skipped.
std::vector<AnsiString> PrinterNames();
std::vector<AnsiString> ParsePrintcap(const AnsiString& PrintcapText);

// The local time zone: its standard-time abbreviation, and the minutes to add to local time for UTC.
AnsiString TimeZoneName();
Integer TimeZoneBias();

// The system's library folder: /usr/lib/<multiarch tuple> where the system has one, else /usr/lib.
AnsiString SystemLibraryPath();

// The locale name of the user's messages (LC_ALL, LC_MESSAGES, LANG), "C" when none is set.
AnsiString UserLocaleName();

// The processor identification instruction: eax, ebx, ecx, edx of a leaf; empty off x86.
std::optional<std::array<uint32_t, 4>> CpuId(uint32_t Leaf);
