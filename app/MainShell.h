#pragma once
// The main window's shell: the first show, the other windows its menu opens, the version check, the web
// site and the one closing sequence of the close button, the menu's "Close" and the signals. It acts on the
// window through TShellView, which the main window implements (MainFormShell.cpp).

#include "platform/rtl/Types.h"

#include <memory>

class TConsole;
class TObject;
class TSignalFd;
class TTimer;
class TWebData;

class TShellView {
public:
    virtual ~TShellView() = default;

    // The window: closed as by its close button; translated into "en" or "de" and laid out again; its
    // controls as the first show sets them.
    virtual void CloseWindow() = 0;
    // The window is the application's main form: closing it ends the program.
    virtual bool IsMainWindow() const = 0;
    virtual void SetLanguage(const AnsiString& Code) = 0;
    virtual void PrepareFirstShow() = 0;
    // The other windows; each does nothing while the program has not handed it over. The settings window
    // opens in its macro mode or in its menu mode.
    virtual void ShowSettings(bool Macros) = 0;
    virtual void ShowHelp() = 0;
    virtual void ShowInfo() = 0;
    // The menu's web items, and the settings' [VersionCheck] values they take their addresses from.
    virtual void DisableVersionCheck(const AnsiString& Reason) = 0;
    virtual void SetWebSiteOffered(bool Offered) = 0;
    virtual AnsiString VersionSetting(const AnsiString& Key) = 0;

    // Closing: the camera goes; the settings are written now (the display-lost path, which has no close).
    virtual void DisconnectCamera() = 0;
    virtual void SaveSettings() = 0;

    // The machine console and the status poll's timer.
    virtual TConsole& Console() = 0;
    virtual void SetPollTimer(bool Enabled) = 0;

    // Boxes (MB_ flags; the answer) and the waits of the closing sequence.
    virtual Integer MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags) = 0;
    virtual void ProcessMessages() = 0;
    virtual void Sleep(Integer Milliseconds) = 0;
};

class TMainShell {
public:
    // Fetch is the window's version check; the web addresses are read at once.
    TMainShell(TShellView& View, TWebData& Fetch);
    ~TMainShell();

    // Only the first show sets the window up and chooses English; shown again (after the job builder hid
    // it), the window keeps the language and colour the user chose.
    void Show();
    void OpenSettings();
    // The macros, while the line is open and the manual group is offered: no file runs, or it waits for a
    // tool change.
    void OpenMacros();
    void OpenHelp();
    void OpenInfo();

    // The fetch runs on while the window serves its loop; its result or error comes later, a second check
    // meanwhile does nothing, and closing the window cancels it.
    void CheckForNewVersion();
    void VersionCheckFailed();
    void VisitWebSite();
    const AnsiString& WebSite() const { return webSite_; }

    // The version check and the poll stop first, so nothing follows the feed hold; then the port closes and
    // the camera is disconnected. Never refused.
    void Close();
    // The display went away: the same feed hold and close without serving the loop, then the settings are
    // saved. Nothing may show or paint here (boxes are the view's to silence).
    void DisplayLost();
    // The signals on this descriptor close the window, as its close button does; when it is the main window,
    // no box holds the program's end.
    void CloseOnSignals(TSignalFd* Signals);

private:
    // A descriptor the event loop watches for the window; no longer watched once the shell goes.
    struct TWatch {
        int Descriptor = -1;
        ~TWatch();
    };
    void ReadWebAddresses();
    void VersionFetched(TObject* Sender);
    void VersionCheckTimedOut(TObject* Sender);
    void SignalsArrived(int Descriptor);
    void StopWatching();

    TShellView& view_;
    TWebData& fetch_;
    // Ends a version check that takes too long.
    std::unique_ptr<TTimer> versionTimeout_;
    AnsiString webSite_;
    bool shownOnce_ = false;
    TSignalFd* signals_ = nullptr;
    TWatch signalWatch_;
};
