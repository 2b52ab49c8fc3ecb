#pragma once
// For benchmarks of the main window: Form1 shown on the headless backend, driven like an operator.

#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/app/window/OperatorForm1.h"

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
