#pragma once
// One HTTP GET driven by the user-interface thread's event loop: its sockets are watched descriptors and
// its timeouts a timer, so the loop goes on serving windows while the page arrives.

#include "platform/os/Http.h"
#include "platform/ui/Messages.h"

#include <functional>
#include <memory>
#include <set>

class TWebFetch {
public:
    // OnDone, when set, is called once when the transfer has ended; it must not free the fetch.
    TWebFetch(const AnsiString& URL, const THttpOptions& Options, std::function<void()> OnDone = {});
    // Drops the transfer and everything it had registered with the loop.
    ~TWebFetch();
    TWebFetch(const TWebFetch&) = delete;
    TWebFetch& operator=(const TWebFetch&) = delete;

    THttpGet& Get() { return *get_; }
    bool Done() const { return get_->Done(); }

private:
    void Watch(int Descriptor, bool Read, bool Write);
    void Unwatch(int Descriptor);
    void Schedule(long Ms);
    void WindowProc(TMessage& Message);
    void NotifyDone();

    HWND window_ = 0;
    std::set<int> watched_;
    std::unique_ptr<THttpGet> get_;
    std::function<void()> onDone_;
};
