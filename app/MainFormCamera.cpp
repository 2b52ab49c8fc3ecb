// The main window's camera page: the live picture with crosshair and circle, and the camera-to-spindle
// offset that "Cal" stores and "Use" moves the work zero by. Frames come from the capture panel's frame
// slot; the clipboard is never touched.

#include "app/MainForm.h"
#include "app/console/CommandTexts.h"
#include "controls/edits/ZvComboBox.h"
#include "controls/extended/QxImage.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/styled/StyPageControl.h"
#include "controls/styled/StySpin.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/ScrollBar.h"
#include "storage/QxAppIniFileStorage.h"
#include "storage/QxFormStorage.h"
#include "video/VidCap.h"

#include <cmath>

namespace {

constexpr Integer CameraPage = 3;

const AnsiString NoWebCam = "No WebCam found   ";
const AnsiString CalAsk = "Achtung:\r\nAlte Kalibrierung wird \xC3\xBC" "berschrieben!";
const AnsiString CalCaption = " Kalibrierung";
const AnsiString UseAsk = "Ist das Fadenkreuz exakt positioniert? ";
const AnsiString UseCaption = " Werkst\xC3\xBC" "ck-Nullpunkt anfahren";

struct TNamedColor {
    const char* Name;
    TColor Color;
};
constexpr TNamedColor CrossColors[] = {{"black", TColor(0x000000)}, {"red", TColor(0x0000FF)},
                                       {"lime", TColor(0x00FF00)},  {"aqua", TColor(0xFFFF00)},
                                       {"fuchsia", TColor(0xFF00FF)}, {"white", TColor(0xFFFFFF)}};

// An offset caption as the number of a G-code word: "12,5" gives "12.5". Only plain decimal numbers pass;
// anything else ("-----" before the first report) raises EConvertError.
AnsiString OffsetWord(const AnsiString& Caption, const TFormatSettings& Settings)
{
    const AnsiString shown = Trim(Caption);
    const AnsiString text = GCodeDecimal(shown, Settings);
    double value = 0;
    const bool plain = !text.empty() && text.find_first_not_of("+-.0123456789") == AnsiString::npos;
    if (!plain || !TryStrToFloat(text, value, TFormatSettings::Invariant()) || !std::isfinite(value))
        throw EConvertError("'" + shown + "' is not a valid floating point value");
    return text;
}

}  // namespace

void TForm1::FindCameraComponents()
{
    FindDescribedPart(this, VidCap1, "VidCap1");
    FindDescribedPart(this, QxImage1, "QxImage1");
    FindDescribedPart(this, ScrollBarKreis, "ScrollBarKreis");
    FindDescribedPart(this, SpinEditStrich, "SpinEditStrich");
    FindDescribedPart(this, ComboVideoColor, "ComboVideoColor");
    FindDescribedPart(this, btnStartVideo, "btnStartVideo");
    FindDescribedPart(this, btnCalVideo, "btnCalVideo");
    FindDescribedPart(this, btnCalUse, "btnCalUse");
    FindDescribedPart(this, lblCalX, "lblCalX");
    FindDescribedPart(this, lblCalY, "lblCalY");
    FindDescribedPart(this, TimerVideo, "TimerVideo");
    FindDescribedPart(this, QxAppIniFileStorage1, "QxAppIniFileStorage1");
    FindDescribedPart(this, QxFormStorage1, "QxFormStorage1");
}

void TForm1::PageControlChange(TObject*)
{
    const Integer page = ActivePage();
    ckBoxCross->SetVisible(page == ChartPage);
    SetCrossMode(ckBoxCross->Checked());
    if (page == CameraPage) {
        btnStartVideo->SetEnabled(true);
        CrossColor = clLime;
        btnterminalClear->SetVisible(false);
        return;
    }
    TimerVideo->SetEnabled(false);
    VidCap1->SetConnected(false);
    if (dynamic_cast<TBitmap*>(QxImage1->Picture()->Graphic()))
        QxImage1->Picture()->Bitmap()->Canvas()->Pen()->SetColor(clBlack);
    QxImage1->SetVisible(false);
    lblCalX->SetVisible(false);
    lblCalY->SetVisible(false);
    btnterminalClear->SetVisible(true);
}

