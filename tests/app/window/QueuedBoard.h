#pragma once
// The fake board whose replies reach the main window's console as received lines do: when the window
// serves its messages.

#include "app/MainForm.h"
#include "platform/ui/EventLoop.h"
#include "tests/app/console/ConsoleFakes.h"

class TQueuedBoard : public TFakeBoard {
public:
    TForm1* Window = nullptr;
    void Write(const AnsiString& Bytes) override
    {
        TFakeBoard::Write(Bytes);
        EventLoop().Queue([this] { if (Window) Deliver(Window->Console()); }, this, true);
    }
};
