#pragma once
// The console's side of the serial line: open, close and write. Received lines are handed to the console
// by whoever cuts them (TConsole::Receive).

#include "platform/rtl/Types.h"

class TConsolePort {
public:
    virtual ~TConsolePort() = default;
    // Opens the named port, raising when it cannot; the line cutter starts afresh (stop string LF, buffer
    // emptied).
    virtual void Open(const AnsiString& Name) = 0;
    // Closes the port; never raises.
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
    // Writes every byte or raises.
    virtual void Write(const AnsiString& Bytes) = 0;
};
