#pragma once
// Opens a link in the user's chosen program.

#include "platform/rtl/Types.h"

// Starts xdg-open with the link as its one argument (no shell), without waiting for it. Only http,
// https and mailto links are opened; any other link is refused. False when refused or not started.
bool ShellOpen(const AnsiString& Link);
