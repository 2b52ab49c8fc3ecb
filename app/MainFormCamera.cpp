// The camera page's view of the main window: which control each of its requests reaches. Frames come from
// the capture panel's frame slot; the clipboard is never touched.

#include "app/MainForm.h"
#include "controls/edits/ZvComboBox.h"
#include "controls/extended/QxImage.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/styled/StySpin.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Timer.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/ScrollBar.h"
#include "storage/QxAppIniFileStorage.h"
#include "storage/QxFormStorage.h"
#include "video/VidCap.h"

#include <vector>

namespace {

// A page index as ActivePage() gives it. If the pages are reordered this number must follow, or
// PageControlChange reports the wrong page to the camera page.
constexpr Integer CameraPage = 3;

// A part may stand for several controls: Offsets gives both labels, so one request switches the X
// and Y label together. The pointers stay the form's own.
std::vector<TControl*> CameraControls(TForm1& Form, TCameraPart Part)
{
    switch (Part) {
    case TCameraPart::Start: return {Form.btnStartVideo};
    case TCameraPart::Circle: return {Form.ScrollBarKreis};
    case TCameraPart::LineWidth: return {Form.SpinEditStrich};
    case TCameraPart::ColourBox: return {Form.ComboVideoColor};
    case TCameraPart::Cal: return {Form.btnCalVideo};
    case TCameraPart::Use: return {Form.btnCalUse};
    case TCameraPart::Offsets: return {Form.lblCalX, Form.lblCalY};
    case TCameraPart::Picture: return {Form.QxImage1};
    case TCameraPart::ClearButton: return {Form.btnterminalClear};
    }
    // Reached only by a value outside the enum; the empty list turns both setters below into
    // no-ops.
    return {};
}

}  // namespace

void TForm1::PageControlChange(TObject*)
{
    // Every page change passes through here, so going from one other page to the next also tells
    // the camera page it is not shown, and it disconnects again. Setting the crosshair from its
    // check box brings it back if a blink had just turned it off.
    const Integer page = ActivePage();
    ckBoxCross->SetVisible(page == ChartPage);
    SetCrossMode(ckBoxCross->Checked());
    camera_.PageChanged(page == CameraPage);
}

void TForm1::btnStartVideoClick(TObject*) { camera_.StartClick(); }
// The picture, the frame timer and the start button follow this event, not StartClick, which only
// unlocks the tools once ConnectCamera gives true.
void TForm1::VidCap1Connected(TObject*, bool status) { camera_.CameraConnected(status); }
void TForm1::TimerVideoTimer(TObject*) { camera_.FrameTick(); }
void TForm1::btnCalVideoClick(TObject*) { camera_.CalClick(); }
void TForm1::btnCalUseClick(TObject*) { camera_.UseClick(); }
// A click on the picture does nothing.
void TForm1::QxImage1Click(TObject*) {}

void TForm1::SetCameraPartEnabled(TCameraPart Part, bool Enabled)
{
    for (TControl* control : CameraControls(*this, Part)) control->SetEnabled(Enabled);
}

void TForm1::SetCameraPartVisible(TCameraPart Part, bool Visible)
{
    for (TControl* control : CameraControls(*this, Part)) control->SetVisible(Visible);
}

// A failed connect raises and leaves the panel disconnected.
bool TForm1::ConnectCamera()
{
    try {
        VidCap1->SetConnected(true);
    } catch (const EVidCap&) {
    }
    // The panel's own state is the answer, so an EVidCap ends as false and StartClick shows its
    // box; other exceptions pass through.
    return VidCap1->Connected();
}

void TForm1::DisconnectCamera() { VidCap1->SetConnected(false); }
void TForm1::SetFrameTimer(bool Enabled) { TimerVideo->SetEnabled(Enabled); }

TCanvas* TForm1::NextFrame()
{
    TPicture* picture = QxImage1->Picture();
    // The frame must be in the picture before its canvas is handed out, because the overlay is
    // drawn over it in place. With null FrameTick draws nothing in that tick.
    if (!VidCap1->CopyFrameTo(picture)) return nullptr;
    return picture->Bitmap()->Canvas();
}

// DrawOverlay halves this size for the centre: 640 by 480 puts the crosshair at 320, 240.
TSize TForm1::CaptureSize() { return {VidCap1->CapWndDimensions()->w(), VidCap1->CapWndDimensions()->h()}; }

void TForm1::ResetPicturePen()
{
    // Leaving the page calls this even if no frame ever came; the cast is then null for an empty
    // picture, and nothing is touched.
    if (dynamic_cast<TBitmap*>(QxImage1->Picture()->Graphic()))
        QxImage1->Picture()->Bitmap()->Canvas()->Pen()->SetColor(clBlack);
}

AnsiString TForm1::CrossColourName() { return ComboVideoColor->Text(); }
Integer TForm1::CrossWidth() { return SpinEditStrich->Value(); }
Integer TForm1::CircleRadius() { return ScrollBarKreis->Position(); }

AnsiString TForm1::Readout(Integer Axis) { return (Axis == 0 ? labelXwDisplay : labelYwDisplay)->Caption(); }
AnsiString TForm1::CalOffset(Integer Axis) { return (Axis == 0 ? lblCalX : lblCalY)->Caption(); }

void TForm1::SetCalOffset(Integer Axis, const AnsiString& Caption)
{
    (Axis == 0 ? lblCalX : lblCalY)->SetCaption(Caption);
}

void TForm1::StoreCalOffsets()
{
    // The labels' captions go into the storage first and the flush then writes the file; the other
    // way round the file would miss the new offsets.
    QxFormStorage1->StoreProperties();
    QxAppIniFileStorage1->Flush();
}

bool TForm1::PortOpen() { return console_->PortOpen(); }
void TForm1::SendManual(const std::vector<AnsiString>& Lines) { console_->SendManualLines(Lines); }
void TForm1::OfferGoHome() { console_->MarkWorkZero(); }
