// The console's view of the main window: which control each of its requests reaches.

#include "app/MainForm.h"
#include "chart/PlotChart.h"
#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvSimpleLabel.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyPageControl.h"
#include "controls/styled/StySpin.h"
#include "generators/PleaseWaitWindow.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Thread.h"
#include "platform/ui/Timer.h"
#include "platform/ui/stdctrls/BackendClipboard.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"
#include "platform/ui/stdctrls/RichEdit.h"
#include "serial/SerComboBox.h"

#include <algorithm>

// There is no default case, so a value added to TConsoleControl changes nothing here until it gets
// its own case.
void TForm1::SetEnabled(TConsoleControl Control, bool Enabled)
{
    switch (Control) {
    case TConsoleControl::ComConnect: btnComConnect->SetEnabled(Enabled); break;
    case TConsoleControl::PortBoxes:
        SerComboBox1->SetEnabled(Enabled);
        SerComboBox2->SetEnabled(Enabled);
        break;
    case TConsoleControl::GroupMonitor: GroupBoxMonitor->SetEnabled(Enabled); break;
    case TConsoleControl::GroupManual: GroupBoxManualProcessing->SetEnabled(Enabled); break;
    case TConsoleControl::GroupGCode: GroupBoxGCode->SetEnabled(Enabled); break;
    case TConsoleControl::Halt: btnHalt->SetEnabled(Enabled); break;
    case TConsoleControl::Cont: btnCont->SetEnabled(Enabled); break;
    case TConsoleControl::Halt2: btnHalt2->SetEnabled(Enabled); break;
    case TConsoleControl::Cont2: btnCont2->SetEnabled(Enabled); break;
    case TConsoleControl::GoHome: btnGoHome->SetEnabled(Enabled); break;
    case TConsoleControl::RecoverZeroPos: btnRecoverZeroPos->SetEnabled(Enabled); break;
    case TConsoleControl::UseProbe: btnUseProbe->SetEnabled(Enabled); break;
    }
}

void TForm1::SetConnectCaption(const AnsiString& Caption) { btnComConnect->SetCaption(Caption); }

void TForm1::SetMachineState(const AnsiString& Caption, TColor Color)
{
    labelStatus1->SetCaption(Caption);
    labelStatus1->Font()->SetColor(Color);
}

void TForm1::SetReadout(Integer Axis, const AnsiString& Caption)
{
    TZvSimpleLabel* const readouts[] = {labelXwDisplay, labelYwDisplay, labelZwDisplay};
    // Axis 0, 1 and 2 pick the X, Y and Z label; another number is ignored, since it would read
    // past the array of three.
    if (Axis >= 0 && Axis < 3) readouts[Axis]->SetCaption(Caption);
}

void TForm1::SetLineCount(const AnsiString& Caption) { Label6->SetCaption(Caption); }
Integer TForm1::ActivePage() { return PageControl->ActivePageIndex(); }
void TForm1::SetActivePage(Integer Index) { PageControl->SetActivePageIndex(Index); }

void TForm1::ResetGridColumns()
{
    QxStringGrid1->SetColCount(GridColumns);
    QxStringGrid1->SetColWidths(CommandColumn, 340);
    QxStringGrid1->SetColWidths(SentColumn, 50);
    QxStringGrid1->SetColWidths(ResponseColumn, 255);
}

// The view stays on the lines it showed; the caret goes to the end.
void TForm1::TrimMonitor()
{
    const TRichTextModel& text = RichEdit1->RichText();
    const Integer excess = text.PhysicalLineCount() - MonitorLineLimit;
    if (excess <= 0) return;
    const Integer cut = text.LineStart(excess + MonitorLineLimit / 4);
    // Worked out before the deletion, while the top row and the row of the cut both still refer to
    // the old text. A view at row 300 with the cut at row 251 moves to 49; one inside the removed
    // part gives a negative number, which is raised to 0 below.
    const Integer top = RichEdit1->TopLine() - text.RowAt(cut);
    RichEdit1->SetSelStart(0);
    RichEdit1->SetSelLength(cut);
    RichEdit1->SetSelText("");
    // Moving the caret can scroll the box, so the view's row is set after it.
    RichEdit1->SetSelStart(text.TextLength());
    RichEdit1->SetTopLine(std::max(top, 0));
}

void TForm1::AppendMonitorText(const AnsiString& Text, TColor Color)
{
    // Text that arrives while another page is active is dropped, not kept for later.
    if (ActivePage() != MonitorPage) return;
    // The selection goes to the end first: the colour and font below apply to it and SetSelText
    // replaces it, so text the user had selected would otherwise be overwritten.
    RichEdit1->SetSelStart(RichEdit1->RichText().TextLength());
    TRichEditAttributes* attributes = RichEdit1->SelAttributes();
    attributes->SetColor(Color);
    attributes->SetName("Arial");
    attributes->SetSize(8);
    RichEdit1->SetSelText(Text);
    TrimMonitor();
}

// Unlike AppendMonitorText, this adds the line whichever page is active and sets no colour or
// font.
void TForm1::AddMonitorLine(const AnsiString& Line)
{
    RichEdit1->Lines()->Add(Line);
    TrimMonitor();
}
void TForm1::ClearMonitor() { RichEdit1->Clear(); }

