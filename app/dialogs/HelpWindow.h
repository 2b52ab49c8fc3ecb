#pragma once
// The help window: three read-only pages of help text, shown beside the main window.

#include "platform/ui/Forms.h"

class TFormHilfe : public TForm {
public:
    explicit TFormHilfe(TComponent* AOwner) : TForm(AOwner) {}
    static const TPublished<TFormHilfe> Published;

    void btnStop2Click(TObject* Sender);
};
