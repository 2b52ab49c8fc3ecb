#pragma once
// One HTTP GET that never blocks: it names the descriptors to watch and when to be called back, and the
// caller's loop drives it.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

struct THttpOptions {
    AnsiString Agent;
    // Set: every address goes through this proxy, none bypasses it. Empty: the environment's proxy variables.
    AnsiString Proxy;
    // Sent to Proxy only, never to the target.
    AnsiString ProxyUserID;
    AnsiString ProxyPassword;
    long ConnectTimeoutMs = 10000;
    // Fails when no byte arrived for this long (whole seconds, at least one).
    long IdleTimeoutMs = 30000;
    size_t MaxBody = 4 * 1024 * 1024;
    // Redirects followed; the address and every redirect must be http or https.
    long MaxRedirects = 10;
};

// What the transfer wants watched: read and/or write readiness of a descriptor, or neither (unwatch).
using THttpWatchEvent = std::function<void(int Descriptor, bool Read, bool Write)>;
// When to call Timeout next, in milliseconds (0: as soon as possible); -1 cancels.
using THttpTimerEvent = std::function<void(long Ms)>;

class THttpGet {
public:
    THttpGet(const AnsiString& URL, const THttpOptions& Options, THttpWatchEvent OnWatch, THttpTimerEvent OnTimer);
    ~THttpGet();
    THttpGet(const THttpGet&) = delete;
    THttpGet& operator=(const THttpGet&) = delete;

    // Starts the transfer; the callbacks may run from here on, never after destruction.
    void Start();
    void Ready(int Descriptor, bool Readable, bool Writable);
    void Timeout();

    bool Done() const { return done_; }
    // After Done: whether a response arrived complete (any status), its status and body.
    bool Succeeded() const { return succeeded_; }
    long Status() const { return status_; }
    const AnsiString& Body() const { return body_; }
    AnsiString TakeBody() { return std::move(body_); }

    struct TCurl;

private:
    void Drive(int Descriptor, int Events);
    void CheckDone();

    std::unique_ptr<TCurl> curl_;
    THttpWatchEvent onWatch_;
    THttpTimerEvent onTimer_;
    AnsiString body_;
    long status_ = 0;
    bool done_ = false;
    bool succeeded_ = false;
};
