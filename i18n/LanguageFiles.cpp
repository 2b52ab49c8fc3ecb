/*
 * Finds language files by name and turns their bytes into sections of trimmed lines. A search
 * takes the first folder that holds a match; the filter and the code helpers work on the names
 * found. Reading goes from bytes to UTF-8 text to TLanguageFile, and a file that is too large or
 * has too long a line raises an exception naming it. Section and entry names are compared in
 * folded form, and values keep their escapes until the caller passes them to DecodeLanguageValue.
 */
#include "i18n/LanguageFiles.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniDocument.h"
#include "platform/rtl/LineSplit.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr const char* SNoLanguageFile = "%s is no language file";
constexpr const char* SLineTooLong = "%s, line %d: the line is longer than %d characters";

// The characters of UTF-8 text: the bytes that start one.
size_t CharacterCount(std::string_view Text)
{
    // Bytes of the form 10xxxxxx continue a character: "é" is C3 A9 in UTF-8 and counts once.
    return static_cast<size_t>(
        std::count_if(Text.begin(), Text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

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
    return ReadToEnd(&stream, MaxLanguageFileSize, "a language file");
}

// Runs Read on a language file; a file too large and a lack of memory raise Exception naming the file.
void ReadNamed(const AnsiString& FileName, const std::function<void()>& Read)
{
    try {
        ReadInMemory(Read);
    } catch (const EReadError& e) {
        throw Exception(Format("%s: %s", {FileName, e.Message()}));
    }
}

// The file's text as UTF-8; empty when it is no text.
AnsiString LanguageText(const AnsiString& FileName)
{
    AnsiString text = ReadBytes(FileName);
    // An empty text has no section, which is how both callers recognise a file that is no language
    // file.
    if (!IsIniText(text)) return {};
    if (text.starts_with(Utf8ByteOrderMark)) {
        text.erase(0, Utf8ByteOrderMark.size());
    } else if (!IsUtf8(text)) {
        // A lone E9, "é" in Windows-1252, is no valid UTF-8 when an ASCII letter follows, and so
        // leads here; pure ASCII passes as UTF-8 and needs no conversion.
        text = AnsiToUtf8(text);
    }
    return text;
}

std::string_view Trimmed(std::string_view Text)
{
    // Without the cast, bytes from 80 (hex) up would be negative where char is signed and be cut
    // off as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!Text.empty() && blank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && blank(Text.back())) Text.remove_suffix(1);
    return Text;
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
    // The delimiter goes first, as ExtractFilePath would otherwise return the program's own
    // folder: "/usr/bin/" must give "/usr/".
    const AnsiString prefix = ExtractFilePath(ExcludeTrailingPathDelimiter(program));
    return {program + "Langs", prefix + "share/zentavor/Langs", program};
}

void FindLanguageFilesAtSearchPlace(const std::vector<AnsiString>& Folders, TStrings* Main, TStrings* User,
                                    bool Recursive, const AnsiString& Code)
{
    for (const AnsiString& folder : Folders) {
        FindLanguageFiles(folder, Main, User, Recursive, Code);
        // Both lists must come in empty, since entries already there would end the search at the
        // first folder. Names are filtered only afterwards by the callers, so a folder whose files
        // are all filtered out still ends it.
        if (Main->Count() > 0 || User->Count() > 0) return;
    }
}

void FilterFileNames(TStrings* Files, const TStrings* FileNames)
{
    if (FileNames->Count() == 0) return;
    // Runs backwards because Delete moves the later entries down.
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
    // "x.de.lng" becomes "x.de", whose extension is ".de"; Copy counts from 1, so 2 skips the dot.
    // "de.lng" has no second extension and gives an empty code.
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

TLanguageFile ReadLanguageFile(const AnsiString& FileName)
{
    std::optional<TLanguageFile> file;
    // Parsing runs inside ReadNamed too, so that memory running out there is reported with the
    // file's name.
    ReadNamed(FileName, [&] { file.emplace(LanguageText(FileName), FileName); });
    if (file->Sections().empty()) throw Exception(Format(SNoLanguageFile, {FileName}));
    return std::move(*file);
}

std::unique_ptr<TMemIniFile> OpenLanguageFile(const AnsiString& FileName)
{
    std::unique_ptr<TMemIniFile> file;
    ReadNamed(FileName, [&] {
        const AnsiString text = LanguageText(FileName);
        // Parsed only for its checks: a line that is too long raises, and a text without sections
        // leaves the result null.
        if (TLanguageFile(text, FileName).Sections().empty()) return;
        file = std::make_unique<TMemIniFile>("");
        TStringList lines;
        lines.SetText(text);
        file->SetStrings(&lines);
    });
    return file;
}

TLanguageFile::TLanguageFile(std::string_view Text, const AnsiString& Name)
{
    TSection* section = nullptr;
    Integer number = 0;
    ForEachTextLine(Text, [&](std::string_view line) {
        ++number;
        // Characters never outnumber bytes, so only a line over the limit in bytes is counted:
        // 5000 bytes of two-byte characters are 2500 characters and pass.
        if (line.size() > MaxLanguageLine && CharacterCount(line) > MaxLanguageLine)
            throw Exception(Format(SLineTooLong, {Name, number, Integer(MaxLanguageLine)}));
        line = Trimmed(line);
        if (line.empty() || line.front() == ';') return;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const AnsiString name(Trimmed(line.substr(1, line.size() - 2)));
            // The index holds positions, not pointers, because push_back may move the sections;
            // the section pointer is set anew right after. "[Messages]" and "[ messages ]" share
            // one entry.
            const auto [place, added] = index_.try_emplace(FoldedText(name), sections_.size());
            if (added) sections_.push_back({name, {}});
            section = &sections_[place->second];
        } else if (section) {
            // Only the first "=" separates: "a = b = c" is kept as "a=b = c". Lines before the
            // first section never get here.
            const size_t equals = line.find('=');
            if (equals == std::string_view::npos) {
                section->Lines.emplace_back(line);
            } else {
                AnsiString entry(Trimmed(line.substr(0, equals)));
                entry += '=';
                entry += Trimmed(line.substr(equals + 1));
                section->Lines.push_back(std::move(entry));
            }
        }
    });
}

const std::vector<AnsiString>& TLanguageFile::Lines(const AnsiString& Section) const
{
    static const std::vector<AnsiString> none;
    const auto found = index_.find(FoldedText(Section));
    return found == index_.end() ? none : sections_[found->second].Lines;
}

AnsiString TLanguageFile::ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default) const
{
    const std::u32string ident = FoldedText(Ident);
    for (const AnsiString& line : Lines(Section)) {
        const auto [name, value] = SplitLanguageLine(line);
        // The name is shorter than the line only when there is an "="; a bare line never matches.
        if (name.size() < line.size() && FoldedText(name) == ident) return AnsiString(value);
    }
    return Default;
}

bool TLanguageFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) const
{
    // Text that is no number, such as "true", gives Default, as a missing entry does.
    return StrToIntDef(ReadString(Section, Ident, ""), Default ? 1 : 0) != 0;
}

