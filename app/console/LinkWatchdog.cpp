/*
 * Judges from recorded times whether the board has fallen silent or a row's reply was lost. Arm
 * starts the clocks; lines, port counts, writes, polls and rows then update them, and Check
 * compares them without changing anything. The clock is never read here: every time is a
 * millisecond count passed in by the caller. Port arrivals have to be noted before Check, as the
 * console does, or waiting bytes would not count as a sign of life.
 */
#include "app/console/LinkWatchdog.h"

#include "app/console/CommandTexts.h"
#include "app/console/StatusReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The longest dwell allowed for: beyond any a program asks for, far from overflowing.
constexpr double LongestDwellSeconds = 1e7;

// The board's settings of its homing cycle.
constexpr Integer HomingFeed = 24;
constexpr Integer HomingSeek = 25;
constexpr Integer HomingDebounce = 26;
constexpr Integer HomingPullOff = 27;
constexpr Integer MaxTravel[] = {130, 131, 132};

// A setting line, "$130=200.000 (x max travel, mm)".
std::optional<std::pair<Integer, double>> SettingOf(std::string_view Line)
{
    if (!Line.starts_with('$')) return std::nullopt;
    const char* const end = Line.data() + Line.size();
    Integer number = 0;
    // Parsing stops at the first character that is no digit, which has to be the '='.
    // "$130=200.000 (x max travel, mm)" gives 130 and 200, and the text behind the value is
    // ignored; "$H" fails here because no number follows the '$'.
    const auto [equals, error] = std::from_chars(Line.data() + 1, end, number);
    if (error != std::errc() || equals == end || *equals != '=') return std::nullopt;
    double value = 0;
    if (std::from_chars(equals + 1, end, value).ec != std::errc()) return std::nullopt;
    return std::pair(number, value);
}

}  // namespace

UInt64 DwellMs(std::string_view Line)
{
    const AnsiString text = BoardText(Line);
    const char* const end = text.data() + text.size();
    bool dwell = false;
    double seconds = 0;
    for (const char* p = text.data(); p < end;) {
        const char letter = *p++;
        // from_chars accepts a minus sign but no plus, so a plus is skipped first.
        if (p < end && *p == '+') ++p;
        double value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        // A letter without a number is dropped, and the scan goes on with the character after it.
        if (error != std::errc()) continue;
        p = next;
        if (letter == 'G' && value == 4) dwell = true;
        if (letter == 'P') seconds = value;
    }
    // Written as a negated comparison so that NaN also gives 0.
    if (!dwell || !(seconds > 0)) return 0;
    // The cap comes before the cast, so the product stays in UInt64's range. "G4 P2.5" gives 2500.
    return static_cast<UInt64>(std::min(seconds, LongestDwellSeconds) * 1000);
}

bool IsHomingLine(std::string_view Line)
{
    return BoardText(Line) == "$H";
}

void TLinkWatchdog::Arm(UInt64 Now)
{
    // Setting the last poll to Now keeps Check from seeing a held loop before the first poll. The
    // listed settings and the read counter are not touched here; Disarm resets them with
    // everything else.
    armed_ = true;
    lastHeard_ = Now;
    lastPoll_ = pollsSince_ = Now;
    unreadable_ = false;
    idleSince_.reset();
}

void TLinkWatchdog::Disarm()
{
    *this = TLinkWatchdog();
}

void TLinkWatchdog::Heard(const AnsiString& Line, UInt64 Now)
{
    if (!IsBoardLine(Line)) {
        unreadable_ = true;
        return;
    }
    lastHeard_ = std::max(lastHeard_, Now);
    // Tells the next Arrived that the bytes read since its last look did make a line.
    lineSinceLook_ = true;
    unreadable_ = false;
    if (const auto setting = SettingOf(Line)) settings_[setting->first] = setting->second;
    const TLineKind kind = KindOfLine(Line);
    // A failed homing cycle ends in an alarm, and its "$H" may never be answered.
    if (kind == TLineKind::Alarm) homingTicket_.reset();
    if (Line.starts_with("<Idle")) {
        // Only the first Idle report sets the time; later ones must not move it, or the idle time
        // would never add up.
        if (!idleSince_) idleSince_ = Now;
    } else if (Line.starts_with('<') || kind == TLineKind::Reply) {
        // the board moves, holds, or works through the lines before the row
        idleSince_.reset();
    }
}

void TLinkWatchdog::Arrived(const TPortArrivals& Arrivals, UInt64 Now)
{
    // The first look has no earlier count to compare with, so it only stores one.
    const bool readSince = read_ && Arrivals.Read != *read_;
    // Bytes wait unread since the last look: a dispatch holds the port's reader (a box), not the board. Bytes read
    // count only by the lines they made.
    if (read_ && !readSince && Arrivals.Waiting > 0) lastHeard_ = std::max(lastHeard_, Now);
    if (readSince && !lineSinceLook_) unreadable_ = true;
    read_ = Arrivals.Read;
    lineSinceLook_ = false;
}

