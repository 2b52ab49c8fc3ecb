#pragma once
// The main window: the machine console's controls, read from the window's description. Its handlers call
// the console (TConsole); the console acts back on the window through TConsoleHost, which the window
// implements (MainFormHost.cpp). The grid's own buttons, the clear button, the tool-change switch and the
// crosshair stay with the window.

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
class TInsOpHourCounter;
class TInsRockerSwitch;
class TLabel;
class TMemo;
class TMenuItem;
class TPlotChart;
class TQxAppIniFileStorage;
class TQxFormStorage;
class TQxImage;
class TQxStringGrid;
class TQxXPButton;
class TQxXPCheckbox;
class TRichEdit;
class TScrollBar;
class TSerComboBox;
class TSerLed;
class TSerDataPacket;
class TSerPort;
class TSignalFd;
class TStyEdit;
class TStyPageControl;
class TStySpinEdit;
class TTimer;
class TVidCap;
class TWebData;
class TZvGroupBox;
class TZvComboBox;
class TZvOpenDialog;
class TZvSaveDialog;
class TZvSimpleLabel;
class TZvSysInfo;

class TForm1 : public TForm, public TConsoleHost {
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;
    static const TPublished<TForm1> Published;

    void AfterConstruction() override;

    TConsole& Console() { return *console_; }
    // The settings' blinking crosshair during a run.
    bool CrosshairBlink = false;
    // Puts another line in place of the serial port (tests); the console starts afresh on it.
    void UsePort(TConsolePort& Port);
    // The windows the File menu hands its files to.
    void SetFormExcellon(TFormExcellon* Value) { formExcellon_ = Value; }
    void SetFormPleaseWait(TFormPleaseWait* Value) { formPleaseWait_ = Value; }

    // Handlers (MainFormEvents.cpp).
    void SerDataPacket1Packet(TObject* Sender, const AnsiString& Str);
    void SerPort1Error(TObject* Sender, TSerErrors Errors);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void EditManualInputKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void btnConnectPortClick(TObject* Sender);
    void btnStartProcessClick(TObject* Sender);
    void btnHaltClick(TObject* Sender);
    void btnContClick(TObject* Sender);
    void btnHalt2Click(TObject* Sender);
    void btnCont2Click(TObject* Sender);
    void btnSoftResetClick(TObject* Sender);
    void btnStop1Click(TObject* Sender);
    void btnManXplusClick(TObject* Sender);
    void btnManXminusClick(TObject* Sender);
    void btnYplusClick(TObject* Sender);
    void btnYminusClick(TObject* Sender);
    void btnManZplusClick(TObject* Sender);
    void btnManZminusClick(TObject* Sender);
    void btnSetX0Click(TObject* Sender);
    void btnSetY0Click(TObject* Sender);
    void btnSetZ0Click(TObject* Sender);
    void btnSetZeroClick(TObject* Sender);
    void btnGoHomeClick(TObject* Sender);
    void btnRecoverZeroPosClick(TObject* Sender);
    void btnManDollarClick(TObject* Sender);
    void btnManDollarDollarClick(TObject* Sender);
    void btnSendHClick(TObject* Sender);
    void btnCodeTestClick(TObject* Sender);
    void btnSendXClick(TObject* Sender);
    void btnMotorRechtsClick(TObject* Sender);
    void btnMotorLinksClick(TObject* Sender);
    void btnMotorStopClick(TObject* Sender);
    void btnSetFeedClick(TObject* Sender);
    void QxXPButton1Click(TObject* Sender);
    void btnIncStep001Click(TObject* Sender);
    void btnIncSteps01Click(TObject* Sender);
    void btnIncSteps1Click(TObject* Sender);
    void btnIncSteps10Click(TObject* Sender);
    void checkBoxKeybEnableClick(TObject* Sender);
    void checkBoxUseToolChangeClick(TObject* Sender);
    void btnManProbeClick(TObject* Sender);
    void btnUseProbeClick(TObject* Sender);
    void ckBoxCrossClick(TObject* Sender);
    void btnterminalClearClick(TObject* Sender);
    void btnLoadFromFileClick(TObject* Sender);
    void Speichernunter1Click(TObject* Sender);
    void LoadClipboardClick(TObject* Sender);
    void LoadExcellonFileClick(TObject* Sender);
    void LoadHPGLFileClick(TObject* Sender);
    void btnClearGridClick(TObject* Sender);
    void btnClrRespClick(TObject* Sender);
    void btnGridTopClick(TObject* Sender);
    void btnGridZeileEinfuegenClick(TObject* Sender);
    void btnGridZeileLoeschenClick(TObject* Sender);
    // A settings file that cannot be written: one warning box per run.
    void QxAppIniFileStorage1Error(TObject* Sender, const AnsiString& Value);

