/*
 * Keeps the references to main window parts that both hand-over windows need and guards their use.
 * The setters store a part and ask to be told of its end; Notification then clears the reference,
 * and the grid methods do nothing unless all three targets are present.
 */
#include "generators/HandOverWindow.h"

#include "controls/extended/QxStringGrid.h"
#include "controls/foundation/ZvSysInfo.h"
#include "generators/PleaseWaitWindow.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Dialogs.h"

const TPublished<THandOverWindow> THandOverWindow::Published;

template <class T>
void THandOverWindow::Refer(T*& Field, T* Value)
{
    Field = Value;
    // The notice is what lets Notification drop the pointer before it dangles. Null is allowed and
    // just clears the field.
    if (Value) Value->FreeNotification(this);
}

void THandOverWindow::SetQxStringGrid1(TQxStringGrid* Value) { Refer(targets_.Grid, Value); }
void THandOverWindow::SetLabel6(TControl* Value) { Refer(targets_.LineCount, Value); }
void THandOverWindow::SetbtnStart(TControl* Value) { Refer(targets_.Start, Value); }
void THandOverWindow::SetZvSysInfo1(TZvSysInfo* Value) { Refer(sysInfo_, Value); }
void THandOverWindow::SetFormPleaseWait(TFormPleaseWait* Value) { Refer(pleaseWait_, Value); }

void THandOverWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Tested one by one without else, so a component held in two fields is cleared from both.
    if (AComponent == static_cast<TComponent*>(targets_.Grid)) targets_.Grid = nullptr;
    if (AComponent == targets_.LineCount) targets_.LineCount = nullptr;
    if (AComponent == targets_.Start) targets_.Start = nullptr;
    if (AComponent == sysInfo_) sysInfo_ = nullptr;
    if (AComponent == pleaseWait_) pleaseWait_ = nullptr;
}

AnsiString THandOverWindow::HandOverPath(const char* Name) const
{
    // Name is appended directly, so the folder has to end with a delimiter.
    const AnsiString folder = sysInfo_ ? sysInfo_->GetString(11) : IncludeTrailingPathDelimiter(GetHandOverFolder());
    return folder + Name;
}

bool THandOverWindow::LoadIntoCommandGrid(const AnsiString& FileName)
{
    if (!HasTargets()) return false;
    return LoadHandOverFile(FileName, targets_, pleaseWait_);
}

void THandOverWindow::ClearCommandGrid()
{
    // The "::" picks the free function, which this method's own name would otherwise hide.
    if (HasTargets()) ::ClearCommandGrid(targets_);
}

void THandOverWindow::ReadyCommandGrid()
{
    // The count label is left alone and keeps the "#" of ClearCommandGrid.
    if (!HasTargets()) return;
    SetCommandColumns(targets_.Grid);
    targets_.Start->SetEnabled(true);
}

void THandOverWindow::ShowSaveError(const AnsiString& FileName, const Exception& E)
{
    HidePleaseWait(pleaseWait_);
    ShowMessageBox("Temp File Save error\r\n" + FileName + "\r\n" + E.Message(), "", MB_OK | MB_ICONERROR);
}

bool THandOverWindow::HasTargets() const
{
    // The free functions use all three pointers unchecked; the please-wait window is optional and
    // not tested.
    return targets_.Grid && targets_.LineCount && targets_.Start;
}
