#pragma once
// A serial device (a UART, a USB adapter or a pseudo-terminal) opened exclusively, raw and 8-bit clean.
// Failures raise EOSError with the system's error code (errno).

#include "platform/os/EventFd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>

enum class TSerialParity { None, Odd, Even, Mark, Space };
enum class TSerialStopBits { One, OneAndHalf, Two };  // Linux sends two stop bits for one and a half

struct TSerialSettings {
    Integer BaudRate = 9600;  // any positive rate; rates without a standard code go through the arbitrary-rate call
    Integer DataBits = 8;     // 5 to 8
    TSerialStopBits StopBits = TSerialStopBits::One;
    TSerialParity Parity = TSerialParity::None;
    bool ParityCheck = false;   // received parity errors are checked (and counted)
    bool HardwareFlow = false;  // RTS/CTS handshake by the driver
    bool XonXoffOut = false;    // output stops on XoffChar and goes on with XonChar
    bool XonXoffIn = false;     // the driver sends XoffChar and XonChar as its input queue fills and drains
    char XonChar = 17;
    char XoffChar = 19;
    bool DTR = false;          // line levels; ignored by devices without modem lines
    bool RTS = false;          // not driven by hand under HardwareFlow
    bool DiscardNull = false;  // Read drops NUL bytes
    // A write of n bytes may take Multiplier * n + Constant ms (both read as unsigned); 0 and 0: no limit.
    Integer WriteTotalMultiplier = 100;
    Integer WriteTotalConstant = 1000;
};

// Communication events as bits of an event mask.
namespace commevent {
inline constexpr Cardinal RxChar = 0x0001;   // new bytes were received
inline constexpr Cardinal RxFlag = 0x0002;   // not reported: the driver cannot be asked for one character
inline constexpr Cardinal TxEmpty = 0x0004;  // the output queue ran empty after ReportOutputEmpty
inline constexpr Cardinal CTS = 0x0008;
inline constexpr Cardinal DSR = 0x0010;
inline constexpr Cardinal RLSD = 0x0020;
inline constexpr Cardinal Break = 0x0040;
inline constexpr Cardinal Error = 0x0080;     // a frame, parity or overrun error
inline constexpr Cardinal Ring = 0x0100;      // the ring indicator came on
inline constexpr Cardinal Rx80Full = 0x0400;  // not reported: the kernel's input queue has no settable size
}  // namespace commevent

enum class TWaitOutcome {
    Events,   // Events holds what happened
    Stopped,  // the stop descriptor became readable, or the device was closed meanwhile
    Failed,   // the device vanished or failed (ErrorCode); later waits only wait for the stop
};

struct TWaitResult {
    TWaitOutcome Outcome = TWaitOutcome::Events;
    Cardinal Events = 0;
    int ErrorCode = 0;
};

struct TModemLines {
    bool CTS = false;
    bool DSR = false;
    bool Ring = false;
    bool RLSD = false;
};

struct TLineErrors {
    bool Frame = false;
    bool Parity = false;
    bool Overrun = false;  // the hardware lost a character
    bool Break = false;
    bool RxOver = false;  // the input queue was full
    bool Any() const { return Frame || Parity || Overrun || Break || RxOver; }
};

// The driver's error counts (TIOCGICOUNT): overrun is the hardware's, buffer overrun the input queue's.
struct TLineCounts {
    int Frame = 0, Parity = 0, Overrun = 0, BufferOverrun = 0, Break = 0;
};
// The errors counted between two looks.
TLineErrors LineErrorsBetween(const TLineCounts& Before, const TLineCounts& Now);

// A write that failed or timed out; Written bytes had gone out before it.
class ESerialWriteError : public EOSError {
public:
    ESerialWriteError(int errorCode, size_t written) : EOSError(OSErrorMessage(errorCode), errorCode), Written(written)
    {
    }
    size_t Written;
};

// An error code of a device that is gone: unplugged, or the other end of a pseudo-terminal closed.
bool DeviceGoneError(int ErrorCode);

// Open and Close belong to one thread; WaitForEvents may run on another, and so may Configure, the transfers
// and the queries (a reader thread's handlers use them). A waiter wakes up as Stopped when the device is
// closed under it, but the owner should signal its stop first.
class TSerialDevice {
public:
    TSerialDevice() = default;
    ~TSerialDevice() { Close(); }
    TSerialDevice(const TSerialDevice&) = delete;
    TSerialDevice& operator=(const TSerialDevice&) = delete;

    // Opens the device for this process alone and applies the settings; an open device is closed first.
    // Another holder gives EBUSY, a file that is not a terminal ENOTTY.
    void Open(const AnsiString& path);
    // Always completes and releases the device, also when it has vanished.
    void Close();
    bool IsOpen() const { return fd_.load() >= 0; }

    // Applies the settings at once to an open device and keeps them. Settings that the driver does not take
    // (a rate, a character format) raise EINVAL and leave the device and the kept settings as they were.
    void Configure(const TSerialSettings& settings);
    TSerialSettings Settings() const;

    // Blocks until every byte is out; when the write time-out passes first it raises ETIMEDOUT. Failures raise
    // ESerialWriteError, which tells how many bytes went out.
    void Write(const void* data, size_t count);
    void Write(const AnsiString& bytes) { Write(bytes.data(), bytes.size()); }
    // A wait reports TxEmpty once the output queue has run empty after this call; a writer calls it after a
    // write whose end somebody waits for.
    void ReportOutputEmpty();
    // What has arrived, at most max bytes, without waiting.
    size_t Read(void* buffer, size_t max);

    size_t PendingInput() const;
    size_t OutputQueued() const;
    // Waits until the output queue has gone out, for at most timeoutMs; false when bytes were still queued
    // then. Never raises. A handshake that holds the output back (CTS low, XOFF received) would keep tcdrain waiting for good,
    // so the queue is looked at every few milliseconds instead.
    bool Drain(int timeoutMs);
    void Purge(bool input, bool output);
    void SendBreak();

    // Nothing on a device without modem lines, such as a pseudo-terminal.
    std::optional<TModemLines> ModemSignals() const;
    // The errors counted since the last query; none where the driver keeps no counts (pseudo-terminals).
    TLineErrors LineErrors();

    // Waits until one of the events in mask happens, the stop descriptor becomes readable or the device
    // fails. Modem lines and error counts are looked at every 20 ms, and only when mask asks for them.
    TWaitResult WaitForEvents(Cardinal mask, int stopFd);

private:
    using TCounters = TLineCounts;
    // What one look at the device found.
    struct TLook {
        Cardinal Events = 0;
        int Error = 0;
        bool WatchInput = false;  // no input waits, so poll() may watch for it
        bool Again = false;       // something must be looked at again after a while
    };

    int Handle() const;
    static void Apply(int fd, const TSerialSettings& settings);
    static void Release(int fd);
    static int ReadCounters(int fd, TCounters& counters);
    TLook Look(int fd, Cardinal mask);

    std::atomic<int> fd_{-1};
    mutable std::mutex settingsMutex_;  // guards settings_ and queryCounters_
    TSerialSettings settings_;
    TEventFd wake_;
    // Bytes waiting that a wait has reported already; Read and Purge take them off. Counting and reading
    // take turns.
    std::mutex inputMutex_;
    size_t reportedInput_ = 0;
    std::atomic<bool> awaitEmpty_{false};
    // The waiter's own view: the lines and counts it compares against, and whether the device is gone.
    std::optional<int> modemBits_;
    std::optional<TCounters> eventCounters_;
    bool vanished_ = false;
    // The counts that LineErrors compares against.
    std::optional<TCounters> queryCounters_;
};
