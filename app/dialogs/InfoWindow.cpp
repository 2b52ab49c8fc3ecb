/*
 * Fills the info window's labels with what the program hands over. AfterConstruction looks up the
 * labels, so it must have run before SetVersion or SetWebSite writes to them. The system lines are
 * read only in FormShow, so SetZvSysInfo1 has to come before the window is shown. The system
 * information is borrowed: this form does not free it and forgets it when it is removed.
 */
#include "app/dialogs/InfoWindow.h"

#include "controls/extended/QxXPButtons.h"
#include "controls/foundation/ZvSysInfo.h"
#include "platform/os/ShellOpen.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/stdctrls/Label.h"

const TPublished<TFormInfo> TFormInfo::Published =
    TPublished<TFormInfo>()
        .Method("FormShow", &TFormInfo::FormShow)
        .Method("LabelWebsiteOpenClick", &TFormInfo::LabelWebsiteOpenClick)
        .Method("btnStop2Click", &TFormInfo::btnStop2Click);

namespace {

// The system information's items.
constexpr Integer CurrentUser = 0;
constexpr Integer PlatformName = 10;
constexpr Integer TempPath = 11;

}  // namespace

void OpenWebSite(const AnsiString& Address)
{
    if (!OpenLink(Address)) ShowMessage("  Website could not opened  ");
}

void TFormInfo::AfterConstruction()
{
    TForm::AfterConstruction();
    FindDescribedPart(this, LabelProgram, "LabelProgram");
    FindDescribedPart(this, LabelVersion, "LabelVersion");
    FindDescribedPart(this, LabelNotice, "LabelNotice");
    FindDescribedPart(this, LabelSystem, "LabelSystem");
    FindDescribedPart(this, LabelTempFile, "LabelTempFile");
    FindDescribedPart(this, LabelWebsiteOpen, "LabelWebsiteOpen");
    FindDescribedPart(this, btnStop2, "btnStop2");
    // The link stays disabled until SetWebSite brings an address that is not empty.
    LabelWebsiteOpen->SetEnabled(false);
}

void TFormInfo::SetVersion(const AnsiString& Version)
{
    LabelVersion->SetCaption("Version " + Version);
}

void TFormInfo::SetZvSysInfo1(TZvSysInfo* Value)
{
    sysInfo_ = Value;
    // Asks the component to report its own destruction, which arrives in Notification.
    if (Value) Value->FreeNotification(this);
}

void TFormInfo::SetWebSite(const AnsiString& Address)
{
    webSite_ = Address;
    LabelWebsiteOpen->SetEnabled(!Address.empty());
}

void TFormInfo::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    // Without this, the next FormShow would read from a destroyed component. Other components'
    // removals leave the pointer alone.
    if (Operation == opRemove && AComponent == sysInfo_) sysInfo_ = nullptr;
}

void TFormInfo::FormShow(TObject*)
{
    // Without system information both labels keep the captions they have.
    if (!sysInfo_) return;
    LabelSystem->SetCaption("System: " + sysInfo_->GetString(PlatformName) + "   User: " +
                            sysInfo_->GetString(CurrentUser));
    LabelTempFile->SetCaption("TempPath: " + sysInfo_->GetString(TempPath));
}

void TFormInfo::LabelWebsiteOpenClick(TObject*)
{
    if (!webSite_.empty()) OpenWebSite(webSite_);
}

void TFormInfo::btnStop2Click(TObject*)
{
    Close();
}
