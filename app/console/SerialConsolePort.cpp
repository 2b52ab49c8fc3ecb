#include "app/console/SerialConsolePort.h"

#include "platform/rtl/Exceptions.h"
#include "serial/SerDataPacket.h"
#include "serial/SerPort.h"

void TSerialConsolePort::Open(const AnsiString& Name)
{
    // Setting an unchanged stop string keeps the buffer: a partial line of the last session is dropped here.
    packets_.SetStopString("\n");
    packets_.ClearBuffer();
    port_.SetPort(Name);
    port_.Open();
}

void TSerialConsolePort::Close()
{
    try {
        port_.Close();
    } catch (const Exception&) {
        // a vanished device fails its purge after the port was closed
    }
}

bool TSerialConsolePort::Connected() const
{
    return port_.Connected();
}

void TSerialConsolePort::Write(const AnsiString& Bytes)
{
    port_.WriteStr(Bytes);
}
