// The shell's view of the main window: the other windows it opens, the menu's web items, the language and
// the first show; and the handlers that hand over to the shell.

#include "app/MainForm.h"
#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/InfoWindow.h"
#include "app/dialogs/SettingsWindow.h"
#include "controls/edits/ZvComboBox.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "i18n/LanguageController.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/models/MenuModel.h"
#include "storage/QxAppIniFileStorage.h"
#include "storage/QxFormStorage.h"

void TForm1::FormShow(TObject*)
{
    shell_->Show();
    if (pendingReadError_.empty()) return;
    EventLoop().Queue(
        [this] {
            const AnsiString text = std::exchange(pendingReadError_, AnsiString());
            MessageBox(text, "", MB_OK | MB_ICONWARNING);
        },
        this);
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose)
{
    // The window's settings are saved after this: a save that fails then is told, though one was before.
    storageErrorShown_ = false;
    shell_->Close();
    CanClose = true;
}

void TForm1::FormClose(TObject*, TCloseAction&) { shell_->Close(); }
void TForm1::Beenden1Click(TObject*) { Close(); }
void TForm1::Einstellungen1Click(TObject*) { shell_->OpenSettings(); }
void TForm1::btnMakroAufrufenClick(TObject*) { shell_->OpenMacros(); }
// The job builder is not offered to the user: its item is disabled and does nothing.
void TForm1::Job1Click(TObject*) {}
void TForm1::English1Click(TObject*) { SetLanguage("en"); }
void TForm1::German1Click(TObject*) { SetLanguage("de"); }
void TForm1::HilfeAnzeigenClick(TObject*) { shell_->OpenHelp(); }
void TForm1::InfoClick(TObject*) { shell_->OpenInfo(); }
void TForm1::CheckfornewVersion1Click(TObject*) { shell_->CheckForNewVersion(); }
void TForm1::WebData1CollectError(TObject*, Integer, Integer) { shell_->VersionCheckFailed(); }
void TForm1::VisitWebSite1Click(TObject*) { shell_->VisitWebSite(); }

void TForm1::CloseOnSignals(TSignalFd* Signals) { shell_->CloseOnSignals(Signals); }

AnsiString TForm1::DisplayLost()
{
    displayLost_ = true;
    AnsiString failure;
    QxAppIniFileStorage1->OnError =
        TQxAppStorageErrorEvent::Bind([&failure](TObject*, const AnsiString& Message) { failure = Message; });
    shell_->DisplayLost();
    QxAppIniFileStorage1->OnError = TQxAppStorageErrorEvent();
    return failure;
}

void TForm1::SaveSettings()
{
    QxFormStorage1->SaveFormPlacement();
    if (formEinstellung_) formEinstellung_->QxFormStorage3->SaveFormPlacement();
    QxAppIniFileStorage1->Flush();
}

void TForm1::SetFormEinstellung(TFormEinstellung* Value)
{
    formEinstellung_ = Value;
    if (!Value) return;
    Value->SetPlotChart(PlotChart);
    Value->SetlblProbeVal(lblProbeVal);
    Value->SetAppStorage(QxAppIniFileStorage1);
    Value->ckBoxToggleCrosshair->OnClick = TNotifyEvent(this, &TForm1::ckBoxToggleCrosshairClick);
}

void TForm1::SetVersion(const AnsiString& Version)
{
    SetCaption("Zentavor " + Version);
    if (formInfo_) {
        formInfo_->SetVersion(Version);
        formInfo_->SetZvSysInfo1(ZvSysInfo1);
        formInfo_->SetWebSite(shell_->WebSite());
    }
}

void TForm1::ckBoxToggleCrosshairClick(TObject*)
{
    CrosshairBlink = formEinstellung_->ckBoxToggleCrosshair->Checked();
}

void TForm1::SetLanguage(const AnsiString& Code)
{
    // The manager's change event reaches the master controller, which translates every window.
    TLanguageManager* manager = LanguageManager();
    manager->SetLanguageCode(Code);
    // A language that did not load is shown as the window's controller shows language errors.
    if (!manager->LastError().empty())
        if (auto* controller = dynamic_cast<TplsController*>(FindComponent("plsController1"))) controller->ReportError();
    manager->TranslateComponent(this);
    // Laid out and painted with the new texts; size and placement stay.
    Realign();
    Invalidate();
}

void TForm1::CloseWindow() { Close(); }
bool TForm1::IsMainWindow() const { return Application->MainForm() == this; }

// Every start shows English, and the camera's crosshair in lime.
void TForm1::PrepareFirstShow()
{
    ComboVideoColor->SetColor(clWhite);
    ComboVideoColor->SetText("lime");
}

void TForm1::ShowSettings(bool Macros)
{
    if (!formEinstellung_) return;
    formEinstellung_->SetConsole(&Console(), this);
    if (Macros)
        formEinstellung_->ShowMacroMode();
    else
        formEinstellung_->ShowMenuMode();
}

void TForm1::ShowHelp()
{
    if (formHilfe_) formHilfe_->Show();
}

void TForm1::ShowInfo()
{
    if (formInfo_) formInfo_->ShowModal();
}

void TForm1::DisableVersionCheck(const AnsiString& Reason)
{
    CheckfornewVersion1->SetEnabled(false);
    CheckfornewVersion1->SetHint(Reason);
}

void TForm1::SetWebSiteOffered(bool Offered) { VisitWebSite1->SetEnabled(Offered); }

AnsiString TForm1::VersionSetting(const AnsiString& Key)
{
    return QxAppIniFileStorage1->ReadString("VersionCheck\\" + Key, "");
}
