/*
 * Runs a simulated board on its own thread, between a pseudo-terminal and a machine model. Bytes
 * read from the master go to the transcript, are split into lines, queued, executed by machine_
 * and answered into output_, which Flush writes back. Public commands change state under mutex_
 * and wake the thread, while the thread holds the same mutex for its work and releases it only to
 * poll. Times are milliseconds from one steady clock, and a set bootEnd_ means the board is
 * booting and ignores input.
 */
#include "tools/simulated-controller/SimulatedController.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace {

constexpr char kSoftReset = 0x18;
// Where the board's greeting starts in what it says at a reset.
constexpr const char* kGreeting = "\r\nGrbl ";

}  // namespace

TSimulatedController::TSimulatedController(const TSimulatedControllerOptions& options)
    : options_(options), machine_(options)
{
}

TSimulatedController::~TSimulatedController()
{
    Stop();
}

void TSimulatedController::Start()
{
    if (thread_.joinable()) return;
    terminal_ = std::make_unique<TPseudoTerminal>();
    // Must be on before the thread reads, since ReceiveWaiting takes the first byte of each read
    // as a control byte.
    terminal_->UsePacketMode();
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        openers_ = 0;
        dtrDropped_ = true;
        bootEnd_.reset();
        output_ = machine_.PowerUp(Now());
        if (options_.RestartOnOpen) output_.clear();  // said while nobody listened
    }
    thread_ = std::thread(&TSimulatedController::Run, this);
}

void TSimulatedController::Stop()
{
    if (!thread_.joinable()) return;
    // Wakes the thread from poll so that it sees the flag. The terminal may go only after the
    // join, as Run uses it until it returns.
    Command([this] { stopping_ = true; });
    thread_.join();
    terminal_.reset();
}

const AnsiString& TSimulatedController::SlavePath() const
{
    static const AnsiString none;
    return terminal_ ? terminal_->SlavePath() : none;
}

// Applies the change under the mutex, then signals after releasing it, so the woken thread need
// not wait for this caller.
template <typename F>
void TSimulatedController::Command(F&& change)
{
    {
        std::lock_guard lock(mutex_);
        change();
    }
    wake_.Signal();
}

void TSimulatedController::SendLine(const AnsiString& text)
{
    Command([&] { output_ += text + "\r\n"; });
}

void TSimulatedController::SendRaw(const AnsiString& bytes)
{
    Command([&] { output_ += bytes; });
}

void TSimulatedController::SetSilent(bool silent)
{
    Command([&] { silent_ = silent; });
}

void TSimulatedController::DropNextReply()
{
    Command([this] { dropReply_ = true; });
}

void TSimulatedController::RaiseAlarm(const AnsiString& text)
{
    Command([&] { output_ += machine_.Alarm(text, Now()); });
}

void TSimulatedController::HangUp()
{
    // Only a request: the thread closes the master itself, so the descriptor does not vanish while
    // it is being polled.
    Command([this] { hangUp_ = true; });
}

AnsiString TSimulatedController::State()
{
    std::lock_guard lock(mutex_);
    return machine_.State(Now());
}

TAxes TSimulatedController::MachinePosition()
{
    std::lock_guard lock(mutex_);
    return machine_.MachinePosition(Now());
}

TAxes TSimulatedController::WorkPosition()
{
    std::lock_guard lock(mutex_);
    return machine_.WorkPosition(Now());
}

std::vector<AnsiString> TSimulatedController::ReceivedLines()
{
    std::lock_guard lock(mutex_);
    std::vector<AnsiString> texts;
    for (const auto& line : transcript_.Lines) texts.push_back(line.Text);
    return texts;
}

TTranscript TSimulatedController::Transcript()
{
    std::lock_guard lock(mutex_);
    return transcript_;
}

Integer TSimulatedController::SoftResets()
{
    std::lock_guard lock(mutex_);
    return softResets_;
}

