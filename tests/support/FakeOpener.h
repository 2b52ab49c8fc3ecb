#pragma once
// A fake "xdg-open" first in PATH for the test's lifetime: each call appends its arguments, one call a
// line, to a file that the test reads back.

#include "tests/support/TempFolder.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <vector>

class TFakeOpener {
public:
    TFakeOpener() : savedPath_(getenv("PATH") ? getenv("PATH") : "")
    {
        const AnsiString script = folder_.Path("xdg-open");
        // One write per call, so that calls running side by side never mix their lines.
        std::ofstream(script) << "#!/bin/sh\nline=\"$#\"; for a in \"$@\"; do line=\"$line|$a\"; done; "
                                 "printf '%s\\n' \"$line\" >> '" << folder_.Path("calls") << "'\n";
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder_.Path() + ":" + savedPath_).c_str(), 1);
    }
    ~TFakeOpener() { setenv("PATH", savedPath_.c_str(), 1); }

    // The calls so far, as "<count>|<arg>|...", after waiting (up to 10 s) until there are at least Count.
    std::vector<AnsiString> Calls(size_t Count)
    {
        std::vector<AnsiString> lines;
        for (int i = 0; i < 1000; ++i) {
            lines.clear();
            std::ifstream in(folder_.Path("calls"));
            // Only whole lines: a call may be writing its line just now.
            for (AnsiString line; std::getline(in, line) && !in.eof();) lines.push_back(line);
            if (lines.size() >= Count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

private:
    TTempFolder folder_;
    AnsiString savedPath_;
};
