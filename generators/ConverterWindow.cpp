/*
 * Runs the converter dialog from file choice to hand-over. OpenConverter prepares the mode,
 * empties the command grid and loads the chosen file into Memo1. A process button gathers the
 * field texts and passes a converter to Process, which locks the window, converts Memo1's text and
 * lets Deliver fill Memo2 and write the hand-over file. Only a finished write enables
 * btnUseProcessedData, and its click loads that file, not Memo2's text, into the grid. Whatever
 * empties Memo2 must therefore disable the button too.
 */
#include "generators/ConverterWindow.h"

#include "controls/extended/QxStringGrid.h"
#include "controls/extended/QxXPButtons.h"
#include "controls/extended/QxXPCheckCtrls.h"
#include "controls/framework/ZvUnicodeDialogs.h"
#include "controls/styled/StySpin.h"
#include "generators/DrillConverter.h"
#include "generators/PlotterConverter.h"
#include "generators/PleaseWaitWindow.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/stdctrls/FileDialogs.h"
#include "platform/ui/stdctrls/Label.h"
#include "platform/ui/stdctrls/Memo.h"

// Each string has to be kept equal to its method's name by hand; the language checks only the
// member pointers.
const TPublished<TFormExcellon> TFormExcellon::Published =
    TPublished<TFormExcellon>()
        .Method("btnProcessexcellonClick", &TFormExcellon::btnProcessexcellonClick)
        .Method("btnProcessHPGLClick", &TFormExcellon::btnProcessHPGLClick)
        .Method("btnUseProcessedDataClick", &TFormExcellon::btnUseProcessedDataClick)
        .Method("btnExitConversionFormClick", &TFormExcellon::btnExitConversionFormClick)
        .Method("btnExcellonClearClick", &TFormExcellon::btnExcellonClearClick)
        .Method("btnGCodeClearClick", &TFormExcellon::btnGCodeClearClick);

namespace {

constexpr UINT ErrorBox = MB_OK | MB_ICONERROR;

// Restores the window after a conversion, also when one raised.
class TRestore {
public:
    explicit TRestore(std::function<void()> Restore) : restore_(std::move(Restore)) {}
    ~TRestore() { restore_(); }
    // A copy would run the restoring function a second time.
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    std::function<void()> restore_;
};

// A number field as the user left it, named by its label.
TNumberField FieldOf(const TLabel* Label, const TStySpinEdit* Edit)
{
    // The text goes on unparsed: ReadField reads it inside the conversion, so a bad number becomes
    // a refusal that quotes this caption.
    return {Label->Caption(), Edit->Text()};
}

}  // namespace

AnsiString LinesCaption(Integer Count)
{
    return Count > 0 ? "Lines = " + IntToStr(Count) : AnsiString("Lines = #");
}

// Fills the part pointers by name. Find raises on a missing part, so the other methods use these
// pointers without null checks; they must not run before this has finished.
void TFormExcellon::AfterConstruction()
{
    THandOverWindow::AfterConstruction();
    Find(Memo1, "Memo1");
    Find(Memo2, "Memo2");
    Find(Label1, "Label1");
    Find(LabelLinesIn, "LabelLinesIn");
    Find(LabelLinesOut, "LabelLinesOut");
    Find(editBohrtiefe, "editBohrtiefe");
    Find(editSicherHoehe, "editSicherHoehe");
    Find(editFeed, "editFeed");
    Find(editFeedDownHPGL, "editFeedDownHPGL");
    Find(editHPGLSkalFact, "editHPGLSkalFact");
    Find(LabelBohrtiefe, "LabelBohrtiefe");
    Find(LabelSicherHoehe, "LabelSicherHoehe");
    Find(LabelFeed, "LabelFeed");
    Find(LabelFeedDownHPGL, "LabelFeedDownHPGL");
    Find(LabelHPGLSkalFact, "LabelHPGLSkalFact");
    Find(checkBoxUseTWechselStop, "checkBoxUseTWechselStop");
    Find(checkBoxLaserCut, "checkBoxLaserCut");
    Find(btnProcessexcellon, "btnProcessexcellon");
    Find(btnProcessHPGL, "btnProcessHPGL");
    Find(btnUseProcessedData, "btnUseProcessedData");
    Find(btnExitConversionForm, "btnExitConversionForm");
    Find(btnExcellonClear, "btnExcellonClear");
    Find(btnGCodeClear, "btnGCodeClear");
}

AnsiString TFormExcellon::HandOverFileName() const
{
    return HandOverPath(ConverterHandOverName);
}

