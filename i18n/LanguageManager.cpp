/*
 * Holds the texts of the current language and writes them into components. SetLanguageCode empties
 * the stores, fills them from the language files, sorts them, merges the user files over them and
 * then fires OnLanguageChanged, from which the controllers call TranslateComponent. Keys are
 * stored in upper case, so lookups work without case, and the keys of one window lie together once
 * sorted. A file or entry that fails is noted in lastError_, which each public operation clears at
 * its start, while the rest of the work goes on.
 */
#include "i18n/LanguageManager.h"

#include "i18n/LanguageFiles.h"
#include "i18n/Translation.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

#include <algorithm>

namespace {

constexpr const char* CRLF = "\r\n";

const TPublished<TLanguageManager> published =
    TPublished<TLanguageManager>()
        .Property("AllowSpecialProps", &TLanguageManager::AllowSpecialProps, &TLanguageManager::SetAllowSpecialProps)
        .Default(true)
        .Property("OnLanguageChanged", &TLanguageManager::OnLanguageChanged)
        .Property("RecursiveFolder", &TLanguageManager::RecursiveFolder, &TLanguageManager::SetRecursiveFolder)
        .Default(false)
        .Property("ActiveFiles", &TLanguageManager::ActiveFiles)
        .Property("FileNames", &TLanguageManager::FileNames)
        .Property("Folder", &TLanguageManager::Folder, &TLanguageManager::SetFolder)
        .Property("LanguageCode", &TLanguageManager::LanguageCode, &TLanguageManager::SetLanguageCode)
        .Property("LanguageName", &TLanguageManager::LanguageName)
        .Property("BiDiMode", &TLanguageManager::BiDiMode)
        .Default(bdLeftToRight)
        .Property("Properties", &TLanguageManager::Properties)
        .Property("Constants", &TLanguageManager::Constants)
        .Property("ResourceStrings", &TLanguageManager::ResourceStrings)
        .Property("LastError", &TLanguageManager::LastError);

bool IsReservedSection(const AnsiString& Section)
{
    return AnsiSameText(Section, LanguageFileSection) || AnsiSameText(Section, "constants") ||
           AnsiSameText(Section, "messages");
}

AnsiString JoinLines(const std::vector<AnsiString>& Lines)
{
    AnsiString text;
    for (const AnsiString& line : Lines) text += (text.empty() ? "" : CRLF) + line;
    return text;
}

}  // namespace

TLanguageManager::TLanguageManager()
    : activeFiles_(std::make_unique<TStringList>()),
      fileNames_(std::make_unique<TStringList>()),
      folder_(GetProgramFolder() + "Langs"),
      properties_(std::make_unique<TLanguageTexts>()),
      constants_(std::make_unique<TLanguageTexts>()),
      resourceStrings_(std::make_unique<TLanguageTexts>()),
      messageOriginals_(std::make_unique<TStringList>()),
      messageTranslations_(std::make_unique<TStringList>())
{
}

TLanguageManager::~TLanguageManager() = default;

void TLanguageManager::ClearLanguage()
{
    constants_->Clear();
    properties_->Clear();
    resourceStrings_->Clear();
    messageOriginals_->Clear();
    messageTranslations_->Clear();
    messageIndex_.clear();
    activeFiles_->Clear();
    languageName_.clear();
    biDiMode_ = bdLeftToRight;
}

void TLanguageManager::SetLanguageCode(const AnsiString& Code)
{
    lastError_.clear();
    // An empty code keeps the language in force and only clears the last error.
    if (Code.empty()) return;
    ClearLanguage();
    languageCode_ = Code;
    // Gathered apart from lastError_, which TranslateComponent clears while the change event runs.
    std::vector<AnsiString> errors;
    bool languageFailed = true;
    try {
        TStringList main, user;
        FindLanguageFilesAtSearchPlace(LanguageFolders(folder_), &main, &user, recursiveFolder_, Code);
        FilterFileNames(&main, fileNames_.get());
        FilterFileNames(&user, fileNames_.get());
        if (main.Count() == 0 && user.Count() == 0) {
            // Emptying the code keeps the change event from firing below and tells callers that no
            // language was loaded. User files alone are enough to count as a language.
            languageCode_.clear();
            errors.push_back("Language not found (" + Code + ")");
        }
        for (Integer i = 0; i < main.Count(); ++i) LoadLanguageFile(main[i], false, errors);
        // Taken before the user files are read, so their errors do not hold back the event.
        // Listed-only files add no error and do not count as a failure.
        languageFailed = !errors.empty();
        // The language files append their keys in file order; sorting must come before the user
        // files merge into them and before any lookup by prefix.
        SortTexts();
        // A user file that fails is reported; the language files stay in force.
        for (Integer i = 0; i < user.Count(); ++i) LoadLanguageFile(user[i], true, errors);
    } catch (const Exception& e) {
        // Texts stored before the exception need sorting as well, since they stay in the stores.
        SortTexts();
        errors.push_back(e.Message());
    }
    messageIndex_.clear();
    if (OnLanguageChanged && !languageFailed && languageCode_ == Code) OnLanguageChanged(this);
    // The translations of the change report their own failures.
    lastError_ = JoinLines(errors);
}

