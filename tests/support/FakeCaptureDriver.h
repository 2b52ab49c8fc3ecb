#pragma once
// A camera for tests, installed as the capture system while the object exists. It has YUYV at 640 x 480
// and 1280 x 720 and MJPEG at 1280 x 720, an integer, a boolean and a menu control and one input. Its
// YUYV frames are mid grey with the frame number coded in row 0 (pixel i white when bit i is set, 32
// bits) and a rectangle the test places; MJPEG frames come from Encoder. Frames are made on request
// (Emit) or at a rate on a manual clock (Run). The descriptor is an eventfd.

#include "platform/os/Capture.h"
#include "platform/os/EventFd.h"

#include <functional>
#include <memory>

class TManualClock;

struct TFakeCaptureMark {
    Cardinal X = 0, Y = 0, Width = 0, Height = 0;
    Byte Luma = 16;  // YUYV luma inside the rectangle
};

class TFakeCaptureDriver {
public:
    static constexpr Byte GreyLuma = 128;
    static constexpr Cardinal BrightnessId = 0x00980900;
    static constexpr Cardinal AutoWhiteBalanceId = 0x0098090c;
    static constexpr Cardinal PowerLineId = 0x00980918;

    TFakeCaptureDriver();
    ~TFakeCaptureDriver();
    TFakeCaptureDriver(const TFakeCaptureDriver&) = delete;
    TFakeCaptureDriver& operator=(const TFakeCaptureDriver&) = delete;

    // A frame for an open, streaming device (none otherwise).
    void Emit();
    // Advances the clock by Ms, one millisecond at a time, emitting a frame whenever one is due at Fps.
    void Run(TManualClock& Clock, UInt64 Ms, Cardinal Fps = 30);

    // The device disappears: it is no longer listed, and an open one reports loss.
    void Unplug();
    void Replug();
    // Another program holds the device: opening is refused with EBUSY.
    void SetBusy(bool Value);
    // Setting a format is refused with this error (0: accepted).
    void RefuseModes(int Error);
    // The formats the device offers in place of its own.
    void SetFormats(std::vector<TCaptureFormat> Formats);
    void SetMark(const TFakeCaptureMark& Mark);
    void SetControlInactive(Cardinal Id, bool Inactive);
    // Makes the bytes of an MJPEG frame of the given number; without it MJPEG frames are not JPEG.
    std::function<std::vector<Byte>(Cardinal Width, Cardinal Height, UInt64 Number)> Encoder;

    // What the device was asked for.
    TCaptureMode Mode() const;
    void SetMode(const TCaptureMode& Mode);
    Integer ControlValue(Cardinal Id) const;
    Cardinal Input() const;
    bool Streaming() const;
    bool IsOpen() const;
    Integer Opens() const;
    UInt64 FramesEmitted() const;

    struct TState;

private:
    std::shared_ptr<TState> state_;
};

// The frame number coded in row 0 of a converted frame (24 bits per pixel, blue first).
UInt64 FakeFrameNumber(const Byte* Row);
