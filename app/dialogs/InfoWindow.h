#pragma once
// The info window: program name and version, a usage notice, the system, user and temporary folder from the
// main window's system information, and a link to the web site. The program hands over the version, the
// system information and the site's address (none: the link is disabled).

#include "platform/ui/Forms.h"

class TLabel;
class TQxXPButton;
class TZvSysInfo;

class TFormInfo : public TForm {
public:
    explicit TFormInfo(TComponent* AOwner) : TForm(AOwner) {}
    static const TPublished<TFormInfo> Published;

    void AfterConstruction() override;

    void SetVersion(const AnsiString& Version);
    void SetZvSysInfo1(TZvSysInfo* Value);
    void SetWebSite(const AnsiString& Address);

    void FormShow(TObject* Sender);
    void LabelWebsiteOpenClick(TObject* Sender);
    void btnStop2Click(TObject* Sender);

    TLabel* LabelProgram = nullptr;
    TLabel* LabelVersion = nullptr;
    TLabel* LabelNotice = nullptr;
    TLabel* LabelSystem = nullptr;
    TLabel* LabelTempFile = nullptr;
    TLabel* LabelWebsiteOpen = nullptr;
    TQxXPButton* btnStop2 = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZvSysInfo* sysInfo_ = nullptr;
    AnsiString webSite_;
};

// Opens the web site in the user's browser; when that fails, the notice "  Website could not opened  ".
void OpenWebSite(const AnsiString& Address);
