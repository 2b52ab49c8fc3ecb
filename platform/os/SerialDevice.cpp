/*
 * Drives a serial port through termios and Linux ioctls: exclusive opening, settings, writes with
 * a deadline, reads that do not block, and waiting for events. Open publishes the descriptor in
 * fd_ and Close swaps it for -1 and signals wake_, which ends a running WaitForEvents. That method
 * polls the stop, wake and device descriptors and lets Look compare the device with the remembered
 * input count, modem bits and error counters. settingsMutex_ guards the settings and the counters
 * of LineErrors, and inputMutex_ keeps the input count in step with reads and purges.
 */
#include "platform/os/SerialDevice.h"

#include "platform/os/ArbitraryBaudRate.h"
#include "platform/rtl/Exceptions.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <utility>

namespace {

using TClock = std::chrono::steady_clock;

// How often a wait looks at modem lines, error counts, the output queue and input it has reported already.
constexpr int kLookIntervalMs = 20;
// How often a drain looks at the output queue.
constexpr int kDrainLookMs = 2;

struct TSpeedCode {
    Integer Rate;
    speed_t Code;
};

// A speed code need not equal its rate in number, so a table maps them; a rate not listed takes
// the route through SetArbitraryBaudRate.
constexpr TSpeedCode kStandardSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> StandardSpeed(Integer rate)
{
    for (const auto& speed : kStandardSpeeds)
        if (speed.Rate == rate) return speed.Code;
    return std::nullopt;
}

[[noreturn]] void Fail(int error)
{
    RaiseLastOSError(error);
}

// The device has no such line, counter or call: a pseudo-terminal or a plain driver.
bool IsUnsupported(int error)
{
    return error == ENOTTY || error == EINVAL;
}

int ErrorOf(int result)
{
    return result == 0 ? 0 : errno;
}

void Validate(const TSerialSettings& settings)
{
    // The range of DataBits matters beyond the driver: SetLineFlags uses DataBits - 5 as an index
    // into four sizes.
    if (settings.BaudRate <= 0 || settings.DataBits < 5 || settings.DataBits > 8) Fail(EINVAL);
}

tcflag_t ParityFlags(TSerialParity parity)
{
    switch (parity) {
        case TSerialParity::None:
            return 0;
        case TSerialParity::Odd:
            return PARENB | PARODD;
        case TSerialParity::Even:
            return PARENB;
        case TSerialParity::Mark:
            // CMSPAR makes the parity bit constant, and PARODD then picks its value: set for mark
            // (1), clear for space (0).
            return PARENB | CMSPAR | PARODD;
        case TSerialParity::Space:
            return PARENB | CMSPAR;
    }
    return 0;
}

// The flags that Apply reads back after setting them, to find a driver that silently left out a
// part, for example CRTSCTS.
constexpr tcflag_t kCheckedControlFlags = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;
constexpr tcflag_t kCheckedInputFlags = IXON | IXOFF | INPCK;

// Raw 8-bit transfer as cfmakeraw gives it, then the character format and handshake of the settings.
void SetLineFlags(termios& t, const TSerialSettings& settings)
{
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | IGNPAR);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Without HUPCL the modem lines stay up at the close: a board that restarts when DTR rises is not
    // restarted by every reconnect.
    t.c_cflag &= ~(kCheckedControlFlags | HUPCL);
    // CLOCAL makes the driver ignore the carrier line, so a device that does not raise it still
    // works; CREAD turns the receiver on. Eight data bits give index 3, which is CS8.
    t.c_cflag |= CLOCAL | CREAD | kSizes[settings.DataBits - 5] | ParityFlags(settings.Parity);
    // termios has a single flag for more than one stop bit, so every other choice ends up as
    // CSTOPB.
    if (settings.StopBits != TSerialStopBits::One) t.c_cflag |= CSTOPB;
    if (settings.HardwareFlow) t.c_cflag |= CRTSCTS;
    if (settings.ParityCheck && settings.Parity != TSerialParity::None) t.c_iflag |= INPCK;
    if (settings.XonXoffOut) t.c_iflag |= IXON;
    if (settings.XonXoffIn) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(settings.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(settings.XoffChar);
    // With both at 0 a read returns at once with what is there, so a result of 0 bytes is no end
    // of file.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

void SetModemLine(int fd, int line, bool on)
{
    // TIOCMBIS and TIOCMBIC change only the given bit, so setting DTR leaves RTS as it is and the
    // other way round.
    const int error = ErrorOf(ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line));
    if (error != 0 && !IsUnsupported(error)) Fail(error);
}

int ReadModemBits(int fd, int& bits)
{
    return ErrorOf(ioctl(fd, TIOCMGET, &bits));
}

// Having no value here is no failure: Look then leaves out the modem lines, and a device without
// them can still be opened.
std::optional<int> ModemBitsAtOpen(int fd)
{
    int bits = 0;
    return ReadModemBits(fd, bits) == 0 ? std::optional<int>(bits) : std::nullopt;
}

TModemLines ToModemLines(int bits)
{
    return {(bits & TIOCM_CTS) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_RI) != 0, (bits & TIOCM_CD) != 0};
}

