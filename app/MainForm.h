#pragma once
// The main window: the machine console's controls, read from the window's description; its parts are named
// in MainFormParts.h. Its handlers call the console (TConsole), the shell (TMainShell) or the camera page
// (TCameraPage); each acts back on the window through an interface the window implements (TConsoleHost in
// MainFormHost.cpp, TShellView in MainFormShell.cpp, TCameraView in MainFormCamera.cpp). The grid's own
// buttons, the clear button, the tool-change switch and the crosshair stay with the window.

#include "app/CameraPage.h"
#include "app/MainFormParts.h"
#include "app/MainShell.h"
#include "app/console/Console.h"
#include "app/console/ConsoleHost.h"
#include "platform/ui/Forms.h"
#include "serial/SerTypes.h"

#include <functional>
#include <memory>

class TFormEinstellung;
class TFormExcellon;
class TFormHilfe;
class TFormInfo;
class TFormPleaseWait;
class TSignalFd;
#define ZV_DECLARE_CLASS(Class, Name) class Class;
ZV_FORM1_COMPONENTS(ZV_DECLARE_CLASS)
#undef ZV_DECLARE_CLASS

class TForm1 : public TForm, public TConsoleHost, private TCameraView, private TShellView {
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;
    static const TPublished<TForm1> Published;

    void AfterConstruction() override;

    TConsole& Console() override { return *console_; }
    // The settings' blinking crosshair during a run.
    bool CrosshairBlink = false;
    // Puts another line in place of the serial port (tests); the console starts afresh on it.
    void UsePort(TConsolePort& Port);
    // A second copy of the program: ZvOneInstance1 has brought the first to the front and ended this one.
    bool EndsAtOnce() const;
    // Whether the running copy took the request to come to the front.
    bool FirstCopyAnswered() const;
    // The other windows: the File menu hands its files to the converter, the menus open the rest.
    void SetFormExcellon(TFormExcellon* Value) { formExcellon_ = Value; }
    void SetFormPleaseWait(TFormPleaseWait* Value) { formPleaseWait_ = Value; }
    void SetFormEinstellung(TFormEinstellung* Value);
    void SetFormInfo(TFormInfo* Value) { formInfo_ = Value; }
    void SetFormHilfe(TFormHilfe* Value) { formHilfe_ = Value; }
    // The program's version for the caption and the info window.
    void SetVersion(const AnsiString& Version);
    // Translates every window into "en" or "de" and lays the main window out again.
    void SetLanguage(const AnsiString& Code) override;
    // The signals on this descriptor close the window, as its close button does.
    void CloseOnSignals(TSignalFd* Signals);
    // The display went away: the closing's feed hold and port close, the camera off and the settings saved,
    // with no box and no paint. Gives why the settings could not be saved; empty when they were.
    AnsiString DisplayLost();

    // The handlers the description names (MainForm*.cpp).
#define ZV_DECLARE_HANDLER(Name, ...) void Name(__VA_ARGS__);
    ZV_FORM1_HANDLERS(ZV_DECLARE_HANDLER)
#undef ZV_DECLARE_HANDLER
    // The settings window's crosshair switch.
    void ckBoxToggleCrosshairClick(TObject* Sender);

    // The components of the description.
#define ZV_DECLARE_COMPONENT(Class, Name) Class* Name = nullptr;
    ZV_FORM1_COMPONENTS(ZV_DECLARE_COMPONENT)
#undef ZV_DECLARE_COMPONENT