void TLanguageManager::SortTexts()
{
    for (TLanguageTexts* texts : {constants_.get(), properties_.get(), resourceStrings_.get()}) texts->SortKeys();
}

bool TLanguageManager::LoadLanguageFile(const AnsiString& FileName, bool Merge, std::vector<AnsiString>& Errors)
{
    if (IsListedOnlyFile(FileName)) {
        activeFiles_->Add(FileName);
        return false;
    }
    try {
        // The file is parsed whole before any text is stored, so one that cannot be read leaves
        // nothing behind and is not listed as active.
        ApplyLanguageFile(ReadLanguageFile(FileName), Merge);
    } catch (const Exception& e) {
        Errors.push_back(e.Message());
        return false;
    }
    activeFiles_->Add(FileName);
    return true;
}

void TLanguageManager::ApplyLanguageFile(const TLanguageFile& File, bool Merge)
{
    // The first file with a name wins, so a user file cannot rename the language. Below, a file
    // can switch to right-to-left but not back.
    if (languageName_.empty()) languageName_ = File.ReadString(LanguageFileSection, "languagename", "");
    if (File.ReadBool(LanguageFileSection, "rtl", false)) biDiMode_ = bdRightToLeft;
    for (const AnsiString& line : File.Lines("constants")) {
        const auto [name, value] = SplitLanguageLine(line);
        AnsiString key = AnsiUpperCase(AnsiString(name));
        if (key.empty()) continue;
        // A constant whose name starts with "@" is kept as the translation of a resource string.
        TLanguageTexts* texts = key.starts_with('@') ? resourceStrings_.get() : constants_.get();
        Store(*texts, std::move(key), DecodeLanguageValue(value), Merge);
    }
    std::vector<const TLanguageFile::TSection*> sections;
    for (const TLanguageFile::TSection& section : File.Sections())
        if (!IsReservedSection(section.Name)) sections.push_back(&section);
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto* a, const auto* b) { return AnsiCompareText(a->Name, b->Name) < 0; });
    for (const TLanguageFile::TSection* section : sections) {
        // The line "Button1.Caption=OK" in section "TMainForm" is stored under
        // "TMAINFORM.BUTTON1.CAPTION".
        const AnsiString prefix = AnsiUpperCase(section->Name) + ".";
        for (const AnsiString& line : section->Lines) {
            const auto [name, value] = SplitLanguageLine(line);
            if (!name.empty()) Store(*properties_, prefix + AnsiUpperCase(AnsiString(name)), DecodeLanguageValue(value), Merge);
        }
    }
    ApplyMessages(File.Lines("messages"), Merge);
    if (Merge)
        for (TLanguageTexts* texts : {constants_.get(), properties_.get(), resourceStrings_.get()}) texts->EndMerge();
}

void TLanguageManager::Store(TLanguageTexts& Texts, AnsiString Key, AnsiString Value, bool Merge)
{
    if (Merge) {
        Texts.Merge(Key, std::move(Value));
    } else {
        Texts.Append(std::move(Key), std::move(Value));
    }
}

