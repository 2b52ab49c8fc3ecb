#pragma once
// Paths and files of the settings storage. File names use "/".

#include "platform/rtl/Types.h"

// A leading "/".
bool IsAbsolutePathName(const AnsiString& Path);
// Path with one "/" at its end; an empty path gives "/".
AnsiString AddPathDelimiter(const AnsiString& Path);
// Name with the extension Ext (with or without its point) unless it has it already (ignoring case); a
// trailing point of Name goes first.
AnsiString EnsureExtension(const AnsiString& Name, const AnsiString& Ext);
// "a.ini" gives "a.~ini"; a name without extension gets ".~".
AnsiString BackupFileName(const AnsiString& Name);
// Creates the folder and its missing parents; true when it exists afterwards. Raises EQuFileUtilsError
// "Unable to create directory" for an empty path.
bool CreateFolderChain(const AnsiString& Path);
