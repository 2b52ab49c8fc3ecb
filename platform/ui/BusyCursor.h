#pragma once
// The busy cursor while a long task runs on the user-interface thread (a file loads), then the one before.

#include "platform/ui/Forms.h"

class TBusyCursor {
public:
    TBusyCursor() : saved_(Screen ? Screen->Cursor() : crDefault)
    {
        if (Screen) Screen->SetCursor(crHourGlass);
    }
    ~TBusyCursor()
    {
        if (Screen) Screen->SetCursor(saved_);
    }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    TCursor saved_;
};
