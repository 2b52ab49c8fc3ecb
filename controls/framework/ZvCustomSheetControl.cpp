/*
 * Keeps an ordered list of pages and switches which one is shown. A sheet's sheetControl_ and the
 * control's sheets_ hold the same link from both ends, and InsertSheet and RemoveSheet change them
 * together; a sheet joins through SetSheetControl or by getting the control as its parent.
 * Activation runs through SetActiveSheet, where DoChanging can veto it, and hiding the active page
 * or removing a page leads there with the result of NeighbourSheet. The control holds plain
 * pointers, and its own code deletes a sheet in FreeSheet alone.
 */
#include "controls/framework/ZvCustomSheetControl.h"

#include "controls/foundation/ZvWideStrings.h"
#include "platform/rtl/Format.h"

#include <algorithm>

// ---- sheet ----

TZvCustomSheet::TZvCustomSheet(TComponent* AOwner) : TZvCustomPanelFill(AOwner)
{
    SetAlign(alClient);
    SetVisible(false);
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csDoubleClicks, csNoDesignVisible});
}

// Leaving the control takes this sheet out of the list and the active slot, so neither keeps a
// pointer to freed memory.
TZvCustomSheet::~TZvCustomSheet()
{
    Destroying();
    SetSheetControl(nullptr);
}

void TZvCustomSheet::SetSheetControl(TZvCustomSheetControl* Value)
{
    if (sheetControl_ == Value) return;
    if (sheetControl_) sheetControl_->RemoveSheet(this);
    if (Value) Value->InsertSheet(this, true);
}

// InsertSheet calls this method again with the same parent, but by then sheetControl_ is set, so
// the second pass stops at the test.
void TZvCustomSheet::SetParent(TWinControl* AParent)
{
    TZvCustomPanelFill::SetParent(AParent);
    if (auto* control = dynamic_cast<TZvCustomSheetControl*>(AParent); control && control != sheetControl_)
        SetSheetControl(control);
}

Integer TZvCustomSheet::PageIndex() const
{
    return sheetControl_ ? sheetControl_->IndexOfSheet(this) : -1;
}

void TZvCustomSheet::SetPageIndex(Integer Value)
{
    if (sheetControl_) sheetControl_->MoveSheet(PageIndex(), Value);
}

void TZvCustomSheet::SetSheetVisible(bool Value)
{
    if (sheetVisible_ == Value) return;
    sheetVisible_ = Value;
    if (Designing() || !sheetControl_) return;
    // Showing a sheet again refreshes the control but does not activate the sheet.
    if (Value) return sheetControl_->SubObjectChanged(nullptr);
    if (sheetControl_->ActiveSheet() == this) sheetControl_->SetActiveSheet(sheetControl_->NeighbourSheet(this));
}

void TZvCustomSheet::Loaded()
{
    TZvCustomPanelFill::Loaded();
    if (sheetControl_) SetThemeMode(sheetControl_->ThemeMode());
}

void TZvCustomSheet::ThemeChanged()
{
    // The mode is taken over first, so that the inherited code already works with the control's
    // mode.
    if (sheetControl_) SetThemeMode(sheetControl_->ThemeMode());
    TZvCustomPanelFill::ThemeChanged();
}

// ---- sheet control ----

TZvCustomSheetControl::TZvCustomSheetControl(TComponent* AOwner) : TZvCustomPanel(AOwner)
{
    SetControlStyle(ControlStyle() - TControlStyle{csAcceptsControls});
}

// With its back pointer cleared, a sheet destroyed later returns at the first test of
// SetSheetControl(nullptr) instead of calling into this dead control.
TZvCustomSheetControl::~TZvCustomSheetControl()
{
    // The sheets go with their owner (or with this control as its children) without telling it.
    for (TZvCustomSheet* sheet : sheets_) sheet->sheetControl_ = nullptr;
    sheets_.clear();
    activeSheet_ = nullptr;
}

TZvCustomSheet* TZvCustomSheetControl::Sheets(Integer Index) const
{
    if (Index < 0 || Index >= SheetCount()) throw EListError(Format(SZvListIndexError, {Index}));
    return sheets_[Index];
}

