#include "app/CameraPage.h"
#include "app/console/CommandTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

#include <cmath>

namespace {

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

void TCameraPage::PageChanged(bool Shown)
{
    if (Shown) {
        view_.SetCameraPartEnabled(TCameraPart::Start, true);
        crossColor_ = clLime;
        view_.SetCameraPartVisible(TCameraPart::ClearButton, false);
        return;
    }
    view_.SetFrameTimer(false);
    view_.DisconnectCamera();
    view_.ResetPicturePen();
    view_.SetCameraPartVisible(TCameraPart::Picture, false);
    view_.SetCameraPartVisible(TCameraPart::Offsets, false);
    view_.SetCameraPartVisible(TCameraPart::ClearButton, true);
}

void TCameraPage::StartClick()
{
    if (!view_.ConnectCamera()) {
        view_.MessageBox(NoWebCam, "", MB_OK | MB_ICONWARNING);
        return;
    }
    EnableTools();
}

void TCameraPage::EnableTools()
{
    for (const TCameraPart part :
         {TCameraPart::Circle, TCameraPart::LineWidth, TCameraPart::ColourBox, TCameraPart::Cal, TCameraPart::Use})
        view_.SetCameraPartEnabled(part, true);
    view_.SetCameraPartVisible(TCameraPart::Offsets, true);
}

void TCameraPage::CameraConnected(bool Connected)
{
    view_.SetCameraPartVisible(TCameraPart::Picture, Connected);
    view_.SetFrameTimer(Connected);
    view_.SetCameraPartEnabled(TCameraPart::Start, !Connected);
}

void TCameraPage::FrameTick()
{
    TCanvas* canvas = view_.NextFrame();
    if (!canvas) return;
    const AnsiString name = view_.CrossColourName();
    for (const TNamedColor& named : CrossColors)
        if (name == named.Name) crossColor_ = named.Color;
    DrawOverlay(*canvas);
}

// Crosshair through the frame's centre, then the circle masked into the frame (its white interior leaves
// the picture as it is). The pen is set afresh each tick: the bitmap, and its canvas, are reused.
void TCameraPage::DrawOverlay(TCanvas& Canvas)
{
    const TSize size = view_.CaptureSize();
    const Integer w = size.cx, h = size.cy;
    const Integer cx = w / 2, cy = h / 2, r = view_.CircleRadius();
    TPen* pen = Canvas.Pen();
    pen->SetMode(pmCopy);
    pen->SetStyle(psSolid);
    pen->SetColor(crossColor_);
    pen->SetWidth(view_.CrossWidth());
    Canvas.MoveTo(cx, 0);
    Canvas.LineTo(cx, h);
    Canvas.MoveTo(0, cy);
    Canvas.LineTo(w, cy);
    pen->SetMode(pmMask);
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(clWhite);
    Canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
}

// The work position becomes the stored offset, once both readouts are numbers; the settings file gets it
// at once.
void TCameraPage::CalClick()
{
    if (view_.MessageBox(CalAsk, CalCaption, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    const AnsiString x = Trim(view_.Readout(0)), y = Trim(view_.Readout(1));
    try {
        OffsetWord(x, FormatSettings());
        OffsetWord(y, FormatSettings());
    } catch (const EConvertError& e) {
        view_.MessageBox(e.Message(), CalCaption, MB_OK | MB_ICONERROR);
        return;
    }
    view_.SetCalOffset(0, x);
    view_.SetCalOffset(1, y);
    view_.StoreCalOffsets();
    view_.ProcessMessages();
}

// Sets the work zero at the camera point, moves by the offset (relative; the distance mode is put back after
// it) and sets the work zero there. Nothing is sent unless both offsets are numbers.
void TCameraPage::UseClick()
{
    const AnsiString zero = "G92 X0 Y0 Z0" + IntToStr(view_.HomeOffsetZ());
    if (view_.MessageBox(UseAsk, UseCaption, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    AnsiString x, y;
    try {
        x = OffsetWord(view_.CalOffset(0), FormatSettings());
        y = OffsetWord(view_.CalOffset(1), FormatSettings());
    } catch (const EConvertError& e) {
        view_.MessageBox(e.Message(), UseCaption, MB_OK | MB_ICONERROR);
        return;
    }
    view_.SendManual({zero, "G91 G0 X" + x + " Y" + y, zero});
    if (view_.PortOpen()) view_.OfferGoHome();
}
