// The main window's shell: the other windows it opens, its menu, the language switch, the version check,
// the web site and the one closing sequence of the close button, the menu's "Close" and the signals.

#include "app/MainForm.h"
#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/InfoWindow.h"
#include "app/dialogs/SettingsWindow.h"
#include "controls/edits/ZvComboBox.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "i18n/LanguageManager.h"
#include "net/VersionCheck.h"
#include "net/WebData.h"
#include "platform/classes/FormReader.h"
#include "platform/os/SignalFd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Timer.h"
#include "platform/ui/models/MenuModel.h"
#include "storage/QxAppIniFileStorage.h"

namespace {

const TPublished<TForm1> shellMethods =
    TPublished<TForm1>()
        .Method("FormShow", &TForm1::FormShow)
        .Method("FormCloseQuery", &TForm1::FormCloseQuery)
        .Method("FormClose", &TForm1::FormClose)
        .Method("Beenden1Click", &TForm1::Beenden1Click)
        .Method("Einstellungen1Click", &TForm1::Einstellungen1Click)
        .Method("btnMakroAufrufenClick", &TForm1::btnMakroAufrufenClick)
        .Method("Job1Click", &TForm1::Job1Click)
        .Method("English1Click", &TForm1::English1Click)
        .Method("German1Click", &TForm1::German1Click)
        .Method("HilfeAnzeigenClick", &TForm1::HilfeAnzeigenClick)
        .Method("InfoClick", &TForm1::InfoClick)
        .Method("CheckfornewVersion1Click", &TForm1::CheckfornewVersion1Click)
        .Method("WebData1CollectError", &TForm1::WebData1CollectError)
        .Method("VisitWebSite1Click", &TForm1::VisitWebSite1Click);

constexpr const char* VersionCaption = " Version Info ";
constexpr size_t VersionTextLimit = 200;
constexpr long VersionTimeoutMs = 15000;

// A page's text as a box may show it: no control characters, at most the limit.
AnsiString PlainText(const AnsiString& Text)
{
    AnsiString plain;
    for (const char c : Text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        if (plain.size() == VersionTextLimit) break;
        plain += c;
    }
    return plain;
}

}  // namespace

TForm1::TWatch::~TWatch()
{
    if (Descriptor >= 0) EventLoop().UnwatchDescriptor(Descriptor);
}

void TForm1::Loaded()
{
    TForm::Loaded();
    FindShellParts();
}

void TForm1::FindShellParts()
{
    FindDescribedPart(this, btnMakroAufrufen, "btnMakroAufrufen");
    FindDescribedPart(this, CheckfornewVersion1, "CheckfornewVersion1");
    FindDescribedPart(this, VisitWebSite1, "VisitWebSite1");
    FindDescribedPart(this, WebData1, "WebData1");
    WebData1->HttpOptions().ConnectTimeoutMs = VersionTimeoutMs;
    WebData1->HttpOptions().IdleTimeoutMs = VersionTimeoutMs;
    WebData1->OnCollectDone = TThreadCollectDoneEvent(this, &TForm1::WebData1CollectDone);
    versionTimeout_ = new TTimer(this);
    versionTimeout_->SetEnabled(false);
    versionTimeout_->SetInterval(VersionTimeoutMs);
    versionTimeout_->SetOnTimer(TNotifyEvent(this, &TForm1::VersionCheckTimedOut));
}

// The version check's address and the web site's come from [VersionCheck] of the settings, read through
// their storage, so a file that cannot be read leaves both empty; none is built in.
AnsiString TForm1::VersionSetting(const AnsiString& Key) const
{
    return QxAppIniFileStorage1->ReadString("VersionCheck\\" + Key, "");
}

void TForm1::ReadWebAddresses()
{
    if (VersionCheckURL(VersionSetting("URL")).empty()) {
        CheckfornewVersion1->SetEnabled(false);
        CheckfornewVersion1->SetHint("No address for the version check is set.");
    }
    webSite_ = VersionSetting("WebSite");
    VisitWebSite1->SetEnabled(!webSite_.empty());
}

void TForm1::SetFormEinstellung(TFormEinstellung* Value)
{
    formEinstellung_ = Value;
    if (!Value) return;
    Value->SetPlotChart(PlotChart);
    Value->SetlblProbeVal(lblProbeVal);
    Value->SetAppStorage(dynamic_cast<TQxCustomAppStorage*>(FindComponent("QxAppIniFileStorage1")));
    Value->ckBoxToggleCrosshair->OnClick = TNotifyEvent(this, &TForm1::ckBoxToggleCrosshairClick);
}

void TForm1::SetVersion(const AnsiString& Version)
{
    SetCaption("Zentavor " + Version);
    if (formInfo_) {
        formInfo_->SetVersion(Version);
        formInfo_->SetZvSysInfo1(ZvSysInfo1);
        formInfo_->SetWebSite(webSite_);
    }
}

