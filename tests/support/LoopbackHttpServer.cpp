/*
 * Answers HTTP requests one at a time on a single background thread: Serve accepts a connection,
 * and Answer reads the head, records the request, looks up the scripted reply by path and sends
 * it. The test's thread and the server's thread share the replies, the recorded requests and the
 * release flag under one mutex. A silent reply, or one sent in two parts, blocks the server's
 * thread in WaitForRelease, so other connections wait until Release or the destructor wakes it.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <strings.h>

namespace {

void SendAll(int fd, const AnsiString& bytes)
{
    for (size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL makes a send to a connection the client has closed return an error; without
        // it SIGPIPE could end the test process.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

void Trickle(int fd, const THttpReply& reply)
{
    // Rounded up so that there are at most TricklePieces pieces: 10 bytes in 4 pieces gives 3,
    // sent as 3, 3, 3 and 1.
    const size_t piece = (reply.Body.size() + reply.TricklePieces - 1) / reply.TricklePieces;
    for (size_t pos = 0; pos < reply.Body.size(); pos += piece) {
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.TrickleMs));
        SendAll(fd, reply.Body.substr(pos, piece));
    }
}

// Reads up to the blank line that ends the request head.
AnsiString ReadHead(int fd)
{
    AnsiString head;
    char c;
    while (head.find("\r\n\r\n") == AnsiString::npos && recv(fd, &c, 1, 0) == 1) head += c;
    return head;
}

THttpRequest ParseHead(const AnsiString& head)
{
    THttpRequest request;
    size_t pos = 0;
    // The blank line at the end of the head has end equal to pos, which stops the loop before it
    // is stored as a header.
    for (size_t end; (end = head.find("\r\n", pos)) != AnsiString::npos && end > pos; pos = end + 2) {
        const AnsiString line = head.substr(pos, end - pos);
        if (request.Line.empty()) {
            request.Line = line;
        } else {
            request.Headers.push_back(line);
        }
    }
    return request;
}

// The path of a request target, also of an absolute one ("http://host:port/path").
AnsiString PathOf(const AnsiString& line)
{
    // Without a space, npos + 1 wraps to 0 and the whole line counts as the target.
    const size_t start = line.find(' ') + 1;
    AnsiString target = line.substr(start, line.find(' ', start) - start);
    if (const size_t scheme = target.find("://"); scheme != AnsiString::npos) {
        // The search starts behind "://", whose own slashes would otherwise be taken for the start
        // of the path.
        const size_t path = target.find('/', scheme + 3);
        target = path == AnsiString::npos ? AnsiString("/") : target.substr(path);
    }
    return target;
}

}  // namespace

AnsiString THttpRequest::Header(const AnsiString& name) const
{
    for (const AnsiString& header : Headers) {
        // The colon must follow right after the name, so "Content" does not match
        // "Content-Length"; letter case is ignored and the first match wins.
        if (header.size() > name.size() && header[name.size()] == ':' &&
            strncasecmp(header.c_str(), name.c_str(), name.size()) == 0) {
            return header.substr(header.find_first_not_of(' ', name.size() + 1));
        }
    }
    return "";
}

TLoopbackHttpServer::TLoopbackHttpServer()
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left 0 in the address, so the system picks a free one, and getsockname reads it
    // back.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("loopback server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

TLoopbackHttpServer::~TLoopbackHttpServer()
{
    // The flag is set before Release so that a woken reply sees it and sends nothing more. The
    // thread is joined before the listener closes because Serve still polls it.
    stopping_ = true;
    Release();
    thread_.join();
    close(listener_);
}

AnsiString TLoopbackHttpServer::URL(const AnsiString& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TLoopbackHttpServer::Reply(const AnsiString& path, const THttpReply& reply)
{
    std::lock_guard lock(mutex_);
    replies_[path] = reply;
}

void TLoopbackHttpServer::Release()
{
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
}

std::vector<THttpRequest> TLoopbackHttpServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void TLoopbackHttpServer::Serve()
{
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        // The short timeout bounds how long an idle thread takes to notice stopping_.
        if (poll(&ready, 1, 20) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        close(client);
    }
}

bool TLoopbackHttpServer::WaitForRelease()
{
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return release_; });
    // Each release is used up by one waiting reply. One given before any reply waits is kept, but
    // several given early count as one.
    release_ = false;
    return !stopping_;
}

void TLoopbackHttpServer::Answer(int client)
{
    const THttpRequest request = ParseHead(ReadHead(client));
    THttpReply reply{404, {}, "not found"};
    {
        // The reply is copied out under the lock and sent without it, so Midway may call Reply,
        // Release or Requests without a deadlock.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (const auto it = replies_.find(PathOf(request.Line)); it != replies_.end()) reply = it->second;
    }
    if (reply.Silent) {
        WaitForRelease();
        return;
    }
    AnsiString head = "HTTP/1.1 " + std::to_string(reply.Status) + " Reply\r\nConnection: close\r\n";
    // The full length is announced even when part of the body is held back, so the client knows
    // that more is due.
    head += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\n";
    for (const AnsiString& header : reply.Headers) head += header + "\r\n";
    SendAll(client, head + "\r\n");
    if (reply.TricklePieces > 0) return Trickle(client, reply);
    const size_t first = std::min(reply.FirstPart, reply.Body.size());
    SendAll(client, reply.Body.substr(0, first));
    if (first == reply.Body.size()) return;
    if (reply.Midway) reply.Midway();
    if (WaitForRelease()) SendAll(client, reply.Body.substr(first));
}
