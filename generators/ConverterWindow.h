#pragma once
// The converter window: one modal dialog with two modes, drill file and plotter file. The input file stands
// on the left (Memo1), the program on the right (Memo2); "Use Processed Data" hands the program to the main
// window's command grid through the hand-over file "Zentavor.tmp".
//
// The program hands the window the main window's parts it fills (command grid, line-count label, start
// switch), the system information (whose TempPath holds the hand-over file) and the please-wait window.

#include "generators/HandOverWindow.h"

#include <functional>

class TLabel;
class TMemo;
class TQxXPButton;
class TQxXPCheckbox;
class TStySpinEdit;
class TZvOpenDialog;
struct TConversion;

enum TConverterMode { cmDrill, cmPlotter };

class TFormExcellon : public THandOverWindow {
public:
    explicit TFormExcellon(TComponent* AOwner) : THandOverWindow(AOwner) {}
    static const TPublished<TFormExcellon> Published;

    void AfterConstruction() override;

    // What the main window's two menu items do: refused (false, nothing changes) while a program runs;
    // otherwise the window is prepared for the mode, the command grid emptied, the user picks a file in Dialog
    // (cancel: false, the grid stays empty), its lines fill Memo1, the grid's columns are set back, Start is
    // enabled and the window is shown modally.
    bool OpenConverter(TConverterMode Mode, TZvOpenDialog* Dialog, bool RunActive);
    // The mode's settings, empty memos, "Use Processed Data" disabled.
    void Prepare(TConverterMode Mode);
    // Loads the input file into Memo1, shown from its first line; a file that cannot be read, is larger than
    // MaxInputSize (checked before it is read) or cannot be held in memory gives the box "  Datei-Fehler" naming
    // it and the reason.
    void LoadInput(const AnsiString& FileName);
    // Drill and plotter files of real boards hold some megabytes at most.
    static constexpr Int64 MaxInputSize = Int64(16) << 20;
    AnsiString HandOverFileName() const;

    void btnProcessexcellonClick(TObject* Sender);
    void btnProcessHPGLClick(TObject* Sender);
    void btnUseProcessedDataClick(TObject* Sender);
    void btnExitConversionFormClick(TObject* Sender);
    void btnExcellonClearClick(TObject* Sender);
    void btnGCodeClearClick(TObject* Sender);

    TMemo* Memo1 = nullptr;
    TMemo* Memo2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LabelLinesIn = nullptr;
    TLabel* LabelLinesOut = nullptr;
    TStySpinEdit* editBohrtiefe = nullptr;
    TStySpinEdit* editSicherHoehe = nullptr;
    TStySpinEdit* editFeed = nullptr;
    TStySpinEdit* editFeedDownHPGL = nullptr;
    TStySpinEdit* editHPGLSkalFact = nullptr;
    TLabel* LabelBohrtiefe = nullptr;
    TLabel* LabelSicherHoehe = nullptr;
    TLabel* LabelFeed = nullptr;
    TLabel* LabelFeedDownHPGL = nullptr;
    TLabel* LabelHPGLSkalFact = nullptr;
    TQxXPCheckbox* checkBoxUseTWechselStop = nullptr;
    TQxXPCheckbox* checkBoxLaserCut = nullptr;
    TQxXPButton* btnProcessexcellon = nullptr;
    TQxXPButton* btnProcessHPGL = nullptr;
    TQxXPButton* btnUseProcessedData = nullptr;
    TQxXPButton* btnExitConversionForm = nullptr;
    TQxXPButton* btnExcellonClear = nullptr;
    TQxXPButton* btnGCodeClear = nullptr;

private:
    // Runs a conversion of Memo1 into Memo2 and the hand-over file around the please-wait window;
    // ProcessButton is the mode's process button, hidden while it runs.
    void Process(TQxXPButton* ProcessButton, const std::function<TConversion(const AnsiString&)>& Convert);
    void Deliver(const TConversion& Program);
};

// "Lines = " and the count, or "Lines = #" for none.
AnsiString LinesCaption(Integer Count);
