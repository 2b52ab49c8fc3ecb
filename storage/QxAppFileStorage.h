#pragma once
// A settings store whose whole document is held in memory and read from, or written to, one file.

#include "platform/rtl/Files.h"
#include "storage/QxAppStorage.h"

ZV_ENUM(TFileLocation, flCustom, flWindows, flTemp, flExeFile, flUserFolder);
ZV_ENUM(TQxAppFileStorageBackupType, afsbtNone, afsbtCreateBefore, afsbtRenameAfter);
ZV_ENUM(TQxAppFileStorageBackupHistoryType, afsbhtNone, afsbhtAllways, afsbht1Minute, afsbht15Minute, afsbht1Hour,
        afsbht4Hour, afsbht12Hour, afsbht1Day, afsbht3Day, afsbht1Week, afsbht1Month);

// Raised by a storage that finds at its path a file that is none of its documents (such as a binary file).
ZV_EXCEPTION_CLASS(EQxForeignFile, EQxAppStorageError);

using TQxAppStorageGetFileNameEvent = TDelegate<void(TObject* Sender, AnsiString& FileName)>;

class TQxAppFileStorageOptions : public TQxCustomAppStorageOptions {
public:
    void Assign(TPersistent* Source) override;

    TQxAppFileStorageBackupType BackupType = afsbtNone;
    bool BackupKeepFileAfterFlush = false;
    // After each flush the file is copied onto its numbered backups ("Zentavor.~001~" ...), at most
    // BackupHistoryCount of them, unless the newest is younger than the interval of BackupHistoryType.
    Integer BackupHistoryCount = 0;
    TQxAppFileStorageBackupHistoryType BackupHistoryType = afsbhtNone;

    static const TPublished<TQxAppFileStorageOptions> Published;
};

class TQxCustomAppMemoryFileStorage : public TQxCustomAppStorage {
public:
    // The largest file Reload reads. The program writes a few kilobytes (placements, captions, four macros),
    // while the document read from a file takes many times the file's size in memory; a larger file is set
    // aside unread, as a file that is no document is.
    static constexpr Int64 MaxFileSize = Int64(4) << 20;

    explicit TQxCustomAppMemoryFileStorage(TComponent* AOwner);
    ~TQxCustomAppMemoryFileStorage() override;

    const AnsiString& FileName() const { return fileName_; }
    // Adds DefaultExtension when the name has none; reloads unless loading or updating.
    void SetFileName(const AnsiString& Value);
    TFileLocation Location() const { return location_; }
    void SetLocation(TFileLocation Value);
    const TQxAppStorageGetFileNameEvent& OnGetFileName() const { return onGetFileName_; }
    void SetOnGetFileName(const TQxAppStorageGetFileNameEvent& Value);
    // The file the document lives in; empty for none.
    AnsiString GetFullFileName();
    TQxAppFileStorageOptions* FileOptions() const;
    TClass OptionsClass() const override;

    // Writes the whole document; a failure goes to OnError and leaves the document and the old file.
    void Flush() override;
    // Reads the file; a missing file gives an empty document. Something at the path that does not read
    // as a file is reported through OnError and leaves an empty document that is not written this run.
    // A file that is no document of this storage, or larger than MaxFileSize, is reported too and renamed,
    // bytes untouched, to the first free of "<name>.bad", "<name>.bad2" ..., so that the new document is
    // written beside it; where it cannot be renamed, it is left as an unreadable file is. A document read
    // without some of its values reports them and keeps the rest.
    void Reload() override;
    // True while Reload runs: an error reported now is one of reading, not of saving.
    bool Reloading() const { return reloading_; }

    virtual AnsiString GetDocumentText() = 0;
    virtual void SetDocumentText(const AnsiString& Text) = 0;

protected:
    virtual AnsiString DefaultExtension() const { return AnsiString(); }
    virtual AnsiString CustomFileName();
    virtual void ClearDocument() = 0;
    virtual void WriteDocumentFile(const AnsiString& FullFileName) = 0;
    // Reads the document; returns, for OnError, what of the file it had to leave out (empty for nothing).
    virtual AnsiString ReadDocumentFile(const AnsiString& FullFileName) = 0;

    bool GetPhysicalReadOnly() const override { return physicalReadOnly_ || unreadable_; }
    bool NeedsReload() const override;
    void ReportError(const AnsiString& Message);

private:
    bool Settling() const;
    void FlushIfNameChanges();
    void UpdatePhysicalReadOnly();
    // Runs Action under the file's named mutex when SynchronizeFlushReload is set.
    void Guarded(const AnsiString& FullFileName, const std::function<void()>& Action);
    void SetForeignFileAside(const AnsiString& Reason);
    void WriteWithBackup(const AnsiString& FullFileName);
    void KeepHistory(const AnsiString& FullFileName);

    AnsiString fileName_;
    AnsiString fullFileName_;
    TFileLocation location_ = flExeFile;
    TQxAppStorageGetFileNameEvent onGetFileName_;
    bool physicalReadOnly_ = false;
    bool unreadable_ = false;
    bool fileLoaded_ = false;
    bool reloading_ = false;
    TFileStamp recordedStamp_;
};