void TFormExcellon::Prepare(TConverterMode Mode)
{
    // Only the controls that differ between the modes are switched; depth, secure height and feed
    // serve both and keep the user's last texts.
    const bool plotter = Mode == cmPlotter;
    SetCaption(plotter ? "  HPGL Converter" : "  Excellon Drill Data Converter");
    for (TControl* control : std::initializer_list<TControl*>{editFeedDownHPGL, LabelFeedDownHPGL, editHPGLSkalFact,
                                                              LabelHPGLSkalFact, checkBoxLaserCut, btnProcessHPGL})
        control->SetVisible(plotter);
    checkBoxUseTWechselStop->SetVisible(!plotter);
    btnProcessexcellon->SetVisible(!plotter);
    Label1->SetCaption(plotter ? "HPGL File" : "Excellon File");
    Memo1->Lines()->Clear();
    Memo2->Lines()->Clear();
    btnProcessexcellon->SetEnabled(true);
    btnUseProcessedData->SetEnabled(false);
    LabelLinesIn->SetCaption(LinesCaption(0));
    LabelLinesOut->SetCaption(LinesCaption(0));
}

void TFormExcellon::LoadInput(const AnsiString& FileName)
{
    // The file is read to its end before Memo1 changes. On failure Memo1 is emptied, so no earlier
    // or partial text can be converted under the new file's name, and the caption below falls to
    // "Lines = #". Other programs may read the file meanwhile but not write it.
    try {
        ReadInMemory([&] {
            TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
            Memo1->Lines()->SetText(ReadToEnd(&stream, MaxInputSize, "a converter"));
        });
    } catch (const Exception& e) {
        Memo1->Lines()->Clear();
        ShowMessageBox("  Datei-Fehler\r\n" + FileName + "\r\n" + e.Message(), "", MB_OK | MB_ICONWARNING);
    }
    LabelLinesIn->SetCaption(LinesCaption(Memo1->Lines()->Count()));
    // the file from its first line
    Memo1->SetCaretPos({0, 0});
}

// The dialog's own texts, which its Execute hands on: its base's would be replaced by them.
bool TFormExcellon::OpenConverter(TConverterMode Mode, TZvOpenDialog* Dialog, bool RunActive)
{
    // Tested before anything is touched: the steps below empty the grid, which must not happen
    // under a running program.
    if (RunActive) return false;
    Prepare(Mode);
    ClearCommandGrid();
    const bool plotter = Mode == cmPlotter;
    Dialog->SetDefaultExt(UTF8Decode(plotter ? ".plt" : ".drl"));
    Dialog->SetFilter(UTF8Decode(plotter ? "HPGL Files|*.plt;*.PLT;*.hpgl;*.HPGL" : "Files (*.drl)|*.drl"));
    if (!Dialog->Execute()) return false;
    // LoadInput reports its own failure and does not raise it, so the window still opens then,
    // with an empty Memo1.
    LoadInput(UTF8Encode(Dialog->FileName()));
    ReadyCommandGrid();
    ShowModal();
    return true;
}

// Order matters here: the old program is withdrawn and the controls are hidden or disabled before
// any message is handled, then the conversion runs on the calling thread, and the guard brings the
// window back on every way out after its creation.
void TFormExcellon::Process(TQxXPButton* ProcessButton,
                            const std::function<TConversion(const AnsiString&)>& Convert)
{
    ShowPleaseWait(pleaseWait_);
    LabelLinesOut->SetCaption(LinesCaption(0));
    Memo2->Lines()->Clear();
    // The program written before is gone from the memo; it is not to be handed over any more.
    btnUseProcessedData->SetEnabled(false);
    btnUseProcessedData->SetVisible(false);
    ProcessButton->SetVisible(false);
    Memo1->SetEnabled(false);
    Memo2->SetVisible(false);
    // Painted now: nothing paints while the conversion works.
    Update();
    // Waiting messages are handled with the process button already hidden, so that a second click
    // does not start a conversion inside this one.
    Application->ProcessMessages();
    // The count is taken from Memo2 as the conversion left it: the program's lines after a
    // success, "Lines = #" after a refusal. HidePleaseWait may already have been called by Deliver
    // before a box; calling it here covers the other ways out.
    const TRestore restore([this, ProcessButton] {
        btnUseProcessedData->SetVisible(true);
        ProcessButton->SetVisible(true);
        Memo1->SetEnabled(true);
        Memo2->SetVisible(true);
        LabelLinesOut->SetCaption(LinesCaption(Memo2->Lines()->Count()));
        HidePleaseWait(pleaseWait_);
    });
    Deliver(Convert(Memo1->Lines()->Text()));
    // Clicks queued during the conversion are taken now, while the controls are still hidden or
    // disabled; the guard restores them only when the method returns.
    Application->ProcessMessages();
}

