#include "app/ProgramWindows.h"
#include "platform/os/SignalFd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Backend.h"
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
        windows.Create();
        // A second copy: the main window's single-instance component has brought the first copy to the front
        // and ended the program before any window showed.
        if (windows.Form1->EndsAtOnce()) {
            windows.Free();
            return 0;
        }
        windows.Form1->SetVersion(ZV_VERSION);
        windows.Form1->CloseOnSignals(&signals);
        if (screenshot.FileName) Application->OnIdle = {&screenshot, &TScreenshot::Idle};
        Application->Run();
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
