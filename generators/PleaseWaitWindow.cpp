/*
 * Shows and hides the please-wait window, accepting a null window; showing also processes the
 * application's waiting messages.
 */
#include "generators/PleaseWaitWindow.h"

const TPublished<TFormPleaseWait> TFormPleaseWait::Published;

void ShowPleaseWait(TFormPleaseWait* Window)
{
    if (Window) {
        Window->Show();
        Window->Update();
    }
    Application->ProcessMessages();
}

void HidePleaseWait(TFormPleaseWait* Window)
{
    if (Window) Window->Hide();
}
