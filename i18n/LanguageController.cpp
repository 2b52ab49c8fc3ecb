/*
 * Links one window to a language manager and keeps the window's texts in the current language. A
 * change set through SetLanguageCode runs to the manager, comes back through its change event to
 * the controller hooked there, and goes from that master through LanguageChanged to the other
 * windows. Loaded either translates a window that appears while a language is in force or lets the
 * master choose the first one. Errors wait in the manager's LastError and must be reported before
 * another manager call clears them.
 */
#include "i18n/LanguageController.h"

#include "i18n/LanguageCodes.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace {

const TPublished<TplsController> published =
    TPublished<TplsController>()
        .Property("AutoInitLanguage", &TplsController::AutoInitLanguage, &TplsController::SetAutoInitLanguage)
        .Default(true)
        .Property("DefaultErrorMessage", &TplsController::DefaultErrorMessage, &TplsController::SetDefaultErrorMessage)
        .Default(true)
        .Property("DefaultLangCode", &TplsController::DefaultLangCode, &TplsController::SetDefaultLangCode)
        .Property("OnBeforeLangChange", &TplsController::OnBeforeLangChange)
        .Property("OnError", &TplsController::OnError)
        .Property("OnGetCustomLangManager", &TplsController::OnGetCustomLangManager)
        .Property("OnInitLangManager", &TplsController::OnInitLangManager)
        .Property("OnLanguageChanged", &TplsController::OnLanguageChanged);

}  // namespace

TplsController::TplsController(TComponent* AOwner) : TComponent(AOwner)
{
    // OnGetCustomLangManager cannot be assigned yet at this point, so this is the program's
    // manager.
    TLanguageManager* manager = Manager();
    if (manager && !manager->OnLanguageChanged) HookInto(manager);
}

TplsController::~TplsController()
{
    // Another handler may have taken the event since; only this controller's own hook is removed,
    // which leaves the event free for a later controller to become master.
    if (master_ && hooked_->OnLanguageChanged == TNotifyEvent(this, &TplsController::ManagerChanged)) {
        hooked_->OnLanguageChanged = nullptr;
    }
}

TLanguageManager* TplsController::Manager()
{
    if (!OnGetCustomLangManager) return LanguageManager();
    TLanguageManager* manager = nullptr;
    OnGetCustomLangManager(this, manager);
    return manager;
}

void TplsController::HookInto(TLanguageManager* Manager)
{
    Manager->OnLanguageChanged = TNotifyEvent(this, &TplsController::ManagerChanged);
    hooked_ = Manager;
    master_ = true;
}

void TplsController::ManagerChanged(TObject* Sender)
{
    LanguageChanged(dynamic_cast<TLanguageManager*>(Sender));
}

AnsiString TplsController::GetLanguageCode()
{
    TLanguageManager* manager = Manager();
    return manager ? manager->LanguageCode() : AnsiString();
}

void TplsController::SetLanguageCode(const AnsiString& Code)
{
    TLanguageManager* manager = Manager();
    if (!manager || AnsiSameText(Code, manager->LanguageCode())) return;
    if (!manager->OnLanguageChanged) HookInto(manager);
    if (master_ && OnInitLangManager && manager->LanguageCode().empty()) OnInitLangManager(this);
    manager->SetLanguageCode(Code);
    if (!manager->LastError().empty()) ReportError();
}

void TplsController::ReportError()
{
    if (OnError) {
        OnError(this);
    } else {
        ShowLastError();
    }
}

void TplsController::ShowLastError()
{
    TLanguageManager* manager = Manager();
    if (!defaultErrorMessage_ || !manager) return;
    AnsiString text;
    // A language that was not found leaves the code empty, so such a message starts at the window,
    // as in "[Main (TMain)] Language not found (xx)".
    if (!manager->LanguageCode().empty()) text = manager->LanguageName() + " (" + manager->LanguageCode() + "): ";
    if (Owner()) text += "[" + Owner()->Name() + " (" + Owner()->ClassName() + ")] ";
    text += manager->LastError();
    Application->MessageBox(text, Application->Title(), MB_ICONWARNING | MB_OK);
}

