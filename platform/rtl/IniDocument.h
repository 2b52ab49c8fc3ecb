#pragma once
// An INI document held line by line, so that a file that is read and written again keeps its bytes.
//
// Reading: UTF-8 text; a leading byte-order mark is dropped (and remembered). Lines end at CR LF, a lone CR
// or a lone LF; each line keeps its own break. A line is judged after trimming (characters up to ' '):
// empty lines and lines beginning with ";" are skipped; "[name]" opens the section name (trimmed); any
// other line belongs to the current section and, when it has a "=" with a non-empty name before it, is the
// key name (trimmed) with the value after the first "=" (trimmed). Lines before the first section belong
// to none and are only kept.
//
// Lookup: section and key names are trimmed and compared ignoring case (unless CaseSensitive). A section
// that appears several times is one section made of all its parts; where a key appears several times the
// first occurrence counts. A section exists when its header is present, even with no keys.
//
// Writing: the document is written back line for line, with the byte-order mark when the text had one.
// A changed value replaces only the value's characters in its line. A new key goes after the last
// non-blank, non-comment line of its section (after the header when there is none); a new section goes
// to the end, after a blank line when the document does not already end with one. Lines that the
// document adds end with the text's first line break ("\n" when it had none); a last line without a
// break gets one when a line is added after it. Values are stored verbatim; names and values that would
// not read back as written (line breaks, control characters that IsIniText refuses, a "=" in a key, an
// empty key, a key that would read as a comment or a section) raise EIniFileException and leave the
// document unchanged.

#include "platform/rtl/Types.h"

#include <string_view>
#include <vector>

// Whether the bytes can be an INI document's text: no NUL and no control character but tab, the line breaks
// and form feed. Anything else is a binary file.
bool IsIniText(std::string_view bytes);

// A key with its section, as the file names them.
struct TIniValueName {
    AnsiString Section;
    AnsiString Key;
    bool operator==(const TIniValueName&) const = default;
};

class TIniDocument {
public:
    TIniDocument() = default;
    explicit TIniDocument(std::string_view text);

    // The document as bytes, as it would be written to a file.
    AnsiString Text() const;

    // The lines without their breaks, comments and blank lines included; no byte-order mark.
    std::vector<AnsiString> Lines() const;
    // Replaces the content by the lines of text; the document keeps its line break style and its
    // byte-order mark.
    void SetLines(std::string_view text);
    void Clear();

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }
    const AnsiString& LineBreak() const { return lineBreak_; }
    bool HasByteOrderMark() const { return byteOrderMark_; }

    bool SectionExists(const AnsiString& section) const;
    bool ValueExists(const AnsiString& section, const AnsiString& key) const;
    // The value of the key's first occurrence; false when the section or key is missing.
    bool Read(const AnsiString& section, const AnsiString& key, AnsiString& value) const;
    // Section names in order of first appearance, each once.
    std::vector<AnsiString> SectionNames() const;
    // Key names of the section in order of first appearance, each once.
    std::vector<AnsiString> KeyNames(const AnsiString& section) const;
    // The section's lines other than blanks and comments, in order: "name=value" with the blanks around
    // the first "=" removed, other lines trimmed.
    std::vector<AnsiString> SectionLines(const AnsiString& section) const;

    void Write(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    // Removes every occurrence of the key in the section; false when there was none.
    bool DeleteKey(const AnsiString& section, const AnsiString& key);
    // Removes every part of the section with its lines; false when there was none.
    bool EraseSection(const AnsiString& section);
    // Removes the entries whose value holds a character that IsIniText refuses, and names them in file
    // order. Such a character anywhere else (a name, a header, a line that is no entry) stays.
    std::vector<TIniValueName> DropUnreadableValues();

private:
    enum class TLineKind { Blank, Comment, Header, Entry, Other };

    struct TLine {
        AnsiString text;       // without the line break
        AnsiString lineBreak;  // "\r\n", "\r", "\n" or "" for a last line without one
        TLineKind kind = TLineKind::Blank;
        AnsiString name;        // section name of a header, key name of an entry
        AnsiString foldedName;  // name in upper case, for lookups that ignore case
        size_t valueBegin = 0, valueEnd = 0;
        size_t equalsPos = AnsiString::npos;
    };

    static TLine ParseLine(AnsiString text, AnsiString lineBreak);
    static std::vector<TLine> SplitLines(std::string_view text, AnsiString* firstBreak);
    // The form in which a name given by the caller is compared with the names of lines.
    AnsiString LookupName(const AnsiString& name) const;
    bool Matches(const TLine& line, const AnsiString& lookupName) const;
    // Calls visit(index) for every line of the section's parts (headers excluded), in order; stops when
    // visit returns false. The section is given as a lookup name.
    template <class F>
    void ForEachLineOf(const AnsiString& section, F visit) const;
    size_t FindEntry(const AnsiString& section, const AnsiString& key) const;
    size_t NewKeyPosition(const AnsiString& section) const;
    void InsertLine(size_t position, AnsiString text);
    bool RemoveLines(const std::vector<bool>& doomed);

    std::vector<TLine> lines_;
    AnsiString lineBreak_ = "\n";
    bool byteOrderMark_ = false;
    bool caseSensitive_ = false;
};
