#pragma once
// The hand-over files through which the converter and the job builder give their programs to the main
// window's command grid. They live in the user's private hand-over folder (the system information's
// TempPath), hold one command per line ended by LF, and are read back as command files: a ";" comment of a
// line lands in the grid's second column.

#include "platform/rtl/Types.h"

#include <vector>

class TControl;
class TFormPleaseWait;
class TQxStringGrid;

inline constexpr const char* ConverterHandOverName = "Zentavor.tmp";
inline constexpr const char* JobHandOverName = "Zentavor_Job.tmp";

// The lines, each ended by LF.
AnsiString HandOverText(const std::vector<AnsiString>& Lines);

// Replaces the file whole with the lines, readable by this user only; raises and keeps the old file when
// writing fails.
void WriteHandOverFile(const AnsiString& FileName, const std::vector<AnsiString>& Lines);
// The same with the lines' text as HandOverText gives it.
void WriteHandOverText(const AnsiString& FileName, const AnsiString& Text);

// The main window's parts that a hand-over file fills: the command grid, its line-count label and the start
// switch.
struct TCommandGridTargets {
    TQxStringGrid* Grid = nullptr;
    TControl* LineCount = nullptr;
    TControl* Start = nullptr;
};

// Replaces the grid's rows with the file's lines (three columns of widths 340, 50, 255), shows the row count
// in the label and enables the start switch. A file that cannot be read gives the box "Temp File Read error"
// and leaves grid, label and switch as they were. Returns whether the file was loaded. The please-wait
// window (when given) stands while the file is read and goes before the box.
bool LoadHandOverFile(const AnsiString& FileName, const TCommandGridTargets& Targets,
                      TFormPleaseWait* PleaseWait = nullptr);

// The label's text for a grid of Rows rows.
AnsiString CommandLinesCaption(Integer Rows);

// Empties the grid as the main window's "Clr All" does: one empty row of three columns of widths 340, 50, 255,
// and the label's count "#".
void ClearCommandGrid(const TCommandGridTargets& Targets);
// The grid's three columns of widths 340, 50, 255.
void SetCommandColumns(TQxStringGrid* Grid);
