// The main window's handlers: most hand over to the console; the clear button, the grid's top row, the
// jog steps, the tool-change switch and the crosshair are the window's own.

#include "app/MainForm.h"
#include "chart/PlotChart.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StySpin.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "generators/ConverterWindow.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Memo.h"
#include "serial/SerPort.h"

void TForm1::SerDataPacket1Packet(TObject*, const AnsiString& Str) { console_->Receive(Str); }

void TForm1::SerPort1Error(TObject*, TSerErrors Errors)
{
    // Errors is a set and may hold several at once; only ceIO counts as a failed port, the others
    // are ignored here.
    if (Errors.Contains(ceIO)) console_->PortFailed();
}

void TForm1::Timer1Timer(TObject*) { console_->PollTimer(); }

// Blinks the crosshair in a run while the settings ask for it.
void TForm1::Timer2Timer(TObject*)
{
    if (!CrosshairBlink || !console_->FileRunActive() || !ckBoxCross->Checked()) return;
    TCrossHair* cross = PlotChart->CrossHair(1);
    // The chart's own mode is the blink's memory: off becomes shown, shown becomes off. With no
    // separate flag, a click on the check box or a page change between two ticks cannot put the
    // blink out of step.
    SetCrossMode(cross->Mode() == chOff);
}

// The window sees every key first; the key then goes on to the control it was meant for. During a run Return
// and Space on the connect button go nowhere: only a click disconnects a running machine.
void TForm1::FormKeyDown(TObject*, Word& Key, TShiftState)
{
    // Key is a reference, and zero marks it as used up. The return also keeps the key from the
    // console. Outside a run, or with the focus elsewhere, both keys take the normal way.
    if ((Key == VK_RETURN || Key == VK_SPACE) && btnComConnect->Focused() && console_->FileRunActive()) {
        Key = 0;
        return;
    }
    console_->KeyDown(Key);
}

void TForm1::EditManualInputKeyDown(TObject*, Word& Key, TShiftState)
{
    // Other keys stay with the edit. Return is used up here, and the text goes to the console as
    // it stands at that moment.
    if (Key != VK_RETURN) return;
    Key = 0;
    console_->ManualInput(EditManualInput->Text());
}

// Once connected the keys go to the command line, not to this button.
void TForm1::btnConnectPortClick(TObject*)
{
    console_->ConnectClick();
    // The state is asked after the click, since the same button also disconnects: the focus moves
    // only if the line is now up. Moving it keeps a later Return or Space from pressing this
    // button again.
    if (console_->State().Linked()) FocusManualInput();
}

void TForm1::btnHaltClick(TObject*) { console_->HaltClick(); }
void TForm1::btnContClick(TObject*) { console_->ContClick(); }
void TForm1::btnHalt2Click(TObject*) { console_->Halt2Click(); }
void TForm1::btnCont2Click(TObject*) { console_->Cont2Click(); }
void TForm1::btnSoftResetClick(TObject*) { console_->SoftResetClick(); }
void TForm1::btnStop1Click(TObject*) { console_->EmergencyStop(); }

// The second argument of Jog is true for the minus direction.
void TForm1::btnManXplusClick(TObject*) { console_->Jog('X', false); }
void TForm1::btnManXminusClick(TObject*) { console_->Jog('X', true); }
void TForm1::btnYplusClick(TObject*) { console_->Jog('Y', false); }
void TForm1::btnYminusClick(TObject*) { console_->Jog('Y', true); }
void TForm1::btnManZplusClick(TObject*) { console_->Jog('Z', false); }
void TForm1::btnManZminusClick(TObject*) { console_->Jog('Z', true); }
void TForm1::btnSetX0Click(TObject*) { console_->SetAxisZero('X'); }
void TForm1::btnSetY0Click(TObject*) { console_->SetAxisZero('Y'); }
void TForm1::btnSetZ0Click(TObject*) { console_->SetAxisZero('Z'); }
void TForm1::btnSetZeroClick(TObject*) { console_->SetZero(); }
void TForm1::btnGoHomeClick(TObject*) { console_->GoHome(); }
void TForm1::btnRecoverZeroPosClick(TObject*) { console_->RecoverZeroPos(); }
void TForm1::btnManDollarClick(TObject*) { console_->SendManual("$"); }
void TForm1::btnManDollarDollarClick(TObject*) { console_->SendManual("$$"); }
void TForm1::btnSendHClick(TObject*) { console_->SendManual("$H"); }
void TForm1::btnCodeTestClick(TObject*) { console_->CodeTest(); }
void TForm1::btnSendXClick(TObject*) { console_->AlarmReset(); }
// In standard G-code M3 turns the spindle clockwise, M4 counterclockwise, and M5 stops it.
void TForm1::btnMotorRechtsClick(TObject*) { console_->SendManual("M3"); }
void TForm1::btnMotorLinksClick(TObject*) { console_->SendManual("M4"); }
void TForm1::btnMotorStopClick(TObject*) { console_->SendManual("M5"); }
void TForm1::btnSetFeedClick(TObject*) { console_->SetFeed(); }
void TForm1::QxXPButton1Click(TObject*) { console_->SetSpindleSpeed(); }
void TForm1::btnManProbeClick(TObject*) { console_->Probe(); }
void TForm1::btnUseProbeClick(TObject*) { console_->UseProbe(); }
void TForm1::checkBoxKeybEnableClick(TObject*) { console_->KeyboardEnableClick(checkBoxKeybEnable->Checked()); }

