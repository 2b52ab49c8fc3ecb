#pragma once
// Paths and files of the settings storage. File names use "/".

#include "platform/rtl/Types.h"

// A leading "/".
bool IsAbsolutePathName(const AnsiString& Path);
// Path with one "/" at its end; an empty path gives "/".
AnsiString AddPathDelimiter(const AnsiString& Path);
// Path without one trailing "/".
AnsiString StripPathDelimiter(const AnsiString& Path);
// Head and Tail with one "/" at the seam; an empty side gives the other.
AnsiString JoinFilePaths(const AnsiString& Head, const AnsiString& Tail);
// "//server/share...": a server name of letters, digits, "-", "." and "_" that is not all digits, and a
// share name without any of the characters " ' * + , / : ; < = > ? [ ] |.
bool IsUncPathName(const AnsiString& Path);
// The temporary folder, with its trailing "/".
AnsiString SystemTempPath();
// An existing file that is not a folder; an existing folder.
bool IsExistingFile(const AnsiString& Name);
bool IsExistingDirectory(const AnsiString& Name);
// The time of the last change; 0 when there is no such file.
TDateTime FileModifiedTime(const AnsiString& Name);
// The file of a module opened with dlopen, or the program's for none; at most 260 characters.
AnsiString ModuleFileName(void* Module);
// Name with the extension Ext (with or without its point) unless it has it already (ignoring case); a
// trailing point of Name goes first.
AnsiString EnsureExtension(const AnsiString& Name, const AnsiString& Ext);
// "a.ini" gives "a.~ini"; a name without extension gets ".~".
AnsiString BackupFileName(const AnsiString& Name);
// Creates the folder and its missing parents; true when it exists afterwards. Raises EQuFileUtilsError
// "Unable to create directory" for an empty path.
bool CreateFolderChain(const AnsiString& Path);
// The whole file; raises EFOpenError when it cannot be read.
AnsiString ReadWholeFile(const AnsiString& Name);
// Target may be a folder (the source's name is added). False when the target exists and Replace is false,
// or the copy fails.
bool CopyFileTo(const AnsiString& Source, const AnsiString& Target, bool Replace);
// A rename, or where that fails a copy and, after it, a delete of the source.
bool MoveFileTo(const AnsiString& Source, const AnsiString& Target, bool Replace);
// A plain delete, or with ToRecycleBin a move into the desktop's trash (files only); true on success.
bool DeleteFileOrRecycle(const AnsiString& Name, bool ToRecycleBin);
// Copies the file onto its first backup generation "<name>.~001~" in Folder (empty: the file's own),
// replacing the extension or appended to the name, after shifting the older generations up; with
// Count 1 generation 2 is kept as well. Nothing happens while generation 1 is later than NotNewerThan
// (0: no such check). Raises EQuFileUtilsError when a generation cannot be deleted or renamed.
void KeepBackupHistory(const AnsiString& Name, const AnsiString& Folder, Integer Count, bool ReplaceExtension,
                       TDateTime NotNewerThan);
