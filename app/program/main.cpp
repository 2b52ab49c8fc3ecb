#include "app/MainForm.h"
#include "controls/extended/QxStringGrid.h"
#include "generators/ConverterWindow.h"
#include "generators/PleaseWaitWindow.h"
#include "instruments/RockerSwitch.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowPng.h"
#include "platform/ui/stdctrls/Label.h"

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

// The converter fills the main window's grid, line count and start switch; both use the please-wait window.
void HandOver(TForm1& Form1, TFormExcellon& FormExcellon, TFormPleaseWait& FormPleaseWait)
{
    FormExcellon.SetQxStringGrid1(Form1.QxStringGrid1);
    FormExcellon.SetLabel6(Form1.Label6);
    FormExcellon.SetbtnStart(Form1.btnStart);
    FormExcellon.SetZvSysInfo1(Form1.ZvSysInfo1);
    FormExcellon.SetFormPleaseWait(&FormPleaseWait);
    Form1.SetFormExcellon(&FormExcellon);
    Form1.SetFormPleaseWait(&FormPleaseWait);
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

    try {
        Application->Initialize();
        Backend();  // without a display, end before anything else
        Application->SetTitle("Zentavor");
        TForm1* form1 = nullptr;
        Application->CreateForm(form1);
        TFormExcellon* formExcellon = nullptr;
        Application->CreateForm(formExcellon);
        TFormPleaseWait* formPleaseWait = nullptr;
        Application->CreateForm(formPleaseWait);
        HandOver(*form1, *formExcellon, *formPleaseWait);
        if (screenshot.FileName) Application->OnIdle = {&screenshot, &TScreenshot::Idle};
        Application->Run();
        // The windows save their settings as they go; that needs the program's statics still alive.
        formPleaseWait->Free();
        formExcellon->Free();
        form1->Free();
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
