/*
 * Plays the part of a capture camera, so that code using the capture interfaces can be tested
 * without hardware. The driver, the system it installs and an opened device share one state, so
 * what a test changes through the driver shows at once in the device. Emit puts a numbered frame
 * into the waiting slot and signals the descriptor; TakeNewestBuffer clears the signal and lends
 * the frame out. There is one slot, so a newer frame replaces an untaken one. Frames appear only
 * while the device is plugged in and streaming.
 */
#include "tests/support/FakeCaptureDriver.h"

#include "tests/support/FakeClock.h"

#include <algorithm>
#include <cerrno>
#include <optional>

struct TFakeCaptureDriver::TState {
    bool Plugged = true;
    bool Busy = false;
    int ModeError = 0;
    std::vector<TCaptureFormat> Formats;
    // Set while a device object lives; a second Open is refused with EBUSY until that object is
    // destroyed.
    bool Open = false;
    bool Streaming = false;
    Integer Opens = 0;
    // Also the sequence number of the newest frame. It runs on across stops and reopenings.
    UInt64 Emitted = 0;
    TCaptureMode Mode{cfYUYV, 640, 480, {1, 30}, 1280};
    std::vector<TCaptureControl> Controls;
    Cardinal Input = 0;
    TFakeCaptureMark Mark;
    // Points at the driver's own member, so a test can set or change the encoder at any time.
    std::function<std::vector<Byte>(Cardinal, Cardinal, UInt64)>* Encoder = nullptr;
    TEventFd Ready;
    std::optional<std::vector<Byte>> Waiting;  // the newest frame not yet taken
    UInt64 WaitingSequence = 0;
    // Holds the bytes a lent TCaptureBuffer points to; the next successful take overwrites them.
    std::vector<Byte> Lent;
    bool LentOut = false;

    // Null for an unknown id. The pointer leads into Controls and is valid only until that vector
    // changes.
    TCaptureControl* Control(Cardinal id)
    {
        auto it = std::find_if(Controls.begin(), Controls.end(), [&](const auto& c) { return c.Id == id; });
        return it == Controls.end() ? nullptr : &*it;
    }
};

namespace {

const TCaptureDeviceInfo FakeInfo{"/dev/video0", "Fake Camera", "fakecam", 0x050F00};

std::vector<TCaptureFormat> FakeFormats()
{
    const std::vector<TCaptureInterval> rates{{1, 30}, {1, 15}};
    return {{cfYUYV, "YUYV 4:2:2", {{640, 480, rates}, {1280, 720, rates}}},
            {cfMJPEG, "Motion-JPEG", {{1280, 720, rates}}}};
}

std::vector<TCaptureControl> FakeControls()
{
    TCaptureControl brightness{TFakeCaptureDriver::BrightnessId, "Brightness", TCaptureControlKind::Integer,
                               0, 255, 1, 128, 128, false, {}};
    TCaptureControl balance{TFakeCaptureDriver::AutoWhiteBalanceId, "White Balance, Automatic",
                            TCaptureControlKind::Boolean, 0, 1, 1, 1, 1, false, {}};
    TCaptureControl power{TFakeCaptureDriver::PowerLineId, "Power Line Frequency", TCaptureControlKind::Menu,
                          0, 2, 1, 1, 1, false, {}};
    power.MenuEntries = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}};
    return {brightness, balance, power};
}

// YUYV has two bytes to a pixel with the luma first: at width 640 the pixel (1, 1) is byte (640 +
// 1) * 2 = 1282. Nothing is checked here, so the caller must keep x and y inside the frame.
void PutLuma(std::vector<Byte>& frame, Cardinal width, Cardinal x, Cardinal y, Byte luma)
{
    frame[(size_t(y) * width + x) * 2] = luma;
}

std::vector<Byte> YuyvFrame(const TCaptureMode& mode, const TFakeCaptureMark& mark, UInt64 number)
{
    std::vector<Byte> frame(size_t(mode.Width) * mode.Height * 2);
    for (size_t i = 0; i < frame.size(); i += 2) {
        frame[i] = TFakeCaptureDriver::GreyLuma;
        // 128 is neutral chroma, so the picture is plain grey.
        frame[i + 1] = 128;
    }
    // The low 32 bits of the number go into the top row, lowest bit leftmost: number 5 gives
    // bright pixels at x = 0 and 2. FakeFrameNumber reads them back.
    for (Cardinal bit = 0; bit < 32 && bit < mode.Width; ++bit)
        PutLuma(frame, mode.Width, bit, 0, (number >> bit) & 1 ? 235 : 16);
    // Clipped at the frame's edges and drawn last, so a mark over the first 32 pixels of the top
    // row hides the number.
    for (Cardinal y = mark.Y; y < mark.Y + mark.Height && y < mode.Height; ++y)
        for (Cardinal x = mark.X; x < mark.X + mark.Width && x < mode.Width; ++x)
            PutLuma(frame, mode.Width, x, y, mark.Luma);
    return frame;
}

