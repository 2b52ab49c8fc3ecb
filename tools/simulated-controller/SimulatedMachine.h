#pragma once
// The inside of a simulated controller board: its command interpreter, planner, positions, states and
// settings, answering in the board's own words. It does no input or output and keeps no clock; every call
// that depends on time is told the time in milliseconds.

#include "platform/rtl/Types.h"

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <vector>

using TAxes = std::array<double, 3>;

// One word of a command line: a letter and its number ("G1", "X-2.5").
struct TGCodeWord {
    char Letter;
    double Value;
};

struct TSimulatedControllerOptions {
    Integer ReplyDelayMs = 0;          // the board takes this long for every line before it answers
    Integer MoveTimeMs = 0;            // one motion block (and a homing cycle) takes this long
    Integer PlannerBlocks = 18;        // a motion line that finds the planner full gets its "ok" when a block is done
    bool ReportBuffer = false;         // $10 starts as 15: status reports end with the fields Buf: and RX:
    bool LockedAtStart = false;        // homing enabled ($22=1) is stored: power-up ends in the alarm lock
    bool NoReportWhileHoming = false;  // "?" goes unanswered during a homing cycle
    std::optional<double> ProbeSurfaceZ = std::nullopt;  // machine Z where the probe touches; none: it never does
    bool RestartOnOpen = false;  // the board powers up again when its port is opened after DTR was dropped
    Integer BootDelayMs = 0;     // after powering up the board hears nothing for this long, then greets
    bool DropOutputOnReset = false;  // output not yet sent when a reset comes is lost, as with a full output buffer
    Integer ResetTimeMs = 0;  // a soft reset takes this long: an alarm is said at once, the banner after it, and
                              // what the board is sent meanwhile is lost
};

// The longest command line the board holds once blanks and comments are dropped.
constexpr size_t kLineBufferChars = 79;

// Which received characters the board keeps for its line buffer: no blanks or control characters, nothing
// inside "(...)" or after ";".
class TLineFilter {
public:
    bool Keeps(char c);
    void Reset() { inComment_ = afterSemicolon_ = false; }

private:
    bool inComment_ = false;
    bool afterSemicolon_ = false;
};

// The modes a command line leaves for the next ones.
struct TModalState {
    Integer Motion = 0;  // G0 to G3, 382 for G38.2, -1 after G80
    Integer System = 54;
    Integer Plane = 17;
    bool Inches = false;
    bool Relative = false;
    Integer FeedMode = 94;
    Integer Spindle = 5;
    Integer Coolant = 9;
    Integer Tool = 0;
    double Feed = 0;  // mm/min; 0 until an F word
    double Speed = 0;
};

// The answer to one line: its text ("\r\n" after every line), sent at once or only when the planner ran empty.
struct TSimulatedReply {
    AnsiString Text;
    bool AfterPlanner = false;
    AnsiString SaidAtOnce = {};  // said as the line is executed, before the answer
    bool UntilReset = false;     // the answer waits for a soft reset, and no further line is taken till then
    bool ResetAfter = false;     // the board resets itself once it answered
};

class TSimulatedMachine {
public:
    explicit TSimulatedMachine(const TSimulatedControllerOptions& options);

    // What the board says after power-up: positions and offsets are lost, settings kept. With homing enabled
    // ($22) it powers up in the alarm lock.
    AnsiString PowerUp(UInt64 now);
    // What it says after a soft reset. Motion under way is lost and raises an alarm; a lock stays.
    AnsiString Reset(UInt64 now);
    // The real-time commands "?", "!" and "~"; the report may be empty.
    AnsiString StatusReport(UInt64 now, size_t receivedBytes);
    void FeedHold(UInt64 now);
    void CycleStart(UInt64 now);
    // Stops all motion and locks the board until "$X" or a reset: "ALARM: " + text.
    AnsiString Alarm(const AnsiString& text, UInt64 now);

    // One command line without its line end; nothing while a motion finds the planner full.
    std::optional<TSimulatedReply> Execute(const AnsiString& line, UInt64 now);

    // Runs the planner up to now.
    void Advance(UInt64 now);
    // When the block in progress ends; nothing while none runs.
    std::optional<UInt64> NextCompletion() const;
    bool PlannerEmpty(UInt64 now)
    {
        Advance(now);
        return blocks_.empty();
    }

    AnsiString State(UInt64 now);
    TAxes MachinePosition(UInt64 now);
    TAxes WorkPosition(UInt64 now);

private:
    // A homing cycle finds no limit switch and fails; a probe that touches before it moves fails at once.
    enum class TBlockKind { Move, Dwell, Home, ProbeFail, ProbeTouching };
    struct TBlock {
        TBlockKind Kind;
        TAxes Target;
        UInt64 Duration;
    };

    TAxes CurrentPosition() const;
    void StopMotion();
    TSimulatedReply SystemCommand(const AnsiString& text);
    std::optional<TSimulatedReply> Report(const AnsiString& text) const;
    AnsiString ParserState() const;
    AnsiString Parameters() const;
    TSimulatedReply Home();
    TSimulatedReply AssignSetting(const AnsiString& text);
    std::optional<TSimulatedReply> GCode(const std::vector<TGCodeWord>& words);
    TBlock ProbeBlock(const TAxes& target, UInt64 moveTime) const;
    TSimulatedReply ProbeEnd(const TBlock& block);
    AnsiString ProbeLine() const;
    bool Moving() const { return !blocks_.empty(); }
    bool Homing() const { return Moving() && blocks_.front().Kind == TBlockKind::Home; }
    bool ReportMask(Integer bit) { return (std::lround(settings_[10]) & bit) != 0; }

    TSimulatedControllerOptions options_;
    std::deque<TBlock> blocks_;
    UInt64 lastTick_ = 0;
    UInt64 elapsed_ = 0;  // of the first block
    bool held_ = false;
    bool alarm_ = false;
    bool checkMode_ = false;
    TAxes position_{};                        // where the first block starts; where the machine stands when none runs
    TAxes planned_{};                         // where the last block ends
    TAxes offsets_{};                         // G92
    std::array<TAxes, 2> storedPositions_{};  // G28 and G30
    TAxes probed_{};                          // where the last probe that touched stopped
    bool probeTouched_ = false;               // the last probe touched
    TModalState modal_;
    std::map<Integer, double> settings_;
};
