#pragma once
// The program's seven windows, made in the program's order (the main window first: it is the application's
// main form, and its language controller is the master that passes every change of language on), the main
// window's parts handed to the generators, and freed in reverse.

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

    void Create();
    // The windows save their settings as they go; that needs the program's statics still alive.
    void Free();
    std::vector<TForm*> All() const;
};