class TFakeDevice : public ICaptureDevice {
public:
    explicit TFakeDevice(std::shared_ptr<TFakeCaptureDriver::TState> state) : state_(std::move(state))
    {
        state_->Open = true;
        ++state_->Opens;
    }
    // Drops the untaken frame and its signal, so that the next device does not wake for them.
    // Mode, controls and input stay as they were set.
    ~TFakeDevice() override
    {
        state_->Open = false;
        state_->Streaming = false;
        state_->Waiting.reset();
        state_->Ready.Reset();
    }

    TCaptureDeviceInfo Info() const override { return FakeInfo; }
    // The comma operator runs Alive first, so an unplugged device throws before anything is read.
    std::vector<TCaptureFormat> Formats() override { return Alive(), state_->Formats; }
    TCaptureMode Mode() override { return Alive(), state_->Mode; }
    TCaptureMode SetMode(const TCaptureMode& Mode) override
    {
        Alive();
        if (state_->ModeError != 0) throw ECaptureRefused(SysErrorMessage(state_->ModeError));
        // A format or size not on offer raises nothing: the mode stays and is returned, so the
        // caller has to compare it with the request. The interval is taken as given. The last
        // field is the row length, 1280 bytes for YUYV at 640, and 0 for compressed frames.
        for (const auto& format : state_->Formats) {
            if (format.FourCC != Mode.FourCC) continue;
            for (const auto& size : format.Sizes) {
                if (size.Width != Mode.Width || size.Height != Mode.Height) continue;
                state_->Mode = {Mode.FourCC, Mode.Width, Mode.Height, Mode.Interval,
                                Mode.FourCC == cfYUYV ? Mode.Width * 2 : 0};
            }
        }
        return state_->Mode;
    }
    std::vector<TCaptureControl> Controls() override { return Alive(), state_->Controls; }
    void SetControl(Cardinal Id, Integer Value) override
    {
        Alive();
        TCaptureControl* control = state_->Control(Id);
        if (!control || control->Inactive || Value < control->Minimum || Value > control->Maximum)
            throw ECaptureRefused(SysErrorMessage(EINVAL));
        control->Value = Value;
    }
    std::vector<TCaptureInput> Inputs() override { return Alive(), std::vector<TCaptureInput>{{0, "Camera 1"}, {1, "Camera 2"}}; }
    Cardinal Input() override { return Alive(), state_->Input; }
    void SetInput(Cardinal Index) override
    {
        Alive();
        if (Index > 1) throw ECaptureRefused(SysErrorMessage(EINVAL));
        state_->Input = Index;
    }
    void StartStreaming(Cardinal) override
    {
        Alive();
        state_->Streaming = true;
    }
    // Does not ask whether the device is alive, so stopping works after an unplug. The signal may
    // remain set; the next take then clears it and returns nothing.
    void StopStreaming() override
    {
        state_->Streaming = false;
        state_->Waiting.reset();
    }
    bool Streaming() const override { return state_->Streaming; }
    int Descriptor() const override { return state_->Ready.Handle(); }
    std::optional<TCaptureBuffer> TakeNewestBuffer() override
    {
        // Throws before the signal is cleared, so after an unplug the descriptor stays ready and a
        // waiter keeps noticing the loss.
        Alive();
        state_->Ready.Reset();
        if (!state_->Waiting) return std::nullopt;
        state_->Lent = std::move(*state_->Waiting);
        state_->Waiting.reset();
        state_->LentOut = true;
        return TCaptureBuffer{0, state_->Lent.data(), state_->Lent.size(), state_->WaitingSequence,
                              state_->WaitingSequence};
    }
    void ReturnBuffer(const TCaptureBuffer&) override { state_->LentOut = false; }

private:
    void Alive() const
    {
        if (!state_->Plugged) throw ECaptureLost(SysErrorMessage(ENODEV));
    }
    std::shared_ptr<TFakeCaptureDriver::TState> state_;
};

class TFakeSystem : public ICaptureSystem {
public:
    explicit TFakeSystem(std::shared_ptr<TFakeCaptureDriver::TState> state) : state_(std::move(state)) {}

