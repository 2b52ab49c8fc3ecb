#pragma once
// A container that holds an ordered list of sheets filling its page area and shows one of them, with the
// activation sequence and its events.

#include "controls/framework/ZvCustomPanelFill.h"

#include <vector>

inline constexpr const char* SZvNoPages = "No Pages available (use Context Menu to add pages).";

class TZvCustomSheetControl;

class TZvCustomSheet : public TZvCustomPanelFill {
public:
    explicit TZvCustomSheet(TComponent* AOwner);
    ~TZvCustomSheet() override;

    TZvCustomSheetControl* SheetControl() const { return sheetControl_; }
    void SetSheetControl(TZvCustomSheetControl* Value);
    // Joins a sheet control when it is put into one (as the form reader does).
    void SetParent(TWinControl* AParent) override;
    Integer PageIndex() const;
    void SetPageIndex(Integer Value);
    bool SheetVisible() const { return sheetVisible_; }
    // A hidden active sheet hands over to its next visible neighbour.
    void SetSheetVisible(bool Value);

    AnsiString Description;
    TNotifyEvent OnBeforeShowPage;
    TNotifyEvent OnAfterShowPage;

protected:
    void Loaded() override;
    void ThemeChanged() override;

private:
    friend class TZvCustomSheetControl;
    TZvCustomSheetControl* sheetControl_ = nullptr;
    bool sheetVisible_ = true;
};

class TZvCustomSheetControl : public TZvCustomPanel {
public:
    explicit TZvCustomSheetControl(TComponent* AOwner);
    ~TZvCustomSheetControl() override;

    Integer SheetCount() const { return static_cast<Integer>(sheets_.size()); }
    TZvCustomSheet* Sheets(Integer Index) const;
    Integer IndexOfSheet(const TZvCustomSheet* Sheet) const;
    TZvCustomSheet* ActiveSheet() const { return activeSheet_; }
    void SetActiveSheet(TZvCustomSheet* Sheet);
    // -1 shows none; another index outside the list raises EListError and keeps the active sheet.
    void SetActiveSheetIndex(Integer Index);
    void InsertSheet(TZvCustomSheet* Sheet, bool Activate);
    void RemoveSheet(TZvCustomSheet* Sheet);
    void FreeSheet(TZvCustomSheet* Sheet);
    // The next (or previous) sheet after Start, visible ones only when asked; never wraps.
    TZvCustomSheet* FindNextSheet(TZvCustomSheet* Start, bool Forward, bool VisibleOnly) const;
    // The next visible sheet after Sheet, else the previous visible one; null when none.
    TZvCustomSheet* NeighbourSheet(TZvCustomSheet* Sheet) const;

    virtual void DoChanging(TZvCustomSheet* NewSheet, bool& Cancel) = 0;
    virtual bool IsSheetVisible(Integer Index) const;
    virtual Integer VisibleSheetCount() const;
    // The class of the sheets the control makes.
    virtual TClass SheetClass() const = 0;
    virtual void ActivateFirstVisible();
    virtual void MoveSheet(Integer CurIndex, Integer NewIndex);

    bool AutoFocus = true;
    bool StartFirstPage = true;
    bool SaveResources = false;
    TNotifyEvent OnChange;

protected:
    void Loaded() override;
    void Paint() override;
    // The control or its owner is going: pages change without events.
    bool Closing() const;

private:
    void ReleaseInactiveHandles();

    std::vector<TZvCustomSheet*> sheets_;
    TZvCustomSheet* activeSheet_ = nullptr;
};