// A failed connect raises and leaves the panel disconnected; the page says so in its own words.
void TForm1::btnStartVideoClick(TObject*)
{
    try {
        VidCap1->SetConnected(true);
    } catch (const EVidCap&) {
    }
    if (!VidCap1->Connected()) {
        MessageBox(NoWebCam, "", MB_OK | MB_ICONWARNING);
        return;
    }
    EnableCameraControls();
}

void TForm1::EnableCameraControls()
{
    ScrollBarKreis->SetEnabled(true);
    SpinEditStrich->SetEnabled(true);
    ComboVideoColor->SetEnabled(true);
    btnCalVideo->SetEnabled(true);
    btnCalUse->SetEnabled(true);
    lblCalX->SetVisible(true);
    lblCalY->SetVisible(true);
}

void TForm1::VidCap1Connected(TObject*, bool status)
{
    QxImage1->SetVisible(status);
    TimerVideo->SetEnabled(status);
    btnStartVideo->SetEnabled(!status);
}

void TForm1::TimerVideoTimer(TObject*)
{
    TPicture* picture = QxImage1->Picture();
    if (!VidCap1->CopyFrameTo(picture)) return;
    for (const TNamedColor& named : CrossColors)
        if (ComboVideoColor->Text() == named.Name) CrossColor = named.Color;
    DrawCameraOverlay(picture->Bitmap()->Canvas());
}

// Crosshair through the frame's centre, then the circle masked into the frame (its white interior leaves
// the picture as it is). The pen is set afresh each tick: the bitmap, and its canvas, are reused.
void TForm1::DrawCameraOverlay(TCanvas* Canvas)
{
    const Integer w = VidCap1->CapWndDimensions()->w();
    const Integer h = VidCap1->CapWndDimensions()->h();
    const Integer cx = w / 2, cy = h / 2, r = ScrollBarKreis->Position();
    TPen* pen = Canvas->Pen();
    pen->SetMode(pmCopy);
    pen->SetStyle(psSolid);
    pen->SetColor(CrossColor);
    pen->SetWidth(SpinEditStrich->Value());
    Canvas->MoveTo(cx, 0);
    Canvas->LineTo(cx, h);
    Canvas->MoveTo(0, cy);
    Canvas->LineTo(w, cy);
    pen->SetMode(pmMask);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Ellipse(cx - r, cy - r, cx + r, cy + r);
}

// The work position becomes the stored offset, once both readouts are numbers; the settings file gets it
// at once.
void TForm1::btnCalVideoClick(TObject*)
{
    if (MessageBox(CalAsk, CalCaption, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    const AnsiString x = Trim(labelXwDisplay->Caption()), y = Trim(labelYwDisplay->Caption());
    try {
        OffsetWord(x, FormatSettings());
        OffsetWord(y, FormatSettings());
    } catch (const EConvertError& e) {
        MessageBox(e.Message(), CalCaption, MB_OK | MB_ICONERROR);
        return;
    }
    lblCalX->SetCaption(x);
    lblCalY->SetCaption(y);
    QxFormStorage1->StoreProperties();
    QxAppIniFileStorage1->Flush();
    ProcessMessages();
}

// Sets the work zero at the camera point, moves by the offset (relative, and left so: the jogs and the
// probe rely on G91) and sets the work zero there. Nothing is sent unless both offsets are numbers.
void TForm1::btnCalUseClick(TObject*)
{
    const AnsiString zero = "G92 X0 Y0 Z0" + IntToStr(EditOffsZ0->Value());
    if (MessageBox(UseAsk, UseCaption, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    AnsiString x, y;
    try {
        x = OffsetWord(lblCalX->Caption(), FormatSettings());
        y = OffsetWord(lblCalY->Caption(), FormatSettings());
    } catch (const EConvertError& e) {
        MessageBox(e.Message(), UseCaption, MB_OK | MB_ICONERROR);
        return;
    }
    for (const AnsiString& line : {zero, "G91 G0 X" + x + " Y" + y, zero}) {
        if (!console_->PortOpen()) return;
        console_->SendManual(line);
    }
    if (console_->PortOpen()) console_->MarkWorkZero();
}
