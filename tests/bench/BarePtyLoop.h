#pragma once
// The bare loop the streaming benchmarks compare with: a line written to a simulated controller on a
// pseudo-terminal and its "ok" read back, without any of the program's components.

#include "tools/simulated-controller/SimulatedController.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Plain write and read on the slave end, raw at 115200 baud.
class TBareLink {
public:
    TBareLink()
    {
        controller_.Start();
        fd_ = open(controller_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios settings{};
        tcgetattr(fd_, &settings);
        cfmakeraw(&settings);
        cfsetspeed(&settings, B115200);
        tcsetattr(fd_, TCSANOW, &settings);
    }
    ~TBareLink() { close(fd_); }
    TBareLink(const TBareLink&) = delete;
    TBareLink& operator=(const TBareLink&) = delete;

    // Writes Line and reads until its "ok"; false when it did not come within 5 s.
    bool RoundTrip(const AnsiString& Line)
    {
        if (write(fd_, Line.data(), Line.size()) != static_cast<ssize_t>(Line.size())) return false;
        for (;;) {
            const size_t end = pending_.find('\n');
            if (end != AnsiString::npos) {
                const bool ok = pending_.compare(0, end + 1, "ok\r\n") == 0;
                pending_.erase(0, end + 1);
                if (ok) return true;
                continue;
            }
            pollfd entry{fd_, POLLIN, 0};
            if (poll(&entry, 1, 5000) <= 0) return false;
            char buffer[256];
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got > 0) pending_.append(buffer, static_cast<size_t>(got));
        }
    }

private:
    TSimulatedController controller_;
    int fd_ = -1;
    AnsiString pending_;
};

