/*
 * Runs a camera from connection to screen for a panel. Connecting opens the chosen device, settles
 * on a mode whose frames can be converted and has the event loop call FrameReady whenever the
 * descriptor is ready. FrameReady puts the frame into slot_, and from there it goes to the event
 * handlers, the capture file and Paint. Since handlers run in the middle of this path and may stop
 * the capture or disconnect, state is tested again after they return. Connect failures, Disconnect
 * and Lost all go through CloseDevice, which stops a capture before it lets the device go.
 */
#include "video/VidCap.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "video/AviWriter.h"
#include "video/Dib.h"
#include "video/FrameConvert.h"
#include "video/Logo.h"
#include "video/VidCapDialogs.h"
#include "video/VidCapPopupMenu.h"

#include <algorithm>
#include <cstring>

using namespace vidcapconsts;

namespace {

// Kept for the whole run: forms are freed after the exit handlers.
std::vector<TVidCap*>& Panels()
{
    static auto* panels = new std::vector<TVidCap*>();
    return *panels;
}

// One flag for the whole program: setting it through one panel changes what every other panel
// reads.
bool preventMessageHook = false;

// Major number from the bits above 16, then one byte each for minor and patch: 0x00060203 gives
// "6.2.3".
AnsiString VersionText(Cardinal version)
{
    return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
           std::to_string(version & 0xFF);
}

// The convertible mode nearest 640 x 480.
TCaptureMode NearestMode(const std::vector<TCaptureFormat>& formats)
{
    TCaptureMode best;
    // Negative means nothing convertible has been found yet; a real distance is zero or more.
    Int64 bestDistance = -1;
    for (const TCaptureFormat& format : formats) {
        if (!CanConvertFrames(format.FourCC)) continue;
        for (const TCaptureFrameSize& size : format.Sizes) {
            // Width and height differences are added up: 800 x 600 scores 160 + 120 = 280 and
            // beats 320 x 240 with 320 + 240 = 560.
            const Int64 distance = std::llabs(Int64(size.Width) - 640) + std::llabs(Int64(size.Height) - 480);
            // On equal distance the earlier size stays, so the device's own order decides ties.
            if (bestDistance >= 0 && distance >= bestDistance) continue;
            bestDistance = distance;
            best = {format.FourCC, size.Width, size.Height, size.Intervals.empty() ? TCaptureInterval{} : size.Intervals[0], 0};
        }
    }
    if (bestDistance < 0) throw EVidCap(SNoShowableFormat);
    return best;
}

// The frame as a one-block top-down DIB.
std::vector<Byte> FrameDib(TBitmap& frame)
{
    TBitmapInfoHeader header;
    header.biWidth = frame.Width();
    // A negative height marks the rows as running from top to bottom, the order in which they are
    // copied below.
    header.biHeight = -frame.Height();
    header.biBitCount = 24;
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 +
    // 3) / 4 * 4 = 16.
    const size_t row = size_t(frame.Width() * 3 + 3) / 4 * 4;
    std::vector<Byte> block(sizeof header + row * size_t(frame.Height()));
    std::memcpy(block.data(), &header, sizeof header);
    // Only the pixel bytes of a row are copied; the padding keeps the zeros the vector was created
    // with.
    for (Integer y = 0; y < frame.Height(); ++y)
        std::memcpy(block.data() + sizeof header + row * size_t(y), frame.ScanLine(y), size_t(frame.Width()) * 3);
    return block;
}

}  // namespace

TVidCap::TVidCap(TComponent* AOwner)
    : TCustomPanel(AOwner), parameter_(*this), dimensions_(*this), error_(SNoError), statusText_(SDisconnected)
{
    // Filled at creation so that the driver names can be read before the first connect.
    FillDriverLists();
    SetBounds(Left(), Top(), 370, 280);
    SetColor(clBlack);
    Font()->SetName("Arial");
    Font()->SetSize(7);
    Font()->SetColor(TColor(7902526));
    SetCaption("");
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    TControlStyle style = ControlStyle();
    SetControlStyle(style << csAcceptsControls);
    // From here on other panels can find this one in RequestRelease and ask it to give up a
    // device.
    Panels().push_back(this);
}

