/*
 * Runs the job window: fields become rows of JobGrid, rows become a program in MemoJob, and the
 * program goes through the hand-over file into the command grid. The chosen job kind is an index
 * shared by the combo box, the field table, the job codes and the pages, and it decides which
 * fields are open and which cells hold "-". The window switches between the job list and the
 * program view. Present sets programReady_ only for a program that was not refused, and
 * btnUseGCodeClick does nothing without it.
 */
#include "generators/JobWindow.h"

#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/framework/ZvGroupBox.h"
#include "controls/framework/ZvPageControl.h"
#include "controls/styled/StyCombo.h"
#include "controls/styled/StyEdit.h"
#include "generators/JobListFile.h"
#include "generators/PleaseWaitWindow.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/stdctrls/Memo.h"

#include <algorithm>
#include <initializer_list>

// Handlers are registered under their names as strings, which the compiler does not compare with
// the methods; a renamed handler needs its string changed as well.
const TPublished<TFormJob> TFormJob::Published =
    TPublished<TFormJob>()
        .Method("FormShow", &TFormJob::FormShow)
        .Method("FormClose", &TFormJob::FormClose)
        .Method("ComboBoxJobChange", &TFormJob::ComboBoxJobChange)
        .Method("btnAddJobToListClick", &TFormJob::btnAddJobToListClick)
        .Method("btnGridZeileLoeschenClick", &TFormJob::btnGridZeileLoeschenClick)
        .Method("btnGridTopClick", &TFormJob::btnGridTopClick)
        .Method("btnClearGridClick", &TFormJob::btnClearGridClick)
        .Method("btnSaveJobListClick", &TFormJob::btnSaveJobListClick)
        .Method("btnLoadJobListClick", &TFormJob::btnLoadJobListClick)
        .Method("btnProcessSelectedJobClick", &TFormJob::btnProcessSelectedJobClick)
        .Method("btnProcessJobClick", &TFormJob::btnProcessJobClick)
        .Method("btnBackToJobListClick", &TFormJob::btnBackToJobListClick)
        .Method("btnUseGCodeClick", &TFormJob::btnUseGCodeClick)
        .Method("btnExitJobFormNoProcessClick", &TFormJob::btnExitJobFormNoProcessClick);

namespace {

constexpr UINT ErrorBox = MB_OK | MB_ICONERROR;
constexpr TColor Disabled = static_cast<TColor>(0xC0C0C0);
// Pages 0 to 4 belong to the five job kinds, so this index shows none of them.
constexpr Integer BlankPage = 5;

void Enable(TWinControl* Control, bool Value)
{
    Control->SetEnabled(Value);
    Control->SetColor(Value ? clWhite : Disabled);
}

// The fields each kind uses, in the order of the job kinds.
struct TKindFields {
    bool end, radius, count, tool, work;
};
// Indexed by the combo box item, so the order must stay that of JobCodes and of the pages. A new
// kind needs an entry in each of them.
constexpr TKindFields KindFields[] = {
    {false, false, false, false, false},  // Drill Hole
    {true, false, true, false, false},    // Line of Holes
    {true, false, false, false, true},    // Line
    {true, false, false, true, true},     // Rectangle
    {false, true, false, true, true},     // Circle
};

// The tool position cell by the box's item, whatever language the box shows.
constexpr const char* ToolPositions[] = {"Middle", "Inside", "Outside"};

}  // namespace

// Binds the control pointers by name. The header is written last because it needs JobGrid to be
// bound.
void TFormJob::AfterConstruction()
{
    THandOverWindow::AfterConstruction();
    Find(JobGrid, "JobGrid");
    Find(ComboBoxJob, "ComboBoxJob");
    Find(ComboBoxToolPosition, "ComboBoxToolPosition");
    Find(editStartPointX1, "editStartPointX1");
    Find(editStartPointY1, "editStartPointY1");
    Find(editEndPointX2, "editEndPointX2");
    Find(editEndPointY2, "editEndPointY2");
    Find(editRadius, "editRadius");
    Find(editCount, "editCount");
    Find(editDepth, "editDepth");
    Find(editZustellung, "editZustellung");
    Find(editFeedDrill, "editFeedDrill");
    Find(editFeedWork, "editFeedWork");
    Find(editSecureHeight, "editSecureHeight");
    Find(editDrillBitDia, "editDrillBitDia");
    Find(PageControlJob, "PageControlJob");
    Find(GroupBoxJob, "GroupBoxJob");
    Find(GroupBoxDrillBit, "GroupBoxDrillBit");
    Find(MemoJob, "MemoJob");
    Find(btnSaveJobList, "btnSaveJobList");
    Find(btnLoadJobList, "btnLoadJobList");
    Find(btnProcessSelectedJob, "btnProcessSelectedJob");
    Find(btnProcessJob, "btnProcessJob");
    Find(btnBackToJobList, "btnBackToJobList");
    Find(btnUseGCode, "btnUseGCode");
    WriteHeader();
}

AnsiString TFormJob::HandOverFileName() const
{
    return HandOverPath(JobHandOverName);
}