Cardinal ModemEvents(int before, int now)
{
    const int changed = before ^ now;
    Cardinal events = 0;
    if (changed & TIOCM_CTS) events |= commevent::CTS;
    if (changed & TIOCM_DSR) events |= commevent::DSR;
    if (changed & TIOCM_CD) events |= commevent::RLSD;
    // Ring counts only when the line rises, while the other lines report both directions: RI going
    // from 1 to 0 gives no event, CTS going from 1 to 0 does.
    if (changed & now & TIOCM_RI) events |= commevent::Ring;
    return events;
}

// Waits until fd takes more output; false when the deadline passed first.
bool WaitWritable(int fd, const std::optional<TClock::time_point>& deadline)
{
    for (;;) {
        int timeout = -1;
        if (deadline) {
            // Rounded up, so that a remaining 0.4 ms becomes a poll of 1 ms and not a busy loop
            // with a timeout of 0. An interrupted poll comes back here and gets only the time that
            // is left.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - TClock::now()).count();
            if (left <= 0) return false;
            timeout = static_cast<int>(std::min<long long>(left, INT_MAX));
        }
        pollfd entry{fd, POLLOUT, 0};
        const int ready = poll(&entry, 1, timeout);
        // An error or a hang-up makes the descriptor ready as well; the caller's next write then
        // reports it.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) Fail(errno);
    }
}

// When a write of count bytes must be done; nothing when it has no limit, or one beyond the clock's range.
std::optional<TClock::time_point> WriteDeadline(const TSerialSettings& settings, size_t count)
{
    const UInt64 multiplier = static_cast<Cardinal>(settings.WriteTotalMultiplier);
    const UInt64 constant = static_cast<Cardinal>(settings.WriteTotalConstant);
    if (multiplier == 0 && constant == 0) return std::nullopt;
    const TClock::time_point now = TClock::now();
    const auto reach = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::time_point::max() - now).count();
    const UInt64 range = static_cast<UInt64>(reach) - constant;  // the constant is far below the clock's range
    // Dividing the range avoids a product that could overflow. With a multiplier of 2, a constant
    // of 50 and 100 bytes, the deadline lies 250 ms ahead.
    if (multiplier != 0 && count > range / multiplier) return std::nullopt;
    return now + std::chrono::milliseconds(multiplier * count + constant);
}

TWaitResult Happened(Cardinal events)
{
    return {TWaitOutcome::Events, events, 0};
}
TWaitResult Stopped()
{
    return {TWaitOutcome::Stopped, 0, 0};
}

}  // namespace

int TSerialDevice::ReadCounters(int fd, TCounters& counters)
{
    serial_icounter_struct icount{};
    if (ioctl(fd, TIOCGICOUNT, &icount) != 0) return errno;
    counters = {icount.frame, icount.parity, icount.overrun, icount.buf_overrun, icount.brk};
    return 0;
}

TLineErrors LineErrorsBetween(const TLineCounts& Before, const TLineCounts& Now)
{
    // Tests for a difference and not for growth, so a counter that wrapped around to a smaller
    // value still counts as an error.
    return {Now.Frame != Before.Frame, Now.Parity != Before.Parity, Now.Overrun != Before.Overrun,
            Now.Break != Before.Break, Now.BufferOverrun != Before.BufferOverrun};
}

