#pragma once
// Signals received as readable data: the signals are blocked in the calling thread (and every thread it
// starts later) and arrive on a descriptor that an event loop can watch.

#include <initializer_list>
#include <vector>

class TSignalFd {
public:
    // Blocks the signals and opens the descriptor; raises the system's error when that fails.
    explicit TSignalFd(std::initializer_list<int> Signals);
    // Closes the descriptor and unblocks the signals.
    ~TSignalFd();
    TSignalFd(const TSignalFd&) = delete;
    TSignalFd& operator=(const TSignalFd&) = delete;

    int Handle() const { return fd_; }
    // The signals that have arrived since the last call, in order; empty when none is waiting.
    std::vector<int> Take();

private:
    int fd_ = -1;
    std::vector<int> signals_;
};
