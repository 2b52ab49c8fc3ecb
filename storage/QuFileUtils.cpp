/*
 * Path, copy, move and backup helpers over the platform's file routines. Copying reads the whole
 * source into memory and writes it atomically; moving tries a rename first and falls back to copy
 * and delete. The backup history builds on both: it shifts numbered generations up by moves, then
 * copies the current file into generation 1. Copy and move report failure as false, while the
 * backup steps turn that into exceptions.
 */
#include "storage/QuFileUtils.h"

#include "storage/QuUnitVersioning.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "storage/QuErrors.h"

#include <cctype>
#include <cstdio>

#include <dlfcn.h>
#include <link.h>

static const TUnitVersionRegistration unitVersion("QuFileUtils.cpp", "QU/source/common");

bool IsAbsolutePathName(const AnsiString& Path)
{
    return !Path.empty() && Path[0] == '/';
}

AnsiString AddPathDelimiter(const AnsiString& Path)
{
    return !Path.empty() && Path.back() == '/' ? Path : Path + "/";
}

AnsiString StripPathDelimiter(const AnsiString& Path)
{
    return ExcludeTrailingPathDelimiter(Path);
}

// Exactly one slash ends up at the joint: "a/" and "/b" give "a/b". An empty part adds no slash,
// so an empty Head cannot turn a relative Tail into an absolute path.
AnsiString JoinFilePaths(const AnsiString& Head, const AnsiString& Tail)
{
    if (Tail.empty()) return Head;
    if (Head.empty()) return Tail;
    const bool headEnds = Head.back() == '/', tailStarts = Tail.front() == '/';
    if (headEnds && tailStarts) return Head + Tail.substr(1);
    return headEnds || tailStarts ? Head + Tail : Head + "/" + Tail;
}

