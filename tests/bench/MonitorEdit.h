#pragma once
// The monitor of the main window as the benchmarks build it: a read-only rich edit in Arial 8 with a vertical
// scroll bar, on a shown 300 x 400 form.

#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/RichEdit.h"

inline TRichEdit* ShownMonitorEdit(TForm*& Form, Integer Width)
{
    Form = new TForm(Application);
    Form->SetClientWidth(300);
    Form->SetClientHeight(400);
    auto* edit = new TRichEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(0, 0, Width, 400);
    edit->SetScrollBars(ssVertical);
    edit->SetReadOnly(true);
    edit->Font()->SetName("Arial");
    edit->Font()->SetSize(8);
    Form->Show();
    Application->ProcessMessages();
    return edit;
}
