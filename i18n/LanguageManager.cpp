#include "i18n/LanguageManager.h"

#include "i18n/LanguageFiles.h"
#include "i18n/Translation.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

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
    activeFiles_->Clear();
    languageName_.clear();
    biDiMode_ = bdLeftToRight;
}

void TLanguageManager::SetLanguageCode(const AnsiString& Code)
{
    lastError_.clear();
    if (Code.empty()) return;
    ClearLanguage();
    languageCode_ = Code;
    std::vector<AnsiString> errors;
    try {
        TStringList main, user;
        FindLanguageFilesAtSearchPlace(LanguageFolders(folder_), &main, &user, recursiveFolder_, Code);
        FilterFileNames(&main, fileNames_.get());
        FilterFileNames(&user, fileNames_.get());
        bool taken = false;
        for (TStrings* files : {static_cast<TStrings*>(&main), static_cast<TStrings*>(&user)}) {
            for (Integer i = 0; i < files->Count(); ++i) taken = LoadLanguageFile(files->Strings(i), errors) || taken;
        }
        if (!taken) {
            languageCode_.clear();
            errors.insert(errors.begin(), "Language not found (" + Code + ")");
        }
    } catch (const Exception& e) {
        errors.push_back(e.Message());
    }
    lastError_ = JoinLines(errors);
    if (OnLanguageChanged && lastError_.empty() && languageCode_ == Code) OnLanguageChanged(this);
}

bool TLanguageManager::LoadLanguageFile(const AnsiString& FileName, std::vector<AnsiString>& Errors)
{
    if (IsListedOnlyFile(FileName)) {
        activeFiles_->Add(FileName);
        return false;
    }
    try {
        const std::unique_ptr<TMemIniFile> file = OpenLanguageFile(FileName);
        if (!file) return false;
        ApplyLanguageFile(*file);
    } catch (const Exception& e) {
        Errors.push_back(e.Message());
        return false;
    }
    activeFiles_->Add(FileName);
    return true;
}

void TLanguageManager::ApplyLanguageFile(TCustomIniFile& File)
{
    if (languageName_.empty()) languageName_ = File.ReadString(LanguageFileSection, "languagename", "");
    if (File.ReadBool(LanguageFileSection, "rtl", false)) biDiMode_ = bdRightToLeft;
    ApplyConstants(File);
    TStringList sections;
    File.ReadSections(&sections);
    for (Integer i = 0; i < sections.Count(); ++i) {
        if (!IsReservedSection(sections[i])) ApplyProperties(File, sections[i]);
    }
    ApplyMessages(File);
}

void TLanguageManager::ApplyConstants(TCustomIniFile& File)
{
    TStringList lines;
    File.ReadSectionValues("constants", &lines);
    for (Integer i = 0; i < lines.Count(); ++i) {
        const AnsiString name = AnsiUpperCase(lines.Names(i));
        if (name.empty()) continue;
        TLanguageTexts* texts = name.starts_with('@') ? resourceStrings_.get() : constants_.get();
        texts->Store(name, DecodeLanguageValue(lines.ValueFromIndex(i)));
    }
}

void TLanguageManager::ApplyProperties(TCustomIniFile& File, const AnsiString& Section)
{
    TStringList lines;
    File.ReadSectionValues(Section, &lines);
    const AnsiString prefix = AnsiUpperCase(Section) + ".";
    for (Integer i = 0; i < lines.Count(); ++i) {
        const AnsiString name = lines.Names(i);
        if (!name.empty()) properties_->Store(prefix + AnsiUpperCase(name), DecodeLanguageValue(lines.ValueFromIndex(i)));
    }
}

void TLanguageManager::ApplyMessages(TCustomIniFile& File)
{
    TStringList lines;
    File.ReadSectionValues("messages", &lines);
    for (Integer i = 0; i + 1 < lines.Count(); i += 2) {
        const AnsiString original = DecodeLanguageValue(lines[i]);
        const AnsiString translation = DecodeLanguageValue(lines[i + 1]);
        const Integer index = messageOriginals_->IndexOf(original);
        if (index >= 0) {
            messageTranslations_->SetStrings(index, translation);
        } else {
            messageOriginals_->Add(original);
            messageTranslations_->Add(translation);
        }
    }
}

bool TLanguageManager::TranslateComponent(TComponent* Component, const AnsiString& Prefix, TObject* OnlyComponent)
{
    lastError_.clear();
    if (!Component) return true;
    try {
        const AnsiString prefix = AnsiUpperCase(Prefix.empty() ? Component->ClassName() : Prefix) + ".";
        const Integer first = properties_->FirstWithPrefix(prefix);
        for (Integer i = first; i >= 0 && i < properties_->Count() && properties_->HasPrefix(i, prefix); ++i) {
            const AnsiString key = properties_->Strings(i);
            const AnsiString entry = key.substr(prefix.size());  // "PATH.PROPERTY"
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
        files.AddStrings(&user);
        FilterFileNames(&files, fileNames_.get());
        for (Integer i = 0; i < files.Count(); ++i) {
            const AnsiString code = LanguageFileCode(files[i]);
            if (Strings->IndexOfName(code) >= 0 || IsListedOnlyFile(files[i])) continue;
            AnsiString name;
            try {
                if (const auto file = OpenLanguageFile(files[i]))
                    name = file->ReadString(LanguageFileSection, "languagename", "");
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
        AddExitProc([] { delete std::exchange(manager, nullptr); });
    }
    return manager;
}