void TSerialDevice::Open(const AnsiString& path)
{
    // Must come first: flock treats a second descriptor of the same device as a rival even within
    // one process, so reopening a port would end in EBUSY.
    Close();
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal of the process.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail(errno);
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno. A lock held elsewhere is reported as
        // EBUSY, the same code a port under TIOCEXCL gives.
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        close(fd);
        Fail(error);
    }
    // Held until fd_ is stored. A Configure in between would otherwise still see a closed port and
    // keep its settings without applying them to the device.
    const std::lock_guard lock(settingsMutex_);
    try {
        if (ioctl(fd, TIOCEXCL) != 0) Fail(errno);
        Apply(fd, settings_);
    } catch (...) {
        Release(fd);
        throw;
    }
    TCounters counters;
    const bool counted = ReadCounters(fd, counters) == 0;
    // Both start at the present counts, so errors from before the open are not reported.
    // LineErrors and Look move separate baselines, so neither takes a change away from the other.
    queryCounters_ = eventCounters_ = counted ? std::optional<TCounters>(counters) : std::nullopt;
    modemBits_ = ModemBitsAtOpen(fd);
    reportedInput_ = 0;
    awaitEmpty_ = false;
    vanished_ = false;
    wake_.Reset();
    // Stored last, because the other methods reach the device through fd_ and need the state above
    // to be ready.
    fd_.store(fd);
}

void TSerialDevice::Close()
{
    // The exchange gives the descriptor to just one of several callers, so it is closed once. The
    // signal follows it, so that a woken WaitForEvents already finds fd_ changed.
    const int fd = fd_.exchange(-1);
    if (fd < 0) return;
    wake_.Signal();
    Release(fd);
}

void TSerialDevice::Release(int fd)
{
    // Both fail on a vanished device; closing still frees the descriptor and the lock.
    ioctl(fd, TIOCNXCL);
    close(fd);
}

void TSerialDevice::Configure(const TSerialSettings& settings)
{
    Validate(settings);
    const std::lock_guard lock(settingsMutex_);
    const int fd = fd_.load();
    if (fd >= 0) {
        try {
            Apply(fd, settings);
        } catch (const EOSError&) {
            // The driver may have taken a part; it gets the settings back that it had.
            try {
                // A second failure is swallowed, so that the caller gets the first one, which
                // tells why the new settings were refused.
                Apply(fd, settings_);
            } catch (const EOSError&) {
            }
            throw;
        }
    }
    // Reached only when the device took the settings or none is open; in the latter case the next
    // Open applies them.
    settings_ = settings;
}

TSerialSettings TSerialDevice::Settings() const
{
    const std::lock_guard lock(settingsMutex_);
    return settings_;
}

void TSerialDevice::Apply(int fd, const TSerialSettings& settings)
{
    termios t{};
    // Starts from the present attributes, so that whatever SetLineFlags does not touch keeps its
    // value.
    if (tcgetattr(fd, &t) != 0) Fail(errno);
    SetLineFlags(t, settings);
    // A rate without a standard code is set afterwards; B38400 only stands in for it.
    const std::optional<speed_t> code = StandardSpeed(settings.BaudRate);
    cfsetispeed(&t, code.value_or(B38400));
    cfsetospeed(&t, code.value_or(B38400));
    if (tcsetattr(fd, TCSANOW, &t) != 0) Fail(errno);

    // tcsetattr succeeds when the driver took any part of the settings, so look at what it took.
    termios applied{};
    if (tcgetattr(fd, &applied) != 0) Fail(errno);
    if ((applied.c_cflag & kCheckedControlFlags) != (t.c_cflag & kCheckedControlFlags) ||
        (applied.c_iflag & kCheckedInputFlags) != (t.c_iflag & kCheckedInputFlags) ||
        cfgetospeed(&applied) != cfgetospeed(&t))
        Fail(EINVAL);
    // Has to follow tcsetattr, which would put the rate back to the 38400 that stands in for it.
    if (!code) {
        if (const int error = SetArbitraryBaudRate(fd, settings.BaudRate)) Fail(error);
    }

    SetModemLine(fd, TIOCM_DTR, settings.DTR);
    // With hardware handshake the driver moves RTS itself, so the setting is left out.
    if (!settings.HardwareFlow) SetModemLine(fd, TIOCM_RTS, settings.RTS);
}

int TSerialDevice::Handle() const
{
    const int fd = fd_.load();
    if (fd < 0) Fail(EBADF);
    return fd;
}

