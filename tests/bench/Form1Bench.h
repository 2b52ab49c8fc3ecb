#pragma once
// For benchmarks of the main window: Form1 shown on the headless backend, driven like an operator.

#include "platform/backend/headless/HeadlessBackend.h"
#include "serial/SerPort.h"
#include "tests/app/window/OperatorForm1.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <chrono>
#include <cstdio>
#include <functional>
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

// Serves the loop as the running program does (painting at most once a frame) until Done holds; false when it
// did not within Seconds.
inline bool ServeUntil(const std::function<bool()>& Done, int Seconds = 30)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!Done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        EventLoop().HandleMessage();
    }
    return true;
}
