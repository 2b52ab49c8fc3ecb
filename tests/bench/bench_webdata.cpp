// Page fetch through the event loop from a server on 127.0.0.1: a 4 MiB page with 100,000 image and
// 100,000 hyperlink tags (time of Execute), and a small page trickled over 2 s (the longest gap between two
// rounds of the event loop, which must stay within one frame at 60 Hz). Prints both against their goals.

#include "net/WebData.h"
#include "platform/ui/EventLoop.h"
#include "tests/bench/Verdict.h"
#include "tests/support/LoopbackHttpServer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr double ExecuteGoal = 0.25;  // seconds for the 4 MiB page
constexpr double GapGoal = 16.0;      // milliseconds between two rounds of the loop

using TClock = std::chrono::steady_clock;

AnsiString LargePage()
{
    AnsiString page = "<html>first from:1.0:to";
    for (int i = 0; i < 100000; ++i) {
        page += "<img src=\"i" + std::to_string(i) + ".gif\"><a href=\"p" + std::to_string(i) + ".html\">x</a>";
    }
    page.resize(4 * 1024 * 1024, ' ');
    return page;
}

bool Fetch(TWebData& web, const AnsiString& url)
{
    web.Data()->Clear();
    TWebDataItem* item = web.Data()->Add();
    item->SetURL(url);
    item->SetScanFirst("first");
    item->SetScanFrom("from:");
    item->SetScanTo(":to");
    return web.Execute();
}

// Measures the rounds of the loop by a descriptor that stays readable, so that every round serves it once.
class TRoundMeter {
public:
    TRoundMeter() : fd_(eventfd(1, EFD_CLOEXEC))
    {
        EventLoop().WatchDescriptor(fd_, TDescriptorEvent(this, &TRoundMeter::Round), nullptr);
    }
    ~TRoundMeter()
    {
        EventLoop().UnwatchDescriptor(fd_);
        close(fd_);
    }
    double LongestGapMs() const { return longest_; }

private:
    void Round(int)
    {
        const auto now = TClock::now();
        if (last_) longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - *last_).count());
        last_ = now;
    }
    int fd_;
    std::optional<TClock::time_point> last_;
    double longest_ = 0;
};

}  // namespace

int main()
{
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        unsetenv(name);
    }
    TLoopbackHttpServer server;
    server.Reply("/large", {200, {}, LargePage()});
    AnsiString small = "first from:1.0:to";
    small.resize(64 * 1024, ' ');
    THttpReply trickled{200, {}, small};
    trickled.TricklePieces = 100;
    trickled.TrickleMs = 20;
    server.Reply("/trickle", trickled);

    TWebData web(nullptr);
    const auto start = TClock::now();
    const bool large = Fetch(web, server.URL("/large"));
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    double gap = 0;
    bool slow = false;
    {
        TRoundMeter meter;
        slow = Fetch(web, server.URL("/trickle"));
        gap = meter.LongestGapMs();
    }
    const bool executeMet = large && seconds <= ExecuteGoal;
    const bool gapMet = slow && gap <= GapGoal;
    std::printf("page fetch from 127.0.0.1:\n");
    std::printf("  4 MiB page, 100,000 img and a tags: %.3f s (goal %.2f s) %s\n", seconds, ExecuteGoal, Verdict(executeMet));
    std::printf("  page trickled over 2 s, longest gap between loop rounds: %.1f ms (goal %.0f ms) %s\n", gap, GapGoal,
                Verdict(gapMet));
    return executeMet && gapMet ? 0 : 1;
}