Integer TSimulatedController::Restarts()
{
    std::lock_guard lock(mutex_);
    return restarts_;
}

Integer TSimulatedController::Hangups()
{
    std::lock_guard lock(mutex_);
    return hangups_;
}

UInt64 TSimulatedController::Now() const
{
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    return static_cast<UInt64>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Each pass first brings the board up to now, then sleeps until input, a command or the next due
// time. Boot runs before AnswerLines so that the greeting precedes later answers, and Flush runs
// last so that it sends what this pass produced.
void TSimulatedController::Run()
{
    const int openings = terminal_->OpeningsHandle();
    for (;;) {
        int master;
        int timeout;
        bool writing;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            if (hangUp_) {
                terminal_->HangUp();
                hangUp_ = false;
            }
            const UInt64 now = Now();
            Boot(now);
            machine_.Advance(now);
            AnswerLines(now);
            Flush(now);
            master = terminal_->Master();
            // POLLOUT is asked for only while output is left over, or poll would return at once
            // whenever the terminal can take bytes. After a hang-up master is -1, which poll
            // skips.
            writing = !output_.empty();
            timeout = Timeout(now);
        }
        pollfd entries[] = {{wake_.Handle(), POLLIN, 0},
                            {master, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0},
                            {openings, POLLIN, 0}};
        if (poll(entries, 3, timeout) < 0) continue;
        // Reset before the next pass takes the mutex: a command that signalled earlier is seen
        // there, and a later one signals again.
        if (entries[0].revents != 0) wake_.Reset();
        if (entries[2].revents != 0) {
            // Before the bytes that the opener wrote since.
            std::lock_guard lock(mutex_);
            FollowOpenings(Now());
        }
        if ((entries[1].revents & POLLIN) == 0) continue;
        std::lock_guard lock(mutex_);
        ReceiveWaiting(Now());
    }
}

void TSimulatedController::ReceiveWaiting(UInt64 now)
{
    char buffer[4096];
    for (ssize_t got; (got = read(terminal_->Master(), buffer, sizeof buffer)) > 0;) {
        // In packet mode the first byte is the control byte, so the payload starts at buffer + 1
        // and is got - 1 long.
        if (buffer[0] == TIOCPKT_DATA) {
            Receive(buffer + 1, static_cast<size_t>(got - 1), now);
        } else if (buffer[0] & TIOCPKT_FLUSHWRITE) {
            transcript_.OutputDiscards.push_back(transcript_.Bytes.size());
        }
    }
}

// DTR rises at an open when nobody else holds the port, and drops at the last close with HUPCL set. What the
// closing holder wrote came before its close.
void TSimulatedController::FollowOpenings(UInt64 now)
{
    // Counts holders, so only the first open and the last close matter: open, open, close, close
    // takes openers_ through 1, 2, 1, 0 and adds one hang-up.
    for (const bool opened : terminal_->SlaveOpenings()) {
        if (opened) {
            if (openers_++ == 0 && dtrDropped_ && options_.RestartOnOpen) Restart(now);
        } else if (openers_ > 0 && --openers_ == 0) {
            // Read first, so that the offset recorded for the close includes the bytes written
            // before it.
            ReceiveWaiting(now);
            transcript_.Closes.push_back(transcript_.Bytes.size());
            dtrDropped_ = terminal_->HangUpOnClose();
            ++hangups_;
        }
    }
}

void TSimulatedController::Restart(UInt64 now)
{
    // Nothing from before the power-up survives: queued lines, unsent output and bytes the slave
    // has not read yet all go. The new greeting is held back until Boot finds bootEnd_ reached.
    ClearInput();
    DropOutput();
    terminal_->DiscardUnread();
    greeting_ = machine_.PowerUp(now);
    bootEnd_ = now + static_cast<UInt64>(options_.BootDelayMs);
    ++restarts_;
}