AnsiString TFormJob::JobListFile() const
{
    return jobListFile_.empty() ? JobListFileName() : jobListFile_;
}

bool TFormJob::OpenJobBuilder(bool RunActive)
{
    if (RunActive) return false;
    Show();
    return true;
}

// Copies the cells, so a generator works on its own row and not on the grid.
TJobRow TFormJob::JobRowOf(Integer Row) const
{
    TJobRow cells;
    for (Integer c = 0; c < JobColumnCount; ++c) cells[c] = JobGrid->Cells(c, Row);
    return cells;
}

// Writes the same texts that the job list check expects in row 0; a saved list without them would
// be refused on loading.
void TFormJob::WriteHeader()
{
    for (Integer c = 0; c < JobColumnCount; ++c) JobGrid->SetCells(c, 0, JobHeader[c]);
}

void TFormJob::ShowMainWindow()
{
    // Does nothing when there is no main window or when this window is itself the main one.
    if (Application->MainForm() && Application->MainForm() != this) Application->MainForm()->Show();
}

void TFormJob::ShowJobList()
{
    btnBackToJobList->SetVisible(false);
    btnUseGCode->SetVisible(false);
    MemoJob->SetVisible(false);
    for (TControl* control : std::initializer_list<TControl*>{btnSaveJobList, btnLoadJobList, btnProcessSelectedJob,
                                                              btnProcessJob, GroupBoxJob})
        control->SetVisible(true);
    // With no kind chosen, btnAddJobToListClick adds nothing until the user picks one again.
    ComboBoxJob->SetItemIndex(-1);
}

// The counterpart of ShowJobList: a control switched in one of them must be switched back in the
// other.
void TFormJob::ShowProgram()
{
    GroupBoxJob->SetVisible(false);
    MemoJob->SetVisible(true);
    btnBackToJobList->SetVisible(true);
    btnUseGCode->SetVisible(true);
    for (TControl* control :
         std::initializer_list<TControl*>{btnSaveJobList, btnLoadJobList, btnProcessSelectedJob, btnProcessJob})
        control->SetVisible(false);
}

// Puts the window into its starting state: fields stay closed until a kind is chosen, and a
// program from an earlier showing is dropped. The rows of the grid are kept, only the header is
// written again.
void TFormJob::FormShow(TObject*)
{
    if (Application->MainForm() && Application->MainForm() != this) Application->MainForm()->Hide();
    PageControlJob->SetActivePageIndex(BlankPage);
    WriteHeader();
    for (TWinControl* control : std::initializer_list<TWinControl*>{
             editStartPointX1, editStartPointY1, editEndPointX2, editEndPointY2, editRadius, editCount, editDepth,
             editZustellung, editFeedDrill, editFeedWork, editSecureHeight, editDrillBitDia, ComboBoxToolPosition})
        Enable(control, false);
    MemoJob->Lines()->Clear();
    // Cleared together with the memo, so that an empty memo cannot be handed over.
    programReady_ = false;
    ShowJobList();
    processAllActive_ = false;
}

void TFormJob::FormClose(TObject*, TCloseAction&)
{
    ShowMainWindow();
}

void TFormJob::ComboBoxJobChange(TObject*)
{
    const Integer kind = ComboBoxJob->ItemIndex();
    // The index is -1 while nothing is chosen, which would read before the start of the table.
    if (kind < 0 || kind >= static_cast<Integer>(std::size(KindFields))) return;
    const TKindFields& uses = KindFields[kind];
    // These six fields are needed by every kind; the ones below depend on the table.
    for (TWinControl* control : std::initializer_list<TWinControl*>{editStartPointX1, editStartPointY1, editDepth,
                                                                    editZustellung, editFeedDrill, editSecureHeight})
        Enable(control, true);
    Enable(editEndPointX2, uses.end);
    Enable(editEndPointY2, uses.end);
    Enable(editRadius, uses.radius);
    Enable(editCount, uses.count);
    Enable(editFeedWork, uses.work);
    Enable(editDrillBitDia, uses.tool);
    Enable(ComboBoxToolPosition, uses.tool);
    GroupBoxDrillBit->SetEnabled(uses.tool);
    PageControlJob->SetActivePageIndex(kind);
}

