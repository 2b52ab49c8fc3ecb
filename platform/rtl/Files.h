#pragma once
// Files, paths and folders, and the places where the program keeps its files.

#include "platform/rtl/Types.h"

#include <memory>

inline constexpr char PathDelim = '/';
inline constexpr const char* sLineBreak = "\n";

// File attributes, numbered as the class library numbers them.
inline constexpr Integer faReadOnly = 0x01;
inline constexpr Integer faHidden = 0x02;  // the name starts with a dot
inline constexpr Integer faDirectory = 0x10;
inline constexpr Integer faArchive = 0x20;  // every ordinary file
inline constexpr Integer faAnyFile = 0x3F;

// FileExists is false for a folder. The operations give false (or an error code) on failure.
bool FileExists(const AnsiString& fileName);
bool DirectoryExists(const AnsiString& directory);
// Creates the folder with every missing parent folder; true when it exists afterwards.
bool ForceDirectories(const AnsiString& directory);
bool CreateDir(const AnsiString& directory);
bool RemoveDir(const AnsiString& directory);
bool DeleteFile(const AnsiString& fileName);
// Fails, as on the class library's home system, when newName exists already.
bool RenameFile(const AnsiString& oldName, const AnsiString& newName);

// The time of the last change as a local date and time; -1 when the file does not exist or is a folder.
TDateTime FileAge(const AnsiString& fileName);
// What identifies one state of a file on disk; two stamps differ when the file was replaced or changed.
struct TFileStamp {
    bool exists = false;
    UInt64 device = 0, inode = 0, size = 0;
    Int64 seconds = 0, nanoseconds = 0;
    bool operator==(const TFileStamp&) const = default;
};
TFileStamp FileStamp(const AnsiString& fileName);

// The fa... attributes, or -1 when the file does not exist.
Integer FileGetAttr(const AnsiString& fileName);
// Only faReadOnly has an effect: it takes away every write permission, its absence gives the owner write
// permission back. Gives 0 or the system's error code.
Integer FileSetAttr(const AnsiString& fileName, Integer attr);

struct TFindState;

// One file found by FindFirst and FindNext.
struct TSearchRec {
    AnsiString Name;  // without the folder
    Int64 Size = 0;
    Integer Attr = 0;
    TDateTime Time = 0;  // the last change, local time
    std::shared_ptr<TFindState> FindHandle;
};

// Lists the files of a folder whose names match the mask of path ("folder/*.lng"; "*.*" matches every name),
// in the order of their names. Ordinary files are always listed; hidden files and folders only when attr
// holds faHidden or faDirectory; "." and ".." never. FindFirst and FindNext give 0 and fill f while there is
// a file, else an error code. FindClose frees what the search holds (so does f going away).
Integer FindFirst(const AnsiString& path, Integer attr, TSearchRec& f);
Integer FindNext(TSearchRec& f);
void FindClose(TSearchRec& f);

// File-mask matching without case: '*' any run of characters, '?' one character, "[a-z]" and "[abc]" one of a
// set, "[!a-z]" one outside it. A '[' without its ']' stands for itself.
bool MatchesMask(const AnsiString& fileName, const AnsiString& mask);

// Parts of a file name. The path keeps its trailing delimiter, the directory does not (except the root);
// the extension starts with its dot. Linux has no drives, so the drive is empty.
AnsiString ExtractFilePath(const AnsiString& fileName);
AnsiString ExtractFileDir(const AnsiString& fileName);
AnsiString ExtractFileName(const AnsiString& fileName);
AnsiString ExtractFileExt(const AnsiString& fileName);
AnsiString ExtractFileDrive(const AnsiString& fileName);
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path);
// The absolute name, relative to the current folder, with "." and ".." resolved; links are not followed.
AnsiString ExpandFileName(const AnsiString& fileName);

// The program file and its folder (with a trailing delimiter).
AnsiString GetProgramFileName();
AnsiString GetProgramFolder();
// $TMPDIR, else /tmp; with a trailing delimiter.
AnsiString GetTempFolder();
// $XDG_CONFIG_HOME, else ~/.config; $XDG_DATA_HOME, else ~/.local/share; with a trailing delimiter.
AnsiString GetXdgConfigHome();
AnsiString GetXdgDataHome();
// $XDG_CONFIG_HOME/zentavor/, else ~/.config/zentavor/; created when missing.
AnsiString GetUserConfigFolder();
// Moves a file (not a folder) into the user's trash, $XDG_DATA_HOME/Trash: the file under files/, a record
// of its place and time under info/<name>.trashinfo; a name taken there gets a number. False on failure,
// with the file left where it was.
bool MoveFileToTrash(const AnsiString& fileName);
// The private folder of this user for files handed between program parts: $XDG_RUNTIME_DIR/zentavor/, else
// zentavor-<user id> in the temporary folder, created with mode 0700. Raises EFCreateError when the folder
// cannot be made or is not safe: not a folder of this user, or writable by others.
AnsiString GetHandOverFolder();

// Replaces the file as a whole with bytes, through SaveWholeFile (Streams.h): on failure the old file stays
// as it was and EFCreateError (the file cannot be made) or EWriteError (writing failed) names the file.
void WriteFileAtomically(const AnsiString& fileName, const AnsiString& bytes);
