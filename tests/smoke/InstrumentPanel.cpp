/*
 * Builds a small window with a checked rocker switch and an hour counter, and names the pixels
 * that show their states. The constructor sets up both controls in code and finishes them with
 * Loaded before the time is set. Probes splits the switch into halves, because the lamp and the
 * caption are told apart by where they appear.
 */
#include "tests/smoke/InstrumentPanel.h"

#include "instruments/OpHourCounter.h"
#include "instruments/RockerSwitch.h"

TInstrumentPanelForm::TInstrumentPanelForm(TComponent* AOwner) : TForm(AOwner)
{
    SetClientWidth(200);
    SetClientHeight(110);

    btnStart = new TInsRockerSwitch(this);
    btnStart->SetBounds(16, 12, 33, 81);
    btnStart->SetText("Start|File");
    btnStart->SetChecked(true);
    btnStart->SetLEDHeight(14);
    btnStart->SetLEDColorOn(clRed);
    btnStart->SetLEDColorOff(clLime);
    btnStart->SetBtnColorFace(clMoneyGreen);
    btnStart->SetBtnColorFaceHi(clMoneyGreen);
    btnStart->SetBtnColorFaceSh(clMoneyGreen);
    btnStart->SetBtnColorHighlight(clCream);
    btnStart->SetBtnColorShadow(4819576);
    btnStart->SetTextY(-2);
    btnStart->Font()->SetName("Arial");
    btnStart->Font()->SetStyle({fsBold});
    btnStart->SetParent(this);

    StopUhr = new TInsOpHourCounter(this);
    StopUhr->SetBounds(64, 12, 113, 24);  // clear of the middle, which the checker reads
    StopUhr->SetHourDigits(0);
    StopUhr->SetParent(this);
    // No form description is read here, so Loaded is called by hand, after the properties are set.
    // The casts give the list a single element type.
    for (TComponent* created : {static_cast<TComponent*>(btnStart), static_cast<TComponent*>(StopUhr)}) {
        created->Loaded();
    }
    StopUhr->SetTime(1, 2, 3);
}

std::vector<TGalleryProbe> TInstrumentPanelForm::Probes() const
{
    auto inside = [this](const TControl* control, const TRect& rect) { return OnForm(this, control, rect); };
    const TRect rocker = btnStart->SwitchRect();
    // The halves stay 6 pixels off the edges and 4 off the middle, clear of borders. A switch
    // rectangle of {0, 0, 33, 81} has its middle at 40, giving {6, 6, 27, 36} above and {6, 44,
    // 27, 75} below.
    const Integer middle = rocker.Top + rocker.Height() / 2;
    const TRect upper{rocker.Left + 6, rocker.Top + 6, rocker.Right - 6, middle - 4};
    const TRect lower{rocker.Left + 6, middle + 4, rocker.Right - 6, rocker.Bottom - 6};
    return {
        {"switch lamp on", inside(btnStart, upper), clRed},
        {"switch face", inside(btnStart, upper), clMoneyGreen},
        {"switch light edge", inside(btnStart, {rocker.Left, rocker.Top, rocker.Right, rocker.Top + 1}), clCream},
        {"switch caption in the lower half", inside(btnStart, lower), clBlack},
        {"switch caption not in the upper half", inside(btnStart, upper), clBlack, false},
        {"counter digits", inside(StopUhr, StopUhr->DigitArea), clLime},
        {"counter background", inside(StopUhr, StopUhr->DigitArea), clBlack},
    };
}