void TLanguageManager::ApplyMessages(const std::vector<AnsiString>& Lines, bool Merge)
{
    // The first merge indexes the originals that the language files gave; later user files find
    // the index filled and kept up to date below.
    if (Merge && messageIndex_.empty()) {
        for (Integer i = 0; i < messageOriginals_->Count(); ++i)
            messageIndex_.emplace(FoldedText(messageOriginals_->Strings(i)), i);
    }
    // Lines go in pairs, original then translation; a last line without a partner is dropped. The
    // parser leaves out blank lines, so an empty translation has to be written as "" to keep the
    // pairs in step.
    for (size_t i = 0; i + 1 < Lines.size(); i += 2) {
        AnsiString original = DecodeLanguageValue(Lines[i]);
        AnsiString translation = DecodeLanguageValue(Lines[i + 1]);
        if (Merge) {
            std::u32string folded = FoldedText(original);
            const auto [first, last] = messageIndex_.equal_range(folded);
            if (first != last) {
                // Several language files may hold the same original, and each copy gets the user's
                // translation.
                for (auto it = first; it != last; ++it) messageTranslations_->SetStrings(it->second, translation);
                continue;
            }
            // Entered before the Add below, so Count is the position the new message is about to
            // take.
            messageIndex_.emplace(std::move(folded), messageOriginals_->Count());
        }
        messageOriginals_->Add(std::move(original));
        messageTranslations_->Add(std::move(translation));
    }
}

bool TLanguageManager::TranslateComponent(TComponent* Component, const AnsiString& Prefix, TObject* OnlyComponent)
{
    lastError_.clear();
    if (!Component) return true;
    try {
        // The final dot keeps "TMAIN" from matching the keys of "TMAINFORM".
        const AnsiString prefix = AnsiUpperCase(Prefix.empty() ? Component->ClassName() : Prefix) + ".";
        const Integer first = properties_->FirstWithPrefix(prefix);
        // Sorted keys with one prefix are neighbours, so the loop ends at the first other key; a
        // negative index means there are none.
        for (Integer i = first; i >= 0 && i < properties_->Count() && properties_->HasPrefix(i, prefix); ++i) {
            const AnsiString key = properties_->Strings(i);
            const AnsiString entry = key.substr(prefix.size());  // "PATH.PROPERTY"
            // After the prefix, "BUTTON1.CAPTION" splits into path "BUTTON1" and property
            // "CAPTION". For a plain "CAPTION" the path is empty, and npos + 1 wraps to 0, so the
            // whole entry is the property.
            const size_t dot = entry.rfind('.');
            const AnsiString path = dot == AnsiString::npos ? AnsiString() : entry.substr(0, dot);
            try {
                ApplyTranslation(Component, path, entry.substr(dot + 1), properties_->ValueAt(i), OnlyComponent,
                                 allowSpecialProps_);
            } catch (const Exception& e) {
                lastError_ += AnsiString(CRLF) + CRLF + "TLanguageManager (" + key + "):" + CRLF + "      " + e.Message();
            }
        }
    } catch (const Exception& e) {
        lastError_ += AnsiString(CRLF) + CRLF + "TLanguageManager:" + CRLF + "      " + e.Message();
    }
    return lastError_.empty();
}

bool TLanguageManager::GetAvailableLanguages(TStrings* Strings)
{
    lastError_.clear();
    Strings->Clear();
    try {
        TStringList files, user;
        FindLanguageFilesAtSearchPlace(LanguageFolders(folder_), &files, &user, recursiveFolder_, "*");
        // User files come last, so a code takes its name from a language file where one has it.
        files.AddStrings(&user);
        FilterFileNames(&files, fileNames_.get());
        for (Integer i = 0; i < files.Count(); ++i) {
            const AnsiString code = LanguageFileCode(files[i]);
            // A code that already has a name is not read again; one whose file gave no name is
            // tried with the next file.
            if (Strings->IndexOfName(code) >= 0 || IsListedOnlyFile(files[i])) continue;
            AnsiString name;
            try {
                name = ReadLanguageFile(files[i]).ReadString(LanguageFileSection, "languagename", "");
            } catch (const Exception&) {
                // a file that cannot be read names no language
            }
            if (!name.empty()) Strings->Add(code + "=" + name);
        }
    } catch (const Exception& e) {
        lastError_ = e.Message();
        return false;
    }
    return true;
}

TLanguageManager* LanguageManager()
{
    static TLanguageManager* manager = nullptr;
    if (!manager) {
        manager = new TLanguageManager();
        // The pointer is null before the destructor runs, so no call can be handed the object
        // while it is being destroyed.
        AddExitProc([] { delete std::exchange(manager, nullptr); });
    }
    return manager;
}
