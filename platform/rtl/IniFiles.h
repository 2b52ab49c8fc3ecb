#pragma once
// INI files: TCustomIniFile, the in-memory TMemIniFile and the write-through TIniFile.
//
// Both keep the file as a TIniDocument (see IniDocument.h for how the text is read and written: comments,
// blank lines, line order and line breaks survive, section and key names ignore case, the first of
// duplicates counts). Files are UTF-8; a missing file reads as an empty document, and a file that exists
// but cannot be read raises EFOpenError. Files are written whole through WriteFileAtomically, so a
// failed write raises and leaves the old file as it was.
//
// Typed values are text: integers in decimal (read also as "$" or "0x" hexadecimal), Booleans as "1" and
// "0" (read: 0 is false, any other number true), floats and dates by a TFormatSettings (the program's
// FormatSettings() unless one is passed), binary data as upper-case hexadecimal. A text that does not
// convert reads as the default.

#include "platform/rtl/Files.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/TObject.h"

#include <functional>

class TStream;
class TStrings;

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(const AnsiString& FileName) : fileName_(FileName) {}

    const AnsiString& FileName() const { return fileName_; }

    virtual AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default) = 0;
    virtual void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) = 0;
    Integer ReadInteger(const AnsiString& Section, const AnsiString& Ident, Integer Default);
    void WriteInteger(const AnsiString& Section, const AnsiString& Ident, Integer Value);
    bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default);
    void WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value);
    Double ReadFloat(const AnsiString& Section, const AnsiString& Name, Double Default,
                     const TFormatSettings& Settings = FormatSettings());
    void WriteFloat(const AnsiString& Section, const AnsiString& Name, Double Value,
                    const TFormatSettings& Settings = FormatSettings());
    TDateTime ReadDate(const AnsiString& Section, const AnsiString& Name, TDateTime Default,
                       const TFormatSettings& Settings = FormatSettings());
    void WriteDate(const AnsiString& Section, const AnsiString& Name, TDateTime Value,
                   const TFormatSettings& Settings = FormatSettings());
    TDateTime ReadTime(const AnsiString& Section, const AnsiString& Name, TDateTime Default,
                       const TFormatSettings& Settings = FormatSettings());
    void WriteTime(const AnsiString& Section, const AnsiString& Name, TDateTime Value,
                   const TFormatSettings& Settings = FormatSettings());
    TDateTime ReadDateTime(const AnsiString& Section, const AnsiString& Name, TDateTime Default,
                           const TFormatSettings& Settings = FormatSettings());
    void WriteDateTime(const AnsiString& Section, const AnsiString& Name, TDateTime Value,
                       const TFormatSettings& Settings = FormatSettings());
    // Writes the decoded bytes to Value at its position and returns their number; a missing key or a
    // text that is not an even number of hexadecimal digits gives 0 and leaves Value alone.
    Integer ReadBinaryStream(const AnsiString& Section, const AnsiString& Name, TStream* Value);
    // Stores the bytes of Value from its position to its end.
    void WriteBinaryStream(const AnsiString& Section, const AnsiString& Name, TStream* Value);

    virtual bool SectionExists(const AnsiString& Section) = 0;
    virtual bool ValueExists(const AnsiString& Section, const AnsiString& Ident) = 0;
    // Each of these clears Strings first. ReadSection gives the key names, ReadSections the section names
    // (each once), ReadSectionValues the section's "name=value" lines and its other non-comment lines.
    virtual void ReadSection(const AnsiString& Section, TStrings* Strings) = 0;
    virtual void ReadSections(TStrings* Strings) = 0;
    virtual void ReadSectionValues(const AnsiString& Section, TStrings* Strings) = 0;
    virtual void EraseSection(const AnsiString& Section) = 0;
    virtual void DeleteKey(const AnsiString& Section, const AnsiString& Ident) = 0;
    // Brings the file up to date with the object.
    virtual void UpdateFile() = 0;

protected:
    void SetFileName(const AnsiString& FileName) { fileName_ = FileName; }

private:
    AnsiString fileName_;
};

// The operations of both INI file classes on an in-memory document; the descendants decide when the file
// is read and written.
class TDocumentIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;

    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default) override;
    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) override;
    bool SectionExists(const AnsiString& Section) override;
    bool ValueExists(const AnsiString& Section, const AnsiString& Ident) override;
    void ReadSection(const AnsiString& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const AnsiString& Section, TStrings* Strings) override;
    void EraseSection(const AnsiString& Section) override;
    void DeleteKey(const AnsiString& Section, const AnsiString& Ident) override;

protected:
    using TEdit = std::function<bool(TIniDocument&)>;

    // The document as reads see it.
    virtual const TIniDocument& Current() = 0;
    // Applies an edit, which returns whether it changed the document.
    virtual void Change(const TEdit& Edit) = 0;
    // The file's content; an empty document with this one's settings when the file is missing.
    TIniDocument ReadFile() const;

    TIniDocument document_;
};

// The whole file in memory: read when the object is made (and by Rename), written only by UpdateFile.
class TMemIniFile : public TDocumentIniFile {
public:
    explicit TMemIniFile(const AnsiString& FileName);

    void UpdateFile() override;
    void Clear();
    // The document's lines, comments and blank lines included (the list is cleared first).
    void GetStrings(TStrings* List);
    // Replaces the document by the lines of List; the line break style of the file stays.
    void SetStrings(TStrings* List);
    // Takes a new file name; with Reload the document is read from that file.
    void Rename(const AnsiString& FileName, bool Reload);
    bool CaseSensitive() const { return document_.CaseSensitive(); }
    void SetCaseSensitive(bool Value) { document_.SetCaseSensitive(Value); }
    // Leaves out the values that a file cannot hold (see TIniDocument) and names them.
    std::vector<TIniValueName> DropUnreadableValues() { return document_.DropUnreadableValues(); }

protected:
    const TIniDocument& Current() override { return document_; }
    void Change(const TEdit& Edit) override { Edit(document_); }
};

// Every call sees the file as it is on disk (it is read again when it changed) and every change is
// written at once; a change whose write fails raises and is not kept. UpdateFile has nothing to do.
class TIniFile : public TDocumentIniFile {
public:
    explicit TIniFile(const AnsiString& FileName);

    void UpdateFile() override {}

protected:
    const TIniDocument& Current() override;
    void Change(const TEdit& Edit) override;

private:
    void ReloadIfChanged();

    TFileStamp stamp_;
};
