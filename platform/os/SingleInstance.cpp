#include "platform/os/SingleInstance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr size_t MaxRequest = 256;
// What the holder sends back once it has read a request.
constexpr std::string_view Answer = "ok";

bool SocketAddress(const AnsiString& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int Listen(const AnsiString& path)
{
    sockaddr_un address;
    if (!SocketAddress(path, address)) return -1;
    unlink(path.c_str());  // a stale socket of a copy that ended
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Waits for the socket to be ready for Events no longer than Remaining says; false when the time ran out.
bool WaitWithin(int Fd, short Events, const std::function<int()>& Remaining)
{
    pollfd wait{Fd, Events, 0};
    const int left = Remaining();
    return left > 0 && poll(&wait, 1, left) > 0;
}

// Sends the whole request on a non-blocking socket, waiting for room no longer than Remaining says.
bool SendWithin(int Fd, const AnsiString& Request, const std::function<int()>& Remaining)
{
    size_t sent = 0;
    while (sent < Request.size()) {
        const ssize_t n = send(Fd, Request.data() + sent, Request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!WaitWithin(Fd, POLLOUT, Remaining)) return false;
    }
    return true;
}

// Waits no longer than Remaining says for the holder's answer, after the request has been sent.
bool AnswerWithin(int Fd, const std::function<int()>& Remaining)
{
    std::string received;
    for (;;) {
        char buffer[8];
        const ssize_t n = recv(Fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            received.append(buffer, static_cast<size_t>(n));
            if (received.size() >= Answer.size()) return received.starts_with(Answer);
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!WaitWithin(Fd, POLLIN, Remaining)) return false;
    }
}

// Idle connections kept at most; a further one drops the oldest.
constexpr size_t MaxConnections = 16;

}  // namespace

TSingleInstance::TSingleInstance(const AnsiString& Folder, const AnsiString& Name)
    : socketPath_(Folder + "/" + Name + ".sock")
{
    lock_ = std::make_unique<TLockFile>(Folder + "/" + Name + ".lock");
    const TLockResult result = lock_->TryLock(true);
    heldElsewhere_ = result == lrHeldElsewhere;
    if (result != lrTaken) return;
    listenFd_ = Listen(socketPath_);
}

TSingleInstance::~TSingleInstance()
{
    for (const TConnection& connection : connections_) close(connection.Fd);
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(socketPath_.c_str());
    }
}

std::vector<int> TSingleInstance::Descriptors() const
{
    std::vector<int> descriptors;
    if (listenFd_ < 0) return descriptors;
    descriptors.push_back(listenFd_);
    for (const TConnection& connection : connections_) descriptors.push_back(connection.Fd);
    return descriptors;
}

void TSingleInstance::AcceptWaiting()
{
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && errno == EINTR) continue;
        if (fd < 0) return;
        if (connections_.size() == MaxConnections) {
            close(connections_.front().Fd);
            connections_.erase(connections_.begin());
        }
        connections_.push_back({fd, {}});
    }
}

// True when the request is complete: the sender closed, failed or sent the most a request holds.
bool TSingleInstance::ReadWaiting(TConnection& Connection)
{
    char buffer[64];
    while (Connection.Request.size() < MaxRequest) {
        const ssize_t n = recv(Connection.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
        if (n == 0) return true;
        Connection.Request.append(buffer, static_cast<size_t>(n));
    }
    Connection.Request.resize(MaxRequest);
    return true;
}

std::vector<AnsiString> TSingleInstance::ReadRequests()
{
    std::vector<AnsiString> requests;
    if (listenFd_ < 0) return requests;
    AcceptWaiting();
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!ReadWaiting(*it)) {
            ++it;
            continue;
        }
        requests.push_back(std::move(it->Request));
        // A sender that gave up already has gone: the answer is then lost, without a signal.
        (void)!send(it->Fd, Answer.data(), Answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        close(it->Fd);
        it = connections_.erase(it);
    }
    return requests;
}

bool TSingleInstance::SendRequest(const AnsiString& Folder, const AnsiString& Name, const AnsiString& Request,
                                  Integer TimeoutMs)
{
    sockaddr_un address;
    if (!SocketAddress(Folder + "/" + Name + ".sock", address)) return false;
    // Nothing here blocks on the holder: a holder whose queue is full leaves the connect refused for now
    // (EAGAIN) instead of blocking, and the time-out ends the tries. A connect that succeeds proves nothing
    // (the queue takes it while the holder is stopped): only the answer does.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(std::max(TimeoutMs, 0));
    const auto remainingMs = [&] {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        return static_cast<int>(std::max<milliseconds::rep>(left.count(), 0));
    };
    constexpr int StepMs = 50;
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const bool answered =
                SendWithin(fd, Request, remainingMs) && shutdown(fd, SHUT_WR) == 0 && AnswerWithin(fd, remainingMs);
            close(fd);
            return answered;
        }
        close(fd);
        const int left = remainingMs();
        if (left == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(StepMs, left)));
    }
}