TVidCap::~TVidCap()
{
    // Must come first: it makes EventsAllowed false, so the Disconnect below raises no events on a
    // half-destroyed panel.
    destroying_ = true;
    Disconnect();
    VidCapPanelDestroyed(this);
    // Detaches a capture menu, which would otherwise keep a pointer to the freed panel.
    SetPopupMenu(nullptr);
    std::erase(Panels(), this);
}

void TVidCap::SetPopupMenu(TComponent* Value)
{
    if (Value == PopupMenu()) return;
    auto* old = dynamic_cast<TVidCapPopupMenu*>(PopupMenu());
    TCustomPanel::SetPopupMenu(Value);
    // Only a menu still attached to this panel is released; one that has since been attached to
    // another panel keeps that link.
    if (old && old->AttachedVidCap() == this) old->SetAttachedVidCap(nullptr);
    if (auto* menu = dynamic_cast<TVidCapPopupMenu*>(Value)) menu->SetAttachedVidCap(this);
}

// Keeps the three lists at exactly DriverCount entries with a shared index, so that any valid
// driver_ can index them. With two devices, entries 0 and 1 are real and 2 to 9 hold "-" and an
// empty path; devices after the tenth are left out.
void TVidCap::FillDriverLists()
{
    driverNames_.Clear();
    driverVersions_.Clear();
    devicePaths_.clear();
    std::vector<TCaptureDeviceInfo> devices;
    try {
        devices = CaptureSystem().Devices();
    } catch (const Exception&) {
        // no devices to list
    }
    for (Integer i = 0; i < DriverCount; ++i) {
        const bool present = size_t(i) < devices.size();
        driverNames_.Add(present ? devices[size_t(i)].Name : "-");
        driverVersions_.Add(present ? VersionText(devices[size_t(i)].Version) : "-");
        devicePaths_.push_back(present ? devices[size_t(i)].Path : "");
    }
}

// Takes the first entry with a device, whatever driver_ was before. With none, the fatal report
// raises, so a normal return means that driver_ names a listed device.
void TVidCap::ChooseDriver()
{
    for (Integer i = 0; i < DriverCount; ++i) {
        if (driverNames_[i] != "-") {
            driver_ = i;
            return;
        }
    }
    ReportError(SNoDriverFound, true);
}

void TVidCap::SetDriver(Integer Value)
{
    // A value outside 0 to 9 is ignored, because driver_ indexes the driver lists unchecked
    // elsewhere. An open device is not switched; the choice counts at the next connect.
    if (Value >= 0 && Value < DriverCount) driver_ = Value;
}

void TVidCap::SetConnected(bool Value)
{
    // While the form is still loading, other properties may not be set yet, so the wish is only
    // noted for ConnectAsLoaded.
    if (ComponentState().Contains(csLoading)) {
        connectedAtLoad_ = Value;
        return;
    }
    if (Value == connected_) return;
    if (Value) {
        Connect();
    } else {
        Disconnect();
    }
}

void TVidCap::Loaded()
{
    TCustomPanel::Loaded();
    // Without a window yet, CreateWnd makes this call later; whichever of the two comes last does
    // the connecting.
    if (HandleAllocated()) ConnectAsLoaded();
}

void TVidCap::CreateWnd()
{
    TCustomPanel::CreateWnd();
    ConnectAsLoaded();
}

// Connected from the form description takes effect once the window exists.
void TVidCap::ConnectAsLoaded()
{
    if (!connectedAtLoad_ || ComponentState().Contains(csLoading)) return;
    // Cleared before the attempt, so a window created again later does not repeat a connect that
    // failed.
    connectedAtLoad_ = false;
    try {
        SetConnected(true);
    } catch (const Exception&) {
        // Passed to the application's handler, so that a missing camera does not break off loading
        // the form or creating its window.
        Application->HandleException(std::current_exception(), this);
    }
}

