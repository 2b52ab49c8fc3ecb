#include "storage/QxAppFileStorage.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "storage/QuFileUtils.h"
#include "storage/QxTranslateString.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Something is at the path, but it is no file that reads.
bool Unreadable(const AnsiString& Name)
{
    return FileGetAttr(Name) != -1 && !FileExists(Name);
}

}  // namespace

void TQxAppFileStorageOptions::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TQxAppFileStorageOptions*>(Source)) {
        BackupType = source->BackupType;
        BackupKeepFileAfterFlush = source->BackupKeepFileAfterFlush;
    }
    TQxCustomAppStorageOptions::Assign(Source);
}

TQxCustomAppMemoryFileStorage::TQxCustomAppMemoryFileStorage(TComponent* AOwner) : TQxCustomAppStorage(AOwner)
{
    CreateOptions();
}

TClass TQxCustomAppMemoryFileStorage::OptionsClass() const
{
    return ClassOf<TQxAppFileStorageOptions>();
}

TQxCustomAppMemoryFileStorage::~TQxCustomAppMemoryFileStorage() = default;

TQxAppFileStorageOptions* TQxCustomAppMemoryFileStorage::FileOptions() const
{
    return dynamic_cast<TQxAppFileStorageOptions*>(StorageOptions());
}

bool TQxCustomAppMemoryFileStorage::Settling() const
{
    return ComponentState().Contains(csLoading) || IsUpdating();
}

void TQxCustomAppMemoryFileStorage::FlushIfNameChanges()
{
    if (!Settling() && GetFullFileName() != fullFileName_) Flush();
}

void TQxCustomAppMemoryFileStorage::SetFileName(const AnsiString& Value)
{
    AnsiString name = Value;
    const AnsiString ext = ExtractFileExt(Value);
    if (!name.empty() && !DefaultExtension().empty() && (ext.empty() || ext == ".")) {
        if (name.back() == '.') name.pop_back();
        name += "." + DefaultExtension();
    }
    if (name == fileName_) return;
    FlushIfNameChanges();
    fileName_ = name;
    UpdatePhysicalReadOnly();
    if (!Settling()) Reload();
}

void TQxCustomAppMemoryFileStorage::SetLocation(TFileLocation Value)
{
    if (Value == location_) return;
    FlushIfNameChanges();
    location_ = Value;
    UpdatePhysicalReadOnly();
    if (!Settling()) Reload();
}

void TQxCustomAppMemoryFileStorage::SetOnGetFileName(const TQxAppStorageGetFileNameEvent& Value)
{
    if (!Settling()) Flush();
    onGetFileName_ = Value;
    UpdatePhysicalReadOnly();
    if (!Settling()) Reload();
}

AnsiString TQxCustomAppMemoryFileStorage::CustomFileName()
{
    AnsiString name = ActiveTranslateStringEngine() ? ActiveTranslateStringEngine()->ExpandMacros(fileName_) : fileName_;
    if (onGetFileName_) onGetFileName_(this, name);
    return name;
}

AnsiString TQxCustomAppMemoryFileStorage::GetFullFileName()
{
    if (fileName_.empty() && location_ != flCustom) return AnsiString();
    const AnsiString expanded =
        ActiveTranslateStringEngine() ? ActiveTranslateStringEngine()->ExpandMacros(fileName_) : fileName_;
    const AnsiString name = ExtractFileName(expanded);
    const AnsiString relative = IsAbsolutePathName(expanded) ? name : expanded;
    switch (location_) {
    case flCustom: return CustomFileName();
    case flWindows: return AddPathDelimiter(ExcludeTrailingPathDelimiter(GetUserConfigFolder())) + name;
    case flTemp: return AddPathDelimiter(GetHandOverFolder()) + name;
    case flExeFile: return AddPathDelimiter(GetProgramFolder()) + name;
    case flUserFolder: return AddPathDelimiter(GetXdgConfigHome()) + relative;
    }
    return AnsiString();
}

void TQxCustomAppMemoryFileStorage::UpdatePhysicalReadOnly()
{
    fullFileName_ = GetFullFileName();
    // A file made read-only is left alone; one on a file system that cannot be written is a failure to save.
    physicalReadOnly_ = FileExists(fullFileName_) && access(fullFileName_.c_str(), W_OK) != 0 && errno != EROFS;
}

bool TQxCustomAppMemoryFileStorage::NeedsReload() const
{
    if (IsUpdating() || (fileLoaded_ && !AutoReload)) return false;
    return FileStamp(fullFileName_) != recordedStamp_;
}

void TQxCustomAppMemoryFileStorage::ReportError(const AnsiString& Message)
{
    if (OnError) OnError(this, Message);
}

