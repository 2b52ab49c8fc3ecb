#pragma once
// Opening a link in the user's programs: "xdg-open" with the address as its one argument, never through
// a shell. Only http, https, ftp and mailto addresses are opened.

#include "platform/rtl/Types.h"

// True for an address with the scheme http://, https://, ftp:// or mailto: (case ignored).
bool IsOpenableLink(const AnsiString& Address);
// Starts "xdg-open Address" and returns at once; the child is reaped when it ends. False when the
// address is not openable or the program could not be started.
bool OpenLink(const AnsiString& Address);
// What the shell's default action does with Target, without a shell: an executable file is started with
// no arguments, another existing file or folder goes to "xdg-open" by its absolute path, an openable link
// to OpenLink. False for anything else (other schemes, command lines) or when nothing could be started.
bool ShellOpen(const AnsiString& Target);