void TForm1::FocusManualInput()
{
    RichEdit1->SetSelStart(RichEdit1->RichText().TextLength());
    // The focus moves only if the window is visible and the field can take it; the monitor's caret
    // has gone to the end either way.
    if (Visible() && EditManualInput->CanFocus()) EditManualInput->SetFocus();
}

void TForm1::ClearManualInput() { EditManualInput->SetText(""); }

void TForm1::FocusKeyboardSwitch()
{
    if (Visible() && checkBoxKeybEnable->CanFocus()) checkBoxKeybEnable->SetFocus();
}

void TForm1::AddProcessLine(const AnsiString& Line) { Memo1->Lines()->Add(Line); }
void TForm1::ClearProcessLog() { Memo1->Lines()->Clear(); }

void TForm1::ClearChart()
{
    PlotChart->ClearDisplayList();
    PlotChart->Invalidate();
}

void TForm1::ChartMoveTo(double X, double Y) { PlotChart->AddMoveItem(X, Y); }

void TForm1::ChartLineTo(double X, double Y, bool Show)
{
    PlotChart->AddLineItem(X, Y);
    // With Show false the segment is only added to the list, so a caller can build a long path and
    // have the new items shown once, by passing true for the last segment.
    if (Show) PlotChart->ShowNewItems();
}

void TForm1::SetCrosshair(double X, double Y)
{
    TCrossHair* cross = PlotChart->CrossHair(1);
    cross->SetPosX(X);
    cross->SetPosY(Y);
}

// The check box has the last word: a request to show has no effect while it is unchecked, a
// request to hide goes through either way.
void TForm1::SetCrosshairShown(bool Shown) { SetCrossMode(Shown && ckBoxCross->Checked()); }

void TForm1::SetPollTimer(bool Enabled) { Timer1->SetEnabled(Enabled); }

double TForm1::JogDistance() { return editManualmm->FloatValue(); }
Integer TForm1::FeedValue() { return editFeed->Value(); }
Integer TForm1::SpindleValue() { return EditSpindel->Value(); }
Integer TForm1::HomeOffsetZ() { return EditOffsZ0->Value(); }
AnsiString TForm1::ToolChangeWaitPos() { return editToolChangeWaitPos->Text(); }
bool TForm1::UseToolChange() { return checkBoxUseToolChange->Checked(); }
bool TForm1::KeyboardEnabled() { return checkBoxKeybEnable->Checked(); }
// The value is taken from the label's caption, so it comes back as the text shown, not as a
// number.
AnsiString TForm1::ProbeHeight() { return lblProbeVal->Caption(); }
AnsiString TForm1::PortName() { return SerComboBox1->Text(); }

Integer TForm1::MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags)
{
    // Once DisplayLost has set the flag, no box is shown and the caller gets Cancel at once, so a
    // question counts as refused.
    if (displayLost_) return IDCANCEL;
    return Application->MessageBox(Text, Caption, Flags);
}

TConsoleAnswer TForm1::MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind)
{
    Integer flags = MB_OK | MB_ICONINFORMATION;
    if (Kind == TConsoleBox::Warning) flags = MB_OK | MB_ICONWARNING;
    if (Kind == TConsoleBox::Question) flags = MB_OKCANCEL | MB_ICONQUESTION;
    return MessageBox(Text, Caption, flags) == IDOK ? TConsoleAnswer::Ok : TConsoleAnswer::Cancel;
}

// The dialog is shared with the converters, which set their own filters.
bool TForm1::OpenFileDialog(AnsiString& FileName)
{
    ZvOpenDialog1->SetDefaultExt(UTF8Decode(".*"));
    ZvOpenDialog1->SetFilter(UTF8Decode("Files (*.*)|*.*"));
    // FileName changes only when the user confirms the dialog.
    if (!ZvOpenDialog1->Execute()) return false;
    FileName = UTF8Encode(ZvOpenDialog1->FileName());
    return true;
}

bool TForm1::SaveFileDialog(AnsiString& FileName)
{
    if (!ZvSaveDialog1->Execute()) return false;
    FileName = UTF8Encode(ZvSaveDialog1->FileName());
    return true;
}

bool TForm1::ClipboardText(AnsiString& Text)
{
    const ITextClipboard& clipboard = BackendTextClipboard();
    if (!clipboard.HasText()) return false;
    Text = clipboard.Text();
    return true;
}

void TForm1::ShowPleaseWait(bool Shown)
{
    // The :: picks the free function; the plain name would find this method instead.
    if (Shown)
        ::ShowPleaseWait(formPleaseWait_);
    else
        HidePleaseWait(formPleaseWait_);
}

void TForm1::ProcessMessages() { Application->ProcessMessages(); }
// Serves nothing until the clock in use has moved on by the given time: a real wait on the system clock.
void TForm1::Sleep(Integer Milliseconds)
{
    // A negative time is raised to 0 before the cast, as -1 would become 18446744073709551615 in
    // an unsigned 64-bit number.
    Clock().Pass(static_cast<UInt64>(std::max(Milliseconds, 0)));
}
