/*
 * Answers questions about the user, the system, memory, printers, time zone and processor from
 * system calls, the environment and text files. The Parse functions work on text alone, while
 * their callers fetch that text, so parsing can be run on any sample. Most queries fall back to an
 * empty text, a zero or a plain default instead of raising.
 */
#include "platform/os/SystemInfo.h"

#include "platform/rtl/Files.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

// A file that cannot be opened gives an empty text, which callers take as the cue to try their
// second path. Reading to the end also suits /proc files, whose reported size is 0.
AnsiString ReadTextFile(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns bytes from a line given in kB, or 0 when the key is missing: "MemFree:   2048 kB" gives
// 2048 * 1024 = 2097152. strtoull skips the spaces and stops at the unit.
UInt64 MemInfoValue(const AnsiString& text, const AnsiString& key)
{
    // The newline ties the key to the start of a line; the first line has none before it and is
    // compared separately.
    const size_t at = text.find("\n" + key + ":");
    const size_t start = text.compare(0, key.size() + 1, key + ":") == 0 ? 0 : at;
    if (start == AnsiString::npos) return 0;
    const size_t colon = text.find(':', start);
    return std::strtoull(text.c_str() + colon + 1, nullptr, 10) * 1024;
}

}  // namespace

AnsiString SystemUserName()
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r also returns 0 when the user has no entry, so found must be tested too. The name
    // lies in buffer and is copied on return.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found) return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

AnsiString SystemHostName()
{
    char name[256] = {};
    // The last byte stays zero, so a name that fills the rest is still terminated.
    if (gethostname(name, sizeof name - 1) != 0) return AnsiString();
    return name;
}

AnsiString ParseOsPrettyName(const AnsiString& OsReleaseText)
{
    std::istringstream lines(OsReleaseText);
    AnsiString line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 12, "PRETTY_NAME=") != 0) continue;
        AnsiString value = line.substr(12);
        // Strips one matching pair of quotes: "My OS 1" in quotes becomes My OS 1. The size test
        // keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return AnsiString();
}

AnsiString OsPrettyName()
{
    AnsiString text = ReadTextFile("/etc/os-release");
    if (text.empty()) text = ReadTextFile("/usr/lib/os-release");
    return ParseOsPrettyName(text);
}

std::vector<AnsiString> ParsePrintcap(const AnsiString& PrintcapText)
{
    std::vector<AnsiString> names;
    std::istringstream lines(PrintcapText);
    AnsiString line;
    while (std::getline(lines, line)) {
        // Entries start in the first column; indented lines and those starting with a colon
        // continue the entry above.
        if (line.empty() || line[0] == '#' || line[0] == ' ' || line[0] == '\t' || line[0] == ':') continue;
        // The first name ends at an alias bar, a colon, a continuation backslash or a carriage
        // return: "lp|office:rm=host" gives "lp".
        const AnsiString name = line.substr(0, line.find_first_of("|:\\\r"));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::vector<AnsiString> PrinterNames()
{
    AnsiString text = ReadTextFile("/run/cups/printcap");
    if (text.empty()) text = ReadTextFile("/etc/printcap");
    return ParsePrintcap(text);
}

TKernelVersion ParseKernelRelease(const AnsiString& Release, const AnsiString& Machine)
{
    TKernelVersion v;
    v.Machine = Machine;
    // Scanning stops at the first mismatch: "6.1.0-13" gives 6, 1, 0, while "6.1-rc2" sets only
    // the first two and Patch keeps its default.
    std::sscanf(Release.c_str(), "%d.%d.%d", &v.Major, &v.Minor, &v.Patch);
    return v;
}

TKernelVersion KernelVersion()
{
    utsname names{};
    if (uname(&names) != 0) return TKernelVersion();
    return ParseKernelRelease(names.release, names.machine);
}

TMemoryStatus ParseMemInfo(const AnsiString& MemInfoText)
{
    TMemoryStatus m;
    m.PhysTotal = MemInfoValue(MemInfoText, "MemTotal");
    m.PhysFree = MemInfoValue(MemInfoText, "MemAvailable");
    // Falls back to MemFree where the text has no MemAvailable line, as on old kernels.
    if (m.PhysFree == 0) m.PhysFree = MemInfoValue(MemInfoText, "MemFree");
    const UInt64 swapTotal = MemInfoValue(MemInfoText, "SwapTotal");
    m.PageTotal = m.PhysTotal + swapTotal;
    m.PageFree = m.PhysFree + MemInfoValue(MemInfoText, "SwapFree");
    m.VirtTotal = MemInfoValue(MemInfoText, "CommitLimit");
    const UInt64 committed = MemInfoValue(MemInfoText, "Committed_AS");
    // The values are unsigned and overcommit can push the committed size past the limit, so the
    // difference is held at 0 instead of wrapping.
    m.VirtFree = m.VirtTotal > committed ? m.VirtTotal - committed : 0;
    // Percentage in use, rounded down: 8000 total with 2000 free gives 6000 * 100 / 8000 = 75. A
    // zero total skips the division.
    if (m.PhysTotal > 0) m.Load = static_cast<Integer>((m.PhysTotal - m.PhysFree) * 100 / m.PhysTotal);
    return m;
}

TMemoryStatus MemoryStatus()
{
    return ParseMemInfo(ReadTextFile("/proc/meminfo"));
}

Integer ProcessorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<Integer>(n) : 1;
}

Cardinal SystemPageSize()
{
    const long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<Cardinal>(n) : 4096;
}

AnsiString TimeZoneName()
{
    tzset();
    return tzname[0] ? tzname[0] : "";
}

Integer TimeZoneBias()
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // Takes the summer hour off, so the bias stays the same all year: an offset of 7200 in summer
    // and 3600 in winter both give 3600.
    const long standardOffset = local.tm_isdst > 0 ? local.tm_gmtoff - 3600 : local.tm_gmtoff;
    // Minutes to add to local standard time to get UTC, so zones east of Greenwich are negative:
    // 3600 gives -60, -18000 gives 300.
    return static_cast<Integer>(-standardOffset / 60);
}

AnsiString SystemLibraryPath()
{
    const AnsiString arch = "/usr/lib/" ZV_LIBRARY_ARCH;
    return arch != "/usr/lib/" && DirectoryExists(arch) ? arch : "/usr/lib";
}

AnsiString UserLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable that is set but empty counts as unset, and the next one is tried.
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

std::optional<std::array<uint32_t, 4>> CpuId(uint32_t Leaf)
{
#if defined(__i386__) || defined(__x86_64__)
    std::array<uint32_t, 4> r{};
    // The array holds EAX, EBX, ECX and EDX in that order.
    __cpuid(Leaf, r[0], r[1], r[2], r[3]);
    return r;
#else
    return std::nullopt;
#endif
}
