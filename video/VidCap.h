#pragma once
// The capture panel: connects to a camera, keeps its newest frame and paints it while previewing, captures
// into a file, and hands single frames to its events. Frames arrive through the event loop on the
// user-interface thread; nothing waits for the camera.

#include "platform/os/Capture.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/Panels.h"
#include "video/FrameSlot.h"
#include "video/VidCapDimensions.h"
#include "video/VidCapParameter.h"

#include <memory>

class TBitmap;
class TPicture;
class TAviWriter;
struct TBitmapInfoHeader;

using TVidCapNotifyConnection = TDelegate<void(TObject* Sender, bool status)>;
using TVidCapNotifyError = TDelegate<void(TObject* Sender)>;
using TVidCapNotifyDib =
    TDelegate<void(TObject* Sender, const TBitmapInfoHeader* pBmi, const Byte* pBits, Cardinal msSinceFirstFrame)>;
using TVidCapNotifyBitmap = TDelegate<void(TObject* Sender, TBitmap* Bitmap, Cardinal msSinceFirstFrame)>;
using TVidCapNotifyVideoHdr = TDelegate<void(TObject* Sender, const TVideoHdr* pVidHdr)>;
using TVidCapNotifyStatus = TDelegate<void(TObject* Sender, Integer nID, const AnsiString& lpsz)>;
using TVidCapNotifyCapControl = TDelegate<void(TObject* Sender, Integer nState)>;

class TVidCap : public TCustomPanel {
public:
    static constexpr Integer DriverCount = 10;

    explicit TVidCap(TComponent* AOwner);
    ~TVidCap() override;

    bool Connected() const { return connected_; }
    // Raises EVidCap when connecting fails; the panel then stays disconnected.
    void SetConnected(bool Value);
    Integer Driver() const { return driver_; }
    void SetDriver(Integer Value);
    TVidCapParameter* Parameter() { return &parameter_; }
    TVidCapDriverCaps* DriverCaps() { return &driverCaps_; }
    TVidCapAudioParameter* AudioParameter() { return &audioParameter_; }
    TVidCapCapWndDimensions* CapWndDimensions() { return &dimensions_; }
    TVidCapCapOrder CapOrder() const { return start; }
    void SetCapOrder(TVidCapCapOrder Value);
    // The user's command to put the current frame on the clipboard; reads False.
    bool CopyToClipBoard() const { return false; }
    void SetCopyToClipBoard(bool Value);
    const AnsiString& SaveAsBMP() const { return saveAsBmp_; }
    void SetSaveAsBMP(const AnsiString& Value);
    const AnsiString& Error() const { return error_; }
    bool Hide() const { return hide_; }
    void SetHide(bool Value);
    bool Logo() const { return logo_; }
    void SetLogo(bool Value);
    bool StartTwiceEnabled() const { return startTwiceEnabled_; }
    void SetStartTwiceEnabled(bool Value) { startTwiceEnabled_ = Value; }
    bool PreventMessageHook() const;
    void SetPreventMessageHook(bool Value);
    AnsiString AboutAuthor() const;
    AnsiString AboutVersion() const;
    // A capture menu set before lets go of the panel; a capture menu set now attaches to it.
    void SetPopupMenu(TComponent* Value);

    // The newest frame into the picture's bitmap (reused); false without a frame.
    bool CopyFrameTo(TPicture* Picture);

    // The capture devices by index ("-" where there is none); read at creation and before an automatic
    // connect.
    const TStringList& DriverNames() const { return driverNames_; }
    const TStringList& DriverVersions() const { return driverVersions_; }
    bool AutoDriver() const { return autoDriver_; }
    void SetAutoDriver(bool Value) { autoDriver_ = Value; }
    const AnsiString& StatusText() const { return statusText_; }
    const TCapStatus& CapStatus() const { return capStatus_; }

    TVidCapNotifyConnection OnConnected;
    TNotifyEvent OnSyncExternalCtrls;
    TVidCapNotifyError OnError;
    TVidCapNotifyDib OnDib;
    TVidCapNotifyBitmap OnBitmap;
    // Every frame of a manual capture into memory.
    TVidCapNotifyVideoHdr OnFrame;
    // Every frame of a streaming capture, followed by OnCapControl (capturing) and OnYield.
    TVidCapNotifyVideoHdr OnVideoStream;
    TNotifyEvent OnYield;
    // IDS_CAP_BEGIN and IDS_CAP_END around a streaming capture.
    TVidCapNotifyStatus OnStatus;
    // CONTROLCALLBACK_PREROLL before a streaming capture, CONTROLCALLBACK_CAPTURING with each of its frames.
    TVidCapNotifyCapControl OnCapControl;

    // For the settings objects and dialogs.
    void ReportError(const AnsiString& Text, bool Fatal);
    void SyncExternal();
    // Writes the driver's capture parameters; ReadSequenceSetup gives what it keeps.
    void SetSequenceSetup(const TCaptureParms& Parms);
    const TCaptureParms& ReadSequenceSetup() const { return driverParms_; }
    void SetLiveWindow(bool Value);
    void PlaceFrame(const TRect& Bounds);
    ICaptureDevice* Device() const { return device_.get(); }
    // Applies a mode the device offers; the frame's size and placement follow.
    void ChangeMode(const TCaptureMode& Mode);
    bool Capturing() const { return capStatus_.fCapturingNow; }
    bool ManualActive() const { return manualActive_; }
    // Copies the capture file to the save file; raises as the save order does.
    void SaveCaptureFile();

    void Loaded() override;

protected:
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;

private:
    void ConnectAsLoaded();
    void FillDriverLists();
    void ChooseDriver();
    void RequestRelease();
    void OpenDevice();
    void TakeMode();
    void StartFrames();
    void Connect();
    void Disconnect();
    void CloseDevice();
    void FrameReady(int Descriptor);
    void Lost(const AnsiString& Reason);
    void HandFrameOut();
    // The frame to Header (when assigned) and, when Wanted, to OnDib and OnBitmap.
    void DeliverFrame(Cardinal Ms, const TVidCapNotifyVideoHdr& Header, bool Wanted);
    void Status(Integer Id, const AnsiString& Text);
    void StartCapture();
    void HookAbort(bool Install);
    void AbortHook(TMsg& Msg, bool& Handled);
    void StopCapture();
    void Grab();
    void AppendCaptureFrame();
    bool EventsAllowed() const;
    void PaintDisconnected();

    bool connected_ = false;
    bool destroying_ = false;
    bool connectedAtLoad_ = false;
    Integer driver_ = 0;
    bool autoDriver_ = true;
    TStringList driverNames_;
    TStringList driverVersions_;
    std::vector<AnsiString> devicePaths_;
    TVidCapParameter parameter_;
    TVidCapDriverCaps driverCaps_;
    TVidCapAudioParameter audioParameter_;
    TVidCapCapWndDimensions dimensions_;
    AnsiString saveAsBmp_;
    AnsiString error_;
    AnsiString statusText_;
    bool hide_ = false;
    bool logo_ = true;
    bool startTwiceEnabled_ = false;
    TCaptureParms driverParms_;
    TCapStatus capStatus_;
    std::unique_ptr<ICaptureDevice> device_;
    TCaptureMode mode_;
    TFrameSlot slot_;
    bool manualActive_ = false;
    bool frameWanted_ = true;
    bool savedPreview_ = false;
    UInt64 lastPaint_ = 0;
    UInt64 firstFrame_ = 0;
    UInt64 lastCaptured_ = 0;
    UInt64 captureStart_ = 0;
    std::unique_ptr<TAviWriter> capture_;
    TMessageEvent chainedOnMessage_;
};