// Builds a row from the fields of the chosen kind and inserts it at the selected grid row. Texts
// are not checked here; a bad number is refused only when the program is made.
void TFormJob::btnAddJobToListClick(TObject*)
{
    const Integer kind = ComboBoxJob->ItemIndex();
    if (kind < 0 || kind >= static_cast<Integer>(JobCodes.size())) return;
    const TKindFields& uses = KindFields[kind];
    // A field the kind does not use is stored as "-". That is no number, but the generator does
    // not read those cells for that kind.
    const auto used = [](bool Uses, const TStyEdit* Edit) { return Uses ? Edit->Text() : AnsiString("-"); };
    TJobRow row;
    row[jcJob] = JobCodes[kind];
    row[jcX1] = editStartPointX1->Text();
    row[jcY1] = editStartPointY1->Text();
    row[jcX2] = used(uses.end, editEndPointX2);
    row[jcY2] = used(uses.end, editEndPointY2);
    row[jcR] = used(uses.radius, editRadius);
    row[jcNo] = used(uses.count, editCount);
    row[jcZsh] = editSecureHeight->Text();
    row[jcZd] = editDepth->Text();
    row[jcZinc] = editZustellung->Text();
    row[jcDia] = used(uses.tool, editDrillBitDia);
    // With no item chosen the index is -1 and becomes 0, which is "Middle".
    const Integer position = std::clamp(ComboBoxToolPosition->ItemIndex(), 0, 2);
    row[jcPos] = uses.tool ? AnsiString(ToolPositions[position]) : AnsiString("-");
    row[jcFWork] = used(uses.work, editFeedWork);
    row[jcFDrill] = editFeedDrill->Text();
    // Row 0 is the header, so a new job goes to row 1 at the earliest.
    const Integer at = std::max(JobGrid->Row(), 1);
    JobGrid->InsertRow(at);
    for (Integer c = 0; c < JobColumnCount; ++c) JobGrid->SetCells(c, at, row[c]);
    // Selecting the row after the new one keeps jobs in the order they were added: the first goes
    // to row 1, the next to row 2. The limit keeps the selection inside the grid.
    JobGrid->SetRow(std::min(at + 1, JobGrid->RowCount() - 1));
}

void TFormJob::btnGridZeileLoeschenClick(TObject*)
{
    // With two rows left, the header and one job row, nothing is removed.
    if (JobGrid->RowCount() > 2) JobGrid->RemoveRow(JobGrid->Row());
}

void TFormJob::btnGridTopClick(TObject*)
{
    JobGrid->SetTopRow(1);
    JobGrid->SetRow(1);
}

void TFormJob::btnClearGridClick(TObject*)
{
    JobGrid->Clear();
    // Leaves the header and one blank row. Clearing took the header texts too, so they are written
    // again.
    JobGrid->SetRowCount(2);
    WriteHeader();
}

void TFormJob::btnSaveJobListClick(TObject*)
{
    try {
        JobGrid->SaveToFile(JobListFile());
    } catch (const Exception& error) {
        ShowMessageBox(error.Message(), "", ErrorBox);
    }
}

void TFormJob::btnLoadJobListClick(TObject*)
{
    // A list that fails to load or to pass its check throws before the grid's cells are replaced,
    // so the user keeps the current jobs and selection.
    try {
        ReadJobList(JobListFile(), *JobGrid->Model());
    } catch (const Exception& error) {
        ShowMessageBox(error.Message(), "", ErrorBox);
        return;
    }
    JobGrid->SetColCount(JobColumnCount);
    JobGrid->SetRow(1);
}

bool TFormJob::Present(const TConversion& Program)
{
    // Reset before the result is looked at, so a refusal cannot leave an earlier program ready for
    // hand-over.
    programReady_ = false;
    MemoJob->Lines()->Clear();
    if (Program.Refused()) {
        ShowMessageBox(Program.Refusal, "", ErrorBox);
        ShowJobList();
        return false;
    }
    MemoJob->SetText(HandOverText(Program.Lines));
    programReady_ = true;
    return true;
}

void TFormJob::btnProcessSelectedJobClick(TObject*)
{
    const Integer row = JobGrid->Row();
    // The view is switched before Present, because on a refusal Present goes back to the job list;
    // the other order would leave the user with an empty memo.
    ShowProgram();
    Present(SelectedJobProgram(JobRowOf(row), row));
}

// Makes one program of the whole grid and hands it over at once, without waiting for the user to
// look at it. The window is hidden meanwhile and comes back if a job is refused or the file cannot
// be written.
void TFormJob::btnProcessJobClick(TObject*)
{
    Hide();
    processAllActive_ = true;
    btnGridTopClick(this);
    std::vector<TJobRow> jobs;
    // Starts below the header, so jobs[0] is grid row 1, as AllJobsProgram assumes when it names a
    // row.
    for (Integer r = 1; r < JobGrid->RowCount(); ++r) jobs.push_back(JobRowOf(r));
    ShowProgram();
    const bool made = Present(AllJobsProgram(jobs));
    processAllActive_ = false;
    if (!made) {
        Show();
        return;
    }
    btnUseGCodeClick(this);
}

void TFormJob::btnBackToJobListClick(TObject*)
{
    ShowJobList();
}

void TFormJob::btnUseGCodeClick(TObject*)
{
    if (!programReady_) return;
    try {
        // The text comes from MemoJob and is not generated again. The file must be written before
        // the command grid loads it below.
        WriteHandOverText(HandOverFileName(), MemoJob->Lines()->Text());
    } catch (const Exception& e) {
        ShowSaveError(HandOverFileName(), e);
        // The window is hidden when btnProcessJobClick made the call, so it has to be shown again
        // after a failed save.
        if (!Visible()) Show();
        return;
    }
    Application->ProcessMessages();
    LoadIntoCommandGrid(HandOverFileName());
    ShowMainWindow();
    Close();
}

// Leaves without writing the hand-over file, so the command grid is not loaded.
void TFormJob::btnExitJobFormNoProcessClick(TObject*)
{
    ShowMainWindow();
    Close();
}
