#include "app/console/SerialConsolePort.h"

#include "platform/rtl/Exceptions.h"
#include "serial/SerDataPacket.h"
#include "serial/SerPort.h"

TSerialConsolePort::TSerialConsolePort(TCustomSerPort& Port, TSerDataPacket& Packets)
    : port_(Port), packets_(Packets), link_(std::make_unique<TSerLink>())
{
    link_->ReceivedBuffer = TRxBufEvent(this, &TSerialConsolePort::Counted);
}

TSerialConsolePort::~TSerialConsolePort()
{
    if (link_->Port()) port_.DetachLink(link_.get());
}

void TSerialConsolePort::Counted(TObject*, const void*, Integer Count)
{
    read_ += static_cast<UInt64>(Count);
}

void TSerialConsolePort::Open(const AnsiString& Name)
{
    // Setting an unchanged stop string keeps the buffer: a partial line of the last session is dropped here.
    packets_.SetStopString("\n");
    packets_.ClearBuffer();
    // Linked at the first opening, when the port's settings are made.
    if (!link_->Port()) port_.AttachLink(link_.get());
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

TPortArrivals TSerialConsolePort::Arrivals()
{
    TPortArrivals arrivals{read_, 0};
    if (!port_.Connected()) return arrivals;
    try {
        arrivals.Waiting = static_cast<UInt64>(std::max<Integer>(port_.PendingInputCount(), 0));
    } catch (const Exception&) {
        // a failed device is told by the port's error event
    }
    return arrivals;
}
