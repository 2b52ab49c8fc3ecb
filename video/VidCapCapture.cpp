// The capture orders of the panel: streaming into a file or memory, single frames, and saving.

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "video/AviWriter.h"
#include "video/VidCap.h"


using namespace vidcapconsts;

void TVidCap::SetCapOrder(TVidCapCapOrder Value)
{
    // Every order, saving included, is ignored without a connection.
    if (!connected_) return;
    const bool manual = parameter_.CapTechnique() == ctManualIntoMem || parameter_.CapTechnique() == ctManualIntoFile;
    switch (Value) {
    case start:
        // Makes sure that at least one of Yield, the abort buttons and the abort key is set when a
        // capture starts.
        if (!parameter_.Yield() && !parameter_.AbortLeftMouseKey() && !parameter_.AbortRightMouseKey() &&
            parameter_.AbortKey() == 0)
            parameter_.SetYield(true);
        StartCapture();
        break;
    case stop: StopCapture(); break;
    case save: SaveCaptureFile(); break;
    case grab:
        // Streaming techniques take their frames by themselves, so a grab means nothing to them.
        if (manual) Grab();
        break;
    }
}

void TVidCap::StartCapture()
{
    const TVidCapCapTechnique technique = parameter_.CapTechnique();
    const bool manual = technique == ctManualIntoMem || technique == ctManualIntoFile;
    // A second start is ignored; manual and streaming captures each have their own flag.
    if (manual ? manualActive_ : Capturing()) return;
    // StopCapture puts this setting back.
    savedPreview_ = parameter_.Preview();
    // The file is opened before any capture flag is set, so a failure can report and return
    // without anything to undo.
    if (technique == ctStreamIntoFile || technique == ctManualIntoFile) {
        try {
            // Settings are clamped first: at least one microsecond per frame and no negative size.
            // The size limit counts decimal megabytes, so 50 becomes 50000000 bytes.
            capture_ = std::make_unique<TAviWriter>(parameter_.BufferFile(), Integer(mode_.Width), Integer(mode_.Height),
                                                    Cardinal(std::max(parameter_.CaptureRate_uspf(), 1)),
                                                    UInt64(std::max(parameter_.BufferFileSize_Mb(), 0)) * 1000000);
        } catch (const Exception&) {
            return ReportError(manual ? "SingleFrameOpen failed" : SStartNotConfirmed, false);
        }
    }
    capStatus_.dwCurrentVideoFrame = 0;
    capStatus_.dwCurrentTimeElapsedMS = 0;
    captureStart_ = GetTickCount64();
    // Zero stands for no frame written yet and lets AppendCaptureFrame take the first one without
    // waiting.
    lastCaptured_ = 0;
    if (manual) {
        // OnDib and OnBitmap get nothing until Grab asks for a frame.
        frameWanted_ = false;
        manualActive_ = true;
    } else {
        capStatus_.fCapturingNow = true;
        HookAbort(true);
    }
    SyncExternal();
    if (manual) return;
    Status(IDS_CAP_BEGIN, SCaptureBegin);
    // The handlers called just before may already have stopped the capture, hence the repeated
    // test.
    if (EventsAllowed() && OnCapControl && Capturing()) OnCapControl(this, CONTROLCALLBACK_PREROLL);
}

// While streaming, the abort buttons and key of the parameters end the capture, wherever they are pressed.
void TVidCap::HookAbort(bool Install)
{
    const TMessageEvent hook(this, &TVidCap::AbortHook);
    // The comparison prevents a second installation, which would chain the hook to itself and
    // recurse without end.
    if (Install && Application->OnMessage != hook) {
        chainedOnMessage_ = Application->OnMessage;
        // Restores the earlier handler only while this hook is still the current one, so a handler
        // installed on top of it is not thrown out.
        Application->OnMessage = hook;
    } else if (!Install && Application->OnMessage == hook) {
        Application->OnMessage = chainedOnMessage_;
        chainedOnMessage_ = {};
    }
}

