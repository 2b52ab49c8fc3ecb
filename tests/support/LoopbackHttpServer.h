#pragma once
// An HTTP server on 127.0.0.1 (a free port) for tests: scripted replies by path, recorded requests. It
// also serves as a proxy: a request for an absolute address is answered by that address's path.

#include "platform/rtl/Types.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

struct THttpReply {
    int Status = 200;
    std::vector<AnsiString> Headers{};  // "Name: value"
    AnsiString Body{};
    // Send only this much of the body, call Midway (on the server's thread), then wait for Release.
    size_t FirstPart = AnsiString::npos;
    std::function<void()> Midway{};
    // Send the body in this many pieces, one every TrickleMs.
    size_t TricklePieces = 0;
    int TrickleMs = 0;
    // Accept and read the request, never answer.
    bool Silent = false;
};

struct THttpRequest {
    AnsiString Line;  // "GET /path HTTP/1.1"
    std::vector<AnsiString> Headers;
    AnsiString Header(const AnsiString& name) const;
};

class TLoopbackHttpServer {
public:
    TLoopbackHttpServer();
    ~TLoopbackHttpServer();
    TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
    TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    AnsiString URL(const AnsiString& path) const;
    // A path without a reply gets 404.
    void Reply(const AnsiString& path, const THttpReply& reply);
    // Lets a reply waiting after its first part go on.
    void Release();
    std::vector<THttpRequest> Requests() const;

private:
    void Serve();
    void Answer(int client);
    bool WaitForRelease();

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::map<AnsiString, THttpReply> replies_;
    std::vector<THttpRequest> requests_;
    std::thread thread_;
};
