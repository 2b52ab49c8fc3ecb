/*
 * Keeps the capture settings and carries them to and from the driver. While disconnected the
 * setters mostly just store; on connecting, Apply merges the stored record into the driver's and
 * runs the remaining settings through their own setters, which now check them. A later change to a
 * record value goes through Change, which edits the driver's current record, writes it and calls
 * ReadBack, so the getters show what the driver reports. Preview and overlay follow the driver's
 * status in the same way.
 */
#include "video/VidCapParameter.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Unicode.h"
#include "video/VidCap.h"
#include "video/VidCapDialogs.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

TCaptureParms InitialParms()
{
    TCaptureParms parms;
    // Just under 15 frames a second; CaptureRate_fps divides in whole numbers and shows 14.
    parms.dwRequestMicroSecPerFrame = 66667;
    parms.wPercentDropForError = 20;
    parms.fAbortLeftMouse = true;
    parms.fAbortRightMouse = true;
    parms.wTimeLimit = 10;
    return parms;
}

// The shortcut's key with 0x4000 for Shift and 0x8000 for Ctrl.
Cardinal AbortKeyCode(TShortCut key)
{
    // Ctrl and Shift with key 0x41 give 0xC041; other modifiers are dropped.
    Cardinal code = key & 0xFF;
    if (key & scShift) code |= 0x4000;
    if (key & scCtrl) code |= 0x8000;
    return code;
}

// Whether the file can be written: an existing file that is writable, or a new one in a writable folder.
bool CanWriteFile(const AnsiString& Name)
{
    // With an error code the file system queries report failure as false instead of throwing.
    std::error_code error;
    const std::filesystem::path path(Name.c_str());
    if (std::filesystem::exists(path, error))
        return std::filesystem::is_regular_file(path, error) && access(path.c_str(), W_OK) == 0;
    // A bare file name is checked against the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Creating a file needs both write and search permission on its folder.
    return !path.filename().empty() && std::filesystem::is_directory(folder, error) &&
           access(folder.c_str(), W_OK | X_OK) == 0;
}

// Whether the file's folder has room for a file of Bytes (the file's present bytes count as room).
bool HasRoomFor(const AnsiString& Name, UInt64 Bytes)
{
    std::error_code error;
    const std::filesystem::path path(Name.c_str());
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error) return false;
    // An old file of 70 MB and 40 MB free are room enough for 100 MB. A failed file_size returns
    // the largest unsigned value, hence the error test in the sum below.
    const UInt64 present = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    return UInt64(space.available) + (error ? 0 : present) >= Bytes;
}

// A default file in the user's private folder.
AnsiString PrivateFile(const AnsiString& name)
{
    // Without the private folder the file goes to the temporary folder, so construction still gets
    // a name.
    try {
        return GetHandOverFolder() + name;
    } catch (const Exception&) {
        return GetTempFolder() + name;
    }
}

}  // namespace

TVidCapParameter::TVidCapParameter(TVidCap& Panel)
    : panel_(Panel), bufferFile_(PrivateFile("Capture.avi")), saveFile_(PrivateFile("SaveFile.avi")),
      parms_(InitialParms())
{
}

// Edit runs on the driver's current record, not on parms_, so the other fields go back as the
// driver has them.
template <class F>
void TVidCapParameter::Change(F Edit)
{
    if (!panel_.Connected()) {
        Edit(parms_);
        return;
    }
    TCaptureParms parms = panel_.ReadSequenceSetup();
    Edit(parms);
    panel_.SetSequenceSetup(parms);
    ReadBack();
}

// Parms comes in as the driver's record and leaves as the one to write, so the driver's values are
// saved before the overwrite. A requested buffer count of 0 means no preference: with 0 stored and
// 8 in the driver, 8 stays. The audio flag is the driver's in every case.
void TVidCapParameter::CopyTo(TCaptureParms& Parms) const
{
    const TCaptureParms driver = Parms;
    Parms = parms_;
    Parms.vKeyAbort = AbortKeyCode(abortKey_);
    if (parms_.wNumVideoRequested == 0) Parms.wNumVideoRequested = driver.wNumVideoRequested;
    if (parms_.wNumAudioRequested == 0) Parms.wNumAudioRequested = driver.wNumAudioRequested;
    Parms.fCaptureAudio = driver.fCaptureAudio;
}

void TVidCapParameter::Apply()
{
    TCaptureParms parms = panel_.ReadSequenceSetup();
    CopyTo(parms);
    panel_.SetSequenceSetup(parms);
    // The file comes before its size, because the room check looks at the folder of bufferFile_.
    SetBufferFile(bufferFile_);
    SetBufferFileSize_Mb(bufferFileSize_);
    SetCapTechnique(technique_);
    const bool wantPreview = preview_;
    if (overlay_) SetOverlay(true);
    // Overlay wins over preview. SetOverlay may have just cleared overlay_ for a driver without
    // overlay; then the wanted preview is switched on after all.
    SetPreview(wantPreview && !overlay_);
    ReadBack();
}

