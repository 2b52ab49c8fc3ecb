/*
 * Ties the settings dialog's controls to the chart, probe label, console and console host that the
 * main window hands over. The control fields are filled once after construction and used
 * unchecked, while the handed-over pointers may be null and are tested before use. Showing the
 * form copies the chart's ranges and the probe caption into the edits; presets change only the
 * edits, and a separate click writes them to the chart. Macro and probe runs go through a runner
 * on the stack that gets this form as its view, and runner_ marks a macro run in progress.
 */
#include "app/dialogs/SettingsWindow.h"

#include "app/console/Console.h"
#include "app/console/ConsoleHost.h"
#include "app/dialogs/DialogTexts.h"
#include "app/dialogs/MacroRunner.h"
#include "chart/PlotChart.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyPageControl.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Thread.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "storage/QxFormStorage.h"

#include <algorithm>

// The names are plain strings, so renaming a method does not rename its entry and the compiler
// cannot notice a mismatch.
const TPublished<TFormEinstellung> TFormEinstellung::Published =
    TPublished<TFormEinstellung>()
        .Method("FormShow", &TFormEinstellung::FormShow)
        .Method("FormCloseQuery", &TFormEinstellung::FormCloseQuery)
        .Method("btnSendEinstellValuesClick", &TFormEinstellung::btnSendEinstellValuesClick)
        .Method("QxXPButton1Click", &TFormEinstellung::QxXPButton1Click)
        .Method("RadioButton1Click", &TFormEinstellung::RadioButton1Click)
        .Method("RadioButton2Click", &TFormEinstellung::RadioButton2Click)
        .Method("RadioButton3Click", &TFormEinstellung::RadioButton3Click)
        .Method("RadioButton4Click", &TFormEinstellung::RadioButton4Click)
        .Method("btnSetProbeFeedClick", &TFormEinstellung::btnSetProbeFeedClick)
        .Method("btnStartProbingClick", &TFormEinstellung::btnStartProbingClick)
        .Method("btnProbeOKClick", &TFormEinstellung::btnProbeOKClick)
        .Method("btnRunMakroClick", &TFormEinstellung::btnRunMakroClick)
        .Method("btnMacroStopClick", &TFormEinstellung::btnMacroStopClick)
        .Method("btnCloseSettingsClick", &TFormEinstellung::btnCloseSettingsClick);

// The control fields are null until this has run, and the handlers dereference them without a
// test.
void TFormEinstellung::AfterConstruction()
{
    TForm::AfterConstruction();
    FindComponents();
}

void TFormEinstellung::FindComponents()
{
    FindDescribedPart(this, PageControlEinstellung, "PageControlEinstellung");
    FindDescribedPart(this, TabGraph, "TabGraph");
    FindDescribedPart(this, TabProbe, "TabProbe");
    FindDescribedPart(this, TabMakro, "TabMakro");
    FindDescribedPart(this, editEinstXmin, "editEinstXmin");
    FindDescribedPart(this, editEinstXmax, "editEinstXmax");
    FindDescribedPart(this, editEinstYmin, "editEinstYmin");
    FindDescribedPart(this, editEinstYmax, "editEinstYmax");
    FindDescribedPart(this, RadioButton1, "RadioButton1");
    FindDescribedPart(this, RadioButton2, "RadioButton2");
    FindDescribedPart(this, RadioButton3, "RadioButton3");
    FindDescribedPart(this, RadioButton4, "RadioButton4");
    FindDescribedPart(this, btnSendEinstellValues, "btnSendEinstellValues");
    FindDescribedPart(this, QxXPButton1, "QxXPButton1");
    FindDescribedPart(this, ckBoxToggleCrosshair, "ckBoxToggleCrosshair");
    FindDescribedPart(this, rbF2, "rbF2");
    FindDescribedPart(this, rbF5, "rbF5");
    FindDescribedPart(this, rbF10, "rbF10");
    FindDescribedPart(this, editProbeFeed, "editProbeFeed");
    FindDescribedPart(this, editProbeHeight, "editProbeHeight");
    FindDescribedPart(this, btnSetProbeFeed, "btnSetProbeFeed");
    FindDescribedPart(this, btnStartProbing, "btnStartProbing");
    FindDescribedPart(this, btnProbeOK, "btnProbeOK");
    FindDescribedPart(this, PageControlMakro, "PageControlMakro");
    FindDescribedPart(this, MemoMakro1, "MemoMakro1");
    FindDescribedPart(this, MemoMakro2, "MemoMakro2");
    FindDescribedPart(this, MemoMakro3, "MemoMakro3");
    FindDescribedPart(this, MemoMakro4, "MemoMakro4");
    FindDescribedPart(this, btnRunMakro, "btnRunMakro");
    FindDescribedPart(this, btnMacroStop, "btnMacroStop");
    FindDescribedPart(this, btnCloseSettings, "btnCloseSettings");
    FindDescribedPart(this, QxFormStorage3, "QxFormStorage3");
}

