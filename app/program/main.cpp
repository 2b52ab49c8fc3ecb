#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/program/DisplayLost.h"
#include "platform/os/SignalFd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Backend.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowPng.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// --screenshot <file.png>: the program saves its main window as soon as it is painted, then ends.
struct TScreenshot {
    const char* FileName = nullptr;
    bool Saved = false;

    void Idle(TObject* Sender, bool& Done)
    {
        Application->OnIdle = nullptr;
        try {
            SaveWindowAsPng(Application->MainForm(), FileName);
            Saved = true;
        } catch (const Exception& e) {
            std::fprintf(stderr, "zentavor: cannot save the screenshot: %s\n", e.Message().c_str());
        }
        Application->Terminate();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    TScreenshot screenshot;
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        screenshot.FileName = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: zentavor [--screenshot <file.png>]\n");
        return 2;
    }

    TProgramWindows windows;
    try {
        // Blocked before any thread starts, so the signals reach the loop and close the main window.
        TSignalFd signals({SIGINT, SIGTERM, SIGHUP});
        Application->Initialize();
        Backend();  // without a display, end before anything else
        Application->SetTitle("Zentavor");
        SetDisplayLostHandler([&windows] { EndWithoutDisplay(windows.Form1); });
        // Until the main window serves them, a signal ends the program, also while a box shows before it.
        EventLoop().WatchDescriptor(signals.Handle(), TDescriptorEvent::Bind([&signals](int) {
                                        if (!signals.Take().empty()) Application->Terminate();
                                    }),
                                    {});
        windows.Create();
        windows.Form1->CloseOnSignals(&signals);
        // A second copy: the main window's single-instance component has brought the first copy to the front
        // and ended the program before any window showed.
        if (windows.Form1->EndsAtOnce()) {
            const bool answered = windows.Form1->FirstCopyAnswered();
            windows.Free();
            if (answered) return 0;
            // It holds the settings and the port list; two copies would write over each other's.
            std::fprintf(stderr, "zentavor: another copy runs but does not answer (is it stopped?); this one ends\n");
            return 1;
        }
        windows.Form1->SetVersion(ZV_VERSION);
        if (screenshot.FileName) Application->OnIdle = {&screenshot, &TScreenshot::Idle};
        // A signal while a box showed has ended the program before its main window.
        if (!Application->Terminated()) Application->Run();
        // The windows go: a display lost from here on only ends the program.
        SetDisplayLostHandler([] { EndWithoutDisplay(nullptr); });
        windows.Free();
    } catch (const ENoDisplay& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    } catch (const Exception& e) {
        // No window can show it.
        std::fprintf(stderr, "zentavor: %s\n", e.Message().c_str());
        return 1;
    }
    return screenshot.FileName && !screenshot.Saved ? 1 : 0;
}
