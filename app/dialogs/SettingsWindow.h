#pragma once
// The settings dialog: the chart's visible ranges and the crosshair blink, the probe run and probe height,
// and four stored macros with their runner. It works on the main window's chart, probe label, monitor and
// console, which the main window hands over. From the menu it shows every tab without the macro buttons;
// from the main window's "M" button only the macro tab with "Run Macro".

#include "app/dialogs/MacroView.h"
#include "app/dialogs/SettingsValues.h"
#include "platform/ui/Forms.h"

#include <vector>

class TConsole;
class TConsoleHost;
class TLabel;
class TMacroRunner;
class TMemo;
class TPlotChart;
class TQxCustomAppStorage;
class TQxFormStorage;
class TQxXPButton;
class TQxXPCheckbox;
class TRadioButton;
class TStyEdit;
class TStyPageControl;
class TStyTabSheet;

class TFormEinstellung : public TForm, public TMacroView {
public:
    explicit TFormEinstellung(TComponent* AOwner) : TForm(AOwner) {}
    static const TPublished<TFormEinstellung> Published;

    void AfterConstruction() override;

    // The main window's parts; the console and its host are handed over again before each show, since
    // the main window may start its console afresh.
    void SetConsole(TConsole* Console, TConsoleHost* Host);
    void SetPlotChart(TPlotChart* Value) { plotChart_ = Value; }
    void SetlblProbeVal(TLabel* Value) { lblProbeVal_ = Value; }
    // The main window's settings store, which keeps the four macros.
    void SetAppStorage(TQxCustomAppStorage* Value);

    void ShowMenuMode();
    void ShowMacroMode();
    // True while a macro runs; the dialog cannot be closed then.
    bool MacroRunning() const { return runner_ != nullptr; }

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void btnSendEinstellValuesClick(TObject* Sender);
    void QxXPButton1Click(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void RadioButton3Click(TObject* Sender);
    void RadioButton4Click(TObject* Sender);
    void btnSetProbeFeedClick(TObject* Sender);
    void btnStartProbingClick(TObject* Sender);
    void btnProbeOKClick(TObject* Sender);
    void btnRunMakroClick(TObject* Sender);
    void btnMacroStopClick(TObject* Sender);
    void btnCloseSettingsClick(TObject* Sender);

    // TMacroView.
    void SetRunButton(const AnsiString& Caption, bool Enabled, bool Visible) override;
    void SetStopVisible(bool Visible) override;
    void SetCloseEnabled(bool Enabled) override;
    void CloseDialog() override;
    bool DialogGone() const override { return WindowGone(); }
    void AppendMonitorText(const AnsiString& Text, TColor Color) override;
    TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) override;
    void Wait(Integer Milliseconds) override;

    TStyPageControl* PageControlEinstellung = nullptr;
    TStyTabSheet* TabGraph = nullptr;
    TStyTabSheet* TabProbe = nullptr;
    TStyTabSheet* TabMakro = nullptr;
    TStyEdit* editEinstXmin = nullptr;
    TStyEdit* editEinstXmax = nullptr;
    TStyEdit* editEinstYmin = nullptr;
    TStyEdit* editEinstYmax = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TRadioButton* RadioButton3 = nullptr;
    TRadioButton* RadioButton4 = nullptr;
    TQxXPButton* btnSendEinstellValues = nullptr;
    TQxXPButton* QxXPButton1 = nullptr;
    TQxXPCheckbox* ckBoxToggleCrosshair = nullptr;
    TRadioButton* rbF2 = nullptr;
    TRadioButton* rbF5 = nullptr;
    TRadioButton* rbF10 = nullptr;
    TStyEdit* editProbeFeed = nullptr;
    TStyEdit* editProbeHeight = nullptr;
    TQxXPButton* btnSetProbeFeed = nullptr;
    TQxXPButton* btnStartProbing = nullptr;
    TQxXPButton* btnProbeOK = nullptr;
    TStyPageControl* PageControlMakro = nullptr;
    TMemo* MemoMakro1 = nullptr;
    TMemo* MemoMakro2 = nullptr;
    TMemo* MemoMakro3 = nullptr;
    TMemo* MemoMakro4 = nullptr;
    TQxXPButton* btnRunMakro = nullptr;
    TQxXPButton* btnMacroStop = nullptr;
    TQxXPButton* btnCloseSettings = nullptr;
    TQxFormStorage* QxFormStorage3 = nullptr;

private:
    void FindComponents();
    void SetRanges(Integer Preset);
    void ShowRanges(const TRangeTexts& Texts);
    AnsiString CheckedFeedWord() const;
    std::vector<AnsiString> ActiveMacro() const;

    TConsole* console_ = nullptr;
    TConsoleHost* host_ = nullptr;
    TPlotChart* plotChart_ = nullptr;
    TLabel* lblProbeVal_ = nullptr;
    TMacroRunner* runner_ = nullptr;
};
