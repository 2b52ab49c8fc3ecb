#pragma once
// The capture panel's settings objects: capture parameters, what the driver can do, and audio. While the
// panel is disconnected a setter only stores; connected, it writes to the driver and shows what the driver
// reports back.

#include "platform/ui/models/MenuModel.h"
#include "video/VidCapTypes.h"

class TVidCap;

// The panel uses no file name (TvcFileName) of this many characters or more; a longer one is kept whole,
// never cut to another file's name, and refused where it would be used.
inline constexpr size_t vcFileNameLength = 128;
// The number of characters of a UTF-8 name.
size_t FileNameLength(const AnsiString& Name);

class TVidCapParameter : public TPersistent {
public:
    explicit TVidCapParameter(TVidCap& Panel);

    // On connect: every driver-backed value written, then the files, rates, technique, preview and overlay.
    void Apply();
    // Shows the driver's preview, overlay and capture parameters (only while connected).
    void ReadBack();
    // The driver-backed values as a parameter record.
    void CopyTo(TCaptureParms& Parms) const;

    // The capture file. While connected (and on connecting), a name of 128 characters or more and a file
    // that cannot be written raise.
    const AnsiString& BufferFile() const { return bufferFile_; }
    void SetBufferFile(const AnsiString& Value);
    // While connected, a size its folder has no room for raises.
    Integer BufferFileSize_Mb() const { return bufferFileSize_; }
    void SetBufferFileSize_Mb(Integer Value);
    const AnsiString& SaveFile() const { return saveFile_; }
    void SetSaveFile(const AnsiString& Value);
    bool Preview() const { return preview_; }
    void SetPreview(bool Value);
    Integer PreviewRate_mspf() const { return previewRate_; }
    void SetPreviewRate_mspf(Integer Value);
    Integer PreviewRate_fps() const { return previewRate_ > 0 ? 1000 / previewRate_ : -1; }
    void SetPreviewRate_fps(Integer Value);
    bool Overlay() const { return overlay_; }
    void SetOverlay(bool Value);
    Integer CaptureRate_uspf() const { return Integer(parms_.dwRequestMicroSecPerFrame); }
    void SetCaptureRate_uspf(Integer Value);
    Integer CaptureRate_fps() const;
    void SetCaptureRate_fps(Integer Value);
    TVidCapCapTechnique CapTechnique() const { return technique_; }
    void SetCapTechnique(TVidCapCapTechnique Value);
    TShortCut AbortKey() const { return abortKey_; }
    void SetAbortKey(TShortCut Value);
    Integer ImageWidth() const;
    Integer ImageHeight() const;

    bool DlgFormat() const { return false; }
    void SetDlgFormat(bool Value);
    bool DlgCompression() const { return false; }
    void SetDlgCompression(bool Value);
    bool DlgSource() const { return false; }
    void SetDlgSource(bool Value);
    bool DlgDisplay() const { return false; }
    void SetDlgDisplay(bool Value);

