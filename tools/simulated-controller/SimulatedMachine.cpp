/*
 * Interprets command lines for a simulated motion board and plays their motion against a clock
 * that the caller supplies. A line is filtered and upper-cased, then goes either to the "$"
 * commands or, split into letter and number words, to the G-code step, which works on a copy of
 * the modes and queues timed blocks. Time passes only in Advance, which finishes blocks, moves the
 * position and raises the alarms that failing blocks carry. The methods that take a time therefore
 * call it before they read or change the queue. Replies are returned as text with flags that tell
 * the caller when to send them.
 */
#include "tools/simulated-controller/SimulatedMachine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

const char* const kBanner = "Grbl 0.9j ['$' for help]";
const char* const kUnlockHint = "['$H'|'$X' to unlock]";
const char* const kBuildInfo = "[0.9j.20160726:]";
const char* const kHelp =
    "$$ (view Grbl settings)\r\n$# (view # parameters)\r\n$G (view parser state)\r\n$I (view build info)\r\n"
    "$N (view startup blocks)\r\n$x=value (save Grbl setting)\r\n$Nx=line (save startup block)\r\n"
    "$C (check gcode mode)\r\n$X (kill alarm lock)\r\n$H (run homing cycle)\r\n~ (cycle start)\r\n"
    "! (feed hold)\r\n? (current status)\r\nctrl-x (reset Grbl)\r\n";

enum class TSettingKind { Integer, Decimal, Mask };

struct TSettingInfo {
    Integer Number;
    double Default;
    TSettingKind Kind;
    const char* Description;
};

// The constructor fills the settings map from this table, "$$" prints it in this order, and
// "$n=value" accepts only the numbers found here. The code itself reads 10 (report mask) and 22
// (homing); the others are just stored and listed.
constexpr TSettingInfo kSettings[] = {
    {0, 10, TSettingKind::Integer, "step pulse, usec"},
    {1, 25, TSettingKind::Integer, "step idle delay, msec"},
    {2, 0, TSettingKind::Mask, "step port invert mask"},
    {3, 0, TSettingKind::Mask, "dir port invert mask"},
    {4, 0, TSettingKind::Integer, "step enable invert, bool"},
    {5, 0, TSettingKind::Integer, "limit pins invert, bool"},
    {6, 0, TSettingKind::Integer, "probe pin invert, bool"},
    {10, 3, TSettingKind::Mask, "status report mask"},
    {11, 0.01, TSettingKind::Decimal, "junction deviation, mm"},
    {12, 0.002, TSettingKind::Decimal, "arc tolerance, mm"},
    {13, 0, TSettingKind::Integer, "report inches, bool"},
    {20, 0, TSettingKind::Integer, "soft limits, bool"},
    {21, 0, TSettingKind::Integer, "hard limits, bool"},
    {22, 0, TSettingKind::Integer, "homing cycle, bool"},
    {23, 0, TSettingKind::Mask, "homing dir invert mask"},
    {24, 25, TSettingKind::Decimal, "homing feed, mm/min"},
    {25, 500, TSettingKind::Decimal, "homing seek, mm/min"},
    {26, 250, TSettingKind::Integer, "homing debounce, msec"},
    {27, 1, TSettingKind::Decimal, "homing pull-off, mm"},
    {100, 250, TSettingKind::Decimal, "x, step/mm"},
    {101, 250, TSettingKind::Decimal, "y, step/mm"},
    {102, 250, TSettingKind::Decimal, "z, step/mm"},
    {110, 500, TSettingKind::Decimal, "x max rate, mm/min"},
    {111, 500, TSettingKind::Decimal, "y max rate, mm/min"},
    {112, 500, TSettingKind::Decimal, "z max rate, mm/min"},
    {120, 10, TSettingKind::Decimal, "x accel, mm/sec^2"},
    {121, 10, TSettingKind::Decimal, "y accel, mm/sec^2"},
    {122, 10, TSettingKind::Decimal, "z accel, mm/sec^2"},
    {130, 200, TSettingKind::Decimal, "x max travel, mm"},
    {131, 200, TSettingKind::Decimal, "y max travel, mm"},
    {132, 200, TSettingKind::Decimal, "z max travel, mm"},
};

