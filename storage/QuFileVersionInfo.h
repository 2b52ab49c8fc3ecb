#pragma once
// The version record of a file, read from its version resource block. Linux program files carry none, so
// the running program's block is built in from the project's version; any other file raises
// EQuFileVersionInfoError "File contains no version information".

#include "platform/classes/Sets.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TObject.h"

#include <vector>

// The fixed part of a version record (52 bytes).
struct TVSFixedFileInfo {
    Cardinal dwSignature = 0;
    Cardinal dwStrucVersion = 0;
    Cardinal dwFileVersionMS = 0, dwFileVersionLS = 0;
    Cardinal dwProductVersionMS = 0, dwProductVersionLS = 0;
    Cardinal dwFileFlagsMask = 0, dwFileFlags = 0;
    Cardinal dwFileOS = 0, dwFileType = 0, dwFileSubtype = 0;
    Cardinal dwFileDateMS = 0, dwFileDateLS = 0;
};
static_assert(sizeof(TVSFixedFileInfo) == 52);

enum TFileFlag { ffDebug, ffInfoInferred, ffPatched, ffPreRelease, ffPrivateBuild, ffSpecialBuild };
using TFileFlags = Set<TFileFlag, ffDebug, ffSpecialBuild>;

// A language of the string tables: its language id and code page.
struct TLangIdRec {
    Word LangId = 0;
    Word CodePage = 0;
};

class TQuFileVersionInfo : public TObject {
public:
    // Raises "The file %s does not exist" for a missing file, "File contains no version information" for
    // a file without a block.
    explicit TQuFileVersionInfo(const AnsiString& FileName);
    // Reads a version resource block as the platform hands it out; a block that is none raises
    // "File contains no version information".
    explicit TQuFileVersionInfo(const std::vector<Byte>& Block);

    // Key number Index (1 "Comments" ... 12 "PrivateBuild") in the current language; empty when missing.
    AnsiString VersionKeyValue(Integer Index) const;
    // The value of a key in the current language; empty when missing.
    AnsiString StringValue(const AnsiString& Key) const;
    const TVSFixedFileInfo& FixedInfo() const { return fixed_; }
    TFileFlags FileFlags() const { return fileFlags_; }
    Integer LanguageCount() const { return Integer(languages_.size()); }
    const TLangIdRec& Languages(Integer Index) const { return languages_.at(size_t(Index)); }
    const std::vector<Cardinal>& Translations() const { return translations_; }
    // Every string entry "key=value", its language's index as the object.
    TStrings* Items() const { return items_.get(); }
    // The entries of the current language; LanguageIndex selects it (0 at first).
    TStrings* ItemList() const { return itemList_.get(); }
    Integer LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(Integer Value);

private:
    void Parse(const std::vector<Byte>& Block);
    std::vector<Byte> block_;
    TVSFixedFileInfo fixed_;
    TFileFlags fileFlags_;
    std::vector<TLangIdRec> languages_;
    std::vector<Cardinal> translations_;
    std::unique_ptr<TStringList> items_ = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> itemList_ = std::make_unique<TStringList>();
    Integer languageIndex_ = 0;
};

// The names of the keys numbered 1 to 12.
AnsiString VersionKeyName(Integer Index);
// The version resource block of the running program (US English, Windows-1252).
const std::vector<Byte>& ProgramVersionBlock();
// The record of the running program.
const TQuFileVersionInfo& ProgramVersionInfo();
// The fixed part of the file's record; false for a file without a block of the right shape.
bool ReadFixedVersionInfo(const AnsiString& FileName, TVSFixedFileInfo& FixedInfo);
