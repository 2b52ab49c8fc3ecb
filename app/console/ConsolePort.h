#pragma once
// The console's side of the serial line: open, close and write. Received lines are handed to the console
// by whoever cuts them (TConsole::Receive).

#include "platform/rtl/Types.h"

// What the board has sent so far: the bytes read from the port, and those waiting in the driver to be read.
// Bytes wait there while a received line is still being dispatched (a box shown meanwhile, say).
struct TPortArrivals {
    UInt64 Read = 0;
    UInt64 Waiting = 0;
};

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
    // Never raises; nothing waits on a closed port.
    virtual TPortArrivals Arrivals() = 0;
};
