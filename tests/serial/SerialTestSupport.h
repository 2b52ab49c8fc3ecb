#pragma once
// Helpers of the serial component's tests: serving the user-interface loop, and a record of everything a
// port and its links report, in order.

#include "platform/rtl/Numbers.h"
#include "platform/ui/EventLoop.h"
#include "serial/SerPort.h"
#include "tools/simulated-controller/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Serves the user-interface loop until Done holds; false when TimeoutMs passed first.
inline bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        EventLoop().ProcessMessages();
        if (Done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Serves the loop for a while, for tests that show that something does not happen.
inline void PumpFor(int Milliseconds)
{
    PumpUntil([] { return false; }, Milliseconds);
}

// Records the port's events and a link's handlers as short texts: "Open", "CTS(0)", "Link.Connection(1)".
class TEventRecorder : public TObject {
public:
    // Assigns every event of the port; AttachLink attaches the recorder's link with every handler assigned.
    void Watch(TCustomSerPort& Port)
    {
        Port.OnBeforeOpen = TNotifyEvent(this, &TEventRecorder::BeforeOpen);
        Port.OnAfterOpen = TNotifyEvent(this, &TEventRecorder::AfterOpen);
        Port.OnBeforeClose = TNotifyEvent(this, &TEventRecorder::BeforeClose);
        Port.OnAfterClose = TNotifyEvent(this, &TEventRecorder::AfterClose);
        Port.OnRxChar = TRxCharEvent(this, &TEventRecorder::RxChar);
        Port.OnRxBuf = TRxBufEvent(this, &TEventRecorder::RxBuf);
        Port.OnTxEmpty = TNotifyEvent(this, &TEventRecorder::TxEmpty);
        Port.OnBreak = TNotifyEvent(this, &TEventRecorder::Break);
        Port.OnRing = TNotifyEvent(this, &TEventRecorder::Ring);
        Port.OnRxFlag = TNotifyEvent(this, &TEventRecorder::RxFlag);
        Port.OnRx80Full = TNotifyEvent(this, &TEventRecorder::Rx80Full);
        Port.OnCTSChange = TSerSignalEvent(this, &TEventRecorder::CTS);
        Port.OnDSRChange = TSerSignalEvent(this, &TEventRecorder::DSR);
        Port.OnRLSDChange = TSerSignalEvent(this, &TEventRecorder::RLSD);
        Port.OnError = TSerErrorEvent(this, &TEventRecorder::Error);
    }
    void FillLink(bool WithReceive = true)
    {
        Link.Ringing = TNotifyEvent(this, &TEventRecorder::LinkRinging);
        Link.ReceivedFlag = TNotifyEvent(this, &TEventRecorder::LinkReceivedFlag);
        Link.ConnectionChanged = TSerSignalEvent(this, &TEventRecorder::LinkConnection);
        if (WithReceive) Link.ReceivedBuffer = TRxBufEvent(this, &TEventRecorder::LinkReceived);
        Link.SentBuffer = TRxBufEvent(this, &TEventRecorder::LinkSent);
        Link.TransmitEmpty = TNotifyEvent(this, &TEventRecorder::LinkTransmitEmpty);
        Link.CTSChanged = TSerSignalEvent(this, &TEventRecorder::LinkCTS);
        Link.DSRChanged = TSerSignalEvent(this, &TEventRecorder::LinkDSR);
        Link.RLSDChanged = TSerSignalEvent(this, &TEventRecorder::LinkRLSD);
        Link.TransmitActive = TSerSignalEvent(this, &TEventRecorder::LinkTransmitActive);
        Link.ReceiveActive = TSerSignalEvent(this, &TEventRecorder::LinkReceiveActive);
    }

    // The records so far; records may come from a reader thread meanwhile.
    std::vector<AnsiString> Entries() const
    {
        const std::lock_guard lock(mutex_);
        return entries_;
    }
    // The records that begin with Prefix.
    std::vector<AnsiString> Only(const AnsiString& Prefix) const
    {
        std::vector<AnsiString> found;
        for (const AnsiString& entry : Entries())
            if (entry.starts_with(Prefix)) found.push_back(entry);
        return found;
    }
    void Add(const AnsiString& Text)
    {
        const std::lock_guard lock(mutex_);
        entries_.push_back(Text);
    }
    void Clear()
    {
        const std::lock_guard lock(mutex_);
        entries_.clear();
    }
    // Every byte received through OnRxBuf.
    AnsiString Received() const
    {
        const std::lock_guard lock(mutex_);
        return received_;
    }

    TSerLink Link;

private:
    static AnsiString Flag(const char* Name, bool OnOff) { return AnsiString(Name) + (OnOff ? "(1)" : "(0)"); }

    void BeforeOpen(TObject*) { Add("BeforeOpen"); }
    void AfterOpen(TObject*) { Add("AfterOpen"); }
    void BeforeClose(TObject*) { Add("BeforeClose"); }
    void AfterClose(TObject*) { Add("AfterClose"); }
    void RxChar(TObject*, Integer Count) { Add("RxChar(" + IntToStr(Count) + ")"); }
    void RxBuf(TObject*, const void* Buffer, Integer Count)
    {
        {
            const std::lock_guard lock(mutex_);
            received_.append(static_cast<const char*>(Buffer), static_cast<size_t>(Count));
        }
        Add("RxBuf(" + IntToStr(Count) + ")");
    }
    void TxEmpty(TObject*) { Add("TxEmpty"); }
    void Break(TObject*) { Add("Break"); }
    void Ring(TObject*) { Add("Ring"); }
    void RxFlag(TObject*) { Add("RxFlag"); }
    void Rx80Full(TObject*) { Add("Rx80Full"); }
    void CTS(TObject*, bool OnOff) { Add(Flag("CTS", OnOff)); }
    void DSR(TObject*, bool OnOff) { Add(Flag("DSR", OnOff)); }
    void RLSD(TObject*, bool OnOff) { Add(Flag("RLSD", OnOff)); }
    void Error(TObject*, TSerErrors Errors) { Add(Errors.Contains(ceIO) ? "Error(IO)" : "Error"); }

    void LinkConnection(TObject*, bool OnOff) { Add(Flag("Link.Connection", OnOff)); }
    void LinkReceived(TObject*, const void*, Integer Count) { Add("Link.Received(" + IntToStr(Count) + ")"); }
    void LinkSent(TObject*, const void* Buffer, Integer Count)
    {
        Add("Link.Sent(" + AnsiString(static_cast<const char*>(Buffer), static_cast<size_t>(Count)) + ")");
    }
    void LinkTransmitEmpty(TObject*) { Add("Link.TransmitEmpty"); }
    void LinkRinging(TObject*) { Add("Link.Ringing"); }
    void LinkReceivedFlag(TObject*) { Add("Link.ReceivedFlag"); }
    void LinkCTS(TObject*, bool OnOff) { Add(Flag("Link.CTS", OnOff)); }
    void LinkDSR(TObject*, bool OnOff) { Add(Flag("Link.DSR", OnOff)); }
    void LinkRLSD(TObject*, bool OnOff) { Add(Flag("Link.RLSD", OnOff)); }
    void LinkTransmitActive(TObject*, bool OnOff) { Add(Flag("Link.TransmitActive", OnOff)); }
    void LinkReceiveActive(TObject*, bool OnOff) { Add(Flag("Link.ReceiveActive", OnOff)); }

    mutable std::mutex mutex_;
    std::vector<AnsiString> entries_;
    AnsiString received_;
};

// A port that counts how often each group of settings is applied.
class TCountingPort : public TSerPort {
public:
    using TSerPort::TSerPort;
    int LineApplied = 0;
    int TimeoutsApplied = 0;
    int BufferApplied = 0;

protected:
    void ApplyLineSettings() override
    {
        ++LineApplied;
        TSerPort::ApplyLineSettings();
    }
    void ApplyTimeoutSettings() override
    {
        ++TimeoutsApplied;
        TSerPort::ApplyTimeoutSettings();
    }
    void ApplyBufferSizes() override
    {
        ++BufferApplied;
        TSerPort::ApplyBufferSizes();
    }
};

// A port whose dispatch steps tests can run by hand.
class TTestPort : public TCountingPort {
public:
    using TCountingPort::TCountingPort;
    using TCustomSerPort::DispatchRxChar;
    using TCustomSerPort::RunPendingEvents;
};

// The message of an exception.
inline AnsiString MessageOf(std::exception_ptr Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A port on a pseudo-terminal at 115200 baud that records its events; exceptions that reach the
// user-interface loop's handler are kept.
class PortOnPty : public testing::Test {
protected:
    void SetUp() override
    {
        recorder.Watch(port);
        port.SetPort(pty.SlavePath());
        port.SetBaudRate(br115200);
        EventLoop().OnException = TLoopExceptionEvent::Bind([this](std::exception_ptr e) { loopErrors.push_back(e); });
    }
    void TearDown() override { EventLoop().OnException = nullptr; }

    // Waits until the port has received Count bytes through OnRxBuf.
    bool ReceiveBytes(size_t Count)
    {
        return PumpUntil([&] { return recorder.Received().size() >= Count; });
    }

    TPseudoTerminal pty;
    TEventRecorder recorder;
    TTestPort port{nullptr};
    std::vector<std::exception_ptr> loopErrors;

private:
    TLoopExceptionEvent previousHandler_;
};
