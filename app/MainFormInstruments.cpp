// The main window's start switch and run stopwatch.

#include "app/MainForm.h"
#include "instruments/OpHourCounter.h"
#include "instruments/RockerSwitch.h"

void TForm1::btnStartProcessClick(TObject*) { console_->StartClick(btnStart->Checked()); }

void TForm1::SetStartSwitch(bool Checked, const AnsiString& Text)
{
    btnStart->SetChecked(Checked);
    btnStart->SetText(Text);
}

void TForm1::RestartStopwatch()
{
    // Set to zero before counting starts, so a new run does not continue from the last one's time.
    StopUhr->SetTime(0, 0, 0);
    StopUhr->SetCount(true);
}

// Only the counting stops; the time reached is left standing.
void TForm1::StopStopwatch() { StopUhr->SetCount(false); }
void TForm1::SetStopwatchZeroReached() { StopUhr->ZeroReached = true; }
