/*
 * Turns numeric failure codes into messages and exceptions, and a driver's line-error flags into
 * the port's error set. FromCode takes its text from SerErrorMessage, which reads the table by
 * position.
 */
#include "serial/SerErrors.h"

#include "platform/os/SerialDevice.h"

namespace {

// The order is the numbering: code n is entry n - 1, so a new message belongs at the end; one put
// in between would shift the texts of the codes behind it.
constexpr const char* kMessages[] = {
    "Unable to open com port",
    "WriteFile function failed",
    "ReadFile function failed",
    "Invalid Async parameter",
    "PurgeComm function failed",
    "Unable to get async status",
    "SetCommState function failed",
    "SetCommTimeouts failed",
    "SetupComm function failed",
    "ClearCommError function failed",
    "GetCommModemStatus function failed",
    "EscapeCommFunction function failed",
    "TransmitCommChar function failed",
    "Cannot set property while connected",
    "EnumPorts function failed",
    "Failed to store settings",
    "Failed to load settings",
    "Link (un)registration failed",
    "Cannot change led state if SerPort is selected",
    "Cannot wait for event if event thread is created",
    "WaitForEvent method failed",
    "A component is linked to OnRxBuf event",
    "Registry error",
    "Port Not Open",
};

}  // namespace

AnsiString SerErrorMessage(Integer Code)
{
    if (Code < 1 || Code > static_cast<Integer>(std::size(kMessages))) return AnsiString();
    return kMessages[Code - 1];
}

ESerPort ESerPort::FromCode(Integer Code, Int64 WinError)
{
    // FromCode(1, 5) reads "Unable to open com port (Error: 5)"; a WinError of 0 or less adds
    // nothing and is stored as -1.
    if (WinError > 0) return ESerPort(SerErrorMessage(Code) + Format(" (Error: %d)", {WinError}), Code, WinError);
    return ESerPort(SerErrorMessage(Code), Code, -1);
}

TSerErrors SerErrorsOf(const TLineErrors& Found, bool ParityCheck)
{
    TSerErrors errors;
    if (Found.Frame) errors << ceFrame;
    if (Found.Parity && ParityCheck) errors << ceRxParity;
    if (Found.Overrun) errors << ceOverrun;
    if (Found.Break) errors << ceBreak;
    if (Found.RxOver) errors << ceRxOver;
    return errors;
}