// Another panel of this program on the same device lets it go.
void TVidCap::RequestRelease()
{
    // Works on a copy: disconnecting runs OnConnected handlers, and one that creates a panel would
    // add to the list during the loop.
    const std::vector<TVidCap*> panels = Panels();
    for (TVidCap* panel : panels)
        if (panel != this && panel->connected_ && panel->devicePaths_[size_t(panel->driver_)] == devicePaths_[size_t(driver_)])
            panel->SetConnected(false);
}

void TVidCap::OpenDevice()
{
    try {
        device_ = CaptureSystem().Open(devicePaths_[size_t(driver_)]);
    } catch (const Exception& e) {
        statusText_ = SDisconnected;
        Invalidate();
        // The fatal report raises, so Connect ends here with connected_ still false.
        ReportError(SConnectFailedWith + e.Message(), true);
    }
}

// The device's format when it can be shown, else the showable one nearest 640 x 480; the device may refuse
// it or answer with one that cannot be shown.
void TVidCap::TakeMode()
{
    mode_ = device_->Mode();
    if (!CanConvertFrames(mode_.FourCC)) mode_ = device_->SetMode(NearestMode(device_->Formats()));
    if (!CanConvertFrames(mode_.FourCC)) throw EVidCap(SNoShowableFormat);
    // Resets the whole status, including fLiveWindow, so settings kept in it have to be applied
    // after this call.
    capStatus_ = {};
    capStatus_.uiImageWidth = mode_.Width;
    capStatus_.uiImageHeight = mode_.Height;
}

void TVidCap::StartFrames()
{
    device_->StartStreaming(4);
    EventLoop().WatchDescriptor(device_->Descriptor(), TDescriptorEvent(this, &TVidCap::FrameReady), {});
    // Start of the millisecond count given to the frame events. It is the moment streaming starts,
    // not the arrival of a frame, and it begins again after a mode change.
    firstFrame_ = GetTickCount64();
}

// The order matters: the driver is settled first, since both RequestRelease and OpenDevice look up
// its path; then other panels let the device go before it is opened. With autoDriver_ on, a
// missing driver ends in a message box and a plain return, so a caller has to look at Connected()
// as well as catch exceptions.
void TVidCap::Connect()
{
    if (autoDriver_) {
        try {
            FillDriverLists();
            ChooseDriver();
        } catch (const Exception&) {
            ShowMessageBox(SConnectFailed, "", MB_ICONERROR | MB_OK);
            return;
        }
    } else if (driverNames_[driver_] == "-") {
        ReportError(SNoDriverFound, true);
    }
    statusText_ = "--CONNECTING TO " + driverNames_[driver_] + "...--";
    Invalidate();
    RequestRelease();
    OpenDevice();
    try {
        // Set before the settings are applied; if a later step raises, CloseDevice in the handler
        // below clears it again.
        connected_ = true;
        TakeMode();
        driverCaps_.Refresh(true, driver_);
        parameter_.Apply();
        // Here and on the next line a value is set to itself, to run its setter again for the
        // newly opened device.
        audioParameter_.SetAudioCapEnabled(audioParameter_.AudioCapEnabled());
        dimensions_.SetScaleOrder(dimensions_.ScaleOrder());
        StartFrames();
        statusText_ = SConnected;
        // Still inside the try block, so an exception from the handler also closes the device and
        // counts as a failed connect.
        if (EventsAllowed() && OnConnected) OnConnected(this, true);
        SyncExternal();
    } catch (const Exception& e) {
        const AnsiString message = e.Message();
        CloseDevice();
        Invalidate();
        ReportError(SConnectFailedWith + message, true);
    }
}

