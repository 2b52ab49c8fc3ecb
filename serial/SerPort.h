#pragma once
// The serial port component: one device, its line settings, writes and reads, and the events of a reader
// thread handed to the user-interface thread, for the port's own events and for linked components.

#include "platform/classes/Component.h"
#include "platform/os/SerialDevice.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Thread.h"
#include "serial/SerErrors.h"
#include "serial/SerSettings.h"
#include "serial/SerTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TCustomIniFile;
class TRegistryIniFile;
class TSerThread;

enum TTransferKind { tkWriteTransfer, tkReadTransfer };

// One write or read. Transfers complete before the call that starts them returns.
struct TransferRecord {
    TTransferKind Kind = tkWriteTransfer;
    AnsiString Data;       // a copy of the bytes written
    bool HasData = false;  // Data holds a copy
    Integer Transferred = 0;
};

class TCustomSerPort : public TComponent {
public:
    // How long a close waits at most for the bytes written to go out.
    static constexpr int CloseDrainMs = 1000;

    explicit TCustomSerPort(TComponent* AOwner);
    ~TCustomSerPort() override;

    void Open();
    // Lets the bytes written go out first and discards those received. Always ends the reader thread and
    // releases the device; a failure on the way is raised at the end.
    void Close();
    bool Connected() const { return connected_; }
    void SetConnected(bool Value);

    // The device name, such as "ttyUSB0", an announced port name or a path.
    const AnsiString& Port() const { return port_; }
    void SetPort(const AnsiString& Value);
    TBaudRate BaudRate() const { return baudRate_; }
    void SetBaudRate(TBaudRate Value) { ChangeLine(baudRate_, Value); }
    Integer CustomBaudRate() const { return customBaudRate_; }
    void SetCustomBaudRate(Integer Value) { ChangeLine(customBaudRate_, Value); }
    TStopBits StopBits() const { return stopBits_; }
    void SetStopBits(TStopBits Value) { ChangeLine(stopBits_, Value); }
    TDataBits DataBits() const { return dataBits_; }
    void SetDataBits(TDataBits Value) { ChangeLine(dataBits_, Value); }
    bool DiscardNull() const { return discardNull_; }
    void SetDiscardNull(bool Value) { ChangeLine(discardNull_, Value); }
    char EventChar() const { return eventChar_; }
    void SetEventChar(char Value) { ChangeLine(eventChar_, Value); }
    // Taken by the reader thread when the port opens.
    TSerEvents Events() const { return events_; }
    void SetEvents(const TSerEvents& Value) { events_ = Value; }

    // The groups; setting one copies all values of Value and applies the group.
    TSerBuffer* Buffer() const { return buffer_.get(); }
    void SetBuffer(TSerBuffer* Value);
    TSerParity* Parity() const { return parity_.get(); }
    void SetParity(TSerParity* Value);
    TSerTimeouts* Timeouts() const { return timeouts_.get(); }
    void SetTimeouts(TSerTimeouts* Value);
    TSerFlowControl* FlowControl() const { return flowControl_.get(); }
    void SetFlowControl(TSerFlowControl* Value);

    TSyncMethod SyncMethod() const { return syncMethod_; }
    // Error 14 while the port is open.
    void SetSyncMethod(TSyncMethod Value);
    const TStoredProps& StoredProps() const { return storedProps_; }
    void SetStoredProps(const TStoredProps& Value) { storedProps_ = Value; }
    // False while a receive link exists, whatever is stored.
    bool TriggersOnRxChar() const { return triggersOnRxChar_ && !hasReceiveLink_; }
    // Error 22 while a receive link exists.
    void SetTriggersOnRxChar(bool Value);
    Cardinal CodePage() const { return codePage_; }
    void SetCodePage(Cardinal Value) { codePage_ = Value; }
    TThreadPriority EventThreadPriority() const { return threadPriority_; }
    void SetEventThreadPriority(TThreadPriority Value) { threadPriority_ = Value; }

