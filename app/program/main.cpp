#include "app/MainForm.h"
#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/InfoWindow.h"
#include "app/dialogs/SettingsWindow.h"
#include "controls/foundation/ZvApplication.h"
#include "controls/extended/QxStringGrid.h"
#include "generators/ConverterWindow.h"
#include "generators/JobWindow.h"
#include "generators/PleaseWaitWindow.h"
#include "instruments/RockerSwitch.h"
#include "platform/os/SignalFd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowPng.h"
#include "platform/ui/stdctrls/Label.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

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

// The windows in the order they are made, freed in reverse.
struct TWindows {
    TForm1* Form1 = nullptr;
    TFormInfo* FormInfo = nullptr;
    TFormHilfe* FormHilfe = nullptr;
    TFormEinstellung* FormEinstellung = nullptr;
    TFormExcellon* FormExcellon = nullptr;
    TFormPleaseWait* FormPleaseWait = nullptr;
    TFormJob* FormJob = nullptr;

    void Create()
    {
        Application->CreateForm(Form1);
        Application->CreateForm(FormInfo);
        Application->CreateForm(FormHilfe);
        Application->CreateForm(FormEinstellung);
        Application->CreateForm(FormExcellon);
        Application->CreateForm(FormPleaseWait);
        Application->CreateForm(FormJob);
    }
    void Free()
    {
        TForm* const windows[] = {FormJob, FormPleaseWait, FormExcellon, FormEinstellung, FormHilfe, FormInfo, Form1};
        for (TForm* window : windows) {
            if (window) window->Free();
        }
    }
};

// The generators fill the main window's grid, line count and start switch; both use the please-wait window.
template <class TWindow>
void HandOverMainParts(TForm1& Form1, TWindow& Window, TFormPleaseWait& FormPleaseWait)
{
    Window.SetQxStringGrid1(Form1.QxStringGrid1);
    Window.SetLabel6(Form1.Label6);
    Window.SetbtnStart(Form1.btnStart);
    Window.SetZvSysInfo1(Form1.ZvSysInfo1);
    Window.SetFormPleaseWait(&FormPleaseWait);
}

void HandOver(TWindows& W)
{
    HandOverMainParts(*W.Form1, *W.FormExcellon, *W.FormPleaseWait);
    HandOverMainParts(*W.Form1, *W.FormJob, *W.FormPleaseWait);
    W.Form1->SetFormExcellon(W.FormExcellon);
    W.Form1->SetFormPleaseWait(W.FormPleaseWait);
    W.Form1->SetFormJob(W.FormJob);
    W.Form1->SetFormInfo(W.FormInfo);
    W.Form1->SetFormHilfe(W.FormHilfe);
    W.Form1->SetFormEinstellung(W.FormEinstellung);
    W.Form1->SetVersion(ZV_VERSION);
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

    TWindows windows;
    try {
        // Blocked before any thread starts, so the signals reach the loop and close the main window.
        TSignalFd signals({SIGINT, SIGTERM, SIGHUP});
        Application->Initialize();
        // A second copy brings the first to the front and ends before any window or write.
        if (ZvApplication()->SecondInstance) {
            ZvApplication()->ActivateFirstInstance();
            return 0;
        }
        Backend();  // without a display, end before anything else
        Application->SetTitle("Zentavor");
        windows.Create();
        HandOver(windows);
        windows.Form1->CloseOnSignals(&signals);
        if (screenshot.FileName) Application->OnIdle = {&screenshot, &TScreenshot::Idle};
        Application->Run();
        // The windows save their settings as they go; that needs the program's statics still alive.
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
