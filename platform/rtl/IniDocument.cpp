/*
 * Parses INI text into a list of classified lines and answers lookups and edits by scanning that
 * list. ParseLine decides the kind of a line and records where its name and value lie; the
 * constructor, SetLines, InsertLine and Write all go through it, so stored offsets match the
 * stored text. Public methods first turn the caller's names into lookup names, and the private
 * helpers expect them in that form. Deletions mark lines in a vector of flags and leave the
 * removal to RemoveLines. Text joins the lines and their breaks again.
 */
#include "platform/rtl/IniDocument.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LineSplit.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr const char* SInvalidSection = "'%s' is not a valid INI section name";
constexpr const char* SInvalidKey = "'%s' is not a valid INI key";
constexpr const char* SInvalidValue = "The value of the INI key '%s' holds a line break";
constexpr const char* SControlInValue = "The value of the INI key '%s' holds a control character";

bool IsBlank(char c)
{
    // The cast matters for UTF-8: as a signed char, a byte from 0x80 up would be negative and
    // count as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A byte that makes text no INI text.
bool IsForeignControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f';
}

// Whether a name or value can stand in one line and read back.
bool IsLineText(std::string_view s)
{
    return IsIniText(s) && !HasLineBreak(s);
}

// Narrows [begin, end) so that it neither begins nor ends with a blank.
void TrimRange(const AnsiString& text, size_t& begin, size_t& end)
{
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
}

}  // namespace

bool IsIniText(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), IsForeignControl);
}

TIniDocument::TIniDocument(std::string_view text)
{
    // The mark has to go before the split, or it would become part of the first line and hide a
    // header there.
    if (text.starts_with(Utf8ByteOrderMark)) {
        byteOrderMark_ = true;
        text.remove_prefix(Utf8ByteOrderMark.size());
    }
    AnsiString firstBreak;
    lines_ = SplitLines(text, &firstBreak);
    if (!firstBreak.empty()) lineBreak_ = firstBreak;
}

// Tests run in a fixed order, and the first match wins: ";a=b" is a comment and "[a=b]" a header,
// though both hold a "=".
TIniDocument::TLine TIniDocument::ParseLine(AnsiString text, AnsiString lineBreak)
{
    TLine line;
    line.text = std::move(text);
    line.lineBreak = std::move(lineBreak);
    // The parameter has been moved from, so the parsing reads the line's own copy; all offsets
    // refer to it.
    const AnsiString& s = line.text;
    size_t begin = 0, end = s.size();
    TrimRange(s, begin, end);
    if (begin == end) {
        line.kind = TLineKind::Blank;
    } else if (s[begin] == ';') {
        line.kind = TLineKind::Comment;
    } else if (end - begin >= 2 && s[begin] == '[' && s[end - 1] == ']') {
        size_t nameBegin = begin + 1, nameEnd = end - 1;
        TrimRange(s, nameBegin, nameEnd);
        line.kind = TLineKind::Header;
        line.name = s.substr(nameBegin, nameEnd - nameBegin);
        line.foldedName = AnsiUpperCase(line.name);
    } else {
        line.kind = TLineKind::Other;
        line.equalsPos = s.find('=', begin);
        // Without a "=" the position is npos, which is never below end, so the line stays Other
        // with an empty name.
        if (line.equalsPos < end) {
            size_t nameEnd = line.equalsPos;
            TrimRange(s, begin, nameEnd);
            line.name = s.substr(begin, nameEnd - begin);
            // A line such as "=x" stays Other and is not found by key, but its value range is
            // still set for SectionLines.
            if (!line.name.empty()) {
                line.kind = TLineKind::Entry;
                line.foldedName = AnsiUpperCase(line.name);
            }
            line.valueBegin = line.equalsPos + 1;
            line.valueEnd = end;
            TrimRange(s, line.valueBegin, line.valueEnd);
            // An empty value is written after any blanks that follow the "=".
            if (line.valueBegin == line.valueEnd) line.valueBegin = line.valueEnd = s.size();
        }
    }
    return line;
}

std::vector<TIniDocument::TLine> TIniDocument::SplitLines(std::string_view text, AnsiString* firstBreak)
{
    std::vector<TLine> lines;
    ForEachTextLineWithBreak(text, [&](std::string_view line, std::string_view lineBreak) {
        // Only the first line's break is kept as the document's style; a later line fills it only
        // while it is still empty.
        if (firstBreak && firstBreak->empty()) *firstBreak = lineBreak;
        lines.push_back(ParseLine(AnsiString(line), AnsiString(lineBreak)));
    });
    return lines;
}

AnsiString TIniDocument::Text() const
{
    AnsiString text(byteOrderMark_ ? Utf8ByteOrderMark : "");
    for (const TLine& line : lines_) {
        text += line.text;
        text += line.lineBreak;
    }
    return text;
}

