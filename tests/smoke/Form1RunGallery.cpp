// Shows the main window in the middle of a run: connected to a simulated controller in this process whose
// moves take a second each, a program streaming. Probes: the state "Busy" in red, the work position in the
// readouts, the grid scrolled to the last answered row with the row being run (sent, not yet answered) below
// it, and the start switch at "Stop". --screenshot <file.png> [--probes <file>] as the other
// galleries.

#include "controls/extended/QxStringGrid.h"
#include "platform/classes/TypeInfo.h"
#include "tests/smoke/Form1Gallery.h"
#include "tests/smoke/Form1Run.h"
#include "tests/smoke/GalleryMain.h"
#include "tools/simulated-controller/SimulatedController.h"

namespace {

TControl* Part(const TForm1* Form, const char* Name)
{
    return dynamic_cast<TControl*>(Form->FindComponent(Name));
}

TRect Inner(TRect R)
{
    return TRect{R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2};
}

// The inside of a control, in the form's client coordinates.
TRect Inside(const TForm1* Form, const char* Name)
{
    TControl* control = Part(Form, Name);
    return OnForm(Form, control, Inner(control->ClientRect()));
}

std::vector<TGalleryProbe> Probes(const TCustomForm* Form)
{
    const auto* form = static_cast<const TForm1*>(Form);
    TQxStringGrid* grid = form->QxStringGrid1;
    // The grid shows the last answered row at its top and the row being run below it.
    const Integer top = grid->TopRow();
    const TColor text = grid->Font()->Color();
    TControl* start = Part(form, "btnStart");
    const auto ledOn = static_cast<TColor>(GetOrdProp(start, "LEDColorOn"));
    const auto ledOff = static_cast<TColor>(GetOrdProp(start, "LEDColorOff"));
    return {{"Busy in red", Inside(form, "labelStatus1"), clRed},
            {"X readout", Inside(form, "labelXwDisplay"), clLime},
            {"Y readout", Inside(form, "labelYwDisplay"), clLime},
            {"top row answered", OnForm(form, grid, Inner(grid->CellRect(2, top))), text},
            {"next row sent", OnForm(form, grid, Inner(grid->CellRect(1, top + 1))), text},
            {"next row not answered yet", OnForm(form, grid, Inner(grid->CellRect(2, top + 1))), text, false},
            {"switch at Stop: its light off", Inside(form, "btnStart"), ledOff},
            {"switch at Stop: not lit", Inside(form, "btnStart"), ledOn, false}};
}

}  // namespace

int main(int argc, char** argv)
{
    TSimulatedController controller(SlowBoard());
    controller.Start();
    TForm1* form = nullptr;
    const int result = RunGallery(
        argc, argv, "form1_run_gallery", [&] { return form = StartRun(controller.SlavePath()); }, Probes);
    // Its settings are saved while the program's statics are still there.
    if (form) form->Free();
    return result;
}