// Ends in one of three states. A refusal leaves Memo2 empty and the button disabled; a failed
// write shows the program but keeps the button disabled; success shows it and enables the button.
// Process has emptied Memo2 and disabled the button beforehand, so the early returns need not do
// so.
void TFormExcellon::Deliver(const TConversion& Program)
{
    if (Program.Refused()) {
        HidePleaseWait(pleaseWait_);
        ShowMessageBox(Program.Refusal, "", ErrorBox);
        return;
    }
    // One text serves both memo and file, so the user sees what is handed over.
    const AnsiString text = HandOverText(Program.Lines);
    // The memo's whole text in one step: far quicker than its lines one by one.
    Memo2->SetText(text);
    // The caret is moved only when it is not at the start already.
    if (!(Memo2->CaretPos() == TTextPosition{0, 0})) Memo2->SetCaretPos({0, 0});
    try {
        WriteHandOverText(HandOverFileName(), text);
    } catch (const Exception& e) {
        ShowSaveError(HandOverFileName(), e);
        return;
    }
    // Reached only after the write succeeded: the button's click reads the file, which after a
    // failed write could still hold an earlier program.
    btnUseProcessedData->SetEnabled(true);
}

void TFormExcellon::btnProcessexcellonClick(TObject*)
{
    TDrillSettings settings;
    settings.Depth = FieldOf(LabelBohrtiefe, editBohrtiefe);
    settings.SecureHeight = FieldOf(LabelSicherHoehe, editSicherHoehe);
    settings.Feed = FieldOf(LabelFeed, editFeed);
    settings.UseToolChange = checkBoxUseTWechselStop->Checked();
    settings.Format = FormatSettings();
    // Capturing the settings by reference is sound because Process calls the converter before it
    // returns and does not keep it.
    Process(btnProcessexcellon, [&](const AnsiString& Text) { return ConvertDrillFile(Text, settings); });
}

// Works as the drill handler does, with the plotter's own fields for downward feed and scale and
// the laser choice in place of the tool change. The format settings are taken at the click, so all
// fields are read by the same decimal separator.
void TFormExcellon::btnProcessHPGLClick(TObject*)
{
    TPlotterSettings settings;
    settings.Depth = FieldOf(LabelBohrtiefe, editBohrtiefe);
    settings.SecureHeight = FieldOf(LabelSicherHoehe, editSicherHoehe);
    settings.Feed = FieldOf(LabelFeed, editFeed);
    settings.FeedDown = FieldOf(LabelFeedDownHPGL, editFeedDownHPGL);
    settings.Scale = FieldOf(LabelHPGLSkalFact, editHPGLSkalFact);
    settings.LaserCut = checkBoxLaserCut->Checked();
    settings.Format = FormatSettings();
    Process(btnProcessHPGL, [&](const AnsiString& Text) { return ConvertPlotterFile(Text, settings); });
}

void TFormExcellon::btnUseProcessedDataClick(TObject*)
{
    // Keeps the file from being loaded when the handler is called without a click while no written
    // program is ready.
    if (!btnUseProcessedData->Enabled()) return;
    // Loaded before the window closes; a file that cannot be read has shown its box by then, and
    // the window closes all the same.
    LoadIntoCommandGrid(HandOverFileName());
    Close();
    Application->ProcessMessages();
}

// Leaves the hand-over file and the command grid as they are; the program in Memo2 is dropped.
void TFormExcellon::btnExitConversionFormClick(TObject*)
{
    Memo1->Lines()->Clear();
    Memo2->Lines()->Clear();
    HidePleaseWait(pleaseWait_);
    Close();
}

// Clears the input side only: a program already converted stays in Memo2 and can still be handed
// over.
void TFormExcellon::btnExcellonClearClick(TObject*)
{
    Memo1->Lines()->Clear();
    LabelLinesIn->SetCaption(LinesCaption(0));
}

void TFormExcellon::btnGCodeClearClick(TObject*)
{
    Memo2->Lines()->Clear();
    LabelLinesOut->SetCaption(LinesCaption(0));
    // The file still holds the program just cleared from view, so its button has to go with it.
    btnUseProcessedData->SetEnabled(false);
}
