#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "platform/os/SignalFd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowPng.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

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

// The display went away: the machine is held and the settings saved, then the program ends at once, for
// nothing that runs at exit may touch the dead connection.
[[noreturn]] void EndWithoutDisplay(TForm1* Form)
{
    const AnsiString failure = Form ? Form->DisplayLost() : AnsiString();
    if (!Form) {
        std::fprintf(stderr, "zentavor: the display was lost\n");
    } else if (failure.empty()) {
        std::fprintf(stderr, "zentavor: the display was lost; the settings were saved\n");
    } else {
        std::fprintf(stderr, "zentavor: the display was lost; the settings could not be saved: %s\n", failure.c_str());
    }
    std::fflush(stderr);
    _exit(3);
}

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
        windows.Create();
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
        windows.Form1->CloseOnSignals(&signals);
        if (screenshot.FileName) Application->OnIdle = {&screenshot, &TScreenshot::Idle};
        Application->Run();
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
