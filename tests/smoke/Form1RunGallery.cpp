// Shows the main window in the middle of a run: connected to a simulated controller in this process whose
// moves take a second each, a program streaming. Probes: the state "Busy" in red, the work position in the
// readouts, the grid scrolled to the last answered row with the row being run (sent, not yet answered) below
// it, and the start switch at "Stop". --screenshot <file.png> [--probes <file>] as the other
// galleries.

#include "controls/extended/QxStringGrid.h"
#include "platform/classes/TypeInfo.h"
#include "platform/ui/EventLoop.h"
#include "tests/smoke/Form1Gallery.h"
#include "tests/smoke/GalleryMain.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr Integer Rows = 40;
constexpr Integer RowsBeforeShot = 3;

TSimulatedControllerOptions SlowBoard()
{
    TSimulatedControllerOptions options;
    options.MoveTimeMs = 1000;
    options.PlannerBlocks = 2;  // a move waits behind the running one: the board stays in Run between rows
    return options;
}

// Serves the loop until Done holds or five seconds passed.
bool ServeUntil(const std::function<bool()>& Done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        EventLoop().ProcessMessages();
    }
    return true;
}

TForm1* StartRun(TSimulatedController& Controller)
{
    TForm1* form = MakeForm1();
    form->Show();
    ChoosePort(form, Controller.SlavePath());
    form->btnConnectPortClick(nullptr);
    form->QxStringGrid1->SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r)
        form->QxStringGrid1->SetCells(0, r, "G1 X" + std::to_string(r + 1) + " Y" + std::to_string(r % 7) + " F600");
    // The readouts and the switch are reached by name: their headers do not mix with the grid's.
    SetPropValue(form->FindComponent("btnStart"), "Checked", "False");
    form->btnStartProcessClick(nullptr);
    const TConsole& console = form->Console();
    // Every line but a report of motion shows "Idle" in a run: the picture is taken right after such a report.
    TComponent* state = form->FindComponent("labelStatus1");
    if (!ServeUntil([&] { return console.CurrentRow() >= RowsBeforeShot && GetPropValue(state, "Caption") == "Busy"; }))
        std::fprintf(stderr, "form1_run_gallery: the run did not get going\n");
    return form;
}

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
        argc, argv, "form1_run_gallery", [&] { return form = StartRun(controller); }, Probes);
    // Its settings are saved while the program's statics are still there.
    if (form) form->Free();
    return result;
}
