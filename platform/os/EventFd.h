#pragma once
// A signal that one thread raises and another waits for in poll(): a manual-reset event on an eventfd.
// Kept inline so that programs and test helpers use it without linking the whole layer.

#include "platform/rtl/Exceptions.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

class TEventFd {
public:
    TEventFd() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (fd_ < 0) RaiseLastOSError();
    }
    ~TEventFd() { close(fd_); }
    TEventFd(const TEventFd&) = delete;
    TEventFd& operator=(const TEventFd&) = delete;

    // Readable for poll() from Signal until Reset.
    int Handle() const { return fd_; }

    void Signal()
    {
        const uint64_t one = 1;
        // Only a counter at its limit refuses the write, and then it is signalled already.
        [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
    }

    void Reset()
    {
        uint64_t count;
        [[maybe_unused]] const ssize_t got = read(fd_, &count, sizeof count);
    }

private:
    int fd_;
};