// Either pointer may be null; each user of them tests first. A runner gets the console when it is
// constructed, so a pointer set here counts from the next click on.
void TFormEinstellung::SetConsole(TConsole* Console, TConsoleHost* Host)
{
    console_ = Console;
    host_ = Host;
}

void TFormEinstellung::SetAppStorage(TQxCustomAppStorage* Value)
{
    // Needs the storage component found by FindComponents, so this may be called only after
    // AfterConstruction.
    QxFormStorage3->SetAppStorage(Value);
}

// Every tab usable, no macro buttons. Tabs that are enabled or not active may change their enabling.
void TFormEinstellung::ShowMenuMode()
{
    btnRunMakro->SetVisible(false);
    btnMacroStop->SetVisible(false);
    // A macro run can switch this button off through SetCloseEnabled, so both show modes switch it
    // on again.
    btnCloseSettings->SetEnabled(true);
    // Undoes what ShowMacroMode did to these two tabs, since one form object serves both modes.
    // TabMakro is absent because neither mode disables it.
    for (TStyTabSheet* tab : {TabGraph, TabProbe}) {
        tab->SetTabEnable(true);
        tab->SetEnabled(true);
    }
    Application->ProcessMessages();
    ShowModal();
}

// Only the macro tab, made active before the others are disabled.
void TFormEinstellung::ShowMacroMode()
{
    // Done before the dialog opens, so that an abort from an earlier stop does not carry over into
    // the next run.
    if (console_) console_->ClearMacroAbort();
    btnCloseSettings->SetEnabled(true);
    btnMacroStop->SetVisible(false);
    PageControlEinstellung->SetActivePage(TabMakro);
    for (TStyTabSheet* tab : {TabGraph, TabProbe}) {
        tab->SetTabEnable(false);
        tab->SetEnabled(false);
    }
    SetRunButton(dialogtexts::RunMacro, true, true);
    ShowModal();
    // ShowModal returns only when the dialog has closed; this serves the messages still waiting
    // after that.
    Application->ProcessMessages();
}

void TFormEinstellung::FormShow(TObject*)
{
    // The chart's current ranges replace whatever the edits held, so values typed but not sent are
    // gone at the next show.
    if (plotChart_) {
        editEinstXmin->SetFloatValue(plotChart_->ScaleX(1)->RangeLow());
        editEinstXmax->SetFloatValue(plotChart_->ScaleX(1)->RangeHigh());
        editEinstYmin->SetFloatValue(plotChart_->ScaleY(1)->RangeLow());
        editEinstYmax->SetFloatValue(plotChart_->ScaleY(1)->RangeHigh());
    }
    if (lblProbeVal_) editProbeHeight->SetText(lblProbeVal_->Caption());
    // Probing has to be released anew after each show: only btnSetProbeFeedClick enables this
    // button.
    btnStartProbing->SetEnabled(false);
    btnMacroStop->SetVisible(false);
    Application->ProcessMessages();
}

// The title bar's close would leave a running macro sending on without its stop button.
void TFormEinstellung::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = !MacroRunning();
}

void TFormEinstellung::btnSendEinstellValuesClick(TObject*)
{
    // The edits reach the chart only here. Both axes of layer 1 are set, and the limits are passed
    // on in the order given, without sorting.
    if (!plotChart_) return;
    plotChart_->ScaleX(1)->SetRangeLow(editEinstXmin->FloatValue());
    plotChart_->ScaleX(1)->SetRangeHigh(editEinstXmax->FloatValue());
    plotChart_->ScaleY(1)->SetRangeLow(editEinstYmin->FloatValue());
    plotChart_->ScaleY(1)->SetRangeHigh(editEinstYmax->FloatValue());
}

void TFormEinstellung::ShowRanges(const TRangeTexts& Texts)
{
    editEinstXmin->SetText(Texts.XMin);
    editEinstXmax->SetText(Texts.XMax);
    editEinstYmin->SetText(Texts.YMin);
    editEinstYmax->SetText(Texts.YMax);
}

// The radio buttons count from 1 and the presets from 0: RadioButton3 passes 2, which is "300 x
// 200". The chart keeps its ranges until the values are sent.
void TFormEinstellung::SetRanges(Integer Preset) { ShowRanges(PresetRanges(Preset)); }
void TFormEinstellung::QxXPButton1Click(TObject*) { ShowRanges(StandardRanges()); }
void TFormEinstellung::RadioButton1Click(TObject*) { SetRanges(0); }
void TFormEinstellung::RadioButton2Click(TObject*) { SetRanges(1); }
void TFormEinstellung::RadioButton3Click(TObject*) { SetRanges(2); }
void TFormEinstellung::RadioButton4Click(TObject*) { SetRanges(3); }

// F5 is the fallback: index 1 is returned when rbF5 is checked and also when none of the three is.
AnsiString TFormEinstellung::CheckedFeedWord() const
{
    if (rbF2->Checked()) return ProbeFeedWord(0);
    if (rbF10->Checked()) return ProbeFeedWord(2);
    return ProbeFeedWord(1);
}

