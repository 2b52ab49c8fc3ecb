#pragma once
// The language manager: loads the language files of a code and writes their translations into the
// published properties of a window and its components, addressed by name.
//
// Files are named <base>.<code>.lng (language files), <base>.<code>.lngu (user files, read after the
// language files) and <base>.<code>.lngz (listed, never read). The language files' keys are all kept, a
// key given twice twice (a translation applies them in order, so the later wins); a user file replaces the
// values of keys that are there. Failures are never raised; they end in LastError. A language file that fails
// keeps the language from changing; a user file that fails does not.

#include "i18n/LanguageTexts.h"
#include "platform/ui/ControlTypes.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TComponent;
class TLanguageFile;

class TLanguageManager : public TPersistent {
public:
    TLanguageManager();
    ~TLanguageManager() override;

    bool AllowSpecialProps() const { return allowSpecialProps_; }
    void SetAllowSpecialProps(bool Value) { allowSpecialProps_ = Value; }
    bool RecursiveFolder() const { return recursiveFolder_; }
    void SetRecursiveFolder(bool Value) { recursiveFolder_ = Value; }
    // The files taken by the last change of language, in the order taken.
    TStrings* ActiveFiles() const { return activeFiles_.get(); }
    // Base names that restrict which files count (none: every file).
    TStrings* FileNames() const { return fileNames_.get(); }
    // Where language files are looked for first (see SearchFolders).
    const AnsiString& Folder() const { return folder_; }
    void SetFolder(const AnsiString& Value) { folder_ = Value; }
    const AnsiString& LanguageCode() const { return languageCode_; }
    // Loads the files of Code; setting the current code again loads them again.
    void SetLanguageCode(const AnsiString& Code);
    const AnsiString& LanguageName() const { return languageName_; }
    TBiDiMode BiDiMode() const { return biDiMode_; }
    // "SECTION.PATH" keys (upper case) with their values.
    TLanguageTexts* Properties() const { return properties_.get(); }
    TLanguageTexts* Constants() const { return constants_.get(); }
    TLanguageTexts* ResourceStrings() const { return resourceStrings_.get(); }
    // The originals and translations of the "messages" section, by equal index.
    TStrings* MessageOriginals() const { return messageOriginals_.get(); }
    TStrings* MessageTranslations() const { return messageTranslations_.get(); }
    const AnsiString& LastError() const { return lastError_; }

    // Applies the loaded translations to Component and its owned components: the section is Prefix, or
    // the component's class name when Prefix is empty; OnlyComponent (when given) limits the changes to
    // that object. True when no key failed.
    bool TranslateComponent(TComponent* Component, const AnsiString& Prefix = "", TObject* OnlyComponent = nullptr);
    // One line "code=name" per language that has files.
    bool GetAvailableLanguages(TStrings* Strings);

    TNotifyEvent OnLanguageChanged;

private:
    // Loads one file (merging: replacing the values of keys that are there); false when it was not taken,
    // with the reason added to Errors when it failed.
    bool LoadLanguageFile(const AnsiString& FileName, bool Merge, std::vector<AnsiString>& Errors);
    void ApplyLanguageFile(const TLanguageFile& File, bool Merge);
    void ApplyMessages(const std::vector<AnsiString>& Lines, bool Merge);
    static void Store(TLanguageTexts& Texts, AnsiString Key, AnsiString Value, bool Merge);
    void SortTexts();
    void ClearLanguage();

    bool allowSpecialProps_ = true;
    bool recursiveFolder_ = false;
    std::unique_ptr<TStringList> activeFiles_;
    std::unique_ptr<TStringList> fileNames_;
    AnsiString folder_;
    AnsiString languageCode_;
    AnsiString languageName_;
    TBiDiMode biDiMode_ = bdLeftToRight;
    std::unique_ptr<TLanguageTexts> properties_;
    std::unique_ptr<TLanguageTexts> constants_;
    std::unique_ptr<TLanguageTexts> resourceStrings_;
    std::unique_ptr<TStringList> messageOriginals_;
    std::unique_ptr<TStringList> messageTranslations_;
    // The originals by folded text, while user files merge into them.
    std::unordered_multimap<std::u32string, Integer> messageIndex_;
    AnsiString lastError_;
};

// The program's manager, made on first use and freed at the end of the program, after the forms.
TLanguageManager* LanguageManager();
