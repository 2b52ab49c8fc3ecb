/*
 * Decides how a target is opened and starts one child process for it without a shell. ShellOpen
 * sends links to OpenLink and resolves anything else to an existing path, and both end in Spawn.
 * Success means that the child was started, not that it opened the target.
 */
#include "platform/os/ShellOpen.h"

#include "platform/rtl/Strings.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

bool IsOpenableLink(const AnsiString& Address)
{
    const AnsiString lower = LowerCase(Address);
    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"}) {
        const AnsiString s(scheme);
        if (lower.size() > s.size() && lower.compare(0, s.size(), s) == 0) return true;
    }
    return false;
}

namespace {

// Starts Program (looked up in PATH when Search) with at most one argument; the child is reaped when it ends.
bool Spawn(const AnsiString& Program, const AnsiString* Argument, bool Search)
{
    // argv needs writable strings, so both texts are copied; they only have to live until the
    // spawn call returns.
    AnsiString program = Program;
    AnsiString argument = Argument ? *Argument : AnsiString();
    char* argv[] = {program.data(), Argument ? argument.data() : nullptr, nullptr};
    pid_t pid = 0;
    const int failed = Search ? posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ)
                              : posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (failed != 0) return false;
    // A child that nobody waits for stays a zombie, so a detached thread waits for it while the
    // caller goes on.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool OpenLink(const AnsiString& Address)
{
    // The child gets a C string, which would end at an embedded NUL and so differ from the address
    // checked here.
    if (!IsOpenableLink(Address) || Address.find('\0') != AnsiString::npos) return false;
    return Spawn("xdg-open", &Address, true);
}

bool ShellOpen(const AnsiString& Target)
{
    if (Target.empty() || Target.find('\0') != AnsiString::npos) return false;
    if (IsOpenableLink(Target)) return OpenLink(Target);
    // Fails for a path that does not exist. The absolute result starts with "/", so xdg-open
    // cannot take it for an option.
    char* resolved = realpath(Target.c_str(), nullptr);
    if (!resolved) return false;
    const AnsiString path(resolved);
    free(resolved);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    // Folders usually carry the execute bit too, hence the test for a regular file.
    if (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) return Spawn(path, nullptr, false);
    return Spawn("xdg-open", &path, true);
}