void TVidCap::AbortHook(TMsg& Msg, bool& Handled)
{
    // The earlier handler goes first and sees every message. This hook itself leaves Handled
    // alone, so an aborting click or key still reaches its target.
    if (chainedOnMessage_) chainedOnMessage_(Msg, Handled);
    if (!Capturing()) return;
    const TCaptureParms& parms = driverParms_;
    bool abort = (Msg.message == WM_LBUTTONDOWN && parms.fAbortLeftMouse) ||
                 (Msg.message == WM_RBUTTONDOWN && parms.fAbortRightMouse);
    // The low byte is the virtual key, 0x4000 asks for Shift and 0x8000 for Ctrl, and both must
    // match exactly: 0x8051 is Ctrl+Q, and Ctrl+Shift+Q does not abort.
    if (Msg.message == WM_KEYDOWN && parms.vKeyAbort != 0) {
        const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        abort = Msg.wParam == (parms.vKeyAbort & 0xFF) && shift == ((parms.vKeyAbort & 0x4000) != 0) &&
                ctrl == ((parms.vKeyAbort & 0x8000) != 0);
    }
    if (abort) StopCapture();
}

void TVidCap::StopCapture()
{
    if (!Capturing() && !manualActive_) return;
    // Remembered because the flag is cleared next, while the end status below is due only for a
    // streaming capture.
    const bool streaming = Capturing();
    // Cleared before the file is finished and handlers run, so a stop order given from one of them
    // returns at once.
    capStatus_.fCapturingNow = false;
    manualActive_ = false;
    HookAbort(false);
    if (capture_) {
        // Taken out of the member first, so capture_ is already empty while Finish and the error
        // handler run.
        std::unique_ptr<TAviWriter> writer = std::move(capture_);
        capStatus_.fCapFileExists = true;
        try {
            writer->Finish();
        } catch (const Exception&) {
            ReportError("Stopmessage not confirmed", false);
        }
    }
    // Skipped without a connection; CloseDevice therefore stops the capture before it clears
    // connected_.
    if (connected_) parameter_.SetPreview(savedPreview_);
    SyncExternal();
    if (streaming) Status(IDS_CAP_END, SCaptureEnd);
}

void TVidCap::Grab()
{
    if (!manualActive_) return;
    // Into memory, a grab only marks the wish, and HandFrameOut delivers the next frame to arrive.
    // Into a file, the frame already in the slot is written at once.
    if (parameter_.CapTechnique() == ctManualIntoMem) {
        frameWanted_ = true;
        return;
    }
    TBitmap* frame = slot_.Bitmap();
    if (!frame || !capture_ || !capture_->AddFrame(*frame)) {
        manualActive_ = false;
        ReportError(SGrabFailed, false);
    }
}

// One frame per capture interval into the file, until the time limit.
void TVidCap::AppendCaptureFrame()
{
    const UInt64 now = GetTickCount64();
    capStatus_.dwCurrentTimeElapsedMS = Cardinal(now - captureStart_);
    // The limit is in seconds: a value of 5 stops at 5000 ms, and the frame that reaches the limit
    // is not written.
    if (parameter_.TimeLimitEnabled() && now - captureStart_ >= UInt64(parameter_.TimeLimit()) * 1000)
        return StopCapture();
    // Microseconds become whole milliseconds: 66667 gives 66, so with a camera frame every 33 ms
    // every second one is written.
    const UInt64 interval = UInt64(std::max(parameter_.CaptureRate_uspf(), 0)) / 1000;
    if (lastCaptured_ != 0 && now - lastCaptured_ < interval) return;
    TBitmap* frame = slot_.Bitmap();
    if (!frame) return;
    // At least 1, because 0 means that nothing has been written yet.
    lastCaptured_ = std::max<UInt64>(now, 1);
    // A frame the writer does not accept is counted as dropped, and the capture goes on.
    if (!capture_->AddFrame(*frame)) ++capStatus_.dwCurrentVideoFramesDropped;
}

// Streamed into the save file, which replaces the old one only when the copy is whole.
void TVidCap::SaveCaptureFile()
{
    // Checked before either file is touched.
    if (FileNameLength(parameter_.SaveFile()) >= vcFileNameLength) ReportError(SSaveFileTooLong, true);
    try {
        TFileStream in(parameter_.BufferFile(), fmOpenRead);
        SaveWholeFile(parameter_.SaveFile(), [&](TStream* out) { out->CopyFrom(&in, 0); });
    } catch (const Exception&) {
        // Any failure, a capture file that cannot be opened included, ends in this one fatal
        // error, so SyncExternal runs only after a complete save.
        ReportError(SSaveNotConfirmed, true);
    }
    SyncExternal();
}
