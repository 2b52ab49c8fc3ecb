#pragma once
// Form1 as the program makes it, for the benchmarks and smoke programs that drive it like an operator: the
// texts from the source tree's language files, and message boxes that stay up a moment while the loop is
// served and then take their default answer.

#include "app/MainForm.h"
#include "platform/ui/Dialogs.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/EventLoop.h"
#include "serial/SerComboBox.h"
#include "tests/support/SourceLanguageFiles.h"

#include <chrono>

inline TForm1* MakeForm1()
{
    SetMessageBoxHandler([](const TMessageBoxRequest& Request) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < until) EventLoop().ProcessMessages();
        return Request.DefaultAnswer;
    });
    UseSourceLanguageFiles();
    TForm1* form = nullptr;
    Application->CreateForm(form);
    return form;
}

// Picks a port that the port list does not show, such as a simulated controller's terminal.
inline void ChoosePort(TForm1* Form, const AnsiString& Path)
{
    Form->SerComboBox1->Items()->Add(Path);
    Form->SerComboBox1->SetItemIndex(Form->SerComboBox1->Items()->Count() - 1);
}