    // TConsoleHost (MainFormHost.cpp).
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
    void AppendMonitor(const AnsiString& Text, TColor Color) override;
    void AddMonitorLine(const AnsiString& Line) override;
    void ClearMonitor() override;
    void FocusManualInput() override;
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
    // The window's own boxes take the user interface's flags.
    Integer MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags);
    TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) override;
    bool OpenFileDialog(AnsiString& FileName) override;
    bool SaveFileDialog(AnsiString& FileName) override;
    bool ClipboardText(AnsiString& Text) override;
    void ShowPleaseWait(bool Shown) override;
    void ProcessMessages() override;
    void Sleep(Integer Milliseconds) override;


    // ---- Shell: the other windows, the menu, the language, the version check and closing
    // (MainFormShell.cpp).
    void Loaded() override;
    void SetFormEinstellung(TFormEinstellung* Value);
    void SetFormInfo(TFormInfo* Value) { formInfo_ = Value; }
    void SetFormHilfe(TFormHilfe* Value) { formHilfe_ = Value; }
    // The program's version for the caption and the info window.
    void SetVersion(const AnsiString& Version);
    // Translates every window into "en" or "de" and lays the main window out again.
    void SetLanguage(const AnsiString& Code);
    // The signals on this descriptor close the window, as its close button does.
    void CloseOnSignals(TSignalFd* Signals);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Beenden1Click(TObject* Sender);
    void Einstellungen1Click(TObject* Sender);
    void btnMakroAufrufenClick(TObject* Sender);
    void Job1Click(TObject* Sender);
    void English1Click(TObject* Sender);
    void German1Click(TObject* Sender);
    void HilfeAnzeigenClick(TObject* Sender);
    void InfoClick(TObject* Sender);
    void CheckfornewVersion1Click(TObject* Sender);
    void WebData1CollectError(TObject* Sender, Integer iItem, Integer errcode);
    void VisitWebSite1Click(TObject* Sender);
    void ckBoxToggleCrosshairClick(TObject* Sender);
    TQxXPButton* btnMakroAufrufen = nullptr;
    TMenuItem* CheckfornewVersion1 = nullptr;
    TMenuItem* VisitWebSite1 = nullptr;
    TWebData* WebData1 = nullptr;
    // ---- end of the shell

    TZvGroupBox* GroupBoxMonitor = nullptr;
    TZvGroupBox* GroupBoxManualProcessing = nullptr;
    TZvGroupBox* GroupBoxGCode = nullptr;
    TZvSimpleLabel* labelXwDisplay = nullptr;
    TZvSimpleLabel* labelYwDisplay = nullptr;
    TZvSimpleLabel* labelZwDisplay = nullptr;
    TZvSimpleLabel* labelStatus1 = nullptr;
    TSerComboBox* SerComboBox1 = nullptr;
    TSerComboBox* SerComboBox2 = nullptr;
    TSerLed* SerLed1 = nullptr;
    TQxXPButton* btnComConnect = nullptr;
    TQxXPButton* btnStop2 = nullptr;
    TInsRockerSwitch* btnStart = nullptr;
    TInsOpHourCounter* StopUhr = nullptr;
    TQxXPButton* btnGoHome = nullptr;
    TQxXPButton* btnRecoverZeroPos = nullptr;
    TQxXPButton* btnUseProbe = nullptr;
    TQxXPButton* btnHalt = nullptr;
    TQxXPButton* btnCont = nullptr;
    TQxXPButton* btnHalt2 = nullptr;
    TQxXPButton* btnCont2 = nullptr;
    TQxXPButton* btnterminalClear = nullptr;
    TStySpinEdit* editManualmm = nullptr;
    TStySpinEdit* editFeed = nullptr;
    TStySpinEdit* EditSpindel = nullptr;
    TStySpinEdit* EditOffsZ0 = nullptr;
    TStyEdit* EditManualInput = nullptr;
    TStyEdit* editToolChangeWaitPos = nullptr;
    TQxXPCheckbox* checkBoxKeybEnable = nullptr;
    TQxXPCheckbox* checkBoxUseToolChange = nullptr;
    TQxXPCheckbox* ckBoxCross = nullptr;
    TLabel* lblProbeVal = nullptr;
    TLabel* Label6 = nullptr;
    TQxStringGrid* QxStringGrid1 = nullptr;
    TStyPageControl* PageControl = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TPlotChart* PlotChart = nullptr;
    TMemo* Memo1 = nullptr;
    TSerPort* SerPort1 = nullptr;
    TSerDataPacket* SerDataPacket1 = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;
    TZvOpenDialog* ZvOpenDialog1 = nullptr;
    TZvSaveDialog* ZvSaveDialog1 = nullptr;
    TZvSysInfo* ZvSysInfo1 = nullptr;

    // ---- The camera page (MainFormCamera.cpp) ----
    void PageControlChange(TObject* Sender);
    void btnStartVideoClick(TObject* Sender);
    void VidCap1Connected(TObject* Sender, bool status);
    void TimerVideoTimer(TObject* Sender);
    void btnCalVideoClick(TObject* Sender);
    void btnCalUseClick(TObject* Sender);
    // The crosshair's colour; a colour text the page does not know keeps it.
    TColor CrossColor = clLime;

    TVidCap* VidCap1 = nullptr;
    TQxImage* QxImage1 = nullptr;
    TScrollBar* ScrollBarKreis = nullptr;
    TStySpinEdit* SpinEditStrich = nullptr;
    TZvComboBox* ComboVideoColor = nullptr;
    TQxXPButton* btnStartVideo = nullptr;
    TQxXPButton* btnCalVideo = nullptr;
    TQxXPButton* btnCalUse = nullptr;
    TLabel* lblCalX = nullptr;
    TLabel* lblCalY = nullptr;
    TTimer* TimerVideo = nullptr;
    TQxAppIniFileStorage* QxAppIniFileStorage1 = nullptr;
    TQxFormStorage* QxFormStorage1 = nullptr;

