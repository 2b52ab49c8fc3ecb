/*
 * Carries a program from a list of lines to the main window's command grid by way of a file. The
 * writing side joins the lines and replaces the file; the loading side parses it as separated text
 * and then sets columns, label and start switch. Column widths are set after the cells are
 * replaced, on loading and on clearing alike.
 */
#include "generators/HandOverFile.h"

#include "controls/extended/QxStringGrid.h"
#include "generators/PleaseWaitWindow.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/Dialogs.h"

#include <sys/stat.h>

namespace {

// "G01 X5;first hole" fills column 0 with "G01 X5" and column 1 with "first hole".
constexpr char Separator = ';';
constexpr char Quote = '"';
constexpr const char* LinesPrefix = "Command       Lines = ";

}  // namespace

void SetCommandColumns(TQxStringGrid* Grid)
{
    Grid->SetColCount(3);
    Grid->SetColWidths(0, 340);
    Grid->SetColWidths(1, 50);
    Grid->SetColWidths(2, 255);
}

AnsiString HandOverText(const std::vector<AnsiString>& Lines)
{
    size_t size = 0;
    // The extra 1 is the LF, so the text is built without growing again.
    for (const AnsiString& line : Lines) size += line.size() + 1;
    AnsiString bytes;
    bytes.reserve(size);
    for (const AnsiString& line : Lines) {
        bytes += line;
        bytes += '\n';
    }
    return bytes;
}

void WriteHandOverFile(const AnsiString& FileName, const std::vector<AnsiString>& Lines)
{
    WriteHandOverText(FileName, HandOverText(Lines));
}

void WriteHandOverText(const AnsiString& FileName, const AnsiString& Text)
{
    WriteFileAtomically(FileName, Text);
    // The folder is private already; the file is too, whatever the mask of the process.
    chmod(FileName.c_str(), S_IRUSR | S_IWUSR);
}

AnsiString CommandLinesCaption(Integer Rows)
{
    return LinesPrefix + IntToStr(Rows);
}

void ClearCommandGrid(const TCommandGridTargets& Targets)
{
    Application->ProcessMessages();
    // Without fixed rows and columns the single row is an ordinary one. The start switch is not
    // touched here.
    TGridModel fresh;
    fresh.SetFixedRows(0);
    fresh.SetFixedCols(0);
    fresh.SetRowCount(1);
    Targets.Grid->TakeCells(fresh);
    SetCommandColumns(Targets.Grid);
    Targets.LineCount->SetCaption(AnsiString(LinesPrefix) + "#");
}

bool LoadHandOverFile(const AnsiString& FileName, const TCommandGridTargets& Targets, TFormPleaseWait* PleaseWait)
{
    ShowPleaseWait(PleaseWait);
    try {
        // The grid keeps text beyond a line's fields, so it is emptied first: only once the file has proved
        // readable, so that a failed read leaves the program that was there.
        TGridModel trial;
        // Takes the same arguments as the real load below, so both parse the file alike.
        trial.LoadFromCSV(FileName, Separator, Quote, true);
        Targets.Grid->Clear();
        Targets.Grid->LoadFromCSV(FileName, Separator, Quote, true);
    } catch (const Exception& e) {
        HidePleaseWait(PleaseWait);
        ShowMessageBox("Temp File Read error\r\n" + FileName + "\r\n" + e.Message(), "",
                       MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
        return false;
    }
    // Label and switch change only here, past the catch, so a failed read returns with both
    // untouched.
    SetCommandColumns(Targets.Grid);
    Targets.LineCount->SetCaption(CommandLinesCaption(Targets.Grid->RowCount()));
    Targets.Start->SetEnabled(true);
    HidePleaseWait(PleaseWait);
    return true;
}
