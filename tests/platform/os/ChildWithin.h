#pragma once
// Runs a body in a child process that must end within a limit: for calls that must not block, so that a test
// of one that does fails instead of hanging.

#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// The child's exit code (Body's result), or -1 when it was still running after Ms and was killed.
inline int ExitCodeWithin(int Ms, const std::function<int()>& Body)
{
    const pid_t child = fork();
    if (child == 0) _exit(Body());
    if (child < 0) return -1;
    int status = 0;
    for (int waited = 0; waited < Ms; waited += 10) {
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}