    // TConsoleHost (MainFormHost.cpp).
    // The monitor keeps at most this many lines, the newest, far above any use (a settings listing is some
    // forty): a flood of lines does not grow the program without end (a received line is at most the line
    // cutter's buffer).
    static constexpr Integer MonitorLineLimit = 10000;
    using TForm::SetEnabled;
    void SetEnabled(TConsoleControl Control, bool Enabled) override;
    void SetConnectCaption(const AnsiString& Caption) override;
    void SetStartSwitch(bool Checked, const AnsiString& Text) override;
    void SetMachineState(const AnsiString& Caption, TColor Color) override;
    void SetReadout(Integer Axis, const AnsiString& Caption) override;
    void SetLineCount(const AnsiString& Caption) override;
    Integer ActivePage() override;
    void SetActivePage(Integer Index) override;
    void ResetGridColumns() override;
    void AppendMonitorText(const AnsiString& Text, TColor Color) override;
    void AddMonitorLine(const AnsiString& Line) override;
    void ClearMonitor() override;
    void FocusManualInput() override;
    void ClearManualInput() override;
    void FocusKeyboardSwitch() override;
    void AddProcessLine(const AnsiString& Line) override;
    void ClearProcessLog() override;
    void ClearChart() override;
    void ChartMoveTo(double X, double Y) override;
    void ChartLineTo(double X, double Y, bool Show) override;
    void SetCrosshair(double X, double Y) override;
    void SetCrosshairShown(bool Shown) override;
    void RestartStopwatch() override;
    void StopStopwatch() override;
    void SetStopwatchZeroReached() override;
    void SetPollTimer(bool Enabled) override;
    double JogDistance() override;
    Integer FeedValue() override;
    Integer SpindleValue() override;
    Integer HomeOffsetZ() override;
    AnsiString ToolChangeWaitPos() override;
    bool UseToolChange() override;
    bool KeyboardEnabled() override;
    AnsiString ProbeHeight() override;
    AnsiString PortName() override;
    // The window's own boxes (the shell's and the camera page's) take the user interface's flags.
    Integer MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags) override;
    TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) override;
    bool OpenFileDialog(AnsiString& FileName) override;
    bool SaveFileDialog(AnsiString& FileName) override;
    bool ClipboardText(AnsiString& Text) override;
    void ShowPleaseWait(bool Shown) override;
    void ProcessMessages() override;
    void Sleep(Integer Milliseconds) override;

private:
    void KeepSettings();
    // The monitor back within its limit: past it, the oldest lines go down to three quarters of it at once, so
    // that the trimming costs each added line a small constant share.
    void TrimMonitor();

    // TCameraView (MainFormCamera.cpp).
    void SetCameraPartEnabled(TCameraPart Part, bool Enabled) override;
    void SetCameraPartVisible(TCameraPart Part, bool Visible) override;
    bool ConnectCamera() override;
    void DisconnectCamera() override;
    void SetFrameTimer(bool Enabled) override;
    TCanvas* NextFrame() override;
    TSize CaptureSize() override;
    void ResetPicturePen() override;
    AnsiString CrossColourName() override;
    Integer CrossWidth() override;
    Integer CircleRadius() override;
    AnsiString Readout(Integer Axis) override;
    AnsiString CalOffset(Integer Axis) override;
    void SetCalOffset(Integer Axis, const AnsiString& Caption) override;
    void StoreCalOffsets() override;
    bool PortOpen() override;
    void SendManual(const std::vector<AnsiString>& Lines) override;
    void OfferGoHome() override;

    // TShellView (MainFormShell.cpp).
    void CloseWindow() override;
    bool IsMainWindow() const override;
    void PrepareFirstShow() override;
    void ShowSettings(bool Macros) override;
    void ShowHelp() override;
    void ShowInfo() override;
    void DisableVersionCheck(const AnsiString& Reason) override;
    void SetWebSiteOffered(bool Offered) override;
    AnsiString VersionSetting(const AnsiString& Key) override;
    void SaveSettings() override;

    void FindComponents();
    void StartConsole(TConsolePort& Port);
    void SetJogStep(double Step);
    void SetCrossMode(bool Shown);

    std::unique_ptr<TConsolePort> serialPort_;
    std::unique_ptr<TConsole> console_;
    TCameraPage camera_{*this};
    std::unique_ptr<TMainShell> shell_;
    TFormExcellon* formExcellon_ = nullptr;
    TFormPleaseWait* formPleaseWait_ = nullptr;
    TFormEinstellung* formEinstellung_ = nullptr;
    TFormInfo* formInfo_ = nullptr;
    TFormHilfe* formHilfe_ = nullptr;
    bool storageErrorShown_ = false;
    bool displayLost_ = false;  // no box may show
    AnsiString pendingReadError_;  // told once the window shows
};
