#pragma once
// The INI form of the file storage: a path's last element is the key, the rest the section.

#include "storage/QxAppFileStorage.h"

#include <memory>

class TMemIniFile;

class TQxAppIniStorageOptions : public TQxAppFileStorageOptions {
public:
    TQxAppIniStorageOptions() { FloatAsString = false; }
    void Assign(TPersistent* Source) override;

    // Backslashes and line breaks of every value are escaped as "\\" and "\n".
    bool ReplaceCRLF = false;
    // Values with blanks at either end, or enclosed in double quotes, are written in double quotes.
    bool PreserveLeadingTrailingBlanks = false;

    static const TPublished<TQxAppIniStorageOptions> Published;
};

class TQxCustomAppIniStorage : public TQxCustomAppMemoryFileStorage {
public:
    explicit TQxCustomAppIniStorage(TComponent* AOwner);
    ~TQxCustomAppIniStorage() override;

    const AnsiString& DefaultSection() const { return defaultSection_; }
    void SetDefaultSection(const AnsiString& Value) { defaultSection_ = Value; }
    TQxAppIniStorageOptions* IniOptions() const;
    TClass OptionsClass() const override;
    void SplitKeyPath(const AnsiString& Path, AnsiString& Folder, AnsiString& Key) const override;

    AnsiString GetDocumentText() override;
    void SetDocumentText(const AnsiString& Text) override;

protected:
    AnsiString DefaultExtension() const override { return "ini"; }
    void ClearDocument() override;
    void WriteDocumentFile(const AnsiString& FullFileName) override;
    // A file with a character that no settings file holds is foreign, unless only values hold it: those
    // are left out and named.
    AnsiString ReadDocumentFile(const AnsiString& FullFileName) override;

    virtual AnsiString ReadIniValue(const AnsiString& Section, const AnsiString& Key);
    virtual void WriteIniValue(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value);
    virtual void RemoveIniValue(const AnsiString& Section, const AnsiString& Key);

    void RawListFolders(const AnsiString& Path, TStrings* List, bool ListsAsValues) override;
    void RawListValues(const AnsiString& Path, TStrings* List, bool ListsAsValues) override;
    bool RawIsFolder(const AnsiString& Path, bool ListIsValue) override;
    bool RawPathExists(const AnsiString& Path) override;
    bool RawValueExists(const AnsiString& Path) override;
    void RawDeleteValue(const AnsiString& Path) override;
    void RawDeleteSubTree(const AnsiString& Path) override;
    Integer RawReadInteger(const AnsiString& Path, Integer Default) override;
    void RawWriteInteger(const AnsiString& Path, Integer Value) override;
    Extended RawReadFloat(const AnsiString& Path, Extended Default) override;
    void RawWriteFloat(const AnsiString& Path, Extended Value) override;
    AnsiString RawReadString(const AnsiString& Path, const AnsiString& Default) override;
    void RawWriteString(const AnsiString& Path, const AnsiString& Value) override;
    Integer RawReadBinary(const AnsiString& Path, void* Buffer, Integer Size) override;
    void RawWriteBinary(const AnsiString& Path, const void* Buffer, Integer Size) override;

private:
    // Raises "TQxAppIniFileStorage.ReadValue: Section undefined" when no section results.
    AnsiString EffectiveSection(const AnsiString& Section) const;
    bool IniValueExists(const AnsiString& Section, const AnsiString& Key);
    void SectionAndKey(const AnsiString& Path, AnsiString& Section, AnsiString& Key) const;

    std::unique_ptr<TMemIniFile> document_;
    AnsiString defaultSection_;
};

class TQxAppIniFileStorage : public TQxCustomAppIniStorage {
public:
    explicit TQxAppIniFileStorage(TComponent* AOwner);
    ~TQxAppIniFileStorage() override;

    static const TPublished<TQxAppIniFileStorage> Published;
};

// The 80-bit extended layout of a value (64-bit significand with its integer bit, 15-bit exponent,
// sign), lowest byte first; and back.
void ExtendedToBytes(Extended Value, unsigned char (&Bytes)[10]);
Extended BytesToExtended(const unsigned char (&Bytes)[10]);