    // The values kept in the parameter record; the bounds of each setter below.
    bool AbortLeftMouseKey() const { return parms_.fAbortLeftMouse; }
    void SetAbortLeftMouseKey(bool Value);
    bool AbortRightMouseKey() const { return parms_.fAbortRightMouse; }
    void SetAbortRightMouseKey(bool Value);
    bool Yield() const { return parms_.fYield; }
    void SetYield(bool Value);
    Integer TimeLimit() const { return Integer(parms_.wTimeLimit); }
    void SetTimeLimit(Integer Value);
    bool TimeLimitEnabled() const { return parms_.fLimitEnabled; }
    void SetTimeLimitEnabled(bool Value);
    bool UserHitToCapture() const { return parms_.fMakeUserHitOKToCapture; }
    void SetUserHitToCapture(bool Value);
    Integer PercentDropForError() const { return Integer(parms_.wPercentDropForError); }
    void SetPercentDropForError(Integer Value);
    bool MCIControl() const { return parms_.fMCIControl; }
    void SetMCIControl(bool Value);
    bool MCIDeviceStep() const { return parms_.fStepMCIDevice; }
    void SetMCIDeviceStep(bool Value);
    Integer MCIStartTime() const { return Integer(parms_.dwMCIStartTime); }
    void SetMCIStartTime(Integer Value);
    Integer MCIStopTime() const { return Integer(parms_.dwMCIStopTime); }
    void SetMCIStopTime(Integer Value);
    // 34952 stands for the driver's default (0 in the driver).
    Integer IndexSize() const { return parms_.dwIndexSize == 0 ? 34952 : Integer(parms_.dwIndexSize); }
    void SetIndexSize(Integer Value);
    Integer ChunkGranularity() const { return Integer(parms_.wChunkGranularity); }
    void SetChunkGranularity(Integer Value);
    Integer AudioBufferSize() const { return Integer(parms_.dwAudioBufferSize); }
    void SetAudioBufferSize(Integer Value);
    Integer NumVideoRequested() const { return Integer(parms_.wNumVideoRequested); }
    void SetNumVideoRequested(Integer Value);
    Integer NumAudioRequested() const { return Integer(parms_.wNumAudioRequested); }
    void SetNumAudioRequested(Integer Value);

private:
    // Stores while disconnected; connected, writes the changed record and reads it back.
    template <class F>
    void Change(F Edit);
    void RequireConnection() const;

    TVidCap& panel_;
    AnsiString bufferFile_;
    Integer bufferFileSize_ = 100;
    AnsiString saveFile_;
    bool preview_ = true;
    Integer previewRate_ = 100;
    bool overlay_ = true;
    TVidCapCapTechnique technique_ = ctStreamIntoFile;
    TShortCut abortKey_ = 0;
    TCaptureParms parms_;
};

class TVidCapDriverCaps : public TPersistent {
public:
    bool HasOverlay() const { return false; }
    bool HasDlgVideoSource() const { return connected_; }
    bool HasDlgVideoFormat() const { return connected_; }
    bool HasDlgVideoDisplay() const { return false; }
    bool DriverSuppliesPalettes() const { return false; }
    Integer DriverIndex() const { return driverIndex_; }
    // Connected: the driver's capabilities; else the reset state.
    void Refresh(bool Connected, Integer Driver);

private:
    bool connected_ = false;
    Integer driverIndex_ = -1;
};

// A PCM wave format.
struct TPcmFormat {
    Cardinal SamplesPerSec = 0;
    Word BitsPerSample = 0;
    Word Channels = 0;
    Word BlockAlign = 0;
    Cardinal AvgBytesPerSec = 0;
    bool operator==(const TPcmFormat&) const = default;
};

// Base changed by the chosen rate, width and channels (the default values leave a field alone), with the
// block alignment and byte rate that follow.
TPcmFormat ChangedPcmFormat(TPcmFormat Base, TVidCapSplFrequ Frequ, TVidCapSplWidth Width, TVidCapChannels Channels);

// Audio capture has no counterpart here: the values are kept and read back, there is no audio hardware.
class TVidCapAudioParameter : public TPersistent {
public:
    bool AudioHardware() const { return false; }
    bool AudioCapEnabled() const { return audioCapEnabled_; }
    void SetAudioCapEnabled(bool Value) { audioCapEnabled_ = Value; }
    TVidCapSplFrequ SplFrequ() const { return splFrequ_; }
    void SetSplFrequ(TVidCapSplFrequ Value) { splFrequ_ = Value; }
    TVidCapSplWidth SplWidth() const { return splWidth_; }
    void SetSplWidth(TVidCapSplWidth Value) { splWidth_ = Value; }
    TVidCapChannels Channels() const { return channels_; }
    void SetChannels(TVidCapChannels Value) { channels_ = Value; }

private:
    bool audioCapEnabled_ = true;
    TVidCapSplFrequ splFrequ_ = fdefault;
    TVidCapSplWidth splWidth_ = wdefault;
    TVidCapChannels channels_ = chdefault;
};
