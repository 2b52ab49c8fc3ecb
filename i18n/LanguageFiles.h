#pragma once
// Finding and reading language files.
//
// A language file is named <base>.<code>.lng; <base>.<code>.lngu is a user file, whose entries override
// those of the language files, and <base>.<code>.lngz a file that is listed but never read. The text is
// an INI document: UTF-8 after a byte-order mark (EF BB BF); without one, UTF-8 when it is valid UTF-8,
// else Windows-1252.

#include "platform/rtl/IniFiles.h"

#include <memory>
#include <vector>

class TStrings;

// The files of Code ("*": every code) in Folder, as full paths in name order: language files, then listed
// files, go to Main, user files to User. With Recursive the sub-folders come first, each searched the same
// way, depth first.
void FindLanguageFiles(const AnsiString& Folder, TStrings* Main, TStrings* User, bool Recursive, const AnsiString& Code);

// The folders where language files are looked for, in order: Folder alone when it is set and exists;
// else the folder "Langs" beside the program, <prefix>/share/zentavor/Langs where the prefix is the
// folder above the program's, and the program's folder.
std::vector<AnsiString> LanguageFolders(const AnsiString& Folder);

// FindLanguageFiles in the first of Folders that has any file of Code.
void FindLanguageFilesAtSearchPlace(const std::vector<AnsiString>& Folders, TStrings* Main, TStrings* User,
                                    bool Recursive, const AnsiString& Code);

// Keeps the files whose name (without folder) matches "<entry>.*.*" for an entry of FileNames; all files
// when FileNames is empty.
void FilterFileNames(TStrings* Files, const TStrings* FileNames);

// The code in a file name: "x.de.lng" gives "de".
AnsiString LanguageFileCode(const AnsiString& FileName);
bool IsListedOnlyFile(const AnsiString& FileName);
bool IsUserFile(const AnsiString& FileName);

// The file as an INI document in memory; none when the file is no language file (not text, or without a
// section); raises EFOpenError when it cannot be read.
std::unique_ptr<TMemIniFile> OpenLanguageFile(const AnsiString& FileName);

// A value as the file means it. Lines are trimmed, so a value in double quotes keeps the blanks inside
// them (the quotes go); then "\n" becomes a carriage return and a line feed, "\t" a tab.
AnsiString DecodeLanguageValue(const AnsiString& Value);

inline constexpr const char* LanguageFileSection = "precision language file";