    std::vector<TCaptureDeviceInfo> Devices() override
    {
        return state_->Plugged ? std::vector<TCaptureDeviceInfo>{FakeInfo} : std::vector<TCaptureDeviceInfo>{};
    }
    std::unique_ptr<ICaptureDevice> Open(const AnsiString& Path) override
    {
        if (!state_->Plugged || Path != FakeInfo.Path) throw ECaptureRefused(SysErrorMessage(ENOENT));
        if (state_->Busy || state_->Open) throw ECaptureRefused(SysErrorMessage(EBUSY));
        return std::make_unique<TFakeDevice>(state_);
    }

private:
    std::shared_ptr<TFakeCaptureDriver::TState> state_;
};

}  // namespace

TFakeCaptureDriver::TFakeCaptureDriver() : state_(std::make_shared<TState>())
{
    state_->Controls = FakeControls();
    state_->Formats = FakeFormats();
    state_->Encoder = &Encoder;
    SetCaptureSystem(std::make_unique<TFakeSystem>(state_));
}

TFakeCaptureDriver::~TFakeCaptureDriver()
{
    // A device that is still open keeps the state alive beyond the driver, so the pointer to the
    // driver's member must not stay behind.
    state_->Encoder = nullptr;
    SetCaptureSystem(nullptr);
}

void TFakeCaptureDriver::Emit()
{
    // An ignored call uses up no number, so the sequence gets no gap from it.
    if (!state_->Plugged || !state_->Streaming) return;
    const UInt64 number = ++state_->Emitted;
    const TCaptureMode& mode = state_->Mode;
    if (mode.FourCC == cfYUYV) {
        state_->Waiting = YuyvFrame(mode, state_->Mark, number);
    } else {
        // Without an encoder the bytes are filler that does not begin with a JPEG start marker.
        state_->Waiting = *state_->Encoder ? (*state_->Encoder)(mode.Width, mode.Height, number)
                                           : std::vector<Byte>(64, 0x55);
    }
    state_->WaitingSequence = number;
    state_->Ready.Signal();
}

// Steps the clock by single milliseconds and emits when the whole number of frames due changes. At
// 30 a second that is at clock times 34, 67 and 100, since 33 * 30 / 1000 is still 0; the rounding
// does not add up. At most one frame comes per millisecond.
void TFakeCaptureDriver::Run(TManualClock& Clock, UInt64 Ms, Cardinal Fps)
{
    for (UInt64 i = 0; i < Ms; ++i) {
        const UInt64 before = Clock.Milliseconds() * Fps / 1000;
        Clock.Advance(1);
        if (Clock.Milliseconds() * Fps / 1000 != before) Emit();
    }
}

void TFakeCaptureDriver::Unplug()
{
    state_->Plugged = false;
    // Wakes whoever waits on the descriptor, whose next call to the device then throws
    // ECaptureLost.
    state_->Ready.Signal();
}

void TFakeCaptureDriver::Replug()
{
    state_->Plugged = true;
    state_->Ready.Reset();
}

void TFakeCaptureDriver::SetBusy(bool Value) { state_->Busy = Value; }
void TFakeCaptureDriver::RefuseModes(int Error) { state_->ModeError = Error; }
void TFakeCaptureDriver::SetFormats(std::vector<TCaptureFormat> Formats) { state_->Formats = std::move(Formats); }
void TFakeCaptureDriver::SetMark(const TFakeCaptureMark& Mark) { state_->Mark = Mark; }

void TFakeCaptureDriver::SetControlInactive(Cardinal Id, bool Inactive)
{
    if (TCaptureControl* control = state_->Control(Id)) control->Inactive = Inactive;
}

TCaptureMode TFakeCaptureDriver::Mode() const { return state_->Mode; }
// Sets the mode directly, without the check against the offered formats that the device makes.
void TFakeCaptureDriver::SetMode(const TCaptureMode& Mode) { state_->Mode = Mode; }

Integer TFakeCaptureDriver::ControlValue(Cardinal Id) const
{
    const TCaptureControl* control = state_->Control(Id);
    // -1 stands for an unknown id.
    return control ? control->Value : -1;
}

Cardinal TFakeCaptureDriver::Input() const { return state_->Input; }
bool TFakeCaptureDriver::Streaming() const { return state_->Streaming; }
bool TFakeCaptureDriver::IsOpen() const { return state_->Open; }
Integer TFakeCaptureDriver::Opens() const { return state_->Opens; }
UInt64 TFakeCaptureDriver::FramesEmitted() const { return state_->Emitted; }

// Expects a converted row with three bytes to a pixel and at least 32 pixels. It tests the middle
// byte against 128, halfway between the 16 and 235 drawn, and so returns only the low 32 bits of
// the number.
UInt64 FakeFrameNumber(const Byte* Row)
{
    UInt64 number = 0;
    for (Cardinal bit = 0; bit < 32; ++bit)
        if (Row[bit * 3 + 1] > 128) number |= UInt64(1) << bit;
    return number;
}