std::vector<AnsiString> TIniDocument::Lines() const
{
    std::vector<AnsiString> lines;
    lines.reserve(lines_.size());
    for (const TLine& line : lines_) lines.push_back(line.text);
    return lines;
}

void TIniDocument::SetLines(std::string_view text)
{
    lines_ = SplitLines(text, nullptr);
    // The last line gets a break too, even when the given text ended without one.
    for (TLine& line : lines_) line.lineBreak = lineBreak_;
}

void TIniDocument::Clear()
{
    lines_.clear();
}

AnsiString TIniDocument::LookupName(const AnsiString& name) const
{
    return caseSensitive_ ? Trim(name) : AnsiUpperCase(Trim(name));
}

// The lookup name must come from LookupName under the current case setting, since it is compared
// exactly with either the name as written or its upper-case form.
bool TIniDocument::Matches(const TLine& line, const AnsiString& lookupName) const
{
    return (caseSensitive_ ? line.name : line.foldedName) == lookupName;
}

template <class F>
void TIniDocument::ForEachLineOf(const AnsiString& section, F visit) const
{
    // Starts false, so lines before the first header belong to no section. Each header decides
    // anew, which joins the scattered parts of one section.
    bool inside = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == TLineKind::Header)
            inside = Matches(lines_[i], section);
        else if (inside && !visit(i))
            return;
    }
}

// Both arguments are lookup names. The visitor returns false once found is set, which ends the
// scan at the first occurrence; npos means there is none.
size_t TIniDocument::FindEntry(const AnsiString& section, const AnsiString& key) const
{
    size_t found = AnsiString::npos;
    ForEachLineOf(section, [&](size_t i) {
        if (lines_[i].kind == TLineKind::Entry && Matches(lines_[i], key)) found = i;
        return found == AnsiString::npos;
    });
    return found;
}

bool TIniDocument::SectionExists(const AnsiString& section) const
{
    const AnsiString name = LookupName(section);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const TLine& line) { return line.kind == TLineKind::Header && Matches(line, name); });
}

bool TIniDocument::ValueExists(const AnsiString& section, const AnsiString& key) const
{
    return FindEntry(LookupName(section), LookupName(key)) != AnsiString::npos;
}

bool TIniDocument::Read(const AnsiString& section, const AnsiString& key, AnsiString& value) const
{
    size_t i = FindEntry(LookupName(section), LookupName(key));
    // On a miss the caller's value is left untouched.
    if (i == AnsiString::npos) return false;
    const TLine& line = lines_[i];
    value = line.text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    return true;
}

std::vector<AnsiString> TIniDocument::SectionNames() const
{
    std::vector<AnsiString> names;
    std::unordered_set<AnsiString> seen;
    // Duplicates are detected by the form used for comparison, but the first spelling is returned:
    // "[Main]" and "[MAIN]" yield just "Main" when case is ignored.
    for (const TLine& line : lines_)
        if (line.kind == TLineKind::Header && seen.insert(caseSensitive_ ? line.name : line.foldedName).second)
            names.push_back(line.name);
    return names;
}

std::vector<AnsiString> TIniDocument::KeyNames(const AnsiString& section) const
{
    std::vector<AnsiString> names;
    std::unordered_set<AnsiString> seen;
    ForEachLineOf(LookupName(section), [&](size_t i) {
        const TLine& line = lines_[i];
        if (line.kind == TLineKind::Entry && seen.insert(caseSensitive_ ? line.name : line.foldedName).second)
            names.push_back(line.name);
        return true;
    });
    return names;
}

std::vector<AnsiString> TIniDocument::SectionLines(const AnsiString& section) const
{
    std::vector<AnsiString> result;
    ForEachLineOf(LookupName(section), [&](size_t i) {
        const TLine& line = lines_[i];
        if (line.kind == TLineKind::Blank || line.kind == TLineKind::Comment) return true;
        // True for every line with a "=", also one with an empty name, which comes out as "=x".
        if (line.equalsPos < line.text.size())
            result.push_back(line.name + '=' + line.text.substr(line.valueBegin, line.valueEnd - line.valueBegin));
        else
            result.push_back(Trim(line.text));
        return true;
    });
    return result;
}

// Scans to the end instead of stopping at the first part, so with several parts the last one
// receives the key. For "[a]", "x=1", an empty line and "[b]", the position for "a" is 2, directly
// after "x=1" and before the empty line. The result is npos when no header matches.
size_t TIniDocument::NewKeyPosition(const AnsiString& section) const
{
    size_t position = AnsiString::npos;
    bool inside = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TLine& line = lines_[i];
        if (line.kind == TLineKind::Header) {
            inside = Matches(line, section);
            if (inside) position = i + 1;
        } else if (inside && (line.kind == TLineKind::Entry || line.kind == TLineKind::Other)) {
            position = i + 1;
        }
    }
    return position;
}

