#pragma once
// The registry as an INI file: every key lives in one file, Registry.ini in the user's configuration
// folder. The values of a key's section S are the INI section "<root>\<key path>\S" (the key itself for an
// empty S), for example "HKEY_CURRENT_USER\Software\Zentavor\Window". Reads never create the file.

#include "platform/rtl/IniFiles.h"

class TRegistryIniFile : public TCustomIniFile {
public:
    // RootName such as "HKEY_CURRENT_USER"; KeyPath with or without a final backslash.
    TRegistryIniFile(const AnsiString& RootName, const AnsiString& KeyPath);
    // The same on another file (tests).
    TRegistryIniFile(const AnsiString& FileName, const AnsiString& RootName, const AnsiString& KeyPath);

    // The INI section that holds Section of this key.
    AnsiString SectionName(const AnsiString& Section) const;

    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default) override;
    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) override;
    bool SectionExists(const AnsiString& Section) override;
    bool ValueExists(const AnsiString& Section, const AnsiString& Ident) override;
    void ReadSection(const AnsiString& Section, TStrings* Strings) override;
    // The sections (sub-keys) directly below the key.
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const AnsiString& Section, TStrings* Strings) override;
    // Drops the section and every section below it.
    void EraseSection(const AnsiString& Section) override;
    void DeleteKey(const AnsiString& Section, const AnsiString& Ident) override;
    void UpdateFile() override {}

private:
    TIniFile file_;
    AnsiString key_;
};
