/*
 * Mirrors each line on the host's page and in a queue of the newest Keep, from which an overfull
 * page is refilled.
 */
#include "app/console/ProcessLog.h"

void TProcessLog::Add(const AnsiString& Line)
{
    host_.AddProcessLine(Line);
    newest_.push_back(Line);
    if (newest_.size() > Keep) newest_.pop_front();
    if (++shown_ < 2 * Keep) return;
    host_.ClearProcessLog();
    for (const AnsiString& line : newest_) host_.AddProcessLine(line);
    shown_ = newest_.size();
}

void TProcessLog::Clear()
{
    host_.ClearProcessLog();
    newest_.clear();
    shown_ = 0;
}