    // Writes the bytes and waits until the device took them all; returns their number. The bytes also go to
    // every link's SentBuffer. A failed write raises error 2 with the bytes that went out before it (Written);
    // when OnException takes the error, those bytes are what the write returns and the links hear of.
    Integer WriteStr(const AnsiString& Text);
    // Reads what has arrived, at most Count bytes, without waiting; returns their number.
    Integer ReadBuffer(void* Buffer, Integer Count);
    Integer WriteBufferAsync(const void* Buffer, Integer Count, TransferRecord* Transfer);
    Integer WriteTextAsync(const AnsiString& Text, TransferRecord* Transfer);
    Integer ReadBufferAsync(void* Buffer, Integer Count, TransferRecord* Transfer);
    // The bytes of the transfer; tells the links what it did.
    Integer WaitForTransfer(TransferRecord* Transfer);
    // Discards both driver queues.
    void AbortTransfers();

    Integer PendingInputCount();
    TSerModemSignals ModemSignals();
    // The line errors since the last query; ceIO once after the device failed or vanished.
    TSerErrors LineErrors();

    void AttachLink(TSerLink* Link);
    void DetachLink(TSerLink* Link);

    // The groups of StoredProps as values of the registry key (its own values, not a sub-key's).
    virtual void StoreRegistry(TRegistryIniFile* Key);
    // The groups of StoredProps in the section named after the component.
    virtual void StoreIniFile(TCustomIniFile* IniFile);
    // Values the key does not hold leave their settings as they are.
    virtual void LoadRegistry(TRegistryIniFile* Key);
    virtual void LoadIniFile(TCustomIniFile* IniFile);

    void Loaded() override;

    TNotifyEvent OnAfterOpen;
    TNotifyEvent OnAfterClose;
    TNotifyEvent OnBeforeOpen;
    TNotifyEvent OnBeforeClose;
    TRxCharEvent OnRxChar;
    TRxBufEvent OnRxBuf;
    TNotifyEvent OnTxEmpty;
    TNotifyEvent OnBreak;
    TNotifyEvent OnRing;
    TNotifyEvent OnRxFlag;
    TNotifyEvent OnRx80Full;
    TSerSignalEvent OnCTSChange;
    TSerSignalEvent OnDSRChange;
    TSerSignalEvent OnRLSDChange;
    TSerErrorEvent OnError;
    TSerExceptionEvent OnException;

protected:
    virtual void DoAfterClose();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoBeforeOpen();
    virtual void DoRxChar(Integer Count);
    virtual void DoRxBuf(const void* Buffer, Integer Count);
    // Runs only while OnTxEmpty or a link's transmit handler is assigned: without one no write asks the reader
    // thread to watch the output queue.
    virtual void DoTxEmpty();
    virtual void DoBreak();
    virtual void DoRing();
    virtual void DoRxFlag();
    virtual void DoCTSChange(bool OnOff);
    virtual void DoDSRChange(bool OnOff);
    virtual void DoError(TSerErrors Errors);
    virtual void DoRLSDChange(bool OnOff);
    virtual void DoRx80Full();
    // Each does nothing unless the port is open and neither loading nor designing.
    virtual void ApplyLineSettings();
    virtual void ApplyTimeoutSettings();
    virtual void ApplyBufferSizes();

    virtual void OpenDevice();
    virtual void CloseDevice();
    // Buffer sizes, line settings, then time-outs.
    virtual void ConfigurePort();

    // Raises the error of the table, or hands it to OnException and returns. Written: see ESerPort.
    void RaisePortError(Integer Code, Int64 WinError = 0, Integer Written = 0);

    // The dispatch steps of the events in the set, in their order, while the port stays open.
    void RunPendingEvents(const TSerEvents& Events, const TSerThread* Thread = nullptr);
    void DispatchError();
    void DispatchRxChar();
    Integer ReceivedCount();
    void DispatchTxEmpty();
    void DispatchBreak();
    void DispatchRing();
    void DispatchCTSChange();
    void DispatchDSRChange();
    void DispatchRLSDChange();
    void DispatchRxFlag();
    void DispatchRx80Full();

    void SignalLinks(TSerSignalEvent TSerLink::*Handler, bool OnOff);
    void NotifyLinks(TNotifyEvent TSerLink::*Handler);
    void PassSentDataToLinks(const void* Buffer, Integer Count);

private:
    friend class TSerThread;
    friend class TSerTimeouts;
    friend class TSerFlowControl;
    friend class TSerParity;
    friend class TSerBuffer;

