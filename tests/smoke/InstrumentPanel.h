#pragma once
// A window with the instrument controls as the console shows them: the Start switch, checked, and the run
// stopwatch at 1h:02m:03s. Probes name the pixels that show their states.

#include "tests/smoke/Gallery.h"

class TInsRockerSwitch;
class TInsOpHourCounter;

class TInstrumentPanelForm : public TForm {
public:
    explicit TInstrumentPanelForm(TComponent* AOwner);

    // In the form's client coordinates; the form must have been painted once.
    std::vector<TGalleryProbe> Probes() const;

    TInsRockerSwitch* btnStart;
    TInsOpHourCounter* StopUhr;
};
