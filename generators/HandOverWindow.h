#pragma once
// What the converter window and the job builder share: the main window's parts they fill through a
// hand-over file (command grid, line-count label, start switch), the system information whose TempPath holds
// the file, and the please-wait window. The program hands them over after creating the windows; a reference
// is dropped when its component goes.

#include "generators/HandOverFile.h"
#include "platform/classes/FormReader.h"
#include "platform/ui/Forms.h"

class Exception;
class TZvSysInfo;

class THandOverWindow : public TForm {
public:
    explicit THandOverWindow(TComponent* AOwner) : TForm(AOwner) {}
    static const TPublished<THandOverWindow> Published;

    void SetQxStringGrid1(TQxStringGrid* Value);
    void SetLabel6(TControl* Value);
    void SetbtnStart(TControl* Value);
    void SetZvSysInfo1(TZvSysInfo* Value);
    void SetFormPleaseWait(TFormPleaseWait* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The hand-over folder + Name.
    AnsiString HandOverPath(const char* Name) const;
    // Fills Grid, Label6 and Start from the hand-over file; false without them or when it cannot be read.
    bool LoadIntoCommandGrid(const AnsiString& FileName);
    // Empties Grid and Label6's count (ClearCommandGrid); nothing without them.
    void ClearCommandGrid();
    // Grid's three columns back to their widths, Start enabled; nothing without them.
    void ReadyCommandGrid();
    // The box "Temp File Save error" naming the file and the reason E gives; the please-wait window goes first.
    void ShowSaveError(const AnsiString& FileName, const Exception& E);
    // The component of the window's description named Name; raises when it is missing.
    template <class T>
    void Find(T*& Field, const char* Name)
    {
        FindDescribedPart(this, Field, Name);
    }

    TFormPleaseWait* pleaseWait_ = nullptr;

private:
    template <class T>
    void Refer(T*& Field, T* Value);
    bool HasTargets() const;

    TCommandGridTargets targets_;
    TZvSysInfo* sysInfo_ = nullptr;
};
