#pragma once
// A controller board on a pseudo-terminal: its own thread reads what is written to the slave end and answers
// like the board does, with lines ended by "\r\n". "?", "!", "~" and 0x18 act at once, in the middle of a line
// too; every other line, ended by CR or LF, is answered in turn. The accessors may be called from any thread.

#include "platform/os/EventFd.h"
#include "tools/simulated-controller/PseudoTerminal.h"
#include "tools/simulated-controller/SimulatedMachine.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TSimulatedController {
public:
    explicit TSimulatedController(const TSimulatedControllerOptions& options = {});
    ~TSimulatedController();
    TSimulatedController(const TSimulatedController&) = delete;
    TSimulatedController& operator=(const TSimulatedController&) = delete;

    // Opens the pseudo-terminal and powers the board up: its banner waits at the slave end.
    void Start();
    void Stop();
    const AnsiString& SlavePath() const;

    // Faults on demand.
    void SendLine(const AnsiString& text);  // any text the board would not say, with "\r\n"
    void SendRaw(const AnsiString& bytes);  // bytes as they are, such as a line without its end
    void SetSilent(bool silent);            // everything received is dropped and nothing answered
    void RaiseAlarm(const AnsiString& text);
    void HangUp();  // closes the master end for good

    AnsiString State();
    TAxes MachinePosition();
    TAxes WorkPosition();
    // Every command line received so far, without its line end; real-time bytes are not part of them.
    std::vector<AnsiString> ReceivedLines();
    Integer SoftResets();

private:
    struct TPendingLine {
        AnsiString Text;
        UInt64 Arrival;
        std::optional<AnsiString> HeldReply;  // executed; answered once the planner ran empty
    };

    UInt64 Now() const;
    void Run();
    void Receive(const char* bytes, size_t count, UInt64 now);
    void AnswerLines(UInt64 now);
    int Timeout(UInt64 now) const;
    void Flush();
    template <typename F>
    void Command(F&& change);

    TSimulatedControllerOptions options_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::unique_ptr<TPseudoTerminal> terminal_;
    TEventFd wake_;
    std::thread thread_;

    std::mutex mutex_;  // guards everything below
    TSimulatedMachine machine_;
    bool stopping_ = false;
    bool hangUp_ = false;
    bool silent_ = false;
    AnsiString partial_;
    std::deque<TPendingLine> lines_;
    UInt64 lastAnswer_ = 0;
    AnsiString output_;
    std::vector<AnsiString> received_;
    Integer softResets_ = 0;
};