void TSerialDevice::Write(const void* data, size_t count)
{
    const int fd = fd_.load();
    if (fd < 0) throw ESerialWriteError(EBADF, 0);
    const auto deadline = WriteDeadline(Settings(), count);
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    try {
        // The driver may take a part at a time. The deadline was fixed before the first part and
        // covers the whole write, not each wait for room.
        while (done < count) {
            const ssize_t written = write(fd, bytes + done, count - done);
            if (written > 0) {
                done += static_cast<size_t>(written);
            } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
                Fail(errno);
            } else if (!WaitWritable(fd, deadline)) {
                Fail(ETIMEDOUT);
            }
        }
    } catch (const EOSError& error) {
        // done tells the caller how many bytes the driver had already taken: 300 of 1000, say,
        // when the deadline passed.
        throw ESerialWriteError(error.ErrorCode, done);
    }
}

void TSerialDevice::ReportOutputEmpty()
{
    // Set before the signal; a waiter woken earlier could look, find no request and go back to
    // sleep.
    awaitEmpty_ = true;
    wake_.Signal();
}

size_t TSerialDevice::Read(void* buffer, size_t max)
{
    const int fd = Handle();
    if (max == 0) return 0;
    ssize_t got;
    {
        const std::lock_guard lock(inputMutex_);
        do {
            got = read(fd, buffer, max);
        } while (got < 0 && errno == EINTR);
        // Keeps the count in step with what still waits. With 10 bytes reported and 4 read it
        // falls to 6, so 3 new bytes make 9 and raise RxChar again. The min keeps the unsigned
        // value from wrapping below 0.
        if (got > 0) reportedInput_ -= std::min(reportedInput_, static_cast<size_t>(got));
    }
    if (got < 0) {
        if (errno == EAGAIN) return 0;
        Fail(errno);
    }
    auto* bytes = static_cast<char*>(buffer);
    // termios cannot drop NUL bytes in the driver, so they are dropped here.
    if (Settings().DiscardNull) return static_cast<size_t>(std::remove(bytes, bytes + got, '\0') - bytes);
    return static_cast<size_t>(got);
}

bool DeviceGoneError(int ErrorCode)
{
    return ErrorCode == EIO || ErrorCode == ENXIO || ErrorCode == ENODEV;
}

size_t TSerialDevice::PendingInput() const
{
    int count = 0;
    if (ioctl(Handle(), FIONREAD, &count) != 0) Fail(errno);
    return static_cast<size_t>(count);
}

size_t TSerialDevice::OutputQueued() const
{
    int count = 0;
    if (ioctl(Handle(), TIOCOUTQ, &count) != 0) Fail(errno);
    return static_cast<size_t>(count);
}

bool TSerialDevice::Drain(int timeoutMs)
{
    // A device that cannot tell its queue (closed, hung up) has nothing more to send; what fails is the
    // caller's next step to report.
    const auto queued = [this] {
        int count = 0;
        return ioctl(fd_.load(), TIOCOUTQ, &count) == 0 && count > 0;
    };
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    while (queued()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0) return false;
        // A poll without descriptors is just a sleep, here of 2 ms or the shorter time left.
        poll(nullptr, 0, static_cast<int>(std::min<long long>(left, kDrainLookMs)));
    }
    return true;
}

void TSerialDevice::Purge(bool input, bool output)
{
    if (!input && !output) return;
    const int fd = Handle();
    // The flush and the reset belong together: a Look between them would work with a count that no
    // longer matches the queue.
    const std::lock_guard lock(inputMutex_);
    if (tcflush(fd, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH) != 0) Fail(errno);
    if (input) reportedInput_ = 0;
}

void TSerialDevice::SendBreak()
{
    if (tcsendbreak(Handle(), 0) != 0) Fail(errno);
}

std::optional<TModemLines> TSerialDevice::ModemSignals() const
{
    int bits = 0;
    const int error = ReadModemBits(Handle(), bits);
    if (error == 0) return ToModemLines(bits);
    // No value means that the device has no modem lines; other errors are raised.
    if (IsUnsupported(error)) return std::nullopt;
    Fail(error);
}

TLineErrors TSerialDevice::LineErrors()
{
    const int fd = Handle();
    const std::lock_guard lock(settingsMutex_);
    if (!queryCounters_) return {};
    TCounters now;
    if (const int error = ReadCounters(fd, now)) {
        if (IsUnsupported(error)) return {};
        Fail(error);
    }
    const TLineErrors errors = LineErrorsBetween(*queryCounters_, now);
    // Moves the baseline, so an error is reported by one call and not again by the next.
    queryCounters_ = now;
    return errors;
}