void TLinkWatchdog::Wrote(std::string_view Bytes, UInt64 Ticket, UInt64 Now)
{
    size_t begin = 0;
    while (begin < Bytes.size()) {
        // Without a further line end the piece runs to the end of the bytes, and begin then passes
        // the size and ends the loop. The empty piece between "\r" and "\n" matches nothing.
        const size_t end = std::min(Bytes.find_first_of("\r\n", begin), Bytes.size());
        if (IsHomingLine(Bytes.substr(begin, end - begin))) {
            homingTicket_ = Ticket;
            homingSince_ = Now;
        }
        begin = end + 1;
    }
}

void TLinkWatchdog::Polled(UInt64 Now)
{
    // Has to run before lastPoll_ is overwritten, or the gap would be lost. With polls at 1000 and
    // 2500 the gap is 1500, above PollGapMs, so the silence counts from 2500 and can be reported
    // at 5000 at the earliest.
    if (LoopHeld(Now)) pollsSince_ = Now;
    lastPoll_ = Now;
}

void TLinkWatchdog::RowSent(const AnsiString& Wire)
{
    // Idle reported before this row went out says nothing about its reply.
    idleSince_.reset();
    dwellMs_ = DwellMs(Wire);
}

void TLinkWatchdog::Hold(bool Held)
{
    held_ = Held;
    idleSince_.reset();
}

TLinkFault TLinkWatchdog::Check(UInt64 Now, const TReplyLedger& Ledger, bool RunWaits) const
{
    // The first comparison keeps the unsigned subtraction from wrapping when Since lies after Now.
    const auto passed = [Now](UInt64 Since, UInt64 Ms) { return Now >= Since && Now - Since >= Ms; };
    // Held, the loop has neither asked the board nor looked at what came meanwhile.
    if (!armed_ || LoopHeld(Now)) return TLinkFault::None;
    const bool homing =
        homingTicket_ && !Ledger.Settled(*homingTicket_) && !passed(homingSince_, HomingLimitMs());
    if (!homing && passed(std::max(lastHeard_, pollsSince_), SilenceMs)) return TLinkFault::Silent;
    const bool rowOwed = RunWaits && !held_ && Ledger.RowsOwed() > 0;
    // The row's dwell is added to the limit: after "G4 P3" Idle has to last 2000 + 3000 = 5000 ms.
    if (rowOwed && idleSince_ && passed(*idleSince_, IdleOwedMs + dwellMs_)) return TLinkFault::ReplyLost;
    return TLinkFault::None;
}

bool TLinkWatchdog::LoopHeld(UInt64 Now) const
{
    // A poll time later than Now also counts as held, which keeps the subtraction from wrapping.
    return Now < lastPoll_ || Now - lastPoll_ > PollGapMs;
}

UInt64 TLinkWatchdog::SilentMs(UInt64 Now) const
{
    return Now > lastHeard_ ? Now - lastHeard_ : 0;
}

UInt64 TLinkWatchdog::HomingLimitMs() const
{
    const auto setting = [this](Integer Number) -> std::optional<double> {
        const auto found = settings_.find(Number);
        if (found == settings_.end() || !std::isfinite(found->second) || found->second < 0) return std::nullopt;
        return found->second;
    };
    const auto feed = setting(HomingFeed);
    const auto seek = setting(HomingSeek);
    const auto debounce = setting(HomingDebounce);
    const auto pullOff = setting(HomingPullOff);
    // Feed and seek are divisors below, so zero is refused for them, while pull-off and debounce
    // may be zero.
    if (!feed || !seek || !debounce || !pullOff || *feed <= 0 || *seek <= 0) return UnknownHomingMs;
    double minutes = 0;
    for (const Integer travel : MaxTravel) {
        const auto distance = setting(travel);
        if (!distance) return UnknownHomingMs;
        // Minutes for one axis: with travel 200, pull-off 1, seek 500 and feed 25 this is 301 /
        // 500 + 10 / 25 = 1.002.
        minutes += (1.5 * *distance + *pullOff) / *seek + 2 * 5 * *pullOff / *feed;
    }
    // Three such axes take 180360 ms; nine debounces of 250 ms add 2250, and the quarter on top
    // makes 228262.5.
    const double ms = 1.25 * (minutes * 60000 + 9 * *debounce);
    // Compared as a double before the cast, so a huge or infinite result ends at the cap of
    // 120000000 ms.
    return ms < static_cast<double>(UnknownHomingMs) * 1000 ? static_cast<UInt64>(ms) : UnknownHomingMs * 1000;
}
