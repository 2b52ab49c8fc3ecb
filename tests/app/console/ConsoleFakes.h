#pragma once
// Fakes for the console's logic: a window that records what the console does to it, and a board behind the
// port that answers like the controller does, each reply delivered when the window serves its messages.

#include "app/console/Console.h"
#include "platform/ui/models/GridModel.h"
#include "tests/support/DecimalComma.h"
#include "tests/support/FakeClock.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

struct TBoxSeen {
    AnsiString Text;
    AnsiString Caption;
    TConsoleBox Kind;
};

class TFakeWindow : public TConsoleHost {
public:
    void SetEnabled(TConsoleControl Control, bool Enabled) override { enabled[Control] = Enabled; }
    void SetConnectCaption(const AnsiString& Caption) override { connectCaption = Caption; }
    void SetStartSwitch(bool Checked, const AnsiString& Text) override
    {
        startChecked = Checked;
        startText = Text;
    }
    void SetMachineState(const AnsiString& Caption, TColor Color) override
    {
        state = Caption;
        stateColor = Color;
    }
    void SetReadout(Integer Axis, const AnsiString& Caption) override { readouts[static_cast<size_t>(Axis)] = Caption; }
    void SetLineCount(const AnsiString& Caption) override { lineCount = Caption; }
    Integer ActivePage() override { return page; }
    void SetActivePage(Integer Index) override { page = Index; }
    void ResetGridColumns() override { ++columnResets; }
    void AppendMonitorText(const AnsiString& Text, TColor Color) override
    {
        if (page == MonitorPage) monitor += Text;
    }
    void AddMonitorLine(const AnsiString& Line) override { monitor += Line + "\n"; }
    void ClearMonitor() override { monitor.clear(); }
    void FocusManualInput() override {}
    void ClearManualInput() override { manualInput.clear(); }
    void FocusKeyboardSwitch() override { focus = "checkBoxKeybEnable"; }
    void AddProcessLine(const AnsiString& Line) override { processLog.push_back(Line); }
    void ClearProcessLog() override { processLog.clear(); }
    void ClearChart() override { chart.clear(); }
    void ChartMoveTo(double X, double Y) override { chart.push_back("M"); }
    void ChartLineTo(double X, double Y, bool Show) override { chart.push_back("L"); }
    void SetCrosshair(double X, double Y) override {}
    void SetCrosshairShown(bool Shown) override {}
    void RestartStopwatch() override { stopwatchRunning = true; }
    void StopStopwatch() override { stopwatchRunning = false; }
    void SetStopwatchZeroReached() override {}
    void SetPollTimer(bool Enabled) override { polling = Enabled; }
    double JogDistance() override { return jogDistance; }
    Integer FeedValue() override { return 100; }
    Integer SpindleValue() override { return 5000; }
    Integer HomeOffsetZ() override { return homeOffset; }
    AnsiString ToolChangeWaitPos() override { return toolChangeWaitPos; }
    bool UseToolChange() override { return useToolChange; }
    bool KeyboardEnabled() override { return keyboard; }
    AnsiString ProbeHeight() override { return probeHeight; }
    AnsiString PortName() override { return portName; }
    TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) override
    {
        boxes.push_back({Text, Caption, Kind});
        // A box serves messages while it waits.
        ProcessMessages();
        if (WhileShown) WhileShown();
        if (answers.empty()) return TConsoleAnswer::Ok;
        const TConsoleAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool OpenFileDialog(AnsiString& FileName) override { return Dialog(FileName); }
    bool SaveFileDialog(AnsiString& FileName) override { return Dialog(FileName); }
    bool ClipboardText(AnsiString& Text) override
    {
        Text = clipboard;
        return !clipboard.empty();
    }
    void ShowPleaseWait(bool Shown) override {}
    void ProcessMessages() override
    {
        if (OnServe) OnServe();
    }
    void Sleep(Integer Milliseconds) override { clock.Advance(static_cast<UInt64>(Milliseconds)); }

    bool IsEnabled(TConsoleControl Control) const
    {
        const auto found = enabled.find(Control);
        return found != enabled.end() && found->second;
    }

    TManualClock clock;
    std::map<TConsoleControl, bool> enabled;
    AnsiString connectCaption;
    bool startChecked = true;
    AnsiString startText;
    AnsiString state;
    TColor stateColor = clBlack;
    std::array<AnsiString, 3> readouts;
    AnsiString lineCount;
    Integer page = MonitorPage;
    Integer columnResets = 0;
    AnsiString monitor;
    std::vector<AnsiString> processLog;
    std::vector<AnsiString> chart;
    bool stopwatchRunning = false;
    bool polling = false;
    double jogDistance = 0;
    Integer homeOffset = 0;
    bool useToolChange = false;
    AnsiString toolChangeWaitPos = "20";
    bool keyboard = false;
    AnsiString probeHeight = " ";
    AnsiString portName = "ttyUSB0";
    std::vector<TBoxSeen> boxes;
    std::deque<TConsoleAnswer> answers;
    std::function<void()> WhileShown;
    std::function<void()> OnServe;
    AnsiString clipboard;
    AnsiString manualInput;
    AnsiString focus;
    // The dialogs' answers: a name, or cancelled when empty.
    AnsiString dialogName;

private:
    bool Dialog(AnsiString& FileName)
    {
        FileName = dialogName;
        return !dialogName.empty();
    }
};