TSerialDevice::TLook TSerialDevice::Look(int fd, Cardinal mask)
{
    TLook look;
    if (mask & commevent::RxChar) {
        // New bytes are reported once; bytes that stay unread are only watched for growth. A read in between
        // would leave the reported count above what waits, and the next bytes unreported.
        const std::lock_guard lock(inputMutex_);
        int pending = 0;
        if (ioctl(fd, FIONREAD, &pending) != 0) return {0, errno};
        const auto count = static_cast<size_t>(pending);
        // The exchange stores the new count and compares with the old one: 8 waiting after 5
        // reported raise the event, 8 at the next look do not.
        if (count > std::exchange(reportedInput_, count)) look.Events |= commevent::RxChar;
        // POLLIN is useful only while the queue is empty. With unread bytes poll would return at
        // once in every round, so growth is watched by timed looks instead.
        look.WatchInput = count == 0;
        look.Again = count > 0;
    }
    if ((mask & commevent::TxEmpty) && awaitEmpty_) {
        int queued = 0;
        if (ioctl(fd, TIOCOUTQ, &queued) != 0) return {0, errno};
        // Clearing the flag in the same step makes one request of ReportOutputEmpty give one
        // event.
        if (queued == 0 && awaitEmpty_.exchange(false)) look.Events |= commevent::TxEmpty;
        look.Again = look.Again || queued > 0;
    }
    constexpr Cardinal kModemEvents = commevent::CTS | commevent::DSR | commevent::RLSD | commevent::Ring;
    if ((mask & kModemEvents) && modemBits_) {
        int bits = 0;
        if (const int error = ReadModemBits(fd, bits)) return {0, error};
        look.Events |= ModemEvents(*modemBits_, bits) & mask;
        modemBits_ = bits;
        // A change of the modem lines does not wake poll, so they need another look after
        // kLookIntervalMs.
        look.Again = true;
    }
    if ((mask & (commevent::Error | commevent::Break)) && eventCounters_) {
        TCounters now;
        if (const int error = ReadCounters(fd, now)) return {0, error};
        const TLineErrors errors = LineErrorsBetween(*eventCounters_, now);
        eventCounters_ = now;
        if (errors.Frame || errors.Parity || errors.Overrun || errors.RxOver) look.Events |= commevent::Error & mask;
        if (errors.Break) look.Events |= commevent::Break & mask;
        look.Again = true;
    }
    return look;
}

TWaitResult TSerialDevice::WaitForEvents(Cardinal mask, int stopFd)
{
    int timeout = 0;  // the first round only looks, so that a raised stop comes first
    bool watchInput = false;
    for (;;) {
        const int fd = fd_.load();
        if (fd < 0) return Stopped();
        // Even with no events asked for, poll reports a hang-up or an error of the device. A
        // vanished device would do so in every round, so -1 takes its place, which poll ignores.
        pollfd entries[] = {{stopFd, POLLIN, 0},
                            {wake_.Handle(), POLLIN, 0},
                            {vanished_ ? -1 : fd, static_cast<short>(watchInput ? POLLIN : 0), 0}};
        if (poll(entries, 3, timeout) < 0 && errno != EINTR) return {TWaitOutcome::Failed, 0, errno};
        if (entries[0].revents != 0) return Stopped();
        // Reset before Look, so that a signal arriving during the look ends the next poll at once.
        // The check of fd_ then tells a Close from a request of ReportOutputEmpty.
        if (entries[1].revents != 0) wake_.Reset();
        if (fd_.load() != fd) return Stopped();
        // The failure was returned once already. From then on only the stop, a Close or a new Open
        // ends the wait, and a caller that waits again does not spin.
        if (vanished_) {
            timeout = -1;
            continue;
        }
        const TLook look = entries[2].revents & (POLLHUP | POLLERR | POLLNVAL) ? TLook{0, EIO} : Look(fd, mask);
        if (look.Error != 0) {
            vanished_ = true;
            return {TWaitOutcome::Failed, 0, look.Error};
        }
        if (look.Events != 0) return Happened(look.Events);
        watchInput = look.WatchInput;
        // Sleeps without limit when poll itself can report everything that is watched, otherwise
        // looks again after 20 ms.
        timeout = look.Again ? kLookIntervalMs : -1;
    }
}
