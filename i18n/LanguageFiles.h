#pragma once
// Finding and reading language files.
//
// A language file is named <base>.<code>.lng; <base>.<code>.lngu is a user file, whose entries override
// those of the language files, and <base>.<code>.lngz a file that is listed but never read. The text is
// an INI document: UTF-8 after a byte-order mark (EF BB BF); without one, UTF-8 when it is valid UTF-8,
// else Windows-1252.

#include "platform/rtl/IniFiles.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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

// The most characters a line of a language file may have. The longest text a window shows is a message
// box, which stays within the screen: some 50 rows of 80 characters. A longer value could not be read
// whole anywhere, and laying out millions of characters would hold the window for seconds.
inline constexpr size_t MaxLanguageLine = 4000;

// The largest language file that is read: the program's own hold some 7 KB.
inline constexpr Int64 MaxLanguageFileSize = Int64(1) << 20;

// A language file's sections, read in one pass: the parts of sections of one name (compared without case)
// are joined, in the order of their first appearance. Lines are as the memory INI file gives a section's
// values: trimmed, comments and blank lines left out, the blanks around the first "=" removed. A line
// longer than MaxLanguageLine raises Exception, naming the file (Name) and the line.
class TLanguageFile {
public:
    struct TSection {
        AnsiString Name;
        std::vector<AnsiString> Lines;
    };

    explicit TLanguageFile(std::string_view Text, const AnsiString& Name = AnsiString());

    const std::vector<TSection>& Sections() const { return sections_; }
    // The lines of the section; none when it is missing.
    const std::vector<AnsiString>& Lines(const AnsiString& Section) const;
    // The value of the section's first line Ident=value, else Default.
    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default) const;
    // As the INI reader reads Booleans: a number, true unless 0.
    bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) const;

private:
    std::vector<TSection> sections_;
    std::unordered_map<std::u32string, size_t> index_;  // folded name -> section
};

// The file's sections; raises EFOpenError when it cannot be read and Exception, naming the file, when it is no
// language file (not text, or without a section), has a line that is too long, is larger than
// MaxLanguageFileSize (checked before it is read) or cannot be held in memory.
TLanguageFile ReadLanguageFile(const AnsiString& FileName);

// The file as an INI document in memory; none when the file is no language file; raises EFOpenError when
// it cannot be read and Exception, naming the file, when a line is too long, the file too large or memory short.
std::unique_ptr<TMemIniFile> OpenLanguageFile(const AnsiString& FileName);

// The name and value of a line "name=value" (the whole line and no value without "=").
std::pair<std::string_view, std::string_view> SplitLanguageLine(std::string_view Line);
// Text with each character folded, for comparing and hashing without case.
std::u32string FoldedText(std::string_view Text);

// A value as the file means it. Lines are trimmed, so a value in double quotes keeps the blanks inside
// them (the quotes go); then "\n" becomes a carriage return and a line feed, "\t" a tab.
AnsiString DecodeLanguageValue(std::string_view Value);

inline constexpr const char* LanguageFileSection = "precision language file";