void TSimulatedController::Boot(UInt64 now)
{
    if (!bootEnd_ || now < *bootEnd_) return;
    bootEnd_.reset();
    output_ += greeting_;
}

// Lines not yet answered are forgotten.
void TSimulatedController::ClearInput()
{
    ClearPartial();
    lines_.clear();
}

void TSimulatedController::ClearPartial()
{
    partial_.clear();
    filter_.Reset();
    kept_ = 0;
}

void TSimulatedController::Receive(const char* bytes, size_t count, UInt64 now)
{
    // Taken before the append, so base + i is the transcript offset of bytes[i]. The bytes are
    // recorded even when the board is silent or booting and ignores them.
    const size_t base = transcript_.Bytes.size();
    transcript_.Bytes.append(bytes, count);
    if (silent_ || bootEnd_) return;
    for (size_t i = 0; i < count; ++i) {
        if (bootEnd_) return;  // a reset under way
        const char c = bytes[i];
        if (c == '?') {
            // Counts input not yet answered, with one byte per line end: "G1" in partial_ and a
            // queued "G0X1" give 2 + 4 + 1 = 7.
            size_t waiting = partial_.size();
            for (const auto& line : lines_) waiting += transcript_.Lines[line.Entry].Text.size() + 1;
            output_ += machine_.StatusReport(now, waiting);
        } else if (c == '!') {
            machine_.FeedHold(now);
        } else if (c == '~') {
            machine_.CycleStart(now);
        } else if (c == kSoftReset) {
            SoftReset(now);
            ++softResets_;
        } else if (c == '\r' || c == '\n') {
            // CR and LF each end a line, so "\r\n" after a command also queues an empty line.
            TakeLine(base + i + 1, now);
        } else {
            if (partial_.empty()) partialBegin_ = base + i;
            // partial_ keeps every character for the transcript, but only those the filter keeps
            // count towards the limit.
            partial_ += c;
            // The character past a full line buffer is refused with what came before it; the rest is a new line.
            if (filter_.Keeps(c) && ++kept_ > kLineBufferChars)
                TakeLine(base + i + 1, now, TSimulatedReply{"error: Line overflow\r\n"});
        }
    }
}

// The line received up to end is queued; it is answered in turn, or with the refusal at once then.
void TSimulatedController::TakeLine(size_t end, UInt64 now, std::optional<TSimulatedReply> refusal)
{
    TTranscriptLine line;
    line.Text = partial_;
    // An empty line begins at its line end: a lone LF at offset 10 gives end 11 and Begin 10.
    line.Begin = partial_.empty() ? end - 1 : partialBegin_;
    line.End = end;
    line.ReceivedMs = now;
    transcript_.Lines.push_back(std::move(line));
    // Queued by index, not by pointer, because the transcript's vector may move its elements as it
    // grows.
    lines_.push_back({transcript_.Lines.size() - 1, now, std::move(refusal)});
    ClearPartial();
    AnswerLines(now);  // before the bytes behind the line, as the board takes them in turn
}

// Works from the front of the queue and stops at the first line that must wait, which keeps
// answers in order. A line is executed once and its result stays in Held while it waits for the
// planner or a reset. A refused line arrives with Held set, so it skips both the delay and the
// execution.
void TSimulatedController::AnswerLines(UInt64 now)
{
    while (!lines_.empty()) {
        TPendingLine& line = lines_.front();
        if (!line.Held) {
            // The delay runs from the later of arrival and previous answer: arrival 100, last
            // answer 130 and a delay of 20 make the line due at 150.
            if (now < std::max(line.Arrival, lastAnswer_) + static_cast<UInt64>(options_.ReplyDelayMs)) return;
            line.Held = machine_.Execute(transcript_.Lines[line.Entry].Text, now);
            if (!line.Held) return;  // the planner is full
            output_ += line.Held->SaidAtOnce;
        }
        if (line.Held->UntilReset || (line.Held->AfterPlanner && !machine_.PlannerEmpty(now))) return;
        // Copied because pop_front destroys the line. The pop must precede SoftReset, which
        // empties the queue.
        const bool reset = line.Held->ResetAfter;
        Answer(line, now);
        lines_.pop_front();
        if (reset) SoftReset(now);
    }
}