void TplsController::LanguageChanged(TLanguageManager* Manager)
{
    // Ignores a manager that this controller does not use, and the null that ManagerChanged passes
    // when the sender is no manager.
    if (!Manager || Manager != this->Manager()) return;
    if (OnBeforeLangChange) OnBeforeLangChange(this);
    if (!Manager->TranslateComponent(Owner())) ReportError();
    if (OnLanguageChanged) OnLanguageChanged(this);
    if (master_) PassOn(Manager);
}

TplsController* TplsController::FirstController(TComponent* Window, bool FromEnd)
{
    const Integer count = Window->ComponentCount();
    for (Integer i = 0; i < count; ++i) {
        if (auto* controller = dynamic_cast<TplsController*>(Window->Components(FromEnd ? count - 1 - i : i))) {
            return controller;
        }
    }
    return nullptr;
}

void TplsController::PassOn(TLanguageManager* Manager)
{
    TComponent* window = Owner();
    // Searches the other windows from the end at which this controller sits in its own: index 9 of
    // 10 components is at or past 5, so the search starts at the last.
    const bool fromEnd = window && ComponentIndex() >= window->ComponentCount() / 2;
    std::vector<TComponent*> windows;
    for (Integer i = 0; i < Screen->DataModuleCount(); ++i) windows.push_back(Screen->DataModules(i));
    for (Integer i = 0; i < Screen->CustomFormCount(); ++i) windows.push_back(Screen->CustomForms(i));
    for (TComponent* other : windows) {
        if (other == window) continue;
        if (TplsController* controller = FirstController(other, fromEnd)) controller->LanguageChanged(Manager);
    }
}

bool TplsController::GetLanguages(TStrings* Strings)
{
    TLanguageManager* manager = Manager();
    if (!manager) return false;
    const bool result = manager->GetAvailableLanguages(Strings);
    if (!result && !manager->LastError().empty()) ReportError();
    return result;
}

void TplsController::Retranslate()
{
    TLanguageManager* manager = Manager();
    if (manager && !manager->LanguageCode().empty()) LanguageChanged(manager);
}

void TplsController::Loaded()
{
    TComponent::Loaded();
    TLanguageManager* manager = Manager();
    if (ComponentState().Contains(csDesigning) || !manager) return;
    // Only a master without a language chooses one; other windows are translated if a language is
    // set, and otherwise wait for the master to pass the change on.
    if (!master_ || !manager->LanguageCode().empty()) {
        if (!manager->LanguageCode().empty()) LanguageChanged(manager);
        return;
    }
    ChooseFirstLanguage(manager);
}

void TplsController::ChooseFirstLanguage(TLanguageManager* Manager)
{
    AnsiString chosen;
    if (OnInitLangManager) {
        // The handler answers by setting DefaultLangCode. The property is emptied first to tell an
        // answer from the old default, which is then restored so that it can still serve as the
        // fallback when the chosen language is not found.
        const AnsiString remembered = defaultLangCode_;
        defaultLangCode_.clear();
        OnInitLangManager(this);
        chosen = defaultLangCode_;
        defaultLangCode_ = remembered;
    }
    if (!chosen.empty()) Manager->SetLanguageCode(chosen);
    if (Manager->LanguageCode().empty()) {
        if (autoInitLanguage_) {
            // An empty user code leaves the manager without a language, as does a code without
            // files, so the next test falls back to the default or "en".
            Manager->SetLanguageCode(UserLanguageCode());
            if (Manager->LanguageCode().empty()) {
                Manager->SetLanguageCode(defaultLangCode_.empty() ? AnsiString("en") : defaultLangCode_);
            }
        } else if (!defaultLangCode_.empty()) {
            Manager->SetLanguageCode(defaultLangCode_);
        }
    }
    if (!chosen.empty()) defaultLangCode_ = chosen;
    // Each attempt clears LastError, so only the last one's failure is shown.
    if (!Manager->LastError().empty()) ReportError();
}