void TQxCustomAppMemoryFileStorage::Reload()
{
    if (IsUpdating() || ComponentState().Contains(csDesigning)) return;
    struct TReloading {
        bool& Flag;
        ~TReloading() { Flag = false; }
    } reloading{reloading_ = true};
    fileLoaded_ = true;
    UpdatePhysicalReadOnly();
    recordedStamp_ = FileStamp(fullFileName_);
    if (!FileExists(fullFileName_) && !Unreadable(fullFileName_)) {
        ClearDocument();
        return;
    }
    try {
        if (Unreadable(fullFileName_)) throw EFOpenError("Cannot open file \"" + fullFileName_ + "\"");
        if (recordedStamp_.size > UInt64(MaxFileSize))
            throw EQxForeignFile("\"" + fullFileName_ + "\" is too large for a settings file (" +
                                 IntToStr(Int64(recordedStamp_.size)) + " bytes, at most " + IntToStr(MaxFileSize) + ")");
        AnsiString leftOut;
        Guarded(fullFileName_, [&] { leftOut = ReadDocumentFile(fullFileName_); });
        if (!leftOut.empty()) ReportError(leftOut);
    } catch (const EQxForeignFile& e) {
        ClearDocument();
        SetForeignFileAside(e.Message());
    } catch (const Exception& e) {
        unreadable_ = true;
        ClearDocument();
        ReportError(e.Message());
    }
}

void TQxCustomAppMemoryFileStorage::SetForeignFileAside(const AnsiString& Reason)
{
    AnsiString aside = fullFileName_ + ".bad";
    for (Integer n = 2; FileGetAttr(aside) != -1; ++n) aside = fullFileName_ + ".bad" + IntToStr(n);
    if (IsReadOnly() || !RenameFile(fullFileName_, aside)) {
        unreadable_ = true;
        ReportError(Reason);
        return;
    }
    recordedStamp_ = FileStamp(fullFileName_);
    ReportError(Reason + "; it is kept as \"" + aside + "\"");
}

void TQxCustomAppMemoryFileStorage::Flush()
{
    const AnsiString full = GetFullFileName();
    if (full.empty() || IsReadOnly() || ComponentState().Contains(csDesigning)) return;
    try {
        const AnsiString folder = ExtractFileDir(full);
        if (!folder.empty() && !CreateFolderChain(folder))
            throw EFCreateError("Cannot create folder \"" + folder + "\"");
        Guarded(full, [&] { WriteWithBackup(full); });
    } catch (const Exception& e) {
        ReportError(e.Message());
    }
}

void TQxCustomAppMemoryFileStorage::Guarded(const AnsiString& FullFileName, const std::function<void()>& Action)
{
    if (SynchronizeFlushReload) {
        Synchronize(FullFileName, Action);
    } else {
        Action();
    }
}

void TQxCustomAppMemoryFileStorage::WriteWithBackup(const AnsiString& FullFileName)
{
    const TQxAppFileStorageOptions* options = FileOptions();
    const bool backup = options && options->BackupType != afsbtNone;
    const AnsiString backupName = BackupFileName(FullFileName);
    // The old file stays in place until the new one replaces it whole; the backup is a copy.
    if (backup && FileExists(FullFileName)) WriteFileAtomically(backupName, ReadWholeFile(FullFileName));
    WriteDocumentFile(FullFileName);
    KeepHistory(FullFileName);
    if (backup && !options->BackupKeepFileAfterFlush) DeleteFile(backupName);
}

void TQxCustomAppMemoryFileStorage::KeepHistory(const AnsiString& FullFileName)
{
    const TQxAppFileStorageOptions* options = FileOptions();
    if (!options || options->BackupHistoryCount <= 0 || options->BackupHistoryType == afsbhtNone) return;
    // The youngest backup may have; with afsbhtAllways none is too young.
    static const double Days[] = {0, 0, 1.0 / 1440, 1.0 / 96, 1.0 / 24, 1.0 / 6, 0.5, 1, 3, 7, 30};
    const TDateTime notNewerThan =
        options->BackupHistoryType == afsbhtAllways ? 0 : Now() - Days[options->BackupHistoryType];
    KeepBackupHistory(FullFileName, ExtractFileDir(FullFileName), options->BackupHistoryCount, true, notNewerThan);
}

const TPublished<TQxAppFileStorageOptions> TQxAppFileStorageOptions::Published =
    TPublished<TQxAppFileStorageOptions>()
        .Property("BackupType", &TQxAppFileStorageOptions::BackupType)
        .Default(afsbtNone)
        .Property("BackupKeepFileAfterFlush", &TQxAppFileStorageOptions::BackupKeepFileAfterFlush)
        .Default(false)
        .Property("BackupHistoryCount", &TQxAppFileStorageOptions::BackupHistoryCount)
        .Default(0)
        .Property("BackupHistoryType", &TQxAppFileStorageOptions::BackupHistoryType)
        .Default(afsbhtNone);