void TVidCapParameter::ReadBack()
{
    if (!panel_.Connected()) return;
    preview_ = panel_.CapStatus().fLiveWindow;
    overlay_ = panel_.CapStatus().fOverlayWindow;
    // Replaces the whole record, so stored values must have been written to the driver before this
    // runs or they are lost.
    const TCaptureParms& driver = panel_.ReadSequenceSetup();
    parms_ = driver;
}

size_t FileNameLength(const AnsiString& Name)
{
    size_t characters = 0;
    // Steps by whole characters, so a two-byte letter counts once: "é.avi" has 6 bytes but length
    // 5. The loop relies on a Length of at least 1.
    for (size_t pos = 0; pos < Name.size(); pos += ReadUnicodeChar(Name, pos).Length) ++characters;
    return characters;
}

void TVidCapParameter::SetBufferFile(const AnsiString& Value)
{
    // A disconnected panel takes any name; Apply passes it through here again for the checks. They
    // come before the assignment, so a name that raises leaves the old one in place.
    if (panel_.Connected()) {
        if (FileNameLength(Value) >= vcFileNameLength) panel_.ReportError(vidcapconsts::SBufferFileTooLong, true);
        if (!CanWriteFile(Value)) panel_.ReportError(vidcapconsts::SBufferFileFailed, true);
    }
    bufferFile_ = Value;
}

void TVidCapParameter::SetBufferFileSize_Mb(Integer Value)
{
    // A megabyte is 1000000 bytes here, so 100 asks for 100000000. Negative sizes count as 0,
    // since converting them to unsigned would ask for a huge amount.
    if (panel_.Connected() && !HasRoomFor(bufferFile_, UInt64(std::max(Value, 0)) * 1000000))
        panel_.ReportError(vidcapconsts::SAllocationFailed, true);
    bufferFileSize_ = Value;
}

void TVidCapParameter::SetSaveFile(const AnsiString& Value)
{
    saveFile_ = Value;
    // While connected, naming the file also gives the panel the save order.
    if (panel_.Connected()) panel_.SetCapOrder(save);
}

void TVidCapParameter::SetPreview(bool Value)
{
    if (panel_.Connected()) {
        // Value is not stored here: ReadBack sets preview_ from the driver's live window state,
        // which may differ.
        panel_.SetLiveWindow(Value);
        ReadBack();
        if (panel_.CapWndDimensions()->ScaleOrder() == soFitInPower2) panel_.CapWndDimensions()->SetScaleOrder(soFitIn);
    } else {
        preview_ = Value;
    }
    panel_.SyncExternal();
}

void TVidCapParameter::SetPreviewRate_mspf(Integer Value)
{
    if (Value > 0) previewRate_ = Value;
}

void TVidCapParameter::SetPreviewRate_fps(Integer Value)
{
    // 30 frames a second become 33 ms, which reads back as 30. Above 1000 the division gives 0,
    // which the called setter ignores.
    if (Value > 0) SetPreviewRate_mspf(1000 / Value);
}

void TVidCapParameter::SetOverlay(bool Value)
{
    // The wish is kept unchecked while disconnected; a connected driver without overlay turns it
    // into false.
    overlay_ = panel_.Connected() && !panel_.DriverCaps()->HasOverlay() ? false : Value;
    panel_.SyncExternal();
}

void TVidCapParameter::SetCaptureRate_uspf(Integer Value)
{
    // Zero and negative rates stay in the stored record and are not sent to the driver;
    // CaptureRate_fps shows them as -1.
    if (Value <= 0) {
        parms_.dwRequestMicroSecPerFrame = Cardinal(Value);
        return;
    }
    Change([&](TCaptureParms& p) { p.dwRequestMicroSecPerFrame = Cardinal(Value); });
}

Integer TVidCapParameter::CaptureRate_fps() const
{
    const Integer uspf = CaptureRate_uspf();
    return uspf > 0 ? 1000000 / uspf : -1;
}

void TVidCapParameter::SetCaptureRate_fps(Integer Value)
{
    // 15 gives 66666 microseconds, which reads back as 15.
    if (Value > 0) SetCaptureRate_uspf(1000000 / Value);
}

void TVidCapParameter::SetCapTechnique(TVidCapCapTechnique Value)
{
    // The technique is locked during a manual or running capture; the call is then ignored without
    // a message.
    if (panel_.ManualActive() || panel_.Capturing()) return;
    technique_ = Value;
    panel_.SyncExternal();
    // Only streaming into a file keeps audio capture; returning to it does not switch audio on
    // again.
    if (Value != ctStreamIntoFile) panel_.AudioParameter()->SetAudioCapEnabled(false);
}

void TVidCapParameter::SetAbortKey(TShortCut Value)
{
    abortKey_ = Value;
    if (!panel_.Connected()) return;
    Change([&](TCaptureParms& p) { p.vKeyAbort = AbortKeyCode(Value); });
    abortKey_ = 0;
}

Integer TVidCapParameter::ImageWidth() const { return panel_.Connected() ? Integer(panel_.CapStatus().uiImageWidth) : 0; }
Integer TVidCapParameter::ImageHeight() const { return panel_.Connected() ? Integer(panel_.CapStatus().uiImageHeight) : 0; }

