// Published properties of the capture panel and its settings objects, for the form descriptions.

#include "video/VidCap.h"

namespace {

using P = TVidCapParameter;
// Default names the value that need not be written to a form; it does not assign it, so it has to
// agree with what a new object starts with. The two fps rates are second views of the mspf and
// uspf rates and are not stored, which leaves one source for each: 100 ms per frame is 10 frames
// per second, and 66667 microseconds about 15. The four Dlg properties work as commands, set to
// true to open a driver dialog, so they are not stored either. ImageWidth and ImageHeight have no
// setter and can only be read.
const TPublished<P> parameter =
    TPublished<P>()
        .Property("BufferFile", &P::BufferFile, &P::SetBufferFile)
        .Property("BufferFileSize_Mb", &P::BufferFileSize_Mb, &P::SetBufferFileSize_Mb).Default(100)
        .Property("SaveFile", &P::SaveFile, &P::SetSaveFile)
        .Property("Preview", &P::Preview, &P::SetPreview).Default(true)
        .Property("PreviewRate_mspf", &P::PreviewRate_mspf, &P::SetPreviewRate_mspf).Default(100)
        .Property("PreviewRate_fps", &P::PreviewRate_fps, &P::SetPreviewRate_fps).Stored(false)
        .Property("Overlay", &P::Overlay, &P::SetOverlay).Default(true)
        .Property("CaptureRate_uspf", &P::CaptureRate_uspf, &P::SetCaptureRate_uspf).Default(66667)
        .Property("CaptureRate_fps", &P::CaptureRate_fps, &P::SetCaptureRate_fps).Stored(false)
        .Property("AbortLeftMouseKey", &P::AbortLeftMouseKey, &P::SetAbortLeftMouseKey).Default(true)
        .Property("AbortRightMouseKey", &P::AbortRightMouseKey, &P::SetAbortRightMouseKey).Default(true)
        .Property("Yield", &P::Yield, &P::SetYield).Default(false)
        .Property("CapTechnique", &P::CapTechnique, &P::SetCapTechnique).Default(ctStreamIntoFile)
        .Property("DlgFormat", &P::DlgFormat, &P::SetDlgFormat).Stored(false)
        .Property("DlgCompression", &P::DlgCompression, &P::SetDlgCompression).Stored(false)
        .Property("DlgSource", &P::DlgSource, &P::SetDlgSource).Stored(false)
        .Property("DlgDisplay", &P::DlgDisplay, &P::SetDlgDisplay).Stored(false)
        .Property("TimeLimit", &P::TimeLimit, &P::SetTimeLimit).Default(10)
        .Property("TimeLimitEnabled", &P::TimeLimitEnabled, &P::SetTimeLimitEnabled).Default(false)
        .Property("UserHitToCapture", &P::UserHitToCapture, &P::SetUserHitToCapture).Default(false)
        .Property("AbortKey", &P::AbortKey, &P::SetAbortKey).Default(0)
        .Property("ImageWidth", &P::ImageWidth)
        .Property("ImageHeight", &P::ImageHeight)
        .Property("PercentDropForError", &P::PercentDropForError, &P::SetPercentDropForError).Default(20)
        .Property("MCIControl", &P::MCIControl, &P::SetMCIControl).Default(false)
        .Property("MCIDeviceStep", &P::MCIDeviceStep, &P::SetMCIDeviceStep).Default(false)
        .Property("MCIStartTime", &P::MCIStartTime, &P::SetMCIStartTime).Default(0)
        .Property("MCIStopTime", &P::MCIStopTime, &P::SetMCIStopTime).Default(0)
        .Property("IndexSize", &P::IndexSize, &P::SetIndexSize)
        .Property("ChunkGranularity", &P::ChunkGranularity, &P::SetChunkGranularity).Default(0)
        .Property("AudioBufferSize", &P::AudioBufferSize, &P::SetAudioBufferSize).Default(0)
        .Property("NumVideoRequested", &P::NumVideoRequested, &P::SetNumVideoRequested).Default(0)
        .Property("NumAudioRequested", &P::NumAudioRequested, &P::SetNumAudioRequested).Default(0);

using D = TVidCapCapWndDimensions;
// The position and size name no default, so there is no value of theirs that counts as the usual
// one. The other three do, and their defaults have to change together with the initial values of
// the object. soFitIn is the first value of its enumeration. All seven go through setters, so the
// object learns of each change, whether it comes from a form or from code.
const TPublished<D> dimensions = TPublished<D>()
                                     .Property("x", &D::x, &D::Setx)
                                     .Property("y", &D::y, &D::Sety)
                                     .Property("w", &D::w, &D::Setw)
                                     .Property("h", &D::h, &D::Seth)
                                     .Property("ScaleOrder", &D::ScaleOrder, &D::SetScaleOrder).Default(soFitIn)
                                     .Property("Center", &D::Center, &D::SetCenter).Default(true)
                                     .Property("RecalcOnResize", &D::RecalcOnResize, &D::SetRecalcOnResize).Default(true);

using C = TVidCapDriverCaps;
// Getters only: these describe what the driver can do, and a form cannot set them. The popup menu
// reads the first four to decide which of its overlay and dialog items are enabled. There is no
// entry for a compression dialog, and the menu accordingly enables that item on the connection
// alone.
const TPublished<C> driverCaps = TPublished<C>()
                                     .Property("HasOverlay", &C::HasOverlay)
                                     .Property("HasDlgVideoSource", &C::HasDlgVideoSource)
                                     .Property("HasDlgVideoFormat", &C::HasDlgVideoFormat)
                                     .Property("HasDlgVideoDisplay", &C::HasDlgVideoDisplay)
                                     .Property("DriverSuppliesPalettes", &C::DriverSuppliesPalettes);

using A = TVidCapAudioParameter;
// AudioHardware is a finding and has no setter; the other four are choices. The defaults of the
// three enumerations are their first values, number 0, which the audio dialog shows as the
// "Default" entry of its lists. Reordering those enumerations would change both the default and
// the meaning of the dialog's entries.
const TPublished<A> audio = TPublished<A>()
                                .Property("AudioHardware", &A::AudioHardware)
                                .Property("AudioCapEnabled", &A::AudioCapEnabled, &A::SetAudioCapEnabled).Default(true)
                                .Property("SplFrequ", &A::SplFrequ, &A::SetSplFrequ).Default(fdefault)
                                .Property("SplWidth", &A::SplWidth, &A::SetSplWidth).Default(wdefault)
                                .Property("Channels", &A::Channels, &A::SetChannels).Default(chdefault);

using V = TVidCap;
// Parameter, DriverCaps, AudioParameter and CapWndDimensions have getters only: the panel's
// settings objects cannot be exchanged, but their own properties, published above, can be reached
// through them. CapOrder, CopyToClipBoard and SaveAsBMP make the panel act when they are set, as
// the popup menu does, so they are not stored; otherwise loading a form could repeat an old order.
// PopupMenu can also be set from the other side, by attaching the panel to a TVidCapPopupMenu. The
// events are plain members without a setter function.
const TPublished<V> vidCap = TPublished<V>()
                                 .Property("Connected", &V::Connected, &V::SetConnected).Default(false)
                                 .Property("Driver", &V::Driver, &V::SetDriver).Default(0)
                                 .Property("Parameter", &V::Parameter)
                                 .Property("DriverCaps", &V::DriverCaps)
                                 .Property("AudioParameter", &V::AudioParameter)
                                 .Property("CapWndDimensions", &V::CapWndDimensions)
                                 .Property("CapOrder", &V::CapOrder, &V::SetCapOrder).Stored(false)
                                 .Property("CopyToClipBoard", &V::CopyToClipBoard, &V::SetCopyToClipBoard).Stored(false)
                                 .Property("SaveAsBMP", &V::SaveAsBMP, &V::SetSaveAsBMP).Stored(false)
                                 .Property("Error", &V::Error)
                                 .Property("Hide", &V::Hide, &V::SetHide).Default(false)
                                 .Property("Logo", &V::Logo, &V::SetLogo).Default(true)
                                 .Property("StartTwiceEnabled", &V::StartTwiceEnabled, &V::SetStartTwiceEnabled).Default(false)
                                 .Property("PreventMessageHook", &V::PreventMessageHook, &V::SetPreventMessageHook).Default(false)
                                 .Property("AboutAuthor", &V::AboutAuthor)
                                 .Property("AboutVersion", &V::AboutVersion)
                                 .Property("PopupMenu", &V::PopupMenu, &V::SetPopupMenu)
                                 .Property("OnConnected", &V::OnConnected)
                                 .Property("OnSyncExternalCtrls", &V::OnSyncExternalCtrls)
                                 .Property("OnError", &V::OnError)
                                 .Property("OnDib", &V::OnDib)
                                 .Property("OnBitmap", &V::OnBitmap)
                                 .Property("OnFrame", &V::OnFrame)
                                 .Property("OnVideoStream", &V::OnVideoStream)
                                 .Property("OnYield", &V::OnYield)
                                 .Property("OnStatus", &V::OnStatus)
                                 .Property("OnCapControl", &V::OnCapControl);

}  // namespace