// Needs a server and a non-empty share: "//srv/data" passes, "//srv/" does not. A server of digits
// alone, as in "//10/data", is refused, but one dot or letter among them is enough.
bool IsUncPathName(const AnsiString& Path)
{
    if (Path.size() < 3 || Path.compare(0, 2, "//") != 0) return false;
    const size_t serverEnd = Path.find('/', 2);
    if (serverEnd == AnsiString::npos || serverEnd == 2) return false;
    bool allDigits = true;
    for (size_t i = 2; i < serverEnd; ++i) {
        const char c = Path[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') return false;
        allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    }
    const size_t shareEnd = std::min(Path.find('/', serverEnd + 1), Path.size());
    const AnsiString share = Path.substr(serverEnd + 1, shareEnd - serverEnd - 1);
    return !allDigits && !share.empty() && share.find_first_of("\"'*+,/:;<=>?[]|") == AnsiString::npos;
}

AnsiString SystemTempPath() { return GetTempFolder(); }
bool IsExistingFile(const AnsiString& Name) { return !Name.empty() && FileExists(Name); }
bool IsExistingDirectory(const AnsiString& Name) { return !Name.empty() && DirectoryExists(Name); }

TDateTime FileModifiedTime(const AnsiString& Name)
{
    const TDateTime time = FileAge(Name);
    // A negative age becomes 0, so callers see 0 for a file without a time.
    return time < 0 ? 0 : time;
}

AnsiString ModuleFileName(void* Module)
{
    AnsiString name = GetProgramFileName();
    link_map* map = nullptr;
    // The program's own name stays in place for a null Module, a failed lookup or an empty link
    // map name.
    if (Module && dlinfo(Module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name) name = map->l_name;
    return name.substr(0, 260);
}

AnsiString EnsureExtension(const AnsiString& Name, const AnsiString& Ext)
{
    const AnsiString ext = !Ext.empty() && Ext[0] == '.' ? Ext.substr(1) : Ext;
    if (SameText(ExtractFileExt(Name), "." + ext)) return Name;
    AnsiString name = Name;
    // A trailing dot is dropped so that "a." with "txt" gives "a.txt"; a different extension is
    // kept, and "a.doc" becomes "a.doc.txt".
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name + "." + ext;
}

AnsiString BackupFileName(const AnsiString& Name)
{
    const AnsiString ext = ExtractFileExt(Name);
    // "a.txt" becomes "a.~txt", and a name without extension just gets ".~".
    return ChangeFileExt(Name, ".~" + (ext.empty() ? AnsiString() : ext.substr(1)));
}

bool CreateFolderChain(const AnsiString& Path)
{
    if (Path.empty()) throw EQuFileUtilsError("Unable to create directory");
    return ForceDirectories(Path);
}

AnsiString ReadWholeFile(const AnsiString& Name)
{
    TFileStream stream(Name, fmOpenRead);
    return ReadToEnd(&stream);
}

bool CopyFileTo(const AnsiString& Source, const AnsiString& Target, bool Replace)
{
    // A directory as Target is resolved before the check below, so that check sees the file that
    // would really be replaced.
    const AnsiString target = DirectoryExists(Target) ? AddPathDelimiter(Target) + ExtractFileName(Source) : Target;
    if (!Replace && FileExists(target)) return false;
    try {
        WriteFileAtomically(target, ReadWholeFile(Source));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool MoveFileTo(const AnsiString& Source, const AnsiString& Target, bool Replace)
{
    if (!Replace && FileExists(Target)) return false;
    if (std::rename(Source.c_str(), Target.c_str()) == 0) return true;
    // rename cannot cross file systems, hence the copy. The source is deleted only after the copy
    // succeeded; if that deletion fails, the result is false although the target exists.
    return CopyFileTo(Source, Target, Replace) && DeleteFile(Source);
}

bool DeleteFileOrRecycle(const AnsiString& Name, bool ToRecycleBin)
{
    return ToRecycleBin ? MoveFileToTrash(Name) : DeleteFile(Name);
}

namespace {

AnsiString GenerationExt(Integer N)
{
    char ext[16];
    // Three digits at least: 7 gives ".~007~", 1000 gives ".~1000~".
    std::snprintf(ext, sizeof ext, ".~%03d~", static_cast<int>(N));
    return ext;
}

AnsiString Generation(const AnsiString& First, Integer N)
{
    return ChangeFileExt(First, GenerationExt(N));
}

// Makes room at generation N: what is there moves up (or goes past Count), then N - 1 moves onto it.
void ShiftGeneration(const AnsiString& First, Integer N, Integer Count)
{
    // With Count 3 and generations 1 to 3 present, the call for 2 first recurses to 3, which
    // deletes the old 3 and moves 2 onto it; then 1 moves to 2. A gap ends the recursion, and
    // generations above it stay where they are.
    const AnsiString name = Generation(First, N);
    if (FileExists(name)) {
        if (N < Count) ShiftGeneration(First, N + 1, Count);
        else if (!DeleteFile(name)) throw EQuFileUtilsError("Unable to delete file \"" + name + "\".");
    }
    const AnsiString previous = Generation(First, N - 1);
    if (FileExists(previous) && !MoveFileTo(previous, name, true))
        throw EQuFileUtilsError("Unable to rename file \"" + previous + "\" to \"" + name + "\".");
}

}  // namespace

void KeepBackupHistory(const AnsiString& Name, const AnsiString& Folder, Integer Count, bool ReplaceExtension,
                       TDateTime NotNewerThan)
{
    if (Count <= 0 || !FileExists(Name)) return;
    const AnsiString file = AddPathDelimiter(Folder.empty() ? ExtractFileDir(Name) : Folder) + ExtractFileName(Name);
    // For "a.txt" the first backup is "a.~001~" when the extension is replaced, else
    // "a.txt.~001~". Later generations swap only this last extension.
    const AnsiString first = ReplaceExtension ? Generation(file, 1) : file + GenerationExt(1);
    // A non-zero limit skips the backup while generation 1 is newer than it, which keeps frequent
    // saves from pushing out older generations.
    if (NotNewerThan != 0 && FileExists(first) && FileAge(first) > NotNewerThan) return;
    // The shift must precede the copy, which would otherwise overwrite generation 1.
    ShiftGeneration(first, 2, Count);
    if (!CopyFileTo(Name, first, true)) throw EFCreateError("Cannot create file \"" + first + "\"");
}