private:
    void FindCameraComponents();
    void EnableCameraControls();
    void DrawCameraOverlay(TCanvas* Canvas);
    // ---- end of the camera page ----

    void FindComponents();
    // The start switch and the stopwatch (MainFormInstruments.cpp: their headers and the framework's do not
    // mix in one unit).
    void FindInstruments();
    void EnableStartSwitch(bool Enabled);
    void StartConsole(TConsolePort& Port);
    void SetJogStep(double Step);
    void SetCrossMode(bool Shown);

    std::unique_ptr<TConsolePort> serialPort_;
    std::unique_ptr<TConsole> console_;
    TFormExcellon* formExcellon_ = nullptr;
    TFormPleaseWait* formPleaseWait_ = nullptr;
    bool storageErrorShown_ = false;
    bool shownOnce_ = false;  // FormShow's set-up is the first show's only
    // ---- Shell (MainFormShell.cpp).
    // A descriptor the event loop watches for the window; no longer watched once the window goes.
    struct TWatch {
        int Descriptor = -1;
        ~TWatch();
    };
    void FindShellParts();
    void ReadWebAddresses();
    AnsiString VersionSetting(const AnsiString& Key) const;
    void ClosingSequence();
    void SignalsArrived(int Descriptor);
    void WebData1CollectDone(TObject* Sender);
    void VersionCheckTimedOut(TObject* Sender);
    TFormEinstellung* formEinstellung_ = nullptr;
    TFormInfo* formInfo_ = nullptr;
    TFormHilfe* formHilfe_ = nullptr;
    TSignalFd* signals_ = nullptr;
    AnsiString webSite_;
    TWatch signalWatch_;
    // Ends a version check that takes too long.
    TTimer* versionTimeout_ = nullptr;
    // ---- end of the shell
};
