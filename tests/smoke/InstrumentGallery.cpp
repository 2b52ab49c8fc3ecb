// Shows the instrument controls.
// --screenshot <file.png> [--probes <file>]: saves the window as soon as it is painted, and the probes of its
// controls' states for the screenshot checker, then ends.

#include "tests/smoke/GalleryMain.h"
#include "tests/smoke/InstrumentPanel.h"

int main(int argc, char** argv)
{
    return RunGallery<TInstrumentPanelForm>(argc, argv, "instrument_gallery");
}