void TVidCapParameter::RequireConnection() const
{
    // Raises, so the dialog setters below get past this call only with a connection.
    if (!panel_.Connected()) panel_.ReportError(vidcapconsts::SDialogsNeedConnection, true);
}

void TVidCapParameter::SetDlgFormat(bool Value)
{
    if (!Value) return;
    RequireConnection();
    ShowFormatDialog(panel_);
}

void TVidCapParameter::SetDlgSource(bool Value)
{
    if (!Value) return;
    RequireConnection();
    ShowSourceDialog(panel_);
}

void TVidCapParameter::SetDlgCompression(bool Value)
{
    if (!Value) return;
    RequireConnection();
    panel_.ReportError(vidcapconsts::SCompressionDialogFailed, false);
}

void TVidCapParameter::SetDlgDisplay(bool Value)
{
    if (!Value) return;
    RequireConnection();
    panel_.ReportError(vidcapconsts::SDisplayDialogFailed, false);
}

// Defines one setter for a field of the parameter record. Accept is evaluated inside the setter,
// so it may use Value and the members; a refused value is dropped silently. The cast brings Value
// to the field's own type.
#define ZV_PARM_SETTER(Name, Field, Type, Accept)                     \
    void TVidCapParameter::Set##Name(Type Value)                      \
    {                                                                 \
        if (!(Accept)) return;                                        \
        Change([&](TCaptureParms& p) { p.Field = decltype(p.Field)(Value); }); \
    }
// MCIDeviceStep is taken only once MCIControl is on, so the order of the two calls matters. The
// two NumRequested setters take 0 only while disconnected, where CopyTo later replaces it with the
// driver's count.
ZV_PARM_SETTER(AbortLeftMouseKey, fAbortLeftMouse, bool, true)
ZV_PARM_SETTER(AbortRightMouseKey, fAbortRightMouse, bool, true)
ZV_PARM_SETTER(Yield, fYield, bool, true)
ZV_PARM_SETTER(TimeLimit, wTimeLimit, Integer, Value >= 0)
ZV_PARM_SETTER(TimeLimitEnabled, fLimitEnabled, bool, true)
ZV_PARM_SETTER(UserHitToCapture, fMakeUserHitOKToCapture, bool, true)
ZV_PARM_SETTER(PercentDropForError, wPercentDropForError, Integer, Value > 0)
ZV_PARM_SETTER(MCIControl, fMCIControl, bool, true)
ZV_PARM_SETTER(MCIDeviceStep, fStepMCIDevice, bool, parms_.fMCIControl)
ZV_PARM_SETTER(MCIStartTime, dwMCIStartTime, Integer, Value > 0)
ZV_PARM_SETTER(MCIStopTime, dwMCIStopTime, Integer, Value > 0)
ZV_PARM_SETTER(ChunkGranularity, wChunkGranularity, Integer, Value >= 0)
ZV_PARM_SETTER(AudioBufferSize, dwAudioBufferSize, Integer, Value >= 0)
ZV_PARM_SETTER(NumVideoRequested, wNumVideoRequested, Integer, Value > 0 || !panel_.Connected())
ZV_PARM_SETTER(NumAudioRequested, wNumAudioRequested, Integer, Value > 0 || !panel_.Connected())
#undef ZV_PARM_SETTER

void TVidCapParameter::SetIndexSize(Integer Value)
{
    // Must come before the range test: 34952 lies inside the range and would reach the driver as a
    // literal size.
    if (Value == 34952) Value = 0;
    // Both bounds are allowed; 1799 or 324001 leaves the old size.
    if (Value != 0 && (Value < 1800 || Value > 324000)) return;
    Change([&](TCaptureParms& p) { p.dwIndexSize = Cardinal(Value); });
}

void TVidCapDriverCaps::Refresh(bool Connected, Integer Driver)
{
    connected_ = Connected;
    driverIndex_ = Connected ? Driver : -1;
}

TPcmFormat ChangedPcmFormat(TPcmFormat Base, TVidCapSplFrequ Frequ, TVidCapSplWidth Width, TVidCapChannels Channels)
{
    // Indexed by the value of Frequ, so the rates must stay in the order of TVidCapSplFrequ.
    static const Cardinal rates[] = {0, 8000, 11025, 22050, 44100};
    if (Frequ != fdefault) Base.SamplesPerSec = rates[Frequ];
    if (Width != wdefault) Base.BitsPerSample = Width == w8bit ? 8 : 16;
    if (Channels != chdefault) Base.Channels = Channels == chMono ? 1 : 2;
    // Recomputed even if nothing was chosen, block size first because the byte rate uses it: 22050
    // Hz, 16 bits and 2 channels give 4 bytes a block and 88200 bytes a second.
    Base.BlockAlign = Word(Base.Channels * Base.BitsPerSample / 8);
    Base.AvgBytesPerSec = Base.SamplesPerSec * Base.BlockAlign;
    return Base;
}
