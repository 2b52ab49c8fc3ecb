#pragma once
// The job builder: the user lists simple machining jobs (drill a hole, a line of holes, mill a line, a
// rectangle or a circle, each with depth stepping) in the job grid, turns the selected job or all of them
// into G-code in MemoJob and hands the program to the main window's command grid through the hand-over
// file "Zentavor_Job.tmp". While it stands the main window is hidden; however it closes, the main window
// shows again.
//
// A job list can be saved to and loaded from the job list file.

#include "generators/HandOverWindow.h"
#include "generators/JobProgram.h"

class TMemo;
class TQxXPButton;
class TStyComboBox;
class TStyEdit;
class TZvGroupBox;
class TZvPageControl;

class TFormJob : public THandOverWindow {
public:
    explicit TFormJob(TComponent* AOwner) : THandOverWindow(AOwner) {}
    static const TPublished<TFormJob> Published;

    void AfterConstruction() override;

    // Shows the job builder; refused (false, nothing changes) while a program runs.
    bool OpenJobBuilder(bool RunActive);
    AnsiString HandOverFileName() const;
    // The job list file; the configuration folder's "ZovaZar.job" unless set otherwise.
    AnsiString JobListFile() const;
    void SetJobListFile(const AnsiString& Value) { jobListFile_ = Value; }
    // The job row of a grid row, as the generators take it.
    TJobRow JobRowOf(Integer Row) const;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ComboBoxJobChange(TObject* Sender);
    void btnAddJobToListClick(TObject* Sender);
    void btnGridZeileLoeschenClick(TObject* Sender);
    void btnGridTopClick(TObject* Sender);
    void btnClearGridClick(TObject* Sender);
    void btnSaveJobListClick(TObject* Sender);
    void btnLoadJobListClick(TObject* Sender);
    void btnProcessSelectedJobClick(TObject* Sender);
    void btnProcessJobClick(TObject* Sender);
    void btnBackToJobListClick(TObject* Sender);
    void btnUseGCodeClick(TObject* Sender);
    void btnExitJobFormNoProcessClick(TObject* Sender);

    TQxStringGrid* JobGrid = nullptr;
    TStyComboBox* ComboBoxJob = nullptr;
    TStyComboBox* ComboBoxToolPosition = nullptr;
    TStyEdit* editStartPointX1 = nullptr;
    TStyEdit* editStartPointY1 = nullptr;
    TStyEdit* editEndPointX2 = nullptr;
    TStyEdit* editEndPointY2 = nullptr;
    TStyEdit* editRadius = nullptr;
    TStyEdit* editCount = nullptr;
    TStyEdit* editDepth = nullptr;
    TStyEdit* editZustellung = nullptr;
    TStyEdit* editFeedDrill = nullptr;
    TStyEdit* editFeedWork = nullptr;
    TStyEdit* editSecureHeight = nullptr;
    TStyEdit* editDrillBitDia = nullptr;
    TZvPageControl* PageControlJob = nullptr;
    TZvGroupBox* GroupBoxJob = nullptr;
    TZvGroupBox* GroupBoxDrillBit = nullptr;
    TMemo* MemoJob = nullptr;
    TQxXPButton* btnSaveJobList = nullptr;
    TQxXPButton* btnLoadJobList = nullptr;
    TQxXPButton* btnProcessSelectedJob = nullptr;
    TQxXPButton* btnProcessJob = nullptr;
    TQxXPButton* btnBackToJobList = nullptr;
    TQxXPButton* btnUseGCode = nullptr;

private:
    void WriteHeader();
    void ShowJobList();
    void ShowProgram();
    // Puts a program into MemoJob, or shows its refusal and goes back to the job list.
    bool Present(const TConversion& Program);
    void ShowMainWindow();

    AnsiString jobListFile_;
    // MemoJob holds a program that may be handed over.
    bool programReady_ = false;
    bool processAllActive_ = false;
};
