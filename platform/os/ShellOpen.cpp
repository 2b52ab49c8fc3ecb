#include "platform/os/ShellOpen.h"

#include "platform/rtl/Strings.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

bool IsOpenableLink(const AnsiString& Address)
{
    const AnsiString lower = LowerCase(Address);
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        const AnsiString s(scheme);
        if (lower.size() > s.size() && lower.compare(0, s.size(), s) == 0) return true;
    }
    return false;
}

bool OpenLink(const AnsiString& Address)
{
    if (!IsOpenableLink(Address) || Address.find('\0') != AnsiString::npos) return false;
    AnsiString program = "xdg-open";
    AnsiString argument = Address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
