/*
 * Runs a serial port as a component: it opens and configures the device, moves bytes, and spreads
 * events to the port's own handlers and to the linked components. Open creates a reader thread
 * when events are wanted. The thread hands event sets to HandOver, and RunPendingEvents sends them
 * one by one through the Dispatch methods. Handlers may close or reopen the port at almost any
 * point, so opening_ and reader_ tell whether the work in hand still belongs to the current
 * opening. Device failures go through OnDevice to RaisePortError, which throws or calls
 * OnException.
 */
#include "serial/SerPort.h"

#include "platform/os/PortList.h"
#include "platform/ui/EventLoop.h"
#include "serial/SerTexts.h"
#include "serial/SerThread.h"

#include <algorithm>
#include <type_traits>

namespace {

// Hands an exception to the user-interface thread's exception handler, at once when called there.
void ReportException(std::exception_ptr error)
{
    // The copy in the lambda keeps the exception alive until the queue runs it.
    EventLoop().Queue([error] { std::rethrow_exception(error); });
}

// Runs the steps of a sequence that must go to its end; the first failure is raised afterwards.
class TCompletion {
public:
    template <class F>
    void Step(F&& step)
    {
        try {
            step();
        } catch (...) {
            // Later failures are dropped, as they are often just a result of the first.
            if (!failure_) failure_ = std::current_exception();
        }
    }
    // Has to be called at the end of the sequence, or a kept failure is lost.
    void Finish()
    {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};

TSerialStopBits DeviceStopBits(TStopBits value)
{
    // Indexed by the enumerator's value, so the entries must keep the order of TStopBits.
    static constexpr TSerialStopBits map[] = {TSerialStopBits::One, TSerialStopBits::OneAndHalf, TSerialStopBits::Two};
    return map[value];
}

TSerialParity DeviceParity(TParityBits value)
{
    // Indexed like the table above: the order must be that of TParityBits.
    static constexpr TSerialParity map[] = {TSerialParity::None, TSerialParity::Odd, TSerialParity::Even,
                                            TSerialParity::Mark, TSerialParity::Space};
    return map[value];
}

}  // namespace

TCustomSerPort::TCustomSerPort(TComponent* AOwner)
    : TComponent(AOwner),
      buffer_(std::make_unique<TSerBuffer>(this)),
      parity_(std::make_unique<TSerParity>(this)),
      timeouts_(std::make_unique<TSerTimeouts>(this)),
      flowControl_(std::make_unique<TSerFlowControl>(this))
{
}

TCustomSerPort::~TCustomSerPort()
{
    try {
        Close();
    } catch (...) {
        // An exception must not leave a destructor, so a failing close handler is reported
        // instead.
        ReportException(std::current_exception());
    }
    // The linked components hear of the destruction only after the list is gone.
    for (TSerLink* link : links_) link->port_ = nullptr;
}

// Runs a device call and turns an operating system error into the port error ErrorCode; other
// exceptions pass through unchanged. If OnException takes the error, RaisePortError returns and
// the caller gets an empty result, such as 0 for a count, so callers must be able to go on with
// that.
template <class F>
auto TCustomSerPort::OnDevice(Integer ErrorCode, F&& Call)
{
    using TResult = decltype(Call());
    try {
        return Call();
    } catch (const EOSError& error) {
        RaisePortError(ErrorCode, error.ErrorCode);
    }
    if constexpr (!std::is_void_v<TResult>) return TResult{};
}

template <class E>
bool TCustomSerPort::AnyLinkHas(E TSerLink::*Handler) const
{
    // The lock can be held throughout because the handlers are just tested here, not called.
    const std::lock_guard lock(linksMutex_);
    return std::any_of(links_.begin(), links_.end(), [Handler](TSerLink* link) { return bool(link->*Handler); });
}

bool TCustomSerPort::Designing() const
{
    return ComponentState().Contains(csDesigning);
}

bool TCustomSerPort::CanApply() const
{
    // While loading or designing, connected_ is merely the stored property value and says nothing
    // about the device.
    return connected_ && !ComponentState().Contains(csLoading) && !Designing();
}

// ---- Opening and closing -----------------------------------------------------------------------------

void TCustomSerPort::SetConnected(bool Value)
{
    if (ComponentState().Contains(csLoading) || Designing()) {
        // A wish for now: Loaded opens the port once all properties have been read.
        connected_ = Value;
    } else if (Value) {
        Open();
    } else {
        Close();
    }
}

void TCustomSerPort::SetPort(const AnsiString& Value)
{
    if (port_ == Value) return;
    port_ = Value;
    if (!CanApply()) return;
    // If a handler's failure comes out of Close, the port stays closed under its new name.
    Close();
    Open();
}

void TCustomSerPort::Open()
{
    if (connected_ || Designing()) return;
    // Runs before anything has changed, so an exception from the handler cancels the opening.
    DoBeforeOpen();
    // A failure left over from an earlier opening must not be reported for this one.
    ioFailure_ = false;
    OpenDevice();
    // Has to be set before ConfigurePort, since CanApply would otherwise turn the configuring into
    // a silent no-op.
    connected_ = true;
    // Gives this opening a number of its own. If it is 5 and a handler closes and reopens the
    // port, the counter stands at 6, and code that remembers 5 knows that its opening is over.
    const UInt64 opening = ++opening_;
    try {
        ConfigurePort();
    } catch (...) {
        // A port that cannot be configured is closed again, so that a later Open starts afresh.
        CloseDevice();
        connected_ = false;
        throw;
    }
    // Created before the notices but started after them: handlers of the opening can already write
    // and have the empty queue watched, yet no event overtakes the news that the port is open.
    // Without events to watch there is no thread at all.
    if (!events_.Empty()) CreateThread();
    TCompletion completion;
    completion.Step([this] { AfterOpen(); });
    // Started even if a notice failed, because the port is open all the same; the failure is
    // raised afterwards.
    StartThread(opening);
    completion.Finish();
}

// Goes through to the end even when handlers fail, and raises the first failure last. The order
// matters: the notices and the last transfers need the open device, the reader must stop before
// its device and window go, and the closing notices come when connected_ is already false.
void TCustomSerPort::Close()
{
    if (!connected_ || Designing()) return;
    TCompletion completion;
    completion.Step([this] { BeforeClose(); });
    completion.Step([this] { FinishTransfers(); });
    // Missing when the port was opened without events.
    if (thread_) StopThread();
    if (window_) {
        DeallocateHWnd(window_);
        window_ = 0;
    }
    CloseDevice();
    connected_ = false;
    completion.Step([this] { SignalLinks(&TSerLink::ConnectionChanged, false); });
    completion.Step([this] { DoAfterClose(); });
    completion.Finish();
}

void TCustomSerPort::Loaded()
{
    TComponent::Loaded();
    if (!connected_ || Designing()) return;
    // Open returns at once for a connected port, so the stored wish is taken back before it is
    // carried out.
    connected_ = false;
    try {
        Open();
    } catch (...) {
        // A port that cannot be opened must not break off the loading of the components around it.
        ReportException(std::current_exception());
    }
}

// Tells the links and then the port's handler that the port is open, and sends the present level
// of CTS, DSR and RLSD as if each had just changed. Listeners thus start from the real state
// without asking. Failures here reach the caller of Open, as this path does not run through
// DispatchEvent.
void TCustomSerPort::AfterOpen()
{
    const UInt64 opening = opening_;
    SignalLinks(&TSerLink::ConnectionChanged, true);
    DoAfterOpen();
    // A handler may have closed the port, or closed it and opened it again with notices of its own.
    for (const auto step : {&TCustomSerPort::DispatchCTSChange, &TCustomSerPort::DispatchDSRChange,
                            &TCustomSerPort::DispatchRLSDChange}) {
        if (!connected_ || opening_ != opening) return;
        (this->*step)();
    }
}

// The counterpart of AfterOpen: the three lines are reported as off without asking the device,
// since nobody can follow them once the port is closed.
void TCustomSerPort::BeforeClose()
{
    SignalLinks(&TSerLink::CTSChanged, false);
    SignalLinks(&TSerLink::DSRChanged, false);
    SignalLinks(&TSerLink::RLSDChanged, false);
    DoCTSChange(false);
    DoDSRChange(false);
    DoRLSDChange(false);
    DoBeforeClose();
}

void TCustomSerPort::CreateThread()
{
    // The window belongs to the thread that opens the port, so messages sent to it are dispatched
    // there. It has to exist before the reader that uses it starts.
    if (syncMethod_ == smWindowSync) window_ = AllocateHWnd(TWndMethod(this, &TCustomSerPort::HandOverWndProc));
    thread_ = std::make_unique<TSerThread>(this);
    // A plain pointer beside the owning one. HandOver and AwaitsTxEmpty compare and read it, and
    // it is cleared before the thread stops.
    reader_ = thread_.get();
}

void TCustomSerPort::StartThread(UInt64 Opening)
{
    // A notice may have closed the port, or closed it and opened it again with a reader of its own.
    if (thread_ && opening_ == Opening) thread_->Start();
}

void TCustomSerPort::StopThread()
{
    // Cleared first: from here on HandOver refuses this thread, and a dispatch loop still running
    // for it ends after its current step.
    reader_ = nullptr;
    // Taken out of the member, so that a handler which reopens the port can store a new thread.
    // Unless it is released below, the old one is destroyed on return.
    std::unique_ptr<TSerThread> thread = std::move(thread_);
    thread->Stop();
    if (thread->DispatchingOn() == GetCurrentThreadId()) {
        // Closed from inside a dispatch of this thread, which waits for that very dispatch: it ends by itself
        // once the dispatch returns, and frees itself.
        thread->FreeOnTerminate = true;
        static_cast<void>(thread.release());
    }
}

void TCustomSerPort::OpenDevice()
{
    OnDevice(sercodes::OpenFailed, [this] { device_.Open(SerialPortPath(port_)); });
}

void TCustomSerPort::CloseDevice()
{
    device_.Close();
}

void TCustomSerPort::ConfigurePort()
{
    ApplyBufferSizes();
    ApplyLineSettings();
    ApplyTimeoutSettings();
}

// ---- Settings ----------------------------------------------------------------------------------------

void TCustomSerPort::SetBuffer(TSerBuffer* Value)
{
    // Copies the values; the port keeps its own object and the caller keeps theirs. The other
    // group settings below work the same way.
    buffer_->Assign(Value);
    ApplyBufferSizes();
}

void TCustomSerPort::SetParity(TSerParity* Value)
{
    parity_->Assign(Value);
    ApplyLineSettings();
}

void TCustomSerPort::SetTimeouts(TSerTimeouts* Value)
{
    timeouts_->Assign(Value);
    ApplyTimeoutSettings();
}

void TCustomSerPort::SetFlowControl(TSerFlowControl* Value)
{
    flowControl_->Assign(Value);
    ApplyLineSettings();
}

void TCustomSerPort::SetSyncMethod(TSyncMethod Value)
{
    if (syncMethod_ == Value) return;
    // CreateThread chooses the hand-over by this value when the port opens, so a change on an open
    // port is reported as an error.
    if (CanApply()) RaisePortError(sercodes::ConnChangeProp);
    syncMethod_ = Value;
}

void TCustomSerPort::SetTriggersOnRxChar(bool Value)
{
    // A link with ReceivedBuffer needs the port to read the bytes for it, which conflicts with
    // leaving them to OnRxChar.
    if (hasReceiveLink_) RaisePortError(sercodes::HasLink);
    triggersOnRxChar_ = Value;
}

TSerialSettings TCustomSerPort::DeviceSettings() const
{
    TSerialSettings settings;
    // The custom rate counts just for brCustom; otherwise the enumerator is translated.
    settings.BaudRate = baudRate_ == brCustom ? customBaudRate_ : BaudRateValue(baudRate_);
    // The enumerators count up from five bits: value 0 gives 5, value 3 gives 8.
    settings.DataBits = 5 + static_cast<Integer>(dataBits_);
    settings.StopBits = DeviceStopBits(stopBits_);
    settings.Parity = DeviceParity(parity_->Bits());
    settings.ParityCheck = parity_->Check();
    // Hardware flow covers both directions, so a wish for either one switches it on.
    settings.HardwareFlow = flowControl_->OutCTSFlow() || flowControl_->ControlRTS() == rtsHandshake;
    settings.XonXoffOut = flowControl_->XonXoffOut();
    settings.XonXoffIn = flowControl_->XonXoffIn();
    settings.XonChar = flowControl_->XonChar();
    settings.XoffChar = flowControl_->XoffChar();
    // DTR is raised for each mode but dtrDisable, while RTS gets a fixed level for rtsEnable
    // alone; under a handshake its level is not set from here.
    settings.DTR = flowControl_->ControlDTR() != dtrDisable;
    settings.RTS = flowControl_->ControlRTS() == rtsEnable;
    settings.DiscardNull = discardNull_;
    // Of the timeouts, the device receives the two for writing.
    settings.WriteTotalMultiplier = timeouts_->WriteTotalMultiplier();
    settings.WriteTotalConstant = timeouts_->WriteTotalConstant();
    return settings;
}

// Sends the complete settings each time, whichever group changed; the callers differ just in the
// error code they want reported. On a closed port nothing happens, since Open sends everything
// anyway.
void TCustomSerPort::ConfigureDevice(Integer ErrorCode)
{
    if (!CanApply()) return;
    OnDevice(ErrorCode, [this] { device_.Configure(DeviceSettings()); });
}

void TCustomSerPort::ApplyLineSettings()
{
    ConfigureDevice(sercodes::SetStateFailed);
}

void TCustomSerPort::ApplyTimeoutSettings()
{
    ConfigureDevice(sercodes::TimeoutsFailed);
}

void TCustomSerPort::ApplyBufferSizes()
{
    // The kernel keeps queues of its own size: there is nothing to hand over.
}

// ---- Errors ------------------------------------------------------------------------------------------

void TCustomSerPort::RaisePortError(Integer Code, Int64 WinError, Integer Written)
{
    // Without an OnException handler this throws. With one it returns to the caller, so code after
    // a call must cope with going on.
    if (!OnException) {
        ESerPort error = ESerPort::FromCode(Code, WinError);
        error.Written = Written;
        throw error;
    }
    // Zero and negative values are not system errors; StartTransfer, for one, passes a negative
    // code for a closed port. They get an empty system message.
    const AnsiString systemMessage = WinError > 0 ? SysErrorMessage(static_cast<int>(WinError)) : AnsiString();
    // Codes count from 1 and the enumerators from 0, so code 1 becomes the first enumerator.
    OnException(this, static_cast<TSerExceptions>(Code - 1), SerErrorMessage(Code), WinError, systemMessage);
}

// ---- Transfers ---------------------------------------------------------------------------------------

bool TCustomSerPort::StartTransfer(TransferRecord* Transfer, TTransferKind Kind)
{
    if (!Transfer) {
        RaisePortError(sercodes::InvalidAsync);
        return false;
    }
    *Transfer = TransferRecord();
    // The record is reset before the device is checked, so a refused transfer reads as zero bytes
    // of the right kind and can still be given to WaitForTransfer.
    Transfer->Kind = Kind;
    if (device_.IsOpen()) return true;
    RaisePortError(sercodes::PortNotOpen, -sercodes::PortNotOpen);
    return false;
}

// Writes the bytes before it returns, despite its name, and leaves them in Transfer for
// WaitForTransfer to pass on to the links.
Integer TCustomSerPort::WriteBufferAsync(const void* Buffer, Integer Count, TransferRecord* Transfer)
{
    if (!StartTransfer(Transfer, tkWriteTransfer)) return 0;
    // A copy, so the caller may reuse Buffer at once. A negative count is taken as zero.
    Transfer->Data.assign(static_cast<const char*>(Buffer), std::max(Count, 0));
    Transfer->HasData = true;
    try {
        device_.Write(Transfer->Data);
        Transfer->Transferred = static_cast<Integer>(Transfer->Data.size());
    } catch (const ESerialWriteError& error) {
        // The other end may hold the start of the bytes: the transfer and the error say how many went out.
        Transfer->Data.resize(error.Written);
        Transfer->HasData = error.Written > 0;
        Transfer->Transferred = static_cast<Integer>(error.Written);
        RaisePortError(sercodes::WriteFailed, error.ErrorCode, Transfer->Transferred);
    }
    // A report is requested when bytes went out and somebody listens. DispatchTxEmpty answers it
    // and switches TransmitActive off again.
    if (Transfer->Transferred > 0 && AwaitsTxEmpty()) device_.ReportOutputEmpty();
    SignalLinks(&TSerLink::TransmitActive, true);
    return Transfer->Transferred;
}

Integer TCustomSerPort::WriteTextAsync(const AnsiString& Text, TransferRecord* Transfer)
{
    // Leaves Transfer untouched and does not check whether the port is open.
    if (Text.empty()) return 0;
    return WriteBufferAsync(Text.data(), static_cast<Integer>(Text.size()), Transfer);
}

Integer TCustomSerPort::ReadBufferAsync(void* Buffer, Integer Count, TransferRecord* Transfer)
{
    if (!StartTransfer(Transfer, tkReadTransfer)) return 0;
    OnDevice(sercodes::ReadFailed, [&] {
        // If the read fails and OnException takes the error, Transferred keeps its 0. A negative
        // count asks for nothing.
        Transfer->Transferred = static_cast<Integer>(device_.Read(Buffer, static_cast<size_t>(std::max(Count, 0))));
    });
    return Transfer->Transferred;
}

// Does not block, as the bytes have already moved when the Async methods return. It carries out
// the notices that follow a transfer and should be called once for each, since a second call would
// notify the links again.
Integer TCustomSerPort::WaitForTransfer(TransferRecord* Transfer)
{
    if (!Transfer) {
        RaisePortError(sercodes::InvalidAsync);
        return 0;
    }
    if (Transfer->Kind == tkReadTransfer) {
        // The queue is asked only when somebody would hear of it running empty.
        if (AnyLinkHas(&TSerLink::ReceiveActive) && PendingInputCount() == 0)
            SignalLinks(&TSerLink::ReceiveActive, false);
    } else if (Transfer->HasData) {
        PassSentDataToLinks(Transfer->Data.data(), static_cast<Integer>(Transfer->Data.size()));
    }
    return Transfer->Transferred;
}

Integer TCustomSerPort::WriteStr(const AnsiString& Text)
{
    TransferRecord transfer;
    WriteTextAsync(Text, &transfer);
    return WaitForTransfer(&transfer);
}

// Serves callers and ReadReceived alike, so whoever takes the last waiting bytes also switches
// ReceiveActive off.
Integer TCustomSerPort::ReadBuffer(void* Buffer, Integer Count)
{
    TransferRecord transfer;
    ReadBufferAsync(Buffer, Count, &transfer);
    return WaitForTransfer(&transfer);
}

// The output is left alone once drained: a driver may count bytes on their way as gone while they are still
// in its buffers. Output that a handshake still holds back after the drain is discarded: the driver's close
// would wait for it up to its closing time (half a minute) and hang the closing thread.
void TCustomSerPort::FinishTransfers()
{
    const bool drained = device_.Drain(CloseDrainMs);
    // Waiting input is discarded in either case; output is discarded just when the drain ran out
    // of time.
    OnDevice(sercodes::PurgeFailed, [&] { device_.Purge(true, !drained); });
}

void TCustomSerPort::AbortTransfers()
{
    // Drops both directions at once, without the drain that FinishTransfers allows.
    OnDevice(sercodes::PurgeFailed, [this] { device_.Purge(true, true); });
}

// ---- Queries -----------------------------------------------------------------------------------------

Integer TCustomSerPort::PendingInputCount()
{
    return static_cast<Integer>(OnDevice(sercodes::ClearComFailed, [this] { return device_.PendingInput(); }));
}

TSerModemSignals TCustomSerPort::ModemSignals()
{
    const auto lines = OnDevice(sercodes::ModemStatFailed, [this] { return device_.ModemSignals(); });
    TSerModemSignals signals;
    // No reading, as after a failure that OnException took, counts as all lines off.
    if (!lines) return signals;
    if (lines->CTS) signals << msCTS;
    if (lines->DSR) signals << msDSR;
    if (lines->Ring) signals << msRing;
    if (lines->RLSD) signals << msRLSD;
    return signals;
}

TSerErrors TCustomSerPort::LineErrors()
{
    // A device that failed has nothing more to tell.
    if (ioFailure_.exchange(false)) return TSerErrors{ceIO};
    return SerErrorsOf(OnDevice(sercodes::ClearComFailed, [this] { return device_.LineErrors(); }), parity_->Check());
}

// ---- Links -------------------------------------------------------------------------------------------

bool TCustomSerPort::LinkListed(TSerLink* Link) const
{
    const std::lock_guard lock(linksMutex_);
    return std::find(links_.begin(), links_.end(), Link) != links_.end();
}

// Refuses a null link and one that is already listed, so that no link is called twice for one
// event. The error is raised after the lock is released, because OnException may run a handler
// that uses the links itself.
void TCustomSerPort::AttachLink(TSerLink* Link)
{
    bool attached = false;
    if (Link) {
        const std::lock_guard lock(linksMutex_);
        attached = std::find(links_.begin(), links_.end(), Link) == links_.end();
        if (attached) links_.push_back(Link);
    }
    if (attached) {
        Link->port_ = this;
    } else {
        RaisePortError(sercodes::RegFailed);
    }
    UpdateReceiveLink();
}

void TCustomSerPort::DetachLink(TSerLink* Link)
{
    bool detached;
    {
        const std::lock_guard lock(linksMutex_);
        // Tells whether the link was listed; detaching a stranger is an error and leaves its port_
        // alone.
        detached = std::erase(links_, Link) > 0;
    }
    if (detached) {
        Link->port_ = nullptr;
    } else {
        RaisePortError(sercodes::RegFailed);
    }
    UpdateReceiveLink();
}

bool TCustomSerPort::AwaitsTxEmpty() const
{
    // Nobody would hear of the empty queue: the reader thread need not wake for it. The reader lives while it
    // is listed, and a reader writing from its own dispatch keeps itself alive.
    const TSerThread* reader = reader_;
    if (!reader || !reader->Watches(evTxEmpty)) return false;
    // TransmitActive counts too, because the empty queue is what switches it off.
    return OnTxEmpty || AnyLinkHas(&TSerLink::TransmitEmpty) || AnyLinkHas(&TSerLink::TransmitActive);
}

// Keeps the answer in a flag that is renewed when links come and go. A link's ReceivedBuffer
// should therefore be set before the link is attached.
void TCustomSerPort::UpdateReceiveLink()
{
    hasReceiveLink_ = AnyLinkHas(&TSerLink::ReceivedBuffer);
}

// Moves a client's link between ports; either port may be null. The client must call this with a
// null To before it frees the link, because the port's list holds plain pointers.
void MoveSerLink(TComponent* Client, TSerLink* Link, TCustomSerPort* From, TCustomSerPort* To)
{
    // A destroyed port has already cleared the link's port_, so the test fails and the old pointer
    // is not followed.
    if (From && Link->Port() == From) {
        From->DetachLink(Link);
        From->RemoveFreeNotification(Client);
    }
    if (To) {
        // Asks for word of the port's destruction, so that the client can drop its pointer in
        // time.
        To->FreeNotification(Client);
        To->AttachLink(Link);
    }
}

// Calls go out on a copy of the list and without the lock, so handlers may attach and detach
// freely. Each link is looked up again just before its turn: if the first handler detaches the
// second link, that one is skipped. A link attached during the round waits for the next one.
template <class F>
void TCustomSerPort::ForEachLink(F&& Call)
{
    // A handler may detach links, its own included.
    std::vector<TSerLink*> links;
    {
        const std::lock_guard lock(linksMutex_);
        links = links_;
    }
    for (TSerLink* link : links)
        if (LinkListed(link)) Call(*link);
}

void TCustomSerPort::SignalLinks(TSerSignalEvent TSerLink::*Handler, bool OnOff)
{
    ForEachLink([&](TSerLink& link) {
        if (link.*Handler) (link.*Handler)(this, OnOff);
    });
}

void TCustomSerPort::NotifyLinks(TNotifyEvent TSerLink::*Handler)
{
    ForEachLink([&](TSerLink& link) {
        if (link.*Handler) (link.*Handler)(this);
    });
}

void TCustomSerPort::PassSentDataToLinks(const void* Buffer, Integer Count)
{
    ForEachLink([&](TSerLink& link) {
        if (link.SentBuffer) link.SentBuffer(this, Buffer, Count);
    });
}

// ---- Dispatch ----------------------------------------------------------------------------------------

void TCustomSerPort::HandOver(TSerThread* Thread, const TSerEvents& Events)
{
    // A thread that is being stopped hands nothing over.
    if (!Thread || reader_ != Thread || Thread->Stopping()) return;
    // Marks the thread as dispatching for the length of this scope. StopThread uses the mark to
    // recognise a close that comes from inside a handler.
    const TSerThread::TDispatching dispatching(*Thread);
    RunPendingEvents(Events, Thread);
}

void TCustomSerPort::HandOverWndProc(TMessage& Message)
{
    // reader_ is read when the message arrives, not when it was sent; after StopThread it is null
    // and HandOver ignores the message.
    if (Message.Msg == WM_SERHANDOVER) HandOver(reader_, MaskToEvents(static_cast<Cardinal>(Message.WParam)));
}

// Dispatches in the fixed order of DispatchOrder, not in the order of arrival. As Events is a set,
// several occurrences of one event become a single step, and the steps ask the device for the
// present state. Thread may be null, which leaves the opening as the sole check.
void TCustomSerPort::RunPendingEvents(const TSerEvents& Events, const TSerThread* Thread)
{
    const UInt64 opening = opening_;
    for (TSerEvent event : DispatchOrder()) {
        // A step may have closed the port, or closed and opened it again; a reader thread that a step
        // abandoned by closing the port dispatches nothing more.
        if (!connected_ || opening_ != opening) return;
        if (Thread && reader_ != Thread) return;
        if (Events.Contains(event)) DispatchEvent(event);
    }
}

void TCustomSerPort::DispatchEvent(TSerEvent Event)
{
    // A failing handler must not end the reader thread: its exception goes to the user-interface thread's
    // handler, and the next event is dispatched as usual.
    try {
        switch (Event) {
            case evError:
                DispatchError();
                break;
            case evRxChar:
                DispatchRxChar();
                break;
            case evTxEmpty:
                DispatchTxEmpty();
                break;
            case evBreak:
                DispatchBreak();
                break;
            case evRing:
                DispatchRing();
                break;
            case evCTS:
                DispatchCTSChange();
                break;
            case evDSR:
                DispatchDSRChange();
                break;
            case evRxFlag:
                DispatchRxFlag();
                break;
            case evRLSD:
                DispatchRLSDChange();
                break;
            case evRx80Full:
                DispatchRx80Full();
                break;
        }
    } catch (...) {
        ReportException(std::current_exception());
    }
}

void TCustomSerPort::DispatchError()
{
    const TSerErrors errors = LineErrors();
    // An earlier query may already have fetched the errors, which leaves nothing to report.
    if (!errors.Empty()) DoError(errors);
}

void TCustomSerPort::DispatchRxChar()
{
    const Integer count = ReceivedCount();
    // A handler may have read the bytes since the event was noticed.
    if (count <= 0) return;
    SignalLinks(&TSerLink::ReceiveActive, true);
    // ReadReceived returns false when nobody took a block, and the bytes are then announced
    // through OnRxChar and stay in the queue.
    if (!TriggersOnRxChar() && ReadReceived(count)) return;
    DoRxChar(count);
}

Integer TCustomSerPort::ReceivedCount()
{
    // A device that vanished fails every call, and the reader thread reports that as the one error event; a
    // receive step that the loss overtook finds nothing to read instead of reporting it once more.
    return static_cast<Integer>(OnDevice(sercodes::ClearComFailed, [this] {
        try {
            return device_.PendingInput();
        } catch (const EOSError& error) {
            // Must be a size_t like the other return, or the lambda's type could not be deduced.
            // Other errors go on to OnDevice and become port errors.
            if (DeviceGoneError(error.ErrorCode)) return size_t{0};
            throw;
        }
    }));
}

bool TCustomSerPort::ReadReceived(Integer Count)
{
    // One block for the port's event and every link.
    AnsiString block;
    bool read = false;
    // Reads at the first listener that wants data and does nothing after that, so all links share
    // one block. Without such a listener the input stays untouched.
    const auto readBlock = [&] {
        if (read) return;
        block.resize(static_cast<size_t>(Count));
        // Cut to what was really read: if 16 bytes were announced and 10 came, the listeners see
        // 10.
        block.resize(static_cast<size_t>(ReadBuffer(block.data(), Count)));
        read = true;
        // The port's own handler gets the block before the first link does.
        DoRxBuf(block.data(), static_cast<Integer>(block.size()));
    };
    ForEachLink([&](TSerLink& link) {
        if (!link.ReceivedBuffer) return;
        readBlock();
        link.ReceivedBuffer(this, block.data(), static_cast<Integer>(block.size()));
    });
    // Without a receiving link the block is read for OnRxBuf alone, unless triggersOnRxChar_
    // leaves the reading to OnRxChar.
    if (!read && !triggersOnRxChar_) readBlock();
    return read;
}

void TCustomSerPort::DispatchTxEmpty()
{
    // Ends the activity that WriteBufferAsync announced, before the links hear of the empty queue
    // itself.
    SignalLinks(&TSerLink::TransmitActive, false);
    NotifyLinks(&TSerLink::TransmitEmpty);
    DoTxEmpty();
}

void TCustomSerPort::DispatchBreak()
{
    DoBreak();
}

void TCustomSerPort::DispatchRing()
{
    // A ring is passed on as a bare pulse without a level, so a listener that shows it has to end
    // the display itself.
    NotifyLinks(&TSerLink::Ringing);
    DoRing();
}

void TCustomSerPort::DispatchSignal(TSerModemSignal Signal, TSerSignalEvent TSerLink::*Handler,
                                    void (TCustomSerPort::*Raise)(bool))
{
    // The level is read now, not when the change was noticed. A line that flipped twice in between
    // may therefore be reported with the level it had before.
    const bool on = ModemSignals().Contains(Signal);
    SignalLinks(Handler, on);
    (this->*Raise)(on);
}

void TCustomSerPort::DispatchCTSChange()
{
    DispatchSignal(msCTS, &TSerLink::CTSChanged, &TCustomSerPort::DoCTSChange);
}

void TCustomSerPort::DispatchDSRChange()
{
    DispatchSignal(msDSR, &TSerLink::DSRChanged, &TCustomSerPort::DoDSRChange);
}

void TCustomSerPort::DispatchRLSDChange()
{
    DispatchSignal(msRLSD, &TSerLink::RLSDChanged, &TCustomSerPort::DoRLSDChange);
}

void TCustomSerPort::DispatchRxFlag()
{
    NotifyLinks(&TSerLink::ReceivedFlag);
    DoRxFlag();
}

void TCustomSerPort::DispatchRx80Full()
{
    DoRx80Full();
}

// ---- Events ------------------------------------------------------------------------------------------

void TCustomSerPort::DoAfterClose()
{
    if (OnAfterClose) OnAfterClose(this);
}
void TCustomSerPort::DoAfterOpen()
{
    if (OnAfterOpen) OnAfterOpen(this);
}
void TCustomSerPort::DoBeforeClose()
{
    if (OnBeforeClose) OnBeforeClose(this);
}
void TCustomSerPort::DoBeforeOpen()
{
    if (OnBeforeOpen) OnBeforeOpen(this);
}
void TCustomSerPort::DoRxChar(Integer Count)
{
    // Count tells how many bytes were waiting; the handler has to fetch them itself.
    if (OnRxChar) OnRxChar(this, Count);
}
void TCustomSerPort::DoRxBuf(const void* Buffer, Integer Count)
{
    // Buffer belongs to ReadReceived and is gone after the dispatch, so a handler that needs the
    // bytes later must copy them.
    if (OnRxBuf) OnRxBuf(this, Buffer, Count);
}
void TCustomSerPort::DoTxEmpty()
{
    if (OnTxEmpty) OnTxEmpty(this);
}
void TCustomSerPort::DoBreak()
{
    if (OnBreak) OnBreak(this);
}
void TCustomSerPort::DoRing()
{
    if (OnRing) OnRing(this);
}
void TCustomSerPort::DoRxFlag()
{
    if (OnRxFlag) OnRxFlag(this);
}
void TCustomSerPort::DoCTSChange(bool OnOff)
{
    // The level comes from DispatchSignal, or is a plain false while the port closes; the DSR and
    // RLSD events behave alike.
    if (OnCTSChange) OnCTSChange(this, OnOff);
}
void TCustomSerPort::DoDSRChange(bool OnOff)
{
    if (OnDSRChange) OnDSRChange(this, OnOff);
}
void TCustomSerPort::DoError(TSerErrors Errors)
{
    if (OnError) OnError(this, Errors);
}
void TCustomSerPort::DoRLSDChange(bool OnOff)
{
    if (OnRLSDChange) OnRLSDChange(this, OnOff);
}
void TCustomSerPort::DoRx80Full()
{
    if (OnRx80Full) OnRx80Full(this);
}

// ---- Published properties ----------------------------------------------------------------------------

namespace {

// Connected may be read before the other properties, because SetConnected just notes the value
// during loading and Loaded opens the port when all settings are in place.
const TPublished<TSerPort> published =
    TPublished<TSerPort>()
        .Property("Connected", &TSerPort::Connected, &TSerPort::SetConnected)
        .Default(false)
        .Property("BaudRate", &TSerPort::BaudRate, &TSerPort::SetBaudRate)
        .Default(br9600)
        .Property("Port", &TSerPort::Port, &TSerPort::SetPort)
        .Property("StopBits", &TSerPort::StopBits, &TSerPort::SetStopBits)
        .Default(sbOneStopBit)
        .Property("DataBits", &TSerPort::DataBits, &TSerPort::SetDataBits)
        .Default(dbEight)
        .Property("DiscardNull", &TSerPort::DiscardNull, &TSerPort::SetDiscardNull)
        .Default(false)
        .Property("EventChar", &TSerPort::EventChar, &TSerPort::SetEventChar)
        .Default(char(0))
        .Property("Events", &TSerPort::Events, &TSerPort::SetEvents)
        .Default(AllSerEvents)
        .Property("Buffer", &TSerPort::Buffer, &TSerPort::SetBuffer)
        .Property("Parity", &TSerPort::Parity, &TSerPort::SetParity)
        .Property("Timeouts", &TSerPort::Timeouts, &TSerPort::SetTimeouts)
        .Property("FlowControl", &TSerPort::FlowControl, &TSerPort::SetFlowControl)
        .Property("SyncMethod", &TSerPort::SyncMethod, &TSerPort::SetSyncMethod)
        .Default(smThreadSync)
        .Property("StoredProps", &TSerPort::StoredProps, &TSerPort::SetStoredProps)
        .Default(TStoredProps{spBasic})
        .Property("TriggersOnRxChar", &TSerPort::TriggersOnRxChar, &TSerPort::SetTriggersOnRxChar)
        .Default(true)
        .Property("CodePage", &TSerPort::CodePage, &TSerPort::SetCodePage)
        .Default(Cardinal(0))
        .Property("OnAfterOpen", &TSerPort::OnAfterOpen)
        .Property("OnAfterClose", &TSerPort::OnAfterClose)
        .Property("OnBeforeOpen", &TSerPort::OnBeforeOpen)
        .Property("OnBeforeClose", &TSerPort::OnBeforeClose)
        .Property("OnRxChar", &TSerPort::OnRxChar)
        .Property("OnRxBuf", &TSerPort::OnRxBuf)
        .Property("OnTxEmpty", &TSerPort::OnTxEmpty)
        .Property("OnBreak", &TSerPort::OnBreak)
        .Property("OnRing", &TSerPort::OnRing)
        .Property("OnRxFlag", &TSerPort::OnRxFlag)
        .Property("OnCTSChange", &TSerPort::OnCTSChange)
        .Property("OnDSRChange", &TSerPort::OnDSRChange)
        .Property("OnError", &TSerPort::OnError)
        .Property("OnRLSDChange", &TSerPort::OnRLSDChange)
        .Property("OnRx80Full", &TSerPort::OnRx80Full)
        .Property("OnException", &TSerPort::OnException);

}  // namespace
