#include "storage/QuFileUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "storage/QuErrors.h"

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
