#include "storage/QuFileUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "storage/QuErrors.h"

#include <cstdio>

bool IsAbsolutePathName(const AnsiString& Path)
{
    return !Path.empty() && Path[0] == '/';
}

AnsiString AddPathDelimiter(const AnsiString& Path)
{
    return !Path.empty() && Path.back() == '/' ? Path : Path + "/";
}

AnsiString EnsureExtension(const AnsiString& Name, const AnsiString& Ext)
{
    const AnsiString ext = !Ext.empty() && Ext[0] == '.' ? Ext.substr(1) : Ext;
    if (SameText(ExtractFileExt(Name), "." + ext)) return Name;
    AnsiString name = Name;
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name + "." + ext;
}

AnsiString BackupFileName(const AnsiString& Name)
{
    const AnsiString ext = ExtractFileExt(Name);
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
    AnsiString bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    return bytes;
}

bool CopyFileTo(const AnsiString& Source, const AnsiString& Target, bool Replace)
{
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
    return CopyFileTo(Source, Target, Replace) && DeleteFile(Source);
}

bool DeleteFileOrRecycle(const AnsiString& Name, bool ToRecycleBin)
{
    return !ToRecycleBin && DeleteFile(Name);
}

namespace {

AnsiString GenerationExt(Integer N)
{
    char ext[16];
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
    const AnsiString first = ReplaceExtension ? Generation(file, 1) : file + GenerationExt(1);
    if (NotNewerThan != 0 && FileExists(first) && FileAge(first) > NotNewerThan) return;
    ShiftGeneration(first, 2, Count);
    if (!CopyFileTo(Name, first, true)) throw EFCreateError("Cannot create file \"" + first + "\"");
}