// The line that waits for a reset is answered first; the lines not yet taken are forgotten.
void TSimulatedController::SoftReset(UInt64 now)
{
    if (options_.DropOutputOnReset) DropOutput();
    // After DropOutput, so this answer is not discarded, and before ClearInput, which removes the
    // line.
    if (!lines_.empty() && lines_.front().Held && lines_.front().Held->UntilReset) Answer(lines_.front(), now);
    ClearInput();
    const AnsiString said = machine_.Reset(now);
    if (options_.ResetTimeMs <= 0) {
        output_ += said;
        return;
    }
    // Heard nothing until it greets, as after a power-up.
    const size_t greeting = std::min(said.find(kGreeting), said.size());
    output_ += said.substr(0, greeting);
    greeting_ = said.substr(greeting);
    bootEnd_ = now + static_cast<UInt64>(options_.ResetTimeMs);
}

void TSimulatedController::Answer(const TPendingLine& line, UInt64 now)
{
    // Set even when the reply is dropped, so the next line still waits its full delay.
    lastAnswer_ = now;
    if (std::exchange(dropReply_, false)) return;
    output_ += line.Held->Text;
    transcript_.Lines[line.Entry].Reply = line.Held->Text;
    // OutputEnd is a position in the whole output stream: with 100 bytes gone and 20 pending, this
    // answer ends at 120.
    outgoing_.push_back({line.Entry, outputGone_ + output_.size()});
}

// Until the next line may be answered or the running block ends; -1 when only input can change anything.
int TSimulatedController::Timeout(UInt64 now) const
{
    std::optional<UInt64> next = machine_.NextCompletion();
    if (bootEnd_) next = std::min(next.value_or(*bootEnd_), *bootEnd_);
    if (!lines_.empty() && !lines_.front().Held) {
        const UInt64 ready = std::max(lines_.front().Arrival, lastAnswer_) + static_cast<UInt64>(options_.ReplyDelayMs);
        // A due time already past is left out: that line waits for the planner, and counting it
        // would make poll return at once, over and over. With ready at 150 and now at 120, the
        // wait is at most 30.
        if (ready > now) next = std::min(next.value_or(ready), ready);
    }
    if (!next) return -1;
    return static_cast<int>(std::min<UInt64>(*next > now ? *next - now : 0, INT_MAX));
}

void TSimulatedController::Flush(UInt64 now)
{
    const int master = terminal_->Master();
    if (master < 0) DropOutput();
    while (!output_.empty()) {
        const ssize_t written = write(master, output_.data(), output_.size());
        // The terminal is full or the write failed; what remains stays in output_ for a later
        // pass.
        if (written <= 0) break;
        output_.erase(0, static_cast<size_t>(written));
        outputGone_ += static_cast<UInt64>(written);
    }
    // Entries are in stream order, so the loop stops at the first answer not fully written. One
    // ending at 120 is stamped once outputGone_ reaches 120.
    for (; !outgoing_.empty() && outgoing_.front().OutputEnd <= outputGone_; outgoing_.pop_front()) {
        auto& line = transcript_.Lines[outgoing_.front().Entry];
        line.AnsweredMs = now;
        line.AnsweredAfter = transcript_.Bytes.size();
    }
}

// Output nobody will read: the answers in it are never sent.
void TSimulatedController::DropOutput()
{
    // Covers an answer that was only partly written too, as it is still in outgoing_. outputGone_
    // advances by the dropped bytes so that later OutputEnd positions still match the stream.
    for (const auto& reply : outgoing_) transcript_.Lines[reply.Entry].Reply.clear();
    outputGone_ += output_.size();
    output_.clear();
    outgoing_.clear();
}
