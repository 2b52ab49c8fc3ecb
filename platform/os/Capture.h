#pragma once
// Cameras: the capture devices of this machine, their formats, controls and inputs, and streaming into
// memory-mapped buffers. The system behind it is V4L2 unless SetCaptureSystem put another in its place.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <memory>
#include <optional>
#include <vector>

// The device cannot be opened or used now (another program holds it, no permission); the message is the
// system's text.
ZV_EXCEPTION_CLASS(ECaptureRefused, Exception);
// The device went away or failed while streaming; it must be closed.
ZV_EXCEPTION_CLASS(ECaptureLost, Exception);

constexpr Cardinal CaptureFourCC(char a, char b, char c, char d)
{
    return Cardinal(Byte(a)) | Cardinal(Byte(b)) << 8 | Cardinal(Byte(c)) << 16 | Cardinal(Byte(d)) << 24;
}
inline constexpr Cardinal cfYUYV = CaptureFourCC('Y', 'U', 'Y', 'V');
inline constexpr Cardinal cfMJPEG = CaptureFourCC('M', 'J', 'P', 'G');
inline constexpr Cardinal cfRGB24 = CaptureFourCC('R', 'G', 'B', '3');
inline constexpr Cardinal cfBGR24 = CaptureFourCC('B', 'G', 'R', '3');
inline constexpr Cardinal cfGREY = CaptureFourCC('G', 'R', 'E', 'Y');

struct TCaptureDeviceInfo {
    AnsiString Path;    // the device to open ("/dev/video0")
    AnsiString Name;    // the card's name
    AnsiString Driver;  // the driver's name
    Cardinal Version = 0;  // the driver's version, major << 16 | minor << 8 | patch
    bool operator==(const TCaptureDeviceInfo&) const = default;
};

// Seconds per frame as a fraction.
struct TCaptureInterval {
    Cardinal Numerator = 1;
    Cardinal Denominator = 30;
    bool operator==(const TCaptureInterval&) const = default;
};

struct TCaptureFrameSize {
    Cardinal Width = 0;
    Cardinal Height = 0;
    std::vector<TCaptureInterval> Intervals;
};

struct TCaptureFormat {
    Cardinal FourCC = 0;
    AnsiString Description;
    std::vector<TCaptureFrameSize> Sizes;
};

// The format frames are delivered in.
struct TCaptureMode {
    Cardinal FourCC = 0;
    Cardinal Width = 0;
    Cardinal Height = 0;
    TCaptureInterval Interval;
    Cardinal BytesPerLine = 0;  // filled in by the device
    bool operator==(const TCaptureMode&) const = default;
};

enum class TCaptureControlKind { Integer, Boolean, Menu, Button, Other };

struct TCaptureMenuEntry {
    Integer Value = 0;
    AnsiString Name;
};

struct TCaptureControl {
    Cardinal Id = 0;
    AnsiString Name;
    TCaptureControlKind Kind = TCaptureControlKind::Integer;
    Integer Minimum = 0;
    Integer Maximum = 0;
    Integer Step = 1;
    Integer Default = 0;
    Integer Value = 0;
    bool Inactive = false;  // exists but cannot be changed now
    std::vector<TCaptureMenuEntry> MenuEntries;
};

struct TCaptureInput {
    Cardinal Index = 0;
    AnsiString Name;
};

// A filled buffer lent out by the device; give it back with ReturnBuffer before taking the next one.
struct TCaptureBuffer {
    Integer Index = -1;
    const Byte* Data = nullptr;
    size_t Length = 0;  // the bytes the frame uses
    UInt64 Sequence = 0;
    UInt64 TimeMs = 0;  // the device's time stamp
};

class ICaptureDevice {
public:
    virtual ~ICaptureDevice() = default;

    virtual TCaptureDeviceInfo Info() const = 0;
    virtual std::vector<TCaptureFormat> Formats() = 0;
    virtual TCaptureMode Mode() = 0;
    // Asks for a mode and returns the one the device took (it may pick the nearest it has). Not while
    // streaming.
    virtual TCaptureMode SetMode(const TCaptureMode& Mode) = 0;

    virtual std::vector<TCaptureControl> Controls() = 0;
    // Raises ECaptureRefused when the device refuses the value.
    virtual void SetControl(Cardinal Id, Integer Value) = 0;
    virtual std::vector<TCaptureInput> Inputs() = 0;
    virtual Cardinal Input() = 0;
    virtual void SetInput(Cardinal Index) = 0;

    // Memory-mapped streaming with the given number of buffers.
    virtual void StartStreaming(Cardinal BufferCount) = 0;
    virtual void StopStreaming() = 0;
    virtual bool Streaming() const = 0;
    // Readable when a frame is waiting (and on loss); watch it in the event loop.
    virtual int Descriptor() const = 0;
    // The newest filled buffer (older waiting ones go back to the device), or none. Raises ECaptureLost
    // when the device is gone or failed.
    virtual std::optional<TCaptureBuffer> TakeNewestBuffer() = 0;
    virtual void ReturnBuffer(const TCaptureBuffer& Buffer) = 0;
};

class ICaptureSystem {
public:
    virtual ~ICaptureSystem() = default;
    // The video capture devices, sorted by path.
    virtual std::vector<TCaptureDeviceInfo> Devices() = 0;
    // Raises ECaptureRefused (busy, no permission, not a capture device) with the system's text.
    virtual std::unique_ptr<ICaptureDevice> Open(const AnsiString& Path) = 0;
};

// Where the V4L2 system looks for devices; tests point these at a fake tree.
struct TCaptureRoots {
    AnsiString Dev = "/dev";
    AnsiString Sys = "/sys";
};

std::unique_ptr<ICaptureSystem> NewV4L2CaptureSystem(const TCaptureRoots& Roots = {});

// The system in use; V4L2 until SetCaptureSystem puts another in place.
ICaptureSystem& CaptureSystem();
// Puts a system in place (tests); null goes back to V4L2. The previous one is destroyed.
void SetCaptureSystem(std::unique_ptr<ICaptureSystem> Value);