Integer TZvCustomSheetControl::IndexOfSheet(const TZvCustomSheet* Sheet) const
{
    const auto it = std::find(sheets_.begin(), sheets_.end(), Sheet);
    return it == sheets_.end() ? -1 : static_cast<Integer>(it - sheets_.begin());
}

bool TZvCustomSheetControl::Closing() const
{
    return ComponentState().Contains(csDestroying) || (Owner() && Owner()->ComponentState().Contains(csDestroying));
}

// Null hides the active page and leaves none. A sheet that is already active or not in the list,
// or a call during an update, just refreshes the control. While the old sheet's OnAfterShowPage
// and the new sheet's OnBeforeShowPage run, ActiveSheet still returns the old sheet.
void TZvCustomSheetControl::SetActiveSheet(TZvCustomSheet* Sheet)
{
    if (!Sheet) {
        if (activeSheet_ && !activeSheet_->ComponentState().Contains(csDestroying)) {
            if (activeSheet_->OnAfterShowPage) activeSheet_->OnAfterShowPage(activeSheet_);
            activeSheet_->Hide();
        }
        activeSheet_ = nullptr;
        return SubObjectChanged(nullptr);
    }
    if (Sheet == activeSheet_ || IndexOfSheet(Sheet) < 0 || IsUpdating()) return SubObjectChanged(nullptr);
    bool cancel = false;
    DoChanging(Sheet, cancel);
    // The veto comes before anything has changed, so the old page stays as it was.
    if (cancel) return;
    // Alignment is held back until the old page is hidden and the new one recorded; EnableAlign
    // below must match this call.
    Sheet->DisableAlign();
    Sheet->SetVisible(true);  // the sheet alone: a window still hidden stays so
    Sheet->BringToFront();
    if (!Designing() && Sheet->CanFocus() && AutoFocus) Sheet->SelectFirst();
    if (TZvCustomSheet* old = activeSheet_) {
        if (old->OnAfterShowPage) old->OnAfterShowPage(old);
        old->Hide();
    }
    if (Sheet->OnBeforeShowPage) Sheet->OnBeforeShowPage(Sheet);
    activeSheet_ = Sheet;
    Sheet->EnableAlign();
    // Must follow the assignment of activeSheet_, since that is the one sheet whose handle is
    // spared.
    if (SaveResources) ReleaseInactiveHandles();
    const TComponentState& state = Sheet->ComponentState();
    if (OnChange && !state.Contains(csLoading) && !state.Contains(csReading) && !state.Contains(csDestroying))
        OnChange(this);
    SubObjectChanged(this);
}

void TZvCustomSheetControl::SetActiveSheetIndex(Integer Index)
{
    TZvCustomSheet* sheet = Index == -1 ? nullptr : Sheets(Index);
    if (sheet != activeSheet_ || Loading() || Reading()) SetActiveSheet(sheet);
}

void TZvCustomSheetControl::ReleaseInactiveHandles()
{
    for (TZvCustomSheet* sheet : sheets_) {
        if (sheet != activeSheet_ && sheet->HandleAllocated()) DestroyControlHandle(sheet);
    }
}

void TZvCustomSheetControl::InsertSheet(TZvCustomSheet* Sheet, bool Activate)
{
    if (!Sheet) return;
    // A sheet already listed keeps its place and is not added twice.
    if (IndexOfSheet(Sheet) < 0) sheets_.push_back(Sheet);
    Sheet->sheetControl_ = this;
    Sheet->SetParent(this);
    // While loading, no page is activated here; Loaded does it afterwards when StartFirstPage is
    // set.
    if (Activate && !(Loading() || Reading() || Destroying())) SetActiveSheet(Sheet);
}

void TZvCustomSheetControl::RemoveSheet(TZvCustomSheet* Sheet)
{
    const Integer index = IndexOfSheet(Sheet);
    if (index < 0) return;
    // Found before the erase, because NeighbourSheet returns null for a sheet no longer listed.
    // With A, B and C visible, removing B yields C and removing C yields B.
    TZvCustomSheet* neighbour = NeighbourSheet(Sheet);
    sheets_.erase(sheets_.begin() + index);
    Sheet->sheetControl_ = nullptr;
    // A sheet that is going away is neither told nor hidden.
    if (activeSheet_ == Sheet && (Closing() || Sheet->ComponentState().Contains(csDestroying))) activeSheet_ = nullptr;
    if (Closing()) return;
    // The neighbour is shown whichever sheet went; a removed active sheet is told and hidden on the way, also
    // when no neighbour takes its place.
    SetActiveSheet(neighbour);
    // Reached with the removed sheet still active when DoChanging refused the neighbour or an
    // update is running; a sheet outside the list must not stay active.
    if (activeSheet_ == Sheet) SetActiveSheet(nullptr);
}