// Back to the disconnected state without telling anyone.
void TVidCap::CloseDevice()
{
    // Comes first, while connected_ is still true: StopCapture restores the preview setting only
    // on a connected panel, and finishes the capture file.
    if (capture_ || manualActive_) StopCapture();
    if (device_) {
        // The event loop has to drop the descriptor before the device that supplies it is
        // destroyed.
        EventLoop().UnwatchDescriptor(device_->Descriptor());
        device_.reset();
    }
    connected_ = false;
    manualActive_ = false;
    slot_.Clear();
    capStatus_ = {};
    statusText_ = SDisconnected;
    driverCaps_.Refresh(false, -1);
}

void TVidCap::Disconnect()
{
    // Makes a second call harmless, for instance from the destructor after the user has already
    // disconnected.
    if (!device_ && !connected_) return;
    CloseDevice();
    // Handlers run after CloseDevice, so they already see the panel as disconnected.
    if (EventsAllowed() && OnConnected) OnConnected(this, false);
    if (!destroying_) Invalidate();
    SyncExternal();
}

void TVidCap::FrameReady(int)
{
    if (!device_) return;
    try {
        const std::optional<TCaptureBuffer> buffer = device_->TakeNewestBuffer();
        // Ready but nothing to take: neither the frame counter nor the handlers are touched.
        if (!buffer) return;
        slot_.Put({buffer->Data, buffer->Length}, mode_, buffer->Sequence);
        // Returned only after Put has finished with the data, because the driver may then write
        // the next frame into the same buffer.
        device_->ReturnBuffer(*buffer);
    } catch (const ECaptureLost& e) {
        Lost(e.Message());
        return;
    }
    ++capStatus_.dwCurrentVideoFrame;
    HandFrameOut();
    // Tested after the handlers have run, since one of them may have ended the capture. A manual
    // capture into a file also has capture_ set, but its frames are written by Grab.
    if (capture_ && !manualActive_) AppendCaptureFrame();
    const UInt64 now = GetTickCount64();
    // Limits painting, not capturing. With 100 ms per preview frame and a camera frame every 40
    // ms, a paint at 0 is followed by the next at 120.
    if (parameter_.Preview() && !hide_ && now - lastPaint_ >= UInt64(parameter_.PreviewRate_mspf())) {
        lastPaint_ = now;
        Invalidate();
    }
}

// Disconnected first, so the one report is the last thing the lost device causes.
void TVidCap::Lost(const AnsiString&)
{
    Disconnect();
    error_ = SDeviceLost;
    if (EventsAllowed() && OnError) OnError(this);
    // This runs from the event loop, where no caller could catch an exception, so it goes to the
    // application's handler.
    Application->HandleException(std::make_exception_ptr(EVidCap(SDeviceLost)), this);
}

// A manual capture into memory hands out every frame to OnFrame and the grabbed one to OnDib and OnBitmap;
// a streaming capture hands out every frame to all of them.
void TVidCap::HandFrameOut()
{
    const TVidCapCapTechnique technique = parameter_.CapTechnique();
    const Cardinal ms = Cardinal(GetTickCount64() - firstFrame_);
    if (technique == ctManualIntoMem && manualActive_) {
        // Read and cleared before delivery, so a Grab made inside a handler counts for the next
        // frame instead of being wiped out.
        const bool wanted = frameWanted_;
        frameWanted_ = false;
        return DeliverFrame(ms, OnFrame, wanted);
    }
    // A manual capture into a file ends here; its frames reach none of these events.
    if (!Capturing() || (technique != ctStreamIntoFile && technique != ctStreamIntoMem)) return;
    DeliverFrame(ms, OnVideoStream, true);
    // Capturing() is asked again before each event, because the handler before it may have stopped
    // the capture.
    if (EventsAllowed() && OnCapControl && Capturing()) OnCapControl(this, CONTROLCALLBACK_CAPTURING);
    if (EventsAllowed() && OnYield && Capturing()) OnYield(this);
}

