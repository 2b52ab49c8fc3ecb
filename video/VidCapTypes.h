/*
 * Holds the plain data that the capture panel, its menu and its dialogs have in common, without
 * any behaviour beyond one comparison. The enumerations serve as property types and, for audio, as
 * list positions, so the order of their values matters as much as their names. Two records carry
 * capture parameters and status, and a third describes a frame handed to events. The message texts
 * are kept in a namespace of their own.
 */
#pragma once
// The capture panel's records, enumerations, exception and message texts.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"
#include "platform/rtl/Types.h"

ZV_EXCEPTION_CLASS(EVidCap, Exception);

// Used as commands: the popup menu assigns start, stop and grab to the panel's CapOrder.
ZV_ENUM(TVidCapCapOrder, start, stop, save, grab);
// The popup menu offers single-frame grabbing with every technique except ctStreamIntoFile.
ZV_ENUM(TVidCapCapTechnique, ctStreamIntoFile, ctStreamIntoMem, ctManualIntoMem, ctManualIntoFile);
ZV_ENUM(TVidCapScaleOrder, soFitIn, soFitInProportional, soFitInPower2, soDouble, soFourfould, soHalf, soFourth,
        soOriginalSize, soCenter, soLeftTop);
// The audio dialog casts list positions to this type and the two after it, so new values need a
// matching list entry at the same place.
ZV_ENUM(TVidCapSplFrequ, fdefault, f8000Hz, f11025Hz, f22050Hz, f44100Hz);
ZV_ENUM(TVidCapSplWidth, wdefault, w8bit, w16bit);
ZV_ENUM(TVidCapChannels, chdefault, chMono, chStereo);

// The capture parameters as the driver keeps them.
struct TCaptureParms {
    // Time per frame, not a rate: 1000000 / 66667 is about 15 frames per second.
    Cardinal dwRequestMicroSecPerFrame = 66667;
    bool fMakeUserHitOKToCapture = false;
    Cardinal wPercentDropForError = 10;
    bool fYield = false;
    Cardinal dwIndexSize = 0;
    Cardinal wChunkGranularity = 0;
    Cardinal wNumVideoRequested = 0;
    bool fCaptureAudio = false;
    Cardinal wNumAudioRequested = 0;
    Cardinal vKeyAbort = 0;
    bool fAbortLeftMouse = false;
    bool fAbortRightMouse = false;
    bool fLimitEnabled = false;
    Cardinal wTimeLimit = 0;
    bool fMCIControl = false;
    bool fStepMCIDevice = false;
    Cardinal dwMCIStartTime = 0;
    Cardinal dwMCIStopTime = 0;
    Cardinal dwAudioBufferSize = 0;
    // Compares all members, so a field added later is included without further work.
    bool operator==(const TCaptureParms&) const = default;
};

// The capture state as the driver reports it.
struct TCapStatus {
    Cardinal uiImageWidth = 0;
    Cardinal uiImageHeight = 0;
    bool fLiveWindow = false;
    bool fOverlayWindow = false;
    bool fAudioHardware = false;
    bool fCapFileExists = false;
    Cardinal dwCurrentVideoFrame = 0;
    Cardinal dwCurrentVideoFramesDropped = 0;
    Cardinal dwCurrentTimeElapsedMS = 0;
    bool fCapturingNow = false;
};

// One frame as the frame and stream events hand it out: the pixels of the panel's 24-bit frame.
struct TVideoHdr {
    // A bare pointer: copying the record does not copy the pixels, and the record does not free
    // them.
    const Byte* lpData = nullptr;
    Cardinal dwBufferLength = 0;
    Cardinal dwBytesUsed = 0;
    Cardinal dwTimeCaptured = 0;  // ms since the first frame
    Cardinal dwFlags = 0;
};
// A single bit of dwFlags, to be tested with a mask and not by equality.
inline constexpr Cardinal VHDR_DONE = 0x1;

// Status ids of the capture start and end, and the states of the capture-control event.
inline constexpr Integer IDS_CAP_BEGIN = 300;
// These ids and the control states below have the same values as in Video for Windows, so they
// should not be renumbered.
inline constexpr Integer IDS_CAP_END = 301;
inline constexpr Integer CONTROLCALLBACK_PREROLL = 1;
inline constexpr Integer CONTROLCALLBACK_CAPTURING = 2;

namespace vidcapconsts {
inline constexpr const char* SNoError = "No Error";
inline constexpr const char* SNoDriverFound = "No Driver Found";
inline constexpr const char* SConnectFailed = "Connect failed";
// Ends in a colon and a space because the exception's message is meant to follow it.
inline constexpr const char* SConnectFailedWith = "connect failed - exception message: ";
inline constexpr const char* SNoShowableFormat = "the camera offers no format that can be shown";
inline constexpr const char* SCaptureBegin = "Capture Start";
inline constexpr const char* SCaptureEnd = "Capture End";
inline constexpr const char* SDeviceLost = "Capture device lost";
inline constexpr const char* SNotConnected = "Not Connected";
inline constexpr const char* SCopyFailed = "Copy failed";
inline constexpr const char* SSaveAsDibFailed = "SaveAsDib failed";
inline constexpr const char* SStartNotConfirmed = "Startmessage not confirmed";
inline constexpr const char* SSaveNotConfirmed = "Savemessage not confirmed";
inline constexpr const char* SSaveFileTooLong = "Pathname of the savefile is too long";
inline constexpr const char* SBufferFileTooLong = "Pathname of the bufferfile too long";
inline constexpr const char* SGrabFailed = "Grabframe failed!";
inline constexpr const char* SSetParmsFailed = "SetCaptureParameter failed";
inline constexpr const char* SBufferFileFailed = "setting bufferfile failed";
inline constexpr const char* SAllocationFailed = "Allocation of bufferfile failed";
inline constexpr const char* SOverlayFailed = "Overlay failed or not supported";
inline constexpr const char* SDialogsNeedConnection = "Driver dialogs can be called only if component is connected";
inline constexpr const char* SFormatDialogFailed = "Videoformat dialog failed or not supported";
inline constexpr const char* SCompressionDialogFailed = "Videocompression dialog failed or not supported";
inline constexpr const char* SDisplayDialogFailed = "Videodisplay dialog failed or not supported";
inline constexpr const char* SSourceDialogFailed = "Videosource dialog failed or not supported";
inline constexpr const char* SNoPanelAttached = "No TVidCap-Component attached";
inline constexpr const char* SDisconnected = "--DISCONNECTED--";
inline constexpr const char* SConnected = "--CONNECTED--";
}  // namespace vidcapconsts
