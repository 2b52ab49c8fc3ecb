/*
 * Carries the window from its first show to its shutdown and runs the version check in between. A
 * check starts in CheckForNewVersion and ends in VersionFetched, VersionCheckTimedOut or
 * VersionCheckFailed, which all stop the timeout timer. Close and DisplayLost both begin with
 * StopWatching and hold the machine before the port closes, but only Close waits and serves
 * messages. The shell keeps references to the view and the fetch, so both must outlive it.
 */
#include "app/MainShell.h"
#include "app/console/Console.h"
#include "app/dialogs/InfoWindow.h"
#include "net/VersionCheck.h"
#include "net/WebData.h"
#include "platform/os/SignalFd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"

namespace {

constexpr const char* VersionCaption = " Version Info ";
constexpr size_t VersionTextLimit = 200;
constexpr long VersionTimeoutMs = 15000;

// A page's text as a box may show it: no control characters, at most the limit.
AnsiString PlainText(const AnsiString& Text)
{
    AnsiString plain;
    for (const char c : Text) {
        // Made unsigned because a signed char from 0x80 up is negative and would be dropped as a
        // control character. "a", tab, "b" gives "ab"; the limit counts kept bytes only.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        if (plain.size() == VersionTextLimit) break;
        plain += c;
    }
    return plain;
}

}  // namespace

TMainShell::TWatch::~TWatch()
{
    // The watch calls back into the shell, so it must end with it; -1 means nothing is watched.
    if (Descriptor >= 0) EventLoop().UnwatchDescriptor(Descriptor);
}

TMainShell::TMainShell(TShellView& View, TWebData& Fetch)
    : view_(View), fetch_(Fetch), versionTimeout_(std::make_unique<TTimer>(nullptr))
{
    fetch_.HttpOptions().ConnectTimeoutMs = VersionTimeoutMs;
    fetch_.HttpOptions().IdleTimeoutMs = VersionTimeoutMs;
    fetch_.OnCollectDone = TThreadCollectDoneEvent(this, &TMainShell::VersionFetched);
    versionTimeout_->SetEnabled(false);
    // Bounds the check as a whole: a server that keeps sending a little never reaches the idle
    // limit, but this timer still ends it after 15 seconds.
    versionTimeout_->SetInterval(VersionTimeoutMs);
    versionTimeout_->SetOnTimer(TNotifyEvent(this, &TMainShell::VersionCheckTimedOut));
    ReadWebAddresses();
}

// The fetch lives on after the shell, so its event must no longer point here.
TMainShell::~TMainShell() { fetch_.OnCollectDone = TThreadCollectDoneEvent(); }

// The version check's address and the web site's come from the settings, so a file that cannot be read
// leaves both empty; none is built in.
void TMainShell::ReadWebAddresses()
{
    if (VersionCheckURL(view_.VersionSetting("URL")).empty())
        view_.DisableVersionCheck("No address for the version check is set.");
    // Read once and kept, whereas the version check reads its address again each time.
    webSite_ = view_.VersionSetting("WebSite");
    view_.SetWebSiteOffered(!webSite_.empty());
}

void TMainShell::Show()
{
    if (shownOnce_) return;
    // Set before the view is called, so a Show raised from within those calls returns at once.
    shownOnce_ = true;
    view_.PrepareFirstShow();
    view_.SetLanguage("en");
}

void TMainShell::OpenSettings() { view_.ShowSettings(false); }

void TMainShell::OpenMacros()
{
    TConsole& console = view_.Console();
    // Offered as the manual group is: also while a run waits for a tool change, to measure the new tool.
    if (!console.PortOpen() || !ControlEnabled(console.State(), TConsoleControl::GroupManual)) return;
    view_.ShowSettings(true);
}

void TMainShell::OpenHelp() { view_.ShowHelp(); }
void TMainShell::OpenInfo() { view_.ShowInfo(); }

void TMainShell::CheckForNewVersion()
{
    const AnsiString address = VersionCheckURL(view_.VersionSetting("URL"));
    if (address.empty() || fetch_.Running()) return;
    // Leaves the item added next as the only one, which VersionFetched reads as item 0.
    fetch_.Data()->Clear();
    TWebDataItem* item = fetch_.Data()->Add();
    item->SetURL(address);
    item->SetScanFirst("<div id=\"wb_cncText1");
    item->SetScanFrom("strong>");
    item->SetScanTo("</");
    // The timer runs only for a fetch that started, or it would report a failure for none.
    if (fetch_.Start()) versionTimeout_->SetEnabled(true);
}

void TMainShell::VersionFetched(TObject*)
{
    // Stopped before the box opens, as the timer could otherwise fire behind it and report a
    // failure too.
    versionTimeout_->SetEnabled(false);
    const AnsiString text = PlainText(fetch_.Data()->Items(0)->ResultText);
    if (!text.empty()) view_.MessageBox(text, VersionCaption, MB_OK | MB_ICONINFORMATION);
}

void TMainShell::VersionCheckTimedOut(TObject*)
{
    versionTimeout_->SetEnabled(false);
    fetch_.Cancel();
    VersionCheckFailed();
}

void TMainShell::VersionCheckFailed()
{
    // The window's fetch error handler comes here directly, with the timer still running.
    versionTimeout_->SetEnabled(false);
    view_.MessageBox("Server nicht gefunden ", VersionCaption, MB_OK | MB_ICONINFORMATION);
}

void TMainShell::VisitWebSite()
{
    if (!webSite_.empty()) OpenWebSite(webSite_);
}

void TMainShell::StopWatching()
{
    fetch_.Cancel();
    versionTimeout_->SetEnabled(false);
    view_.SetPollTimer(false);
}

void TMainShell::Close()
{
    StopWatching();
    view_.ProcessMessages();
    TConsole& console = view_.Console();
    // The window calls Close both when asked to close and when closing; the second time the port
    // is already closed, so the hold and its waits are skipped.
    if (console.PortOpen()) {
        try {
            console.SendClosingFeedHold();
        } catch (const EAbort&) {
            // told and closed by the console
        }
        view_.Sleep(100);
        view_.ProcessMessages();
        // Also reached after an abort, when the console has closed the port already, so ClosePort
        // must accept that.
        console.ClosePort();
        view_.ProcessMessages();
        view_.Sleep(50);
    }
    view_.DisconnectCamera();
    view_.ProcessMessages();
}

void TMainShell::DisplayLost()
{
    StopWatching();
    TConsole& console = view_.Console();
    if (console.PortOpen()) {
        try {
            console.WriteDirect("!\r");
        } catch (const EAbort&) {
            // closed by the console
        }
        console.ClosePort();
    }
    view_.DisconnectCamera();
    view_.SaveSettings();
}

void TMainShell::CloseOnSignals(TSignalFd* Signals)
{
    // The old watch ends before its descriptor is overwritten, as it could not be found again
    // afterwards.
    if (signalWatch_.Descriptor >= 0) EventLoop().UnwatchDescriptor(signalWatch_.Descriptor);
    // Not owned: the object must stay alive until it is replaced or null is passed.
    signals_ = Signals;
    signalWatch_.Descriptor = Signals ? Signals->Handle() : -1;
    if (Signals)
        EventLoop().WatchDescriptor(Signals->Handle(), TDescriptorEvent(this, &TMainShell::SignalsArrived), {});
}

void TMainShell::SignalsArrived(int)
{
    if (signals_->Take().empty()) return;
    // Closing the main window ends the program: told first, so that no box shown meanwhile, by the closing
    // too, holds it.
    if (view_.IsMainWindow()) Application->Terminate();
    view_.CloseWindow();
}
