#pragma once
// A controller board on a pseudo-terminal: its own thread reads what is written to the slave end and answers
// like the board does, with lines ended by "\r\n". "?", "!", "~" and 0x18 act at once, in the middle of a line
// too; every other line, ended by CR or LF, is answered in turn. The accessors may be called from any thread.
// With RestartOnOpen the slave end stands for a port whose DTR line resets the board: opening it after a close
// that dropped DTR (HUPCL set) powers the board up again, and it says nothing until it has booted.

#include "platform/os/EventFd.h"
#include "tools/simulated-controller/PseudoTerminal.h"
#include "tools/simulated-controller/SimulatedMachine.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One command line as the board took it, and when it was answered. Offsets count the bytes of
// TTranscript::Bytes; times are milliseconds since Start.
struct TTranscriptLine {
    AnsiString Text;   // without its line end
    size_t Begin = 0;  // where its first byte (or its line end, for an empty line) was received
    size_t End = 0;    // just past its line end
    UInt64 ReceivedMs = 0;
    AnsiString Reply;                  // every line of the answer with its "\r\n"; empty while none was sent
    std::optional<UInt64> AnsweredMs;  // when the last byte of the answer went out; none if it never did
    size_t AnsweredAfter = 0;          // bytes received by then
};

struct TTranscript {
    AnsiString Bytes;  // every byte received, real-time bytes and line ends included
    // How many of them had come when the last holder of the port closed it, at each such close.
    std::vector<size_t> Closes;
    // How many had come when the port threw away what it had not sent yet; a real line loses those bytes.
    std::vector<size_t> OutputDiscards;
    std::vector<TTranscriptLine> Lines;
};

class TSimulatedController {
public:
    explicit TSimulatedController(const TSimulatedControllerOptions& options = {});
    ~TSimulatedController();
    TSimulatedController(const TSimulatedController&) = delete;
    TSimulatedController& operator=(const TSimulatedController&) = delete;

    // Opens the pseudo-terminal and powers the board up: its banner waits at the slave end (unless the board
    // restarts when opened: then the first open brings it).
    void Start();
    void Stop();
    const AnsiString& SlavePath() const;

    // Faults on demand.
    void SendLine(const AnsiString& text);  // any text the board would not say, with "\r\n"
    void SendRaw(const AnsiString& bytes);  // bytes as they are, such as a line without its end
    void SetSilent(bool silent);            // everything received is dropped and nothing answered
    void DropNextReply();                   // the next line is carried out, its answer never sent
    void RaiseAlarm(const AnsiString& text);
    void HangUp();  // closes the master end for good

    AnsiString State();
    TAxes MachinePosition();
    TAxes WorkPosition();
    // Every command line received so far, without its line end; real-time bytes are not part of them.
    std::vector<AnsiString> ReceivedLines();
    TTranscript Transcript();
    Integer SoftResets();
    Integer Restarts();  // power-ups caused by opening the port
    Integer Hangups();   // times the last holder of the port closed it

private:
    struct TPendingLine {
        size_t Entry;  // in transcript_.Lines
        UInt64 Arrival;
        std::optional<TSimulatedReply> Held;  // executed, or refused before that
    };
    // An answer on its way out: sent once the output before and with it was written.
    struct TOutgoingReply {
        size_t Entry;
        UInt64 OutputEnd;
    };

    UInt64 Now() const;
    void Run();
    void FollowOpenings(UInt64 now);
    // Takes what the slave end wrote and the master end has not read yet.
    void ReceiveWaiting(UInt64 now);
    void Restart(UInt64 now);
    void Boot(UInt64 now);
    void ClearInput();
    void ClearPartial();
    void Receive(const char* bytes, size_t count, UInt64 now);
    void TakeLine(size_t end, UInt64 now, std::optional<TSimulatedReply> refusal = std::nullopt);
    void SoftReset(UInt64 now);
    void AnswerLines(UInt64 now);
    int Timeout(UInt64 now) const;
    void Answer(const TPendingLine& line, UInt64 now);
    void Flush(UInt64 now);
    void DropOutput();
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
    bool dropReply_ = false;
    AnsiString partial_;
    size_t partialBegin_ = 0;
    TLineFilter filter_;
    size_t kept_ = 0;  // characters of partial_ that the line buffer holds
    std::deque<TPendingLine> lines_;
    UInt64 lastAnswer_ = 0;
    AnsiString output_;
    UInt64 outputGone_ = 0;  // bytes that left the front of output_, written or dropped
    std::deque<TOutgoingReply> outgoing_;
    TTranscript transcript_;
    Integer softResets_ = 0;
    Integer openers_ = 0;     // of the slave end, besides the terminal itself
    bool dtrDropped_ = true;  // at the last close, or never raised
    std::optional<UInt64> bootEnd_;
    AnsiString greeting_;  // said once booted
    Integer restarts_ = 0;
    Integer hangups_ = 0;
};