    template <class T>
    void ChangeLine(T& Field, const T& Value)
    {
        AssignIfChanged(Field, Value, [this] { ApplyLineSettings(); });
    }
    bool CanApply() const;
    bool Designing() const;
    TSerialSettings DeviceSettings() const;
    void ConfigureDevice(Integer ErrorCode);
    // Runs a call on the device; a system error goes to the error path with the code.
    template <class F>
    auto OnDevice(Integer ErrorCode, F&& Call);
    // The reader thread is made before the after-open notices, so that writes in them know what it will
    // watch, and started after them.
    void CreateThread();
    void StartThread(UInt64 Opening);
    void StopThread();
    void AfterOpen();
    void BeforeClose();
    // Lets what was written go out, for at most CloseDrainMs, and discards the input.
    void FinishTransfers();
    // Errors 4 and 24; false when the transfer cannot go on.
    bool StartTransfer(TransferRecord* Transfer, TTransferKind Kind);
    // Reads the waiting bytes for the port's event and the receive links; false when nobody took them.
    bool ReadReceived(Integer Count);
    bool LinkListed(TSerLink* Link) const;
    template <class E>
    bool AnyLinkHas(E TSerLink::*Handler) const;
    // A handler listens for the transmit-empty event of a reader thread that watches for it.
    bool AwaitsTxEmpty() const;
    void UpdateReceiveLink();
    template <class F>
    void ForEachLink(F&& Call);
    void DispatchSignal(TSerModemSignal Signal, TSerSignalEvent TSerLink::*Handler,
                        void (TCustomSerPort::*Raise)(bool));

    // The reader thread's hand-over, on the thread the sync method gives.
    void HandOver(TSerThread* Thread, const TSerEvents& Events);
    void DispatchEvent(TSerEvent Event);
    void HandOverWndProc(TMessage& Message);

    // Threads. The port belongs to the thread that opens and closes it. The reader thread reads the atomics
    // below; without sync (smNone) the dispatch and its handlers run there too, taking the link list under
    // linksMutex_ and using the device, which serves both threads. A link detached meanwhile may still hear
    // the event in progress.
    // Open: device, settings, connected_, reader made, after-open notices, then the reader starts.
    // Close: before-close notices, drain and purge, reader_ cleared, the reader stopped and waited for (a close from
    // inside its own dispatch leaves it to end by itself), device closed, connected_ cleared, notices.
    AnsiString port_ = "COM1";
    std::atomic<bool> connected_{false};
    TBaudRate baudRate_ = br9600;
    Integer customBaudRate_ = 9600;
    TStopBits stopBits_ = sbOneStopBit;
    TDataBits dataBits_ = dbEight;
    bool discardNull_ = false;
    char eventChar_ = 0;
    TSerEvents events_ = AllSerEvents;
    std::unique_ptr<TSerBuffer> buffer_;
    std::unique_ptr<TSerParity> parity_;
    std::unique_ptr<TSerTimeouts> timeouts_;
    std::unique_ptr<TSerFlowControl> flowControl_;
    TSyncMethod syncMethod_ = smThreadSync;
    TStoredProps storedProps_{spBasic};
    bool triggersOnRxChar_ = true;
    Cardinal codePage_ = 0;
    TThreadPriority threadPriority_ = tpNormal;

    TSerialDevice device_;
    std::atomic<bool> ioFailure_{false};  // set by the reader thread when the device failed
    mutable std::mutex linksMutex_;  // guards links_; never held while a handler runs
    std::vector<TSerLink*> links_;
    std::atomic<bool> hasReceiveLink_{false};
    std::unique_ptr<TSerThread> thread_;       // the owner's handle of the reader
    std::atomic<TSerThread*> reader_{nullptr};  // the reader whose events are dispatched; cleared before it stops
    std::atomic<UInt64> opening_{0};           // counts the openings
    HWND window_ = 0;
};

// Binding of a linked component (Client, whose Link it is) to another port: the link leaves From, unless that
// port was destroyed meanwhile, and joins To; Client hears of To's destruction.
void MoveSerLink(TComponent* Client, TSerLink* Link, TCustomSerPort* From, TCustomSerPort* To);

class TSerPort : public TCustomSerPort {
public:
    using TCustomSerPort::TCustomSerPort;
};