void TZvCustomSheetControl::FreeSheet(TZvCustomSheet* Sheet)
{
    if (IndexOfSheet(Sheet) < 0) return;
    // After this the sheet's destructor finds no control and has nothing left to undo there.
    RemoveSheet(Sheet);
    delete Sheet;
}

TZvCustomSheet* TZvCustomSheetControl::FindNextSheet(TZvCustomSheet* Start, bool Forward, bool VisibleOnly) const
{
    const Integer start = IndexOfSheet(Start);
    if (!Start || start < 0) return nullptr;
    const Integer step = Forward ? 1 : -1;
    for (Integer i = start + step; i >= 0 && i < SheetCount(); i += step) {
        if (!VisibleOnly || sheets_[i]->SheetVisible()) return sheets_[i];
    }
    return nullptr;
}

TZvCustomSheet* TZvCustomSheetControl::NeighbourSheet(TZvCustomSheet* Sheet) const
{
    if (sheets_.empty() || IndexOfSheet(Sheet) < 0) return nullptr;
    // With A and C visible and B hidden between them, A gives C, and C, having nothing after it,
    // gives A.
    TZvCustomSheet* next = FindNextSheet(Sheet, true, true);
    if (!next) next = FindNextSheet(Sheet, false, true);
    return next == Sheet ? nullptr : next;
}

bool TZvCustomSheetControl::IsSheetVisible(Integer Index) const
{
    return Designing() || sheets_.at(Index)->SheetVisible();
}

Integer TZvCustomSheetControl::VisibleSheetCount() const
{
    Integer count = 0;
    for (Integer i = 0; i < SheetCount(); ++i) count += IsSheetVisible(i);
    return count;
}

void TZvCustomSheetControl::ActivateFirstVisible()
{
    for (TZvCustomSheet* sheet : sheets_) {
        if (sheet->SheetVisible()) return SetActiveSheet(sheet);
    }
}

void TZvCustomSheetControl::MoveSheet(Integer CurIndex, Integer NewIndex)
{
    TZvCustomSheet* sheet = Sheets(CurIndex);
    // Called for its range check alone, so a bad target raises EListError before the list is
    // touched.
    Sheets(NewIndex);
    sheets_.erase(sheets_.begin() + CurIndex);
    // NewIndex is the place in the finished list: moving 0 to 2 in A, B, C, D leaves B, C, D after
    // the erase and B, C, A, D after the insert. activeSheet_ is a pointer, so it needs no change.
    sheets_.insert(sheets_.begin() + NewIndex, sheet);
}

void TZvCustomSheetControl::Paint()
{
    if (IsUpdating()) return;
    if (IsThemed() && !Transparent()) {
        TRect pane = ClientRect();
        // Enlarged by 4 pixels on each side, the pane has its edges outside the client area, where
        // they are clipped.
        InflateRect(pane, 4, 4);
        GetZvThemeServices()->DrawTab(GetActiveThemeMode(), Canvas(), nullptr, pane, 42);
    }
    if (Designing()) {
        if (!IsThemed() || Transparent()) TZvCustomPanel::Paint();
        if (SheetCount() == 0) {
            Canvas()->SetFont(Font());
            Canvas()->Brush()->SetStyle(bsClear);
            Canvas()->TextOut(5, 5, SZvNoPages);
            Canvas()->Brush()->SetStyle(bsSolid);
        }
        return;
    }
    if (VisibleSheetCount() == 0 && !IsThemed()) TZvCustomPanel::Paint();
}

void TZvCustomSheetControl::Loaded()
{
    TZvCustomPanel::Loaded();
    if (StartFirstPage && !Designing()) ActivateFirstVisible();
    // Comes after the first page is activated, so that this page keeps its handle.
    if (SaveResources) ReleaseInactiveHandles();
}
