/*
 * Sets up the application, creates one captioned main form and runs its message loop.
 */
#include "platform/ui/Forms.h"

int main()
{
    Application->Initialize();
    Application->SetTitle("Zentavor");
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->SetCaption("Zentavor");
    Application->Run();
    return 0;
}