// A board behind the port: every line end gets "ok" ("error: Unsupported command" for a line holding G999)
// unless it is to be dropped, 0x18 drops what was not answered and gives the banner, "?" a report. The
// replies wait until Deliver.
class TFakeBoard : public TConsolePort {
public:
    void Open(const AnsiString& Name) override
    {
        if (!openable) throw Exception("cannot open");
        open = true;
    }
    void Close() override { open = false; }
    bool Connected() const override { return open; }
    void Write(const AnsiString& Bytes) override
    {
        if (!open || failWrites) throw Exception("write failed");
        written += Bytes;
        for (const char c : Bytes) Take(c);
    }

    // Hands the waiting replies to the console, one line at a time. As the port's reader does, it waits while
    // a line it handed over is still being dispatched: the replies meanwhile wait in the driver.
    void Deliver(TConsole& Console)
    {
        if (delivering_) return;
        delivering_ = true;
        while (!replies.empty()) {
            const AnsiString line = replies.front();
            replies.pop_front();
            read_ += line.size() + 1;  // the LF the cutter took
            try {
                Console.Receive(line);
            } catch (...) {
                delivering_ = false;
                throw;
            }
        }
        delivering_ = false;
    }
    TPortArrivals Arrivals() override
    {
        UInt64 waiting = 0;
        for (const AnsiString& line : replies) waiting += line.size() + 1;
        return {read_, open ? waiting : 0};
    }

    // The command lines received, without line ends; real-time bytes left out.
    std::vector<AnsiString> lines;
    AnsiString written;
    std::deque<AnsiString> replies;
    bool open = false;
    bool openable = true;
    bool failWrites = false;
    bool silent = false;
    // Replies to the next lines that never come (reports still do).
    Integer dropReplies = 0;
    AnsiString report = "<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";
    // Resets still answered with the banner; -1: all.
    Integer greetings = -1;
    // Replies to given lines, in place of "ok".
    std::map<AnsiString, AnsiString> answers;

private:
    void Take(char c)
    {
        if (silent) return;
        if (c == '\x18') {
            replies.clear();
            partial_.clear();
            if (greetings == 0) return;
            if (greetings > 0) --greetings;
            replies.push_back("\r");
            replies.push_back("Grbl 0.9j ['$' for help]\r");
        } else if (c == '?') {
            replies.push_back(report + "\r");
        } else if (c == '!' || c == '~') {
        } else if (c == '\r' || c == '\n') {
            lines.push_back(partial_);
            if (dropReplies > 0) {
                --dropReplies;
            } else {
                const auto answer = answers.find(partial_);
                if (answer != answers.end()) {
                    replies.push_back(answer->second);
                } else {
                    replies.push_back(partial_.find("G999") != AnsiString::npos ? "error: Unsupported command\r" : "ok\r");
                }
            }
            partial_.clear();
        } else {
            partial_ += c;
        }
    }
    AnsiString partial_;
    bool delivering_ = false;
    UInt64 read_ = 0;
};