void TVidCap::DeliverFrame(Cardinal Ms, const TVidCapNotifyVideoHdr& Header, bool Wanted)
{
    // Leaves before any pixels are copied when no handler would receive them.
    if (!EventsAllowed() || (!Header && !(Wanted && (OnDib || OnBitmap)))) return;
    TBitmap* frame = slot_.Bitmap();
    if (!frame) return;
    // Lives only for this call: the pointers given to OnFrame, OnVideoStream and OnDib are invalid
    // once it returns, so a handler has to copy what it wants to keep.
    const std::vector<Byte> dib = FrameDib(*frame);
    const auto* info = reinterpret_cast<const TBitmapInfoHeader*>(dib.data());
    if (Header) {
        // Counts pixel bytes without the header: a 640 x 480 frame has rows of 1920 bytes, 921600
        // in all.
        const Cardinal bytes = Cardinal(dib.size() - sizeof *info);
        const TVideoHdr header{DibBits(info), bytes, bytes, Ms, VHDR_DONE};
        Header(this, &header);
    }
    if (!Wanted) return;
    if (OnDib) OnDib(this, info, DibBits(info), Ms);
    if (OnBitmap) {
        std::unique_ptr<TBitmap> bitmap = DibToBitmap(dib);
        OnBitmap(this, bitmap.release(), Ms);  // the handler owns it
    }
}

void TVidCap::Status(Integer Id, const AnsiString& Text)
{
    if (EventsAllowed() && OnStatus) OnStatus(this, Id, Text);
}

bool TVidCap::CopyFrameTo(TPicture* Picture)
{
    return Picture && slot_.CopyTo(*Picture->Bitmap());
}

void TVidCap::SetCopyToClipBoard(bool Value)
{
    // Assigning True works as a command; False, or a panel that is not connected, does nothing.
    if (!Value || !connected_) return;
    const UInt64 t = GetTickCount64();
    TBitmap* frame = slot_.Bitmap();
    if (!frame) return ReportError(SCopyFailed, false);
    TBackendImage image{frame->Width(), frame->Height(), {}};
    // Four bytes per pixel: the three of the frame in their order, then 255 for fully opaque.
    image.Pixels.reserve(size_t(image.Width) * size_t(image.Height) * 4);
    for (Integer y = 0; y < frame->Height(); ++y) {
        const Byte* row = frame->ScanLine(y);
        for (Integer x = 0; x < frame->Width(); ++x)
            image.Pixels.insert(image.Pixels.end(), {row[3 * x], row[3 * x + 1], row[3 * x + 2], 255});
    }
    Backend().SetClipboardImage(image);
    // The empty delegate leaves out the video header events, so the copied frame goes to OnDib and
    // OnBitmap only.
    DeliverFrame(Cardinal(t - firstFrame_), {}, true);
}

// Without a connection this raises; a missing frame or a failed write is only reported through
// Error and OnError. The stored name changes only after the file has been written.
void TVidCap::SetSaveAsBMP(const AnsiString& Value)
{
    if (!connected_) ReportError(SNotConnected, true);
    TBitmap* frame = slot_.Bitmap();
    try {
        if (!frame) throw EVidCap(SSaveAsDibFailed);
        frame->SaveToFile(Value);
        saveAsBmp_ = Value;
    } catch (const Exception&) {
        ReportError(SSaveAsDibFailed, false);
    }
}

void TVidCap::SetHide(bool Value)
{
    // Stops only the painting: frames still arrive and reach the events and the capture file.
    hide_ = Value;
    Invalidate();
}

void TVidCap::SetLogo(bool Value)
{
    logo_ = Value;
    Invalidate();
}

bool TVidCap::PreventMessageHook() const { return preventMessageHook; }
void TVidCap::SetPreventMessageHook(bool Value) { preventMessageHook = Value; }
AnsiString TVidCap::AboutAuthor() const { return "Zentavor capture panel"; }
AnsiString TVidCap::AboutVersion() const { return "Version 1.0 for V4L2 cameras"; }