// A probe cycle must not go out between the rows of a run.
void TFormEinstellung::btnSetProbeFeedClick(TObject*)
{
    // Read once, so the console and the edit get the same word.
    const AnsiString word = CheckedFeedWord();
    if (console_) console_->SetProbeFeedText(word);
    editProbeFeed->SetText(word);
    btnStartProbing->SetEnabled(console_ && !console_->FileRunActive());
}

void TFormEinstellung::btnStartProbingClick(TObject*)
{
    if (!console_) return;
    TMacroRunner runner(*console_, *this);
    // The word comes from the radio buttons again, not from editProbeFeed, so the choice at the
    // moment of this click counts.
    runner.StartProbing(CheckedFeedWord());
}

void TFormEinstellung::btnProbeOKClick(TObject*)
{
    // The edit is rewritten first and the label then copies it, so both show the same text. With a
    // point as decimal separator, "-12.5" becomes "12.500". FormShow reads the label back at the
    // next show.
    editProbeHeight->SetText(ProbeHeightText(editProbeHeight->Text(), FormatSettings()));
    if (lblProbeVal_) lblProbeVal_->SetCaption(editProbeHeight->Text());
}

std::vector<AnsiString> TFormEinstellung::ActiveMacro() const
{
    TMemo* const memos[] = {MemoMakro1, MemoMakro2, MemoMakro3, MemoMakro4};
    const Integer page = PageControlMakro->ActivePageIndex();
    std::vector<AnsiString> lines;
    // The index picks from an array of four, so a page control without an active page must not get
    // through; the macro is then empty.
    if (page < 0 || page > 3) return lines;
    TStrings* text = memos[page]->Lines();
    // The lines are copied, so typing in the memo while Wait serves messages does not change the
    // macro at work.
    for (Integer i = 0; i < text->Count(); ++i) lines.push_back(text->Strings(i));
    return lines;
}

void TFormEinstellung::btnRunMakroClick(TObject*)
{
    // Wait serves messages in the middle of a run, so a second click can arrive before the first
    // has returned; it must not start another runner.
    if (!console_ || MacroRunning()) return;
    TMacroRunner runner(*console_, *this);
    // Points at a local object, so it has to be cleared on every way out. Left set, it would
    // dangle and MacroRunning would keep the dialog from closing.
    runner_ = &runner;
    try {
        runner.Run(ActiveMacro());
    } catch (...) {
        runner_ = nullptr;
        throw;
    }
    // This writes to the form after the run, so the form object must outlive Run even if its
    // window has gone.
    runner_ = nullptr;
}

void TFormEinstellung::btnMacroStopClick(TObject*)
{
    // The stop goes to the console, not to the runner. runner_ stays set until Run returns, and
    // the dialog stays open until then.
    if (console_) console_->EmergencyStop(TConsole::TStopForm::SettingsDialog);
}

void TFormEinstellung::btnCloseSettingsClick(TObject*)
{
    btnMacroStop->SetVisible(false);
    Close();
}

void TFormEinstellung::SetRunButton(const AnsiString& Caption, bool Enabled, bool Visible)
{
    btnRunMakro->SetCaption(Caption);
    btnRunMakro->SetEnabled(Enabled);
    btnRunMakro->SetVisible(Visible);
}

void TFormEinstellung::SetStopVisible(bool Visible) { btnMacroStop->SetVisible(Visible); }
void TFormEinstellung::SetCloseEnabled(bool Enabled) { btnCloseSettings->SetEnabled(Enabled); }

void TFormEinstellung::CloseDialog()
{
    // A call on a dialog that is already hidden does nothing.
    if (Visible()) Close();
}

void TFormEinstellung::AppendMonitorText(const AnsiString& Text, TColor Color)
{
    if (host_) host_->AppendMonitorText(Text, Color);
}

TConsoleAnswer TFormEinstellung::MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind)
{
    // Without a host no box is shown and the caller gets Ok, as if the user had agreed.
    return host_ ? host_->MessageBox(Text, Caption, Kind) : TConsoleAnswer::Ok;
}

// Serves messages until the time on the program's clock has passed, or the program ends.
void TFormEinstellung::Wait(Integer Milliseconds)
{
    // The clamp must come before the cast: -5 cast to UInt64 would be close to 2^64 and the wait
    // would practically not end.
    const UInt64 end = GetTickCount64() + static_cast<UInt64>(std::max(Milliseconds, 0));
    for (;;) {
        if (host_) {
            host_->ProcessMessages();
        } else {
            Application->ProcessMessages();
        }
        // Tested after the messages are served, so even Wait(0) serves them once. The end of the
        // program cuts the wait short.
        if (Application->Terminated() || GetTickCount64() >= end) return;
        // A pause of one millisecond keeps the loop from taking a whole processor core.
        if (host_) host_->Sleep(1);
    }
}