// Sets how far one step of the spin edit goes, not its value: after the 0.1 button, a distance of
// 5 stays 5 and the next step up gives 5.1.
void TForm1::SetJogStep(double Step) { editManualmm->SetIncrementFloat(Step); }
void TForm1::btnIncStep001Click(TObject*) { SetJogStep(0.01); }
void TForm1::btnIncSteps01Click(TObject*) { SetJogStep(0.1); }
void TForm1::btnIncSteps1Click(TObject*) { SetJogStep(1); }
void TForm1::btnIncSteps10Click(TObject*) { SetJogStep(10); }

void TForm1::checkBoxUseToolChangeClick(TObject*)
{
    // Only the visibility changes, so a position entered earlier is still there when the switch
    // goes back on.
    editToolChangeWaitPos->SetVisible(checkBoxUseToolChange->Checked());
}

// The check box, the page change and the blink all set the crosshair here. The check box itself is
// left alone, so the user's choice outlasts the blink, which reads it on each tick.
void TForm1::SetCrossMode(bool Shown) { PlotChart->CrossHair(1)->SetMode(Shown ? chBoth : chOff); }
void TForm1::ckBoxCrossClick(TObject*) { SetCrossMode(ckBoxCross->Checked()); }

void TForm1::btnterminalClearClick(TObject*)
{
    // The one clear button serves whichever page is active. The camera page falls to the default,
    // and PageChanged hides the button there anyway.
    switch (ActivePage()) {
    case MonitorPage:
        ClearMonitor();
        break;
    case ChartPage:
        ClearChart();
        break;
    case ProcessPage:
        ClearProcessLog();
        break;
    default:
        break;
    }
    // Serves pending messages before the handler returns, so the emptied page can repaint at once;
    // other handlers may run inside this call.
    ProcessMessages();
}

void TForm1::btnLoadFromFileClick(TObject*) { console_->LoadFile(); }
void TForm1::Speichernunter1Click(TObject*) { console_->SaveFile(); }
// The converter window's memos are the import's scratch space: they are emptied first.
void TForm1::LoadClipboardClick(TObject*)
{
    // The converter window is handed over through SetFormExcellon and is null until then; the
    // clipboard import runs either way.
    if (formExcellon_) {
        formExcellon_->Memo1->Clear();
        formExcellon_->Memo2->Clear();
    }
    console_->LoadClipboard();
}
void TForm1::btnClearGridClick(TObject*) { console_->ClearGrid(); }
void TForm1::btnClrRespClick(TObject*) { console_->ClearResponses(); }
void TForm1::btnGridTopClick(TObject*) { QxStringGrid1->SetTopRow(0); }
// The console works on the grid's model, which knows nothing of the selection, so the window
// passes the current row along.
void TForm1::btnGridZeileEinfuegenClick(TObject*) { console_->InsertRow(QxStringGrid1->Row()); }
void TForm1::btnGridZeileLoeschenClick(TObject*) { console_->DeleteRow(QxStringGrid1->Row()); }

void TForm1::LoadExcellonFileClick(TObject*)
{
    // Without a converter window the menu item does nothing. The drill and the plotter import
    // share one open dialog and differ only in the mode; the last argument tells the converter
    // whether a file run is active.
    if (formExcellon_) formExcellon_->OpenConverter(cmDrill, ZvOpenDialog1, console_->FileRunActive());
}

void TForm1::LoadHPGLFileClick(TObject*)
{
    if (formExcellon_) formExcellon_->OpenConverter(cmPlotter, ZvOpenDialog1, console_->FileRunActive());
}
