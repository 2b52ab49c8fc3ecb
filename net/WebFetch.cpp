/*
 * Connects one THttpGet to the event loop. Through two callbacks the transfer asks for descriptors
 * to watch and for a deadline, which Watch and Schedule turn into loop registrations, a timer or a
 * posted message. When one of these fires, it feeds the transfer and then calls NotifyDone to
 * report a possible end.
 */
#include "net/WebFetch.h"

#include "platform/ui/EventLoop.h"

namespace {

constexpr UINT_PTR TimerID = 1;
constexpr UINT CallNow = WM_USER + 1;

}  // namespace

TWebFetch::TWebFetch(const AnsiString& URL, const THttpOptions& Options, std::function<void()> OnDone)
    : onDone_(std::move(OnDone))
{
    window_ = AllocateHWnd(TWndMethod(this, &TWebFetch::WindowProc));
    try {
        // The window must exist first, because Schedule sets the transfer's timer on it.
        get_ = std::make_unique<THttpGet>(
            URL, Options, [this](int fd, bool read, bool write) { Watch(fd, read, write); },
            [this](long ms) { Schedule(ms); });
        get_->Start();
        NotifyDone();
    } catch (...) {
        DeallocateHWnd(window_);
        throw;
    }
}

TWebFetch::~TWebFetch()
{
    // The transfer goes first, while window_ and watched_ still exist for its callbacks.
    get_.reset();
    for (int fd : watched_) EventLoop().UnwatchDescriptor(fd);
    DeallocateHWnd(window_);  // kills the timer and drops posted calls
}

void TWebFetch::Watch(int Descriptor, bool Read, bool Write)
{
    if (!Read && !Write) return Unwatch(Descriptor);
    const TDescriptorEvent readable =
        Read ? TDescriptorEvent::Bind([this](int fd) {
                   get_->Ready(fd, true, false);
                   NotifyDone();
               }) : TDescriptorEvent();
    const TDescriptorEvent writable =
        Write ? TDescriptorEvent::Bind([this](int fd) {
                    get_->Ready(fd, false, true);
                    NotifyDone();
                }) : TDescriptorEvent();
    EventLoop().WatchDescriptor(Descriptor, readable, writable);
    watched_.insert(Descriptor);
}

void TWebFetch::Unwatch(int Descriptor)
{
    EventLoop().UnwatchDescriptor(Descriptor);
    watched_.erase(Descriptor);
}

void TWebFetch::Schedule(long Ms)
{
    // One timer at a time: 0 posts a message instead of calling into the transfer from its own
    // callback, and a negative value leaves no timer.
    KillTimer(window_, TimerID);
    if (Ms == 0) {
        PostMessage(window_, CallNow, 0, 0);
    } else if (Ms > 0) {
        SetTimer(window_, TimerID, static_cast<UINT>(std::min(Ms, 0x7FFFFFFFL)));
    }
}

void TWebFetch::WindowProc(TMessage& Message)
{
    if (Message.Msg != WM_TIMER && Message.Msg != CallNow) return;
    KillTimer(window_, TimerID);
    if (!get_) return;
    get_->Timeout();
    NotifyDone();
}

void TWebFetch::NotifyDone()
{
    if (!get_->Done() || !onDone_) return;
    // Emptied before the call, so later events cannot report the end again.
    const std::function<void()> onDone = std::move(onDone_);
    onDone_ = nullptr;
    onDone();
}
