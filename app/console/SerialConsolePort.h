#pragma once
// The console's port on the serial component and its packet component.

#include "app/console/ConsolePort.h"
#include "platform/rtl/TObject.h"

#include <memory>

class TCustomSerPort;
class TSerDataPacket;
class TSerLink;

class TSerialConsolePort : public TConsolePort {
public:
    TSerialConsolePort(TCustomSerPort& Port, TSerDataPacket& Packets);
    ~TSerialConsolePort() override;

    void Open(const AnsiString& Name) override;
    void Close() override;
    bool Connected() const override;
    void Write(const AnsiString& Bytes) override;
    TPortArrivals Arrivals() override;

private:
    void Counted(TObject* Sender, const void* Buffer, Integer Count);

    TCustomSerPort& port_;
    TSerDataPacket& packets_;
    // Counts the bytes read, whoever reads them.
    std::unique_ptr<TSerLink> link_;
    UInt64 read_ = 0;
};
