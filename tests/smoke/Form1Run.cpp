#include "tests/smoke/Form1Run.h"

#include "controls/extended/QxStringGrid.h"
#include "platform/classes/TypeInfo.h"
#include "platform/ui/EventLoop.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr Integer Rows = 40;
constexpr Integer RowsBeforeShot = 3;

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

}  // namespace

TSimulatedControllerOptions SlowBoard()
{
    TSimulatedControllerOptions options;
    options.MoveTimeMs = 1000;
    options.PlannerBlocks = 2;  // a move waits behind the running one: the board stays in Run between rows
    return options;
}

TForm1* StartRun(const AnsiString& Port)
{
    TForm1* form = MakeForm1();
    form->Show();
    ChoosePort(form, Port);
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
        std::fprintf(stderr, "the run did not get going\n");
    return form;
}
