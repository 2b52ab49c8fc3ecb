/*
 * Opens a master and slave terminal pair, moves bytes through the master, and reports who opens or
 * closes the slave. The constructor also opens the slave and then places an inotify watch on its
 * path. Write and Read turn the non-blocking master into blocking calls by waiting in poll when it
 * is not ready. HangUp sets master_ to -1, after which Write raises for non-empty input and Read
 * returns nothing.
 */
#include "tools/simulated-controller/PseudoTerminal.h"

#include "platform/rtl/Exceptions.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>

TPseudoTerminal::TPseudoTerminal()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) RaiseLastOSError();
    char name[64];
    termios raw{};
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0 ||
        tcgetattr(master_, &raw) != 0) {
        // Saved first, because close may overwrite errno before it is raised.
        const int error = errno;
        close(master_);
        RaiseLastOSError(error);
    }
    slavePath_ = name;
    // Terminal settings made through the master apply to the slave.
    cfmakeraw(&raw);
    raw.c_cflag |= HUPCL;
    tcsetattr(master_, TCSANOW, &raw);
    slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch comes after the open above, so this object's own open is not reported as an
    // opening.
    if (slave_ < 0 || watch_ < 0 || inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) {
        const int error = errno;
        // A constructor that raises gets no destructor call, so the descriptors opened so far are
        // closed here.
        for (const int fd : {watch_, slave_, master_})
            if (fd >= 0) close(fd);
        RaiseLastOSError(error);
    }
}

TPseudoTerminal::~TPseudoTerminal()
{
    HangUp();
    if (slave_ >= 0) close(slave_);
    if (watch_ >= 0) close(watch_);
}

void TPseudoTerminal::Write(const AnsiString& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(master_, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<size_t>(written);
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            RaiseLastOSError();
        } else {
            // The queue is full or a signal came: wait without a time limit, so the call lasts
            // until someone reads the slave.
            pollfd entry{master_, POLLOUT, 0};
            poll(&entry, 1, -1);
        }
    }
}

AnsiString TPseudoTerminal::Read(size_t count, int timeoutMs)
{
    AnsiString bytes;
    char buffer[4096];
    while (bytes.size() < count) {
        const ssize_t got = read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN) break;  // the slave side hung up
        pollfd entry{master_, POLLIN, 0};
        // The timeout starts anew after each chunk, so it limits the gap between chunks and not
        // the whole call. What came before it is still returned.
        if (poll(&entry, 1, timeoutMs) <= 0) break;
    }
    return bytes;
}

void TPseudoTerminal::HangUp()
{
    if (master_ < 0) return;
    close(master_);
    master_ = -1;
}

std::vector<bool> TPseudoTerminal::SlaveOpenings()
{
    std::vector<bool> openings;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(watch_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & (IN_OPEN | IN_CLOSE)) openings.push_back((event->mask & IN_OPEN) != 0);
            // Records vary in length: an optional name of len bytes follows the fixed part.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return openings;
}

bool TPseudoTerminal::HangUpOnClose() const
{
    termios settings{};
    return tcgetattr(slave_, &settings) == 0 && (settings.c_cflag & HUPCL) != 0;
}

void TPseudoTerminal::DiscardUnread()
{
    // The input queue of the slave is what the master wrote, so the flush goes through the slave
    // descriptor.
    tcflush(slave_, TCIFLUSH);
}

void TPseudoTerminal::UsePacketMode()
{
    int on = 1;
    if (ioctl(master_, TIOCPKT, &on) != 0) RaiseLastOSError();
}
