#pragma once
// The job list file: the job grid's rows in the grid's binary cell format (header row included), kept in the
// user's configuration folder.

#include "platform/rtl/Types.h"

class TGridModel;

inline constexpr const char* JobListName = "ZovaZar.job";

// The configuration folder + "ZovaZar.job".
AnsiString JobListFileName();

// Reads the file into a fresh grid model and checks it: the job grid's columns, the header row and a known
// job code (or an empty row) in each row. Raises EReadError naming the file and the fault otherwise; the
// caller's grid is untouched until the file has proved sound.
void ReadJobList(const AnsiString& FileName, TGridModel& Into);
