#include "i18n/LanguageFiles.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Appends the ordinary files of Folder that match Mask, in name order.
void AddMatchingFiles(const AnsiString& Folder, const AnsiString& Mask, TStrings* Files)
{
    TSearchRec found;
    for (Integer result = FindFirst(Folder + Mask, 0, found); result == 0; result = FindNext(found)) {
        Files->Add(Folder + found.Name);
    }
}

bool IsUtf8(std::string_view Text)
{
    for (size_t pos = 0; pos < Text.size();) {
        const TUnicodeChar ch = ReadUnicodeChar(Text, pos);
        if (!ch.Valid) return false;
        pos += ch.Length;
    }
    return true;
}

AnsiString ReadBytes(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    AnsiString bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    return bytes;
}

}  // namespace

void FindLanguageFiles(const AnsiString& Folder, TStrings* Main, TStrings* User, bool Recursive, const AnsiString& Code)
{
    const AnsiString folder = IncludeTrailingPathDelimiter(Folder);
    if (Recursive) {
        TSearchRec found;
        for (Integer result = FindFirst(folder + "*", faDirectory, found); result == 0; result = FindNext(found)) {
            if ((found.Attr & faDirectory) != 0) FindLanguageFiles(folder + found.Name, Main, User, true, Code);
        }
    }
    AddMatchingFiles(folder, "*." + Code + ".lng", Main);
    AddMatchingFiles(folder, "*." + Code + ".lngz", Main);
    AddMatchingFiles(folder, "*." + Code + ".lngu", User);
}

std::vector<AnsiString> LanguageFolders(const AnsiString& Folder)
{
    if (!Folder.empty() && DirectoryExists(Folder)) return {Folder};
    const AnsiString program = GetProgramFolder();
    const AnsiString prefix = ExtractFilePath(ExcludeTrailingPathDelimiter(program));
    return {program + "Langs", prefix + "share/zentavor/Langs", program};
}

void FindLanguageFilesAtSearchPlace(const std::vector<AnsiString>& Folders, TStrings* Main, TStrings* User,
                                    bool Recursive, const AnsiString& Code)
{
    for (const AnsiString& folder : Folders) {
        FindLanguageFiles(folder, Main, User, Recursive, Code);
        if (Main->Count() > 0 || User->Count() > 0) return;
    }
}

void FilterFileNames(TStrings* Files, const TStrings* FileNames)
{
    if (FileNames->Count() == 0) return;
    for (Integer i = Files->Count() - 1; i >= 0; --i) {
        const AnsiString name = ExtractFileName(Files->Strings(i));
        bool matches = false;
        for (Integer j = 0; j < FileNames->Count() && !matches; ++j) {
            matches = MatchesMask(name, FileNames->Strings(j) + ".*.*");
        }
        if (!matches) Files->Delete(i);
    }
}

AnsiString LanguageFileCode(const AnsiString& FileName)
{
    const AnsiString code = ExtractFileExt(ChangeFileExt(ExtractFileName(FileName), ""));
    return AnsiLowerCase(Copy(code, 2, static_cast<Integer>(code.size())));
}

bool IsListedOnlyFile(const AnsiString& FileName)
{
    return SameText(ExtractFileExt(FileName), ".lngz");
}

bool IsUserFile(const AnsiString& FileName)
{
    return SameText(ExtractFileExt(FileName), ".lngu");
}

std::unique_ptr<TMemIniFile> OpenLanguageFile(const AnsiString& FileName)
{
    AnsiString text = ReadBytes(FileName);
    if (!IsIniText(text)) return nullptr;
    if (text.starts_with(ByteOrderMark)) {
        text.erase(0, ByteOrderMark.size());
    } else if (!IsUtf8(text)) {
        text = AnsiToUtf8(text);
    }
    auto file = std::make_unique<TMemIniFile>("");
    TStringList lines;
    lines.SetText(text);
    file->SetStrings(&lines);
    TStringList sections;
    file->ReadSections(&sections);
    return sections.Count() > 0 ? std::move(file) : nullptr;
}

AnsiString DecodeLanguageValue(const AnsiString& Value)
{
    const bool quoted = Value.size() >= 2 && Value.front() == '"' && Value.back() == '"';
    const AnsiString text = quoted ? Value.substr(1, Value.size() - 2) : Value;
    return StringReplace(StringReplace(text, "\\n", "\r\n", {rfReplaceAll}), "\\t", "\t", {rfReplaceAll});
}
