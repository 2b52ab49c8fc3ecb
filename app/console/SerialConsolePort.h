#pragma once
// The console's port on the serial component and its packet component.

#include "app/console/ConsolePort.h"

class TCustomSerPort;
class TSerDataPacket;

class TSerialConsolePort : public TConsolePort {
public:
    TSerialConsolePort(TCustomSerPort& Port, TSerDataPacket& Packets) : port_(Port), packets_(Packets) {}

    void Open(const AnsiString& Name) override;
    void Close() override;
    bool Connected() const override;
    void Write(const AnsiString& Bytes) override;

private:
    TCustomSerPort& port_;
    TSerDataPacket& packets_;
};
