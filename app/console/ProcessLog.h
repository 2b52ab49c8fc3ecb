#pragma once
// The run's process log on the host's page, bounded: once the page holds twice Keep lines it is cleared and
// filled again with the newest Keep, so a long run shows its recent lines (every row's reply stays in the
// grid) and a flood of reports cannot grow it without end.

#include "app/console/ConsoleHost.h"

#include <deque>

class TProcessLog {
public:
    static constexpr size_t Keep = 20000;

    explicit TProcessLog(TConsoleHost& Host) : host_(Host) {}
    void Add(const AnsiString& Line);
    void Clear();

private:
    TConsoleHost& host_;
    std::deque<AnsiString> newest_;  // at most Keep
    size_t shown_ = 0;               // lines on the page
};
