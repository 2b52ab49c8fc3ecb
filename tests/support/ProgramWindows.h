#pragma once
// The program's seven windows, made in the program's order (the main window first, so that its language
// controller is the master that passes every change of language on) and freed in reverse.

#include "app/MainForm.h"
#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/InfoWindow.h"
#include "app/dialogs/SettingsWindow.h"
#include "generators/ConverterWindow.h"
#include "generators/JobWindow.h"
#include "generators/PleaseWaitWindow.h"

#include <vector>

struct TProgramWindows {
    TForm1* Form1 = nullptr;
    TFormInfo* FormInfo = nullptr;
    TFormHilfe* FormHilfe = nullptr;
    TFormEinstellung* FormEinstellung = nullptr;
    TFormExcellon* FormExcellon = nullptr;
    TFormPleaseWait* FormPleaseWait = nullptr;
    TFormJob* FormJob = nullptr;

    TProgramWindows()
    {
        Application->CreateForm(Form1);
        Application->CreateForm(FormInfo);
        Application->CreateForm(FormHilfe);
        Application->CreateForm(FormEinstellung);
        Application->CreateForm(FormExcellon);
        Application->CreateForm(FormPleaseWait);
        Application->CreateForm(FormJob);
        Form1->SetFormEinstellung(FormEinstellung);
    }
    ~TProgramWindows()
    {
        const std::vector<TForm*> all = All();
        for (auto window = all.rbegin(); window != all.rend(); ++window) (*window)->Free();
    }
    TProgramWindows(const TProgramWindows&) = delete;
    TProgramWindows& operator=(const TProgramWindows&) = delete;

    std::vector<TForm*> All() const
    {
        return {Form1, FormInfo, FormHilfe, FormEinstellung, FormExcellon, FormPleaseWait, FormJob};
    }
};