void TIniDocument::InsertLine(size_t position, AnsiString text)
{
    // Without this break the old last line and the new one would run together in Text.
    if (position == lines_.size() && !lines_.empty() && lines_.back().lineBreak.empty())
        lines_.back().lineBreak = lineBreak_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), ParseLine(std::move(text), lineBreak_));
}

// Builds and checks the new line completely before touching lines_, so a refused name or value
// leaves the document as it was. An existing entry is replaced in place, otherwise the line is
// inserted, with a new section header if needed.
void TIniDocument::Write(const AnsiString& section, const AnsiString& key, const AnsiString& value)
{
    if (!IsLineText(section)) throw EIniFileException(SInvalidSection, {section});
    if (!IsLineText(key)) throw EIniFileException(SInvalidKey, {key});
    if (HasLineBreak(value)) throw EIniFileException(SInvalidValue, {key});
    if (!IsIniText(value)) throw EIniFileException(SControlInValue, {key});
    const AnsiString sectionName = LookupName(section);
    const AnsiString name = Trim(key);
    const size_t existing = FindEntry(sectionName, LookupName(key));
    AnsiString text;
    AnsiString lineBreak = lineBreak_;
    if (existing == AnsiString::npos) {
        text = name + '=' + value;
    } else {
        const TLine& line = lines_[existing];
        // Only the value range is exchanged, so spacing around it survives: "k = old" with the
        // value "new" becomes "k = new". The line also keeps its own break.
        text = line.text.substr(0, line.valueBegin) + value + line.text.substr(line.valueEnd);
        lineBreak = line.lineBreak;
    }
    // Reading the line back catches names that would change meaning: "a=b" would read as key "a",
    // ";a" as a comment, and an empty key as no entry. The value can matter too: writing "2]" to
    // the key of "[x=1" would give "[x=2]", a header.
    TLine parsed = ParseLine(text, lineBreak);
    if (parsed.kind != TLineKind::Entry || !Matches(parsed, LookupName(key)))
        throw EIniFileException(SInvalidKey, {key});

    if (existing != AnsiString::npos) {
        lines_[existing] = std::move(parsed);
        return;
    }
    size_t position = NewKeyPosition(sectionName);
    if (position == AnsiString::npos) {
        // The empty line separates the new section from what precedes it; an empty document or one
        // that ends in a blank line needs none.
        if (!lines_.empty() && lines_.back().kind != TLineKind::Blank) InsertLine(lines_.size(), "");
        InsertLine(lines_.size(), '[' + Trim(section) + ']');
        // Taken after the header went in, so the key lands right below it.
        position = lines_.size();
    }
    InsertLine(position, std::move(text));
}

bool TIniDocument::DeleteKey(const AnsiString& section, const AnsiString& key)
{
    const AnsiString name = LookupName(key);
    // Lines are only marked during the scan, because removing them at once would shift the indexes
    // that ForEachLineOf is walking.
    std::vector<bool> doomed(lines_.size(), false);
    ForEachLineOf(LookupName(section), [&](size_t i) {
        doomed[i] = lines_[i].kind == TLineKind::Entry && Matches(lines_[i], name);
        return true;
    });
    return RemoveLines(doomed);
}

// Has its own loop because ForEachLineOf leaves out headers, which must go as well. Comments and
// blank lines up to the next header of another name are removed with the section.
bool TIniDocument::EraseSection(const AnsiString& section)
{
    const AnsiString name = LookupName(section);
    std::vector<bool> doomed(lines_.size(), false);
    bool inside = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == TLineKind::Header) inside = Matches(lines_[i], name);
        doomed[i] = inside;
    }
    return RemoveLines(doomed);
}

std::vector<TIniValueName> TIniDocument::DropUnreadableValues()
{
    std::vector<TIniValueName> dropped;
    std::vector<bool> doomed(lines_.size(), false);
    // Points into lines_, which stays unchanged until RemoveLines; the names are copied into
    // dropped before that.
    const TLine* header = nullptr;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TLine& line = lines_[i];
        if (line.kind == TLineKind::Header) {
            // Under a header that itself holds a refused character nothing is dropped, and the
            // same goes for lines before the first header.
            header = IsIniText(line.text) ? &line : nullptr;
        } else if (header && line.kind == TLineKind::Entry && !IsIniText(line.text) &&
                   IsIniText(std::string_view(line.text).substr(0, line.equalsPos))) {
            doomed[i] = true;
            dropped.push_back({header->name, line.name});
        }
    }
    RemoveLines(doomed);
    return dropped;
}

// Expects one flag per line. Survivors are moved over in their old order, and the size difference
// tells whether anything went.
bool TIniDocument::RemoveLines(const std::vector<bool>& doomed)
{
    std::vector<TLine> kept;
    kept.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i)
        if (!doomed[i]) kept.push_back(std::move(lines_[i]));
    const bool changed = kept.size() != lines_.size();
    lines_ = std::move(kept);
    return changed;
}
