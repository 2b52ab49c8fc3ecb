#pragma once
// The inside of a simulated controller board: its command interpreter, planner, positions, states and
// settings, answering in the board's own words. It does no input or output and keeps no clock; every call
// that depends on time is told the time in milliseconds.

#include "platform/rtl/Types.h"

#include <array>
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
    Integer ReplyDelayMs = 0;    // the board takes this long for every line before it answers
    Integer MoveTimeMs = 0;      // one motion block (and a homing cycle) takes this long
    Integer PlannerBlocks = 18;  // a motion line that finds the planner full gets its "ok" when a block is done
    bool ReportBuffer = false;   // status reports end with the fields Buf: and RX:
    bool LockedAtStart = false;  // start-up and every reset end in the alarm lock, as with homing enabled
};

// The modes a command line leaves for the next ones.
struct TModalState {
    Integer Motion = 0;  // G0 to G3, 382 for G38.2, -1 after G80
    bool Relative = false;
    bool Inches = false;
    double Feed = 0;  // in the units it was given in; 0 until an F word
};

// The answer to one line: its text ("\r\n" after every line), sent at once or only when the planner ran empty.
struct TSimulatedReply {
    AnsiString Text;
    bool AfterPlanner = false;
};

class TSimulatedMachine {
public:
    explicit TSimulatedMachine(const TSimulatedControllerOptions& options);

    // What the board says after power-up or a soft reset. Motion under way is lost and raises an alarm.
    AnsiString Reset(UInt64 now);
    // The real-time commands "?", "!" and "~".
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
    enum class TBlockKind { Move, Dwell, Home };
    struct TBlock {
        TBlockKind Kind;
        TAxes Target;
        UInt64 Duration;
    };

    TAxes CurrentPosition() const;
    void StopMotion();
    TSimulatedReply SystemCommand(const AnsiString& text, UInt64 now);
    TSimulatedReply AssignSetting(const AnsiString& text);
    std::optional<TSimulatedReply> GCode(const std::vector<TGCodeWord>& words);
    bool Moving() const { return !blocks_.empty(); }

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
    TModalState modal_;
    std::map<Integer, double> settings_;
};
