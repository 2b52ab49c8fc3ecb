#include "platform/os/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <strings.h>
#include <thread>

extern char** environ;

namespace {

bool HasScheme(const AnsiString& link, const char* scheme)
{
    const size_t n = std::char_traits<char>::length(scheme);
    return link.size() > n && strncasecmp(link.c_str(), scheme, n) == 0;
}

}  // namespace

bool ShellOpen(const AnsiString& Link)
{
    if (!HasScheme(Link, "http://") && !HasScheme(Link, "https://") && !HasScheme(Link, "mailto:")) return false;
    if (Link.find('\0') != AnsiString::npos) return false;
    pid_t pid = 0;
    char program[] = "xdg-open";
    AnsiString argument = Link;
    char* argv[] = {program, argument.data(), nullptr};
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // The child is reaped in the background so it never lingers.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
