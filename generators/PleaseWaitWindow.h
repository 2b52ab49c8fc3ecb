#pragma once
// The please-wait window: a small box that stays on top while a longer operation runs. It has no behaviour
// of its own; the windows that run the operations show and hide it.

#include "platform/ui/Forms.h"

class TFormPleaseWait : public TForm {
public:
    explicit TFormPleaseWait(TComponent* AOwner) : TForm(AOwner) {}
    static const TPublished<TFormPleaseWait> Published;
};

// Shows the window (when there is one), painted at once, and lets the others paint; or hides it.
void ShowPleaseWait(TFormPleaseWait* Window);
void HidePleaseWait(TFormPleaseWait* Window);
