#pragma once
// For benchmarks of the main window: Form1 shown on the headless backend, driven like an operator.

#include "platform/backend/headless/HeadlessBackend.h"
#include "serial/SerPort.h"
#include "tests/app/window/OperatorForm1.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <cstdio>

#include <memory>

inline TForm1* HeadlessForm1()
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    TForm1* form = MakeForm1();
    form->Show();
    Application->ProcessMessages();
    return form;
}

// Form1 connected to the simulated controller's port; nothing, said on the output, when it did not connect.
inline TForm1* ConnectedForm1(TSimulatedController& Controller)
{
    TForm1* form = HeadlessForm1();
    ChoosePort(form, Controller.SlavePath());
    form->btnConnectPortClick(nullptr);
    if (form->SerPort1->Connected()) return form;
    std::printf("the window did not connect\n");
    return nullptr;
}