void TForm1::ckBoxToggleCrosshairClick(TObject*)
{
    CrosshairBlink = formEinstellung_->ckBoxToggleCrosshair->Checked();
}

// Every start shows English.
void TForm1::FormShow(TObject*)
{
    // Shown again (after the job builder hid it), the window keeps the language and colour the user chose.
    if (shownOnce_) return;
    shownOnce_ = true;
    ComboVideoColor->SetColor(clWhite);
    ComboVideoColor->SetText("lime");
    SetLanguage("en");
}

void TForm1::English1Click(TObject*) { SetLanguage("en"); }
void TForm1::German1Click(TObject*) { SetLanguage("de"); }

void TForm1::SetLanguage(const AnsiString& Code)
{
    // The manager's change event reaches the master controller, which translates every window.
    TLanguageManager* manager = LanguageManager();
    manager->SetLanguageCode(Code);
    manager->TranslateComponent(this);
    // Laid out and painted with the new texts; size and placement stay.
    Realign();
    Invalidate();
}

void TForm1::Einstellungen1Click(TObject*)
{
    if (!formEinstellung_) return;
    formEinstellung_->SetConsole(&Console(), this);
    formEinstellung_->ShowMenuMode();
}

void TForm1::btnMakroAufrufenClick(TObject*)
{
    if (!formEinstellung_ || Console().FileRunActive() || !Console().PortOpen()) return;
    formEinstellung_->SetConsole(&Console(), this);
    formEinstellung_->ShowMacroMode();
}

// The job builder is not offered to the user: its item is disabled and does nothing.
void TForm1::Job1Click(TObject*) {}

void TForm1::HilfeAnzeigenClick(TObject*)
{
    if (formHilfe_) formHilfe_->Show();
}

void TForm1::InfoClick(TObject*)
{
    if (formInfo_) formInfo_->ShowModal();
}

// The fetch runs on while the window serves its loop; its result or error comes later, a second click
// meanwhile does nothing, and closing the window cancels it.
void TForm1::CheckfornewVersion1Click(TObject*)
{
    const AnsiString address = VersionCheckURL(VersionSetting("URL"));
    if (address.empty() || WebData1->Running()) return;
    WebData1->Data()->Clear();
    TWebDataItem* item = WebData1->Data()->Add();
    item->SetURL(address);
    item->SetScanFirst("<div id=\"wb_cncText1");
    item->SetScanFrom("strong>");
    item->SetScanTo("</");
    if (WebData1->Start()) versionTimeout_->SetEnabled(true);
}

void TForm1::WebData1CollectDone(TObject*)
{
    versionTimeout_->SetEnabled(false);
    const AnsiString text = PlainText(WebData1->Data()->Items(0)->ResultText);
    if (!text.empty()) MessageBox(text, VersionCaption, MB_OK | MB_ICONINFORMATION);
}

void TForm1::VersionCheckTimedOut(TObject*)
{
    versionTimeout_->SetEnabled(false);
    WebData1->Cancel();
    WebData1CollectError(WebData1, 0, -1);
}

void TForm1::WebData1CollectError(TObject*, Integer, Integer)
{
    versionTimeout_->SetEnabled(false);
    MessageBox("Server nicht gefunden ", VersionCaption, MB_OK | MB_ICONINFORMATION);
}

void TForm1::VisitWebSite1Click(TObject*)
{
    if (!webSite_.empty()) OpenWebSite(webSite_);
}

void TForm1::Beenden1Click(TObject*) { Close(); }

void TForm1::FormCloseQuery(TObject*, bool& CanClose)
{
    // The window's settings are saved after this: a save that fails then is told, though one was before.
    storageErrorShown_ = false;
    ClosingSequence();
    CanClose = true;
}

void TForm1::FormClose(TObject*, TCloseAction&) { ClosingSequence(); }

// The version check and the poll stop first, so nothing follows the feed hold; then the port closes.
// Never refused.
void TForm1::ClosingSequence()
{
    WebData1->Cancel();
    versionTimeout_->SetEnabled(false);
    Timer1->SetEnabled(false);
    ProcessMessages();
    if (Console().PortOpen()) {
        try {
            Console().WriteDirect("!\r");
        } catch (const EAbort&) {
            // told and closed by the console
        }
        Sleep(100);
        ProcessMessages();
        Console().ClosePort();
        ProcessMessages();
        Sleep(50);
    }
    ProcessMessages();
}

void TForm1::CloseOnSignals(TSignalFd* Signals)
{
    if (signalWatch_.Descriptor >= 0) EventLoop().UnwatchDescriptor(signalWatch_.Descriptor);
    signals_ = Signals;
    signalWatch_.Descriptor = Signals ? Signals->Handle() : -1;
    if (Signals) EventLoop().WatchDescriptor(Signals->Handle(), TDescriptorEvent(this, &TForm1::SignalsArrived), {});
}

void TForm1::SignalsArrived(int)
{
    if (!signals_->Take().empty()) Close();
}
