#pragma once
// Test helpers: a stop descriptor that becomes readable after a time, and the lines a serial device receives.

#include "platform/os/SerialDevice.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <optional>
#include <utility>

// Readable once timeoutMs have passed; handed to WaitForEvents as its stop descriptor.
class TTimerFd {
public:
    explicit TTimerFd(int timeoutMs) : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK))
    {
        itimerspec when{};
        when.it_value.tv_sec = timeoutMs / 1000;
        when.it_value.tv_nsec = (timeoutMs % 1000) * 1000000L + 1;
        timerfd_settime(fd_, 0, &when, nullptr);
    }
    ~TTimerFd() { close(fd_); }
    TTimerFd(const TTimerFd&) = delete;
    TTimerFd& operator=(const TTimerFd&) = delete;
    int Handle() const { return fd_; }

private:
    int fd_;
};

// Cuts what the device receives into lines at LF and drops the CR before it.
class TLineReader {
public:
    explicit TLineReader(TSerialDevice& device) : device_(device) {}

    // The next line, or nothing when none is complete within timeoutMs.
    std::optional<AnsiString> Next(int timeoutMs = 3000)
    {
        const TTimerFd timer(timeoutMs);
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != AnsiString::npos) {
                AnsiString line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return line;
            }
            if (!Fill(timer)) return std::nullopt;
        }
    }

    // The next count bytes, or fewer when they do not come within timeoutMs.
    AnsiString Bytes(size_t count, int timeoutMs = 3000)
    {
        const TTimerFd timer(timeoutMs);
        while (buffer_.size() < count && Fill(timer)) {
        }
        AnsiString bytes = buffer_.substr(0, count);
        buffer_.erase(0, bytes.size());
        return bytes;
    }

    // Everything that arrives within timeoutMs, after what is left of earlier lines.
    AnsiString Drain(int timeoutMs)
    {
        const TTimerFd timer(timeoutMs);
        while (Fill(timer)) {
        }
        return std::exchange(buffer_, AnsiString());
    }

private:
    bool Fill(const TTimerFd& timer)
    {
        if (device_.WaitForEvents(commevent::RxChar, timer.Handle()).Outcome != TWaitOutcome::Events) return false;
        char chunk[4096];
        while (const size_t got = device_.Read(chunk, sizeof chunk)) buffer_.append(chunk, got);
        return true;
    }

    TSerialDevice& device_;
    AnsiString buffer_;
};
