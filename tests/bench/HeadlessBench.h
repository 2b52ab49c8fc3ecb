#pragma once
// For benchmarks of controls on the headless backend: the processor time of a step with its painting, and
// controls placed on a form.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"

#include "tests/bench/ProcessUsage.h"

#include <functional>
#include <memory>

// The processor time of Body, with messages pumped afterwards so that painting is counted.
inline double Seconds(const std::function<void()>& Body)
{
    const double before = CpuSeconds(ProcessUsage());
    Body();
    Application->ProcessMessages();
    return CpuSeconds(ProcessUsage()) - before;
}

// Starts the application on the headless backend and gives it a form of the client size (not yet shown).
inline TForm* HeadlessForm(Integer ClientWidth, Integer ClientHeight)
{
    SetBackend(std::make_unique<THeadlessBackend>());
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetClientWidth(ClientWidth);
    form->SetClientHeight(ClientHeight);
    return form;
}

// A control of Form, at the left edge.
template <class T>
T* Place(TForm* Form, Integer Top, Integer Width, Integer Height)
{
    auto* control = new T(Form);
    control->SetParent(Form);
    control->SetBounds(0, Top, Width, Height);
    return control;
}