// The text is stored and OnError called before a fatal error raises, so the handler runs ahead of
// any catch block. Code after a fatal call is not reached.
void TVidCap::ReportError(const AnsiString& Text, bool Fatal)
{
    error_ = Text;
    if (EventsAllowed() && OnError) OnError(this);
    if (Fatal) throw EVidCap(Text);
}

void TVidCap::SyncExternal()
{
    if (!EventsAllowed()) return;
    if (OnSyncExternalCtrls) OnSyncExternalCtrls(this);
    if (auto* menu = dynamic_cast<TVidCapPopupMenu*>(PopupMenu())) menu->Refresh();
}

bool TVidCap::EventsAllowed() const
{
    // The owner is checked too, since handlers usually belong to the owning form, which may be
    // partly gone while it destroys its panels.
    return !destroying_ && !ComponentState().Contains(csDestroying) &&
           !(Owner() && Owner()->ComponentState().Contains(csDestroying));
}

void TVidCap::SetSequenceSetup(const TCaptureParms& Parms)
{
    // This stored copy is what ReadSequenceSetup returns and where AbortHook finds the abort key
    // and buttons.
    driverParms_ = Parms;
    driverParms_.fCaptureAudio = false;  // no audio hardware
}

void TVidCap::SetLiveWindow(bool Value)
{
    capStatus_.fLiveWindow = Value;
    Invalidate();
}

// The bounds are not needed: Paint reads the current place from dimensions_ each time.
void TVidCap::PlaceFrame(const TRect&) { Invalidate(); }

void TVidCap::ChangeMode(const TCaptureMode& Mode)
{
    if (!device_) return;
    // Watching and streaming stop before the mode is set, because V4L2 refuses a new format while
    // its buffers are in use.
    EventLoop().UnwatchDescriptor(device_->Descriptor());
    device_->StopStreaming();
    // Keeps the device's answer, which may differ from the mode asked for.
    mode_ = device_->SetMode(Mode);
    capStatus_.uiImageWidth = mode_.Width;
    capStatus_.uiImageHeight = mode_.Height;
    // Drops the frame of the old mode, so nothing is painted until a new one arrives.
    slot_.Clear();
    StartFrames();
    Resize();
    SyncExternal();
}

void TVidCap::Resize()
{
    TCustomPanel::Resize();
    // Setting the scale order to its own value makes dimensions_ work out the frame's place for
    // the new size.
    if (dimensions_.RecalcOnResize() && connected_) dimensions_.SetScaleOrder(dimensions_.ScaleOrder());
}

void TVidCap::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBlack);
    canvas->FillRect(ClientRect());
    if (!connected_) return PaintDisconnected();
    // With no live window, while hidden or before the first frame, the panel stays black.
    TBitmap* frame = capStatus_.fLiveWindow && !hide_ ? slot_.Bitmap() : nullptr;
    if (!frame) return;
    const TRect bounds{dimensions_.x(), dimensions_.y(), dimensions_.x() + dimensions_.w(), dimensions_.y() + dimensions_.h()};
    canvas->StretchDraw(bounds, frame);
}

void TVidCap::PaintDisconnected()
{
    TCanvas* canvas = Canvas();
    if (logo_) DrawLogo(canvas, ClientWidth() + 2, ClientHeight() + 2);
    canvas->Font()->Assign(Font());
    // Keeps the text from filling its background over the logo.
    canvas->Brush()->SetStyle(bsClear);
    // Each text wrapped at words to the panel's width, clipped to the panel.
    Integer top = 4;
    for (const AnsiString& text : {AboutAuthor(), AboutVersion(), "Status: " + statusText_}) {
        TRect r{4, top, ClientWidth() - 4, ClientHeight()};
        // DrawText returns the height used, wrapped lines included: a first text 12 high starting
        // at 4 puts the next one at 17.
        top += canvas->DrawText(text, r, DT_WORDBREAK | DT_NOPREFIX) + 1;
    }
}
