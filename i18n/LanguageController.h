#pragma once
// The language controller of a window: translates its window when the window has been loaded and on
// every change of language, chooses the first language at start-up and shows language errors.
//
// The first controller that finds the manager's change event free hooks itself in and becomes the master:
// it passes every change on to one controller of every other window (data modules first, then forms).

#include "i18n/LanguageManager.h"
#include "platform/classes/Component.h"

using TplsCtrlGetCustomLangManEvent = TDelegate<void(TObject* Sender, TLanguageManager*& ALangManager)>;

class TplsController : public TComponent {
public:
    explicit TplsController(TComponent* AOwner);
    ~TplsController() override;

    bool AutoInitLanguage() const { return autoInitLanguage_; }
    void SetAutoInitLanguage(bool Value) { autoInitLanguage_ = Value; }
    bool DefaultErrorMessage() const { return defaultErrorMessage_; }
    void SetDefaultErrorMessage(bool Value) { defaultErrorMessage_ = Value; }
    const AnsiString& DefaultLangCode() const { return defaultLangCode_; }
    void SetDefaultLangCode(const AnsiString& Value) { defaultLangCode_ = Value; }

    // The manager OnGetCustomLangManager gives, else the program's.
    TLanguageManager* Manager();
    virtual AnsiString GetLanguageCode();
    // Loads the language through the manager unless it is the current one; errors are shown once.
    virtual void SetLanguageCode(const AnsiString& Code);
    // The manager's LastError in a warning box, with the language and this controller's window.
    virtual void ShowLastError();
    // The manager's error as this controller shows language errors: to OnError when assigned, else
    // ShowLastError.
    void ReportError();
    // Translates the window (and, for the master, passes the change on); Manager must be this one's.
    virtual void LanguageChanged(TLanguageManager* Manager);
    virtual bool GetLanguages(TStrings* Strings);
    virtual void Retranslate();

    void Loaded() override;

    TNotifyEvent OnBeforeLangChange;
    TNotifyEvent OnError;
    TplsCtrlGetCustomLangManEvent OnGetCustomLangManager;
    TNotifyEvent OnInitLangManager;
    TNotifyEvent OnLanguageChanged;

private:
    void ManagerChanged(TObject* Sender);
    void HookInto(TLanguageManager* Manager);
    void ChooseFirstLanguage(TLanguageManager* Manager);
    void PassOn(TLanguageManager* Manager);
    // The first controller of Window, searched from its end when FromEnd.
    static TplsController* FirstController(TComponent* Window, bool FromEnd);

    bool autoInitLanguage_ = true;
    bool defaultErrorMessage_ = true;
    AnsiString defaultLangCode_;
    bool master_ = false;
    TLanguageManager* hooked_ = nullptr;
};
