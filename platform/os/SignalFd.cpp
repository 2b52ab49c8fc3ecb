/*
 * Turns signals into records read from a descriptor. The constructor blocks the signals and opens
 * the descriptor, Take empties it, and the destructor undoes both. The signal mask belongs to a
 * thread, so construct and destroy the object on the same one.
 */
#include "platform/os/SignalFd.h"

#include "platform/rtl/Exceptions.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t SetOf(const std::vector<int>& Signals)
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : Signals) sigaddset(&set, signal);
    return set;
}

}  // namespace

TSignalFd::TSignalFd(std::initializer_list<int> Signals) : signals_(Signals)
{
    // Blocking comes first: an unblocked signal would be delivered the ordinary way instead of
    // waiting for the descriptor.
    const sigset_t set = SetOf(signals_);
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) RaiseLastOSError();
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        RaiseLastOSError();
    }
}

TSignalFd::~TSignalFd()
{
    close(fd_);
    const sigset_t set = SetOf(signals_);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

std::vector<int> TSignalFd::Take()
{
    std::vector<int> arrived;
    signalfd_siginfo info;
    // The descriptor does not block, so read fails once nothing is pending and ends the loop. A
    // standard signal raised twice before this shows up once.
    while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        arrived.push_back(static_cast<int>(info.ssi_signo));
    }
    return arrived;
}