std::pair<std::string_view, std::string_view> SplitLanguageLine(std::string_view Line)
{
    const size_t equals = Line.find('=');
    if (equals == std::string_view::npos) return {Line, {}};
    // Both parts are views into the text behind Line, which must outlive them.
    return {Line.substr(0, equals), Line.substr(equals + 1)};
}

std::u32string FoldedText(std::string_view Text)
{
    std::u32string folded;
    folded.reserve(Text.size());
    for (size_t pos = 0; pos < Text.size();) {
        const TUnicodeChar ch = ReadFoldedChar(Text, pos);
        folded += ch.Code;
        pos += ch.Length;
    }
    return folded;
}

AnsiString DecodeLanguageValue(std::string_view Value)
{
    if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"') Value = Value.substr(1, Value.size() - 2);
    AnsiString text;
    text.reserve(Value.size());
    for (size_t i = 0; i < Value.size(); ++i) {
        // A follower is looked at only after a backslash. Other pairs stay as they are, so "\x"
        // keeps both characters, and of "\\n" the first backslash stays and the rest becomes a
        // line break.
        const char next = i + 1 < Value.size() && Value[i] == '\\' ? Value[i + 1] : '\0';
        if (next == 'n') {
            text += "\r\n";
            ++i;
        } else if (next == 't') {
            text += '\t';
            ++i;
        } else {
            text += Value[i];
        }
    }
    return text;
}
