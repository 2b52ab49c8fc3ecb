/*
 * Loads a saved job list into a trial grid, checks it there and only then moves its cells into the
 * caller's grid. Unsound does not return, so Check comes back only for a list that passed.
 */
#include "generators/JobListFile.h"

#include "generators/JobProgram.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/ui/models/GridModel.h"

#include <algorithm>

namespace {

[[noreturn]] void Unsound(const AnsiString& FileName, const AnsiString& Why)
{
    throw EReadError("The job list " + FileName + " cannot be used: " + Why);
}

bool KnownCode(const AnsiString& Code)
{
    return std::find(JobCodes.begin(), JobCodes.end(), Code) != JobCodes.end();
}

bool EmptyRow(const TGridModel& Grid, Integer Row)
{
    for (Integer c = 0; c < Grid.ColCount(); ++c)
        if (!Grid.Cells(c, Row).empty()) return false;
    return true;
}

void Check(const TGridModel& Grid, const AnsiString& FileName)
{
    // The column count is tested first because the loops below index the cells by the job columns.
    if (Grid.ColCount() != JobColumnCount) Unsound(FileName, "its rows do not have the job columns.");
    for (Integer c = 0; c < JobColumnCount; ++c)
        if (Grid.Cells(c, 0) != JobHeader[c]) Unsound(FileName, "its first row is not the job header.");
    // Row 0 is the header. A blank row passes, since a cleared grid keeps one and may be saved
    // that way.
    for (Integer r = 1; r < Grid.RowCount(); ++r)
        if (!KnownCode(Grid.Cells(jcJob, r)) && !EmptyRow(Grid, r))
            Unsound(FileName, "row " + IntToStr(r) + " holds no known job.");
}

}  // namespace

AnsiString JobListFileName()
{
    return GetUserConfigFolder() + JobListName;
}

void ReadJobList(const AnsiString& FileName, TGridModel& Into)
{
    TGridModel trial;
    trial.LoadFromFile(FileName);
    Check(trial, FileName);
    Into.TakeCells(trial);
}
