// The dispatch of received lines: the port check, the banner, status reports, replies and alarms.

#include "app/console/Console.h"
#include "app/console/ConsoleTexts.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/models/GridModel.h"

namespace ct = consoletexts;

void TConsole::Receive(const AnsiString& Line)
{
    watchdog_.Heard(Line, GetTickCount64());
    if (dispatching_) {
        waiting_.push_back(Line);
        return;
    }
    dispatching_ = true;
    AnsiString line = Line;
    for (;;) {
        try {
            Dispatch(line);
        } catch (const EConvertError&) {
            // a report that does not convert: the next line goes on
        } catch (const EAbort&) {
            // a lost connection, already told
        } catch (...) {
            // shown as the loop shows a fault; the lines after it are still heard
            EventLoop().HandleException(std::current_exception());
        }
        if (waiting_.empty()) break;
        line = std::move(waiting_.front());
        waiting_.pop_front();
    }
    dispatching_ = false;
}

// The board ends its lines with CR LF; the packets are cut at the LF, so the CR is dropped here. The dispatch
// serves no messages: a click served inside it (a modal window, a sequence that awaits replies) would hold
// every later line until it ended. Only a box the dispatch shows itself holds them back.
void TConsole::Dispatch(const AnsiString& Received)
{
    const AnsiString line = Received.ends_with('\r') ? Received.substr(0, Received.size() - 1) : Received;
    lastReplyLine_ = line;
    NoteLine(line);
    if (state_.Link == TLinkState::Connecting) {
        host_.AddMonitorLine(ct::CheckPort);
        // any line, a bare line end too, is a sign of life
        if (!Received.empty()) checkReplied_ = true;
        return;
    }
    const TLineKind kind = KindOfLine(line);
    WatchProbe(kind, line);
    if (kind == TLineKind::Banner) {
        // The controller has forgotten every line it had not answered, whoever reset it, and the probe's zero.
        ledger_.Clear();
        state_.Probed = false;
        ShowState();
        if (!unlocking_) {
            SendCommandLine("G92 X0 Y0 Z0");
            MarkWorkZero();
        }
    }
    if (kind == TLineKind::Other) {
        if (const auto modes = ParserStateModes(line)) ledger_.ModesTold(*modes);
    }
    if (FileRunActive()) {
        DispatchInRun(line, kind);
    } else if (kind == TLineKind::Report) {
        ParseStatusReport(line);
    } else {
        if (kind == TLineKind::Reply) ledger_.Answer(IsAccepted(line));
        if (kind == TLineKind::Alarm) {
            state_.AlarmHeard();
            ShowMachine();
        }
        if (host_.ActivePage() == MonitorPage) {
            host_.AppendMonitorText(line + ct::CRLF, clBlack);
            host_.FocusManualInput();
        }
    }
}

void TConsole::DispatchInRun(const AnsiString& Line, TLineKind Kind)
{
    if (Kind == TLineKind::Reply) {
        if (const auto row = ledger_.Answer(IsAccepted(Line))) Acknowledge(*row, Line);
    }
    if (!FileRunActive()) return;
    ShowStateInRun(Line, Kind);
    if (Kind == TLineKind::Alarm) {
        AbortRun(Line);
    } else if (Kind == TLineKind::Banner) {
        AbortRun(ct::ControllerReset);
    }
}

// The reply of the row in flight: kept in its Response cell; the next row follows unless a tool change holds.
void TConsole::Acknowledge(Integer Row, const AnsiString& Line)
{
    if (!FileRunActive() || Row != currentRow_ || Row >= grid_.RowCount()) return;
    grid_.SetCells(ResponseColumn, Row, Line);
    ++currentRow_;
    if (!state_.ToolChange) SendNextGridLine();
}

// A running report is read whole. Any other report shows its state (or Idle) and its positions, but is not
// logged; an alarm line shows Alarm; anything else shows Idle, unless an alarm or a hold is shown.
void TConsole::ShowStateInRun(const AnsiString& Line, TLineKind Kind)
{
    if (Line.starts_with("<Run")) return ParseStatusReport(Line);
    if (Kind == TLineKind::Report) {
        state_.ReportRead(Line);
    } else if (Kind == TLineKind::Alarm) {
        state_.AlarmHeard();
    } else {
        state_.LineInRun();
    }
    ShowMachine();
    if (Kind == TLineKind::Report) ReadPositions(Line, false);
}

void TConsole::ShowMachine()
{
    const TMachineLabel label = MachineLabel(state_.Machine);
    host_.SetMachineState(label.Caption, label.Color);
}

void TConsole::ParseStatusReport(const AnsiString& Line)
{
    state_.ReportRead(Line);
    ShowMachine();
    ReadPositions(Line, true);
}

// The report's work position to the readouts; with Log, to the process log and the tool path as well.
void TConsole::ReadPositions(const AnsiString& Line, bool Log)
{
    lastStatusLine_ = Line;
    ++reports_;
    // The keyboard jog's motion has ended once a report after its reply says Idle.
    if (keyJog_ && ledger_.Settled(*keyJog_) && Line.starts_with("<Idle")) keyJog_.reset();
    const auto received = WorkPositionTexts(Line);
    if (!received) throw EConvertError("'" + Line + "' holds no work position");
    TAxisTexts shown;
    double values[3];
    for (Integer axis = 0; axis < 3; ++axis) {
        shown[axis] = ShownNumber((*received)[axis], settings_);
        values[axis] = ShownNumberValue(shown[axis], settings_);
        host_.SetReadout(axis, shown[axis]);
    }
    if (Log) LogReport(shown, values[0], values[1]);
}

// A report during a run, or of a motion outside one, goes to the process log and the tool path.
void TConsole::LogReport(const TAxisTexts& Shown, double X, double Y)
{
    if (!FileRunActive() && state_.Machine != TMachineState::Busy) return;
    const AnsiString line = std::to_string(currentRow_) + "  " + Shown[0] + "  " + Shown[1] + "  " + Shown[2];
    processLog_.Add(line);
    if (currentRow_ < 1) return;
    // A point already at the end of the path adds nothing to it: reports of a board standing still do not
    // grow the chart.
    if (plotted_ != std::pair(X, Y)) {
        plotted_ = std::pair(X, Y);
        if (currentRow_ == 1) {
            host_.ChartMoveTo(0, 0);
            host_.ChartLineTo(X, Y, false);
        } else {
            host_.ChartLineTo(X, Y, true);
        }
    }
    host_.SetCrosshair(X, Y);
    processLog_.Add(line);
}