// Carries its own line end, as kHelp does, so both are appended to replies without Line().
const char* const kOk = "ok\r\n";

AnsiString Line(const AnsiString& text)
{
    return text + "\r\n";
}
TSimulatedReply Ok()
{
    return {kOk};
}
TSimulatedReply Error(const AnsiString& text)
{
    return {Line("error: " + text)};
}

// Numbers as the board prints them: a report value with three decimals, a rate with none and its point.
AnsiString Decimals(double value)
{
    char text[32];
    // Values that would round to zero are replaced by a plain 0, so that -0.0004 prints as "0.000"
    // and not as "-0.000".
    std::snprintf(text, sizeof text, "%.3f", std::fabs(value) < 0.0005 ? 0.0 : value);
    return text;
}
AnsiString Rate(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f.", value);
    return text;
}

AnsiString Coordinates(const TAxes& axes)
{
    return Decimals(axes[0]) + "," + Decimals(axes[1]) + "," + Decimals(axes[2]);
}

AnsiString SettingLine(const TSettingInfo& info, double value)
{
    char text[128];
    // Integer and mask settings are stored as doubles and rounded only for printing.
    const auto whole = static_cast<long>(std::lround(value));
    if (info.Kind == TSettingKind::Decimal) {
        std::snprintf(text, sizeof text, "$%d=%.3f (%s)", info.Number, value, info.Description);
    } else if (info.Kind == TSettingKind::Integer) {
        std::snprintf(text, sizeof text, "$%d=%ld (%s)", info.Number, whole, info.Description);
    } else {
        char bits[9] = {};
        // Writes the low eight bits with the highest first: a mask of 3 prints as 00000011.
        for (int bit = 0; bit < 8; ++bit) bits[bit] = (whole >> (7 - bit)) & 1 ? '1' : '0';
        std::snprintf(text, sizeof text, "$%d=%ld (%s:%s)", info.Number, whole, info.Description, bits);
    }
    return Line(text);
}

