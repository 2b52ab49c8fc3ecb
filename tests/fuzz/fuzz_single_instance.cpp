// Single-instance requests: a few connections send their bytes in parts, interleaved with the holder's reads
// and closes. Reading never waits, and every request comes out once, as sent (at most its first 256 bytes).

#include "platform/os/SingleInstance.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

constexpr size_t MaxRequest = 256;

// Fd is -1 once closed; Sent stays for the final comparison.
struct TClient {
    int Fd = -1;
    AnsiString Sent;
};

const AnsiString& Folder()
{
    static const AnsiString folder = [] {
        AnsiString pattern = "/tmp/zv-fuzz-instance-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable string.
        Check(mkdtemp(pattern.data()) != nullptr);
        return pattern;
    }();
    return folder;
}

int Connect()
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const AnsiString path = Folder() + "/FUZZ.sock";
    // The extra byte copies the terminating NUL.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The holder lives across inputs, so a run must not leave connections behind for the next one.
    static TSingleInstance holder(Folder(), "FUZZ");
    Check(holder.Holder());
    FuzzedDataProvider input(data, size);
    std::vector<TClient> clients(input.ConsumeIntegralInRange<size_t>(1, 4));
    for (TClient& client : clients) client.Fd = Connect();
    std::vector<AnsiString> received;
    const auto read = [&] {
        for (AnsiString& request : holder.ReadRequests()) received.push_back(std::move(request));
    };
    while (input.remaining_bytes() > 0) {
        TClient& client = clients[input.ConsumeIntegralInRange<size_t>(0, clients.size() - 1)];
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const AnsiString part = input.ConsumeRandomLengthString(80);
            // The holder reads on this same thread, so a blocked send would never return; the cap
            // of 1024 bytes per client keeps the unread data small.
            if (client.Fd >= 0 && client.Sent.size() + part.size() <= 4 * MaxRequest) {
                // The holder may have closed its end already; without MSG_NOSIGNAL such a send
                // would end the process with SIGPIPE.
                send(client.Fd, part.data(), part.size(), MSG_NOSIGNAL);
                client.Sent += part;
            }
            break;
        }
        case 1:
            if (client.Fd >= 0) close(client.Fd);
            // Later steps that pick this client do nothing, and the descriptor is not closed
            // twice.
            client.Fd = -1;
            break;
        default: read(); break;
        }
    }
    for (TClient& client : clients)
        if (client.Fd >= 0) close(client.Fd);
    // With every client closed, one last read must deliver whatever requests are still pending.
    read();
    Check(holder.Descriptors().size() == 1);
    std::vector<AnsiString> sent;
    // A client that sent nothing still counts, as an empty request; one that sent 300 bytes is
    // expected with its first 256.
    for (const TClient& client : clients) sent.push_back(client.Sent.substr(0, MaxRequest));
    // Requests arrive in no fixed client order, so both lists are sorted; a lost, doubled or
    // altered request still makes them differ.
    std::sort(sent.begin(), sent.end());
    std::sort(received.begin(), received.end());
    Check(sent == received);
    return 0;
}
