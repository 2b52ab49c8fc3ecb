// Streams 100,000 rows through the console's handlers and the serial component to a simulated controller on a
// pseudo-terminal that answers at once, with the status poll on, as a run does (a window without pixels in
// place of the main window). Every 10,000 rows the run waits while a bare loop of write and read streams on a
// terminal pair of its own, so that a busy machine slows both alike. Prints the console's and the bare loop's
// median rates and their ratio, the processor time of the last rounds of 10,000 rows against the first ones,
// and how late a 10 ms timer fired at worst, against their goals.

#include "app/console/SerialConsolePort.h"
#include "serial/SerDataPacket.h"
#include "serial/SerPort.h"
#include "tests/app/console/ConsoleFakes.h"
#include "tests/bench/StreamRounds.h"

#include <thread>

using namespace streamrounds;

namespace {

// The window with real waits and a real poll timer.
class TStreamWindow : public TFakeWindow {
public:
    TStreamWindow()
    {
        poll.SetEnabled(false);
        poll.SetInterval(150);
    }
    void ProcessMessages() override { EventLoop().ProcessMessages(); }
    void Sleep(Integer Milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }
    void SetPollTimer(bool Enabled) override { poll.SetEnabled(Enabled); }
    TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) override
    {
        const auto until = TSteady::now() + std::chrono::milliseconds(100);
        while (TSteady::now() < until) EventLoop().ProcessMessages();
        return TFakeWindow::MessageBox(Text, Caption, Kind);
    }

    TTimer poll{nullptr};
};

}  // namespace

int main()
{
    TSimulatedController controller;
    controller.Start();
    TSerPort port(nullptr);
    TSerDataPacket packets(nullptr);
    TSerialConsolePort line(port, packets);
    TGridModel grid;
    TStreamWindow window;
    TConsole console(window, line, grid, TFormatSettings::Invariant());
    port.SetBaudRate(br115200);
    port.SetTriggersOnRxChar(false);
    packets.SetSerPort(&port);
    packets.OnPacket = TSerStrEvent::Bind([&](TObject*, const AnsiString& text) { console.Receive(text); });
    window.poll.SetOnTimer(TNotifyEvent::Bind([&](TObject*) { console.PollTimer(); }));
    window.portName = controller.SlavePath();
    console.ConnectClick();
    if (!port.Connected()) {
        std::printf("the console did not connect\n");
        return 1;
    }

    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(3);
    grid.SetRowCount(Rows);
    for (Integer r = 0; r < Rows; ++r) grid.SetCells(0, r, "G90");

    console.StartClick(false);
    const TFigures figures = Measure([&] { return console.FileRunActive(); }, [&] { return console.CurrentRow(); });
    bool answered = true;
    for (Integer r = 0; r < Rows; ++r) answered &= grid.Cells(2, r) == "ok";
    if (figures.BareFailed || figures.Segments.size() < 6 || !answered) {
        std::printf("the run did not complete: %zu segments\n", figures.Segments.size());
        return 1;
    }
    return Report("console", figures) ? 0 : 1;
}