// The characters the board keeps, upper-cased.
AnsiString Normalized(const AnsiString& line)
{
    AnsiString text;
    // A new filter for each line, so a comment left open on one line does not swallow the next.
    TLineFilter filter;
    for (const char c : line)
        if (filter.Keeps(c)) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A number at pos ("-1.5", "+2", ".5"), moving pos past it.
std::optional<double> ScanNumber(const AnsiString& text, size_t& pos)
{
    size_t end = pos;
    // The sign is taken by hand because from_chars accepts no leading '+'. The digits are then
    // parsed without it and the sign is applied afterwards.
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    const size_t digitsFrom = end;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    const AnsiString digits = text.substr(digitsFrom, end - digitsFrom);
    // Rejects an empty number, a lone point and "1.2.3". pos stays where it was on failure.
    // Passing this check also proves that text[pos] exists for the sign test below.
    if (digits.empty() || digits == "." || std::count(digits.begin(), digits.end(), '.') > 1) return std::nullopt;
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (text[pos] == '-') value = -value;
    pos = end;
    return value;
}

// A G or M number given in tenths (28.1 gives 281), when it has at most one decimal.
std::optional<Integer> CodeOf(double value)
{
    const double tenths = value * 10;
    // The tolerance absorbs binary rounding in products such as 28.1 * 10, while 28.15 gives 281.5
    // and is refused. The range check comes before the cast, so the cast cannot overflow.
    const double rounded = std::round(tenths);
    if (std::fabs(tenths - rounded) > 1e-6 || rounded < 0 || rounded > 10000) return std::nullopt;
    return static_cast<Integer>(rounded);
}

bool IsOneOf(Integer code, std::initializer_list<Integer> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

enum class TLineAction { Motion, SetOffsets, ClearOffsets, GoHome, StoreHome, Dwell };

// What the words of one line ask for; the modal values start as the board has them.
struct TLineWords {
    explicit TLineWords(const TModalState& modal) : Modal(modal) {}

    // A working copy: words change it freely, and GCode writes it back only when the whole line is
    // accepted. A line that is refused, or has to wait for the planner, leaves the board's modes
    // as they were.
    TModalState Modal;
    bool MotionWord = false;  // the line names its motion mode
    bool ProgramEnd = false;  // M2 or M30
    // Kept as written until the line's units are known, because G20 or G21 may follow the F word.
    std::optional<double> FeedWord;
    TLineAction Action = TLineAction::Motion;
    // Index into storedPositions_: 0 for G28, 1 for G30.
    size_t HomeSlot = 0;  // G28 or G30
    bool MachineCoordinates = false;
    double Dwell = 0;
    std::array<std::optional<double>, 3> Axes;

    bool AnyAxis() const
    {
        return std::any_of(Axes.begin(), Axes.end(), [](const auto& axis) { return axis.has_value(); });
    }

    // A feed motion runs when the line names it or gives axes that no other command takes.
    bool FeedMissing() const
    {
        // 0 (G0) is left out since it needs no feed. With no feed set, a lone "G1" is refused
        // because it names the mode, while "G28 X1" passes in G1 mode because its axes belong to
        // the G28.
        const bool feedMotion = IsOneOf(Modal.Motion, {1, 2, 3, 382});
        return Modal.Feed == 0 && feedMotion && (MotionWord || (AnyAxis() && Action == TLineAction::Motion));
    }

    // Modes that the words set only once all of them are known; before FeedMissing.
    void Complete()
    {
        // Feed is held in mm/min whatever the units: both "G20 F10" and "F10 G20" give 254. A line
        // without F keeps the earlier feed unchanged, even when it switches units.
        if (FeedWord) Modal.Feed = *FeedWord * (Modal.Inches ? 25.4 : 1.0);
    }

    // The modes a program end leaves once the line is done: feed, speed, tool and units stay.
    void EndProgram()
    {
        // GCode calls this after the line's targets are worked out, so the line's own axis words
        // still follow the modes that were in force, for example G91 in "G91 X1 M2".
        Modal.Motion = 1;
        Modal.Plane = 17;
        Modal.Relative = false;
        Modal.FeedMode = 94;
        Modal.System = 54;
        Modal.Spindle = 5;
        Modal.Coolant = 9;
    }

    // False for a word the board does not know.
    bool Take(const TGCodeWord& word)
    {
        // Computed for every word but used only for G and M, where a number that is no valid code
        // makes the word unknown.
        const auto code = CodeOf(word.Value);
        if (word.Letter == 'G') return code && TakeG(*code);
        if (word.Letter == 'M') return code && TakeM(*code);
        // The axis letters are consecutive, so X, Y and Z map to 0, 1 and 2. Values stay in the
        // line's units; GCode scales them. A repeated letter overwrites the earlier value.
        if (word.Letter >= 'X' && word.Letter <= 'Z') Axes[static_cast<size_t>(word.Letter - 'X')] = word.Value;
        if (word.Letter == 'P') Dwell = word.Value;
        if (word.Letter == 'F') FeedWord = word.Value;
        if (word.Letter == 'S') Modal.Speed = word.Value;
        if (word.Letter == 'T') Modal.Tool = static_cast<Integer>(word.Value);
        // Letters listed here without an assignment above, such as I, J, K, N and R, are accepted
        // and have no effect. G and M have already returned.
        return AnsiString("FIJKLNPRSTXYZ").find(word.Letter) != AnsiString::npos;
    }

    bool TakeM(Integer code)
    {
        // Codes are in tenths, so M2 arrives as 20 and M30 as 300. M0 and M1 are accepted below
        // without changing anything.
        if (IsOneOf(code, {20, 300})) ProgramEnd = true;
        if (IsOneOf(code, {30, 40, 50})) Modal.Spindle = code / 10;
        if (IsOneOf(code, {70, 80, 90})) Modal.Coolant = code / 10;
        return IsOneOf(code, {0, 10, 20, 30, 40, 50, 70, 80, 90, 300});
    }

    bool TakeG(Integer code)
    {
        // Codes are in tenths here too: G1 arrives as 10 and G38.2 as 382. Words of the same group
        // overwrite each other, so the last one on the line counts.
        if (IsOneOf(code, {0, 10, 20, 30, 382})) {
            // 382 is stored whole, since dividing by ten would lose the ".2"; the others become 0
            // to 3, which ParserState uses as an index.
            Modal.Motion = code == 382 ? code : code / 10;
            MotionWord = true;
        } else if (code == 800) {
            Modal.Motion = -1;
        } else if (code == 40) {
            Action = TLineAction::Dwell;
        } else if (code == 200 || code == 210) {
            Modal.Inches = code == 200;
        } else if (IsOneOf(code, {280, 281, 300, 301})) {
            // The last digit separates the two uses: 280 and 300 travel to the stored position,
            // 281 and 301 store it.
            Action = code % 10 == 0 ? TLineAction::GoHome : TLineAction::StoreHome;
            HomeSlot = code >= 300;
        } else if (code == 530) {
            MachineCoordinates = true;
        } else if (code == 900 || code == 910) {
            Modal.Relative = code == 910;
        } else if (code == 920 || code == 921) {
            Action = code == 920 ? TLineAction::SetOffsets : TLineAction::ClearOffsets;
        } else if (IsOneOf(code, {170, 180, 190})) {
            Modal.Plane = code / 10;
        } else if (IsOneOf(code, {540, 550, 560, 570, 580, 590})) {
            Modal.System = code / 10;
        } else if (code == 930 || code == 940) {
            Modal.FeedMode = code / 10;
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

bool TLineFilter::Keeps(char c)
{
    // The order of the tests matters: after ';' a '(' means nothing, and inside parentheses a ';'
    // is just comment text, so "(a;b)X1" keeps "X1".
    if (afterSemicolon_) return false;
    if (inComment_) {
        // The closing parenthesis ends the comment but is itself dropped.
        inComment_ = c != ')';
        return false;
    }
    if (c == ';' || c == '(') {
        (c == ';' ? afterSemicolon_ : inComment_) = true;
        return false;
    }
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
    // dropped like control characters.
    return static_cast<unsigned char>(c) > ' ';
}

TSimulatedMachine::TSimulatedMachine(const TSimulatedControllerOptions& options) : options_(options)
{
    for (const auto& info : kSettings) settings_[info.Number] = info.Default;
    // The options override the table's defaults, so this has to follow the loop. 15 sets all four
    // bits that StatusReport tests.
    if (options_.ReportBuffer) settings_[10] = 15;
    if (options_.LockedAtStart) settings_[22] = 1;
}

void TSimulatedMachine::Advance(UInt64 now)
{
    // lastTick_ moves on even during a hold while elapsed_ does not, so held time is never charged
    // to the block. A time earlier than the last one changes nothing.
    if (now > lastTick_ && !held_) elapsed_ += now - lastTick_;
    lastTick_ = std::max(lastTick_, now);
    // One call may finish several blocks, and the remainder carries over: with two blocks of 100
    // ms, a step of 130 ms ends the first and leaves the second 30 ms in.
    while (!blocks_.empty() && elapsed_ >= blocks_.front().Duration) {
        elapsed_ -= blocks_.front().Duration;
        position_ = blocks_.front().Target;
        const TBlockKind kind = blocks_.front().Kind;
        // A failing block locks the board when it ends, not when it is queued, so the state reads
        // "Run" or "Home" until then.
        if (kind == TBlockKind::ProbeFail || kind == TBlockKind::ProbeTouching || kind == TBlockKind::Home) alarm_ = true;
        blocks_.pop_front();
    }
    // Drops time left over once the queue is empty; otherwise it would shorten the next block.
    if (blocks_.empty()) elapsed_ = 0;
}

TAxes TSimulatedMachine::CurrentPosition() const
{
    // A block of no duration would divide by zero below. It counts as not started until Advance
    // removes it.
    if (blocks_.empty() || blocks_.front().Duration == 0) return position_;
    const double done = static_cast<double>(elapsed_) / static_cast<double>(blocks_.front().Duration);
    TAxes now = position_;
    // Linear interpolation on each axis: from 0 to 10 with 25 of 100 ms gone, the axis stands at
    // 2.5.
    for (size_t axis = 0; axis < now.size(); ++axis)
        now[axis] += (blocks_.front().Target[axis] - position_[axis]) * done;
    return now;
}

void TSimulatedMachine::StopMotion()
{
    // Must come before the queue is cleared, because the current position is derived from the
    // first block. planned_ is set as well, or the next line would start from the end of a motion
    // that was abandoned.
    planned_ = position_ = CurrentPosition();
    blocks_.clear();
    elapsed_ = 0;
    held_ = false;
}

std::optional<UInt64> TSimulatedMachine::NextCompletion() const
{
    if (blocks_.empty() || held_) return std::nullopt;
    // Counts from the last Advance, so the result is current only if the machine was advanced
    // first. A held block has no end time, hence the empty result above.
    return lastTick_ + (blocks_.front().Duration - elapsed_);
}

AnsiString TSimulatedMachine::PowerUp(UInt64 now)
{
    Advance(now);
    // The queue is emptied before Reset runs so that Reset finds no motion under way and reports
    // no abort.
    blocks_.clear();
    held_ = false;
    planned_ = position_ = probed_ = {};
    probeTouched_ = false;
    alarm_ = false;
    AnsiString said = Reset(now);
    if (settings_[22] != 0) {
        // Set after Reset, which would otherwise print the unlock hint as well.
        alarm_ = true;
        said += Line(kUnlockHint);
    }
    return said;
}

AnsiString TSimulatedMachine::Reset(UInt64 now)
{
    Advance(now);
    AnsiString said;
    // A feed hold that came to rest keeps the position.
    if (Moving() && !held_) {
        alarm_ = true;
        said += Line("ALARM: Abort during cycle");
    }
    StopMotion();
    offsets_ = {};
    modal_ = {};
    checkMode_ = false;
    said += "\r\n" + Line(kBanner);
    if (alarm_) said += Line(kUnlockHint);
    return said;
}

AnsiString TSimulatedMachine::Alarm(const AnsiString& text, UInt64 now)
{
    Advance(now);
    StopMotion();
    alarm_ = true;
    return Line("ALARM: " + text) + Line("[Reset to continue]");
}

void TSimulatedMachine::FeedHold(UInt64 now)
{
    Advance(now);
    // A hold with nothing queued has no effect, so a later motion is not caught by it.
    held_ = Moving();
}

void TSimulatedMachine::CycleStart(UInt64 now)
{
    Advance(now);
    held_ = false;
}

AnsiString TSimulatedMachine::State(UInt64 now)
{
    Advance(now);
    // The order is the priority: an alarm hides everything else, and a homing cycle reads "Home"
    // even when held. Home() clears the alarm first so that its cycle can be seen.
    if (alarm_) return "Alarm";
    if (Homing()) return "Home";
    if (held_) return "Hold";
    if (Moving()) return "Run";
    return checkMode_ ? "Check" : "Idle";
}

TAxes TSimulatedMachine::MachinePosition(UInt64 now)
{
    Advance(now);
    return CurrentPosition();
}

TAxes TSimulatedMachine::WorkPosition(UInt64 now)
{
    TAxes work = MachinePosition(now);
    for (size_t axis = 0; axis < work.size(); ++axis) work[axis] -= offsets_[axis];
    return work;
}

AnsiString TSimulatedMachine::StatusReport(UInt64 now, size_t receivedBytes)
{
    AnsiString report = "<" + State(now);
    // Checked after State() has advanced the queue, so a homing cycle that has just ended is
    // reported normally.
    if (Homing() && options_.NoReportWhileHoming) return {};
    if (ReportMask(1)) report += ",MPos:" + Coordinates(MachinePosition(now));
    if (ReportMask(2)) report += ",WPos:" + Coordinates(WorkPosition(now));
    if (ReportMask(4)) report += ",Buf:" + std::to_string(blocks_.size());
    if (ReportMask(8)) report += ",RX:" + std::to_string(receivedBytes);
    return Line(report + ">");
}

std::optional<TSimulatedReply> TSimulatedMachine::Execute(const AnsiString& line, UInt64 now)
{
    Advance(now);
    const AnsiString text = Normalized(line);
    if (text.empty()) return Ok();
    // Comes before the alarm check, because "$X" and "$H" must get through while the board is
    // locked.
    if (text[0] == '$') return SystemCommand(text);
    if (alarm_) return Error("Alarm lock");

    std::vector<TGCodeWord> words;
    // Blanks are gone by now, so "G1X-2.5" splits into G 1 and X -2.5. ScanNumber moves pos to the
    // next letter. All words are read before any is applied.
    for (size_t pos = 0; pos < text.size();) {
        const char letter = text[pos++];
        if (!std::isalpha(static_cast<unsigned char>(letter))) return Error("Expected command letter");
        const auto value = ScanNumber(text, pos);
        if (!value) return Error("Bad number format");
        words.push_back({letter, *value});
    }
    return GCode(words);
}

TSimulatedReply TSimulatedMachine::SystemCommand(const AnsiString& text)
{
    if (text == "$") return {AnsiString(kHelp) + kOk};
    if (text == "$X") {
        const bool wasLocked = alarm_;
        // Only the lock is lifted; position, offsets and modes stay as they are.
        alarm_ = false;
        return {(wasLocked ? Line("[Caution: Unlocked]") : AnsiString()) + kOk};
    }
    // Leaving check mode resets the board.
    if (text == "$C" && checkMode_) return {.Text = Line("[Disabled]") + kOk, .ResetAfter = true};
    if (text == "$G") return {Line(ParserState()) + kOk};
    // Commands above this line also work during motion; the lists, check mode, homing and settings
    // below need an empty queue.
    if (Moving()) return Error("Not idle");
    if (const auto report = Report(text)) return *report;
    if (text == "$C") {
        if (alarm_) return Error("Not idle");
        checkMode_ = true;
        return {Line("[Enabled]") + kOk};
    }
    if (text == "$H") return Home();
    // Whatever no command above has claimed is treated as an assignment, so an unknown "$" command
    // gets its error from there.
    return AssignSetting(text);
}

// The lists that "$$", "$#", "$I" and "$N" ask for.
std::optional<TSimulatedReply> TSimulatedMachine::Report(const AnsiString& text) const
{
    if (text == "$$") {
        AnsiString list;
        // at() finds every number, since the constructor stored the whole table and nothing
        // removes entries.
        for (const auto& info : kSettings) list += SettingLine(info, settings_.at(info.Number));
        return TSimulatedReply{list + kOk};
    }
    if (text == "$#") return TSimulatedReply{Parameters() + kOk};
    if (text == "$I") return TSimulatedReply{Line(kBuildInfo) + kOk};
    if (text == "$N") return TSimulatedReply{Line("$N0=") + Line("$N1=") + kOk};
    return std::nullopt;
}

AnsiString TSimulatedMachine::ParserState() const
{
    static const char* const kMotions[] = {"G80", "G0", "G1", "G2", "G3"};
    // The list starts at G80 for mode -1, hence the + 1. 382 has to be caught first, as it lies
    // far outside the list.
    const AnsiString motion = modal_.Motion == 382 ? "G38.2" : kMotions[modal_.Motion + 1];
    auto code = [](char letter, Integer number) { return " " + AnsiString(1, letter) + std::to_string(number); };
    return "[" + motion + code('G', modal_.System) + code('G', modal_.Plane) + (modal_.Inches ? " G20" : " G21") +
           (modal_.Relative ? " G91" : " G90") + code('G', modal_.FeedMode) + " M0" + code('M', modal_.Spindle) +
           code('M', modal_.Coolant) + code('T', modal_.Tool) + " F" + Rate(modal_.Feed) + " S" + Rate(modal_.Speed) +
           "]";
}

// Coordinate systems, stored positions, offsets, tool length offset and the last probe.
AnsiString TSimulatedMachine::Parameters() const
{
    AnsiString list;
    // All six systems print zeros: the selected system is remembered and reported but does not
    // enter the target calculation.
    for (int system = 54; system <= 59; ++system)
        list += Line("[G" + std::to_string(system) + ":" + Coordinates({}) + "]");
    list += Line("[G28:" + Coordinates(storedPositions_[0]) + "]");
    list += Line("[G30:" + Coordinates(storedPositions_[1]) + "]");
    list += Line("[G92:" + Coordinates(offsets_) + "]");
    list += Line("[TLO:" + Decimals(0) + "]");
    return list + ProbeLine();
}

// The board has no limit switches: the cycle seeks in vain, then fails into the lock and resets.
TSimulatedReply TSimulatedMachine::Home()
{
    if (settings_[22] == 0) return Error("Setting disabled");
    if (checkMode_) return Error("Not idle");
    alarm_ = false;
    // The queue is empty here, since SystemCommand refused otherwise, so this block runs at once
    // and State reads "Home". Its target is planned_, so the machine does not move, and Advance
    // raises the alarm when it ends.
    blocks_.push_back({TBlockKind::Home, planned_, static_cast<UInt64>(options_.MoveTimeMs)});
    return {.Text = Line("ALARM: Homing fail") + kOk, .AfterPlanner = true, .ResetAfter = true};
}

// "$n=value"; startup blocks ("$Nn=line") are not kept.
TSimulatedReply TSimulatedMachine::AssignSetting(const AnsiString& text)
{
    if (text.starts_with("$N")) return Error("Invalid statement");
    size_t pos = 1;
    const auto number = ScanNumber(text, pos);
    if (!number) return Error("Bad number format");
    const auto setting = static_cast<Integer>(*number);
    // The end of the text is tested before text[pos] is read. "$10.5=1" fails because the cast
    // drops the fraction, and the lookup keeps unknown numbers from being added to the map.
    if (pos == text.size() || text[pos] != '=' || setting != *number || !settings_.count(setting))
        return Error("Invalid statement");
    ++pos;
    const auto value = ScanNumber(text, pos);
    // In "$110=600" the value must reach the end of the text, so trailing characters are refused.
    if (!value || pos != text.size()) return Error("Bad number format");
    if (*value < 0) return Error("Value < 0");
    settings_[setting] = *value;
    return Ok();
}

std::optional<TSimulatedReply> TSimulatedMachine::GCode(const std::vector<TGCodeWord>& words)
{
    // All results up to the planner check go into locals. The caller can then submit the same line
    // again later without anything being applied twice.
    TLineWords line(modal_);
    for (const auto& word : words)
        if (!line.Take(word)) return Error("Unsupported command");
    line.Complete();
    if (line.FeedMissing()) return Error("Undefined feed rate");
    // Check mode stops here, after the words and the feed were checked, so nothing is queued.
    if (checkMode_) return Ok();

    const double scale = line.Modal.Inches ? 25.4 : 1.0;
    // Turns the axis words into machine coordinates; axes not named stay at from. With from X 30
    // and an offset of 10, "X5" goes to 15, "G91 X5" to 35 and "G53 X5" to 5; G53 wins over G91.
    auto target = [&](const TAxes& from) {
        TAxes to = from;
        for (size_t axis = 0; axis < to.size(); ++axis) {
            if (!line.Axes[axis]) continue;
            const double value = *line.Axes[axis] * scale;
            to[axis] = line.MachineCoordinates ? value
                       : line.Modal.Relative   ? from[axis] + value
                                               : value + offsets_[axis];
        }
        return to;
    };
    // Every move gets the same time, whatever its length or feed.
    const auto moveTime = static_cast<UInt64>(options_.MoveTimeMs);
    std::vector<TBlock> blocks;
    bool probing = false;
    TAxes offsets = offsets_;
    switch (line.Action) {
        case TLineAction::SetOffsets:
            // Chooses the offset so that the end of the queued motion reads as the given value:
            // planned at 30, "G92 X5" stores 25, and 30 - 25 is 5. Unnamed axes keep their offset.
            for (size_t axis = 0; axis < offsets.size(); ++axis)
                if (line.Axes[axis]) offsets[axis] = planned_[axis] - *line.Axes[axis] * scale;
            break;
        case TLineAction::ClearOffsets:
            offsets = {};
            break;
        case TLineAction::GoHome:
            // With axis words the move first passes through that point; without them it goes
            // straight to the stored position.
            if (line.AnyAxis()) blocks.push_back({TBlockKind::Move, target(planned_), moveTime});
            blocks.push_back({TBlockKind::Move, storedPositions_[line.HomeSlot], moveTime});
            break;
        case TLineAction::Dwell:
            // P is in seconds and the duration in milliseconds, so P0.5 waits 500 ms. A negative P
            // counts as zero.
            blocks.push_back({TBlockKind::Dwell, planned_, static_cast<UInt64>(std::max(0.0, line.Dwell) * 1000)});
            break;
        case TLineAction::Motion:
            // Without axes, or after G80, the line only changes modes.
            if (!line.AnyAxis() || line.Modal.Motion < 0) break;
            probing = line.Modal.Motion == 382;
            blocks.push_back(probing ? ProbeBlock(target(planned_), moveTime)
                                     : TBlock{TBlockKind::Move, target(planned_), moveTime});
            break;
        case TLineAction::StoreHome:
            break;
    }
    // The planner drops motion that goes nowhere.
    TAxes from = planned_;
    // from follows the path block by block: "G28 X5" from 0 with home at 0 keeps both moves, since
    // each goes somewhere. Dwells and failing probes are kept even when the target is unchanged,
    // because they take time or raise an alarm.
    std::erase_if(blocks, [&](const TBlock& block) {
        const bool still = block.Kind == TBlockKind::Move && block.Target == from;
        from = block.Target;
        return still;
    });
    // An empty queue accepts the line however small the limit is; otherwise a line of two blocks
    // could never run with PlannerBlocks at 1.
    if (!blocks_.empty() && blocks_.size() + blocks.size() > static_cast<size_t>(options_.PlannerBlocks))
        return std::nullopt;

    // From here on the line is accepted and changes the board.
    if (line.Action == TLineAction::StoreHome) storedPositions_[line.HomeSlot] = planned_;
    offsets_ = offsets;
    if (line.ProgramEnd) line.EndProgram();
    modal_ = line.Modal;
    for (const auto& block : blocks) {
        blocks_.push_back(block);
        planned_ = block.Target;
    }
    // blocks cannot be empty here: a probe that touches later always changes Z, so the filter
    // above never drops it.
    if (probing) return ProbeEnd(blocks.back());
    return TSimulatedReply{kOk, line.Action == TLineAction::Dwell};
}

// The probe moves from where the planner ends towards the target until it touches the surface; it fails
// when it touches before it moves or not at all.
TSimulatedMachine::TBlock TSimulatedMachine::ProbeBlock(const TAxes& target, UInt64 moveTime) const
{
    const auto& surface = options_.ProbeSurfaceZ;
    // Tested first, so a probe that starts at or below the surface fails whatever its target. The
    // alarm follows with the next Advance, as the block takes no time.
    if (surface && planned_[2] <= *surface) return {TBlockKind::ProbeTouching, planned_, 0};
    if (!surface || target[2] > *surface) return {TBlockKind::ProbeFail, target, moveTime};
    // The earlier returns leave planned Z above the surface and the target at or below it, so the
    // divisor is positive. From Z 10 to -10 with the surface at 0 the share is 0.5: half the X and
    // Y travel and half the time.
    const double share = (planned_[2] - *surface) / (planned_[2] - target[2]);
    TAxes contact = planned_;
    for (size_t axis = 0; axis < contact.size(); ++axis) contact[axis] += (target[axis] - planned_[axis]) * share;
    // Set exactly, so that rounding in the sum above does not show up in the contact height.
    contact[2] = *surface;
    return {TBlockKind::Move, contact, static_cast<UInt64>(std::lround(static_cast<double>(moveTime) * share))};
}

// The answer to a probe line, sent once the probe stopped; a probe that failed locks the board then. One that
// touched before it moved stops the board in the alarm: it answers only after a reset.
TSimulatedReply TSimulatedMachine::ProbeEnd(const TBlock& block)
{
    // Recorded while the probe is still to move, because the answer text is built now and sent
    // later. "$#" is refused during motion, so it cannot show the contact early.
    probeTouched_ = block.Kind == TBlockKind::Move;
    // A failed probe keeps the coordinates of the last contact; only the flag that ProbeLine
    // prints turns to 0.
    if (probeTouched_) probed_ = block.Target;
    if (block.Kind == TBlockKind::ProbeTouching) return {.Text = kOk, .SaidAtOnce = Line("ALARM: Probe fail"), .UntilReset = true};
    return {(probeTouched_ ? AnsiString() : Line("ALARM: Probe fail")) + ProbeLine() + kOk, true};
}

AnsiString TSimulatedMachine::ProbeLine() const
{
    return Line("[PRB:" + Coordinates(probed_) + ":" + (probeTouched_ ? "1" : "0") + "]");
}
