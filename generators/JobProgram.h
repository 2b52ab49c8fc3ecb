#pragma once
// The job builder's programs: each job row (drill a hole, mill a line, a rectangle or a circle, with depth
// stepping) becomes G-code; a line of holes gives none.
//
// Cells hold the texts of the builder's fields: numbers with "," or "." as decimal separator, so a job list
// saved under another locale reads. A line carries a cell's text with "," made "."; offsets computed for the
// tool position are written with three decimals. A cell that is not a number, a negative depth or increment,
// more than 1,000 passes, an inside rectangle narrower than the tool or a circle path without radius refuses
// the job, naming its row and column.

#include "generators/Conversion.h"

#include <array>

// The columns of a job row, in the job grid's order.
enum TJobColumn {
    jcJob, jcX1, jcY1, jcX2, jcY2, jcR, jcNo, jcZsh, jcZd, jcZinc, jcDia, jcPos, jcFWork, jcFDrill,
    JobColumnCount
};
using TJobRow = std::array<AnsiString, JobColumnCount>;

// The header cells of the job grid.
extern const TJobRow JobHeader;

// The codes of the job kinds in column jcJob: drill a hole, a line of holes (no program), a line, a
// rectangle and a circle.
inline constexpr std::array<const char*, 5> JobCodes = {"Drill H", "LineOf H", "Line", "Rec", "Circle"};

inline constexpr Integer MaxPasses = 1000;

// One job, framed by "G90", "M3" and "M5", "M30"; Row is its row in the job grid.
TConversion SelectedJobProgram(const TJobRow& Job, Integer Row);
// Every job (Jobs[0] is grid row 1) inside one frame.
TConversion AllJobsProgram(const std::vector<TJobRow>& Jobs);
