// The main window in the middle of a run, for the display-loss test that has another program destroy it:
// the program then ends as the program does when its display is lost. The simulated controller runs in a
// process of its own, so that it outlives the program; once the program has ended and the port is closed,
// it writes what it received to the report file. Says "running" on its standard output once the run is going.
// Usage: form1_window_gone <report file>

#include "app/program/DisplayLost.h"
#include "platform/ui/Backend.h"
#include "tests/smoke/Form1Run.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

// Runs the board; tells the program its port through PortOut; ends once ProgramEnded reads the end of the
// program's pipe.
[[noreturn]] void RunBoard(int PortOut, int ProgramEnded, const AnsiString& Report)
{
    TSimulatedController board(SlowBoard());
    board.Start();
    const AnsiString& port = board.SlavePath();
    const bool told = write(PortOut, port.data(), port.size()) == static_cast<ssize_t>(port.size());
    close(PortOut);
    char byte = 0;
    while (told && (read(ProgramEnded, &byte, 1) > 0 || errno == EINTR)) {
    }
    // The program's descriptors closed with it; the board may still be reading what came before.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (board.Hangups() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const TTranscript transcript = board.Transcript();
    board.Stop();
    {
        std::ofstream out(Report + ".new");
        out << "lines " << transcript.Lines.size() << "\n";
        out << "feed hold " << (transcript.Bytes.find('!') != AnsiString::npos ? "received" : "missing") << "\n";
    }
    std::rename((Report + ".new").c_str(), Report.c_str());
    _exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: form1_window_gone <report file>\n");
        return 2;
    }
    int portPipe[2];
    int endPipe[2];
    if (pipe(portPipe) != 0 || pipe(endPipe) != 0) return 1;
    // Before any thread starts.
    const pid_t board = fork();
    if (board < 0) return 1;
    if (board == 0) {
        close(portPipe[0]);
        close(endPipe[1]);
        RunBoard(portPipe[1], endPipe[0], argv[1]);
    }
    close(portPipe[1]);
    close(endPipe[0]);
    char path[256] = {};
    if (read(portPipe[0], path, sizeof path - 1) <= 0) return 1;
    close(portPipe[0]);

    Application->Initialize();
    Backend();
    TForm1* form = nullptr;
    SetDisplayLostHandler([&form] { EndWithoutDisplay(form); });
    form = StartRun(path);
    form->SetVersion("test");
    // The test destroys the window once the run is going.
    std::printf("running\n");
    std::fflush(stdout);
    Application->Run();
    // Only the display-lost path ends this program.
    form->Free();
    return 1;
}
